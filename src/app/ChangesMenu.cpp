// The window's views of differences: the changes list, 批量修改, the
// comparison with another save, taking its values, and the jump to a record.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>

#include "app/BatchDialog.h"
#include "app/ChangesDialog.h"
#include "app/Options.h"
#include "app/Saveeditor.h"
#include "app/WindowText.h"
#include "batch/FieldEdit.h"
#include "pages/ArmyPage.h"
#include "pages/CityPage.h"
#include "pages/ForcePage.h"
#include "pages/FortPage.h"
#include "pages/ItemPage.h"
#include "pages/PersonPage.h"
#include "pages/PlayerPage.h"
#include "save/SaveFile.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"

using windowtext::fileNameOf;
using windowtext::noFileMessage;
using windowtext::whyRefused;

// ---- the changes list ---------------------------------------------------------

bool TForm_Main::runChangesDialog(TForm_Changes& dialog) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const bool chosen = dialog.recordChosen();
    const RecordKind kind = dialog.chosenKind();
    const int record = dialog.chosenRecord();
    const Field* field = dialog.chosenField();
    dialog.hide();
    if (chosen) {
        ShowRecord(kind, record);
        focusField(field);
    }
    return accepted;
}

void TForm_Main::Menu_ChangesClick() {
    TForm_Changes dialog(document_->baseline(), image(), TForm_Changes::Mode::View, QString(), this);
    runChangesDialog(dialog);
}

void TForm_Main::Menu_BatchClick() {
    if (!document_->isLoaded()) {
        ui::showMessage(this, noFileMessage());
        return;
    }
    TForm_Batch dialog(*document_, this);
    dialog.exec();
}

void TForm_Main::Menu_ReviewBeforeSaveClick(bool checked) {
    if (!writeOption(QLatin1String(kOptionReviewBeforeSave), checked))
        statusBar()->showMessage(tr("无法保存选项：设置文件夹不可写。"));
}

void TForm_Main::Menu_CompareClick() {
    if (document_->state().SavePath.isEmpty()) {
        ui::showMessage(this, noFileMessage());
        return;
    }
    QString chosen;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("CompareDialog"));
        dialog.setWindowTitle(tr("与其它存档比较"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setDirectory(QFileInfo(document_->state().SavePath).absolutePath());
        // The backups count too: comparing with the .bak is the usual case.
        dialog.setNameFilters({tr("天衡录存档文件及备份 (Save???.tnh Save???.tnh.bak)"),
                               tr("所有文件 (*)")});
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (!chosen.isEmpty()) CompareWithFile(chosen);
}

void TForm_Main::CompareWithFile(const QString& path) {
    auto other = std::make_unique<SaveImage>();
    const SaveIoStatus status = loadSaveImage(toFsPath(path), *other);
    if (status != SaveIoStatus::Ok) {
        ui::showMessage(this, tr("无法读取存档文件：\n%1\n\n%2").arg(QDir::toNativeSeparators(path), whyRefused(status, path)));
        return;
    }
    // The spy request is the editor's, not the file's: the image now is
    // compared as what a save would make of it.
    other->SpyFlag = image().SpyFlag;
    TForm_Changes dialog(*other, image(), TForm_Changes::Mode::Compare, fileNameOf(path), this);
    dialog.allowTakingValues([&](const std::vector<Difference>& chosen) { TakeValues(*other, chosen); });
    runChangesDialog(dialog);
}

void TForm_Main::TakeValues(const SaveImage& other, const std::vector<Difference>& chosen) {
    // Only what a save writes: a value the file keeps as it is would change nothing.
    std::vector<Difference> taken;
    for (const Difference& d : chosen)
        if (d.field->storage == Storage::Written) taken.push_back(d);
    if (taken.empty()) {
        ui::showMessage(this, tr("所选的项目不写入存档，没有采用。"));
        return;
    }
    const bool stored = document_->edit(tr("采用其它存档的值"), tr("%1 项").arg(taken.size()), [&](SaveImage& img) {
        for (const Difference& d : taken) copyField(img, other, *d.field, d.record);
        return true;
    });
    if (stored) document_->showImageAgain();
}

void TForm_Main::focusField(const Field* field) {
    // Only pages whose boxes are bound by a table know their fields' boxes.
    if (!field) return;
    if (!personPage_->focusField(field) && !cityPage_->focusField(field) && !armyPage_->focusField(field) &&
        !fortPage_->focusField(field) && !itemPage_->focusField(field))
        playerPage_->focusField(field);
}

void TForm_Main::ShowRecord(RecordKind kind, int index) {
    switch (kind) {
    case RecordKind::Person:
        document_->selectPerson(index);
        ShowPage(PersonTab);
        break;
    case RecordKind::Force:
        ShowPage(ForceTab);
        forcePage_->showForceRecord(index);
        break;
    case RecordKind::Corps:
        ShowPage(ForceTab);
        forcePage_->showCorpsRecord(index);
        break;
    case RecordKind::City:
        ShowPage(CityTab);
        cityPage_->showRecord(index);
        break;
    case RecordKind::Troop:
        ShowPage(ArmyTab);
        armyPage_->showTroopRecord(index);
        break;
    case RecordKind::Unit:
        ShowPage(ArmyTab);
        armyPage_->showUnitRecord(index);
        break;
    case RecordKind::Item:
        ShowPage(ItemTab);
        itemPage_->showRecord(index);
        break;
    case RecordKind::Fort:
        ShowPage(FortTab);
        fortPage_->showRecord(index);
        break;
    case RecordKind::Game:
        ShowPage(PlayerTab);
        break;
    }
}
