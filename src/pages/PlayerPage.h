#pragma once

#include <QWidget>
#include <vector>

#include "document/ImageChange.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"

class SaveDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// The page TabSheet7 of the main window: the player's person, the calendar,
// money, experience, records and the spy flag.
class PlayerPage : public QWidget {
    Q_OBJECT
public:
    explicit PlayerPage(SaveDocument& doc, QWidget* parent = nullptr);
    // The changes list's jump to a field: the field's box takes the focus
    // (false when the page has no box for it).
    bool focusField(const Field* field) const { return bound_.focus(field); }

    void FillPlayerPage();
    void ConfirmPlayerPage();
    void ComboBox_PlayerChange();
    void Btn_TimeBackClick();
    void Button2Click();

    // Whether a box shows other than the game state (the date boxes another date).
    bool hasUnconfirmedEdits() const;

    // The campaign changed: the title and face follow the player's person
    // (a rename, a new face), and the controls the player has not changed
    // show the game state as it is now.
    void showChange(const ImageChange& change);

private:
    const std::vector<ui::FieldBox>& numberBoxes() const { return bound_.boxes(); }
    void showPortraitOf(int person);
    void showTitle();
    // The date the counter gives, in the three date boxes where untouched
    // (all three with `whole`).
    void showDate(bool whole);
    // The confirm's stores, once every box has been checked.
    bool storePlayerPage(SaveImage& img);

    SaveDocument& doc_;
    QGroupBox* groupPlayer_ = nullptr;
    QComboBox* comboPlayer_ = nullptr;
    QLabel* imagePlayer_ = nullptr;
    QLineEdit* editYear_ = nullptr;
    QLineEdit* editMonth_ = nullptr;
    QLineEdit* editDay_ = nullptr;
    QString shownDate_[3];  // what the date boxes were given, to tell a typed date
    ui::BoundBoxes bound_;  // the number boxes, bound by the page's tables
    QLineEdit* editMoney_ = nullptr;
    QLineEdit* editChenQing_ = nullptr;
    QLineEdit* editExp_[13] = {};
    QLineEdit* editRecord_[9] = {};   // 战斗, 一骑, 舌战: 回数, 胜利, 连胜 each
    QCheckBox* checkSpy_ = nullptr;
};
