#pragma once
// File operations that fail on demand: installed for its lifetime in place
// of the system's, it passes every call through to them except the ones a
// test asked to fail, and logs what happened in order.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/FileOps.h"

namespace testing_support {

class FaultyFileOps : public FileOps {
public:
    enum class Op { Open, CreateNew, Overwrite, Read, Write, Flush, Sync, Close, Replace, Remove, SyncDir };
    enum class Fault {
        Fail,     // the call does nothing and reports failure
        Half,     // reads or writes half of what was asked, and says so
        Corrupt,  // writes every byte but the first one flipped, reporting success
    };

    FaultyFileOps();
    ~FaultyFileOps() override;

    // Makes the nth call (1-based, counted from now) of `op` fail. With
    // `pathPart`, only calls on a file whose path contains it are counted.
    void failAt(Op op, int nth, Fault fault = Fault::Fail, const std::string& pathPart = {});
    // Runs before every call of `op` on a path (for reads and writes, the
    // path the stream was opened with): lets a test change a file between
    // a check and its use.
    std::function<void(Op, const std::filesystem::path&)> before;
    // "op path" for each call, in order; failed ones end with " FAILED".
    std::vector<std::string> log;
    // Index in `log` of the first entry that starts with `prefix`, or -1.
    int firstIndex(const std::string& prefix) const;

    OpenStatus openExisting(const std::filesystem::path& path, bool forUpdate, std::FILE*& out) override;
    std::FILE* createNew(const std::filesystem::path& path) override;
    std::FILE* openForOverwrite(const std::filesystem::path& path) override;
    std::size_t read(std::FILE* f, void* buf, std::size_t n) override;
    std::size_t write(std::FILE* f, const void* buf, std::size_t n) override;
    bool seek(std::FILE* f, std::int64_t pos) override;
    bool flush(std::FILE* f) override;
    std::int64_t size(std::FILE* f) override;
    bool sync(std::FILE* f) override;
    bool close(std::FILE* f) override;
    bool replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    bool remove(const std::filesystem::path& path) override;
    bool syncDir(const std::filesystem::path& dir) override;

private:
    struct Plan {
        int nth;
        Fault fault;
        std::string pathPart;
        int seen = 0;
    };
    // The fault planned for this call, if any; logs it.
    const Plan* hit(Op op, const std::filesystem::path& path);
    void note(Op op, const std::filesystem::path& path, bool failed);
    std::filesystem::path pathOf(std::FILE* f) const;

    std::multimap<Op, Plan> plans_;
    std::map<std::FILE*, std::filesystem::path> open_;
};

}  // namespace testing_support
