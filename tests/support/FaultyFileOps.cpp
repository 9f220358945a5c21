/*
 * Wraps the base FileOps so that a test can make chosen calls fail, stop half-way or write a
 * corrupted byte. The constructor installs the object through FileOps::substitute and the
 * destructor removes it, so faults apply only while it lives. Most overridden calls first ask
 * hit() whether a plan from failAt matches the op and path. They then either pass through to the
 * FileOps base or fake the fault, and finally append one line to log through note(). open_ maps
 * each stream to the path it was opened with, so reads, writes, flushes, syncs and closes can be
 * matched by path too.
 */
#include "support/FaultyFileOps.h"

#include <cerrno>
#include <vector>

namespace testing_support {

namespace {

const char* nameOf(FaultyFileOps::Op op) {
    using Op = FaultyFileOps::Op;
    switch (op) {
    case Op::Open: return "open";
    case Op::CreateNew: return "create";
    case Op::Overwrite: return "overwrite";
    case Op::Read: return "read";
    case Op::Write: return "write";
    case Op::Flush: return "flush";
    case Op::Sync: return "sync";
    case Op::Close: return "close";
    case Op::Replace: return "replace";
    case Op::Remove: return "remove";
    case Op::SyncDir: return "syncdir";
    }
    // Reached only for a value outside the enumeration.
    return "?";
}

}  // namespace

FaultyFileOps::FaultyFileOps() { FileOps::substitute(this); }
FaultyFileOps::~FaultyFileOps() { FileOps::substitute(nullptr); }

void FaultyFileOps::failAt(Op op, int nth, Fault fault, const std::string& pathPart) {
    // Several plans may share one op; each keeps its own count of the calls it has seen.
    plans_.insert({op, Plan{nth, fault, pathPart}});
}

int FaultyFileOps::firstIndex(const std::string& prefix) const {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind(prefix, 0) == 0) return int(i);
    return -1;
}

const FaultyFileOps::Plan* FaultyFileOps::hit(Op op, const std::filesystem::path& path) {
    if (before) before(op, path);
    const Plan* found = nullptr;
    // Every plan for this op whose path filter matches counts the call, even after an earlier plan
    // has fired, so later plans keep true counts. Only the first plan to reach its nth call is
    // returned.
    auto [from, to] = plans_.equal_range(op);
    for (auto it = from; it != to; ++it) {
        Plan& p = it->second;
        if (!p.pathPart.empty() && path.string().find(p.pathPart) == std::string::npos) continue;
        // A plan fires once: failAt(Write, 2) lets the first write through (seen 1), fails the
        // second (seen 2) and passes the third (seen 3, no longer equal).
        if (++p.seen == p.nth && !found) found = &p;
    }
    return found;
}

void FaultyFileOps::note(Op op, const std::filesystem::path& path, bool failed) {
    log.push_back(std::string(nameOf(op)) + " " + path.string() + (failed ? " FAILED" : ""));
}

std::filesystem::path FaultyFileOps::pathOf(std::FILE* f) const {
    const auto it = open_.find(f);
    // A stream not opened through this object maps to an empty path, which can only match plans
    // without a pathPart.
    return it == open_.end() ? std::filesystem::path() : it->second;
}

OpenStatus FaultyFileOps::openExisting(const std::filesystem::path& path, bool forUpdate, std::FILE*& out) {
    // A planned open failure never touches the real file and leaves out null.
    if (hit(Op::Open, path)) {
        note(Op::Open, path, true);
        out = nullptr;
        return OpenStatus::Failed;
    }
    const OpenStatus s = FileOps::openExisting(path, forUpdate, out);
    if (out) open_[out] = path;
    note(Op::Open, path, s != OpenStatus::Ok);
    return s;
}

std::FILE* FaultyFileOps::createNew(const std::filesystem::path& path) {
    const bool fail = hit(Op::CreateNew, path);
    // Sets errno so that a caller reading it after the null result sees EIO rather than a leftover
    // value.
    if (fail) errno = EIO;
    std::FILE* f = fail ? nullptr : FileOps::createNew(path);
    if (f) open_[f] = path;
    note(Op::CreateNew, path, !f);
    return f;
}

std::FILE* FaultyFileOps::openForOverwrite(const std::filesystem::path& path) {
    std::FILE* f = hit(Op::Overwrite, path) ? nullptr : FileOps::openForOverwrite(path);
    if (f) open_[f] = path;
    note(Op::Overwrite, path, !f);
    return f;
}

std::size_t FaultyFileOps::read(std::FILE* f, void* buf, std::size_t n) {
    const auto path = pathOf(f);
    const Plan* p = hit(Op::Read, path);
    std::size_t got = 0;
    if (!p) got = FileOps::read(f, buf, n);
    else if (p->fault == Fault::Half) got = FileOps::read(f, buf, n / 2);
    note(Op::Read, path, p);
    return got;
}

std::size_t FaultyFileOps::write(std::FILE* f, const void* buf, std::size_t n) {
    const auto path = pathOf(f);
    const Plan* p = hit(Op::Write, path);
    std::size_t put = 0;
    if (!p) {
        put = FileOps::write(f, buf, n);
    } else if (p->fault == Fault::Half) {
        put = FileOps::write(f, buf, n / 2);
    } else if (p->fault == Fault::Corrupt) {
        std::vector<unsigned char> bad(static_cast<const unsigned char*>(buf), static_cast<const unsigned char*>(buf) + n);
        // Only the first byte is inverted; an empty write goes through unchanged, and the full
        // count n is returned.
        if (!bad.empty()) bad[0] ^= 0xFF;
        put = FileOps::write(f, bad.data(), n);
    }
    // A Corrupt write is logged as a success, matching the full count it returns.
    note(Op::Write, path, p && p->fault != Fault::Corrupt);
    return put;
}

// Seek and size pass straight through: they are never counted, faulted or logged.
bool FaultyFileOps::seek(std::FILE* f, std::int64_t pos) { return FileOps::seek(f, pos); }

std::int64_t FaultyFileOps::size(std::FILE* f) { return FileOps::size(f); }

bool FaultyFileOps::flush(std::FILE* f) {
    const auto path = pathOf(f);
    const bool ok = !hit(Op::Flush, path) && FileOps::flush(f);
    note(Op::Flush, path, !ok);
    return ok;
}

bool FaultyFileOps::sync(std::FILE* f) {
    const auto path = pathOf(f);
    const bool ok = !hit(Op::Sync, path) && FileOps::sync(f);
    note(Op::Sync, path, !ok);
    return ok;
}

bool FaultyFileOps::close(std::FILE* f) {
    const auto path = pathOf(f);
    // The stream leaves the map before closing, so open_ never keeps a closed stream even when
    // close is made to fail.
    open_.erase(f);
    // A failed close still releases the stream, as fclose does.
    const bool fail = hit(Op::Close, path);
    const bool ok = FileOps::close(f) && !fail;
    note(Op::Close, path, !ok);
    return ok;
}

bool FaultyFileOps::replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Matched and logged by the destination path; a planned failure short-circuits, so neither
    // file is touched.
    const bool ok = !hit(Op::Replace, to) && FileOps::replace(from, to);
    note(Op::Replace, to, !ok);
    return ok;
}

bool FaultyFileOps::remove(const std::filesystem::path& path) {
    const bool ok = !hit(Op::Remove, path) && FileOps::remove(path);
    note(Op::Remove, path, !ok);
    return ok;
}

bool FaultyFileOps::syncDir(const std::filesystem::path& dir) {
    const bool ok = !hit(Op::SyncDir, dir) && FileOps::syncDir(dir);
    note(Op::SyncDir, dir, !ok);
    return ok;
}

}  // namespace testing_support
