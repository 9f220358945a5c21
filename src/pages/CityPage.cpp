#include "pages/CityPage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
CityPage::CityPage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet4");
}

void CityPage::RebuildCityList() {}
void CityPage::SelectFirstRow() {}
void CityPage::Btn_MCancel4Click() {}
