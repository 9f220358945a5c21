// Writing portraits into the archive: only the slot changes, the untouched
// archive is kept once, and every fault leaves every file as it was.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "portraits/core/PortraitWrite.h"
#include "support/CoreTest.h"
#include "support/PortraitBytes.h"
#include "support/FaultyFileOps.h"

using coretest::picture;
using coretest::withPicture;

namespace {

using testing_support::FaultyFileOps;
using Bytes = std::vector<std::uint8_t>;
using Status = PortraitWriteStatus;

// Builds the reference archive once per run, and every test compares files on disk with these same
// bytes. Each slot s gets its own value i ^ s at palette entry i; for example, slot 1, entry 2
// holds 3. The slots therefore differ from one another, so a write that rewrote those bytes from
// another slot, or cleared them, would no longer match what withPicture expects.
const Bytes& Archive() {
    static const Bytes bytes = [] {
        Bytes b = fixtures::BuildPortraitArchive();
        // Fourth palette bytes of their own, to see that they are kept.
        for (int s = 0; s < kPortraitSlots; ++s)
            for (int i = 0; i < 256; ++i) b[std::size_t(portraitOffset(s) + 5120 + 4 * i + 3)] = std::uint8_t(i ^ s);
        return b;
    }();
    return bytes;
}

// A game folder (Chinese name) with the archive in it.
struct Game {
    coretest::TempDir dir;
    std::filesystem::path folder = dir.path() / u8"天衡录" / "grp";
    std::filesystem::path archive = folder / "grpfaces.tnh";
    // The default argument gives the full archive; the refusal tests pass a shortened copy so the
    // archive is too short.
    explicit Game(const Bytes& bytes = Archive()) {
        std::filesystem::create_directories(folder);
        REQUIRE(fixtures::WriteBytes(archive, bytes));
    }
    // The tests below expect this path's file name, grpfaces.tnh.orig, in the folder and in the
    // messages.
    std::filesystem::path orig() const { return originalArchivePath(archive); }
    // Every file of the folder with its bytes.
    std::map<std::string, Bytes> files() const {
        // Comparing this whole map, rather than one file, catches changed bytes and also any extra
        // file, such as a leftover temporary or an .orig made by a call that should have refused.
        std::map<std::string, Bytes> out;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            out[e.path().filename().string()] = fixtures::ReadBytes(e.path());
        return out;
    }
};

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Slot 131, then 1594 and 0. The refusal rows below show that these are inside the accepted range
// and are not gaps.
TEST_CASE("a write changes only the slot and keeps the untouched archive once") {
    Game game;
    const PortraitPixels first = picture(1), second = picture(2);
    CHECK(writePortrait(game.archive, 131, first) == Status::Ok);
    // withPicture places the picture into a copy of the given bytes. Comparing the whole file with
    // it shows that no byte outside slot 131 moved.
    const Bytes afterFirst = withPicture(Archive(), 131, first);
    CHECK(fixtures::ReadBytes(game.archive) == afterFirst);
    CHECK(fixtures::ReadBytes(game.orig()) == Archive());

    // Read back as the editor reads it.
    auto f = coretest::ScopedFile(game.archive, "rb");
    PortraitPixels back;
    REQUIRE(readPortrait(f.get(), 131, back));
    CHECK(back.index == first.index);
    CHECK(back.rgb == first.rgb);
    // Closed here, so that the test holds no open handle on the file that the next writes replace.
    f.reset();

    // Later writes leave the .orig as the archive before the first write. It does not become the
    // state after the first write.
    CHECK(writePortrait(game.archive, 1594, second) == Status::Ok);
    CHECK(writePortrait(game.archive, 0, second) == Status::Ok);
    CHECK(fixtures::ReadBytes(game.archive) == withPicture(withPicture(afterFirst, 1594, second), 0, second));
    CHECK(fixtures::ReadBytes(game.orig()) == Archive());  // never overwritten
    // Two files means only the archive and its .orig.
    CHECK(game.files().size() == 2);                      // no temporary file left

    // Each doctest SUBCASE reruns the test body from the top, so both restores start from the same
    // three-write state. Restoring slot 131 takes it back from the .orig and leaves 1594 and 0
    // with the second picture.
    SUBCASE("one portrait restored") {
        CHECK(restorePortrait(game.archive, 131) == Status::Ok);
        CHECK(fixtures::ReadBytes(game.archive) == withPicture(withPicture(Archive(), 1594, second), 0, second));
    }
    // The whole-archive restore leaves the .orig in place, so it can be used again.
    SUBCASE("the whole archive restored") {
        CHECK(restoreArchive(game.archive) == Status::Ok);
        CHECK(fixtures::ReadBytes(game.archive) == Archive());
        CHECK(fixtures::ReadBytes(game.orig()) == Archive());
    }
}

TEST_CASE("refusals change no byte") {
    struct Row {
        const char* name;
        int number;
        long cut;  // bytes taken off the archive's end
        Status status;
        const char* told;
    };
    const Row rows[] = {
        {"negative", -1, 0, Status::OutOfRange, "不在 0 到 1594 之间"},
        {"past the last", 1595, 0, Status::OutOfRange, "1595"},
        {"a gap", 130, 0, Status::Gap, "显示头像 131 的图片"},
        {"the last gap", 677, 0, Status::Gap, "显示头像 678 的图片"},
        {"archive too short", 1594, 1, Status::ArchiveTooShort, "太短"},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        // With cut 0 this is a full copy of the archive.
        const Bytes bytes(Archive().begin(), Archive().end() - r.cut);
        Game game(bytes);
        const Status s = writePortrait(game.archive, r.number, picture(3));
        CHECK(s == r.status);
        CHECK(contains(portraitWriteMessage(s, game.archive, r.number), r.told));
        // A one-entry map shows that a refusal creates no .orig and no temporary file.
        CHECK(game.files() == std::map<std::string, Bytes>{{"grpfaces.tnh", bytes}});
    }
    // With the archive removed, a write reports the missing archive. A restore reports the missing
    // .orig first. The folder stays empty, so neither call creates a file.
    Game game;
    std::filesystem::remove(game.archive);
    CHECK(writePortrait(game.archive, 1, picture(3)) == Status::ArchiveMissing);
    CHECK(restorePortrait(game.archive, 1) == Status::NoOriginal);
    CHECK(game.files().empty());
}

TEST_CASE("restoring without an .orig changes nothing") {
    Game game;
    CHECK(restoreArchive(game.archive) == Status::NoOriginal);
    CHECK(restorePortrait(game.archive, 5) == Status::NoOriginal);
    // The message names the .orig by its file name, so the player knows which file is missing.
    CHECK(contains(portraitWriteMessage(Status::NoOriginal, game.archive, 5), "grpfaces.tnh.orig"));
    CHECK(game.files() == std::map<std::string, Bytes>{{"grpfaces.tnh", Archive()}});
}

TEST_CASE("faults leave every file as it was, and the player is told why") {
    using Op = FaultyFileOps::Op;
    using Fault = FaultyFileOps::Fault;
    struct Row {
        const char* name;
        Op op;
        Fault fault;
        bool archiveOnly;  // the fault hits the archive's copy, not the .orig's
        Status status;
        const char* told;
    };
    const Row rows[] = {
        {"folder cannot be written", Op::CreateNew, Fault::Fail, false, Status::FolderNotWritable, "以管理员身份运行"},
        {"disk full while writing", Op::Write, Fault::Half, false, Status::DiskFull, "磁盘可能已满"},
        {"disk full while syncing", Op::Sync, Fault::Fail, false, Status::DiskFull, "磁盘可能已满"},
        {"archive held by the game", Op::Replace, Fault::Fail, true, Status::ArchiveInUse, "请先退出游戏"},
        {"copy of the archive cannot be written", Op::Write, Fault::Half, true, Status::DiskFull, "磁盘可能已满"},
    };
    // Each failure runs twice: with no .orig, and with a 100-byte .orig that differs from the
    // archive. In the second case, after == before shows that an existing .orig is neither
    // replaced nor cut.
    for (bool origThere : {false, true}) {
        for (const Row& r : rows) {
            CAPTURE(r.name);
            CAPTURE(origThere);
            Game game;
            if (origThere) fixtures::WriteBytes(game.orig(), Bytes(Archive().begin(), Archive().begin() + 100));
            const auto before = game.files();
            FaultyFileOps ops;
            // With no .orig yet, its copy is made first: the archive's is the second.
            ops.failAt(r.op, r.archiveOnly && !origThere ? 2 : 1, r.fault);
            std::vector<std::string> handle;
            // The release and reopen callbacks write to the same log as the file operations. The
            // order of handle changes can then be checked against the operations.
            const ArchiveHandle h{[&] { ops.log.push_back("release"); }, [&] { ops.log.push_back("reopen"); }};
            const Status s = writePortrait(game.archive, 131, picture(4), h);
            CHECK(s == r.status);
            const std::string told = portraitWriteMessage(s, game.archive, 131);
            // Every message must give both the cause and the words saying that the archive did not
            // change.
            CHECK(contains(told, r.told));
            CHECK(contains(told, "头像库没有改变"));
            auto after = game.files();
            // With no .orig beforehand, its copy is finished before the archive's copy fails. It
            // is the one new file allowed, and it is removed from the map before the comparison.
            if (r.archiveOnly && !origThere) {
                // The .orig made before the fault is the untouched archive.
                CHECK(after["grpfaces.tnh.orig"] == Archive());
                after.erase("grpfaces.tnh.orig");
            }
            CHECK(after == before);
            // A handle released is always taken again.
            const int released = ops.firstIndex("release"), reopened = ops.firstIndex("reopen");
            // firstIndex is negative when an entry is absent. Either both entries are absent, or
            // the release comes first.
            CHECK((released < 0) == (reopened < 0));
            if (released >= 0) CHECK(released < reopened);
        }
    }
}

// Slot 767 is a middle slot of the accepted range.
TEST_CASE("the editor's handle is closed around the rename only") {
    Game game;
    FaultyFileOps ops;
    const ArchiveHandle h{[&] { ops.log.push_back("release"); }, [&] { ops.log.push_back("reopen"); }};
    REQUIRE(writePortrait(game.archive, 767, picture(5), h) == Status::Ok);
    const std::string replaceArchive = "replace " + game.archive.string();
    const int released = ops.firstIndex("release");
    REQUIRE(released >= 0);
    // Release comes just before the archive's replace, and reopen comes just after it. Nothing
    // else happens while the editor's handle is closed.
    CHECK(ops.log[std::size_t(released + 1)] == replaceArchive);
    CHECK(ops.log[std::size_t(released + 2)] == "reopen");
    // The copy was synced before it replaced the archive, and read back after.
    CHECK(ops.firstIndex("sync ") < released);
    CHECK(ops.firstIndex("open " + game.archive.string()) < released);
    int readBack = -1;
    // Keeps the last read of the archive from the release onward. It must lie after the release,
    // that is, after the new file took the archive's place.
    for (std::size_t i = std::size_t(released); i < ops.log.size(); ++i)
        if (ops.log[i] == "read " + game.archive.string()) readBack = int(i);
    CHECK(readBack > released);
}

TEST_CASE("a slot that reads back wrong is reported") {
    Game game;
    FaultyFileOps ops;
    ops.failAt(FaultyFileOps::Op::Write, 2, FaultyFileOps::Fault::Corrupt);  // the archive's copy
    // No handle is passed here. The second write is corrupted, so the read-back check must notice
    // it.
    CHECK(writePortrait(game.archive, 1, picture(6)) == Status::ReadBackFailed);
    CHECK(contains(portraitWriteMessage(Status::ReadBackFailed, game.archive, 1), "全部恢复"));
    // The .orig still holds the untouched archive, so everything can go back.
    CHECK(restoreArchive(game.archive) == Status::Ok);
    CHECK(fixtures::ReadBytes(game.archive) == Archive());
}

TEST_CASE("an archive or .orig too large is called too large, not held by the game") {
    struct Row {
        const char* name;
        bool origTooLarge;
        std::function<Status(const std::filesystem::path&)> act;
        Status status;
        const char* told;
    };
    const Row rows[] = {
        {"write into a large archive", false, [](const auto& a) { return writePortrait(a, 131, picture(7)); },
         Status::ArchiveTooLarge, "头像库文件大于 64 MB，不是游戏的头像库"},
        {"restore one from a large .orig", true, [](const auto& a) { return restorePortrait(a, 131); },
         Status::OriginalTooLarge, "原始头像库的备份大于 64 MB"},
        {"restore all from a large .orig", true, [](const auto& a) { return restoreArchive(a); },
         Status::OriginalTooLarge, "原始头像库的备份大于 64 MB"},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        Game game;
        // Only one file is enlarged per row: the archive for a write, the .orig for the two
        // restores. A .orig is written first so that there is one to enlarge.
        const auto big = r.origTooLarge ? game.orig() : game.archive;
        if (r.origTooLarge) REQUIRE(fixtures::WriteBytes(big, Archive()));
        // resize_file pads with zero bytes up to one byte over kPortraitArchiveMaxBytes. The
        // content is therefore beside the point, and only the size causes the refusal.
        std::filesystem::resize_file(big, kPortraitArchiveMaxBytes + 1);
        const auto before = game.files();
        const Status s = r.act(game.archive);
        CHECK(s == r.status);
        const std::string told = portraitWriteMessage(s, game.archive, 131);
        CHECK_MESSAGE(contains(told, r.told), told);
        // The size must not be reported with the wording for a file that is in use.
        CHECK(!contains(told, "正被"));
        CHECK(contains(told, "头像库没有改变"));
        CHECK(game.files() == before);
    }
}

TEST_CASE("an .orig that cannot be read is named, not the archive") {
    Game game;
    // A directory at the .orig path exists but cannot be read as a file. The result must be
    // OriginalUnreadable, not NoOriginal.
    std::filesystem::create_directory(game.orig());  // a folder where the .orig should be
    CHECK(restoreArchive(game.archive) == Status::OriginalUnreadable);
    CHECK(restorePortrait(game.archive, 131) == Status::OriginalUnreadable);
    const std::string told = archiveRestoreMessage(Status::OriginalUnreadable, game.archive);
    CHECK(contains(told, "全部恢复没有成功"));
    CHECK(contains(told, "无法读取原始头像库的备份"));
    CHECK(contains(told, "grpfaces.tnh.orig"));
    CHECK(fixtures::ReadBytes(game.archive) == Archive());
}

TEST_CASE("a failed restore of the whole archive says so, naming no portrait") {
    Game game;
    REQUIRE(writePortrait(game.archive, 131, picture(8)) == Status::Ok);
    {
        FaultyFileOps ops;
        // The .orig already exists from the write above, so the restore's first write is the
        // archive's copy, and that copy is corrupted.
        ops.failAt(FaultyFileOps::Op::Write, 1, FaultyFileOps::Fault::Corrupt);
        const Status s = restoreArchive(game.archive);
        REQUIRE(s == Status::ReadBackFailed);
        const std::string told = archiveRestoreMessage(s, game.archive);
        CHECK_MESSAGE(contains(told, "全部恢复没有成功：写入后读回的头像库与原始头像库的备份不一致"), told);
        CHECK(contains(told, "原始头像库的备份没有改变"));
        CHECK(!contains(told, "头像 0"));
    }
    // What is on the disk: the .orig untouched, the archive its copy but the flipped first byte.
    Bytes expected = Archive();
    // The restore leaves the copied bytes in the archive with byte 0 flipped. The .orig is kept as
    // it was, and this allows the second restore below.
    expected[0] ^= 0xFF;
    CHECK(fixtures::ReadBytes(game.archive) == expected);
    CHECK(fixtures::ReadBytes(game.orig()) == Archive());
    // Again, without the fault: the archive is whole again.
    CHECK(restoreArchive(game.archive) == Status::Ok);
    CHECK(fixtures::ReadBytes(game.archive) == Archive());
    // Whole-archive messages name no portrait number for any of these statuses, because
    // archiveRestoreMessage is given none.
    for (const Status s : {Status::FolderNotWritable, Status::DiskFull, Status::ArchiveInUse}) {
        const std::string told = archiveRestoreMessage(s, game.archive);
        CHECK(contains(told, "全部恢复没有成功"));
        CHECK(contains(told, "头像库没有改变"));
        CHECK(!contains(told, "头像 0"));
    }
}

TEST_CASE("several portraits go in with one replace, or none does") {
    Game game;
    // The first, a middle, and the last slot go into one call.
    const PortraitSet three = {{0, picture(1)}, {767, picture(2)}, {1594, picture(3)}};
    FaultyFileOps ops;
    std::vector<std::uint8_t> before;
    // The sentinel 99 shows that a success sets refused to -1.
    int refused = 99;
    // The {} handle means there are no release or reopen callbacks. before receives the archive as
    // it was before the write, and putArchiveBack later writes those bytes back.
    REQUIRE(writePortraits(game.archive, three, {}, &before, &refused) == Status::Ok);
    CHECK(refused == -1);
    CHECK(before == Archive());
    CHECK(fixtures::ReadBytes(game.archive) ==
          withPicture(withPicture(withPicture(Archive(), 0, picture(1)), 767, picture(2)), 1594, picture(3)));
    CHECK(std::count(ops.log.begin(), ops.log.end(), "replace " + game.archive.string()) == 1);
    CHECK(putArchiveBack(game.archive, before) == Status::Ok);
    CHECK(fixtures::ReadBytes(game.archive) == Archive());

    // A gap among them refuses them all, naming the gap.
    const PortraitSet withGap = {{767, picture(2)}, {130, picture(4)}};
    CHECK(checkPortraitsWrite(game.archive, withGap, &refused) == Status::Gap);
    CHECK(refused == 130);
    // A null before pointer is accepted.
    CHECK(writePortraits(game.archive, withGap, {}, nullptr, &refused) == Status::Gap);
    CHECK(refused == 130);
    CHECK(fixtures::ReadBytes(game.archive) == Archive());
    // An archive that ends inside the last one.
    std::filesystem::resize_file(game.archive, std::uintmax_t(portraitOffset(PortraitSlot(1594))));
    CHECK(checkPortraitsWrite(game.archive, three, &refused) == Status::ArchiveTooShort);
    CHECK(refused == 1594);
}
