#include "text/CodeTableFile.h"

#include <system_error>
#include <vector>

#include "save/FileOps.h"
#include "text/Jislib.h"

#ifdef _WIN32
#include <windows.h>
#endif

CodeTableFileResult LoadCodeTableBeside(const std::filesystem::path& folder) {
    CodeTableFileResult r;
    r.path = folder / kCodeTableFileName;
    std::vector<std::uint8_t> data;
    // One byte over the size tells a longer file from a table.
    switch (ReadWholeFile(r.path, kCodeTableBytes + 1, data)) {
    case ReadStatus::Ok: break;
    case ReadStatus::NotFound: r.status = CodeTableFileResult::Absent; return r;
    case ReadStatus::TooLarge: {
        std::error_code ec;
        const auto size = std::filesystem::file_size(r.path, ec);
        r.status = CodeTableFileResult::WrongSize;
        r.size = ec ? kCodeTableBytes + 1 : size;
        return r;
    }
    default: r.status = CodeTableFileResult::Unreadable; return r;
    }
    r.size = data.size();
    r.status = LoadCodeTableFrom(data.data(), data.size()) ? CodeTableFileResult::Loaded : CodeTableFileResult::WrongSize;
    return r;
}

std::string CodeTableWarning(const CodeTableFileResult& r, const char* program) {
    switch (r.status) {
    case CodeTableFileResult::Unreadable:
        return std::string(program) + ": cannot read " + Utf8Path(r.path) + "; using the built-in code table\n";
    case CodeTableFileResult::WrongSize:
        return std::string(program) + ": " + Utf8Path(r.path) + " has " + std::to_string(r.size) + " bytes, not " +
               std::to_string(kCodeTableBytes) + "; using the built-in code table\n";
    default: return std::string();
    }
}

std::filesystem::path ProgramFolder(const char* argv0) {
    std::error_code ec;
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) break;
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
