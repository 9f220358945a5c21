#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet3 of the main window.
class FortPage : public QWidget {
    Q_OBJECT
public:
    explicit FortPage(TForm_Main& main, QWidget* parent = nullptr);

    void RebuildFortList();
    void SelectFirstRow();
    void Btn_MCancel7Click();

private:
    TForm_Main& main_;
};
