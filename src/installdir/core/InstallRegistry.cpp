/*
 * Reads a string value from a key under HKEY_CURRENT_USER on Windows, and elsewhere reports no
 * key. The key's handle is owned by a scoped holder, so every return closes it; the value is read
 * by first asking its size, then reading into a buffer sized from that answer, and asking again if
 * it grew in between.
 */
#include "installdir/core/InstallRegistry.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cwchar>
#include <vector>

namespace {

// Owns an open key handle and closes it at end of scope; copying is deleted so the handle is
// closed only once.
struct Key {
    HKEY h = nullptr;
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (h) RegCloseKey(h);
    }
};

bool isString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

RegistryLookup readUserRegistryString(std::u16string_view key, std::u16string_view name,
                                      std::u16string& value) {
    value.clear();
    const std::wstring keyW(key.begin(), key.end());
    const std::wstring nameW(name.begin(), name.end());
    Key k;
    // Read access only: RegOpenKeyExW never creates the key.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyW.c_str(), 0, KEY_READ, &k.h) != ERROR_SUCCESS)
        return RegistryLookup::NoKey;
    // The value can change between asking its size and reading it; ask again then.
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD type = 0, size = 0;
        if (RegQueryValueExW(k.h, nameW.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
            !isString(type))
            return RegistryLookup::NoString;
        // Room for a terminator the stored string may lack.
        std::vector<wchar_t> buf(size / sizeof(wchar_t) + 2, L'\0');
        // Leaves the last unit unwritten so a zero always follows the data: a 10-byte value gives
        // 7 units, `got` 12 bytes.
        DWORD got = DWORD((buf.size() - 1) * sizeof(wchar_t));
        const LONG r = RegQueryValueExW(k.h, nameW.c_str(), nullptr, &type,
                                        reinterpret_cast<BYTE*>(buf.data()), &got);
        if (r == ERROR_MORE_DATA) continue;
        if (r != ERROR_SUCCESS || !isString(type)) return RegistryLookup::NoString;
        // Stops at the first zero within the bytes actually read.
        const std::size_t units = wcsnlen(buf.data(), got / sizeof(wchar_t));
        value.assign(buf.data(), buf.data() + units);
        return RegistryLookup::Found;
    }
    // Four ERROR_MORE_DATA answers in a row end as NoString.
    return RegistryLookup::NoString;
}

#else

RegistryLookup readUserRegistryString(std::u16string_view, std::u16string_view, std::u16string& value) {
    value.clear();
    return RegistryLookup::NoKey;
}

#endif
