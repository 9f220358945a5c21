#pragma once
// One action that changes both a save and the game's portrait archive (a
// card's face, a pack of faces) writes them in an order that never leaves
// one changed without the other:
//   1. every check: the portrait numbers, the archive (readable, not too
//      large, long enough), the save (opened for update and read whole);
//   2. the save's backups: <save>.bak and the copy in velmedit-backups;
//   3. the portraits, in one replace of the archive (the untouched archive
//      kept once as .orig);
//   4. the save, patched in place, synced and read back.
// When the save cannot be written after the archive was, the archive is put
// back as it was just before step 3.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "portraits/core/PortraitWrite.h"
#include "save/SaveFile.h"

enum class SaveWithPortraitsStatus {
    Ok,               // every file meant is written
    PortraitRefused,  // a number or the archive is refused (`portraits`, `portrait`); nothing written
    SaveRefused,      // the save cannot be opened for update or read (`save`); nothing written
    BackupFailed,     // <save>.bak cannot be written; nothing written, an older .bak as it was
    HistoryFailed,    // no copy can be kept in velmedit-backups; the save and the archive not written
    PortraitsFailed,  // the archive could not be written (`portraits`); the save not written;
                      // the archive as it was, unless `putBack` says otherwise
    SaveFailed,       // the save could not be written (`save`) after the archive was; the
                      // archive put back as `putBack` says
};

struct SaveWithPortraitsOptions {
    // The editor's own open handle of the archive (see writePortrait).
    ArchiveHandle handle;
    // Asked when a backup cannot be written (`history`: the copy in
    // velmedit-backups, else the .bak); true goes on without it. Unset, the
    // action stops there.
    std::function<bool(bool history)> goOnWithoutBackup;
};

struct SaveWithPortraitsResult {
    SaveWithPortraitsStatus status = SaveWithPortraitsStatus::Ok;
    SaveIoStatus save = SaveIoStatus::Ok;                  // why the save was refused or not written
    PortraitWriteStatus portraits = PortraitWriteStatus::Ok;  // why the archive was refused or not written
    int portrait = -1;          // the number a refusal is about; -1: the archive as a whole
    bool saveChanged = false;   // the image differs from the file, so the save is (to be) written
    bool backupWritten = false;
    bool historyKept = false;
    // Portraits that hold the new pictures now (all of them on Ok; none once put back).
    std::vector<int> written;
    // After a failure once the archive was replaced: whether it was put back
    // (`putBackStatus` Ok, the archive byte for byte as before) and the
    // portraits that were put back.
    bool putBackTried = false;
    PortraitWriteStatus putBackStatus = PortraitWriteStatus::Ok;
    std::vector<int> putBack;
    // The whole save as written (empty unless it was).
    std::vector<std::uint8_t> saved;

    bool ok() const { return status == SaveWithPortraitsStatus::Ok; }
    // Whether the save on disk may differ from what it was (a failed write in place).
    bool saveTouched() const {
        return status == SaveWithPortraitsStatus::SaveFailed &&
               (save == SaveIoStatus::WriteFailed || save == SaveIoStatus::VerifyFailed);
    }
};

// `writer` is the save, opened (or opened here when it is not) by the
// caller; `after` is its image as it is to be written (made from
// writer.original()). `portraits` may be empty: then this is the save alone,
// written as the editor saves. A save whose bytes `after` does not change is
// not written and gets no backup; its portraits are written all the same.
SaveWithPortraitsResult writeSaveWithPortraits(SaveWriter& writer, const SaveImage& after,
                                               const std::filesystem::path& archive, const PortraitSet& portraits,
                                               const SaveWithPortraitsOptions& options = {});
// The same, opening the save at `save` first.
SaveWithPortraitsResult writeSaveWithPortraits(const std::filesystem::path& save, const SaveImage& after,
                                               const std::filesystem::path& archive, const PortraitSet& portraits,
                                               const SaveWithPortraitsOptions& options = {});

// Portrait numbers as the player reads them: "131", "131、767", "131 等 12 个".
std::string portraitNumbersText(const std::vector<int>& numbers);

// What the player is told (UTF-8, Chinese): what was written, what was not,
// what was put back and where the save as it was is kept. Empty on Ok.
// `whySave` is the window's own words for `result.save`.
std::string saveWithPortraitsMessage(const SaveWithPortraitsResult& result, const std::filesystem::path& save,
                                     const std::filesystem::path& archive, const std::string& whySave);
