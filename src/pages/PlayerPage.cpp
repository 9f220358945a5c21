#include "pages/PlayerPage.h"

#include "app/Saveeditor.h"

// TODO(page): stub
PlayerPage::PlayerPage(TForm_Main& main, QWidget* parent) : QWidget(parent), main_(main) {
    setObjectName("TabSheet7");
}

void PlayerPage::FillPlayerPage() {}
void PlayerPage::ConfirmPlayerPage() {}
void PlayerPage::ComboBox_PlayerChange() {}
