// The person page's officer cards: export to a file, import after a preview.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

#include "cards/CardImport.h"
#include "document/SaveDocument.h"
#include "pages/PersonPage.h"
#include "widgets/PageCommon.h"

// Exports only with a loaded campaign and a current person in range. Unconfirmed box edits are not
// part of the card, so the player is asked before exporting without them.
void PersonPage::Btn_ExportCardClick() {
    const int p = doc_.state().CurrentPerson;
    if (!doc_.isLoaded() || p < 0 || p >= kPersonCount) return;
    // A card holds what the campaign holds, not what the boxes show.
    if (hasUnconfirmedEdits() &&
        !ui::askYesNo(this, tr("这名武将还有未确认的修改，它们不会写入武将卡。仍然导出吗？")))
        return;
    QString chosen;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("ExportCardDialog"));
        dialog.setWindowTitle(tr("导出武将卡"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilter(tr("武将卡 (*.tnhcard)"));
        dialog.setDefaultSuffix(QStringLiteral("tnhcard"));
        dialog.setDirectory(cards::startFolder(doc_));
        // Proposes a file name made from the person's name, in the document's starting folder.
        dialog.selectFile(cards::cardFileName(doc_.PersonName(p)));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = dialog.selectedFiles().first();
    }
    QString message;
    bool withPicture = false;
    // On failure the writer leaves its reason in message. On success withPicture tells whether a
    // portrait image went in, and the closing message adds a note when it did not.
    if (!cards::writeCardFile(doc_.image(), p, doc_.portraitArchive(), chosen, message, &withPicture)) {
        ui::showMessage(this, message);
        return;
    }
    ui::showMessage(this, tr("已把武将 %1 导出为武将卡：\n%2%3")
                              .arg(doc_.PersonNumberedName(p), QDir::toNativeSeparators(chosen),
                                   withPicture ? QString()
                                               : tr("\n（没有游戏的头像文件，武将卡中只有头像编号，没有图片。）")));
}

// Needs only a loaded campaign; the person check is made in importCardFile, which also serves
// other callers.
void PersonPage::Btn_ImportCardClick() {
    if (!doc_.isLoaded()) return;
    QString chosen;
    {
        QFileDialog dialog(this);
        dialog.setObjectName(QStringLiteral("ImportCardDialog"));
        dialog.setWindowTitle(tr("导入武将卡"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters({tr("武将卡 (*.tnhcard)"), tr("所有文件 (*)")});
        dialog.setDirectory(cards::startFolder(doc_));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        chosen = dialog.selectedFiles().first();
    }
    importCardFile(chosen);
}

// The card is read first, so an unreadable file is reported before the player is asked about
// unconfirmed edits.
void PersonPage::importCardFile(const QString& path) {
    const int p = doc_.state().CurrentPerson;
    if (!doc_.isLoaded() || p < 0 || p >= kPersonCount) return;
    cards::CardFile card;
    QString message;
    if (!cards::readCardFile(path, card, message)) {
        ui::showMessage(this, message);
        return;
    }
    // The import shows the person anew: what was typed and not confirmed would be lost.
    if (hasUnconfirmedEdits() &&
        !ui::askYesNo(this, tr("这名武将还有未确认的修改，导入武将卡后它们将被放弃。继续吗？")))
        return;
    bool imported = false;
    {
        // The preview dialog does the import itself; the page only learns afterwards whether it
        // happened.
        TForm_ImportCard dialog(doc_, p, card, this);
        dialog.exec();
        imported = dialog.imported();
    }
    // Only a completed import refills the page from the image, which drops the unconfirmed edits
    // the player agreed to lose.
    if (imported) FillPersonPage();
}
