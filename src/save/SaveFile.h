#pragma once
// Moving the SaveImage between a save file and memory. One walk per block
// serves both directions (see SaveWalk.h), so load and save cannot disagree
// about a position. Every file goes through FileOps, so faults can be injected.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "save/SaveImage.h"

// End of the last block the editor touches (the spy block at 274311, 100 bytes).
constexpr std::int64_t kSaveMinSize = 274411;
// No save of this game comes near this; a larger file is refused unread.
constexpr std::int64_t kSaveMaxSize = std::int64_t(64) << 20;

enum class SaveIoStatus {
    Ok,
    NotFound,     // the file does not exist
    OpenFailed,   // exists but cannot be opened (for reading, or for update on save)
    TooShort,     // shorter than kSaveMinSize
    ReadFailed,   // a read failed, or the file changed size while it was read
    WriteFailed,  // a write, flush or sync failed; the file may be partly written
    NotRegular,   // a folder, FIFO, device or socket
    LinkLoop,     // symbolic links that lead in a circle
    TooLarge,     // larger than kSaveMaxSize
    Changed,      // changed by someone else between reading and writing; nothing written
    VerifyFailed, // written and synced, but reads back other than meant
};

// Fills the image from the first kSaveMinSize bytes of a buffer. SpyFlag is cleared.
void loadImageFromBytes(const std::uint8_t* data, SaveImage& img);
// Patches every written field of the image into the buffer; everything else
// in the buffer stays as it is. The spy block is written only when SpyFlag is set.
void storeImageToBytes(const SaveImage& img, std::uint8_t* data);
// A whole file's bytes into the image, with the size checks of a load. On
// any failure `img` is left untouched.
SaveIoStatus loadImageFromFileBytes(const std::vector<std::uint8_t>& bytes, SaveImage& img);

// Checks the file without changing anything: a regular file, openable, of a
// save's size.
SaveIoStatus checkSaveFile(const std::filesystem::path& path, bool forUpdate);
// Reads the whole file, checked as checkSaveFile does.
SaveIoStatus readSaveFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);
// Reads the file into `img`. On any failure `img` is left untouched.
SaveIoStatus loadSaveImage(const std::filesystem::path& path, SaveImage& img);

// One save: open the file for update and read it whole; back it up (the
// bytes read, so the backup is exactly what the save replaces); then patch
// the image in, sync, and read the written range back.
class SaveWriter {
public:
    explicit SaveWriter(std::filesystem::path path);
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    SaveIoStatus open();
    const std::filesystem::path& path() const { return path_; }
    // The file as it was read by open().
    const std::vector<std::uint8_t>& original() const { return original_; }
    // Writes original() to `<file>.bak` through a synced temporary file and a
    // rename; an older backup survives any failure before the rename.
    bool writeBackup();
    // Whether committing the image would change a byte of original().
    bool changes(const SaveImage& img) const;
    // Patches the image into the file in place (never grows or truncates it).
    // Refuses, writing nothing, when the file no longer holds original().
    // With `sync` the data is on the disk and has been read back before Ok.
    SaveIoStatus commit(const SaveImage& img, bool sync = true);
    // The whole file as commit() left it (empty before a successful commit).
    const std::vector<std::uint8_t>& saved() const { return saved_; }

private:
    // The first kSaveMinSize bytes of original() with the image patched in.
    std::vector<std::uint8_t> patched(const SaveImage& img) const;

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::vector<std::uint8_t> original_;
    std::vector<std::uint8_t> saved_;
};

// Patches the image into the existing file (open + commit, no backup).
SaveIoStatus writeSaveImage(const std::filesystem::path& path, const SaveImage& img, bool sync = true);
// Copies `path` to `path` + ".bak" safely, replacing an older backup.
bool backupSaveFile(const std::filesystem::path& path);
std::filesystem::path backupPathFor(const std::filesystem::path& path);
