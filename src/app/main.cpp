#include <QMessageBox>
#include <QSettings>
#include <exception>

#include "app/Application.h"
#include "app/Saveeditor.h"

int main(int argc, char** argv) {
    chooseFontEngine();
    Application app(argc, argv);
    try {
        loadProgramCodeTable();
        TForm_Main Form_Main;
        QSettings settings;
        Form_Main.RestoreWindowSettings(settings);  // else centred on the desktop
        // velmedit FILE: that save is opened at start.
        const QStringList args = QCoreApplication::arguments();
        if (args.size() > 1) Form_Main.OpenAtStartup(args.at(1));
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
