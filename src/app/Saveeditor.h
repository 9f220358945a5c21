#pragma once
// The main window: owns the SaveImage, the editor state and the open portrait
// archive, the menu and the eight tab pages, and the services the pages need
// from each other (person names, corps captions, look-ups, page switching).

#include <QMainWindow>
#include <QStringList>
#include <memory>

#include "app/EditorState.h"
#include "save/SaveImage.h"

class QAction;
class QComboBox;
class QLabel;
class QSettings;
class QStringListModel;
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
    ~TForm_Main() override;

    SaveImage& image();
    EditorState& state() { return state_; }

    // What the open command does once the dialog has given a path.
    void OpenSaveFile(const QString& path);
    void LoadSaveFile();
    void WriteSaveFile();
    void ResetEditorState();
    void RefreshAllPages();

    // Size, position, maximised state and current page between runs, in the
    // user's settings (not in velmedit.ini). Restore before the window is shown.
    void RestoreWindowSettings(QSettings& settings);
    void SaveWindowSettings(QSettings& settings) const;

    // Menu handlers.
    void Menu_OpenClick();
    void R1Click();
    void Menu_SaveClick();
    void I1Click();
    void Menu_HelpClick();

    // Page indexes of PageControl.
    enum Page { PlayerTab = 0, SearchTab, PersonTab, ItemTab, CityTab, ForceTab, ArmyTab, FortTab };
    QTabWidget* pageControl() const { return pageControl_; }
    void ShowPage(int index);
    // A purple label was double-clicked: remember who asked, show the search page.
    void StartLookup(int mode);

    // Person names as the lists show them (the save's names for 650..759
    // after a load). Bare: entry 832 is "无"; out of range gives "".
    QString PersonName(int k) const;
    QString PersonNumberedName(int k) const;  // "17.袁绍"; "无" for 832
    // The built-in name (新1..新110 for 650..759, whatever the save holds):
    // what force, corps, governor and field-unit captions show. "无" for 832.
    QString BuiltInPersonName(int k) const;
    enum class PersonList { Bare833, Numbered833, Numbered832 };
    // Gives a person chooser its entries (shared with every list of its kind).
    void SetupPersonChooser(QComboBox* combo, PersonList kind);
    // Writes the names of persons 650..759 into every person list.
    void RefreshPersonNames();

    // The text of corps c's row in the corps list; "--" when c names no corps.
    QString CorpsRowText(int c) const;
    // Name of force f's sovereign; "无" when the force has no first corps.
    QString SovereignName(int f) const;

    // Portraits: draws portrait n into an image label; false (label unchanged)
    // without an archive or when the portrait lies beyond its end.
    bool DrawPortrait(int n, QLabel* image);
    PortraitArchive* portraitArchive() const { return archive_.get(); }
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
    void closeEvent(QCloseEvent* e) override;

private:
    void FormShow();
    void buildMenu();
    void updateCaption();
    void onPageChanged(int index);

    std::unique_ptr<SaveImage> image_;
    EditorState state_;
    std::unique_ptr<PortraitArchive> archive_;
    QStringList bareNames_;
    QStringListModel* bareModel_ = nullptr;
    QStringListModel* numbered833_ = nullptr;
    QStringListModel* numbered832_ = nullptr;

    QTabWidget* pageControl_ = nullptr;
    PlayerPage* playerPage_ = nullptr;
    PersonSearchPage* searchPage_ = nullptr;
    PersonPage* personPage_ = nullptr;
    ItemPage* itemPage_ = nullptr;
    CityPage* cityPage_ = nullptr;
    ForcePage* forcePage_ = nullptr;
    ArmyPage* armyPage_ = nullptr;
    FortPage* fortPage_ = nullptr;
    bool shownOnce_ = false;
};
