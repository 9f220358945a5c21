/*
 * Supplies the test helpers: TempDir makes a randomly named folder under the system temporary
 * folder, and ScopedFile opens a file, through the wide _wfopen on Windows so that non-ASCII paths
 * open, and hands it to a unique_ptr that closes it.
 */
#include "support/CoreTest.h"

#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace coretest {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // A name already taken makes create_directory return false, so another random name is tried,
    // up to 100 times before throwing.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("velmedit-core-" + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

FilePtr ScopedFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
    const std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
    return FilePtr(_wfopen(path.c_str(), wmode.c_str()), &std::fclose);
#else
    return FilePtr(std::fopen(path.c_str(), mode), &std::fclose);
#endif
}

}  // namespace coretest
