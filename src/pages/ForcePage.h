#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet5 of the main window.
class ForcePage : public QWidget {
    Q_OBJECT
public:
    explicit ForcePage(TForm_Main& main, QWidget* parent = nullptr);

    void BuildForceLists();
    // Also refills the corps choosers of the person, city and fort pages.
    void BuildCorpsLists();
    // Selects row 0 of the force, relation and corps lists.
    void SelectFirstRows();
    void Btn_MCancel6Click();
    void Btn_MCancel8Click();

private:
    TForm_Main& main_;
};
