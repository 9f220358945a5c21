// velmedit-cli: the editor's comparison, dump and edits without a display.
//   velmedit-cli diff A.tnh B.tnh   one difference a line: record, label,
//                                   value in A, value in B (tab separated)
//   velmedit-cli dump A.tnh         the whole campaign as JSON
//   velmedit-cli set [--dry-run] FILE KIND WHERE SET
//                                   the batch terms of the editor
//   velmedit-cli apply [--dry-run] FILE PATCH.json
//                                   a patch in the shape dump prints
//   velmedit-cli portrait export|import|restore ...
//                                   pictures into and out of the game's
//                                   portrait archive
//   velmedit-cli card export|import ...
//                                   a person as an officer card (*.tnhcard)
//                                   and a card onto a person of a save
//   velmedit-cli pack export|import ...
//                                   officers chosen by batch terms as a pack
//                                   (*.tnhpack), and a pack onto the free
//                                   new-person slots of a save
//   velmedit-cli --version          "velmedit-cli 0.9.0"
//   --lang zh_TW|zh_CN anywhere     the language of what is printed (else
//                                   the window's choice, else the system's)
// Output is UTF-8. Exit status as diff(1): 0 same (or dumped, or edited),
// 1 different, 2 trouble (usage, a file that cannot be read, a term or a
// patch not taken), with a message on stderr.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/FileOps.h"
#include "base/Paths.h"
#include "base/Version.h"
#include "cli/CliCommon.h"
#include "cli/PortraitCommands.h"
#include "lang/Language.h"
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

using cli::kSame;
using cli::kDifferent;
using cli::kTrouble;

const char* const kUsage =
    "usage: velmedit-cli diff A.tnh B.tnh\n"
    "       velmedit-cli dump A.tnh\n"
    "       velmedit-cli set [--dry-run] FILE KIND WHERE SET\n"
    "       velmedit-cli apply [--dry-run] FILE PATCH.json\n"
    "       velmedit-cli portrait export ARCHIVE N OUT.png\n"
    "       velmedit-cli portrait import [--dry-run] ARCHIVE N IN.png [--crop X,Y,W,H]\n"
    "       velmedit-cli portrait restore ARCHIVE N|--all\n"
    "       velmedit-cli card export SAVE PERSON OUT.tnhcard [--archive ARCHIVE]\n"
    "       velmedit-cli card import [--dry-run] SAVE PERSON CARD [--archive ARCHIVE --portrait N]\n"
    "       velmedit-cli pack export SAVE OUT.tnhpack WHERE [--archive ARCHIVE]\n"
    "       velmedit-cli pack import [--dry-run] SAVE PACK [--archive ARCHIVE] [--onto WHERE]\n"
    "       velmedit-cli --version\n"
    "       (any command may take --lang zh_TW|zh_CN)\n";

bool load(const std::filesystem::path& path, SaveImage& img) {
    const SaveIoStatus s = loadSaveImage(path, img);
    if (s == SaveIoStatus::Ok) return true;
    std::cerr << "velmedit-cli: " << utf8Path(path) << ": " << cli::why(s) << '\n';
    return false;
}

// Takes --lang zh_TW|zh_CN (or --lang=…) from anywhere among the arguments
// and makes the program speak it; else the window's choice or the system's.
// False, with a message, for a value not known.
bool takeLanguage(std::vector<std::filesystem::path>& args) {
    std::optional<text::Script> chosen;
    for (std::size_t i = 0; i < args.size();) {
        const std::string next = i + 1 < args.size() ? args[i + 1].string() : std::string();
        std::string value;
        const std::size_t taken = lang::langOptionAt(args[i].string(), i + 1 < args.size() ? &next : nullptr, value);
        if (taken == 0) {
            ++i;
            continue;
        }
        chosen = lang::scriptOfOption(value);
        if (!chosen) {
            std::cerr << "velmedit-cli: --lang " << value << ": not a language (zh_TW or zh_CN)\n";
            return false;
        }
        args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i + taken));
    }
#ifdef VELMEDIT_LANG
    lang::apply(lang::chosenScript(chosen));
#else
    // Without Qt there is no catalogue: the names follow the choice, the rest stays Simplified.
    text::setShownScript(chosen.value_or(text::Script::Simplified));
#endif
    return true;
}

int run(const std::filesystem::path& programFolder, std::vector<std::filesystem::path> args) {
    if (!takeLanguage(args)) return kTrouble;
    if (args.size() == 1 && args[0] == "--version") {
        std::cout << "velmedit-cli " << programVersion() << '\n' << std::flush;
        return kSame;
    }
    // Names of new persons read as the editor beside it reads them.
    LoadCodeTable();
    std::cerr << codeTableWarning(loadCodeTableBeside(programFolder), "velmedit-cli");
    const std::string command = args.empty() ? std::string() : args[0].string();
    if (command == "diff" && args.size() == 3) {
        auto a = std::make_unique<SaveImage>();
        auto b = std::make_unique<SaveImage>();
        if (!load(args[1], *a) || !load(args[2], *b)) return kTrouble;
        const std::vector<Difference> diffs = diffImages(*a, *b);
        if (!cli::printDifferences(*a, *b, diffs)) return kTrouble;
        return diffs.empty() ? kSame : kDifferent;
    }
    if (command == "dump" && args.size() == 2) {
        auto a = std::make_unique<SaveImage>();
        if (!load(args[1], *a)) return kTrouble;
        std::ostringstream json;
        dumpJson(*a, json);
        const std::string out = json.str();
        std::fwrite(out.data(), 1, out.size(), stdout);
        if (std::fflush(stdout) != 0) {
            std::cerr << "velmedit-cli: cannot write the output\n";
            return kTrouble;
        }
        return kSame;
    }
    if (command == "set" || command == "apply") {
        const int status = command == "set" ? cli::runSet(args) : cli::runApply(args);
        if (status >= 0) return status;
    }
    if (command == "card") {
        const int status = cli::runCard(args);
        if (status >= 0) return status;
    }
    if (command == "pack") {
        const int status = cli::runPack(args);
        if (status >= 0) return status;
    }
    if (command == "portrait") {
        const int status = cli::runPortrait(args);
        if (status >= 0) return status;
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
    const int status = run(programFolder(nullptr), args);
    std::fflush(stdout);
    std::cerr.flush();
    if (console && consolePage) SetConsoleOutputCP(consolePage);
    return status;
}
#else
int main(int argc, char** argv) {
#ifdef SIGPIPE
    // An output closed early (| head) is a failed write the commands answer
    // for themselves, not the end of the program in the middle of an edit.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::vector<std::filesystem::path> args(argv + 1, argv + argc);
    return run(programFolder(argv[0]), args);
}
#endif
