// Opening saves the usual ways besides the open dialog: the file named at
// start-up, the recent files and a save dropped on the window.
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include "app/Saveeditor.h"
#include "pages/PersonPage.h"
#include "widgets/PageCommon.h"

namespace {

constexpr int kRecentMax = 8;

}  // namespace

// ---- opening saves the usual ways -------------------------------------------

void TForm_Main::OpenAtStartup(const QString& path) {
    startupFile_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QStringList TForm_Main::RecentFiles() const {
    QSettings settings;
    QStringList files = settings.value(QStringLiteral("recent/files")).toStringList();
    files.removeAll(QString());
    return files.mid(0, kRecentMax);
}

static bool samePath(const QString& a, const QString& b) {
#ifdef _WIN32
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
    return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

void TForm_Main::rememberRecent(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    const QStringList before = RecentFiles();
    QStringList files = before;
    files.erase(std::remove_if(files.begin(), files.end(), [&](const QString& f) { return samePath(f, full); }),
                files.end());
    files.prepend(full);
    files = files.mid(0, kRecentMax);
    // Reopening or reloading the file at the top changes nothing worth a
    // write of the settings file.
    if (files == before) return;
    QSettings().setValue(QStringLiteral("recent/files"), files);
    rebuildRecentMenu();
}

void TForm_Main::forgetRecent(const QString& path) {
    QStringList files = RecentFiles();
    files.erase(std::remove_if(files.begin(), files.end(), [&](const QString& f) { return samePath(f, path); }),
                files.end());
    QSettings().setValue(QStringLiteral("recent/files"), files);
    rebuildRecentMenu();
}

void TForm_Main::rebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        QString shown = QDir::toNativeSeparators(files[i]);
        shown.replace('&', QStringLiteral("&&"));
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setData(files[i]);
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

void TForm_Main::OpenRecentFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        ui::showMessage(this, tr("找不到存档文件：\n%1\n\n已将它从最近打开的列表中移除。").arg(QDir::toNativeSeparators(path)));
        forgetRecent(path);
        return;
    }
    if (!maybeSave()) return;
    OpenSaveFile(path);
}

QString TForm_Main::openDialogFolder() const {
    const QStringList files = RecentFiles();
    if (!files.isEmpty()) {
        const QString folder = QFileInfo(files.first()).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    return !installDir_.isEmpty() && QFileInfo(installDir_).isDir() ? installDir_ : QString();
}

// One local file dragged onto the window: a save to open.
static QString droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().first();
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return {};
    return url.toLocalFile();
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* e) {
    // A drop on a text box or a list of this window opens the save too,
    // instead of pasting its path.
    const QEvent::Type t = e->type();
    if (t == QEvent::Show && watched->isWidgetType()) orderPageOnFirstShow(static_cast<QWidget*>(watched));
    if (t == QEvent::ShortcutOverride) {
        // Ctrl+Z and Ctrl+Y in a text box with nothing of its own to undo or
        // redo go to the document's history, as the status bar promises:
        // left unclaimed, the override lets the menu's shortcut run.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(e);
        if (edit && edit->window() == this) {
            const QKeySequence pressed(key->keyCombination());
            const bool undo = key->matches(QKeySequence::Undo) || pressed == undoAction_->shortcut();
            bool redo = key->matches(QKeySequence::Redo);
            for (const QKeySequence& k : redoAction_->shortcuts()) redo = redo || pressed == k;
            if ((undo && !edit->isUndoAvailable()) || (redo && !undo && !edit->isRedoAvailable())) return true;
        }
        return QMainWindow::eventFilter(watched, e);
    }
    if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return QMainWindow::eventFilter(watched, e);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, e);
    auto* drop = static_cast<QDropEvent*>(e);
    const QString path = droppedFile(drop->mimeData());
    if (path.isEmpty()) return QMainWindow::eventFilter(watched, e);
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (t == QEvent::Drop) {
        // After the drag has ended: the question and the load may show boxes.
        const bool card = path.endsWith(QStringLiteral(".tnhcard"), Qt::CaseInsensitive);
        const bool pack = path.endsWith(QStringLiteral(".tnhpack"), Qt::CaseInsensitive);
        QTimer::singleShot(0, this, [this, path, card, pack] {
            if (card) OpenDroppedCard(path);
            else if (pack) ImportPackFile(path);
            else OpenDroppedFile(path);
        });
    }
    return true;
}

void TForm_Main::OpenDroppedCard(const QString& path) {
    if (!document_->isLoaded()) {
        ui::showMessage(this, tr("请先打开存档，再把武将卡拖到要导入的武将的页面上。"));
        return;
    }
    ShowPage(PersonTab);
    personPage_->importCardFile(path);
}

void TForm_Main::OpenDroppedFile(const QString& path) {
    if (!maybeSave()) return;
    OpenSaveFile(path);
}
