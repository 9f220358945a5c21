#pragma once
// A player's own code table: `codetable.bin` beside the program replaces the
// built-in one, for the editor and the console program alike.

#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr char kCodeTableFileName[] = "codetable.bin";

struct CodeTableFileResult {
    enum Status { Absent, Loaded, Unreadable, WrongSize } status = Absent;
    std::filesystem::path path;
    std::uint64_t size = 0;  // for WrongSize
};

// Loads `folder`/codetable.bin over the loaded table when it is a regular
// file of the right size; otherwise the table stays as it was. A FIFO or a
// folder by that name is Unreadable, never waited on.
CodeTableFileResult loadCodeTableBeside(const std::filesystem::path& folder);

// The line for standard error when a file was there and not used, starting
// with `program` (empty when there is nothing to say).
std::string codeTableWarning(const CodeTableFileResult& result, const char* program);
