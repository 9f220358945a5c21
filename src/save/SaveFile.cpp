/*
 * Moves a save between disk and a SaveImage by running the savewalk reader or writer over a byte
 * buffer, and maps file-layer results onto SaveIoStatus with a shared size check. A load reads the
 * whole file into a local vector and only then fills the image. SaveWriter keeps the open stream
 * and the bytes open() read; writeBackup, changes and commit all rely on that state, so open()
 * must succeed first. commit re-reads the file to catch outside edits, writes the patched first
 * kSaveMinSize bytes in place, closes the stream and reads the path back to verify.
 */
#include "save/SaveFile.h"

#include <algorithm>
#include <cstring>

#include "base/FileOps.h"
#include "save/SaveWalk.h"

// Ties the spy block's end to kSaveMinSize, so the two memsets in storeImageToBytes land inside
// every buffer that patched() hands it.
static_assert(savewalk::kSpyOffset + savewalk::kSpySize == std::size_t(kSaveMinSize));

void loadImageFromBytes(const std::uint8_t* data, SaveImage& img) {
    savewalk::BufferReader reader(data);
    savewalk::walkSave(reader, img);
    // The walk never reads the spy block, so a freshly loaded image does not ask for it to be
    // written until the flag is set again.
    img.SpyFlag = false;
}

void storeImageToBytes(const SaveImage& img, std::uint8_t* data) {
    savewalk::BufferWriter writer(data);
    savewalk::walkSave(writer, img);
    if (img.SpyFlag) {
        // A spy in every city: 50 bytes of 3, then 50 bytes of 255.
        std::memset(data + savewalk::kSpyOffset, 3, kCityCount);
        std::memset(data + savewalk::kSpyOffset + kCityCount, 255, kCityCount);
    }
}

namespace {

SaveIoStatus statusOf(OpenStatus s) {
    switch (s) {
    case OpenStatus::Ok: return SaveIoStatus::Ok;
    case OpenStatus::NotFound: return SaveIoStatus::NotFound;
    case OpenStatus::NotRegular: return SaveIoStatus::NotRegular;
    case OpenStatus::LinkLoop: return SaveIoStatus::LinkLoop;
    case OpenStatus::Failed: break;
    }
    return SaveIoStatus::OpenFailed;
}

SaveIoStatus statusOf(ReadStatus s) {
    switch (s) {
    case ReadStatus::Ok: return SaveIoStatus::Ok;
    case ReadStatus::NotFound: return SaveIoStatus::NotFound;
    case ReadStatus::NotRegular: return SaveIoStatus::NotRegular;
    case ReadStatus::LinkLoop: return SaveIoStatus::LinkLoop;
    case ReadStatus::OpenFailed: return SaveIoStatus::OpenFailed;
    case ReadStatus::TooLarge: return SaveIoStatus::TooLarge;
    case ReadStatus::ReadFailed: break;
    }
    return SaveIoStatus::ReadFailed;
}

// A negative size means the size query failed. At the boundaries, 274410 bytes is TooShort, 274411
// is Ok, and anything over 64 MiB is TooLarge.
SaveIoStatus sizeStatus(std::int64_t size) {
    if (size < 0) return SaveIoStatus::ReadFailed;
    if (size < kSaveMinSize) return SaveIoStatus::TooShort;
    if (size > kSaveMaxSize) return SaveIoStatus::TooLarge;
    return SaveIoStatus::Ok;
}

}  // namespace

SaveIoStatus loadImageFromFileBytes(const std::vector<std::uint8_t>& bytes, SaveImage& img) {
    const SaveIoStatus status = sizeStatus(std::int64_t(bytes.size()));
    if (status == SaveIoStatus::Ok) loadImageFromBytes(bytes.data(), img);
    return status;
}

SaveIoStatus checkSaveFile(const std::filesystem::path& path, bool forUpdate) {
    ScopedFile file;
    const SaveIoStatus status = statusOf(FileOps::current().openExisting(path, forUpdate, file.f));
    if (status != SaveIoStatus::Ok) return status;
    return sizeStatus(FileOps::current().size(file.f));
}

// Reads into a local vector and swaps it into `bytes` only when both the read and the size check
// pass, so on failure the caller's vector keeps what it held.
SaveIoStatus readSaveFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> read;
    const SaveIoStatus status = statusOf(readWholeFile(path, std::uint64_t(kSaveMaxSize), read));
    if (status != SaveIoStatus::Ok) return status;
    const SaveIoStatus size = sizeStatus(std::int64_t(read.size()));
    if (size == SaveIoStatus::Ok) bytes.swap(read);
    return size;
}

SaveIoStatus loadSaveImage(const std::filesystem::path& path, SaveImage& img) {
    std::vector<std::uint8_t> bytes;
    const SaveIoStatus status = readSaveFile(path, bytes);
    // The whole file is in memory before the image is touched.
    if (status == SaveIoStatus::Ok) loadImageFromBytes(bytes.data(), img);
    return status;
}

// ---- save ---------------------------------------------------------------

SaveWriter::SaveWriter(std::filesystem::path path) : path_(std::move(path)) {}

SaveWriter::~SaveWriter() {
    if (file_) FileOps::current().close(file_);
}

// Closes any stream from an earlier open() and drops the kept bytes, so after any failure
// original_ is empty and commit() refuses with OpenFailed.
SaveIoStatus SaveWriter::open() {
    FileOps& ops = FileOps::current();
    if (file_) ops.close(file_);
    file_ = nullptr;
    original_.clear();
    SaveIoStatus status = statusOf(ops.openExisting(path_, true, file_));
    if (status != SaveIoStatus::Ok) return status;
    const std::int64_t size = ops.size(file_);
    status = sizeStatus(size);
    if (status != SaveIoStatus::Ok) return status;
    // The buffer has one slot more than the reported size. A read that fills it means the file
    // grew after size(), and a shorter read means it shrank or failed; either case gives
    // ReadFailed.
    std::vector<std::uint8_t> bytes(std::size_t(size) + 1);
    if (ops.read(file_, bytes.data(), bytes.size()) != std::size_t(size)) return SaveIoStatus::ReadFailed;
    bytes.pop_back();
    original_.swap(bytes);
    return SaveIoStatus::Ok;
}

bool SaveWriter::writeBackup() {
    if (!file_) return false;
    return writeFileAtomically(backupPathFor(path_), original_.data(), original_.size());
}

std::vector<std::uint8_t> SaveWriter::patched(const SaveImage& img) const {
    // Patch the file's own bytes so that everything the editor does not know
    // goes back exactly as it was; the range written ends at kSaveMinSize,
    // which the file is known to reach, so it never grows.
    std::vector<std::uint8_t> meant(original_.begin(), original_.begin() + std::ptrdiff_t(kSaveMinSize));
    storeImageToBytes(img, meant.data());
    return meant;
}

bool SaveWriter::changes(const SaveImage& img) const {
    // Without a whole save read by open(), this reports a change rather than claiming nothing
    // differs. Only the first kSaveMinSize bytes are compared, since commit writes no others.
    if (!file_ || original_.size() < std::size_t(kSaveMinSize)) return true;
    return !std::equal(original_.begin(), original_.begin() + std::ptrdiff_t(kSaveMinSize), patched(img).begin());
}

SaveIoStatus SaveWriter::commit(const SaveImage& img, bool sync) {
    FileOps& ops = FileOps::current();
    // Only after an open() that read a whole save.
    if (!file_ || original_.size() < std::size_t(kSaveMinSize)) return SaveIoStatus::OpenFailed;
    const std::size_t range = std::size_t(kSaveMinSize);
    // Another program may have written the file while a question was open:
    // then the backup and the bytes kept would be stale.
    std::vector<std::uint8_t> now(original_.size() + 1);
    if (!ops.seek(file_, 0)) return SaveIoStatus::ReadFailed;
    if (ops.read(file_, now.data(), now.size()) != original_.size()) return SaveIoStatus::Changed;
    now.pop_back();
    if (now != original_) return SaveIoStatus::Changed;

    const std::vector<std::uint8_t> meant = patched(img);
    // The comparison read moved the position, so the stream seeks back before writing only the
    // first kSaveMinSize bytes; the bytes after them stay on disk as they are.
    if (!ops.seek(file_, 0)) return SaveIoStatus::WriteFailed;
    if (ops.write(file_, meant.data(), range) != range) return SaveIoStatus::WriteFailed;
    if (!(sync ? ops.sync(file_) : ops.flush(file_))) return SaveIoStatus::WriteFailed;
    // file_ is cleared before close so the destructor cannot close the stream a second time, even
    // when close fails; after this, another commit needs a new open().
    std::FILE* f = file_;
    file_ = nullptr;
    if (!ops.close(f)) return SaveIoStatus::WriteFailed;

    // Read back what the path now holds, not what the stream remembers.
    ScopedFile check;
    if (ops.openExisting(path_, false, check.f) != OpenStatus::Ok) return SaveIoStatus::VerifyFailed;
    std::vector<std::uint8_t> back(range);
    if (ops.read(check.f, back.data(), range) != range || back != meant) return SaveIoStatus::VerifyFailed;
    // saved_ is the file read by open() with its first kSaveMinSize bytes replaced by what was
    // written.
    saved_ = original_;
    std::copy(meant.begin(), meant.end(), saved_.begin());
    return SaveIoStatus::Ok;
}

SaveIoStatus writeSaveImage(const std::filesystem::path& path, const SaveImage& img, bool sync) {
    SaveWriter writer(path);
    const SaveIoStatus status = writer.open();
    return status == SaveIoStatus::Ok ? writer.commit(img, sync) : status;
}

// Appends to the whole file name rather than replacing an extension, so "game.sav" becomes
// "game.sav.bak".
std::filesystem::path backupPathFor(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

bool backupSaveFile(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    // Reads the path afresh and applies only the upper size limit; unlike SaveWriter::writeBackup,
    // it needs no open writer.
    if (readWholeFile(path, std::uint64_t(kSaveMaxSize), bytes) != ReadStatus::Ok) return false;
    return writeFileAtomically(backupPathFor(path), bytes.data(), bytes.size());
}
