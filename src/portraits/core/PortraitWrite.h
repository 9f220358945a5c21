#pragma once
// Writing portraits into the game's portrait archive, as safely as a save is
// written: the untouched archive is kept once beside it as "<archive>.orig";
// every write makes a patched copy in the same folder, syncs it, renames it
// over the archive and reads it back whole. The archive is a file of the game
// shared by every save, so these writes are not steps of a campaign's undo:
// the .orig puts one portrait or the whole archive back instead.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "portraits/core/PortraitData.h"

enum class PortraitWriteStatus {
    Ok,
    OutOfRange,         // not a portrait number 0..1594
    Gap,                // a number without a picture of its own
    ArchiveMissing,
    ArchiveUnreadable,  // cannot be opened or read (held by the game, no rights)
    ArchiveTooShort,    // ends before the slot
    FolderNotWritable,  // no new file can be made beside the archive
    DiskFull,           // writing or syncing the copy failed
    ArchiveInUse,       // the archive could not be replaced (held open)
    ReadBackFailed,     // the slot reads back other than written
    NoOriginal,         // restoring, but no .orig was ever kept
    OriginalTooShort,   // the .orig ends before the slot
    ArchiveTooLarge,    // larger than kPortraitArchiveMaxBytes: not the game's archive
    OriginalUnreadable, // the .orig cannot be opened or read
    OriginalTooLarge,   // the .orig is larger than kPortraitArchiveMaxBytes
};

// The archive is read whole for a write. Far above any archive of the game
// (some 9.5 MB); a larger file is not one.
inline constexpr std::uint64_t kPortraitArchiveMaxBytes = std::uint64_t(64) << 20;

// Whether a picture may be written to portrait n: Ok, OutOfRange or Gap.
PortraitWriteStatus checkPortraitNumber(int n);

std::filesystem::path originalArchivePath(const std::filesystem::path& archive);

// The editor's own open handle of the archive: closed before the archive is
// replaced (Windows refuses to replace a file held open) and opened again
// after, whatever happened.
struct ArchiveHandle {
    std::function<void()> release;
    std::function<void()> reopen;
};

// Writes the picture (indices and 0x00RRGGBB palette) into portrait n's slot.
// The palette's fourth bytes keep the slot's own values. On any failure the
// archive and its .orig are as they were and no temporary file is left.
PortraitWriteStatus writePortrait(const std::filesystem::path& archive, int n, const PortraitPixels& picture,
                                  const ArchiveHandle& handle = {});
// Several portraits in one replace of the archive, as writePortrait writes
// one: on any failure but ReadBackFailed the archive and its .orig are as
// they were. `before`, when given, gets the archive's bytes as they were
// just before the write; `refused`, the number a refusal is about.
using PortraitSet = std::map<int, PortraitPixels>;
PortraitWriteStatus writePortraits(const std::filesystem::path& archive, const PortraitSet& pictures,
                                   const ArchiveHandle& handle = {}, std::vector<std::uint8_t>* before = nullptr,
                                   int* refused = nullptr);
// Whether writePortraits would be refused before it writes anything (a
// number, or an archive missing, unreadable, too large or too short); reads only.
PortraitWriteStatus checkPortraitsWrite(const std::filesystem::path& archive, const PortraitSet& pictures,
                                        int* refused = nullptr);
// Puts `bytes` (what writePortraits gave as `before`) back as the whole
// archive, through a synced copy, and reads it back.
PortraitWriteStatus putArchiveBack(const std::filesystem::path& archive, const std::vector<std::uint8_t>& bytes,
                                   const ArchiveHandle& handle = {});
// Puts portrait n's slot back from the .orig.
PortraitWriteStatus restorePortrait(const std::filesystem::path& archive, int n, const ArchiveHandle& handle = {});
// Puts the whole archive back from the .orig.
PortraitWriteStatus restoreArchive(const std::filesystem::path& archive, const ArchiveHandle& handle = {});

// What the player is told (UTF-8, Chinese), naming the file and the portrait.
std::string portraitWriteMessage(PortraitWriteStatus status, const std::filesystem::path& archive, int n);
// What the player is told when restoreArchive did not succeed: about the
// whole archive, never one portrait.
std::string archiveRestoreMessage(PortraitWriteStatus status, const std::filesystem::path& archive);
