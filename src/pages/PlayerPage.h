#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet7 of the main window.
class PlayerPage : public QWidget {
    Q_OBJECT
public:
    explicit PlayerPage(TForm_Main& main, QWidget* parent = nullptr);

    void FillPlayerPage();
    void ConfirmPlayerPage();
    void ComboBox_PlayerChange();

private:
    TForm_Main& main_;
};
