#pragma once
// The few file operations the editor's own files go through: opening only
// regular files (never waiting on a FIFO or a device), reading, writing,
// syncing and replacing by rename. One object serves the whole program; tests
// substitute their own to inject the faults a disk or a system can produce.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

enum class OpenStatus {
    Ok,
    NotFound,    // nothing at the path (or a folder on the way is missing)
    NotRegular,  // a folder, FIFO, device or socket
    LinkLoop,    // symbolic links that lead in a circle
    Failed,      // there, but cannot be opened (permissions, locks, other errors)
};

class FileOps {
public:
    virtual ~FileOps() = default;

    // Opens an existing regular file (after following links) for reading, or
    // for reading and writing in place. Creates and truncates nothing; a
    // FIFO or device is refused without blocking.
    virtual OpenStatus openExisting(const std::filesystem::path& path, bool forUpdate, std::FILE*& out);
    // Creates a new file for writing; fails when anything (a link included)
    // already has that name.
    virtual std::FILE* createNew(const std::filesystem::path& path);
    // Opens a regular file for writing from its start, creating it when
    // missing; refuses anything else without blocking. Truncates only once
    // the file is known to be regular.
    virtual std::FILE* openForOverwrite(const std::filesystem::path& path);

    virtual std::size_t read(std::FILE* f, void* buf, std::size_t n);
    virtual std::size_t write(std::FILE* f, const void* buf, std::size_t n);
    virtual bool seek(std::FILE* f, std::int64_t pos);
    // Hands buffered data to the system.
    virtual bool flush(std::FILE* f);
    // Size of the open file, or -1.
    virtual std::int64_t size(std::FILE* f);
    // Flushes the stream and asks the system to put the data on the disk.
    virtual bool sync(std::FILE* f);
    virtual bool close(std::FILE* f);

    // Renames `from` over `to` in one step, replacing `to` itself (a link
    // named `to` is replaced, never followed).
    virtual bool replace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Removes a file (a link itself, never its target). True when gone.
    virtual bool remove(const std::filesystem::path& path);
    // Makes a rename in `dir` durable where the system allows it.
    virtual bool syncDir(const std::filesystem::path& dir);

    // The object in use: the system's, unless substituted.
    static FileOps& current();
    // Uses `ops` (not owned) from now on; nullptr goes back to the system's.
    static void substitute(FileOps* ops);
};

// Closes on every path. close() reports whether the last close succeeded.
class ScopedFile {
public:
    ScopedFile() = default;
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    ~ScopedFile() {
        if (f) FileOps::current().close(f);
    }
    bool close() {
        std::FILE* g = f;
        f = nullptr;
        return g && FileOps::current().close(g);
    }
    std::FILE* f = nullptr;
};

// Reads a whole regular file of at most `limit` bytes. A file that changes
// size while it is read is a failed read.
enum class ReadStatus { Ok, NotFound, NotRegular, LinkLoop, OpenFailed, TooLarge, ReadFailed };
ReadStatus readWholeFile(const std::filesystem::path& path, std::uint64_t limit, std::vector<std::uint8_t>& out);

// Reads at most `max` bytes from the start of a regular file.
ReadStatus readFileStart(const std::filesystem::path& path, std::size_t max, std::vector<std::uint8_t>& out);

// Where a replace through a temporary file stopped.
enum class ReplaceStep {
    Done,
    Create,   // no temporary file could be made beside the target (`error` says why)
    Write,    // writing, syncing or closing it failed
    Rename,   // it could not take the target's place
    SyncDir,  // in place, but the folder could not be synced
};
// Writes `size` bytes to a new file beside `target`, syncs it, renames it over
// `target` and syncs the folder. Anything that was at `target` survives
// every failure before the rename; a temporary file is never left behind
// on a failure the program sees. `aroundRename`, when given, is called with
// true just before the rename and with false just after (an owner of the
// target lets go of it and takes it again). `error` gets errno of a failed create.
ReplaceStep replaceThroughTempFile(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size,
                                   const std::function<void(bool beforeRename)>& aroundRename = {},
                                   int* error = nullptr);
inline bool writeFileAtomically(const std::filesystem::path& target, const std::uint8_t* data, std::size_t size) {
    return replaceThroughTempFile(target, data, size) == ReplaceStep::Done;
}
