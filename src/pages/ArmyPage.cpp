#include "pages/ArmyPage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
ArmyPage::ArmyPage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet8");
}

void ArmyPage::RebuildArmyCityList() {}
void ArmyPage::RebuildUnitList() {}
void ArmyPage::SelectAfterLoad() {}
void ArmyPage::SelectCity(int) {}
void ArmyPage::Btn_MCanel5Click() {}
