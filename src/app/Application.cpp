#include "app/Application.h"

#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <exception>

#include "widgets/PageCommon.h"
#include "text/Jislib.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("velmedit"));
    setApplicationDisplayName(ui::AppTitle());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    return false;
}

void Application::ShowException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, ui::AppTitle(), message, QMessageBox::Ok, activeWindow());
    box.exec();
}

void LoadProgramCodeTable() {
    LoadCodeTable();
    QFile own(QCoreApplication::applicationDirPath() + QStringLiteral("/codetable.bin"));
    if (!own.exists()) return;
    if (!own.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "velmedit: cannot read %s; using the built-in code table\n",
                     qPrintable(own.fileName()));
        return;
    }
    const QByteArray data = own.readAll();
    if (!LoadCodeTableFrom(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size())))
        std::fprintf(stderr, "velmedit: %s has %lld bytes, not %zu; using the built-in code table\n",
                     qPrintable(own.fileName()), static_cast<long long>(data.size()), kCodeTableBytes);
}
