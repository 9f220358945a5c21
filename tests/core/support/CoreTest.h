#pragma once
// Helpers shared by the Qt-free tests of editor_core. They run as native
// programs and, cross-built, as Windows programs under Wine.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <filesystem>
#include <vector>

#include <doctest/doctest.h>

namespace coretest {

using Bytes = std::vector<std::uint8_t>;

// A fresh, empty folder in the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
// Opens `path` with fopen's `mode`, wide on Windows; null when it cannot.
FilePtr ScopedFile(const std::filesystem::path& path, const char* mode);

}  // namespace coretest
