/*
 * Builds the editor's main window: a menu bar, eight tab pages over one SaveDocument that the
 * window creates as its child, and the status bar and undo actions that follow that document's
 * signals. The constructor finds the game's folder and opens the portrait archive, resets the
 * editor state and hands the startup save to OpenAtStartup. The first real show defers FormShow
 * through a zero timer, which shows the about box and then opens that save. After a load,
 * RefreshAllPages rebuilds every page's lists from the image, picks first rows and reverts each
 * page's boxes. Closing asks maybeSave first and then releases the portrait archive.
 */
#include "app/Saveeditor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QScreen>
#include <QSettings>
#include <QShowEvent>
#include <algorithm>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>

#include "about/Help.h"
#include "app/WindowText.h"
#include "app/LanguageMenu.h"
#include "app/Options.h"
#include "pages/ArmyPage.h"
#include "pages/CityPage.h"
#include "pages/Choosers.h"
#include "pages/FortPage.h"
#include "pages/ForcePage.h"
#include "pages/ItemPage.h"
#include "pages/PersonPage.h"
#include "pages/PersonSearchPage.h"
#include "pages/PlayerPage.h"
#include "installdir/InstallDirSources.h"
#include "installdir/Installdir.h"
#include "portraits/PortraitArchive.h"
#include "save/SaveFile.h"
#include "save/ForceOps.h"
#include "widgets/KeyboardOrder.h"
#include "widgets/PageCommon.h"

using windowtext::fileNameOf;

namespace {

// The folder a save lies in; empty for no save.
QString saveFolderOf(const QString& save) { return save.isEmpty() ? QString() : QFileInfo(save).absolutePath(); }

}  // namespace

// Delegates to the main constructor with no save to open at start.
TForm_Main::TForm_Main(QWidget* parent) : TForm_Main(QString(), parent) {}

TForm_Main::TForm_Main(const QString& startupSave, QWidget* parent)
    : QMainWindow(parent), document_(new SaveDocument(this)) {
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(tr("天衡录 存档修改器 V0.8.3--听涛文化论坛--墨羽生"));

    // Must run before updateUndoActions below, which dereferences undoAction_ and redoAction_,
    // both created here.
    buildMenu();

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("PageControl"));
    QFont tabFont(QStringLiteral("宋体"));
    tabFont.setPixelSize(12);
    pageControl_->setFont(tabFont);
    // Every tab caption stays visible without scroll arrows; the window's minimum size below grows
    // to fit them.
    pageControl_->setUsesScrollButtons(false);
    setCentralWidget(pageControl_);

    SaveDocument& doc = *document_;
    // addTab hands each page to the tab widget as its parent, so the pages need no other owner.
    playerPage_ = new PlayerPage(doc);
    searchPage_ = new PersonSearchPage(doc);
    personPage_ = new PersonPage(doc);
    itemPage_ = new ItemPage(doc);
    cityPage_ = new CityPage(doc);
    forcePage_ = new ForcePage(doc);
    armyPage_ = new ArmyPage(doc);
    fortPage_ = new FortPage(doc);
    // Captions keep their blanks; "&&" shows as one ampersand.
    pageControl_->addTab(playerPage_, tr(" 玩家武将修改 "));
    pageControl_->addTab(searchPage_, tr("   武将查找   "));
    pageControl_->addTab(personPage_, tr("   武将修改   "));
    pageControl_->addTab(itemPage_, tr("  宝物修改  "));
    pageControl_->addTab(cityPage_, tr("  城市修改   "));
    pageControl_->addTab(forcePage_, tr("势力&&军团"));
    pageControl_->addTab(armyPage_, tr("部队&&军势"));
    pageControl_->addTab(fortPage_, tr("  地域修改  "));
    // The signal is connected only after this, so the initial selection does not run
    // onPageChanged.
    pageControl_->setCurrentIndex(PlayerTab);
    connect(pageControl_, &QTabWidget::currentChanged, this, &TForm_Main::onPageChanged);
    for (int i = 0; i < pageControl_->count(); ++i) ui::nameInputs(pageControl_->widget(i));
    buildPageKeys();
    connect(&doc, &SaveDocument::showPageRequested, this, &TForm_Main::ShowPage);
    // setCurrentIndex emits nothing when the search tab is already current, so pageShown is called
    // directly; otherwise ShowPage changes the tab and onPageChanged calls pageShown.
    connect(&doc, &SaveDocument::lookupRequested, this, [this] {
        if (pageControl_->currentIndex() == SearchTab) searchPage_->pageShown();
        else ShowPage(SearchTab);
    });
    connect(&doc, &SaveDocument::modifiedChanged, this, &TForm_Main::updateCaption);
    connect(&doc, &SaveDocument::edited, this, [this](const QString& message) { statusBar()->showMessage(message); });
    QUndoStack* history = doc.undoStack();
    // Both the enabled state and the step names feed one slot, so the actions are recomputed whole
    // on any of the four signals.
    for (auto changed : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(history, changed, this, &TForm_Main::updateUndoActions);
    for (auto changed : {&QUndoStack::undoTextChanged, &QUndoStack::redoTextChanged})
        connect(history, changed, this, &TForm_Main::updateUndoActions);
    // Once at start, so the actions match the empty history before any signal arrives.
    updateUndoActions();

    statusBar();  // there from the start, so a save's message does not resize the window
    // The window can grow (the lists take the room); it never gets smaller
    // than the pages need.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(592, 447)));
    // Starts at the minimum; RestoreWindowSettings, called later by main, can resize and move it.
    resize(minimumSize());

    // The game's folder: the registry, the settings file, the folder of a
    // save opened at start, and only then the question.
    QString installDir;
    // A folder found here opens the archive directly. Otherwise the startup save's folder is
    // tried, and the player is asked only when that fails and knownInstallDir returned false. When
    // it returned true but left the folder empty, the archive is opened for an empty folder and
    // nothing is asked.
    const bool answered = knownInstallDir(installDir);
    if (!installDir.isEmpty()) OpenPortraitArchive(installDir);
    else if (!adoptGameFolderOfSave(startupSave))
        OpenPortraitArchive(answered ? QString() : askInstallDir(this, saveFolderOf(startupSave)));
    // Runs after the archive is opened and before the startup save is handed over, so that save is
    // read into a cleared state.
    ResetEditorState();
    OpenAtStartup(startupSave);

    setAcceptDrops(true);
    // Installed on the application, so eventFilter sees the events of every object, not only this
    // window's.
    qApp->installEventFilter(this);
}

TForm_Main::~TForm_Main() = default;

SaveImage& TForm_Main::image() { return document_->writableImage(); }

void TForm_Main::buildMenu() {
    QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
    file->setObjectName(QStringLiteral("Menu_File"));
    // An empty key sequence leaves the action without a shortcut; a null slot leaves it
    // unconnected, so the caller connects it itself, as the review and exit actions do.
    auto add = [this](QMenu* menu, const char* name, const QString& text, const QKeySequence& key,
                      void (TForm_Main::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) a->setShortcut(key);
        if (slot) connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(file, "Menu_Open", tr("打开存档(&O)"), QKeySequence(Qt::CTRL | Qt::Key_O), &TForm_Main::Menu_OpenClick);
    add(file, "R1", tr("重新载入(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R), &TForm_Main::R1Click);
    add(file, "Menu_Save", tr("保存存档(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S), &TForm_Main::Menu_SaveClick);
    recentMenu_ = file->addMenu(tr("最近打开(&J)"));
    recentMenu_->setObjectName(QStringLiteral("Menu_Recent"));
    // The submenu and the action that opens it carry the same object name.
    recentMenu_->menuAction()->setObjectName(QStringLiteral("Menu_Recent"));
    rebuildRecentMenu();
    // No slot here: the checked state is set from the stored option first, and toggled is
    // connected afterwards, so restoring the option does not run Menu_ReviewBeforeSaveClick.
    reviewAction_ = add(file, "Menu_ReviewBeforeSave", tr("保存前查看修改"), QKeySequence(), nullptr);
    reviewAction_->setCheckable(true);
    reviewAction_->setChecked(readOption(QLatin1String(kOptionReviewBeforeSave), false).toBool());
    connect(reviewAction_, &QAction::toggled, this, &TForm_Main::Menu_ReviewBeforeSaveClick);
    add(file, "Menu_Compare", tr("与其它存档比较(&C)…"), QKeySequence(), &TForm_Main::Menu_CompareClick);
    add(file, "Menu_Restore", tr("恢复备份(&B)…"), QKeySequence(), &TForm_Main::Menu_RestoreClick);
    file->addSeparator();
    add(file, "Menu_ExportPack", tr("导出武将包…"), QKeySequence(), &TForm_Main::Menu_ExportPackClick);
    add(file, "Menu_ImportPack", tr("导入武将包…"), QKeySequence(), &TForm_Main::Menu_ImportPackClick);
    file->addSeparator()->setObjectName(QStringLiteral("N1"));
    QAction* exit = add(file, "Menu_Exit", tr("退出(&X)"), QKeySequence(Qt::CTRL | Qt::Key_X), nullptr);
    // Goes through close(), so closeEvent and its unsaved-work question run just as they do for
    // the window's own close button.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
    edit->setObjectName(QStringLiteral("Menu_Edit"));
    undoAction_ = add(edit, "Menu_Undo", tr("撤销(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TForm_Main::Menu_UndoClick);
    redoAction_ = add(edit, "Menu_Redo", tr("重做(&Y)"), QKeySequence(), &TForm_Main::Menu_RedoClick);
    // Redo answers both Ctrl+Y and Ctrl+Shift+Z; setShortcuts replaces the empty key given by add.
    redoAction_->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    add(edit, "Menu_Changes", tr("查看修改(&V)…"), QKeySequence(Qt::CTRL | Qt::Key_D),
        &TForm_Main::Menu_ChangesClick);
    add(edit, "Menu_Batch", tr("批量修改(&B)…"), QKeySequence(Qt::CTRL | Qt::Key_B),
        &TForm_Main::Menu_BatchClick);

    QMenu* dir = menuBar()->addMenu(tr("目录(&D)"));
    dir->setObjectName(QStringLiteral("Menu_Dir"));
    add(dir, "I1", tr("设置安装目录(&I)"), QKeySequence(), &TForm_Main::I1Click);

    // The callback reads SavePath each time it is called, so the language menu always sees the
    // save that is open at that moment.
    addLanguageMenu(this, [this] { return document_->state().SavePath; });

    QMenu* about = menuBar()->addMenu(tr("关于(&A)"));
    about->setObjectName(QStringLiteral("Menu_About"));
    add(about, "Menu_Help", tr("关于存档修改器(&H)"), QKeySequence(Qt::CTRL | Qt::Key_H), &TForm_Main::Menu_HelpClick);
}

void TForm_Main::updateCaption() {
    // The star follows the file name itself, so the caption reads the same
    // on every platform and stays exactly as before while nothing changed.
    // (Qt looks for its "[*]" placeholder while the flag is set: title first.)
    const bool modified = document_->isModified();
    // For example, with SavePath "C:\games\a.sav" and unsaved changes, the title ends in
    // "当前存档：a.sav*"; once it is saved again, the star goes.
    setAttribute(Qt::WA_WindowModified, false);
    setWindowTitle(tr("天衡录 存档修改器 V0.8--听涛文化论坛--墨羽生    当前存档：%1").arg(fileNameOf(document_->state().SavePath)) +
                   (modified ? QStringLiteral("*") : QString()));
    setAttribute(Qt::WA_WindowModified, modified);
}

void TForm_Main::updateUndoActions() {
    // The step's name, the access key after it as menus here write it.
    const QUndoStack* history = document_->undoStack();
    undoAction_->setEnabled(history->canUndo());
    // With undoText "改名", the menu reads "撤销 改名(&U)"; with nothing to undo, it shows the bare
    // caption and is disabled.
    undoAction_->setText(history->canUndo() ? tr("撤销 %1(&U)").arg(history->undoText())
                                            : tr("撤销(&U)"));
    redoAction_->setEnabled(history->canRedo());
    redoAction_->setText(history->canRedo() ? tr("重做 %1(&Y)").arg(history->redoText())
                                            : tr("重做(&Y)"));
}

// ---- undo and redo -------------------------------------------------------

void TForm_Main::Menu_UndoClick() {
    QUndoStack* history = document_->undoStack();
    // A shortcut pressed with nothing to undo does nothing and leaves the status bar untouched.
    if (!history->canUndo()) return;
    // Read before undo(), since undoing moves the stack's index and undoText would then name the
    // step before it.
    const QString step = history->undoText();
    document_->undo();
    statusBar()->showMessage(tr("已撤销：%1").arg(step));
}

void TForm_Main::Menu_RedoClick() {
    QUndoStack* history = document_->undoStack();
    if (!history->canRedo()) return;
    // Taken before redo() for the same reason: afterwards redoText names the next step.
    const QString step = history->redoText();
    document_->redo();
    statusBar()->showMessage(tr("已重做：%1").arg(step));
}

void TForm_Main::I1Click() {
    QString path;
    {
        // Scoped so the dialog is destroyed before the archive is reopened.
        TForm_InstallDir dialog(this);
        dialog.setStartFolder(saveFolderOf(document_->state().SavePath));
        dialog.exec();
        // Recorded even when empty; an empty choice leaves path empty, and after the message the
        // archive is reopened from that empty path.
        installDir_ = dialog.ChosenDir;
        if (!dialog.ChosenDir.isEmpty()) path = archivePathFor(dialog.ChosenDir);
        else ui::showMessage(this, tr("无法定位安装路径,可能无法显示头像!"));
    }
    // The old archive is closed before the new one is set.
    document_->closePortraitArchive();
    document_->setPortraitArchive(PortraitArchive::Open(path));
}

void TForm_Main::SetupPersonChooser(QComboBox* combo, PersonList kind) { ::SetupPersonChooser(combo, *document_, kind); }

bool TForm_Main::DrawPortrait(int n, QLabel* image) { return ::DrawPortrait(document_->portraitArchive(), n, image); }

void TForm_Main::Menu_HelpClick() {
    TForm_Help help(this);
    help.exec();
}

bool TForm_Main::gameFolderKnown() const {
    // A folder already chosen or adopted in this run is enough; otherwise the stored lookup
    // decides. Only the folder it yields counts, not its return value.
    if (!installDir_.isEmpty()) return true;
    QString dir;
    knownInstallDir(dir);
    return !dir.isEmpty();
}

bool TForm_Main::adoptGameFolderOfSave(const QString& save) {
    const QString game = gameFolderOfSave(save);
    // A save outside the game's folder changes nothing and stores nothing.
    if (game.isEmpty()) return false;
    // The archive is opened and the message shown whether or not the settings file was written;
    // only the wording tells the two apart.
    const bool stored = writeSettingsFile(InstallDirSources::current(), game);
    OpenPortraitArchive(game);
    statusBar()->showMessage(stored ? tr("存档在天衡录的安装目录中，以后从这里读取头像：%1").arg(game)
                                    : tr("存档在天衡录的安装目录中，本次从这里读取头像：%1"
                                         "（无法写入配置文件，下次启动时不会记得）")
                                          .arg(game));
    return true;
}

void TForm_Main::OpenPortraitArchive(const QString& installDir) {
    // Recorded even when empty, so gameFolderKnown then falls back to the stored lookup.
    installDir_ = installDir;
    document_->closePortraitArchive();
    document_->setPortraitArchive(PortraitArchive::Open(archivePathFor(installDir)));
}

// ---- state and refresh --------------------------------------------------

void TForm_Main::ResetEditorState() {
    document_->resetState();
    // The document's state is reset first; the person and search pages then clear their own boxes.
    personPage_->emptyBoxes();
    searchPage_->emptyBoxes();
}

void TForm_Main::RefreshAllPages() {
    const SaveImage& img = document_->image();
    EditorState& state = document_->state();
    // Names are refreshed before any list is rebuilt, and every list is rebuilt before rows are
    // selected in it.
    document_->RefreshPersonNames();
    forcePage_->buildForceLists();
    // The corps choosers of every page keep naming the same corps.
    document_->rebuildCorpsRows();
    forcePage_->buildCorpsLists();
    searchPage_->RebuildPersonList();
    cityPage_->rebuildCityList();
    armyPage_->rebuildArmyCityList();
    itemPage_->rebuildItemList();
    fortPage_->rebuildFortList();
    armyPage_->rebuildUnitList();

    // A stored player of kNoPerson or more names nobody: no row is selected.
    if (img.Player < kNoPerson) {
        searchPage_->selectPersonRow(img.Player);
        // CurrentPerson is set only for a real person; otherwise it keeps the value it had.
        state.CurrentPerson = img.Player;
    }
    itemPage_->selectFirstRow();
    cityPage_->selectFirstRow();
    forcePage_->selectFirstRows();
    armyPage_->selectAfterLoad();
    // Troop and fort indexes are set to 0 alongside the first-row selections on their pages.
    state.CurrentTroop = 0;
    fortPage_->selectFirstRow();
    state.CurrentFort = 0;

    // Filled after CurrentPerson is set; the cancel handlers that follow revert each page's boxes
    // to the values in its records.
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
    // Out-of-range modes are ignored; with mode equal to kPersonLookupCount nothing starts.
    if (mode >= 0 && mode < kPersonLookupCount) document_->StartLookup(PersonLookup(mode));
}

void TForm_Main::onPageChanged(int index) {
    switch (index) {
    // Moving to any of these tabs drops a pending lookup; the person tab falls to default and
    // keeps it, and the search tab refreshes instead.
    case PlayerTab: case ItemTab: case CityTab: case ForceTab: case ArmyTab: case FortTab:
        document_->cancelLookup();
        break;
    case SearchTab:
        searchPage_->pageShown();
        break;
    default:
        break;
    }
}

// ---- window events ------------------------------------------------------

void TForm_Main::RestoreWindowSettings(QSettings& settings) {
    const QByteArray geometry = settings.value(QStringLiteral("window/geometry")).toByteArray();
    // Restoring is tried only when geometry was stored; an empty value or a failed restore leads
    // to centring instead.
    bool placed = !geometry.isEmpty() && restoreGeometry(geometry);
    if (placed) {
        // A remembered window from a bigger screen or a larger scale: at least the minimum, on screen.
        if (!isMaximized() && !isFullScreen()) resize(size().expandedTo(minimumSize()));
    } else if (QScreen* screen = this->screen()) {
        // Shifts the window by the gap between the screen's centre and the frame's centre, so the
        // frame ends up centred in the available area.
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
    }
    bool ok = false;
    const int page = settings.value(QStringLiteral("window/page")).toInt(&ok);
    // A stored page must parse as an integer and name an existing tab; with eight tabs, a stored 9
    // or a non-number leaves the current page as it is.
    if (ok && page >= 0 && page < pageControl_->count()) pageControl_->setCurrentIndex(page);
}

void TForm_Main::SaveWindowSettings(QSettings& settings) const {
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/page"), pageControl_->currentIndex());
}

void TForm_Main::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // A show that comes from the window system does not count, and shownOnce_ makes FormShow run
    // at most once.
    if (!shownOnce_ && !e->spontaneous()) {
        shownOnce_ = true;
        // After the window is on screen, not inside show().
        QTimer::singleShot(0, this, &TForm_Main::FormShow);
    }
}

void TForm_Main::FormShow() {
    // The help box runs modally, so the save opens only after it is closed.
    Menu_HelpClick();
    // The save named on the command line, as if chosen in the open dialog.
    const QString path = std::exchange(startupFile_, QString());
    if (!path.isEmpty()) OpenSaveFile(path);
}

void TForm_Main::closeEvent(QCloseEvent* e) {
    if (!maybeSave()) {
        // An ignored event keeps the window open, with nothing released.
        e->ignore();
        return;
    }
    // Released only once closing is certain.
    document_->closePortraitArchive();
    QMainWindow::closeEvent(e);
}
