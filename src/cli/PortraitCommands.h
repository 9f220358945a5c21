#pragma once
// velmedit-cli portrait export ARCHIVE N OUT.png
// velmedit-cli portrait import [--dry-run] ARCHIVE N IN.png [--crop X,Y,W,H]
// velmedit-cli portrait restore ARCHIVE N|--all

#include <filesystem>
#include <vector>

namespace cli {

// Exit status, or -1 for arguments that do not fit (the usage is shown).
int runPortrait(const std::vector<std::filesystem::path>& args);

}  // namespace cli
