// set and apply: an edit of one save, written as the editor writes it.
#include <ctime>
#include <functional>
#include <memory>

#include "batch/BatchTerms.h"
#include "batch/SavePatch.h"
#include "cli/CliCommon.h"
#include "save/BackupHistory.h"
#include "base/FileOps.h"
#include "base/Paths.h"

namespace cli {
namespace {

// Takes "--dry-run" where it may stand (right after the command).
bool takeDryRun(std::vector<std::filesystem::path>& rest) {
    if (!rest.empty() && rest.front() == "--dry-run") {
        rest.erase(rest.begin());
        return true;
    }
    return false;
}

}  // namespace

int editSave(const std::filesystem::path& path, bool dryRun, const Change& change, const BeforeWrite& beforeWrite) {
    const std::string name = utf8Path(path);
    SaveWriter writer(path);
    std::vector<std::uint8_t> bytes;
    // A dry run needs no right to write.
    const SaveIoStatus opened = dryRun ? readSaveFile(path, bytes) : writer.open();
    if (opened != SaveIoStatus::Ok) {
        complain(name + ": " + why(opened));
        return kTrouble;
    }
    auto before = std::make_unique<SaveImage>();
    loadImageFromFileBytes(dryRun ? bytes : writer.original(), *before);
    auto after = std::make_unique<SaveImage>(*before);
    if (!change(*before, *after)) return kTrouble;
    const std::vector<Difference> diffs = diffImages(*before, *after, false);
    if (dryRun) return printDifferences(*before, *after, diffs) ? kSame : kTrouble;
    if (beforeWrite && !beforeWrite()) return kTrouble;
    if (diffs.empty()) return printDifferences(*before, *after, diffs) ? kSame : kTrouble;

    if (!writer.writeBackup()) {
        complain(name + ": cannot write the backup " + utf8Path(backupPathFor(path)) + "; nothing written");
        return kTrouble;
    }
    const auto& original = writer.original();
    if (addToHistory(path, original.data(), original.size(), std::time(nullptr)).empty()) {
        complain(name + ": cannot keep the save in " + utf8Path(backupFolderFor(path)) + "; nothing written");
        return kTrouble;
    }
    const SaveIoStatus written = writer.commit(*after, true);
    if (written != SaveIoStatus::Ok) {
        const bool untouched = written == SaveIoStatus::Changed || written == SaveIoStatus::OpenFailed ||
                               written == SaveIoStatus::ReadFailed;
        complain(name + ": " + why(written) +
                 (untouched ? "; nothing written"
                            : "; the save as it was is in " + utf8Path(backupPathFor(path))));
        return kTrouble;
    }
    // The edit is done: an output that is gone (a pipe closed early) does not undo it.
    printDifferences(*before, *after, diffs, "; " + name + " is written all the same");
    return kSame;
}


int runSet(const std::vector<std::filesystem::path>& args) {
    std::vector<std::filesystem::path> rest(args.begin() + 1, args.end());
    const bool dryRun = takeDryRun(rest);
    if (rest.size() != 4) return -1;
    RecordKind kind{};
    const std::string kindText = utf8Path(rest[1]);
    if (!parseRecordKind(kindText, kind)) {
        complain("unknown kind \"" + kindText + "\" (武将 persons, 势力 forces, 军团 corps, 城市 cities, 军势 troops, "
                 "部队 units, 宝物 items, 地域 forts, 游戏 game)");
        return kTrouble;
    }
    const std::string where = utf8Path(rest[2]), set = utf8Path(rest[3]);
    return editSave(rest[0], dryRun, [&](const SaveImage& before, SaveImage& after) {
        BatchTerms terms;
        std::string error;
        if (!parseBatchTerms(kind, where, set, before, terms, error)) {
            complain(error);
            return false;
        }
        applyBatch(terms, matchRecords(terms, before), after);
        return true;
    });
}

int runApply(const std::vector<std::filesystem::path>& args) {
    std::vector<std::filesystem::path> rest(args.begin() + 1, args.end());
    const bool dryRun = takeDryRun(rest);
    if (rest.size() != 2) return -1;
    // The patch is read whole before the save is opened.
    std::vector<std::uint8_t> patch;
    const ReadStatus read = readWholeFile(rest[1], kMaxPatchBytes, patch);
    if (read != ReadStatus::Ok) {
        complain(utf8Path(rest[1]) + ": " +
                 (read == ReadStatus::NotFound   ? "no such file"
                  : read == ReadStatus::TooLarge ? "larger than " + std::to_string(kMaxPatchBytes >> 20) + " MiB, not a patch"
                                                 : "cannot be read"));
        return kTrouble;
    }
    const std::string patchName = utf8Path(rest[1]);
    return editSave(rest[0], dryRun, [&](const SaveImage&, SaveImage& after) {
        std::string error;
        PatchOutcome outcome;
        const std::string_view json(reinterpret_cast<const char*>(patch.data()), patch.size());
        if (!applyJsonPatch(json, after, error, &outcome)) {
            complain(patchName + ": " + error);
            return false;
        }
        if (outcome.notWritten)
            complain(patchName + ": " + std::to_string(outcome.notWritten) +
                     " values of fields the save does not write were left as they are (the first: " +
                     outcome.firstNotWritten + ")");
        return true;
    });
}

}  // namespace cli
