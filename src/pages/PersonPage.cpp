#include "pages/PersonPage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
PersonPage::PersonPage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet2");
}

void PersonPage::FillPersonPage() {}
void PersonPage::ConfirmPersonPage() {}
void PersonPage::Btn_MCancel2Click() {}
void PersonPage::Btn_MConfirm2Click() {}
