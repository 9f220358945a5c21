#pragma once
// velmedit-cli portrait export ARCHIVE N OUT.png
// velmedit-cli portrait import [--dry-run] ARCHIVE N IN.png [--crop X,Y,W,H]
// velmedit-cli portrait restore ARCHIVE N|--all

#include <filesystem>
#include <string>
#include <vector>

#include "portraits/core/PortraitWrite.h"

namespace cli {

// Exit status, or -1 for arguments that do not fit (the usage is shown).
int runPortrait(const std::vector<std::filesystem::path>& args);
// Why a write of portrait n was refused, in the console program's words.
std::string portraitWhy(PortraitWriteStatus s, int n);
// A file in place whose folder could not be synced.
std::string notSyncedWhy();

}  // namespace cli
