#pragma once

#include <QWidget>
#include <vector>

#include "document/ImageChange.h"
#include "widgets/FieldBinding.h"

class SaveDocument;
class ClickLabel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// The page TabSheet5 of the main window: forces with their relations and
// alliances, and corps.
class ForcePage : public QWidget {
    Q_OBJECT
public:
    explicit ForcePage(SaveDocument& doc, QWidget* parent = nullptr);

    void buildForceLists();
    // The document rebuilds its corps list (and the other pages' choosers).
    void buildCorpsLists();
    // Selects row 0 of the force, relation and corps lists.
    void selectFirstRows();
    // Shows force f or corps c, as a click on its row does.
    void showForceRecord(int f);
    void showCorpsRecord(int c);
    void Btn_MCancel6Click();
    void Btn_MCancel8Click();

    void ListBox_ForceClick();
    void ListBox_ForceRelationClick();
    void ListBox_GroupClick();
    void Button_ForceRelationClick();
    void Button_AllForceFriendClick();
    void Button_AllForceAllyClick();
    void Button1Click();
    void Btn_MConfirm6Click();
    void Btn_MConfirm8Click();
    void ComboBox_GroupGuideChange();

    // Fill the controls from the image for the stored force, relation and corps rows.
    // `keepTyped`: the same force or corps shown again after a change of the
    // campaign keeps what the player typed into its bound controls.
    void showForce(bool keepTyped = false);
    void showRelation();
    void showCorps(bool keepTyped = false);
    // The image changed under the page (undo, redo): lists and controls
    // show it, keeping the rows chosen where they still exist.
    void showImageAgain();
    // The campaign changed: relation texts, names and the controls of the
    // force and corps shown that the player has not changed follow it.
    void showChange(const ImageChange& change);
    // Whether a chooser of the force or corps shown differs from its record.
    bool hasUnconfirmedEdits() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString relationText(int f, int g) const;
    // The sovereigns' names and corps captions after a rename, in place.
    void showNames();
    // "势力 3.曹操": how the steps of this page name force f.
    QString forceSubject(int f) const;
    // The sovereign the king chooser shows for force f (kNoPerson: "无").
    int shownSovereign(int f) const;
    // The confirms' stores, once every number box has been checked: false
    // (or -1) when refused before anything was stored; the corps confirm
    // tells with 1 that the force lists change too.
    bool storeForce(SaveImage& img);
    int storeCorps(SaveImage& img, bool isNew);
    // After a change of the image: rebuild what shows forces or corps and
    // show the stored rows again, here and on the pages with corps choosers.
    void refreshAfterChange(bool forceListsToo);

    SaveDocument& doc_;
    // Force numbers of the rows as last built, so choosers can keep naming
    // the same force across a rebuild (the document keeps the corps rows).
    std::vector<int> forceRowIds_;
    // The plain fields of the force and of the corps shown; the sovereign,
    // colour, overlord and corps membership go through the game's rules.
    ui::BoundBoxes forceFields_;
    ui::BoundBoxes corpsFields_;

    QListWidget* forceList_ = nullptr;
    ClickLabel* kingLabel_ = nullptr;
    QComboBox* king_ = nullptr;
    QComboBox* degree_ = nullptr;
    QComboBox* name_ = nullptr;
    QComboBox* host_ = nullptr;
    QComboBox* outCast_ = nullptr;
    QComboBox* colour_ = nullptr;
    QComboBox* outCastCity_ = nullptr;
    QLineEdit* outCastMoney_ = nullptr;
    QLineEdit* outCastFood_ = nullptr;

    QListWidget* relationList_ = nullptr;
    QLineEdit* relation_ = nullptr;
    QCheckBox* ally_ = nullptr;
    QComboBox* force1_ = nullptr;
    QComboBox* force2_ = nullptr;

    QListWidget* groupList_ = nullptr;
    QComboBox* groupForce_ = nullptr;
    ClickLabel* leaderLabel_ = nullptr;
    QComboBox* leader_ = nullptr;
    QComboBox* guide_ = nullptr;
    int shownForce_ = -1;  // the force and corps the controls show
    int shownCorps_ = -1;
    QComboBox* aim_ = nullptr;
    QComboBox* difang_ = nullptr;
    QComboBox* zhou_ = nullptr;
};
