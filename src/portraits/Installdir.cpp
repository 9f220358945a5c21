/*
 * A fixed-size dialog lets the player pick the install folder from a tree of folders, opening at
 * the folder the settings file remembers. OK writes the pick to the settings file; Cancel and Esc
 * clear ChosenDir. ArchivePathFor finds grp/grpfaces.tnh under a folder without regard to letter
 * case. LookupInstallDirAtStartup asks the registry first and opens the dialog only when neither
 * the registry nor the settings file gives a folder.
 */
#include "portraits/Installdir.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

#include "widgets/PageCommon.h"
#include "portraits/InstallDirSources.h"

// Uses the program-wide sources.
TForm_InstallDir::TForm_InstallDir(QWidget* parent) : TForm_InstallDir(InstallDirSources::Current(), parent) {}

TForm_InstallDir::TForm_InstallDir(const InstallDirSources& sources, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      sources_(sources) {
    setObjectName("Form_InstallDir");
    setWindowTitle(QStringLiteral("选择天衡录的安装目录"));
    setFixedSize(265, 302);

    model_ = new QFileSystemModel(this);
    // Only folders and drives are listed, without . and ..; files never appear.
    QDir::Filters filter = QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot;
#ifndef _WIN32
    // Wine prefixes (~/.wine) are hidden folders.
    filter |= QDir::Hidden;
#endif
    model_->setFilter(filter);
    model_->setReadOnly(true);
    const QString root = sources_.FolderTreeRoot();
    model_->setRootPath(root);

    tree_ = new QTreeView(this);
    tree_->setObjectName("ShellTreeView_InstallDir");
    tree_->setModel(model_);
    // An empty root keeps the tree at the model's top level.
    if (!root.isEmpty()) tree_->setRootIndex(model_->index(root));
    // Only the name column stays; the size, type and date columns are hidden.
    for (int c = 1; c < model_->columnCount(); ++c) tree_->hideColumn(c);
    tree_->setHeaderHidden(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setGeometry(8, 8, 249, 250);
    // A right-click selects the folder under the mouse as well.
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = tree_->indexAt(pos);
        if (index.isValid()) tree_->setCurrentIndex(index);
    });

    auto* ok = new QPushButton(QStringLiteral("确  定"), this);
    ok->setObjectName("Btn_Ok");
    ok->setGeometry(44, 267, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TForm_InstallDir::Btn_OkClick);
    auto* cancel = new QPushButton(QStringLiteral("取 消"), this);
    cancel->setObjectName("Btn_Cancel");
    cancel->setGeometry(146, 267, 75, 25);
    connect(cancel, &QPushButton::clicked, this, &TForm_InstallDir::Btn_CancelClick);

    // ChosenDir starts as the remembered folder; LookupInstallDirAtStartup reads it to decide
    // whether to show the dialog at all.
    ChosenDir = ReadSettingsFile(sources_);
    showChosenDir();

    if (QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

// Opens the tree at the folder the settings file names, so that OK keeps it.
void TForm_InstallDir::showChosenDir() {
    // When the remembered folder is gone, nothing is selected, and OK then keeps the remembered
    // choice.
    if (ChosenDir.isEmpty() || !QFileInfo(ChosenDir).isDir()) return;
    const QModelIndex index = model_->index(QDir::fromNativeSeparators(ChosenDir));
    if (!index.isValid()) return;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) tree_->expand(up);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

void TForm_InstallDir::Btn_OkClick() {
    const QModelIndex index = tree_->currentIndex();
    // With no folder picked (the remembered one may be gone), OK keeps the
    // remembered choice instead of wiping the settings file.
    if (!index.isValid()) {
        accept();
        return;
    }
    // Stored with the platform's own separators.
    ChosenDir = QDir::toNativeSeparators(model_->filePath(index));
    // The dialog still accepts with the new choice even when the settings file cannot be written.
    if (!WriteSettingsFile(sources_, ChosenDir)) ui::ShowMessage(this, QStringLiteral("无法创建配置文件"));
    accept();
}

void TForm_InstallDir::Btn_CancelClick() {
    // Cleared, so that a caller reads an empty ChosenDir as no folder chosen.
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

QString ArchivePathFor(const QString& installDir) {
    // No directory, no archive: a bare "\grp\grpfaces.tnh" would look at the root of the drive.
    if (installDir.isEmpty()) return QString();
    // Each path part is matched without regard to letter case.
    return ResolvePathIgnoringCase(installDir, {QStringLiteral("grp"), QStringLiteral("grpfaces.tnh")});
}

QString LookupInstallDirAtStartup(QWidget* parent) {
    const InstallDirSources& sources = InstallDirSources::Current();
    QString dir;
    // A folder from the registry skips both the settings file and the dialog.
    if (sources.ReadRegistry(dir)) return dir;
    TForm_InstallDir dialog(sources, parent);
    // The dialog opens only when the settings file gave nothing; after Cancel or Esc the result is
    // empty.
    if (dialog.ChosenDir.isEmpty()) dialog.exec();
    return dialog.ChosenDir;
}
