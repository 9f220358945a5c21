// The window's save session: the question before work is lost, open, reload,
// save (after a review when asked) and the restore from the backup history.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <algorithm>

#include "app/ChangesDialog.h"
#include "app/RestoreDialog.h"
#include "app/Saveeditor.h"
#include "app/WindowText.h"
#include "pages/ArmyPage.h"
#include "pages/CityPage.h"
#include "pages/ForcePage.h"
#include "pages/FortPage.h"
#include "pages/ItemPage.h"
#include "pages/PersonPage.h"
#include "pages/PlayerPage.h"
#include "save/BackupHistory.h"
#include "save/SaveFile.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"

using windowtext::fileNameOf;
using windowtext::noFileMessage;
using windowtext::unsavedQuestion;
using windowtext::whyRefused;

namespace windowtext {

// Cuts at the last separator of either kind. With no separator, both searches give -1 and the
// whole path is returned. Example: C:\games/Save001.tnh gives Save001.tnh.
QString fileNameOf(const QString& path) {
    const int cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(cut + 1);
}

// Turns a read or write status into the reason shown in message boxes. The size messages read the
// file's size from disk again when they are built. Ok gives an empty string.
QString whyRefused(SaveIoStatus status, const QString& path) {
    switch (status) {
    case SaveIoStatus::NotFound: return QCoreApplication::translate("windowtext", "文件不存在。");
    case SaveIoStatus::OpenFailed:
        return QCoreApplication::translate("windowtext", "无法打开该文件（可能没有读写权限，或文件正被其它程序使用）。");
    case SaveIoStatus::NotRegular:
        return QCoreApplication::translate("windowtext", "这不是普通文件（可能是文件夹、管道或设备），不能作为存档打开。");
    case SaveIoStatus::LinkLoop: return QCoreApplication::translate("windowtext", "无法打开该文件：符号链接构成了循环。");
    case SaveIoStatus::TooLarge:
        return QCoreApplication::translate("windowtext", "文件有 %1 字节，超过了 64 MiB，这不是天衡录的存档文件。")
            .arg(QFileInfo(path).size());
    case SaveIoStatus::Changed: return QCoreApplication::translate("windowtext", "存档文件在保存过程中被其它程序修改了。");
    case SaveIoStatus::VerifyFailed: return QCoreApplication::translate("windowtext", "写入后读回的内容与应写入的不一致。");
    case SaveIoStatus::TooShort:
        return QCoreApplication::translate("windowtext", "文件只有 %1 字节，存档文件至少应有 %2 字节，这不是天衡录的存档文件。")
            .arg(QFileInfo(path).size())
            .arg(kSaveMinSize);
    case SaveIoStatus::ReadFailed: return QCoreApplication::translate("windowtext", "读取文件时出错。");
    case SaveIoStatus::WriteFailed: return QCoreApplication::translate("windowtext", "写入文件时出错。");
    case SaveIoStatus::Ok: break;
    }
    return {};
}

}  // namespace windowtext

// ---- open, reload, save -------------------------------------------------

QStringList TForm_Main::pagesWithUnconfirmedEdits() const {
    // Pairs each page with whether it holds typed but unconfirmed values. A listed tab's text is
    // trimmed, and its && (an escaped ampersand in a tab label) becomes & again.
    const std::pair<QWidget*, bool> pages[] = {
        {playerPage_, playerPage_->hasUnconfirmedEdits()}, {personPage_, personPage_->hasUnconfirmedEdits()},
        {itemPage_, itemPage_->hasUnconfirmedEdits()},     {cityPage_, cityPage_->hasUnconfirmedEdits()},
        {forcePage_, forcePage_->hasUnconfirmedEdits()},   {armyPage_, armyPage_->hasUnconfirmedEdits()},
        {fortPage_, fortPage_->hasUnconfirmedEdits()}};
    QStringList names;
    for (const auto& [page, unconfirmed] : pages)
        if (unconfirmed) names << pageControl_->tabText(pageControl_->indexOf(page)).trimmed().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return names;
}

// Returns true when the caller may go on and lose the current state. Unconfirmed edits alone give
// a Discard or Cancel question. Document changes give Save, Don't Save or Cancel, with the
// unconfirmed pages listed under the question. Cancel is both the default and the Escape button in
// each box.
bool TForm_Main::maybeSave() {
    // Typed but unconfirmed values are work too: the question names their pages.
    QStringList lines;
    for (const QString& page : pagesWithUnconfirmedEdits()) lines << tr("%1 页还有未确认的修改").arg(page);
    const bool modified = document_->isModified();
    if (!modified && lines.isEmpty()) return true;
    if (!modified) {
        lines << tr("是否放弃这些修改？");
        QMessageBox box(QMessageBox::Warning, ui::appTitle(), lines.join('\n'),
                        QMessageBox::Discard | QMessageBox::Cancel, this);
        box.button(QMessageBox::Discard)->setText(tr("放弃"));
        box.button(QMessageBox::Cancel)->setText(tr("取消"));
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Discard;
    }
    lines.prepend(unsavedQuestion());
    QMessageBox box(QMessageBox::Warning, ui::appTitle(), lines.join('\n'),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(tr("保存"));
    box.button(QMessageBox::Discard)->setText(tr("不保存"));
    box.button(QMessageBox::Cancel)->setText(tr("取消"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: {
        bool reloaded = false;
        // When the file changed on disk, overwriting carries on to the save, reloading gives true
        // only if the reload worked, and cancelling stops what asked.
        if (!confirmNewerOnDisk(&reloaded)) return reloaded;  // reloaded: the changes are given up
        // A save from this question is a save like any other: reviewed when
        // the player asked for that; cancelling it cancels what asked.
        return reviewAccepted() && WriteSaveFile();
    }
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void TForm_Main::Menu_OpenClick() {
    if (!maybeSave()) return;
    chooseAndOpen();
}

// An accepted dialog with a file opens it. Otherwise only the caption is refreshed.
void TForm_Main::chooseAndOpen() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(tr("天衡录存档文件 (Save???.tnh)"));
    // Match Save001.tnh, SAVE001.TNH and save001.tnh alike.
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
    dialog.setOption(QFileDialog::DontUseNativeDialog, false);
    const QString start = openDialogFolder();
    if (!start.isEmpty()) dialog.setDirectory(start);
    QString chosen;
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().first();
    if (!chosen.isEmpty()) OpenSaveFile(chosen);
    else updateCaption();
}

void TForm_Main::OpenSaveFile(const QString& path) {
    // The whole file is read first: only a complete read changes the path,
    // the state, the image, the pages and the caption.
    auto fresh = readSave(path, tr("无法打开存档文件：\n%1\n\n%2"));
    if (!fresh) {
        updateCaption();
        return;
    }
    // Order after a complete read: path, reset editor state, the new image, caption, then the
    // recent list.
    document_->state().SavePath = path;
    ResetEditorState();
    adoptImage(std::move(fresh));
    updateCaption();
    rememberRecent(path);
    // A save in the game's folder tells where the game is, when nothing else has.
    if (!gameFolderKnown()) adoptGameFolderOfSave(path);
}

// With a path, the file is read again; a failed read keeps the current image and page. Without a
// path, LoadSaveFile tells the player and offers the open dialog. Both cases then show the player
// page, unless the reload failed.
void TForm_Main::R1Click() {
    if (!maybeSave()) return;
    if (!document_->state().SavePath.isEmpty()) {
        if (!reloadSave()) return;
    } else {
        LoadSaveFile();
    }
    ShowPage(PlayerTab);
}

void TForm_Main::LoadSaveFile() {
    if (document_->state().SavePath.isEmpty()) {
        ui::showMessage(this, noFileMessage());
        chooseAndOpen();
        return;
    }
    if (auto fresh = readSave(document_->state().SavePath, tr("无法读取存档文件：\n%1\n\n%2")))
        adoptImage(std::move(fresh));
}

// Returns null after showing `failure`, filled with the native path and the reason. On success the
// bytes are decoded into the copy. readPrint_ keeps the fingerprint of what was read, and
// adoptImage later makes it diskPrint_, so a failed read never changes diskPrint_.
std::unique_ptr<SaveImage> TForm_Main::readSave(const QString& path, const QString& failure) {
    // A copy, so that fields a load does not fill keep their values.
    auto fresh = std::make_unique<SaveImage>(image());
    std::vector<std::uint8_t> bytes;
    const SaveIoStatus status = readSaveFile(toFsPath(path), bytes);
    if (status != SaveIoStatus::Ok) {
        ui::showMessage(this, failure.arg(QDir::toNativeSeparators(path), whyRefused(status, path)));
        return nullptr;
    }
    loadImageFromBytes(bytes.data(), *fresh);
    readPrint_ = fingerprintOf(toFsPath(path), bytes);
    return fresh;
}

bool TForm_Main::reloadSave() {
    auto fresh = readSave(document_->state().SavePath, tr("无法重新载入存档文件：\n%1\n\n%2"));
    if (!fresh) return false;
    ResetEditorState();
    adoptImage(std::move(fresh));
    return true;
}

// diskPrint_ is taken from the last read before the document adopts the image. The later on-disk
// check then compares the file with the one this image came from.
void TForm_Main::adoptImage(std::unique_ptr<SaveImage> fresh) {
    diskPrint_ = readPrint_;
    document_->adoptLoadedImage(*fresh);
    RefreshAllPages();
    playerPage_->FillPlayerPage();
}

// Steps, in order: open the writer (a failure writes nothing), write the .bak copy, add the file's
// original bytes to the history, ask whether to go on if either failed, then commit. Only after Ok
// is the document marked saved and the fingerprint taken from the bytes written. The next
// confirmNewerOnDisk then compares against this save, not the earlier load.
bool TForm_Main::WriteSaveFile() {
    if (document_->state().SavePath.isEmpty()) {
        ui::showMessage(this, noFileMessage());
        chooseAndOpen();
        return false;
    }
    const QString path = document_->state().SavePath;
    const QString native = QDir::toNativeSeparators(path);
    SaveWriter writer(toFsPath(path));
    const SaveIoStatus status = writer.open();
    if (status != SaveIoStatus::Ok) {
        ui::showMessage(this, tr("无法保存到存档文件：\n%1\n\n%2\n\n没有写入任何内容。").arg(native, whyRefused(status, path)));
        return false;
    }
    const QString backup = native + QStringLiteral(".bak");
    // The backups are on the disk before the first byte of the save is written.
    const bool backedUp = writer.writeBackup();
    const auto& before = writer.original();
    // kept is true when addToHistory returned a non-empty path, so the bytes that were on disk
    // before this save are in the history folder.
    const bool kept = !addToHistory(toFsPath(path), before.data(), before.size(), std::time(nullptr)).empty();
    // With no .bak, only this question is asked; the question about the history follows only when
    // the .bak was written.
    if (!backedUp &&
        !ui::askYesNo(this, tr("无法创建备份文件：\n%1\n\n是否在没有备份的情况下继续保存？").arg(backup))) {
        return false;
    }
    if (backedUp && !kept &&
        !ui::askYesNo(this, tr("无法在备份历史中保存本次保存前的存档：\n%1\n\n是否继续保存？")
                                .arg(QDir::toNativeSeparators(QFileInfo(path).dir().filePath(
                                    QString::fromLatin1(kBackupFolderName)))))) {
        return false;
    }
    const SaveIoStatus written = writer.commit(image(), true);
    // Changed is reported like an open failure, as nothing written. The other failures say whether
    // a .bak of the earlier save exists.
    if (written == SaveIoStatus::Changed) {
        ui::showMessage(this, tr("无法保存到存档文件：\n%1\n\n%2\n\n没有写入任何内容。").arg(native, whyRefused(written, path)));
        return false;
    }
    if (written != SaveIoStatus::Ok) {
        const QString what = written == SaveIoStatus::VerifyFailed
                                 ? tr("保存失败：写入 %1 后读回的内容与应写入的不一致。").arg(native)
                                 : tr("保存失败：写入 %1 时出错。").arg(native);
        QMessageBox box(QMessageBox::Critical, ui::appTitle(),
                        backedUp ? what + tr("\n\n保存前的存档保存在 %1 中。").arg(backup)
                                 : what + tr("\n\n本次保存没有备份文件。"),
                        QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    document_->markSaved();
    diskPrint_ = fingerprintOf(toFsPath(path), writer.saved());
    rememberRecent(path);
    statusBar()->showMessage(backedUp ? tr("已保存 %1（备份：%2）").arg(native, backup)
                                      : tr("已保存 %1（未备份）").arg(native));
    return true;
}

void TForm_Main::Menu_SaveClick() {
    if (!confirmNewerOnDisk()) return;
    if (!reviewAccepted()) return;
    WriteSaveFile();
}

// Reviews only when the menu option is checked and a file is open, comparing the document's
// baseline with the current image. A cancelled review returns false and stops the save.
bool TForm_Main::reviewAccepted() {
    if (!reviewAction_->isChecked() || document_->state().SavePath.isEmpty()) return true;
    TForm_Changes dialog(document_->baseline(), image(), TForm_Changes::Mode::ReviewBeforeSave, QString(), this);
    return runChangesDialog(dialog);
}

// Returns true when no file is open, the file still matches the fingerprint of the last read or
// save, or the player chooses to overwrite. Reload and cancel both return false. *reloaded is set
// only when the reload succeeded.
bool TForm_Main::confirmNewerOnDisk(bool* reloaded) {
    if (reloaded) *reloaded = false;
    const QString path = document_->state().SavePath;
    if (path.isEmpty() || !changedOnDisk(diskPrint_, toFsPath(path))) return true;
    QMessageBox box(QMessageBox::Warning, ui::appTitle(), tr("存档文件在载入后已被其它程序修改。"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(tr("覆盖"));
    box.button(QMessageBox::Discard)->setText(tr("重新载入"));
    box.button(QMessageBox::Cancel)->setText(tr("取消"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return true;
    case QMessageBox::Discard:
        // The editor's changes give way to what the file holds now.
        if (reloadSave() && reloaded) *reloaded = true;
        return false;
    default: return false;
    }
}

// The dialog compares each backup with the document's image as it is now. Values taken from a
// backup go through TakeValues while the dialog is still open. After a backup is chosen, the
// player confirms, and maybeSave may save or drop the current work before restoreBackup writes the
// save. Each failing status leaves the save unchanged and returns at once; success reloads the
// file and shows the player page.
void TForm_Main::Menu_RestoreClick() {
    const QString save = document_->state().SavePath;
    if (save.isEmpty()) {
        ui::showMessage(this, noFileMessage());
        return;
    }
    const std::vector<BackupEntry> backups = listBackups(toFsPath(save));
    if (backups.empty()) {
        ui::showMessage(this, tr("没有找到 %1 的备份。").arg(fileNameOf(save)));
        return;
    }
    QString chosen;
    {
        // Against what the editor holds, unsaved edits included: what 采用所选 changes.
        TForm_Restore dialog(backups, document_->image(), this);
        dialog.allowTakingValues(
            [this](const SaveImage& backup, const std::vector<Difference>& chosen) { TakeValues(backup, chosen); });
        if (dialog.exec() == QDialog::Accepted) chosen = dialog.ChosenBackup;
    }
    if (chosen.isEmpty()) return;
    if (!ui::askYesNo(this, tr("用备份\n%1\n覆盖存档 %2 并重新载入？\n\n当前的存档文件会先保存到备份历史中。")
                                .arg(QDir::toNativeSeparators(chosen), fileNameOf(save))))
        return;
    if (!maybeSave()) return;
    switch (restoreBackup(toFsPath(save), toFsPath(chosen), std::time(nullptr))) {
    case RestoreStatus::Ok: break;
    case RestoreStatus::BackupUnreadable:
        ui::showMessage(this, tr("无法读取备份文件，存档没有改变。"));
        return;
    case RestoreStatus::HistoryFailed:
        ui::showMessage(this, tr("无法把当前存档保存到备份历史中，存档没有改变。"));
        return;
    case RestoreStatus::WriteFailed:
        ui::showMessage(this, tr("写入存档文件时出错，存档没有改变。"));
        return;
    }
    if (reloadSave()) ShowPage(PlayerTab);
    statusBar()->showMessage(tr("已从备份恢复 %1").arg(QDir::toNativeSeparators(save)));
}
