// The save file on disk: load, backup and save through a folder and a file
// whose names are not ASCII (wide paths on Windows), and the files refused.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "support/CoreTest.h"
#include "support/FaultyFileOps.h"

namespace fs = std::filesystem;
using coretest::Bytes;
using coretest::TempDir;

namespace {

// std::make_unique value-initializes the image, so every test starts from the same default state.
std::unique_ptr<SaveImage> blankImage() { return std::make_unique<SaveImage>(); }

// This compares every byte of the object, padding included, which is why the refused-load test
// copies its snapshot with memcpy rather than by assignment.
bool sameImage(const SaveImage& a, const SaveImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The bytes a save of `img` over `file` must leave.
Bytes patched(Bytes file, const SaveImage& img) {
    // The expected file is the original with the image stored over it, so any byte the image does
    // not cover must come back unchanged.
    storeImageToBytes(img, file.data());
    return file;
}

}  // namespace

TEST_CASE("a save in a folder with a Chinese name loads, backs up and saves") {
    TempDir tmp;
    const fs::path dir = tmp.path() / u8"存档";
    REQUIRE(fs::create_directory(dir));
    const fs::path save = dir / u8"Save001.tnh";
    const Bytes original = fixtures::BuildDemoSave();
    REQUIRE(fixtures::WriteBytes(save, original));

    // Both values of the second argument must accept the same good file.
    CHECK(checkSaveFile(save, false) == SaveIoStatus::Ok);
    CHECK(checkSaveFile(save, true) == SaveIoStatus::Ok);
    auto img = blankImage();
    REQUIRE(loadSaveImage(save, *img) == SaveIoStatus::Ok);
    CHECK(img->Player == fixtures::kDemoPlayer);
    CHECK(img->StartYear == fixtures::kDemoStartYear);
    CHECK(img->ElapsedTime == fixtures::kDemoElapsedTime);

    // Two fields are changed so that the written file must differ from the original.
    img->Money = 123456;
    img->Player = 40;
    // The backup is taken before the write, so it must still hold the original bytes.
    REQUIRE(backupSaveFile(save));
    CHECK(backupPathFor(save) == dir / u8"Save001.tnh.bak");
    CHECK(fixtures::ReadBytes(backupPathFor(save)) == original);
    REQUIRE(writeSaveImage(save, *img) == SaveIoStatus::Ok);

    const Bytes written = fixtures::ReadBytes(save);
    // The save keeps the file's length rather than growing or cutting it.
    CHECK(written.size() == original.size());
    CHECK(written == patched(original, *img));
    auto again = blankImage();
    REQUIRE(loadSaveImage(save, *again) == SaveIoStatus::Ok);
    CHECK(again->Money == 123456);
    CHECK(again->Player == 40);
}

TEST_CASE("the file name itself may be Chinese") {
    TempDir tmp;
    const fs::path save = tmp.path() / u8"天衡录 存档一.tnh";
    const Bytes original = fixtures::BuildDemoSave();
    REQUIRE(fixtures::WriteBytes(save, original));
    auto img = blankImage();
    REQUIRE(loadSaveImage(save, *img) == SaveIoStatus::Ok);
    REQUIRE(backupSaveFile(save));
    CHECK(fixtures::ReadBytes(tmp.path() / u8"天衡录 存档一.tnh.bak") == original);
    img->Money = 7;
    REQUIRE(writeSaveImage(save, *img) == SaveIoStatus::Ok);
    CHECK(fixtures::ReadBytes(save) == patched(original, *img));
}

TEST_CASE("a backup replaces an older backup") {
    TempDir tmp;
    const fs::path save = tmp.path() / u8"存档" / u8"Save001.tnh";
    fs::create_directory(save.parent_path());
    const Bytes first = fixtures::BuildDemoSave();
    REQUIRE(fixtures::WriteBytes(save, first));
    // An older backup, longer than the save, so a copy that does not truncate shows.
    const Bytes stale(first.size() + 1000, 0xAB);
    REQUIRE(fixtures::WriteBytes(backupPathFor(save), stale));

    REQUIRE(backupSaveFile(save));
    CHECK(fixtures::ReadBytes(backupPathFor(save)) == first);

    // Save, then back up again: the backup now holds the saved state.
    auto img = blankImage();
    REQUIRE(loadSaveImage(save, *img) == SaveIoStatus::Ok);
    img->Money = 99;
    REQUIRE(writeSaveImage(save, *img) == SaveIoStatus::Ok);
    const Bytes second = fixtures::ReadBytes(save);
    // Without a difference here, the second backup check could not tell the old backup from the
    // new one.
    REQUIRE(second != first);
    REQUIRE(backupSaveFile(save));
    CHECK(fixtures::ReadBytes(backupPathFor(save)) == second);
    CHECK(fixtures::ReadBytes(save) == second);
}

TEST_CASE("files that are no save are refused and left as they are") {
    TempDir tmp;
    const Bytes demo = fixtures::BuildDemoSave();
    // This is the longest length that is still refused as TooShort.
    const Bytes shortFile(demo.begin(), demo.begin() + kSaveMinSize - 1);

    struct Case {
        const char* what;
        fs::path path;
        SaveIoStatus status;
    };
    // The missing case's folder 存档 is never created either, so a save that made folders or files
    // would show in the exists check.
    const Case cases[] = {
        {"missing", tmp.path() / u8"存档" / u8"无此文件.tnh", SaveIoStatus::NotFound},
        {"one byte short", tmp.path() / u8"短.tnh", SaveIoStatus::TooShort},
        {"empty", tmp.path() / u8"空.tnh", SaveIoStatus::TooShort},
        {"a folder", tmp.path() / u8"文件夹.tnh", SaveIoStatus::NotRegular},
    };
    // The setup indexes the array, so the order of the cases matters.
    REQUIRE(fixtures::WriteBytes(cases[1].path, shortFile));
    REQUIRE(fixtures::WriteBytes(cases[2].path, {}));
    REQUIRE(fs::create_directory(cases[3].path));

    for (const Case& c : cases) {
        CAPTURE(c.what);
        // The state before the calls is recorded so that the refused save can be shown to leave it
        // as it was; before stays empty for the missing file and the folder.
        const bool existed = fs::exists(c.path);
        const Bytes before = fs::is_regular_file(c.path) ? fixtures::ReadBytes(c.path) : Bytes();

        CHECK(checkSaveFile(c.path, false) == c.status);
        CHECK(checkSaveFile(c.path, true) == c.status);

        // A refused load leaves the image as it was.
        auto img = blankImage();
        // A nonzero field makes a load that cleared or partly filled the image before refusing
        // show up in the byte comparison.
        img->Money = 4242;
        auto kept = blankImage();
        std::memcpy(kept.get(), img.get(), sizeof *img);
        CHECK(loadSaveImage(c.path, *img) == c.status);
        CHECK(sameImage(*img, *kept));

        // A refused save writes nothing, creates nothing.
        CHECK(writeSaveImage(c.path, *img) == c.status);
        CHECK(fs::exists(c.path) == existed);
        if (fs::is_regular_file(c.path)) CHECK(fixtures::ReadBytes(c.path) == before);
        // The folder was made empty, so any file written into it fails this check.
        if (fs::is_directory(c.path)) CHECK(fs::is_empty(c.path));
    }
}

TEST_CASE("only a regular file is backed up") {
    TempDir tmp;
    const fs::path missing = tmp.path() / u8"无此文件.tnh";
    // A backup that fails must not leave a .bak file behind either.
    CHECK_FALSE(backupSaveFile(missing));
    CHECK_FALSE(fs::exists(backupPathFor(missing)));
    const fs::path folder = tmp.path() / u8"文件夹.tnh";
    REQUIRE(fs::create_directory(folder));
    CHECK_FALSE(backupSaveFile(folder));
    CHECK_FALSE(fs::exists(backupPathFor(folder)));
}

namespace {

using testing_support::FaultyFileOps;
using Op = FaultyFileOps::Op;
using Fault = FaultyFileOps::Fault;

// tmp is declared first, so it exists before the constructor body makes the folder and writes the
// demo save into it; the folder and everything in it go when the fixture goes.
struct ChineseSave {
    TempDir tmp;
    fs::path save;
    Bytes original = fixtures::BuildDemoSave();
    ChineseSave() {
        fs::create_directory(tmp.path() / u8"存档");
        save = tmp.path() / u8"存档" / u8"Save001.tnh";
        REQUIRE(fixtures::WriteBytes(save, original));
    }
};

}  // namespace

TEST_CASE("one save: open, backup, write and read back") {
    ChineseSave s;
    // A short older backup of 100 bytes shows whether writeBackup replaces it completely.
    const Bytes older(100, 0x5A);
    REQUIRE(fixtures::WriteBytes(backupPathFor(s.save), older));
    auto img = blankImage();
    REQUIRE(loadSaveImage(s.save, *img) == SaveIoStatus::Ok);
    img->Money = 31337;

    // The calls run in order: open reads the original bytes, writeBackup copies them, and commit
    // writes the image.
    SaveWriter writer(s.save);
    REQUIRE(writer.open() == SaveIoStatus::Ok);
    CHECK(writer.original() == s.original);
    REQUIRE(writer.writeBackup());
    CHECK(fixtures::ReadBytes(backupPathFor(s.save)) == s.original);
    REQUIRE(writer.commit(*img) == SaveIoStatus::Ok);
    CHECK(fixtures::ReadBytes(s.save) == patched(s.original, *img));
    // Nothing but the save and its backup is left in the folder.
    int entries = 0;
    // Exactly two entries means no temporary file from the backup or the commit is left over.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(s.save.parent_path())) ++entries;
    CHECK(entries == 2);
}

TEST_CASE("a write that does not read back as meant is a failed save") {
    struct Case {
        const char* what;
        Op op;
        Fault fault;
        SaveIoStatus status;
    };
    // Faults that spoil the read-back give VerifyFailed, while a failed sync gives WriteFailed.
    const Case cases[] = {
        {"the disk keeps other bytes", Op::Write, Fault::Corrupt, SaveIoStatus::VerifyFailed},
        {"the read-back comes short", Op::Read, Fault::Half, SaveIoStatus::VerifyFailed},
        {"the read-back fails", Op::Read, Fault::Fail, SaveIoStatus::VerifyFailed},
        {"the sync fails", Op::Sync, Fault::Fail, SaveIoStatus::WriteFailed},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        // Each case gets its own fresh save, so a file spoiled by one case never reaches the next.
        ChineseSave s;
        auto img = blankImage();
        REQUIRE(loadSaveImage(s.save, *img) == SaveIoStatus::Ok);
        img->Money = 31337;
        FaultyFileOps faults;
        // Counted on the save's name: the backup's temporary file writes and
        // syncs first; the reads are open's, the check that the file is
        // unchanged, then the read-back.
        faults.failAt(c.op, c.op == Op::Read ? 3 : 2, c.fault, "Save001.tnh");
        SaveWriter writer(s.save);
        REQUIRE(writer.open() == SaveIoStatus::Ok);
        REQUIRE(writer.writeBackup());
        CHECK(writer.commit(*img) == c.status);
        // Whatever reached the save, its backup holds the campaign as it was.
        CHECK(fixtures::ReadBytes(backupPathFor(s.save)) == s.original);
    }
}
