#pragma once
// Moving the SaveImage between a save file and memory. One walk per block
// serves both directions (see SaveWalk.h), so load and save cannot disagree
// about a position.

#include <cstdint>
#include <filesystem>

#include "save/SaveImage.h"

// End of the last block the editor touches (the spy block at 274311, 100 bytes).
constexpr std::int64_t kSaveMinSize = 274411;

enum class SaveIoStatus {
    Ok,
    NotFound,     // the file does not exist
    OpenFailed,   // exists but cannot be opened (for reading, or for update on save)
    TooShort,     // shorter than kSaveMinSize
    ReadFailed,
    WriteFailed,  // a write, flush or sync failed; the file may be partly written
};

// Fills the image from the first kSaveMinSize bytes of a buffer. SpyFlag is cleared.
void LoadImageFromBytes(const std::uint8_t* data, SaveImage& img);
// Patches every written field of the image into the buffer; everything else
// in the buffer stays as it is. The spy block is written only when SpyFlag is set.
void StoreImageToBytes(const SaveImage& img, std::uint8_t* data);

// Checks the file without changing anything: exists, readable, long enough.
SaveIoStatus CheckSaveFile(const std::filesystem::path& path, bool forUpdate);
// Reads the file into `img`. On any failure `img` is left untouched.
SaveIoStatus LoadSaveImage(const std::filesystem::path& path, SaveImage& img);
// Patches the image into the existing file in place (never grows or truncates
// it). With `sync` the data is flushed to the disk before returning Ok.
SaveIoStatus WriteSaveImage(const std::filesystem::path& path, const SaveImage& img,
                            bool sync = true);
// Copies `path` to `path` + ".bak", overwriting an older backup.
bool BackupSaveFile(const std::filesystem::path& path);
std::filesystem::path BackupPathFor(const std::filesystem::path& path);
