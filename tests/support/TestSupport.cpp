#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

#include <QCoreApplication>
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "app/Saveeditor.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "text/Jislib.h"
#include "widgets/FsPath.h"

namespace testing_support {

std::filesystem::path ToPath(const QString& s) { return toFsPath(s); }

namespace {

// Temporary folders that last until the process ends, then go with all
// they hold (a window may still refer to its save until then).
QTemporaryDir* FolderForThisRun() {
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    return folders.emplace_back(std::make_unique<QTemporaryDir>()).get();
}

}  // namespace

QString PrepareGameFolder() {
    static QString game;
    if (game.isEmpty()) {
        // The user's settings (recent saves, window place) go to Qt's test folder.
        QStandardPaths::setTestModeEnabled(true);
        // On Windows they live in the registry, which test mode does not move:
        // a key of the tests' own, one per program. (Without an organization
        // Qt keeps nothing there at all, and no option would be remembered.)
        if (QCoreApplication::organizationName().isEmpty())
            QCoreApplication::setOrganizationName(QStringLiteral("velmedit-tests"));
        // The tests fill in Qt's own file dialog; Windows would show its own.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        LoadCodeTable();
        // One game folder beside the test programs, the same for all of them:
        // they share velmedit.ini and run in parallel, so whichever wrote it
        // last names a folder that stays. Made once, by a rename, and only read.
        game = QCoreApplication::applicationDirPath() + QStringLiteral("/test-game");
        const QString archive = game + QStringLiteral("/grp/grpfaces.tnh");
        if (!QFileInfo(archive).isFile()) {
            QDir().mkpath(game + QStringLiteral("/grp"));
            const QString part = archive + QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid());
            fixtures::WritePortraitArchive(ToPath(part));
            std::error_code ec;
            std::filesystem::rename(ToPath(part), ToPath(archive), ec);
            if (ec) QFile::remove(part);
        }
    }
    // Replaced in one step, so that a window starting elsewhere never reads
    // it empty (and then waits on the folder dialog).
    QSaveFile ini(QCoreApplication::applicationDirPath() + QStringLiteral("/velmedit.ini"));
    if (ini.open(QIODevice::WriteOnly)) {
        ini.write(game.toUtf8());
        ini.commit();
    }
    return game;
}

QString WriteDemoSave(const QString& fileName) {
    const QString path = FolderForThisRun()->path() + '/' + fileName;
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
            if (onMessageBox) onMessageBox(box);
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
