#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet4 of the main window.
class CityPage : public QWidget {
    Q_OBJECT
public:
    explicit CityPage(TForm_Main& main, QWidget* parent = nullptr);

    void RebuildCityList();
    void SelectFirstRow();
    void Btn_MCancel4Click();

private:
    TForm_Main& main_;
};
