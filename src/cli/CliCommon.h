#pragma once
// What the console program's commands share: exit statuses, the reason a
// save could not be read or written, and where messages go.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "portraits/core/SaveWithPortraits.h"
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

// Portraits written together with the save (a card's face) into `archive`.
struct PortraitsWithSave {
    std::filesystem::path archive;
    PortraitSet portraits;
    std::string what;  // what they hold, for the message: "the card's face"
};

// Reads the save, changes it, prints what changed and, unless a dry run,
// writes it the way the editor saves (writeSaveWithPortraits): every check,
// then the .bak through a synced temporary file and a rename and the copy
// in the backup history, then the portraits if any, then the patched file,
// synced and read back; portraits are put back if the save then fails.
// The save is not written when nothing in it changes. Returns the exit status.
int editSave(const std::filesystem::path& path, bool dryRun, const Change& change,
             const PortraitsWithSave* portraits = nullptr);
// What went wrong in such a write, in the console's words: what was
// written, what was not and what was put back.
std::string writeTrouble(const SaveWithPortraitsResult& r, const std::filesystem::path& save,
                         const std::filesystem::path& archive);
// "portrait 131", "portraits 131, 767".
std::string portraitsText(const std::vector<int>& numbers);

// The faces the persons show in the game, read from `archive` as PNG
// pictures for their cards; false (told, ending with `aside`) when the
// archive cannot give one.
bool facePictures(const std::filesystem::path& archive, const SaveImage& img, const std::vector<int>& persons,
                  std::vector<std::vector<std::uint8_t>>& out, const std::string& aside);

// Both return -1 for arguments that do not fit (the usage is shown).
// velmedit-cli set [--dry-run] FILE KIND WHERE SET
int runSet(const std::vector<std::filesystem::path>& args);
// velmedit-cli apply [--dry-run] FILE PATCH.json
int runApply(const std::vector<std::filesystem::path>& args);
// velmedit-cli card export|import ...
int runCard(const std::vector<std::filesystem::path>& args);
// velmedit-cli pack export|import ...
int runPack(const std::vector<std::filesystem::path>& args);

}  // namespace cli
