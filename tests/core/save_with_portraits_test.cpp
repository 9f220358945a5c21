// A save and the portrait archive changed by one action: every check and the
// save's backups before the archive, the archive before the save, and the
// archive put back when the save then fails. Each fault checks the bytes of
// every file and what the player is told.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "portraits/core/SaveWithPortraits.h"
#include "save/BackupHistory.h"
#include "support/CoreTest.h"
#include "support/PortraitBytes.h"
#include "support/FaultyFileOps.h"

namespace fs = std::filesystem;
using coretest::Bytes;
using testing_support::FaultyFileOps;
using Op = FaultyFileOps::Op;
using Fault = FaultyFileOps::Fault;
using Status = SaveWithPortraitsStatus;

using coretest::picture;
using coretest::withPicture;

namespace {

const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}
const Bytes& Save() {
    static const Bytes bytes = fixtures::BuildDemoSave();
    return bytes;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int indexOf(const std::vector<std::string>& log, const std::string& entry) {
    const auto it = std::find(log.begin(), log.end(), entry);
    return it == log.end() ? -1 : int(it - log.begin());
}

// The save as another program wrote it meanwhile.
Bytes otherSave() {
    Bytes b = Save();
    b[100] ^= 0xFF;
    return b;
}

// A save folder and a game folder side by side.
struct Folders {
    coretest::TempDir dir;
    // Both folders sit under one temporary directory, so files() sees the save, its backups and
    // the archive together.
    fs::path save = dir.path() / u8"存档" / "Save001.tnh";
    fs::path archive = dir.path() / u8"天衡录" / "grp" / "grpfaces.tnh";
    std::unique_ptr<SaveImage> after = std::make_unique<SaveImage>();
    Folders() {
        fs::create_directories(save.parent_path());
        fs::create_directories(archive.parent_path());
        REQUIRE(fixtures::WriteBytes(save, Save()));
        REQUIRE(fixtures::WriteBytes(archive, Archive()));
        // The image starts as the saved file and differs from it in two fields. The save therefore
        // counts as changed, and a backup is due.
        loadImageFromBytes(Save().data(), *after);
        after->Money = 4321;  // the change to write
        after->Face[700] = 1300;
    }
    // Every file under both folders (the history folder too) with its bytes.
    std::map<std::string, Bytes> files() const {
        std::map<std::string, Bytes> out;
        // Walks the folders recursively and keeps regular files only, keyed by paths relative to
        // the temporary directory with forward slashes. Copies in the history folder are compared
        // too.
        for (const auto& e : fs::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file()) out[fs::relative(e.path(), dir.path()).generic_string()] = fixtures::ReadBytes(e.path());
        return out;
    }
    Bytes changedSave() const {
        // Starts from the original bytes and stores the image over them, so bytes the image does
        // not cover stay as the file had them.
        Bytes b = Save();
        storeImageToBytes(*after, b.data());
        return b;
    }
};

// Given as 1300 then 767, while results list the numbers in ascending order.
const PortraitSet kTwo = {{1300, picture(1)}, {767, picture(2)}};

}  // namespace

TEST_CASE("backups first, then the portraits, then the save") {
    Folders f;
    FaultyFileOps ops;
    const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, kTwo);
    REQUIRE(r.status == Status::Ok);
    CHECK(r.written == std::vector<int>{767, 1300});
    CHECK(r.backupWritten);
    CHECK(r.historyKept);
    CHECK(r.saveChanged);
    // Success produces an empty message.
    CHECK(saveWithPortraitsMessage(r, f.save, f.archive, "").empty());
    CHECK(fixtures::ReadBytes(f.save) == f.changedSave());
    CHECK(r.saved == f.changedSave());
    CHECK(fixtures::ReadBytes(backupPathFor(f.save)) == Save());
    CHECK(fixtures::ReadBytes(f.archive) == withPicture(withPicture(Archive(), 1300, picture(1)), 767, picture(2)));
    CHECK(fixtures::ReadBytes(originalArchivePath(f.archive)) == Archive());
    const auto backups = listBackups(f.save);
    REQUIRE(backups.size() == 2);  // the .bak and one history copy

    // The order on the disk: .bak, history copy, the archive (one replace), the save.
    const int bak = ops.firstIndex("replace " + backupPathFor(f.save).string());
    const int history = ops.firstIndex("replace " + backupFolderFor(f.save).string());
    const int archive = ops.firstIndex("replace " + f.archive.string());
    // The save's own write is found by exact match of the write entry. All four positions must
    // increase in the order .bak, history, archive, save.
    const int save = indexOf(ops.log, "write " + f.save.string());
    REQUIRE(bak >= 0);
    CHECK(bak < history);
    CHECK(history < archive);
    CHECK(archive < save);
    CHECK(std::count(ops.log.begin(), ops.log.end(), "replace " + f.archive.string()) == 1);
}

TEST_CASE("the save alone, and portraits with a save that does not change") {
    SUBCASE("no portraits: written as the editor saves") {
        Folders f;
        const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, {});
        CHECK(r.status == Status::Ok);
        CHECK(r.written.empty());
        CHECK(fixtures::ReadBytes(f.save) == f.changedSave());
        CHECK(fixtures::ReadBytes(f.archive) == Archive());
        // No portraits means no .orig is made.
        CHECK(!fs::exists(originalArchivePath(f.archive)));
    }
    SUBCASE("no portraits, and the save cannot be written: the archive is not spoken of") {
        Folders f;
        FaultyFileOps ops;
        // Only operations on paths starting with the save are counted. The .bak copy is the first
        // write, so the save's own write fails.
        ops.failAt(Op::Write, 2, Fault::Fail, f.save.string());
        const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, {});
        CHECK(r.status == Status::SaveFailed);
        // The archive was never written, so nothing is put back and the message says nothing about
        // portraits.
        CHECK(!r.putBackTried);
        CHECK(fixtures::ReadBytes(f.save) == Save());
        const std::string told = saveWithPortraitsMessage(r, f.save, f.archive, "");
        CHECK_MESSAGE(contains(told, "保存前的存档保存在"), told);
        CHECK(!contains(told, "头像"));
    }
    SUBCASE("an unchanged save gets no backup; the portraits are written") {
        Folders f;
        // Reloading the image undoes both changes, so the save equals the file and no backup or
        // history folder appears.
        loadImageFromBytes(Save().data(), *f.after);
        const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, kTwo);
        CHECK(r.status == Status::Ok);
        CHECK(!r.saveChanged);
        CHECK(!fs::exists(backupPathFor(f.save)));
        CHECK(!fs::exists(backupFolderFor(f.save)));
        CHECK(fixtures::ReadBytes(f.save) == Save());
        CHECK(fixtures::ReadBytes(f.archive) == withPicture(withPicture(Archive(), 1300, picture(1)), 767, picture(2)));
    }
}

TEST_CASE("refusals and a backup that cannot be written change no byte") {
    struct Row {
        const char* name;
        std::function<void(Folders&)> arrange;
        PortraitSet portraits;
        Status status;
        std::vector<const char*> told;
    };
    const Row rows[] = {
        {"a gap", {}, {{130, picture(3)}, {1300, picture(1)}}, Status::PortraitRefused, {"头像 130 没有自己的图片", "存档没有改变"}},
        {"archive missing", [](Folders& f) { fs::remove(f.archive); }, kTwo, Status::PortraitRefused,
         {"找不到头像库文件", "存档没有改变"}},
        {"archive too short",
         [](Folders& f) { fs::resize_file(f.archive, std::uintmax_t(portraitOffset(PortraitSlot(1300)) + 100)); }, kTwo,
         Status::PortraitRefused, {"放不下头像 1300", "存档没有改变"}},
        {"archive too large", [](Folders& f) { fs::resize_file(f.archive, kPortraitArchiveMaxBytes + 1); }, kTwo,
         Status::PortraitRefused, {"大于 64 MB", "存档没有改变"}},
        {"a folder where the .bak goes", [](Folders& f) { fs::create_directory(backupPathFor(f.save)); }, kTwo,
         Status::BackupFailed, {"无法创建备份文件", "Save001.tnh.bak", "存档和头像库都没有改变"}},
        {"save too short", [](Folders& f) { fs::resize_file(f.save, 1000); }, kTwo, Status::SaveRefused,
         {"无法保存到存档文件", "太短了", "存档和头像库都没有改变"}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        Folders f;
        if (row.arrange) row.arrange(f);
        const auto before = f.files();
        const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, row.portraits);
        CHECK(r.status == row.status);
        CHECK(r.written.empty());
        // Every file is unchanged and no history folder is made, so refusals come before any
        // backup or archive write.
        CHECK(f.files() == before);
        CHECK(!fs::exists(backupFolderFor(f.save)));
        const std::string told = saveWithPortraitsMessage(r, f.save, f.archive, "太短了");
        for (const char* part : row.told) CHECK_MESSAGE(contains(told, part), told);
        CHECK(!contains(told, "正被运行中的游戏使用"));
    }
}

TEST_CASE("a save that cannot be written puts the portraits back") {
    // Selects the expected save bytes below: the original, the changed image, or otherSave.
    enum class Left { Untouched, Written, Other };  // what the save holds afterwards
    struct Row {
        const char* name;
        std::function<void(FaultyFileOps&, Folders&)> arrange;
        SaveIoStatus save;
        Left left;
        std::vector<const char*> told;
    };
    const Row rows[] = {
        // The save's own write is the second on a path that starts with it (the .bak's copy is the first).
        // A sync that fails leaves the bytes written but not known to be on the disk: the .bak is named.
        {"write fails",
         [](FaultyFileOps& ops, Folders& f) { ops.failAt(Op::Write, 2, Fault::Fail, f.save.string()); },
         SaveIoStatus::WriteFailed, Left::Untouched, {"保存失败：写入", "时出错", "保存前的存档保存在", "Save001.tnh.bak"}},
        {"sync fails",
         [](FaultyFileOps& ops, Folders& f) { ops.failAt(Op::Sync, 2, Fault::Fail, f.save.string()); },
         SaveIoStatus::WriteFailed, Left::Written, {"时出错", "保存前的存档保存在"}},
        {"changed by another program once the archive was written",
         [](FaultyFileOps& ops, Folders& f) {
             // The mutable done flag overwrites the save only once, just before the archive's
             // first replace. The later check of the save then finds it changed by another
             // program.
             ops.before = [&f, done = false](Op op, const fs::path& p) mutable {
                 if (op == Op::Replace && p == f.archive && !done) {
                     done = true;
                     fixtures::WriteBytes(f.save, otherSave());
                 }
             };
         },
         SaveIoStatus::Changed, Left::Other, {"无法保存到存档文件", "被其它程序修改", "存档没有改变"}},
    };
    for (const Row& row : rows) {
        CAPTURE(row.name);
        Folders f;
        FaultyFileOps ops;
        row.arrange(ops, f);
        const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, kTwo);
        // The hook is reset after the call, so no later operation in this iteration runs it.
        ops.before = nullptr;
        CHECK(r.status == Status::SaveFailed);
        CHECK(r.save == row.save);
        CHECK(r.putBackTried);
        CHECK(r.putBackStatus == PortraitWriteStatus::Ok);
        // Both portraits are listed as put back. written is empty because the archive is again as
        // it was.
        CHECK(r.putBack == std::vector<int>{767, 1300});
        CHECK(r.written.empty());
        // The archive byte for byte as before; its .orig the untouched archive.
        CHECK(fixtures::ReadBytes(f.archive) == Archive());
        CHECK(fixtures::ReadBytes(originalArchivePath(f.archive)) == Archive());
        CHECK(fixtures::ReadBytes(f.save) ==
              (row.left == Left::Other ? otherSave() : row.left == Left::Written ? f.changedSave() : Save()));
        CHECK(fixtures::ReadBytes(backupPathFor(f.save)) == Save());
        // A reason text is passed only for the changed-save row.
        const std::string why = row.save == SaveIoStatus::Changed ? "存档文件在保存过程中被其它程序修改了。" : "";
        const std::string told = saveWithPortraitsMessage(r, f.save, f.archive, why);
        for (const char* part : row.told) CHECK_MESSAGE(contains(told, part), told);
        CHECK_MESSAGE(contains(told, "头像 767、1300 已写入头像库，现已恢复为写入前的图片，头像库与写入前相同"), told);
        // No temporary file is left beside the archive.
        CHECK(std::distance(fs::directory_iterator(f.archive.parent_path()), fs::directory_iterator()) == 2);
    }
}

TEST_CASE("when the archive cannot be put back either, the player is told it holds the new pictures") {
    Folders f;
    FaultyFileOps ops;
    ops.failAt(Op::Write, 2, Fault::Fail, f.save.string());
    // On paths that start with the archive's: the .orig, the write, then putting back.
    ops.failAt(Op::Replace, 3, Fault::Fail, f.archive.string());
    const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, kTwo);
    CHECK(r.status == Status::SaveFailed);
    CHECK(r.putBackTried);
    CHECK(r.putBackStatus == PortraitWriteStatus::ArchiveInUse);
    CHECK(r.written == std::vector<int>{767, 1300});
    CHECK(r.putBack.empty());
    CHECK(fixtures::ReadBytes(f.archive) == withPicture(withPicture(Archive(), 1300, picture(1)), 767, picture(2)));
    CHECK(fixtures::ReadBytes(originalArchivePath(f.archive)) == Archive());
    CHECK(fixtures::ReadBytes(f.save) == Save());
    const std::string told = saveWithPortraitsMessage(r, f.save, f.archive, "");
    CHECK_MESSAGE(contains(told, "头像 767、1300 已写入头像库，但无法把它们恢复为写入前的图片（头像库正被其它程序使用），它们仍是新的图片"),
                  told);
    // The message names the .orig file and the restore action, so the player can undo the pictures
    // later.
    CHECK(contains(told, "grpfaces.tnh.orig"));
    CHECK(contains(told, "恢复原图"));
}

TEST_CASE("an archive that reads back wrong is put back and the save is not written") {
    Folders f;
    FaultyFileOps ops;
    // The archive's copy reads back wrong. It is put back, and the save is never written.
    ops.failAt(Op::Write, 2, Fault::Corrupt, f.archive.string());  // the .orig's copy first, then the archive's
    const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, kTwo);
    CHECK(r.status == Status::PortraitsFailed);
    CHECK(r.portraits == PortraitWriteStatus::ReadBackFailed);
    CHECK(r.putBackStatus == PortraitWriteStatus::Ok);
    CHECK(fixtures::ReadBytes(f.archive) == Archive());
    CHECK(fixtures::ReadBytes(f.save) == Save());
    const std::string told = saveWithPortraitsMessage(r, f.save, f.archive, "");
    CHECK(contains(told, "读回的内容与应写入的不一致"));
    CHECK(contains(told, "现已恢复为写入前的图片"));
    CHECK(contains(told, "存档没有改变"));
}

TEST_CASE("a backup that cannot be written can be gone without, when the caller says so") {
    Folders f;
    // A directory at the .bak path makes the backup fail.
    fs::create_directory(backupPathFor(f.save));
    std::vector<bool> asked;
    SaveWithPortraitsOptions options;
    // The callback is asked with false for the .bak. Returning true lets the write go on without
    // it.
    options.goOnWithoutBackup = [&](bool history) {
        asked.push_back(history);
        return true;
    };
    const auto r = writeSaveWithPortraits(f.save, *f.after, f.archive, kTwo, options);
    CHECK(r.status == Status::Ok);
    CHECK(asked == std::vector<bool>{false});
    CHECK(!r.backupWritten);
    CHECK(fixtures::ReadBytes(f.save) == f.changedSave());
    // The directory is left where it was.
    CHECK(fs::is_directory(backupPathFor(f.save)));
}

TEST_CASE("the numbers a message names") {
    CHECK(portraitNumbersText({131}) == "131");
    CHECK(portraitNumbersText({131, 767}) == "131、767");
    // More than eight numbers: the first eight are listed, then the total count of 10.
    CHECK(portraitNumbersText({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) == "1、2、3、4、5、6、7、8 等 10 个");
}
