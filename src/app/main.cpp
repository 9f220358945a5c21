#include <QMessageBox>
#include <QScreen>
#include <exception>

#include "app/Application.h"
#include "app/Saveeditor.h"

int main(int argc, char** argv) {
    Application app(argc, argv);
    try {
        LoadProgramCodeTable();
        TForm_Main Form_Main;
        if (QScreen* screen = Form_Main.screen())  // centred on the desktop
            Form_Main.move(screen->availableGeometry().center() - Form_Main.rect().center());
        Form_Main.show();
        return app.exec();
    } catch (const std::exception& e) {
        Application::ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Application::ShowException(QString());
    }
    return 1;
}
