#pragma once
// What the console program's commands share: exit statuses, the reason a
// save could not be read or written, and where messages go.

#include <filesystem>
#include <functional>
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

// Makes the change to a copy of the save's image; false (after saying why)
// when it is not taken.
using Change = std::function<bool(const SaveImage& before, SaveImage& after)>;
// Runs once the change is taken, before anything is written (not in a dry
// run); false (after saying why) stops the edit with nothing written.
using BeforeWrite = std::function<bool()>;

// Reads the save, changes it, prints what changed and, unless a dry run,
// writes it the way the editor saves: the .bak through a synced temporary
// file and a rename, the copy in the backup history, then the patched file,
// synced and read back. Nothing is written when nothing changes. Returns the
// exit status.
int editSave(const std::filesystem::path& path, bool dryRun, const Change& change, const BeforeWrite& beforeWrite = {});

// Both return -1 for arguments that do not fit (the usage is shown).
// velmedit-cli set [--dry-run] FILE KIND WHERE SET
int runSet(const std::vector<std::filesystem::path>& args);
// velmedit-cli apply [--dry-run] FILE PATCH.json
int runApply(const std::vector<std::filesystem::path>& args);
// velmedit-cli card export|import ...
int runCard(const std::vector<std::filesystem::path>& args);

}  // namespace cli
