#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet6 of the main window.
class ItemPage : public QWidget {
    Q_OBJECT
public:
    explicit ItemPage(TForm_Main& main, QWidget* parent = nullptr);

    void RebuildItemList();
    void SelectFirstRow();
    void Btn_MCanel3Click();

private:
    TForm_Main& main_;
};
