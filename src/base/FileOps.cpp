/*
 * Wraps file input and output behind FileOps. current() returns a process-wide system instance, or
 * a substitute installed with substitute(), and readWholeFile, readFileStart and
 * replaceThroughTempFile all go through current(), so a substitute changes what they do too.
 * Opening accepts only regular files, checked both by path before opening and on the open file
 * after it, on Windows and POSIX alike. Replacement writes a freshly named temp file beside the
 * target, syncs it, renames it over the target and syncs the directory, and ReplaceStep names the
 * stage that failed.
 */
#include "base/FileOps.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace {

FileOps systemOps;
// Null means the system operations are in use.
FileOps* substituted = nullptr;

#ifdef _WIN32
OpenStatus statusOfErrno(int e) {
    // On Windows only a missing file is told apart; every other errno is Failed.
    return e == ENOENT ? OpenStatus::NotFound : OpenStatus::Failed;
}
#else
OpenStatus statusOfErrno(int e) {
    // ENOTDIR, a path component that is not a folder, counts as not found, just as ENOENT does.
    switch (e) {
    case ENOENT: case ENOTDIR: return OpenStatus::NotFound;
    case ELOOP: return OpenStatus::LinkLoop;
    case EISDIR: return OpenStatus::NotRegular;
    default: return OpenStatus::Failed;
    }
}

// Opens without blocking (a FIFO would wait for a writer), then keeps the
// descriptor only when it names a regular file.
int openRegularFd(const std::filesystem::path& path, int access, OpenStatus& status) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        status = statusOfErrno(errno);
        return -1;
    }
    // Refused before opening: opening some devices has effects of its own.
    if (!S_ISREG(st.st_mode)) {
        status = OpenStatus::NotRegular;
        return -1;
    }
    // O_NOCTTY keeps a terminal opened here from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        status = statusOfErrno(errno);
        return -1;
    }
    // What was opened may not be what was checked.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        status = OpenStatus::NotRegular;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    // Blocking is switched back on, so later reads wait for data as normal stdio reads do.
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        status = OpenStatus::Failed;
        return -1;
    }
    status = OpenStatus::Ok;
    return fd;
}
#endif

#ifdef _WIN32
// Regular files only: NUL, CON and pipes answer otherwise.
bool isRegularOpen(std::FILE* f) {
    struct _stat64 st {};
    // The CRT's mode and the handle's type must both say regular file on disk.
    return _fstat64(_fileno(f), &st) == 0 && (st.st_mode & _S_IFMT) == _S_IFREG &&
           GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)))) == FILE_TYPE_DISK;
}

OpenStatus statRegular(const std::filesystem::path& path) {
    struct _stat64 st {};
    // Missing and other stat errors come back through the same errno mapping as a failed open.
    if (_wstat64(path.c_str(), &st) != 0) return statusOfErrno(errno);
    return (st.st_mode & _S_IFMT) == _S_IFREG ? OpenStatus::Ok : OpenStatus::NotRegular;
}
#endif

}  // namespace

FileOps& FileOps::current() { return substituted ? *substituted : systemOps; }
// Passing nullptr brings back the system operations.
void FileOps::substitute(FileOps* ops) { substituted = ops; }

OpenStatus FileOps::openExisting(const std::filesystem::path& path, bool forUpdate, std::FILE*& out) {
    // out stays null on every failing path.
    out = nullptr;
#ifdef _WIN32
    const OpenStatus pre = statRegular(path);
    if (pre != OpenStatus::Ok) return pre;
    std::FILE* f = _wfopen(path.c_str(), forUpdate ? L"r+b" : L"rb");
    // errno from _wfopen decides between NotFound and Failed.
    if (!f) return errno == ENOENT ? OpenStatus::NotFound : OpenStatus::Failed;
    if (!isRegularOpen(f)) {
        std::fclose(f);
        return OpenStatus::NotRegular;
    }
    out = f;
    return OpenStatus::Ok;
#else
    OpenStatus status = OpenStatus::Failed;
    const int fd = openRegularFd(path, forUpdate ? O_RDWR : O_RDONLY, status);
    if (fd < 0) return status;
    out = ::fdopen(fd, forUpdate ? "r+b" : "rb");
    // When fdopen fails, no FILE owns the descriptor, so it is closed here.
    if (!out) {
        ::close(fd);
        return OpenStatus::Failed;
    }
    return OpenStatus::Ok;
#endif
}

std::FILE* FileOps::createNew(const std::filesystem::path& path) {
#ifdef _WIN32
    // With _O_EXCL an existing name fails with EEXIST, which replaceThroughTempFile takes as a cue
    // to try another name.
    const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* f = _fdopen(fd, "wb");
    if (!f) _close(fd);
    return f;
#else
    // O_EXCL: an existing name, a dangling link included, is never followed.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
#endif
}

std::FILE* FileOps::openForOverwrite(const std::filesystem::path& path) {
#ifdef _WIN32
    const OpenStatus pre = statRegular(path);
    // A missing file is allowed; "wb" creates it.
    if (pre != OpenStatus::Ok && pre != OpenStatus::NotFound) return nullptr;
    std::FILE* f = _wfopen(path.c_str(), L"wb");
    if (f && !isRegularOpen(f)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
#else
    struct stat st {};
    // An existing non-regular file is refused before open; a missing one goes on and is created by
    // O_CREAT.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return nullptr;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nullptr;
    const int flags = ::fcntl(fd, F_GETFL);
    // There is no O_TRUNC on the open; truncation waits until the descriptor is known to be a
    // regular file, so nothing else is ever truncated.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) ::close(fd);
    return f;
#endif
}

// Returns the count read; a short count means end of file or an error, told apart by the caller
// with ferror.
std::size_t FileOps::read(std::FILE* f, void* buf, std::size_t n) { return std::fread(buf, 1, n, f); }

std::size_t FileOps::write(std::FILE* f, const void* buf, std::size_t n) { return std::fwrite(buf, 1, n, f); }

bool FileOps::seek(std::FILE* f, std::int64_t pos) {
#ifdef _WIN32
    return _fseeki64(f, pos, SEEK_SET) == 0;
#else
    return ::fseeko(f, off_t(pos), SEEK_SET) == 0;
#endif
}

bool FileOps::flush(std::FILE* f) { return std::fflush(f) == 0; }

// -1 when fstat fails; callers treat a negative size as a read failure.
std::int64_t FileOps::size(std::FILE* f) {
#ifdef _WIN32
    struct _stat64 st {};
    if (_fstat64(_fileno(f), &st) != 0) return -1;
#else
    struct stat st {};
    if (::fstat(fileno(f), &st) != 0) return -1;
#endif
    return std::int64_t(st.st_size);
}

bool FileOps::sync(std::FILE* f) {
    // The stdio buffer is flushed first, so the OS sync covers the bytes still held in it.
    if (std::fflush(f) != 0) return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;  // FlushFileBuffers underneath
#else
    return ::fsync(fileno(f)) == 0;
#endif
}

bool FileOps::close(std::FILE* f) { return std::fclose(f) == 0; }

bool FileOps::replace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
    // Not std::filesystem::copy_file or rename: with MinGW they fail whenever
    // the target exists.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    // On POSIX, rename replaces an existing target within the same filesystem.
    return ::rename(from.c_str(), to.c_str()) == 0;
#endif
}

bool FileOps::remove(const std::filesystem::path& path) {
#ifdef _WIN32
    // A file that is already gone counts as removed.
    return DeleteFileW(path.c_str()) != 0 || GetLastError() == ERROR_FILE_NOT_FOUND;
#else
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
#endif
}

bool FileOps::syncDir(const std::filesystem::path& dir) {
#ifdef _WIN32
    (void)dir;  // MOVEFILE_WRITE_THROUGH has done it
    return true;
#else
    // parent_path of a bare name such as "a.sav" is empty, so the current folder "." is synced.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;  // some systems cannot
    ::close(fd);
    return ok;
#endif
}

// ---- helpers over the current operations -----------------------------------

namespace {

ReadStatus openForReading(FileOps& ops, const std::filesystem::path& path, ScopedFile& file) {
    switch (ops.openExisting(path, false, file.f)) {
    case OpenStatus::Ok: return ReadStatus::Ok;
    case OpenStatus::NotFound: return ReadStatus::NotFound;
    case OpenStatus::NotRegular: return ReadStatus::NotRegular;
    case OpenStatus::LinkLoop: return ReadStatus::LinkLoop;
    case OpenStatus::Failed: break;
    }
    // Failed and any status not listed become OpenFailed.
    return ReadStatus::OpenFailed;
}

}  // namespace

ReadStatus readWholeFile(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& out) {
    FileOps& ops = FileOps::current();
    ScopedFile file;
    if (const ReadStatus opened = openForReading(ops, path, file); opened != ReadStatus::Ok) return opened;
    const std::int64_t size = ops.size(file.f);
    if (size < 0) return ReadStatus::ReadFailed;
    // The limit is checked before any allocation, so an oversized file never gets a buffer.
    if (std::uint64_t(size) > limit) return ReadStatus::TooLarge;
    std::vector<std::uint8_t> bytes(std::size_t(size) + 1);
    // One byte more than the size: a file that grew while it was read is caught too.
    const std::size_t got = ops.read(file.f, bytes.data(), bytes.size());
    if (got != std::size_t(size) || std::ferror(file.f)) return ReadStatus::ReadFailed;
    bytes.pop_back();
    // out is swapped only on success; every failing path leaves it untouched.
    out.swap(bytes);
    return ReadStatus::Ok;
}

ReadStatus readFileStart(const std::filesystem::path& path, std::size_t max, std::vector<std::uint8_t>& out) {
    FileOps& ops = FileOps::current();
    ScopedFile file;
    if (const ReadStatus opened = openForReading(ops, path, file); opened != ReadStatus::Ok) return opened;
    std::vector<std::uint8_t> bytes(max);
    // With max 0 nothing is read and out becomes empty; a file shorter than max just gives fewer
    // bytes.
    const std::size_t got = max ? ops.read(file.f, bytes.data(), max) : 0;
    if (std::ferror(file.f)) return ReadStatus::ReadFailed;
    bytes.resize(got);
    out.swap(bytes);
    return ReadStatus::Ok;
}

ReplaceStep replaceThroughTempFile(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size,
                                   const std::function<void(bool beforeRename)>& aroundRename, int* error) {
    FileOps& ops = FileOps::current();
    // Shared by every call and atomic, so concurrent calls in one process get distinct names.
    static std::atomic<unsigned> counter{0};
#ifdef _WIN32
    const unsigned pid = unsigned(_getpid());
#else
    const unsigned pid = unsigned(::getpid());
#endif
    std::filesystem::path temp;
    std::FILE* f = nullptr;
    // Another name only when the last one was taken.
    for (int attempt = 0; attempt < 16 && !f; ++attempt) {
        const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
        temp = target;
        // For target "a.sav", pid 42 and counter 3, the name is "a.sav.tmp42-3-" followed by the
        // clock tick modulo 100000.
        temp += ".tmp" + std::to_string(pid) + "-" + std::to_string(counter++) + "-" +
                std::to_string((unsigned long long)(tick) % 100000u);
        // Cleared so a stale EEXIST from earlier cannot pass for a taken name.
        errno = 0;
        f = ops.createNew(temp);
        // Any failure other than a taken name stops at once; after 16 taken names, the loop gives
        // up.
        if (!f && errno != EEXIST) break;  // only a taken name is worth another try
    }
    if (!f) {
        // The errno of the last failed create, when the caller asked for it.
        if (error) *error = errno;
        return ReplaceStep::Create;
    }
    // A zero size writes nothing, but the empty file is still synced.
    bool ok = (size == 0 || ops.write(f, data, size) == size) && ops.sync(f);
    // close comes first in the expression, so it runs even after a failed write or sync, and any
    // failure of its own is kept too.
    ok = ops.close(f) && ok;
    if (!ok) {
        // A failed temp is removed; no error code is reported for this step.
        ops.remove(temp);
        return ReplaceStep::Write;
    }
    // The callback runs with true just before the rename and with false just after it, whether or
    // not the rename succeeded.
    if (aroundRename) aroundRename(true);
    const bool replaced = ops.replace(temp, target);
    if (!replaced) ops.remove(temp);
    if (aroundRename) aroundRename(false);
    if (!replaced) return ReplaceStep::Rename;
    // The directory sync makes the rename durable; SyncDir means the target has already been
    // replaced but that step failed.
    return ops.syncDir(target.parent_path()) ? ReplaceStep::Done : ReplaceStep::SyncDir;
}
