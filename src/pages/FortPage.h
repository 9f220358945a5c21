#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "document/ImageChange.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"

class SaveDocument;
class ReportList;
class QComboBox;
class QLineEdit;

// The page TabSheet3 of the main window: the 69 named sites with their
// facility, holding corps and defence, edited one at a time.
class FortPage : public QWidget {
    Q_OBJECT
public:
    explicit FortPage(SaveDocument& doc, QWidget* parent = nullptr);
    // The changes list's jump to a field: the field's box takes the focus
    // (false when the page has no box for it).
    bool focusField(const Field* field) const { return bound_.focus(field); }

    void rebuildFortList();
    // Selects row 0 and makes its site current (without refilling the controls).
    void selectFirstRow();
    // Shows region k, as a click on its row does.
    void showRecord(int k);

    void ListView_FortSelectItem(int row);
    void Btn_MConfirm7Click();
    void Btn_MCancel7Click();
    void Btn_BestFortClick();
    // The campaign changed: the rows it touched show it (the list keeping
    // its order and selection), and so do the controls of the current site
    // the player has not changed.
    void showChange(const ImageChange& change);

    // Whether a number box shows other than the record it was filled from.
    bool hasUnconfirmedEdits() const;

private:
    const std::vector<ui::FieldBox>& numberBoxes() const { return bound_.boxes(); }
    QString facilityText(int sort) const;
    QStringList fortRow(int k) const;
    // The confirm's stores, once every number box has been checked.
    bool storeFort(SaveImage& img, int k);

    SaveDocument& doc_;
    ReportList* list_;
    QComboBox* group_;   // a corps chooser: the document fills it
    QComboBox* sort_;
    ui::BoundBoxes bound_;  // the number boxes, bound by kFortBindings
    QComboBox* names_;
};
