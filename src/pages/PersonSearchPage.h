#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet1 of the main window.
class PersonSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonSearchPage(TForm_Main& main, QWidget* parent = nullptr);

    void RebuildPersonList();
    void RunPersonSearch();
    void ReturnPick();
    // Selects the row at `position` as a click would (sets CurrentPerson, fills the person page).
    void SelectPersonRow(int position);
    // Page shown: Btn_Go caption follows LookupMode.
    void PageShown();

private:
    TForm_Main& main_;
};
