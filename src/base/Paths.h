#pragma once
// Paths as text, and where the running program lives.

#include <filesystem>
#include <string>

// A path as UTF-8 text, for messages and names compared as text.
inline std::string utf8Path(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// The folder of the running program (`argv0` is the fallback where the
// system cannot say).
std::filesystem::path programFolder(const char* argv0);
