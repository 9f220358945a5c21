// 文件 › 导出武将包… and 导入武将包… (and a pack dropped on the window).
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStatusBar>

#include "app/Saveeditor.h"
#include "app/WindowText.h"
#include "cards/CardImport.h"
#include "cards/PackDialogs.h"
#include "document/SaveDocument.h"
#include "widgets/PageCommon.h"

using windowtext::noFileMessage;

// Export needs a loaded save. After the dialog is accepted, the status bar gives how many people
// it chose and the file it wrote.
void TForm_Main::Menu_ExportPackClick() {
    if (!document_->isLoaded()) {
        ui::showMessage(this, noFileMessage());
        return;
    }
    TForm_ExportPack dialog(*document_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    statusBar()->showMessage(tr("已导出武将包：%1 人 → %2")
                                 .arg(dialog.chosen().size())
                                 .arg(QDir::toNativeSeparators(dialog.writtenPath())));
}

void TForm_Main::Menu_ImportPackClick() {
    if (!document_->isLoaded()) {
        ui::showMessage(this, noFileMessage());
        return;
    }
    // The file dialog lives in its own scope, so it is destroyed before the pack is read and
    // previewed.
    QString chosen;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("OpenPackDialog"));
        dialog.setWindowTitle(tr("导入武将包"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({tr("武将包 (*.tnhpack)"), tr("所有文件 (*)")});
        dialog.setDirectory(cards::startFolder(*document_));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = dialog.selectedFiles().first();
    }
    ImportPackFile(chosen);
}

// The menu and a pack dropped on the window both come here, so this checks again that a save is
// loaded. The pack is read first; a read failure shows its message. It is then planned against the
// current image, passing nullptr and whether a portrait archive is open. Only a pack that both
// reads and plans reaches TForm_ImportPack.
void TForm_Main::ImportPackFile(const QString& path) {
    if (!document_->isLoaded()) {
        ui::showMessage(this, tr("请先打开存档，再导入武将包。"));
        return;
    }
    cards::PackFile pack;
    QString message;
    if (!cards::readPackFile(path, pack, message)) {
        ui::showMessage(this, message);
        return;
    }
    // Refused before the preview when it cannot land: too few free slots or unused portraits.
    cards::PackPlan plan;
    std::string why;
    if (!cards::planPack(pack.pack, document_->image(), nullptr, document_->portraitArchive() != nullptr, plan, why)) {
        ui::showMessage(this, tr("不能导入“%1”：\n%2").arg(QFileInfo(path).fileName(), QString::fromStdString(why)));
        return;
    }
    TForm_ImportPack dialog(*document_, pack, this);
    dialog.exec();
}
