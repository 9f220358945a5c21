// The registry look-up of the installation directory: read only, every kind
// of value it may meet. Windows programs write their own scratch keys; the
// game's own key is written only under Wine, never in a player's registry.
#include <string>

#include "installdir/core/InstallRegistry.h"
#include "support/CoreTest.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <random>
#include <vector>

namespace {

// Widens each char16_t unit into a wchar_t. On Windows both are 16-bit, so UTF-16 text, including
// surrogate pairs, passes through unchanged.
std::wstring wide(std::u16string_view s) { return std::wstring(s.begin(), s.end()); }

// Opening with read access under HKEY_CURRENT_USER succeeds only for an existing key. The handle
// is closed at once, so the check itself creates nothing.
bool keyExists(const std::u16string& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

// Creates the key (and its parents) and, unless `type` is REG_NONE, sets the value.
void writeValue(const std::u16string& key, const std::u16string& name, DWORD type, const void* data,
                DWORD bytes) {
    // RegCreateKeyExW also creates missing parent keys. REG_NONE only creates the key, which gives
    // a key with no value.
    HKEY h = nullptr;
    REQUIRE(RegCreateKeyExW(HKEY_CURRENT_USER, wide(key).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h,
                            nullptr) == ERROR_SUCCESS);
    if (type != REG_NONE)
        CHECK(RegSetValueExW(h, wide(name).c_str(), 0, type, static_cast<const BYTE*>(data), bytes) ==
              ERROR_SUCCESS);
    RegCloseKey(h);
}

void writeString(const std::u16string& key, const std::u16string& name, DWORD type, std::u16string_view text,
                 bool terminated = true) {
    const std::wstring w = wide(text);
    // The byte count includes the terminating zero only when asked. The 9-character path is 20
    // bytes with it and 18 without, which tests a stored value that has no terminator.
    writeValue(key, name, type, w.c_str(), DWORD((w.size() + (terminated ? 1 : 0)) * sizeof(wchar_t)));
}

// RegDeleteTreeW removes the key and all its subkeys. Its result is ignored, so deleting an absent
// key does no harm.
void deleteTree(const std::u16string& key) { RegDeleteTreeW(HKEY_CURRENT_USER, wide(key).c_str()); }

// Scratch keys of this run, removed at the end.
struct ScratchKey {
    std::u16string root = u"Software\\velmedit-tests";
    std::u16string key;
    ScratchKey() {
        // A random number in the key name keeps concurrent runs in separate keys.
        const std::string n = std::to_string(std::random_device{}());
        key = root + u"\\run" + std::u16string(n.begin(), n.end());
    }
    ~ScratchKey() {
        deleteTree(key);
        RegDeleteKeyW(HKEY_CURRENT_USER, wide(root).c_str());  // only when empty
    }
};

bool underWine() {
    // Only Wine's ntdll exports wine_get_version, so the game's own key is touched only under
    // Wine.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

}  // namespace

TEST_CASE("string values are read as stored; anything else is no string") {
    ScratchKey scratch;
    const std::u16string& key = scratch.key;
    const std::u16string path = u"D:\\游戏\\天衡录";
    const DWORD number = 7;
    writeString(key, u"sz", REG_SZ, path);
    writeString(key, u"expand", REG_EXPAND_SZ, u"%ProgramFiles%\\天衡录");
    writeString(key, u"unterminated", REG_SZ, path, false);
    writeString(key, u"empty", REG_SZ, u"");
    // Twelve units with a zero at index 7. The expected value stops at that zero and drops the
    // text after it.
    writeString(key, u"early zero", REG_SZ, std::u16string(u"C:\\Game\0junk", 12));
    writeValue(key, u"dword", REG_DWORD, &number, sizeof number);
    // Three bytes stored as REG_BINARY are not a string type, so the result is NoString even
    // though they read as a path.
    writeValue(key, u"binary", REG_BINARY, "C:\\", 3);

    struct Case {
        const char16_t* name;
        RegistryLookup result;
        std::u16string value;
    };
    const Case cases[] = {
        {u"sz", RegistryLookup::Found, path},
        {u"SZ", RegistryLookup::Found, path},  // names ignore case
        {u"expand", RegistryLookup::Found, u"%ProgramFiles%\\天衡录"},
        {u"unterminated", RegistryLookup::Found, path},
        {u"empty", RegistryLookup::Found, u""},
        {u"early zero", RegistryLookup::Found, u"C:\\Game"},
        {u"dword", RegistryLookup::NoString, u""},
        {u"binary", RegistryLookup::NoString, u""},
        {u"absent", RegistryLookup::NoString, u""},
    };
    for (const Case& c : cases) {
        const std::u16string name = c.name;
        CAPTURE(std::string(name.begin(), name.end()));
        // The pre-filled text shows that every result overwrites the value; with NoString it is
        // cleared.
        std::u16string value = u"left over";
        CHECK(readUserRegistryString(key, name, value) == c.result);
        CHECK(value == c.value);
    }
}

TEST_CASE("a missing key is reported and not created") {
    ScratchKey scratch;
    // The scratch constructor only makes a name, so neither key exists before this lookup.
    const std::u16string key = scratch.key + u"\\Install";
    std::u16string value = u"left over";
    CHECK(readUserRegistryString(key, u"InstallInfo", value) == RegistryLookup::NoKey);
    CHECK(value.empty());
    CHECK_FALSE(keyExists(key));
    CHECK_FALSE(keyExists(scratch.key));
}

TEST_CASE("the game's own key, written under Wine") {
    if (!underWine()) {
        MESSAGE("not under Wine: the player's registry is left alone");
        return;
    }
    const std::u16string key = kInstallKey;
    // Clears the parent tree so that the first lookup finds no key at all.
    deleteTree(u"Software\\Ostra");
    std::u16string dir;
    CHECK(readInstallInfo(dir) == RegistryLookup::NoKey);
    CHECK_FALSE(keyExists(key));

    // The key exists but has no value. This separates NoString from NoKey.
    writeValue(key, u"", REG_NONE, nullptr, 0);
    CHECK(readInstallInfo(dir) == RegistryLookup::NoString);

    writeString(key, kInstallValue, REG_SZ, u"C:\\Program Files\\天衡录");
    CHECK(readInstallInfo(dir) == RegistryLookup::Found);
    CHECK(dir == u"C:\\Program Files\\天衡录");
    deleteTree(u"Software\\Ostra");
}

#else

// Without a registry, the lookup reports NoKey and clears the value that was passed in.
TEST_CASE("without a registry no key is found") {
    std::u16string value = u"left over";
    CHECK(readInstallInfo(value) == RegistryLookup::NoKey);
    CHECK(value.empty());
}

#endif
