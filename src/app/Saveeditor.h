#pragma once
// The main window: the menu, open, reload and save, and the eight tab pages
// over the document (the open campaign), which it owns. The members that
// forward to the document keep older callers working.

#include <QMainWindow>
#include <QStringList>
#include <memory>
#include <vector>

#include "document/EditorState.h"
#include "document/SaveDocument.h"
#include "save/BackupHistory.h"
#include "save/FieldCatalog.h"
#include "report/SaveDiff.h"
#include "save/SaveImage.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QSettings;
class QTabWidget;
class PortraitArchive;
class PlayerPage;
class PersonSearchPage;
class PersonPage;
class ItemPage;
class CityPage;
class ForcePage;
class ArmyPage;
class FortPage;

class TForm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_Main(QWidget* parent = nullptr);
    // With a save to open at start (OpenAtStartup): when the game's folder is
    // not known, the save's folder is tried before the folder dialog asks,
    // and the dialog starts there.
    explicit TForm_Main(const QString& startupSave, QWidget* parent = nullptr);
    ~TForm_Main() override;

    SaveDocument& document() { return *document_; }
    SaveImage& image();
    EditorState& state() { return document_->state(); }

    // What the open command does once the dialog has given a path. These
    // three never ask about unsaved work; the commands ask first.
    void OpenSaveFile(const QString& path);
    void LoadSaveFile();
    // True when the image reached the file (it is then the new baseline).
    bool WriteSaveFile();
    void ResetEditorState();
    void RefreshAllPages();

    // Size, position, maximised state and current page between runs, in the
    // user's settings (not in velmedit.ini). Restore before the window is shown.
    void RestoreWindowSettings(QSettings& settings);
    void SaveWindowSettings(QSettings& settings) const;

    // A save named on the command line: opened once the about box has closed,
    // as if chosen in the open dialog.
    void OpenAtStartup(const QString& path);
    // The saves opened or saved lately, newest first, at most 8 (user's settings).
    QStringList RecentFiles() const;
    // What an entry of "最近打开" does: a save that is gone is taken off the
    // list with a message; otherwise, after the question about unsaved work,
    // it is opened.
    void OpenRecentFile(const QString& path);
    // A save dropped on the window: the question, then the open.
    void OpenDroppedFile(const QString& path);
    // An officer card (*.tnhcard) dropped on the window: its import onto the
    // person page's person, after the preview.
    void OpenDroppedCard(const QString& path);
    // 导入武将包: the pack read and checked whole, its plan made, then the
    // preview; refused (told) when it cannot land.
    void ImportPackFile(const QString& path);

    // Before a command throws the campaign away (close, open, reload, a
    // recent file): when it is modified, asks whether to save it, naming the
    // pages with unconfirmed values too (with only those, whether to give
    // them up). True to go on: nothing to lose, "不保存"/"放弃", or "保存"
    // and the save succeeded.
    bool maybeSave();
    // The pages (as their tabs name them) whose boxes show other than their
    // records: values typed and not yet confirmed.
    QStringList pagesWithUnconfirmedEdits() const;

    // Menu handlers.
    void Menu_OpenClick();
    void R1Click();
    void Menu_SaveClick();
    void Menu_UndoClick();
    void Menu_RedoClick();
    void I1Click();
    void Menu_HelpClick();
    void Menu_ChangesClick();
    void Menu_BatchClick();
    void Menu_ExportPackClick();  // 导出武将包…
    void Menu_ImportPackClick();  // 导入武将包…
    void Menu_CompareClick();
    void Menu_RestoreClick();
    void Menu_ReviewBeforeSaveClick(bool checked);
    // Compares the image now with the save at `path` in the changes list.
    void CompareWithFile(const QString& path);
    // 采用所选: stores `other`'s values of the chosen fields as one step.
    void TakeValues(const SaveImage& other, const std::vector<Difference>& chosen);

    // Page indexes of PageControl.
    enum Page {
        PlayerTab = SaveDocument::PlayerTab,
        SearchTab = SaveDocument::SearchTab,
        PersonTab = SaveDocument::PersonTab,
        ItemTab = SaveDocument::ItemTab,
        CityTab = SaveDocument::CityTab,
        ForceTab = SaveDocument::ForceTab,
        ArmyTab = SaveDocument::ArmyTab,
        FortTab = SaveDocument::FortTab,
    };
    QTabWidget* pageControl() const { return pageControl_; }
    void ShowPage(int index);
    // Shows record `index` of `kind` on its page (from the changes list).
    void ShowRecord(RecordKind kind, int index);
    // A purple label was double-clicked: remember who asked, show the search page.
    void StartLookup(int mode);

    // The document's names and portraits (see SaveDocument).
    QString PersonName(int k) const { return document_->PersonName(k); }
    QString PersonNumberedName(int k) const { return document_->PersonNumberedName(k); }
    QString BuiltInPersonName(int k) const { return document_->BuiltInPersonName(k); }
    using PersonList = SaveDocument::PersonList;
    void SetupPersonChooser(QComboBox* combo, PersonList kind);
    void RefreshPersonNames() { document_->RefreshPersonNames(); }
    QString CorpsRowText(int c) const { return document_->CorpsRowText(c); }
    QString SovereignName(int f) const { return document_->SovereignName(f); }
    bool DrawPortrait(int n, QLabel* image);
    PortraitArchive* portraitArchive() const { return document_->portraitArchive(); }
    void OpenPortraitArchive(const QString& installDir);

    PlayerPage* playerPage() const { return playerPage_; }
    PersonSearchPage* searchPage() const { return searchPage_; }
    PersonPage* personPage() const { return personPage_; }
    ItemPage* itemPage() const { return itemPage_; }
    CityPage* cityPage() const { return cityPage_; }
    ForcePage* forcePage() const { return forcePage_; }
    ArmyPage* armyPage() const { return armyPage_; }
    FortPage* fortPage() const { return fortPage_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // After a jump to a record from a changes list: the field's box, where a page binds it.
    void focusField(const Field* field);
    void FormShow();
    void buildMenu();
    void updateCaption();
    // The file read whole into a copy of the image; nullptr, after telling
    // the player why, when it cannot be.
    // Its fingerprint waits in readPrint_ until the image is adopted.
    std::unique_ptr<SaveImage> readSave(const QString& path, const QString& failure);
    // Makes a freshly read image the campaign and refreshes every page.
    void adoptImage(std::unique_ptr<SaveImage> fresh);
    // The open save read again, the editor's state dropped; false (the
    // player told why) when it cannot be read.
    bool reloadSave();
    // Before a save: when another program has changed the file since it was
    // loaded or saved, asks whether to write anyway, reload, or stop. True
    // to go on with the save; `reloaded` tells that the file was loaded.
    bool confirmNewerOnDisk(bool* reloaded = nullptr);
    // With 保存前查看修改 on, the list of changes; false when the player cancels it.
    bool reviewAccepted();
    void updateUndoActions();
    // The file dialog of the open command, and opening what it gives.
    void chooseAndOpen();
    void onPageChanged(int index);
    // Ctrl+PgDown/PgUp and Ctrl+1…8 from any control of the window.
    void buildPageKeys();
    // A page chosen from the keyboard: shown, the focus on its first control.
    void showPageByKey(int index);
    // Tab follows a page's reading order from its first showing (laid out then).
    void orderPageOnFirstShow(QWidget* page);
    void rememberRecent(const QString& path);
    void forgetRecent(const QString& path);
    void rebuildRecentMenu();
    // Where the open dialog starts: the folder of the last save, else the game's.
    QString openDialogFolder() const;
    // Whether the game's folder is known: found at start or chosen, or named
    // by the registry or the settings file.
    bool gameFolderKnown() const;
    // When `save` lies in the game's folder (gameFolderOfSave): that folder
    // becomes the game's, stored in the settings file as if chosen, its
    // archive opened and the status bar says so. False when it does not.
    bool adoptGameFolderOfSave(const QString& save);
    // Shows a changes list; true when it was closed with 保存.
    bool runChangesDialog(class TForm_Changes& dialog);

    SaveDocument* document_ = nullptr;
    // The save file as last read or written by the editor.
    FileFingerprint diskPrint_;
    FileFingerprint readPrint_;

    QTabWidget* pageControl_ = nullptr;
    QAction* reviewAction_ = nullptr;  // 保存前查看修改
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    PlayerPage* playerPage_ = nullptr;
    PersonSearchPage* searchPage_ = nullptr;
    PersonPage* personPage_ = nullptr;
    ItemPage* itemPage_ = nullptr;
    CityPage* cityPage_ = nullptr;
    ForcePage* forcePage_ = nullptr;
    ArmyPage* armyPage_ = nullptr;
    FortPage* fortPage_ = nullptr;
    bool shownOnce_ = false;
    std::vector<QWidget*> orderedPages_;
    QMenu* recentMenu_ = nullptr;
    QString startupFile_;
    QString installDir_;
};
