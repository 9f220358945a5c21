// Prints what Windows reads from a program's resources, as its properties
// dialog and file manager read it: the icon sizes of its first icon group
// and every string of its version information (UTF-8, one "Key=value" a
// line). The Windows checks run it on the programs they build and ship.
//   resource_info.exe FILE.exe ...     exit 1 when a file lacks either
#include <windows.h>

#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <vector>

namespace {

// The first call measures the length including the terminator, so n of 1 (empty input) or 0
// (failure) yields an empty string; the second call fills n-1 characters plus the terminator.
std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    std::string out(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

// RT_GROUP_ICON, whichever of the narrow and wide API the headers default to.
const LPCWSTR kGroupIcon = MAKEINTRESOURCEW(14);

// Writes the bytes unchanged; main puts stdout in binary mode so neither "\n" nor UTF-8 is
// altered.
void print(const std::string& line) { std::fwrite(line.data(), 1, line.size(), stdout); }

#pragma pack(push, 2)
// Packed to 2 bytes so each entry is 14 bytes after the 6-byte header, as the group-icon resource
// lays them out.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconDir {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Returning FALSE stops the enumeration after the first group, so only that one is examined.
BOOL CALLBACK firstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
    *reinterpret_cast<LPWSTR*>(found) = name;  // an id, or a name valid during the enumeration
    return FALSE;
}

// Loads the file only as a resource image, without running it. Returns true only when the first
// group has an integer id, its data holds every entry, and it lists at least one icon.
bool printIcons(const wchar_t* file) {
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return false;
    LPWSTR group = nullptr;
    EnumResourceNamesW(module, kGroupIcon, firstName, reinterpret_cast<LONG_PTR>(&group));
    bool ok = false;
    // A group with a string name is skipped, since that pointer may no longer be valid once the
    // enumeration has returned.
    if (group && IS_INTRESOURCE(group)) {
        HRSRC res = FindResourceW(module, group, kGroupIcon);
        HGLOBAL data = res ? LoadResource(module, res) : nullptr;
        const auto* dir = data ? static_cast<const GroupIconDir*>(LockResource(data)) : nullptr;
        // Guards the entry reads: a count of 3 needs 6 + 3 * 14 = 48 bytes.
        if (dir && SizeofResource(module, res) >= sizeof(GroupIconDir) + dir->count * sizeof(GroupIconEntry)) {
            const auto* entries = reinterpret_cast<const GroupIconEntry*>(dir + 1);
            std::string sizes;
            for (WORD i = 0; i < dir->count; ++i) {
                if (i) sizes += ' ';
                // A width byte of 0 means 256 pixels, so widths 16, 32 and 0 print "IconSizes=16
                // 32 256".
                sizes += std::to_string(entries[i].width ? entries[i].width : 256);
            }
            print("IconSizes=" + sizes + "\n");
            ok = dir->count > 0;
        }
    }
    FreeLibrary(module);
    return ok;
}

// The numeric version prints whenever present. False still results when there is no version
// resource or no translation table.
bool printVersion(const wchar_t* file) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &ignored);
    if (!size) return false;
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(file, 0, size, info.data())) return false;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed) {
        char line[96];
        // The high and low words of the MS part give the first two numbers, and those of the LS
        // part give the last two.
        std::snprintf(line, sizeof line, "FileVersionNumber=%u.%u.%u.%u\n", unsigned(HIWORD(fixed->dwFileVersionMS)),
                      unsigned(LOWORD(fixed->dwFileVersionMS)), unsigned(HIWORD(fixed->dwFileVersionLS)),
                      unsigned(LOWORD(fixed->dwFileVersionLS)));
        print(line);
    }
    struct Translation { WORD language, codePage; }* tr = nullptr;
    // Only the first language and code-page pair is used, and len must cover at least one whole
    // pair.
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&tr), &len) || !tr ||
        len < sizeof(Translation))
        return false;
    for (const wchar_t* key : {L"ProductName", L"ProductVersion", L"FileDescription", L"FileVersion",
                               L"LegalCopyright", L"OriginalFilename", L"InternalName", L"CompanyName"}) {
        wchar_t path[128];
        // Language 0x0409 with code page 0x04b0 gives the block "040904b0". A key missing from
        // that block is silently left out.
        swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", tr->language, tr->codePage, key);
        wchar_t* value = nullptr;
        if (VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &len) && value)
            print(utf8(key) + "=" + utf8(value) + "\n");
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) {
        std::fputs("usage: resource_info FILE.exe ...\n", stderr);
        return 2;
    }
    // Any failing file sets the exit status to 1, but every remaining file is still reported.
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        print("File=" + utf8(argv[i]) + "\n");
        if (!printIcons(argv[i])) {
            print("NoIcon\n");
            status = 1;
        }
        if (!printVersion(argv[i])) {
            print("NoVersion\n");
            status = 1;
        }
    }
    std::fflush(stdout);
    return status;
}
