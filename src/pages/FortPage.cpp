#include "pages/FortPage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
FortPage::FortPage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet3");
}

void FortPage::RebuildFortList() {}
void FortPage::SelectFirstRow() {}
void FortPage::Btn_MCancel7Click() {}
