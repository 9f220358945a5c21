/*
 * Edits armies: city garrisons, field units led by persons, and the troops of either. The city
 * list and the unit list each set what is current in the document's EditorState (CurrentUnit,
 * CurrentTroop) and fill the troop list with that city's or unit's troops; listedCity_ and
 * listedUnit_ record which of the two the troop list shows. The number boxes, the kind chooser,
 * the weapon checks and the leader chooser are bound to save fields through troops_ and units_.
 * showUnit and showTroop fill them from the image, and storeArmy writes them back inside
 * doc_.edit. After an edit, refreshRecords updates existing rows in place, while the rebuild
 * functions and selectAfterLoad start the lists over after a load.
 */
#include "pages/ArmyPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/SaveDocument.h"
#include "pages/Choosers.h"
#include "save/Troops.h"
#include "names/NameLists.h"
#include "widgets/ClickLabel.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"
#include "widgets/SearchableCombo.h"

namespace {

// TroopKinds holds 无 at entry 0, so kind k is named by entry k + 1.
constexpr int kKindCount = 14;

enum UnitColumn { UnitNumber = 0, UnitName, UnitGroup, UnitMoney, UnitFood, UnitX, UnitY };
enum TroopColumn { TroopNumber = 0, TroopKind, TroopBingshu, TroopJingyan, TroopShiqi };

// Kind 0 shows TroopKinds[1]; 255 (no kind) or any other out-of-range value shows "--".
QString kindWord(int k) {
    return k >= 0 && k < kKindCount ? ui::shown(names::TroopKinds[k + 1]) : QStringLiteral("--");
}

// Money and food are read as signed, so a stored 0xFFFFFFFF shows as -1.
QString signed32(std::uint32_t v) { return QString::number(static_cast<qint32>(v)); }



ReportList* namedList(const char* name) {
    auto* l = new ReportList;
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// Column widths, and room for all of them beside the scroll bar.
void fitColumns(ReportList* l, const QList<int>& widths) {
    // The 24 extra pixels leave room for the scroll bar. The troop list's widths 44+64+52+52+40 =
    // 252 give a minimum width of 276.
    l->setColumnWidths(widths);
    int sum = 0;
    for (int w : widths) sum += w;
    l->setMinimumWidth(sum + 24);
}


// The number boxes of a troop and of a field unit, in the order the confirm
// checks and stores them.
const ui::Binding kTroopBindings[] = {
    {"ArmyBingshu", "Edit_ArmyBingshu", "Label91"},
    {"ArmyJingyan", "Edit_ArmyJingyan", "Label93"},
    {"ArmyShiqi", "Edit_ArmyShiqi", "Label92"},
};
const ui::Binding kUnitBindings[] = {
    {"ArmyX", "Edit_ArmyX", "Label124"},         {"ArmyY", "Edit_ArmyY", "Label125"},
    {"ArmyMoney", "Edit_ArmyMoney", "Label86"},  {"ArmyFood", "Edit_ArmyFood", "Label87"},
    {"ArmyStartX", "Edit_ArmyStartX", "Label96"}, {"ArmyStartY", "Edit_ArmyStartY", "Label97"},
};

}  // namespace

ArmyPage::ArmyPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet8"));
    using K = ReportList::Kind;

    // --- garrisons
    auto* cityBox = ui::namedBox("GroupBox22", tr("城内"));
    cityList_ = namedList("ListView_ArmyCity");
    cityList_->setColumns({tr("编号"), tr("城市"), tr("军团"), tr("太守")},
                          {K::Number, K::Text, K::Text, K::Text});
    fitColumns(cityList_, {38, 52, 120, 64});
    auto* cityLay = new QVBoxLayout(cityBox);
    cityLay->setContentsMargins(4, 4, 4, 4);
    cityLay->addWidget(cityList_);
    connect(cityList_, &ReportList::rowSelected, this, &ArmyPage::ListView_ArmyCitySelect);
    // A click on a row that is already selected emits no rowSelected. This lists that row when the
    // troop list is not already showing its city.
    connect(cityList_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && cityList_->captionOf(i.row()) != listedCity_) ListView_ArmyCitySelect(i.row());
    });

    // --- field units
    auto* unitBox = ui::namedBox("GroupBox19", tr("城外"));
    unitList_ = namedList("ListView_ArmyOutCast");
    unitList_->setAccessibleName(unitBox->title());  // the group's own list, above its boxes
    // The columns that show one field take the catalogue's label.
    using ui::pageLabel;
    unitList_->setColumns({tr("编号"), tr("将领"), tr("军团"), pageLabel("ArmyMoney"),
                           pageLabel("ArmyFood"), pageLabel("ArmyX"), pageLabel("ArmyY")},
                          {K::Number, K::Text, K::Text, K::Number, K::Number, K::Number, K::Number});
    fitColumns(unitList_, {38, 52, 104, 84, 84, 46, 46});
    connect(unitList_, &ReportList::rowSelected, this, &ArmyPage::ListView_ArmyOutCastSelect);
    connect(unitList_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && unitList_->captionOf(i.row()) != listedUnit_) ListView_ArmyOutCastSelect(i.row());
    });

    leaderLabel_ = new ClickLabel(tr("将领"));
    leaderLabel_->setObjectName(QStringLiteral("Label_ArmyLeader"));
    ui::makePurple(leaderLabel_);
    leaderLabel_->setToolTip(tr("双击按详细内容查找武将"));
    // The lookup's result comes back through the target registered below and picks the leader in
    // the chooser.
    connect(leaderLabel_, &ClickLabel::doubleClicked, this, [this] { doc_.StartLookup(PersonLookup::UnitLeader); });
    leader_ = new QComboBox;
    leader_->setObjectName(QStringLiteral("ComboBox_ArmyLeader"));
    leader_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    leader_->setMinimumContentsLength(14);
    SetupPersonChooser(leader_, doc_, SaveDocument::PersonList::Numbered833);
    ui::makeSearchable(leader_, 20);
    doc_.registerLookupTarget(PersonLookup::UnitLeader, SaveDocument::ArmyTab, this, [this](int k) { ui::choosePerson(leader_, k); });
    units_.build(kUnitBindings, 64);
    auto* unitGrid = new QGridLayout;
    unitGrid->setHorizontalSpacing(6);
    unitGrid->setVerticalSpacing(3);
    unitGrid->addWidget(leaderLabel_, 0, 0);
    unitGrid->addWidget(leader_, 0, 1, 1, 3);
    // Row 0 of the grid holds the leader; these two rows hold three label and box pairs each,
    // below it.
    const char* const unitCells[2][3] = {{"ArmyX", "ArmyY", "ArmyStartX"}, {"ArmyMoney", "ArmyFood", "ArmyStartY"}};
    for (int r = 0; r < 2; ++r)
        for (int pair = 0; pair < 3; ++pair) {
            const char* field = unitCells[r][pair];
            ui::addPair(unitGrid, r + 1, pair, units_.label(field), units_.box(field));
        }
    unitGrid->setColumnStretch(6, 1);
    auto* unitLay = new QVBoxLayout(unitBox);
    unitLay->setContentsMargins(4, 4, 4, 4);
    unitLay->addWidget(unitList_, 1);
    unitLay->addLayout(unitGrid);

    // --- troops of the chosen city or unit
    auto* troopBox = ui::namedBox("GroupBox21", tr("部队"));
    troopList_ = namedList("ListView_Army");
    troopList_->setColumns({tr("编号"), pageLabel("ArmyBingzhong"), tr("兵力"),
                            pageLabel("ArmyJingyan"), pageLabel("ArmyShiqi")},
                           {K::Number, K::Text, K::Number, K::Number, K::Number});
    fitColumns(troopList_, {44, 64, 52, 52, 40});
    auto* troopLay = new QVBoxLayout(troopBox);
    troopLay->setContentsMargins(4, 4, 4, 4);
    troopLay->addWidget(troopList_);
    connect(troopList_, &ReportList::rowSelected, this, &ArmyPage::ListView_ArmySelect);

    auto* basicBox = ui::namedBox("GroupBox18", tr("基本"));
    kind_ = new QComboBox;
    kind_->setObjectName(QStringLiteral("ComboBox_ArmyBingzhong"));
    // Fills all 15 entries, 无 included, so the chooser's entries line up with the bound entry
    // list.
    ui::fillCombo(kind_, names::TroopKinds, 15);
    troops_.build(kTroopBindings, 64);
    auto* basic = new QGridLayout(basicBox);
    basic->setContentsMargins(6, 4, 6, 4);
    basic->setHorizontalSpacing(6);
    basic->setVerticalSpacing(3);
    ui::addPair(basic, 0, 0, ui::fieldLabel("Label88", "ArmyBingzhong"), kind_);
    ui::addPair(basic, 0, 1, troops_.label("ArmyBingshu"), troops_.box("ArmyBingshu"));
    ui::addPair(basic, 1, 0, troops_.label("ArmyShiqi"), troops_.box("ArmyShiqi"));
    ui::addPair(basic, 1, 1, troops_.label("ArmyJingyan"), troops_.box("ArmyJingyan"));
    basic->setColumnStretch(4, 1);

    auto* weaponBox = ui::namedBox("GroupBox20", tr("兵器"));
    auto* weaponGrid = new QGridLayout(weaponBox);
    weaponGrid->setContentsMargins(6, 4, 6, 4);
    weaponGrid->setVerticalSpacing(3);
    // Four checks per row: b / 4 is the row and b % 4 the column. b = 6 lands at row 1, column 2,
    // which leaves column 3 for 全选.
    for (int b = 0; b < 7; ++b) {
        auto* cb = new QCheckBox(ui::shown(names::WeaponNames[b]));
        cb->setObjectName(QStringLiteral("CB_AB%1").arg(b + 1));
        weapons_[size_t(b)] = cb;
        weaponGrid->addWidget(cb, b / 4, b % 4);
    }
    all_ = new QCheckBox(tr("全选"));
    all_->setObjectName(QStringLiteral("CB_ABAll"));
    weaponGrid->addWidget(all_, 1, 3);
    // clicked fires only on user action, so setting all_ in showTroop does not sweep the weapon
    // checks.
    connect(all_, &QCheckBox::clicked, this, &ArmyPage::CB_ABAllClick);

    auto* confirm = new QPushButton(tr("确认修改"));
    confirm->setObjectName(QStringLiteral("Btn_MConfirm5"));
    auto* cancel = new QPushButton(tr("撤销修改"));
    cancel->setObjectName(QStringLiteral("Btn_MCanel5"));
    connect(confirm, &QPushButton::clicked, this, &ArmyPage::Btn_MConfirm5Click);
    connect(cancel, &QPushButton::clicked, this, &ArmyPage::Btn_MCanel5Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto* left = new QVBoxLayout;
    left->addWidget(cityBox, 1);
    left->addWidget(unitBox, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(troopBox, 1);
    right->addWidget(basicBox);
    right->addWidget(weaponBox);
    right->addLayout(buttons);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addLayout(left, 3);
    root->addLayout(right, 2);


    connect(&doc_, &SaveDocument::cityGarrisonRequested, this, &ArmyPage::selectCity);
    connect(&doc_, &SaveDocument::imageChanged, this, &ArmyPage::refreshRecords);

    // Entry 0 stores 255 (无), then the 14 kinds follow.
    troops_.bindChooser(kind_, "ArmyBingzhong", ui::noneFirstEntries(255, kKindCount));
    // Each check owns one bit of ArmyWeapons: b = 3 toggles the mask 8.
    for (int b = 0; b < 7; ++b) troops_.bindCheck(weapons_[size_t(b)], "ArmyWeapons", 1u << b);
    // A new leader takes the unit's marching troops along.
    units_.bindChooser(leader_, "ArmyLeader", ui::personEntries(), [this](SaveImage& img, int p, std::int64_t k) {
        // A person number at or past kNoPerson is stored as -1. The cached troop list is passed so
        // that the unit's marching troops follow the new leader.
        setUnitLeader(img, p, k < kNoPerson ? int(k) : -1, troopsOfUnit(p));
    });
}

void ArmyPage::refreshRecords(const ImageChange& change) {
    if (change.cause == ImageChange::Cause::Load) return;  // the window starts the page over
    // Units and troops are listed anew only by a load or a click: the same
    // rows, their cells as the image has them now. The corps and person
    // columns name persons and change with the forces.
    const auto city = [this](int c) { return c >= 0 && c < kCityCount ? cityRow(c) : QStringList(); };
    const auto unit = [this](int p) { return p >= 0 && p < kPersonCount ? unitRow(p) : QStringList(); };
    const bool garrison = listedCity_ >= 0;
    const auto troop = [this, garrison](int t) { return t >= 0 && t < kTroopCount ? troopRow(t, garrison) : QStringList(); };
    // Forces and renames change the corps and person names shown in every row, so every row is
    // redone. Otherwise only the rows of the changed cities, persons and units are redone.
    if (change.all() || change.forces || change.renames()) {
        cityList_->refreshRows(city);
        unitList_->refreshRows(unit);
    } else {
        cityList_->refreshRecords(change.of(RecordKind::City), city);
        // A unit's row shows its person's name and corps and the unit's own fields.
        for (const RecordKind kind : {RecordKind::Person, RecordKind::Unit})
            unitList_->refreshRecords(change.of(kind), unit);
    }
    if (change.all()) troopList_->refreshRows(troop);
    else troopList_->refreshRecords(change.of(RecordKind::Troop), troop);

    // Only the current unit's and troop's boxes are refilled, and only when the change touched
    // that record.
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentUnit;
    if (p >= 0 && p < kPersonCount && change.touches(RecordKind::Unit, p)) units_.refresh(img, p);
    const int t = doc_.state().CurrentTroop;
    if (t >= 0 && t < kTroopCount && change.touches(RecordKind::Troop, t)) troops_.refresh(img, t);
}

// ---- lists --------------------------------------------------------------

QStringList ArmyPage::cityRow(int c) const {
    const SaveImage& img = doc_.image();
    // A mayor number at or past kNoPerson shows "--".
    const int mayor = img.CityMayor[c];
    return {QString::number(c), ui::shown(names::Cities[c]), doc_.CorpsRowText(img.CityGroup[c]),
            mayor < kNoPerson ? doc_.PersonName(mayor) : QStringLiteral("--")};
}

QStringList ArmyPage::unitRow(int p) const {
    const SaveImage& img = doc_.image();
    return {QString::number(p), doc_.PersonName(p), doc_.CorpsRowText(img.Group[p]),
            signed32(img.ArmyMoney[p]), signed32(img.ArmyFood[p]), QString::number(img.ArmyX[p]),
            QString::number(img.ArmyY[p])};
}

// The troop list is emptied and the unit cache is forgotten, so nothing stays listed from the
// previous image.
void ArmyPage::rebuildArmyCityList() {
    std::vector<QStringList> rows;
    rows.reserve(kCityCount);
    for (int c = 0; c < kCityCount; ++c) rows.push_back(cityRow(c));
    cityList_->setRows(std::move(rows));
    troopList_->clearRows();
    listedCity_ = listedUnit_ = -1;
    unitTroopsOf_ = -1;
}

void ArmyPage::rebuildUnitList() {
    const SaveImage& img = doc_.image();
    std::vector<QStringList> rows;
    for (int p = 0; p < kPersonCount; ++p)
        if (img.ArmyLeader[p] == p) rows.push_back(unitRow(p));
    unitList_->setRows(std::move(rows));
    listedUnit_ = -1;
    unitTroopsOf_ = -1;
}

QStringList ArmyPage::troopRow(int t, bool garrison) const {
    const SaveImage& img = doc_.image();
    const int kind = img.ArmyBingzhong[t];
    // A garrison slot of kind 255 shows "--" and zeros whatever counts it stores. A marching troop
    // always shows its stored numbers.
    if (garrison && kind == 255)
        return {QString::number(t), QStringLiteral("--"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    return {QString::number(t), kindWord(kind), QString::number(img.ArmyBingshu[t]), QString::number(img.ArmyJingyan[t]),
            QString::number(img.ArmyShiqi[t])};
}

// Selecting city row 0 clears CurrentUnit, so the first unit is set current afterwards: both the
// city's troop and the unit end up current.
void ArmyPage::selectAfterLoad() {
    EditorState& st = doc_.state();
    if (cityList_->rowCount() > 0) cityList_->selectRow(0, true);
    if (troopList_->rowCount() > 0) troopList_->selectRow(0, false);
    // The first unit becomes current without its troops being listed.
    if (unitList_->rowCount() > 0) {
        unitList_->selectRow(0, false);
        st.CurrentUnit = unitList_->captionOf(0);
    } else {
        st.CurrentUnit = kNoPerson;
    }
}

void ArmyPage::selectCity(int c) {
    const int row = cityList_->rowOfCaption(c);
    // Does nothing when c has no row in the city list.
    if (row >= 0) cityList_->selectRow(row, true);
}

void ArmyPage::ListView_ArmyCitySelect(int row) {
    const int c = cityList_->captionOf(row);
    if (c < 0 || c >= kCityCount) return;
    EditorState& st = doc_.state();
    st.CurrentUnit = kNoPerson;
    // Garrison troops of city c run from firstGarrisonTroop(c) up to firstGarrisonTroop(c + 1);
    // the first becomes current. CurrentUnit is cleared so that confirming stores only the troop.
    st.CurrentTroop = firstGarrisonTroop(c);
    std::vector<QStringList> rows;
    for (int t = firstGarrisonTroop(c); t < firstGarrisonTroop(c + 1); ++t) rows.push_back(troopRow(t, true));
    troopList_->setRows(std::move(rows));
    listedCity_ = c;
    listedUnit_ = -1;
    unitTroopsOf_ = -1;
    // Only one of the two lists names what is current; a later click on the
    // other list's old row must register again.
    unitList_->clearSelection();
    showUnit();
    showTroop();
}

void ArmyPage::ListView_ArmyOutCastSelect(int row) {
    const int p = unitList_->captionOf(row);
    if (p < 0 || p >= kPersonCount) return;
    const SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    st.CurrentUnit = p;
    st.CurrentTroop = -1;
    // Refills the cache that troopsOfUnit and the leader binding read.
    unitTroops_ = ::troopsOfUnit(img, p);
    unitTroopsOf_ = p;
    std::vector<QStringList> rows;
    for (int t : unitTroops_) rows.push_back(troopRow(t, false));
    troopList_->setRows(std::move(rows));
    listedCity_ = -1;
    listedUnit_ = p;
    // The unit's last troop becomes current and selected. A unit with no troops leaves
    // CurrentTroop at -1.
    if (!unitTroops_.empty()) {
        st.CurrentTroop = unitTroops_.back();
        troopList_->selectRow(troopList_->rowCount() - 1, false);
    }
    cityList_->clearSelection();
    showUnit();
    showTroop();
}

void ArmyPage::ListView_ArmySelect(int row) {
    doc_.state().CurrentTroop = troopList_->captionOf(row);
    showTroop();
}

const std::vector<int>& ArmyPage::troopsOfUnit(int p) {
    // The cache is keyed by unitTroopsOf_; setting it to -1 makes the next call read the image
    // again. The reference stays valid until the next recompute.
    if (unitTroopsOf_ != p) {
        unitTroops_ = ::troopsOfUnit(doc_.image(), p);
        unitTroopsOf_ = p;
    }
    return unitTroops_;
}

// ---- showing ------------------------------------------------------------

void ArmyPage::showUnit() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentUnit;
    // With no current unit, the leader shows person 0, money boxes show 0 and the other boxes show
    // -1.
    if (p < 0 || p >= kPersonCount) {
        ui::choosePerson(leader_, 0);
        for (const ui::FieldBox& b : units_.boxes())
            b.box->setText(b.field->value == ValueKind::Money ? QStringLiteral("0") : QStringLiteral("-1"));
        return;
    }
    units_.fill(img, p);
}

void ArmyPage::showTroop() {
    const SaveImage& img = doc_.image();
    const int t = doc_.state().CurrentTroop;
    all_->setChecked(false);
    // With no current troop, the kind shows 无 and the boxes and weapon checks are cleared.
    if (t < 0 || t >= kTroopCount) {
        ui::showChosen(kind_, ui::noneFirstEntries(255, kKindCount), img, 255);  // 无
        for (const ui::FieldBox& b : troops_.boxes()) b.box->setText(QStringLiteral("0"));
        for (QCheckBox* cb : weapons_) cb->setChecked(false);
        return;
    }
    troops_.fill(img, t);
}

void ArmyPage::Btn_MCanel5Click() {
    // Refills from the image, which throws away any typed values.
    showUnit();
    showTroop();
}

void ArmyPage::CB_ABAllClick() {
    for (QCheckBox* cb : weapons_) cb->setChecked(all_->isChecked());
}

// ---- committing ---------------------------------------------------------

bool ArmyPage::hasUnconfirmedEdits() const {
    const int t = doc_.state().CurrentTroop;
    const int p = doc_.state().CurrentUnit;
    // True when a box differs from the image for the current troop or the current unit.
    return (t >= 0 && t < kTroopCount && troops_.differ(doc_.image(), t)) ||
           (p >= 0 && p < kPersonCount && units_.differ(doc_.image(), p));
}

void ArmyPage::Btn_MConfirm5Click() {
    // Before the first load the boxes show nothing to store.
    if (cityList_->rowCount() == 0) return;
    const int t = doc_.state().CurrentTroop;
    const int p = doc_.state().CurrentUnit;
    const bool troop = t >= 0 && t < kTroopCount;
    const bool unit = p >= 0 && p < kPersonCount;
    std::vector<ui::FieldBox> boxes;
    if (troop) boxes = troops_.boxes();
    if (unit) boxes.insert(boxes.end(), units_.boxes().begin(), units_.boxes().end());
    // Every box of both records is checked before anything is stored, so one refused value stores
    // nothing. The undo text names the unit and the troop, joined by a comma.
    if (!ui::checkFieldBoxes(boxes)) return;
    QStringList named;
    if (unit) named << tr("军势 %1.%2").arg(p).arg(doc_.PersonName(p));
    if (troop) named << tr("部队 %1").arg(t);
    doc_.edit(tr("确认修改"), named.join(QStringLiteral("，")), [this](SaveImage& img) { return storeArmy(img); });
    Btn_MCanel5Click();
}

bool ArmyPage::storeArmy(SaveImage& img) {
    const EditorState& st = doc_.state();

    const int t = st.CurrentTroop;
    // The troop is stored first; if it fails, the unit is not stored.
    if (t >= 0 && t < kTroopCount && !troops_.store(img, t)) return false;
    const int p = st.CurrentUnit;
    if (p >= 0 && p < kPersonCount && !units_.store(img, p)) return false;
    return true;
}

void ArmyPage::showTroopRecord(int t) {
    if (t < 0 || t >= kTroopCount) return;
    // A garrison troop is listed with its city, a marching one with its unit.
    if (garrisonCity(t) >= 0) selectCity(garrisonCity(t));
    else showUnitRecord(doc_.image().ArmyOwner[t]);
    ui::selectCaption(troopList_, t);
}

void ArmyPage::showUnitRecord(int p) { ui::selectCaption(unitList_, p); }
