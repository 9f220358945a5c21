// velmedit-cli: the editor's comparison and dump without a display.
//   velmedit-cli diff A.tnh B.tnh   one difference a line: record, label,
//                                   value in A, value in B (tab separated)
//   velmedit-cli dump A.tnh         the whole campaign as JSON
// Output is UTF-8. Exit status as diff(1): 0 same (or dumped), 1 different,
// 2 trouble (usage, a file that cannot be read), with a message on stderr.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/FileOps.h"
#include "base/Paths.h"
#include "report/SaveDiff.h"
#include "report/SaveDump.h"
#include "save/SaveFile.h"
#include "text/CodeTableFile.h"
#include "text/Jislib.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

constexpr int kSame = 0, kDifferent = 1, kTrouble = 2;

const char* const kUsage =
    "usage: velmedit-cli diff A.tnh B.tnh\n"
    "       velmedit-cli dump A.tnh\n";

std::string why(SaveIoStatus s) {
    switch (s) {
    case SaveIoStatus::Ok: return "ok";
    case SaveIoStatus::NotFound: return "no such file";
    case SaveIoStatus::OpenFailed: return "cannot be opened";
    case SaveIoStatus::TooShort: return "too short to be a save file";
    case SaveIoStatus::ReadFailed: return "read failed";
    case SaveIoStatus::WriteFailed: return "write failed";
    case SaveIoStatus::NotRegular: return "cannot be opened";
    case SaveIoStatus::LinkLoop: return "cannot be opened";
    case SaveIoStatus::TooLarge: return "larger than 64 MiB, not a save file";
    case SaveIoStatus::Changed: return "changed by another program meanwhile";
    case SaveIoStatus::VerifyFailed: return "reads back other than written";
    }
    return "unknown error";
}

bool load(const std::filesystem::path& path, SaveImage& img) {
    const SaveIoStatus s = LoadSaveImage(path, img);
    if (s == SaveIoStatus::Ok) return true;
    std::cerr << "velmedit-cli: " << Utf8Path(path) << ": " << why(s) << '\n';
    return false;
}

int run(const std::filesystem::path& programFolder, const std::vector<std::filesystem::path>& args) {
    // Names of new persons read as the editor beside it reads them.
    LoadCodeTable();
    std::cerr << CodeTableWarning(LoadCodeTableBeside(programFolder), "velmedit-cli");
    const std::string command = args.empty() ? std::string() : args[0].string();
    if (command == "diff" && args.size() == 3) {
        auto a = std::make_unique<SaveImage>();
        auto b = std::make_unique<SaveImage>();
        if (!load(args[1], *a) || !load(args[2], *b)) return kTrouble;
        // Row by row into a large output buffer: a list of every field of
        // two unrelated campaigns is some 90 000 lines.
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        const std::vector<Difference> diffs = DiffImages(*a, *b);
        DifferenceDescriber describer(*a, *b);
        DifferenceText row;
        std::string line;
        for (const Difference& d : diffs) {
            describer.describe(d, row);
            line.clear();
            line.append(row.recordText).append(1, '\t').append(row.label).append(1, '\t');
            line.append(row.before).append(1, '\t').append(row.after).append(1, '\n');
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
        if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
            std::cerr << "velmedit-cli: cannot write the output\n";
            return kTrouble;
        }
        return diffs.empty() ? kSame : kDifferent;
    }
    if (command == "dump" && args.size() == 2) {
        auto a = std::make_unique<SaveImage>();
        if (!load(args[1], *a)) return kTrouble;
        std::ostringstream json;
        DumpJson(*a, json);
        const std::string out = json.str();
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (std::fflush(stdout) != 0) {
            std::cerr << "velmedit-cli: cannot write the output\n";
            return kTrouble;
        }
        return kSame;
    }
    std::cerr << kUsage;
    return kTrouble;
}

}  // namespace

// Paths come in as the system gives them: wide on Windows, so that any file
// name opens; bytes elsewhere.
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    // UTF-8 bytes as they are and "\n" line ends, on both streams, as on Linux.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    // A console window shows the same UTF-8 as Chinese; its own code page
    // comes back when the program ends. Redirected output is not touched.
    const UINT consolePage = GetConsoleOutputCP();
    DWORD mode = 0;
    const bool console = GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) ||
                         GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode);
    if (console) SetConsoleOutputCP(CP_UTF8);
    std::vector<std::filesystem::path> args(argv + 1, argv + argc);
    const int status = run(ProgramFolder(nullptr), args);
    std::fflush(stdout);
    std::cerr.flush();
    if (console && consolePage) SetConsoleOutputCP(consolePage);
    return status;
}
#else
int main(int argc, char** argv) {
    std::vector<std::filesystem::path> args(argv + 1, argv + argc);
    return run(ProgramFolder(argv[0]), args);
}
#endif
