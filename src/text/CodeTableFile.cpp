/*
 * Reads a player's code table from beside the program and reports what happened.
 * loadCodeTableBeside sorts the outcome into absent, loaded, unreadable or wrong size, and
 * codeTableWarning turns the two failures into one line for standard error.
 */
#include "text/CodeTableFile.h"

#include <system_error>
#include <vector>

#include "base/FileOps.h"
#include "base/Paths.h"
#include "text/Jislib.h"

CodeTableFileResult loadCodeTableBeside(const std::filesystem::path& folder) {
    CodeTableFileResult r;
    r.path = folder / kCodeTableFileName;
    std::vector<std::uint8_t> data;
    // One byte over the size tells a longer file from a table.
    switch (readWholeFile(r.path, kCodeTableBytes + 1, data)) {
    case ReadStatus::Ok: break;
    case ReadStatus::NotFound: r.status = CodeTableFileResult::Absent; return r;
    case ReadStatus::TooLarge: {
        std::error_code ec;
        const auto size = std::filesystem::file_size(r.path, ec);
        r.status = CodeTableFileResult::WrongSize;
        // When the size cannot be fetched, kCodeTableBytes + 1 is reported. That is still a wrong
        // size, and it is as far as the read got.
        r.size = ec ? kCodeTableBytes + 1 : size;
        return r;
    }
    default: r.status = CodeTableFileResult::Unreadable; return r;
    }
    r.size = data.size();
    // A file read in full but shorter than a table is refused by loadCodeTableFrom and so counts
    // as WrongSize.
    r.status = loadCodeTableFrom(data.data(), data.size()) ? CodeTableFileResult::Loaded : CodeTableFileResult::WrongSize;
    return r;
}

std::string codeTableWarning(const CodeTableFileResult& r, const char* program) {
    switch (r.status) {
    case CodeTableFileResult::Unreadable:
        return std::string(program) + ": cannot read " + utf8Path(r.path) + "; using the built-in code table\n";
    case CodeTableFileResult::WrongSize:
        return std::string(program) + ": " + utf8Path(r.path) + " has " + std::to_string(r.size) + " bytes, not " +
               std::to_string(kCodeTableBytes) + "; using the built-in code table\n";
    // Absent and Loaded give an empty string, and so do no warning.
    default: return std::string();
    }
}
