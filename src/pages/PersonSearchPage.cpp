#include "pages/PersonSearchPage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
PersonSearchPage::PersonSearchPage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet1");
}

void PersonSearchPage::RebuildPersonList() {}
void PersonSearchPage::RunPersonSearch() {}
void PersonSearchPage::ReturnPick() {}
void PersonSearchPage::SelectPersonRow(int) {}
void PersonSearchPage::PageShown() {}
