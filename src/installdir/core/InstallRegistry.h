#pragma once
// The installation directory as the game's installer records it in the
// Windows registry. Only read: nothing in the registry is created or changed.
// Systems without a registry find no key.

#include <string>
#include <string_view>

// Under HKEY_CURRENT_USER.
inline constexpr char16_t kInstallKey[] = u"Software\\Ostra\\Tenhe\\Install";
inline constexpr char16_t kInstallValue[] = u"InstallInfo";

enum class RegistryLookup {
    NoKey,     // the key does not exist (or cannot be read)
    NoString,  // the key exists, but not as a string value of that name
    Found,
};

// Value `name` of HKEY_CURRENT_USER\`key`, when it is a string (REG_SZ or
// REG_EXPAND_SZ, taken as stored, up to its first zero). `value` is empty
// unless Found.
RegistryLookup readUserRegistryString(std::u16string_view key, std::u16string_view name,
                                      std::u16string& value);

inline RegistryLookup readInstallInfo(std::u16string& dir) {
    return readUserRegistryString(kInstallKey, kInstallValue, dir);
}
