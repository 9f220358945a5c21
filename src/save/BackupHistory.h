#pragma once
// Every save keeps the file as it was before that save in a folder beside
// it: velmedit-backups/<file name>.<YYYYMMDD-HHMMSS>.bak, the newest 20 per
// save file. Copies are written like the .bak (temporary file, sync,
// rename). Also: listing a save's backups, restoring one safely, and a
// fingerprint that tells whether the file changed on disk since it was read.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr int kBackupHistoryKeep = 20;
inline constexpr char kBackupFolderName[] = "velmedit-backups";

std::filesystem::path backupFolderFor(const std::filesystem::path& save);
// The name a copy made at local time `when` gets, before any suffix that
// keeps it unique: "Save001.tnh.20261213-021500.bak".
std::string historyNameFor(const std::filesystem::path& save, std::time_t when);

// Writes `data` as a new history copy of `save` named by `when` (with "-2",
// "-3" … when that second is taken), then removes the oldest copies beyond
// `keep`. The path written, or empty on failure (nothing else changed then).
std::filesystem::path addToHistory(const std::filesystem::path& save, const std::uint8_t* data, std::size_t size,
                                   std::time_t when, int keep = kBackupHistoryKeep);

struct BackupEntry {
    std::filesystem::path path;
    std::time_t time = 0;     // from the name for history copies; last write for the .bak
    std::uint64_t size = 0;
    bool history = true;      // false: <file>.bak
};
// The .bak and the history copies of `save`, newest first.
std::vector<BackupEntry> listBackups(const std::filesystem::path& save);

enum class RestoreStatus {
    Ok,
    BackupUnreadable,  // the backup cannot be read, or is no save file by its size
    HistoryFailed,     // the current file could not be kept; nothing changed
    WriteFailed,       // the save could not be replaced; it is as it was
};
// Keeps the current save in the history (named by `when`), then replaces
// the save with the backup's bytes through a synced temporary file.
RestoreStatus restoreBackup(const std::filesystem::path& save, const std::filesystem::path& backup, std::time_t when);

// What a file was when it was read or written.
struct FileFingerprint {
    bool known = false;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the system's file time, in its own ticks
    std::uint64_t hash = 0;     // FNV-1a of the content
    bool operator==(const FileFingerprint&) const = default;
};
std::uint64_t contentHash(const std::uint8_t* data, std::size_t size);
// Of `bytes` just read from `path` (its time is taken from the file).
FileFingerprint fingerprintOf(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// Reads the file; an unknown fingerprint when it cannot be read.
FileFingerprint fingerprintOf(const std::filesystem::path& path);
// Whether the file now holds other content than `remembered`. False for an
// unknown fingerprint and for a file that cannot be read now.
bool changedOnDisk(const FileFingerprint& remembered, const std::filesystem::path& path);
