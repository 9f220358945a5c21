#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "document/ImageChange.h"
#include "save/FieldCatalog.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"

class SaveDocument;
class ReportList;
class ClickLabel;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The page TabSheet8 of the main window: city garrisons, field units and
// their troops.
class ArmyPage : public QWidget {
    Q_OBJECT
public:
    explicit ArmyPage(SaveDocument& doc, QWidget* parent = nullptr);

    void rebuildArmyCityList();
    void rebuildUnitList();
    // The selections a load ends with: city 0's garrison listed, troop 0 current,
    // the first field unit (if any) current.
    void selectAfterLoad();
    // Lists city c's garrison as a click on its row would.
    void selectCity(int c);
    // Shows troop t with the garrison or unit that lists it, or unit slot p.
    void showTroopRecord(int t);
    void showUnitRecord(int p);
    void Btn_MCanel5Click();
    void Btn_MConfirm5Click();
    // Whether a number box shows other than the record it was filled from.
    bool hasUnconfirmedEdits() const;
    // The changes list's jump to a field: the field's box takes the focus
    // with its text selected; false where the page has no box for it.
    bool focusField(const Field* field) const { return troops_.focus(field) || units_.focus(field); }

private:
    void ListView_ArmyCitySelect(int row);
    void ListView_ArmyOutCastSelect(int row);
    void ListView_ArmySelect(int row);
    void CB_ABAllClick();
    void showUnit();
    void showTroop();
    QStringList troopRow(int t, bool garrison) const;
    QStringList cityRow(int c) const;
    QStringList unitRow(int p) const;
    // The campaign changed: the cells it touched, and the controls of the
    // current unit and troop the player has not changed.
    void refreshRecords(const ImageChange& change);
    // The confirm's stores, once every number box has been checked.
    bool storeArmy(SaveImage& img);
    // The troop entries 1000..2249 that belong to field unit p: the ones its
    // row listed when it became current (worked out once if it became current
    // without being listed, as after a load).
    const std::vector<int>& troopsOfUnit(int p);

    SaveDocument& doc_;
    ReportList* cityList_ = nullptr;
    ReportList* unitList_ = nullptr;
    ReportList* troopList_ = nullptr;
    // What troopList_ shows: city listedCity_'s garrison or unit listedUnit_'s
    // troops (-1 when not). A click on the already selected row of a list
    // whose troops are not shown lists them, as after a load.
    int listedCity_ = -1;
    int listedUnit_ = -1;
    // The troops a leader change of unit unitTroopsOf_ applies to.
    int unitTroopsOf_ = -1;
    std::vector<int> unitTroops_;

    ClickLabel* leaderLabel_ = nullptr;
    QComboBox* leader_ = nullptr;
    ui::BoundBoxes units_;  // the field unit's numbers

    QComboBox* kind_ = nullptr;
    ui::BoundBoxes troops_;  // the troop's numbers
    std::array<QCheckBox*, 7> weapons_{};
    QCheckBox* all_ = nullptr;
};
