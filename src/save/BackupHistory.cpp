/*
 * Keeps timestamped copies of a save in a folder beside it, lists them together with the plain
 * .bak, restores one of them, and fingerprints a file to tell whether it changed on disk.
 * addToHistory makes the folder if needed, takes the first free name (the base name, then "-2",
 * "-3" and so on), writes the copy atomically, then trims the oldest copies through historyOf,
 * which reads the names back from the folder and sorts them. listBackups turns that order into
 * newest first and places the .bak among the copies by its write time. restoreBackup puts the
 * current save through addToHistory first, so if that copy fails the save is left untouched.
 */
#include "save/BackupHistory.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "base/FileOps.h"
#include "base/Paths.h"
#include "save/SaveFile.h"

namespace fs = std::filesystem;

namespace {

// localtime_s and localtime_r fill the caller's tm rather than a shared static one.
std::tm localTime(std::time_t t) {
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return tm;
}

// The UTF-8 bytes are passed as a char8_t string, so fs::path reads them as UTF-8 and not in the
// narrow system encoding.
fs::path widen(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

// A history name of `save`, parsed: its time and the number that keeps it unique.
struct Parsed {
    // Local time read back from the name; serial is 1 when the name has no "-N"; stamp is the
    // 15-character "YYYYMMDD-HHMMSS" part used for sorting.
    std::time_t time = 0;
    int serial = 1;
    std::string stamp;
};

bool digits(const std::string& s, std::size_t from, std::size_t n) {
    if (from + n > s.size()) return false;
    for (std::size_t i = from; i < from + n; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

int number(const std::string& s, std::size_t from, std::size_t n) { return std::stoi(s.substr(from, n)); }

// Example: for fileName "Save001.tnh" and name "Save001.tnh.20261213-021500-3.bak", mid is
// "20261213-021500-3", so the serial is 3 and the stamp is "20261213-021500". The length check
// guarantees mid has at least 15 characters, so mid[8] is always in range.
bool parseHistoryName(const std::string& name, const std::string& fileName, Parsed& out) {
    const std::string prefix = fileName + ".";
    const std::string suffix = ".bak";
    if (name.size() < prefix.size() + 15 + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string mid = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    // YYYYMMDD-HHMMSS, then optionally -N
    if (!digits(mid, 0, 8) || mid[8] != '-' || !digits(mid, 9, 6)) return false;
    int serial = 1;
    if (mid.size() > 15) {
        // Capping mid at 20 characters allows at most four serial digits, which keeps stoi well
        // inside int; addToHistory never goes past 999.
        if (mid[15] != '-' || mid.size() > 20 || !digits(mid, 16, mid.size() - 16)) return false;
        serial = number(mid, 16, mid.size() - 16);
    }
    std::tm tm{};
    tm.tm_year = number(mid, 0, 4) - 1900;
    tm.tm_mon = number(mid, 4, 2) - 1;
    tm.tm_mday = number(mid, 6, 2);
    tm.tm_hour = number(mid, 9, 2);
    tm.tm_min = number(mid, 11, 2);
    tm.tm_sec = number(mid, 13, 2);
    // With -1, mktime works out whether daylight saving applied at that local time, matching how
    // localTime formatted the name.
    tm.tm_isdst = -1;
    out.time = std::mktime(&tm);
    out.serial = serial;
    out.stamp = mid.substr(0, 15);
    return true;
}

struct HistoryFile {
    fs::path path;
    Parsed parsed;
};

// History copies of `save`, oldest first.
std::vector<HistoryFile> historyOf(const fs::path& save) {
    std::vector<HistoryFile> out;
    std::error_code ec;
    const fs::path folder = backupFolderFor(save);
    // symlink_status means a link in place of the folder is treated as no history. An iteration
    // error ends the loop and keeps whatever was found so far.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) return out;
    const std::string fileName = utf8Path(save.filename());
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        Parsed p;
        if (!it->is_regular_file(ec) || !parseHistoryName(utf8Path(it->path().filename()), fileName, p)) continue;
        out.push_back({it->path(), p});
    }
    // The stamps have fixed width, so comparing them as strings orders them by time. Serials
    // compare as numbers, so "-10" sorts after "-9".
    std::sort(out.begin(), out.end(), [](const HistoryFile& a, const HistoryFile& b) {
        return a.parsed.stamp != b.parsed.stamp ? a.parsed.stamp < b.parsed.stamp : a.parsed.serial < b.parsed.serial;
    });
    return out;
}

// The folder, made when missing. Only a real folder beside the save: a link
// there could lead the copies anywhere.
bool ensureFolder(const fs::path& folder) {
    std::error_code ec;
    const auto st = fs::symlink_status(folder, ec);
    // Anything else already at that path, whether a file or a link, makes this fail instead of
    // being used.
    if (fs::is_directory(st)) return true;
    if (fs::exists(st)) return false;
    if (!fs::create_directory(folder, ec) || ec) return false;
    // The parent folder is synced so that the new folder's entry lasts before any copies are
    // written into it.
    FileOps::current().syncDir(folder.parent_path());
    return true;
}

}  // namespace

fs::path backupFolderFor(const fs::path& save) { return save.parent_path() / kBackupFolderName; }

// The stamp uses local time, and parseHistoryName reads it back with mktime in the same local
// zone.
std::string historyNameFor(const fs::path& save, std::time_t when) {
    const std::tm tm = localTime(when);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return utf8Path(save.filename()) + "." + stamp + ".bak";
}

fs::path addToHistory(const fs::path& save, const std::uint8_t* data, std::size_t size, std::time_t when, int keep) {
    const fs::path folder = backupFolderFor(save);
    if (!ensureFolder(folder)) return {};
    const std::string base = historyNameFor(save, when);
    // Example: "Save001.tnh.20261213-021500.bak" gives the stem "Save001.tnh.20261213-021500", and
    // the second candidate becomes "Save001.tnh.20261213-021500-2.bak".
    const std::string stem = base.substr(0, base.size() - 4);  // without ".bak"
    fs::path target;
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const fs::path candidate = folder / widen(n == 1 ? base : stem + "-" + std::to_string(n) + ".bak");
        // symlink_status makes a dangling link count as a taken name. If all 999 names are taken,
        // target stays empty and the call fails without writing anything.
        if (!fs::exists(fs::symlink_status(candidate, ec))) {
            target = candidate;
            break;
        }
    }
    if (target.empty() || !writeFileAtomically(target, data, size)) return {};
    // Oldest first, until `keep` are left.
    std::vector<HistoryFile> files = historyOf(save);
    // This removes the first files.size() - keep entries. For example, with 22 copies and keep 20
    // it removes entries 0 and 1. A keep below 1 counts as 1. Failed removals are not reported.
    for (std::size_t i = 0; files.size() > std::size_t(std::max(keep, 1)) + i; ++i)
        FileOps::current().remove(files[i].path);
    return target;
}

std::vector<BackupEntry> listBackups(const fs::path& save) {
    std::vector<BackupEntry> out;
    std::error_code ec;
    for (const HistoryFile& f : historyOf(save)) {
        const auto size = fs::file_size(f.path, ec);
        out.push_back({f.path, f.parsed.time, ec ? 0 : std::uint64_t(size), true});
    }
    // historyOf returns the oldest first; the list here is newest first.
    std::reverse(out.begin(), out.end());
    const fs::path bak = backupPathFor(save);
    if (fs::is_regular_file(fs::symlink_status(bak, ec))) {
        BackupEntry e{bak, 0, 0, false};
        const auto size = fs::file_size(bak, ec);
        if (!ec) e.size = size;
        const auto written = fs::last_write_time(bak, ec);
        // To the nearest second: where the system keeps whole seconds only
        // (MinGW's runtime), cutting off the fraction made a .bak written in
        // the same second as a history copy look older than it.
        if (!ec)
            e.time = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                std::chrono::round<std::chrono::seconds>(written - fs::file_time_type::clock::now() +
                                                         std::chrono::system_clock::now())));
        // In its place by time among the history copies.
        auto at = std::find_if(out.begin(), out.end(), [&](const BackupEntry& h) { return h.time <= e.time; });
        out.insert(at, e);
    }
    return out;
}

RestoreStatus restoreBackup(const fs::path& save, const fs::path& backup, std::time_t when) {
    std::vector<std::uint8_t> bytes;
    if (readSaveFile(backup, bytes) != SaveIoStatus::Ok) return RestoreStatus::BackupUnreadable;
    std::vector<std::uint8_t> current;
    const ReadStatus now = readWholeFile(save, std::uint64_t(kSaveMaxSize), current);
    // If there is no current save there is nothing to keep, and the restore goes straight to
    // writing. Any other read failure stops the restore before anything is written.
    if (now != ReadStatus::NotFound) {
        if (now != ReadStatus::Ok) return RestoreStatus::HistoryFailed;
        if (addToHistory(save, current.data(), current.size(), when).empty()) return RestoreStatus::HistoryFailed;
    }
    return writeFileAtomically(save, bytes.data(), bytes.size()) ? RestoreStatus::Ok : RestoreStatus::WriteFailed;
}

// ---- fingerprints ---------------------------------------------------------

std::uint64_t contentHash(const std::uint8_t* data, std::size_t size) {
    // These are the 64-bit FNV-1a offset basis and prime. Empty input returns the offset basis.
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
    return h;
}

FileFingerprint fingerprintOf(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    FileFingerprint fp;
    std::error_code ec;
    const auto written = fs::last_write_time(path, ec);
    fp.known = true;
    fp.size = bytes.size();
    // An unreadable time leaves modified at 0, but the fingerprint still counts as known.
    fp.modified = ec ? 0 : std::int64_t(written.time_since_epoch().count());
    fp.hash = contentHash(bytes.data(), bytes.size());
    return fp;
}

FileFingerprint fingerprintOf(const fs::path& path) {
    std::vector<std::uint8_t> bytes;
    // A read failure gives a default fingerprint, whose known is false.
    if (readWholeFile(path, std::uint64_t(kSaveMaxSize), bytes) != ReadStatus::Ok) return {};
    return fingerprintOf(path, bytes);
}

bool changedOnDisk(const FileFingerprint& remembered, const fs::path& path) {
    if (!remembered.known) return false;
    const FileFingerprint now = fingerprintOf(path);
    // The time alone says little (coarse on some systems, touched by copies):
    // the content decides.
    // A file that is gone or unreadable is no newer game state: the save
    // itself reports it.
    return now.known && (now.size != remembered.size || now.hash != remembered.hash);
}
