#pragma once

#include <QWidget>

class TForm_Main;

// The page TabSheet8 of the main window.
class ArmyPage : public QWidget {
    Q_OBJECT
public:
    explicit ArmyPage(TForm_Main& main, QWidget* parent = nullptr);

    void RebuildArmyCityList();
    void RebuildUnitList();
    // The selections a load ends with: city 0's garrison listed, troop 0 current,
    // the first field unit (if any) current.
    void SelectAfterLoad();
    // Lists city c's garrison as a click on its row would.
    void SelectCity(int c);
    void Btn_MCanel5Click();

private:
    TForm_Main& main_;
};
