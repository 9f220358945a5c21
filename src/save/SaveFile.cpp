// TODO(core): replace stub
#include "save/SaveFile.h"
void LoadImageFromBytes(const std::uint8_t*, SaveImage& img) { img.SpyFlag = false; }
void StoreImageToBytes(const SaveImage&, std::uint8_t*) {}
SaveIoStatus CheckSaveFile(const std::filesystem::path&, bool) { return SaveIoStatus::OpenFailed; }
SaveIoStatus LoadSaveImage(const std::filesystem::path&, SaveImage&) { return SaveIoStatus::OpenFailed; }
SaveIoStatus WriteSaveImage(const std::filesystem::path&, const SaveImage&, bool) { return SaveIoStatus::OpenFailed; }
bool BackupSaveFile(const std::filesystem::path&) { return false; }
std::filesystem::path BackupPathFor(const std::filesystem::path& p) { auto q = p; q += ".bak"; return q; }
