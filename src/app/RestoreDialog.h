#pragma once
// The backups of the open save, newest first, with their time, size and how
// many fields differ from the campaign the editor holds now (unsaved edits
// included); a double-click shows those differences, which are exactly what
// 采用所选 would change. The dialog only chooses: the main window restores.

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

#include "save/BackupHistory.h"
#include "report/SaveDiff.h"
#include "save/SaveImage.h"

class QTreeWidget;
class QTreeWidgetItem;

class TForm_Restore : public QDialog {
    Q_OBJECT
public:
    // `current` is the editor's campaign; it is read again after values are
    // taken from a backup, so it must outlive the dialog.
    TForm_Restore(const std::vector<BackupEntry>& backups, const SaveImage& current, QWidget* parent = nullptr);
    // The backup picked with "恢复"; empty after cancel.
    QString ChosenBackup;
    // The differences a double-click shows offer 采用所选: `take` stores the
    // backup's values of the selected fields.
    using TakeValues = std::function<void(const SaveImage& backup, const std::vector<Difference>&)>;
    void allowTakingValues(TakeValues take) { take_ = std::move(take); }

private:
    void Btn_RestoreClick();
    void ListView_RestoreDblClick(QTreeWidgetItem* item);
    // The 不同项数 of every row, against the campaign as it is now.
    void countDifferencesOfRows();

    QTreeWidget* list_ = nullptr;
    const SaveImage& current_;
    TakeValues take_;
};
