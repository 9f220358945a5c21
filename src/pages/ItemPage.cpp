#include "pages/ItemPage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
ItemPage::ItemPage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet6");
}

void ItemPage::RebuildItemList() {}
void ItemPage::SelectFirstRow() {}
void ItemPage::Btn_MCanel3Click() {}
