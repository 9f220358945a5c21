// set and apply: an edit of one save, written as the editor writes it.
#include <functional>
#include <memory>

#include "batch/BatchTerms.h"
#include "batch/SavePatch.h"
#include "cli/CliCommon.h"
#include "cli/PortraitCommands.h"
#include "save/BackupHistory.h"
#include "base/FileOps.h"
#include "base/Paths.h"
#include "save/FieldCatalog.h"

namespace cli {
namespace {

// Takes "--dry-run" where it may stand (right after the command).
bool takeDryRun(std::vector<std::filesystem::path>& rest) {
    // Only the first word after the command is looked at. "--dry-run" anywhere else counts as a
    // positional word, and the count that runSet or runApply checks then fails.
    if (!rest.empty() && rest.front() == "--dry-run") {
        rest.erase(rest.begin());
        return true;
    }
    return false;
}

}  // namespace

// The save is opened with writer.open for a real write, or with readSaveFile for a dry run.
// `before` is built from those bytes and copied into `after`; `change` edits the copy, and the two
// images are diffed. The result is always kSame or kTrouble, never kDifferent.
int editSave(const std::filesystem::path& path, bool dryRun, const Change& change, const PortraitsWithSave* portraits) {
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
    // For a real write, the image comes from the bytes the writer itself opened, so `before` shows
    // exactly what the writer read.
    loadImageFromFileBytes(dryRun ? bytes : writer.original(), *before);
    auto after = std::make_unique<SaveImage>(*before);
    // A change that returns false has already said why, so nothing is added here.
    if (!change(*before, *after)) return kTrouble;
    const std::vector<Difference> diffs = diffImages(*before, *after, false);
    // A dry run prints the differences and writes nothing, not even the portraits it was given.
    if (dryRun) return printDifferences(*before, *after, diffs) ? kSame : kTrouble;
    const bool withPortraits = portraits && !portraits->portraits.empty();
    // An empty diff still writes when portraits are given. A card whose values already match the
    // person, imported with --portrait, puts its face into the archive and rewrites the save.
    if (diffs.empty() && !withPortraits) return printDifferences(*before, *after, diffs) ? kSame : kTrouble;

    // With no portraits, the archive path is left empty and an empty PortraitSet is passed.
    const std::filesystem::path archive = withPortraits ? portraits->archive : std::filesystem::path();
    const SaveWithPortraitsResult result =
        writeSaveWithPortraits(writer, *after, archive, withPortraits ? portraits->portraits : PortraitSet{});
    if (!result.ok()) {
        complain(writeTrouble(result, path, archive));
        return kTrouble;
    }
    // This note goes to standard error through complain, so standard output holds only the
    // difference rows. It names the untouched archive through originalArchivePath.
    if (withPortraits) {
        const bool one = result.written.size() == 1;
        complain(portraitsText(result.written) + " of " + utf8Path(archive) + (one ? " holds " : " hold ") +
                 portraits->what + " (the untouched archive is " + utf8Path(originalArchivePath(archive)) + ")");
    }
    // The edit is done: an output that is gone (a pipe closed early) does not undo it.
    printDifferences(*before, *after, diffs, "; " + name + " is written all the same");
    return kSame;
}

// {131} gives "portrait 131", {131, 767} gives "portraits 131, 767", and an empty list gives
// "portraits ".
std::string portraitsText(const std::vector<int>& numbers) {
    std::string text = numbers.size() == 1 ? "portrait " : "portraits ";
    for (std::size_t i = 0; i < numbers.size(); ++i) text += (i ? ", " : "") + std::to_string(numbers[i]);
    return text;
}

std::string writeTrouble(const SaveWithPortraitsResult& r, const std::filesystem::path& save,
                         const std::filesystem::path& archive) {
    using S = SaveWithPortraitsStatus;
    const std::string name = utf8Path(save), archiveName = utf8Path(archive);
    // What became of the portraits once the archive had been replaced.
    const auto portraitsAfter = [&]() -> std::string {
        // Nothing is added when no put-back was tried. After a good put-back, r.putBack is listed.
        // After a failed one, r.written names the portraits left holding the new pictures, and
        // portraitWhy gets the first of them, or 0 when the list is empty.
        if (!r.putBackTried) return {};
        if (r.putBackStatus == PortraitWriteStatus::Ok)
            return "; " + portraitsText(r.putBack) + ", written into " + archiveName + ", " +
                   (r.putBack.size() == 1 ? "was" : "were") + " put back as before";
        return "; " + portraitsText(r.written) + " of " + archiveName + " " + (r.written.size() == 1 ? "holds" : "hold") +
               " the new pictures: putting the archive back failed (" +
               portraitWhy(r.putBackStatus, r.written.empty() ? 0 : r.written.front()) +
               "); `velmedit-cli portrait restore` puts the game's own pictures back from " +
               utf8Path(originalArchivePath(archive));
    };
    switch (r.status) {
    case S::Ok: return {};
    case S::PortraitRefused: return archiveName + ": " + portraitWhy(r.portraits, r.portrait) + "; nothing written";
    case S::SaveRefused: return name + ": " + why(r.save) + "; nothing written";
    case S::BackupFailed: return name + ": cannot write the backup " + utf8Path(backupPathFor(save)) + "; nothing written";
    case S::HistoryFailed:
        return name + ": cannot keep the save in " + utf8Path(backupFolderFor(save)) + "; nothing written";
    case S::PortraitsFailed:
        // A read-back failure means the archive was replaced, so the put-back's outcome is added
        // and only the save is called unwritten. Any other portrait failure left nothing written.
        if (r.portraits == PortraitWriteStatus::ReadBackFailed)
            return archiveName + ": reads back other than written" + portraitsAfter() + "; " + name + " not written";
        return archiveName + ": " + portraitWhy(r.portraits, r.portrait) + "; nothing written";
    case S::SaveFailed:
        // When the save file itself was altered, the message points to its .bak. Otherwise
        // putBackTried chooses "the save was not written" over "nothing written", because
        // portraits were written and then taken back.
        if (r.saveTouched()) return name + ": " + why(r.save) + "; the save as it was is in " +
                                    utf8Path(backupPathFor(save)) + portraitsAfter();
        return name + ": " + why(r.save) + (r.putBackTried ? "; the save was not written" : "; nothing written") +
               portraitsAfter();
    }
    return "unknown error";
}

int runSet(const std::vector<std::filesystem::path>& args) {
    std::vector<std::filesystem::path> rest(args.begin() + 1, args.end());
    const bool dryRun = takeDryRun(rest);
    // After the command and an optional --dry-run, exactly FILE KIND WHERE SET must remain.
    if (rest.size() != 4) return -1;
    RecordKind kind{};
    const std::string kindText = utf8Path(rest[1]);
    if (!parseRecordKind(kindText, kind)) {
        // The kinds as the player reads them, each with its English name.
        std::string kinds;
        // Lists every kind from 0 to kRecordKindCount - 1 as its shown label followed by its
        // English name.
        for (int k = 0; k < kRecordKindCount; ++k)
            kinds += std::string(k ? ", " : "") + shownKindLabel(RecordKind(k)) + ' ' + kindName(RecordKind(k));
        complain("unknown kind \"" + kindText + "\" (" + kinds + ")");
        return kTrouble;
    }
    const std::string where = utf8Path(rest[2]), set = utf8Path(rest[3]);
    // The terms are parsed and the records matched in `before`, while applyBatch writes into
    // `after`. A change to one record therefore cannot alter which other records match.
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
    // The read stops at kMaxPatchBytes. The message shows that limit in whole MiB through >> 20,
    // so a limit that is not a whole number of MiB is shown rounded down.
    const ReadStatus read = readWholeFile(rest[1], kMaxPatchBytes, patch);
    if (read != ReadStatus::Ok) {
        complain(utf8Path(rest[1]) + ": " +
                 (read == ReadStatus::NotFound   ? "no such file"
                  : read == ReadStatus::TooLarge ? "larger than " + std::to_string(kMaxPatchBytes >> 20) + " MiB, not a patch"
                                                 : "cannot be read"));
        return kTrouble;
    }
    const std::string patchName = utf8Path(rest[1]);
    // The patch edits `after` directly, and `before` is not used. Values of fields the save does
    // not write are counted in `outcome` and reported, but they do not stop the edit.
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
