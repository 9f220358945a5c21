#include <QMessageBox>
#include <QSettings>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/Application.h"
#include "app/Saveeditor.h"
#include "base/Version.h"
#include "lang/Language.h"

namespace {

// One line on standard output. A Windows program without a console of its
// own writes to the console it was started from, when there is one.
void printLine(const std::string& line) {
#ifdef _WIN32
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    bool attached = false;
    if (!out || out == INVALID_HANDLE_VALUE) {
        if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
        attached = true;
        out = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                          nullptr);
        if (out == INVALID_HANDLE_VALUE) return;
    }
    DWORD written = 0;
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    if (attached) CloseHandle(out);
#else
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // velmedit --version: answered before anything needs a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        printLine(std::string("velmedit ") + programVersion() + "\n");
        return 0;
    }
    chooseFontEngine();
    Application app(argc, argv);
    try {
        loadProgramCodeTable();
        // velmedit [--lang zh_TW|zh_CN] [FILE]: the language (else the one
        // chosen in the menu, else the system's), and a save opened at start
        // (its folder may be the game's).
        QStringList args = QCoreApplication::arguments().mid(1);
        std::optional<text::Script> asked;
        for (qsizetype i = 0; i < args.size();) {
            const std::string next = args.value(i + 1).toStdString();
            std::string value;
            const std::size_t taken = lang::langOptionAt(args.at(i).toStdString(), i + 1 < args.size() ? &next : nullptr, value);
            if (taken == 0) {
                ++i;
                continue;
            }
            asked = lang::scriptOfOption(value);
            if (!asked) std::fprintf(stderr, "velmedit: --lang %s: not a language (zh_TW or zh_CN)\n", value.c_str());
            args.remove(i, qsizetype(taken));
        }
        lang::apply(lang::chosenScript(asked));
        TForm_Main Form_Main(args.value(0));
        QSettings settings;
        Form_Main.RestoreWindowSettings(settings);  // else centred on the desktop
        Form_Main.show();
        const int result = app.exec();
        Form_Main.SaveWindowSettings(settings);
        return result;
    } catch (const std::exception& e) {
        Application::showException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Application::showException(QString());
    }
    return 1;
}
