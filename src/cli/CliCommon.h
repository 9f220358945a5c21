#pragma once
// What the console program's commands share: exit statuses, the reason a
// save could not be read or written, and where messages go.

#include <filesystem>
#include <string>
#include <vector>

#include "report/SaveDiff.h"
#include "save/SaveFile.h"

namespace cli {

constexpr int kSame = 0, kDifferent = 1, kTrouble = 2;

std::string why(SaveIoStatus s);
// "velmedit-cli: MESSAGE" on standard error.
void complain(const std::string& message);
// The differences one a line, as diff prints them; false (told, with
// `aside` after the words) when the output cannot be written.
bool printDifferences(const SaveImage& a, const SaveImage& b, const std::vector<Difference>& diffs,
                      const std::string& aside = {});

// Both return -1 for arguments that do not fit (the usage is shown).
// velmedit-cli set [--dry-run] FILE KIND WHERE SET
int runSet(const std::vector<std::filesystem::path>& args);
// velmedit-cli apply [--dry-run] FILE PATCH.json
int runApply(const std::vector<std::filesystem::path>& args);

}  // namespace cli
