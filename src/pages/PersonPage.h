#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet2 of the main window.
class PersonPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonPage(TForm_Main& main, QWidget* parent = nullptr);

    void FillPersonPage();
    void ConfirmPersonPage();
    // The private-troop box: reload and commit (Btn_MCancel2 / Btn_MConfirm2).
    void Btn_MCancel2Click();
    void Btn_MConfirm2Click();

private:
    TForm_Main& main_;
};
