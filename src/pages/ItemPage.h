#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "document/ImageChange.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"

class SaveDocument;
class ReportList;
class ClickLabel;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The page TabSheet6 of the main window: the 200 treasures, edited one at a
// time, and three buttons that hand many treasures to one person at once.
class ItemPage : public QWidget {
    Q_OBJECT
public:
    explicit ItemPage(SaveDocument& doc, QWidget* parent = nullptr);
    // The changes list's jump to a field: the field's box takes the focus
    // (false when the page has no box for it).
    bool focusField(const Field* field) const { return bound_.focus(field); }

    void rebuildItemList();
    // The campaign changed: the rows it touched show it (the list keeping
    // its order and selection), and so do the controls of the current
    // treasure the player has not changed.
    void showChange(const ImageChange& change);
    // Selects row 0 and makes its treasure current (without refilling the controls).
    void selectFirstRow();
    // Shows treasure k, as a click on its row does.
    void showRecord(int k);

    void ListView_ItemSelectItem(int row);
    void Btn_MConfirm3Click();
    void Btn_MCanel3Click();
    void Btn_AllItemClick();
    void Btn_AllThisItemClick();
    void Btn_OtherItemClick();
    void Label_ItemOwnerDblClick();

    // Whether a number box shows other than the record it was filled from.
    bool hasUnconfirmedEdits() const;

private:
    const std::vector<ui::FieldBox>& numberBoxes() const { return bound_.boxes(); }
    QString kindText(int kind) const;
    QStringList itemRow(int k) const;
    // "宝物 3.青釭剑": how the steps of this page name treasure k.
    QString subject(int k) const;
    // The confirm's stores, once every number box has been checked.
    bool storeItem(SaveImage& img, int k);
    // Writes `owner` (kNoPerson = nobody) into treasure k and its row's 拥有者 cell.
    // Hands every treasure that `match` accepts to the chosen owner.
    template <class Match>
    void giveItems(const QString& action, Match match);

    SaveDocument& doc_;
    ReportList* list_;
    ui::BoundBoxes bound_;  // the number boxes, bound by kItemBindings
    QComboBox* sort_;
    ClickLabel* ownerLabel_;
    QComboBox* owner_;
    QListWidget* names_;
};
