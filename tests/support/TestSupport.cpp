#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "app/Saveeditor.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "text/Jislib.h"
#include "widgets/FsPath.h"

namespace testing_support {

std::filesystem::path ToPath(const QString& s) { return ToFsPath(s); }

QString PrepareGameFolder() {
    static QTemporaryDir* game = nullptr;
    if (!game) {
        // The user's settings (recent saves, window place) go to Qt's test folder.
        QStandardPaths::setTestModeEnabled(true);
        LoadCodeTable();
        game = new QTemporaryDir();
        QDir(game->path()).mkpath(QStringLiteral("grp"));
        fixtures::WritePortraitArchive(ToPath(game->path() + QStringLiteral("/grp/grpfaces.tnh")));
    }
    // Test executables share this folder and run in parallel: replace the file
    // in one step, so that a window starting elsewhere never reads it empty
    // (and then waits on the folder dialog).
    QSaveFile ini(QCoreApplication::applicationDirPath() + QStringLiteral("/velmedit.ini"));
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write(game->path().toUtf8());
        ini.commit();
    }
    return game->path();
}

QString WriteDemoSave(const QString& fileName) {
    auto* dir = new QTemporaryDir();  // lives until the process ends
    const QString path = dir->path() + '/' + fileName;
    fixtures::WriteBytes(ToPath(path), fixtures::BuildDemoSave());
    return path;
}

std::unique_ptr<TForm_Main> MakeMainWindow() {
    PrepareGameFolder();
    return std::make_unique<TForm_Main>();
}

std::unique_ptr<TForm_Main> OpenDemo(QString* savePath) {
    auto w = MakeMainWindow();
    const QString path = WriteDemoSave();
    w->OpenSaveFile(path);
    if (savePath) *savePath = path;
    return w;
}

BoxAnswerer::BoxAnswerer(QMessageBox::StandardButton button) : button_(button), timer_(new QTimer) {
    timer_->setInterval(10);
    QObject::connect(timer_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            log.texts << box->text();
            log.titles << box->windowTitle();
            QAbstractButton* b = box->button(button_);
            if (!b) b = box->button(QMessageBox::Ok);
            if (b) b->click();
            else box->close();
        } else if (onDialog) {
            onDialog(w);
        }
    });
    timer_->start();
}

BoxAnswerer::~BoxAnswerer() { delete timer_; }

void ShowMainWindow(TForm_Main* w) {
    BoxAnswerer answer;
    answer.onDialog = [](QWidget* d) {
        if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
    };
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTRY_VERIFY(!QApplication::activeModalWidget());
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

}  // namespace testing_support
