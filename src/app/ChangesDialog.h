#pragma once
// The list of differences between two images, one field a row, in the words
// of the pages: what changed since the campaign was loaded or saved (查看修改),
// what a save is about to write (with 保存 and 取消), or how another save
// differs from the image now. A double-click on a row closes the list and
// asks for that record to be shown on its page.

#include <QDialog>
#include <functional>
#include <vector>

#include "report/SaveDiff.h"

class DifferenceRows;
class QPushButton;
class ReportList;

class TForm_Changes : public QDialog {
    Q_OBJECT
public:
    enum class Mode { View, ReviewBeforeSave, Compare };
    // `before` and `after` are read only while the dialog is built.
    // `otherName`: the file compared with (Compare only).
    TForm_Changes(const SaveImage& before, const SaveImage& after, Mode mode, const QString& otherName = QString(),
                  QWidget* parent = nullptr);

    int changeCount() const { return int(diffs().size()); }
    // Compare: rows can be selected, several at once, and 采用所选 hands the
    // selected differences (whose 原值 is the other save's) to `take`, then
    // closes the list.
    using TakeValues = std::function<void(const std::vector<Difference>&)>;
    void allowTakingValues(TakeValues take);
    // After exec(): the row double-clicked, if any.
    bool recordChosen() const { return chosen_ >= 0; }
    RecordKind chosenKind() const;
    int chosenRecord() const;
    // The field of the chosen row (null when none was chosen).
    const Field* chosenField() const;

private:
    void rowDoubleClicked(int row);
    void Btn_TakeValuesClick();

    const std::vector<Difference>& diffs() const;

    ReportList* list_ = nullptr;
    DifferenceRows* rows_ = nullptr;  // owned by list_
    int chosen_ = -1;
    TakeValues take_;
    QPushButton* takeButton_ = nullptr;
};
