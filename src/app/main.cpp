#include <QMessageBox>
#include <QSettings>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

#include "app/Application.h"
#include "app/Saveeditor.h"
#include "base/Version.h"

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
        // velmedit FILE: that save is opened at start (and its folder may be the game's).
        const QStringList args = QCoreApplication::arguments();
        TForm_Main Form_Main(args.size() > 1 ? args.at(1) : QString());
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
