#include "save/SaveFile.h"

#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "save/SaveWalk.h"

static_assert(savewalk::kSpyOffset + savewalk::kSpySize == std::size_t(kSaveMinSize));

void LoadImageFromBytes(const std::uint8_t* data, SaveImage& img) {
    savewalk::BufferReader reader(data);
    savewalk::walkSave(reader, img);
    img.SpyFlag = false;
}

void StoreImageToBytes(const SaveImage& img, std::uint8_t* data) {
    savewalk::BufferWriter writer(data);
    savewalk::walkSave(writer, img);
    if (img.SpyFlag) {
        // A spy in every city: 50 bytes of 3, then 50 bytes of 255.
        std::memset(data + savewalk::kSpyOffset, 3, kCityCount);
        std::memset(data + savewalk::kSpyOffset + kCityCount, 255, kCityCount);
    }
}

namespace {

// Closes on every path; fclose's own result is checked where it matters.
struct File {
    std::FILE* f = nullptr;
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File() {
        if (f) std::fclose(f);
    }
    bool close() {
        std::FILE* g = f;
        f = nullptr;
        return g && std::fclose(g) == 0;
    }
};

std::FILE* openFile(const std::filesystem::path& path, bool forUpdate) {
#ifdef _WIN32
    return _wfopen(path.c_str(), forUpdate ? L"r+b" : L"rb");
#else
    return std::fopen(path.c_str(), forUpdate ? "r+b" : "rb");
#endif
}

// Size of an open file, or -1.
std::int64_t fileSize(std::FILE* f) {
#ifdef _WIN32
    if (_fseeki64(f, 0, SEEK_END) != 0) return -1;
    const std::int64_t size = _ftelli64(f);
    if (_fseeki64(f, 0, SEEK_SET) != 0) return -1;
#else
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    const std::int64_t size = ftello(f);
    if (fseeko(f, 0, SEEK_SET) != 0) return -1;
#endif
    return size;
}

bool syncFile(std::FILE* f) {
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;  // FlushFileBuffers underneath
#else
    return fsync(fileno(f)) == 0;
#endif
}

// Opens an existing, long enough regular file. Nothing is created.
SaveIoStatus openChecked(const std::filesystem::path& path, bool forUpdate, File& file) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st)) return SaveIoStatus::NotFound;
    // A folder can be opened for reading on some systems; it is no save file.
    if (!std::filesystem::is_regular_file(st)) return SaveIoStatus::OpenFailed;
    file.f = openFile(path, forUpdate);
    if (!file.f) return SaveIoStatus::OpenFailed;
    const std::int64_t size = fileSize(file.f);
    if (size < 0) return SaveIoStatus::ReadFailed;
    if (size < kSaveMinSize) return SaveIoStatus::TooShort;
    return SaveIoStatus::Ok;
}

bool readPrefix(std::FILE* f, std::vector<std::uint8_t>& bytes) {
    bytes.resize(std::size_t(kSaveMinSize));
    return std::fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

}  // namespace

SaveIoStatus CheckSaveFile(const std::filesystem::path& path, bool forUpdate) {
    File file;
    return openChecked(path, forUpdate, file);
}

SaveIoStatus LoadSaveImage(const std::filesystem::path& path, SaveImage& img) {
    File file;
    const SaveIoStatus status = openChecked(path, false, file);
    if (status != SaveIoStatus::Ok) return status;
    std::vector<std::uint8_t> bytes;
    if (!readPrefix(file.f, bytes)) return SaveIoStatus::ReadFailed;
    file.close();
    // The whole prefix is in memory before the image is touched.
    LoadImageFromBytes(bytes.data(), img);
    return SaveIoStatus::Ok;
}

SaveIoStatus WriteSaveImage(const std::filesystem::path& path, const SaveImage& img, bool sync) {
    File file;
    const SaveIoStatus status = openChecked(path, true, file);
    if (status != SaveIoStatus::Ok) return status;
    // Patch the file's own bytes so that everything the editor does not know
    // goes back exactly as it was; the range written ends at kSaveMinSize,
    // which the file is known to reach, so it never grows.
    std::vector<std::uint8_t> bytes;
    if (!readPrefix(file.f, bytes)) return SaveIoStatus::ReadFailed;
    StoreImageToBytes(img, bytes.data());
    if (std::fseek(file.f, 0, SEEK_SET) != 0) return SaveIoStatus::WriteFailed;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file.f) != bytes.size()) return SaveIoStatus::WriteFailed;
    if (std::fflush(file.f) != 0) return SaveIoStatus::WriteFailed;
    if (sync && !syncFile(file.f)) return SaveIoStatus::WriteFailed;
    if (!file.close()) return SaveIoStatus::WriteFailed;
    return SaveIoStatus::Ok;
}

std::filesystem::path BackupPathFor(const std::filesystem::path& path) {
    std::filesystem::path backup = path;
    backup += ".bak";
    return backup;
}

bool BackupSaveFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const bool copied = std::filesystem::copy_file(
        path, BackupPathFor(path), std::filesystem::copy_options::overwrite_existing, ec);
    return copied && !ec;
}
