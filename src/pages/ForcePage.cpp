#include "pages/ForcePage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
ForcePage::ForcePage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet5");
}

void ForcePage::BuildForceLists() {}
void ForcePage::BuildCorpsLists() {}
void ForcePage::SelectFirstRows() {}
void ForcePage::Btn_MCancel6Click() {}
void ForcePage::Btn_MCancel8Click() {}
