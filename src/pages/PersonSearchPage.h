#pragma once

#include <QStringList>
#include <QWidget>

class SaveDocument;
class QLabel;
class QLineEdit;
class QPushButton;
class ReportList;

// The page TabSheet1 of the main window: the person roster, its search, and
// the hand-back of a person picked for another page.
class PersonSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonSearchPage(SaveDocument& doc, QWidget* parent = nullptr);

    void RebuildPersonList();
    void RunPersonSearch();
    void ReturnPick();
    // Selects the row at `position` as a click would (sets CurrentPerson, fills the person page).
    void selectPersonRow(int position);
    // Page shown: Btn_Go caption and the look-up line follow LookupMode.
    void pageShown();
    // Esc: a pending look-up ends and its page is shown again, unchanged.
    void cancelLookup();

    // The 22 cell texts of person k's row, as the list shows them.
    QStringList personCells(int k) const;
    // Rewrites the cells of the listed rows (of `person` only, if given) from
    // the image, in place: order, selection and the 姓名 column stay (names
    // change only with a load).
    void refreshListedCells(int person = -1);

    ReportList* list() const { return list_; }
    // Before a campaign is shown: the six value criteria start out empty
    // (the name typed stays).
    void emptyBoxes();

private:
    void ListView_PrsnSelect(int row);

    SaveDocument& doc_;
    ReportList* list_ = nullptr;
    QLineEdit* editName_ = nullptr;
    QLineEdit* editValue_[6] = {};
    QPushButton* btnGo_ = nullptr;
    QLabel* lookupHint_ = nullptr;
    QStringList genders_, ranks_, enter_, live_, cities_;
};
