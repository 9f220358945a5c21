#include "installdir/Installdir.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

#include "widgets/PageCommon.h"
#include "installdir/InstallDirSources.h"

TForm_InstallDir::TForm_InstallDir(QWidget* parent) : TForm_InstallDir(InstallDirSources::current(), parent) {}

TForm_InstallDir::TForm_InstallDir(const InstallDirSources& sources, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), sources_(sources) {
    setObjectName(QStringLiteral("Form_InstallDir"));
    setWindowTitle(tr("选择天衡录的安装目录"));

    auto* hint = new QLabel(tr("请选择天衡录的安装目录（包含 grp 文件夹）"), this);
    hint->setObjectName(QStringLiteral("Label_InstallDirHint"));
    hint->setWordWrap(true);

    model_ = new QFileSystemModel(this);
    // Folders with the icons the desktop gives them.
    model_->setIconProvider(&icons_);
    QDir::Filters filter = QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot;
#ifndef _WIN32
    // Wine prefixes (~/.wine) are hidden folders.
    filter |= QDir::Hidden;
#endif
    model_->setFilter(filter);
    model_->setReadOnly(true);
    const QString root = sources_.folderTreeRoot();
    model_->setRootPath(root);

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("ShellTreeView_InstallDir"));
    tree_->setModel(model_);
    if (!root.isEmpty()) tree_->setRootIndex(model_->index(root));
    for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A right-click selects the folder under the mouse as well.
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = tree_->indexAt(pos);
        if (index.isValid()) tree_->setCurrentIndex(index);
    });
    // Folders are read in the background: keep the folder in use in view
    // while its neighbours arrive, until the player moves in the tree.
    scrollTimer_.setSingleShot(true);
    scrollTimer_.setInterval(0);
    connect(&scrollTimer_, &QTimer::timeout, this, [this] {
        if (keepChosenInView_) scrollToCurrent();
    });
    auto follow = [this] {
        if (keepChosenInView_) scrollTimer_.start();
    };
    connect(model_, &QFileSystemModel::directoryLoaded, this, follow);
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::layoutChanged, this, follow);
    connect(tree_, &QAbstractItemView::pressed, this, [this] { keepChosenInView_ = false; });
    connect(tree_->verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { keepChosenInView_ = false; });
    tree_->installEventFilter(this);

    auto* ok = new QPushButton(tr("确  定"), this);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TForm_InstallDir::Btn_OkClick);
    auto* cancel = new QPushButton(tr("取 消"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(cancel, &QPushButton::clicked, this, &TForm_InstallDir::Btn_CancelClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addSpacing(12);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(hint);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    // Room for long folder names; the player may make it larger still.
    setMinimumSize(265, 302);
    resize(360, 420);

    ChosenDir = readSettingsFile(sources_);
    showFolder(ChosenDir);

    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

TForm_InstallDir::~TForm_InstallDir() {
    // The model reads folders in a thread that asks the icon provider: end it first.
    tree_->setModel(nullptr);
    delete model_;
}

void TForm_InstallDir::setStartFolder(const QString& folder) {
    if (!ChosenDir.isEmpty() && QFileInfo(ChosenDir).isDir()) return;
    showFolder(folder);
}

// Opens the tree at `folder` (the one the settings file names), selected, so that OK keeps it.
void TForm_InstallDir::showFolder(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
    const QModelIndex index = model_->index(QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath()));
    if (!index.isValid()) return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
    tree_->setCurrentIndex(index);
    keepChosenInView_ = true;
    scrollToCurrent();
}

void TForm_InstallDir::scrollToCurrent() {
    if (tree_->currentIndex().isValid()) tree_->scrollTo(tree_->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TForm_InstallDir::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only now does the tree know its height.
    if (keepChosenInView_) scrollToCurrent();
}

bool TForm_InstallDir::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tree_ && (e->type() == QEvent::KeyPress || e->type() == QEvent::Wheel)) keepChosenInView_ = false;
    return QDialog::eventFilter(watched, e);
}

void TForm_InstallDir::Btn_OkClick() {
    const QModelIndex index = tree_->currentIndex();
    // With no folder picked (the remembered one may be gone), OK keeps the
    // remembered choice instead of wiping the settings file.
    if (!index.isValid()) {
        accept();
        return;
    }
    ChosenDir = QDir::toNativeSeparators(model_->filePath(index));
    if (!writeSettingsFile(sources_, ChosenDir)) ui::showMessage(this, tr("无法创建配置文件"));
    accept();
}

void TForm_InstallDir::Btn_CancelClick() {
    ChosenDir.clear();
    reject();
}

void TForm_InstallDir::keyPressEvent(QKeyEvent* e) {
    // Esc is "取 消"; the title bar's close button (reject) keeps ChosenDir.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Btn_CancelClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

QString archivePathFor(const QString& installDir) {
    // No directory, no archive: a bare "\grp\grpfaces.tnh" would look at the root of the drive.
    if (installDir.isEmpty()) return QString();
    return resolvePathIgnoringCase(installDir, {QStringLiteral("grp"), QStringLiteral("grpfaces.tnh")});
}

bool knownInstallDir(QString& dir) {
    const InstallDirSources& sources = InstallDirSources::current();
    dir.clear();
    if (sources.readRegistry(dir)) return true;
    dir = readSettingsFile(sources);
    return !dir.isEmpty();
}

QString askInstallDir(QWidget* parent, const QString& startFolder) {
    TForm_InstallDir dialog(InstallDirSources::current(), parent);
    // The settings file may name a folder by now (another editor running).
    if (!dialog.ChosenDir.isEmpty()) return dialog.ChosenDir;
    dialog.setStartFolder(startFolder);
    dialog.exec();
    return dialog.ChosenDir;
}

QString lookupInstallDirAtStartup(QWidget* parent) {
    QString dir;
    if (knownInstallDir(dir)) return dir;
    return askInstallDir(parent);
}

QString gameFolderOfSave(const QString& savePath) {
    if (savePath.isEmpty()) return QString();
    QDir folder = QFileInfo(savePath).absoluteDir();
    for (int up = 0; up < 2; ++up) {
        if (QFileInfo(archivePathFor(folder.absolutePath())).isFile()) return QDir::toNativeSeparators(folder.absolutePath());
        if (!folder.cdUp()) break;
    }
    return QString();
}
