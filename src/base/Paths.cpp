/*
 * Finds the running program's folder from the system where it can (the module path on Windows,
 * /proc/self/exe elsewhere), and otherwise from argv0 or the current folder.
 */
#include "base/Paths.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

std::filesystem::path programFolder(const char* argv0) {
    std::error_code ec;
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) break;
        // A result that fills the whole buffer may be cut short, so the buffer doubles and the
        // call repeats; 0 means failure and falls through to argv0.
        if (n < buffer.size()) return std::filesystem::path(buffer.substr(0, n)).parent_path();
        buffer.resize(buffer.size() * 2);
    }
#else
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
#endif
    if (!argv0 || !*argv0) return std::filesystem::current_path(ec);
    return std::filesystem::absolute(std::filesystem::path(argv0), ec).parent_path();
}
