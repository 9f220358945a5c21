#include "app/Saveeditor.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QApplication>
#include <utility>
#include <algorithm>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>
#include <ctime>
#include <filesystem>

#include "about/Help.h"
#include "app/BatchDialog.h"
#include "batch/FieldEdit.h"
#include "app/ChangesDialog.h"
#include "app/RestoreDialog.h"
#include "app/Options.h"
#include "pages/ArmyPage.h"
#include "pages/CityPage.h"
#include "pages/FortPage.h"
#include "pages/ForcePage.h"
#include "pages/ItemPage.h"
#include "pages/PersonPage.h"
#include "pages/PersonSearchPage.h"
#include "pages/PlayerPage.h"
#include "installdir/Installdir.h"
#include "portraits/PortraitArchive.h"
#include "save/SaveFile.h"
#include "save/ForceOps.h"
#include "save/Troops.h"
#include "widgets/FsPath.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"

namespace {

const char* const kInitialCaption = "天衡录 存档修改器 V0.8.3--听涛文化论坛--墨羽生";
const char* const kFileCaption = "天衡录 存档修改器 V0.8--听涛文化论坛--墨羽生    当前存档：";
constexpr int kRecentMax = 8;
const char* const kNoFileMessage = "请先打开一个存档文件！";
const char* const kUnsavedQuestion = "当前存档有尚未保存的修改，是否保存？";

// The part of a path after its last '/' or '\'.
QString fileNameOf(const QString& path) {
    const int cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    return path.mid(cut + 1);
}

QString whyRefused(SaveIoStatus status, const QString& path) {
    switch (status) {
    case SaveIoStatus::NotFound: return QStringLiteral("文件不存在。");
    case SaveIoStatus::OpenFailed: return QStringLiteral("无法打开该文件（可能没有读写权限，或文件正被其它程序使用）。");
    case SaveIoStatus::NotRegular: return QStringLiteral("这不是普通文件（可能是文件夹、管道或设备），不能作为存档打开。");
    case SaveIoStatus::LinkLoop: return QStringLiteral("无法打开该文件：符号链接构成了循环。");
    case SaveIoStatus::TooLarge:
        return QStringLiteral("文件有 %1 字节，超过了 64 MiB，这不是天衡录的存档文件。").arg(QFileInfo(path).size());
    case SaveIoStatus::Changed: return QStringLiteral("存档文件在保存过程中被其它程序修改了。");
    case SaveIoStatus::VerifyFailed: return QStringLiteral("写入后读回的内容与应写入的不一致。");
    case SaveIoStatus::TooShort:
        return QStringLiteral("文件只有 %1 字节，存档文件至少应有 %2 字节，这不是天衡录的存档文件。")
            .arg(QFileInfo(path).size())
            .arg(kSaveMinSize);
    case SaveIoStatus::ReadFailed: return QStringLiteral("读取文件时出错。");
    case SaveIoStatus::WriteFailed: return QStringLiteral("写入文件时出错。");
    case SaveIoStatus::Ok: break;
    }
    return {};
}

}  // namespace

TForm_Main::TForm_Main(QWidget* parent) : QMainWindow(parent), document_(new SaveDocument(this)) {
    setObjectName("Form_Main");
    setWindowTitle(QString::fromUtf8(kInitialCaption));

    buildMenu();

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName("PageControl");
    QFont tabFont(QStringLiteral("宋体"));
    tabFont.setPixelSize(12);
    pageControl_->setFont(tabFont);
    pageControl_->setUsesScrollButtons(false);
    setCentralWidget(pageControl_);

    SaveDocument& doc = *document_;
    playerPage_ = new PlayerPage(doc);
    searchPage_ = new PersonSearchPage(doc);
    personPage_ = new PersonPage(doc);
    itemPage_ = new ItemPage(doc);
    cityPage_ = new CityPage(doc);
    forcePage_ = new ForcePage(doc);
    armyPage_ = new ArmyPage(doc);
    fortPage_ = new FortPage(doc);
    // Captions keep their blanks; "&&" shows as one ampersand.
    pageControl_->addTab(playerPage_, QStringLiteral(" 玩家武将修改 "));
    pageControl_->addTab(searchPage_, QStringLiteral("   武将查找   "));
    pageControl_->addTab(personPage_, QStringLiteral("   武将修改   "));
    pageControl_->addTab(itemPage_, QStringLiteral("  宝物修改  "));
    pageControl_->addTab(cityPage_, QStringLiteral("  城市修改   "));
    pageControl_->addTab(forcePage_, QStringLiteral("势力&&军团"));
    pageControl_->addTab(armyPage_, QStringLiteral("部队&&军势"));
    pageControl_->addTab(fortPage_, QStringLiteral("  地域修改  "));
    pageControl_->setCurrentIndex(PlayerTab);
    connect(pageControl_, &QTabWidget::currentChanged, this, &TForm_Main::onPageChanged);
    connect(&doc, &SaveDocument::showPageRequested, this, &TForm_Main::ShowPage);
    connect(&doc, &SaveDocument::lookupRequested, this, [this] {
        if (pageControl_->currentIndex() == SearchTab) searchPage_->PageShown();
        else ShowPage(SearchTab);
    });
    connect(&doc, &SaveDocument::modifiedChanged, this, &TForm_Main::updateCaption);
    connect(&doc, &SaveDocument::edited, this, [this](const QString& message) { statusBar()->showMessage(message); });
    QUndoStack* history = doc.undoStack();
    for (auto changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(history, changed, this, &TForm_Main::updateUndoActions);
    for (auto changed : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(history, changed, this, &TForm_Main::updateUndoActions);
    updateUndoActions();

    statusBar();  // there from the start, so a save's message does not resize the window
    // The window can grow (the lists take the room); it never gets smaller
    // than the pages need.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(592, 447)));
    resize(minimumSize());

    OpenPortraitArchive(LookupInstallDirAtStartup(this));
    ResetEditorState();

    setAcceptDrops(true);
    qApp->installEventFilter(this);
}

TForm_Main::~TForm_Main() = default;

SaveImage& TForm_Main::image() { return document_->image(); }

void TForm_Main::buildMenu() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    file->setObjectName("Menu_File");
    auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                      void (TForm_Main::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        if (slot) connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(file, "Menu_Open", QStringLiteral("打开存档(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O), &TForm_Main::Menu_OpenClick);
    add(file, "R1", QStringLiteral("重新载入(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R), &TForm_Main::R1Click);
    add(file, "Menu_Save", QStringLiteral("保存存档(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), &TForm_Main::Menu_SaveClick);
    recentMenu_ = file->addMenu(QStringLiteral("最近打开(&J)"));
    recentMenu_->setObjectName("Menu_Recent");
    recentMenu_->menuAction()->setObjectName("Menu_Recent");
    rebuildRecentMenu();
    QAction* review = add(file, "Menu_ReviewBeforeSave", QStringLiteral("保存前查看修改"), QKeySequence(), nullptr);
    review->setCheckable(true);
    review->setChecked(ReadOption(QLatin1String(kOptionReviewBeforeSave), false).toBool());
    connect(review, &QAction::toggled, this, &TForm_Main::Menu_ReviewBeforeSaveClick);
    add(file, "Menu_Compare", QStringLiteral("与其它存档比较(&C)…"), QKeySequence(), &TForm_Main::Menu_CompareClick);
    add(file, "Menu_Restore", QStringLiteral("恢复备份(&B)…"), QKeySequence(), &TForm_Main::Menu_RestoreClick);
    file->addSeparator()->setObjectName("N1");
    QAction* exit = add(file, "Menu_Exit", QStringLiteral("退出(&X)"), QKeySequence(Qt::CTRL | Qt::Key_X), nullptr);
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
    edit->setObjectName("Menu_Edit");
    undoAction_ = add(edit, "Menu_Undo", QStringLiteral("撤销(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm_Main::Menu_UndoClick);
    redoAction_ = add(edit, "Menu_Redo", QStringLiteral("重做(&Y)"), QKeySequence(), &TForm_Main::Menu_RedoClick);
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    add(edit, "Menu_Changes", QStringLiteral("查看修改(&V)…"), QKeySequence(Qt::CTRL | Qt::Key_D),
        &TForm_Main::Menu_ChangesClick);
    add(edit, "Menu_Batch", QStringLiteral("批量修改(&B)…"), QKeySequence(Qt::CTRL | Qt::Key_B),
        &TForm_Main::Menu_BatchClick);

    QMenu* dir = menuBar()->addMenu(QStringLiteral("目录(&D)"));
    dir->setObjectName("Menu_Dir");
    add(dir, "I1", QStringLiteral("设置安装目录(&I)"), QKeySequence(), &TForm_Main::I1Click);

    QMenu* about = menuBar()->addMenu(QStringLiteral("关于(&A)"));
    about->setObjectName("Menu_About");
    add(about, "Menu_Help", QStringLiteral("关于存档修改器(&H)"), QKeySequence(Qt::CTRL | Qt::Key_H), &TForm_Main::Menu_HelpClick);
}

void TForm_Main::updateCaption() {
    // The star follows the file name itself, so the caption reads the same
    // on every platform and stays exactly as before while nothing changed.
    // (Qt looks for its "[*]" placeholder while the flag is set: title first.)
    const bool modified = document_->isModified();
    setAttribute(Qt::WA_WindowModified, false);
    setWindowTitle(QString::fromUtf8(kFileCaption) + fileNameOf(document_->state().SavePath) +
                   (modified ? QStringLiteral("*") : QString()));
    setAttribute(Qt::WA_WindowModified, modified);
}

void TForm_Main::updateUndoActions() {
    // The step's name, the access key after it as menus here write it.
    const QUndoStack* history = document_->undoStack();
    undoAction_->setEnabled(history->canUndo());
    undoAction_->setText(history->canUndo() ? QStringLiteral("撤销 %1(&U)").arg(history->undoText())
                                            : QStringLiteral("撤销(&U)"));
    redoAction_->setEnabled(history->canRedo());
    redoAction_->setText(history->canRedo() ? QStringLiteral("重做 %1(&Y)").arg(history->redoText())
                                            : QStringLiteral("重做(&Y)"));
}

// ---- undo and redo -------------------------------------------------------

void TForm_Main::Menu_UndoClick() {
    QUndoStack* history = document_->undoStack();
    if (!history->canUndo()) return;
    const QString step = history->undoText();
    document_->undo();
    statusBar()->showMessage(QStringLiteral("已撤销：") + step);
}

void TForm_Main::Menu_RedoClick() {
    QUndoStack* history = document_->undoStack();
    if (!history->canRedo()) return;
    const QString step = history->redoText();
    document_->redo();
    statusBar()->showMessage(QStringLiteral("已重做：") + step);
}

// ---- open, reload, save -------------------------------------------------

QStringList TForm_Main::pagesWithUnconfirmedEdits() const {
    const std::pair<QWidget*, bool> pages[] = {
        {playerPage_, playerPage_->hasUnconfirmedEdits()}, {personPage_, personPage_->hasUnconfirmedEdits()},
        {itemPage_, itemPage_->hasUnconfirmedEdits()},     {cityPage_, cityPage_->hasUnconfirmedEdits()},
        {armyPage_, armyPage_->hasUnconfirmedEdits()},     {fortPage_, fortPage_->hasUnconfirmedEdits()}};
    QStringList names;
    for (const auto& [page, unconfirmed] : pages)
        if (unconfirmed) names << pageControl_->tabText(pageControl_->indexOf(page)).trimmed().replace(QStringLiteral("&&"), QStringLiteral("&"));
    return names;
}

bool TForm_Main::maybeSave() {
    // Typed but unconfirmed values are work too: the question names their pages.
    QStringList lines;
    for (const QString& page : pagesWithUnconfirmedEdits()) lines << page + QStringLiteral(" 页还有未确认的修改");
    const bool modified = document_->isModified();
    if (!modified && lines.isEmpty()) return true;
    if (!modified) {
        lines << QStringLiteral("是否放弃这些修改？");
        QMessageBox box(QMessageBox::Warning, ui::AppTitle(), lines.join('\n'),
                        QMessageBox::Discard | QMessageBox::Cancel, this);
        box.button(QMessageBox::Discard)->setText(QStringLiteral("放弃"));
        box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
        box.setDefaultButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        return box.exec() == QMessageBox::Discard;
    }
    lines.prepend(QString::fromUtf8(kUnsavedQuestion));
    QMessageBox box(QMessageBox::Warning, ui::AppTitle(), lines.join('\n'),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("保存"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("不保存"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: {
        bool reloaded = false;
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

void TForm_Main::chooseAndOpen() {
    QFileDialog dialog(this);
    dialog.setObjectName("OpenDialog");
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("天衡录存档文件 (Save???.tnh)"));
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
    auto fresh = readSave(path, QStringLiteral("无法打开存档文件：\n%1\n\n%2"));
    if (!fresh) {
        updateCaption();
        return;
    }
    document_->state().SavePath = path;
    ResetEditorState();
    adoptImage(std::move(fresh));
    updateCaption();
    rememberRecent(path);
}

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
        ui::ShowMessage(this, QString::fromUtf8(kNoFileMessage));
        chooseAndOpen();
        return;
    }
    if (auto fresh = readSave(document_->state().SavePath, QStringLiteral("无法读取存档文件：\n%1\n\n%2")))
        adoptImage(std::move(fresh));
}

std::unique_ptr<SaveImage> TForm_Main::readSave(const QString& path, const QString& failure) {
    // A copy, so that fields a load does not fill keep their values.
    auto fresh = std::make_unique<SaveImage>(image());
    std::vector<std::uint8_t> bytes;
    const SaveIoStatus status = ReadSaveFile(ToFsPath(path), bytes);
    if (status != SaveIoStatus::Ok) {
        ui::ShowMessage(this, failure.arg(QDir::toNativeSeparators(path), whyRefused(status, path)));
        return nullptr;
    }
    LoadImageFromBytes(bytes.data(), *fresh);
    readPrint_ = FingerprintOf(ToFsPath(path), bytes);
    return fresh;
}

bool TForm_Main::reloadSave() {
    auto fresh = readSave(document_->state().SavePath, QStringLiteral("无法重新载入存档文件：\n%1\n\n%2"));
    if (!fresh) return false;
    ResetEditorState();
    adoptImage(std::move(fresh));
    return true;
}

void TForm_Main::adoptImage(std::unique_ptr<SaveImage> fresh) {
    diskPrint_ = readPrint_;
    document_->adoptLoadedImage(*fresh);
    RefreshAllPages();
    playerPage_->FillPlayerPage();
}

bool TForm_Main::WriteSaveFile() {
    if (document_->state().SavePath.isEmpty()) {
        ui::ShowMessage(this, QString::fromUtf8(kNoFileMessage));
        chooseAndOpen();
        return false;
    }
    const QString path = document_->state().SavePath;
    const QString native = QDir::toNativeSeparators(path);
    SaveWriter writer(ToFsPath(path));
    const SaveIoStatus status = writer.open();
    if (status != SaveIoStatus::Ok) {
        ui::ShowMessage(this, QStringLiteral("无法保存到存档文件：\n%1\n\n%2\n\n没有写入任何内容。").arg(native, whyRefused(status, path)));
        return false;
    }
    const QString backup = native + QStringLiteral(".bak");
    // The backups are on the disk before the first byte of the save is written.
    const bool backedUp = writer.writeBackup();
    const auto& before = writer.original();
    const bool kept = !AddToHistory(ToFsPath(path), before.data(), before.size(), std::time(nullptr)).empty();
    if (!backedUp &&
        !ui::AskYesNo(this, QStringLiteral("无法创建备份文件：\n%1\n\n是否在没有备份的情况下继续保存？").arg(backup))) {
        return false;
    }
    if (backedUp && !kept &&
        !ui::AskYesNo(this, QStringLiteral("无法在备份历史中保存本次保存前的存档：\n%1\n\n是否继续保存？")
                                .arg(QDir::toNativeSeparators(QFileInfo(path).dir().filePath(
                                    QString::fromLatin1(kBackupFolderName)))))) {
        return false;
    }
    const SaveIoStatus written = writer.commit(image(), true);
    if (written == SaveIoStatus::Changed) {
        ui::ShowMessage(this, QStringLiteral("无法保存到存档文件：\n%1\n\n%2\n\n没有写入任何内容。").arg(native, whyRefused(written, path)));
        return false;
    }
    if (written != SaveIoStatus::Ok) {
        const QString what = written == SaveIoStatus::VerifyFailed
                                 ? QStringLiteral("保存失败：写入 %1 后读回的内容与应写入的不一致。").arg(native)
                                 : QStringLiteral("保存失败：写入 %1 时出错。").arg(native);
        QMessageBox box(QMessageBox::Critical, ui::AppTitle(),
                        backedUp ? what + QStringLiteral("\n\n保存前的存档保存在 %1 中。").arg(backup)
                                 : what + QStringLiteral("\n\n本次保存没有备份文件。"),
                        QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    document_->markSaved();
    diskPrint_ = FingerprintOf(ToFsPath(path), writer.saved());
    rememberRecent(path);
    statusBar()->showMessage(backedUp ? QStringLiteral("已保存 %1（备份：%2）").arg(native, backup)
                                      : QStringLiteral("已保存 %1（未备份）").arg(native));
    return true;
}

void TForm_Main::Menu_SaveClick() {
    if (!confirmNewerOnDisk()) return;
    if (!reviewAccepted()) return;
    WriteSaveFile();
}

bool TForm_Main::reviewAccepted() {
    auto* review = findChild<QAction*>(QStringLiteral("Menu_ReviewBeforeSave"));
    if (!review || !review->isChecked() || document_->state().SavePath.isEmpty()) return true;
    TForm_Changes dialog(document_->baseline(), image(), TForm_Changes::Mode::ReviewBeforeSave, QString(), this);
    return runChangesDialog(dialog);
}

bool TForm_Main::confirmNewerOnDisk(bool* reloaded) {
    if (reloaded) *reloaded = false;
    const QString path = document_->state().SavePath;
    if (path.isEmpty() || !ChangedOnDisk(diskPrint_, ToFsPath(path))) return true;
    QMessageBox box(QMessageBox::Warning, ui::AppTitle(), QStringLiteral("存档文件在载入后已被其它程序修改。"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Save)->setText(QStringLiteral("覆盖"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("重新载入"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("取消"));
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

// ---- the changes list ---------------------------------------------------------

bool TForm_Main::runChangesDialog(TForm_Changes& dialog) {
    const bool accepted = dialog.exec() == QDialog::Accepted;
    const bool chosen = dialog.recordChosen();
    const RecordKind kind = dialog.chosenKind();
    const int record = dialog.chosenRecord();
    dialog.hide();
    if (chosen) ShowRecord(kind, record);
    return accepted;
}

void TForm_Main::Menu_ChangesClick() {
    TForm_Changes dialog(document_->baseline(), image(), TForm_Changes::Mode::View, QString(), this);
    runChangesDialog(dialog);
}

void TForm_Main::Menu_BatchClick() {
    if (!document_->isLoaded()) {
        ui::ShowMessage(this, QString::fromUtf8(kNoFileMessage));
        return;
    }
    TForm_Batch dialog(*document_, this);
    dialog.exec();
}

void TForm_Main::Menu_ReviewBeforeSaveClick(bool checked) {
    if (!WriteOption(QLatin1String(kOptionReviewBeforeSave), checked))
        statusBar()->showMessage(QStringLiteral("无法保存选项：设置文件夹不可写。"));
}

void TForm_Main::Menu_CompareClick() {
    if (document_->state().SavePath.isEmpty()) {
        ui::ShowMessage(this, QString::fromUtf8(kNoFileMessage));
        return;
    }
    QString chosen;
    {
        QFileDialog dialog(this);
        dialog.setObjectName("CompareDialog");
        dialog.setWindowTitle(QStringLiteral("与其它存档比较"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setDirectory(QFileInfo(document_->state().SavePath).absolutePath());
        // The backups count too: comparing with the .bak is the usual case.
        dialog.setNameFilters({QStringLiteral("天衡录存档文件及备份 (Save???.tnh Save???.tnh.bak)"),
                               QStringLiteral("所有文件 (*)")});
        dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().first();
    }
    if (!chosen.isEmpty()) CompareWithFile(chosen);
}

void TForm_Main::Menu_RestoreClick() {
    const QString save = document_->state().SavePath;
    if (save.isEmpty()) {
        ui::ShowMessage(this, QString::fromUtf8(kNoFileMessage));
        return;
    }
    const std::vector<BackupEntry> backups = ListBackups(ToFsPath(save));
    if (backups.empty()) {
        ui::ShowMessage(this, QStringLiteral("没有找到 %1 的备份。").arg(fileNameOf(save)));
        return;
    }
    // The differences are counted against the file as it is on disk now.
    auto onDisk = std::make_unique<SaveImage>();
    const bool readable = LoadSaveImage(ToFsPath(save), *onDisk) == SaveIoStatus::Ok;
    QString chosen;
    {
        TForm_Restore dialog(backups, readable ? onDisk.get() : nullptr, this);
        dialog.allowTakingValues(
            [this](const SaveImage& backup, const std::vector<Difference>& chosen) { TakeValues(backup, chosen); });
        if (dialog.exec() == QDialog::Accepted) chosen = dialog.ChosenBackup;
    }
    if (chosen.isEmpty()) return;
    if (!ui::AskYesNo(this, QStringLiteral("用备份\n%1\n覆盖存档 %2 并重新载入？\n\n当前的存档文件会先保存到备份历史中。")
                                .arg(QDir::toNativeSeparators(chosen), fileNameOf(save))))
        return;
    if (!maybeSave()) return;
    switch (RestoreBackup(ToFsPath(save), ToFsPath(chosen), std::time(nullptr))) {
    case RestoreStatus::Ok: break;
    case RestoreStatus::BackupUnreadable:
        ui::ShowMessage(this, QStringLiteral("无法读取备份文件，存档没有改变。"));
        return;
    case RestoreStatus::HistoryFailed:
        ui::ShowMessage(this, QStringLiteral("无法把当前存档保存到备份历史中，存档没有改变。"));
        return;
    case RestoreStatus::WriteFailed:
        ui::ShowMessage(this, QStringLiteral("写入存档文件时出错，存档没有改变。"));
        return;
    }
    if (reloadSave()) ShowPage(PlayerTab);
    statusBar()->showMessage(QStringLiteral("已从备份恢复 %1").arg(QDir::toNativeSeparators(save)));
}

void TForm_Main::CompareWithFile(const QString& path) {
    auto other = std::make_unique<SaveImage>();
    const SaveIoStatus status = LoadSaveImage(ToFsPath(path), *other);
    if (status != SaveIoStatus::Ok) {
        ui::ShowMessage(this, QStringLiteral("无法读取存档文件：\n%1\n\n%2").arg(QDir::toNativeSeparators(path), whyRefused(status, path)));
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
        ui::ShowMessage(this, QStringLiteral("所选的项目不写入存档，没有采用。"));
        return;
    }
    SaveImage& img = image();
    const bool stored = document_->edit(QStringLiteral("采用其它存档的值"), QStringLiteral("%1 项").arg(taken.size()), [&] {
        for (const Difference& d : taken) CopyField(img, other, *d.field, d.record);
        return true;
    });
    if (stored) document_->showImageAgain();
}

void TForm_Main::ShowRecord(RecordKind kind, int index) {
    auto selectCaption = [this](const char* list, int caption) {
        auto* l = findChild<ReportList*>(QString::fromLatin1(list));
        const int row = l ? l->rowOfCaption(caption) : -1;
        if (row >= 0) l->selectRow(row, true);
    };
    auto selectListRow = [this](const char* list, int row) {
        auto* l = findChild<QListWidget*>(QString::fromLatin1(list));
        if (l && row >= 0 && row < l->count()) l->setCurrentRow(row);
    };
    const SaveImage& img = image();
    switch (kind) {
    case RecordKind::Person:
        document_->selectPerson(index);
        ShowPage(PersonTab);
        break;
    case RecordKind::Force:
        ShowPage(ForceTab);
        selectListRow("ListBox_Force", ForcePosition(img, index));
        break;
    case RecordKind::Corps:
        ShowPage(ForceTab);
        selectListRow("ListBox_Group", CorpsPosition(img, index));
        break;
    case RecordKind::City:
        ShowPage(CityTab);
        selectCaption("ListView_City", index);
        break;
    case RecordKind::Troop:
        ShowPage(ArmyTab);
        // A garrison troop is listed with its city, a marching one with its unit.
        if (GarrisonCity(index) >= 0) armyPage_->SelectCity(GarrisonCity(index));
        else selectCaption("ListView_ArmyOutCast", img.ArmyOwner[index]);
        selectCaption("ListView_Army", index);
        break;
    case RecordKind::Unit:
        ShowPage(ArmyTab);
        selectCaption("ListView_ArmyOutCast", index);
        break;
    case RecordKind::Item:
        ShowPage(ItemTab);
        selectCaption("ListView_Item", index);
        break;
    case RecordKind::Fort:
        ShowPage(FortTab);
        selectCaption("ListView_Fort", index);
        break;
    case RecordKind::Game:
        ShowPage(PlayerTab);
        break;
    }
}

void TForm_Main::I1Click() {
    QString path;
    {
        TForm_InstallDir dialog(this);
        dialog.exec();
        installDir_ = dialog.ChosenDir;
        if (!dialog.ChosenDir.isEmpty()) path = ArchivePathFor(dialog.ChosenDir);
        else ui::ShowMessage(this, QStringLiteral("无法定位安装路径,可能无法显示头像!"));
    }
    document_->closePortraitArchive();
    document_->setPortraitArchive(PortraitArchive::Open(path));
}

void TForm_Main::Menu_HelpClick() {
    TForm_Help help(this);
    help.exec();
}

void TForm_Main::OpenPortraitArchive(const QString& installDir) {
    installDir_ = installDir;
    document_->closePortraitArchive();
    document_->setPortraitArchive(PortraitArchive::Open(ArchivePathFor(installDir)));
}

// ---- state and refresh --------------------------------------------------

void TForm_Main::ResetEditorState() {
    document_->resetState();
    // The controls that keep no record of their own start out empty.
    for (const char* name : {"ComboBox_CurCity", "ComboBox_HomeCity"})
        if (auto* c = findChild<QComboBox*>(QString::fromLatin1(name))) c->setCurrentIndex(-1);
    for (const char* name : {"Edit_MStory", "Edit_MFace", "Edit_MBornYear", "Edit_MDeadYear", "Edit_MTongshuai",
                             "Edit_MWuli", "Edit_MZhili", "Edit_MZhengzhi", "Edit_MMeili", "Edit_MZhongcheng",
                             "Edit_MGongji", "Edit_MShengwang", "Edit_MShiguan", "Edit_STongshuai", "Edit_SWuli",
                             "Edit_SZhili", "Edit_SZhengzhi", "Edit_SMeili", "Edit_SShengwang"})
        if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(name))) e->clear();
    for (int b = 0; b < 6; ++b)
        for (int k = 0; k < 8; ++k)
            if (auto* cb = findChild<QCheckBox*>(QStringLiteral("CB_S%1%2").arg(b).arg(k))) cb->setChecked(false);
}

void TForm_Main::RefreshAllPages() {
    SaveImage& img = image();
    EditorState& state = document_->state();
    document_->RefreshPersonNames();
    forcePage_->BuildForceLists();
    forcePage_->BuildCorpsLists();
    searchPage_->RebuildPersonList();
    cityPage_->RebuildCityList();
    armyPage_->RebuildArmyCityList();
    itemPage_->RebuildItemList();
    fortPage_->RebuildFortList();
    armyPage_->RebuildUnitList();

    // A stored player of kNoPerson or more names nobody: no row is selected.
    if (img.Player < kNoPerson) {
        searchPage_->SelectPersonRow(img.Player);
        state.CurrentPerson = img.Player;
    }
    itemPage_->SelectFirstRow();
    cityPage_->SelectFirstRow();
    forcePage_->SelectFirstRows();
    armyPage_->SelectAfterLoad();
    state.CurrentTroop = 0;
    fortPage_->SelectFirstRow();
    state.CurrentFort = 0;

    personPage_->FillPersonPage();
    personPage_->Btn_MCancel2Click();
    itemPage_->Btn_MCanel3Click();
    cityPage_->Btn_MCancel4Click();
    fortPage_->Btn_MCancel7Click();
    armyPage_->Btn_MCanel5Click();
    forcePage_->Btn_MCancel6Click();
    fortPage_->Btn_MCancel7Click();
    forcePage_->Btn_MCancel8Click();
}

// ---- pages and look-ups ---------------------------------------------------

void TForm_Main::ShowPage(int index) { pageControl_->setCurrentIndex(index); }

void TForm_Main::StartLookup(int mode) {
    if (mode >= 0 && mode < kPersonLookupCount) document_->StartLookup(PersonLookup(mode));
}

void TForm_Main::onPageChanged(int index) {
    switch (index) {
    case PlayerTab: case ItemTab: case CityTab: case ForceTab: case ArmyTab: case FortTab:
        document_->cancelLookup();
        break;
    case SearchTab:
        searchPage_->PageShown();
        break;
    default:
        break;
    }
}

// ---- opening saves the usual ways -------------------------------------------

void TForm_Main::OpenAtStartup(const QString& path) {
    startupFile_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

QStringList TForm_Main::RecentFiles() const {
    QSettings settings;
    QStringList files = settings.value(QStringLiteral("recent/files")).toStringList();
    files.removeAll(QString());
    return files.mid(0, kRecentMax);
}

static bool samePath(const QString& a, const QString& b) {
#ifdef _WIN32
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
#else
    return QDir::cleanPath(a) == QDir::cleanPath(b);
#endif
}

void TForm_Main::rememberRecent(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList files = RecentFiles();
    files.erase(std::remove_if(files.begin(), files.end(), [&](const QString& f) { return samePath(f, full); }),
                files.end());
    files.prepend(full);
    QSettings().setValue(QStringLiteral("recent/files"), files.mid(0, kRecentMax));
    rebuildRecentMenu();
}

void TForm_Main::forgetRecent(const QString& path) {
    QStringList files = RecentFiles();
    files.erase(std::remove_if(files.begin(), files.end(), [&](const QString& f) { return samePath(f, path); }),
                files.end());
    QSettings().setValue(QStringLiteral("recent/files"), files);
    rebuildRecentMenu();
}

void TForm_Main::rebuildRecentMenu() {
    recentMenu_->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        QString shown = QDir::toNativeSeparators(files[i]);
        shown.replace('&', QStringLiteral("&&"));
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        a->setData(files[i]);
        const QString path = files[i];
        connect(a, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

void TForm_Main::OpenRecentFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        ui::ShowMessage(this, QStringLiteral("找不到存档文件：\n%1\n\n已将它从最近打开的列表中移除。").arg(QDir::toNativeSeparators(path)));
        forgetRecent(path);
        return;
    }
    if (!maybeSave()) return;
    OpenSaveFile(path);
}

QString TForm_Main::openDialogFolder() const {
    const QStringList files = RecentFiles();
    if (!files.isEmpty()) {
        const QString folder = QFileInfo(files.first()).absolutePath();
        if (QFileInfo(folder).isDir()) return folder;
    }
    return !installDir_.isEmpty() && QFileInfo(installDir_).isDir() ? installDir_ : QString();
}

// One local file dragged onto the window: a save to open.
static QString droppedFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1) return {};
    const QUrl url = mime->urls().first();
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) return {};
    return url.toLocalFile();
}

bool TForm_Main::eventFilter(QObject* watched, QEvent* e) {
    // A drop on a text box or a list of this window opens the save too,
    // instead of pasting its path.
    const QEvent::Type t = e->type();
    if (t == QEvent::ShortcutOverride) {
        // Ctrl+Z and Ctrl+Y in a text box with nothing of its own to undo or
        // redo go to the document's history, as the status bar promises:
        // left unclaimed, the override lets the menu's shortcut run.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(e);
        if (edit && edit->window() == this) {
            const QKeySequence pressed(key->keyCombination());
            const bool undo = key->matches(QKeySequence::Undo) || pressed == undoAction_->shortcut();
            bool redo = key->matches(QKeySequence::Redo);
            for (const QKeySequence& k : redoAction_->shortcuts()) redo = redo || pressed == k;
            if ((undo && !edit->isUndoAvailable()) || (redo && !undo && !edit->isRedoAvailable())) return true;
        }
        return QMainWindow::eventFilter(watched, e);
    }
    if (t != QEvent::DragEnter && t != QEvent::DragMove && t != QEvent::Drop) return QMainWindow::eventFilter(watched, e);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this) return QMainWindow::eventFilter(watched, e);
    auto* drop = static_cast<QDropEvent*>(e);
    const QString path = droppedFile(drop->mimeData());
    if (path.isEmpty()) return QMainWindow::eventFilter(watched, e);
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (t == QEvent::Drop) {
        // After the drag has ended: the question and the load may show boxes.
        QTimer::singleShot(0, this, [this, path] { OpenDroppedFile(path); });
    }
    return true;
}

void TForm_Main::OpenDroppedFile(const QString& path) {
    if (!maybeSave()) return;
    OpenSaveFile(path);
}

// ---- window events ------------------------------------------------------

void TForm_Main::RestoreWindowSettings(QSettings& settings) {
    const QByteArray geometry = settings.value(QStringLiteral("window/geometry")).toByteArray();
    bool placed = !geometry.isEmpty() && restoreGeometry(geometry);
    if (placed) {
        // A remembered window from a bigger screen or a larger scale: at least the minimum, on screen.
        if (!isMaximized() && !isFullScreen()) resize(size().expandedTo(minimumSize()));
    } else if (QScreen* screen = this->screen()) {
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    }
    bool ok = false;
    const int page = settings.value(QStringLiteral("window/page")).toInt(&ok);
    if (ok && page >= 0 && page < pageControl_->count()) pageControl_->setCurrentIndex(page);
}

void TForm_Main::SaveWindowSettings(QSettings& settings) const {
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/page"), pageControl_->currentIndex());
}

void TForm_Main::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!shownOnce_ && !e->spontaneous()) {
        shownOnce_ = true;
        // After the window is on screen, not inside show().
        QTimer::singleShot(0, this, &TForm_Main::FormShow);
    }
}

void TForm_Main::FormShow() {
    Menu_HelpClick();
    // The save named on the command line, as if chosen in the open dialog.
    const QString path = std::exchange(startupFile_, QString());
    if (!path.isEmpty()) OpenSaveFile(path);
}

void TForm_Main::closeEvent(QCloseEvent* e) {
    if (!maybeSave()) {
        e->ignore();
        return;
    }
    document_->closePortraitArchive();
    QMainWindow::closeEvent(e);
}
