/*
 * Lists a save's backups in a four-column tree: time, size, difference count and file name. Each
 * row keeps the backup's full path under Qt::UserRole of column 0, and pathOf reads it back. A
 * row's count comes from loading that backup and comparing it with the editor's current image; the
 * counts are computed again after values are taken. A double-click opens the comparison in
 * TForm_Changes, offering to take values only when allowTakingValues set a callback. Restore just
 * records the chosen path in ChosenBackup and accepts; the caller does the restore.
 */
#include "app/RestoreDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/ChangesDialog.h"
#include "report/SaveDiff.h"
#include "save/SaveFile.h"
#include "widgets/FsPath.h"

namespace {

std::filesystem::path pathOf(const QTreeWidgetItem* item) { return toFsPath(item->data(0, Qt::UserRole).toString()); }

}  // namespace

TForm_Restore::TForm_Restore(const std::vector<BackupEntry>& backups, const SaveImage& current, QWidget* parent)
    : QDialog(parent), current_(current) {
    setObjectName(QStringLiteral("Form_Restore"));
    setWindowTitle(tr("恢复备份"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("选择要恢复的备份（双击查看它与修改器中当前内容的不同之处）："), this));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListView_Restore"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({tr("时间"), tr("大小"), tr("不同项数"), tr("文件")});
    list_->header()->setSectionsClickable(true);
    for (const BackupEntry& e : backups) {
        auto* item = new QTreeWidgetItem(list_);
        // e.time is read as seconds since the epoch and shown in local time.
        item->setText(0, QDateTime::fromSecsSinceEpoch(qint64(e.time)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Size, and later the count, are stored as numbers under DisplayRole, so a header click
        // sorts them by value rather than as text.
        item->setData(1, Qt::DisplayRole, qulonglong(e.size));
        // A copy in the history folder shows that folder's name before its file name, which tells
        // it apart from a backup lying beside the save.
        item->setText(3, e.history ? QStringLiteral("%1/%2").arg(QString::fromLatin1(kBackupFolderName), fromFsPath(e.path.filename()))
                                   : fromFsPath(e.path.filename()));
        item->setData(0, Qt::UserRole, fromFsPath(e.path));
    }
    countDifferencesOfRows();
    // Newest first as listed; the list's own order is kept until a header is clicked.
    for (int c = 0; c < 4; ++c) {
        list_->resizeColumnToContents(c);
        list_->header()->resizeSection(c, list_->header()->sectionSize(c) + 16);
    }
    if (list_->topLevelItemCount() > 0) list_->setCurrentItem(list_->topLevelItem(0));
    // Sorting is switched on only after the rows are filled and counted, so the order of `backups`
    // is what the player sees first. Hiding the indicator marks no column as sorted.
    list_->setSortingEnabled(true);
    list_->header()->setSortIndicatorShown(false);
    layout->addWidget(list_);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TForm_Restore::ListView_RestoreDblClick);

    auto* buttons = new QDialogButtonBox(this);
    auto* restore = buttons->addButton(tr("恢复"), QDialogButtonBox::AcceptRole);
    restore->setObjectName(QStringLiteral("Btn_Restore"));
    auto* cancel = buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("Btn_RestoreCancel"));
    // Enter presses Cancel, not Restore.
    cancel->setDefault(true);
    connect(restore, &QPushButton::clicked, this, &TForm_Restore::Btn_RestoreClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Wide enough for the history copies' long names.
    resize(qMax(560, list_->header()->length() + 40), 360);
}

void TForm_Restore::Btn_RestoreClick() {
    // With no current row, or a row without a path, Restore leaves the dialog open.
    if (QTreeWidgetItem* item = list_->currentItem()) ChosenBackup = item->data(0, Qt::UserRole).toString();
    if (!ChosenBackup.isEmpty()) accept();
}

void TForm_Restore::countDifferencesOfRows() {
    // One image is reused for every row. A backup that cannot be loaded shows -- instead of a
    // count.
    auto image = std::make_unique<SaveImage>();
    // Sorted by this column, the rows would move while they are counted.
    const bool sorting = list_->isSortingEnabled();
    list_->setSortingEnabled(false);
    for (int r = 0; r < list_->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = list_->topLevelItem(r);
        if (loadSaveImage(pathOf(item), *image) == SaveIoStatus::Ok)
            item->setData(2, Qt::DisplayRole, qulonglong(countDifferences(*image, current_)));
        else
            item->setText(2, QStringLiteral("--"));
    }
    list_->setSortingEnabled(sorting);
}

void TForm_Restore::ListView_RestoreDblClick(QTreeWidgetItem* item) {
    if (!item) return;
    auto backup = std::make_unique<SaveImage>();
    // A backup that cannot be loaded does nothing on a double-click, and no message is shown.
    if (loadSaveImage(pathOf(item), *backup) != SaveIoStatus::Ok) return;
    // The same list as 查看修改: 原值 is the backup, 新值 what the editor holds
    // now, so a row is what 采用所选 would change.
    bool taken = false;
    {
        TForm_Changes dialog(*backup, current_, TForm_Changes::Mode::Compare, item->text(3), this);
        // Taking values is offered only when a callback was set. `taken` records that the current
        // image may have changed, so the counts are refreshed once the comparison closes.
        if (take_)
            dialog.allowTakingValues([&](const std::vector<Difference>& chosen) {
                take_(*backup, chosen);
                taken = true;
            });
        dialog.exec();
    }
    if (taken) countDifferencesOfRows();
}
