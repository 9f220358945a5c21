/*
 * Builds the city page: a list with one row per city on the left and, on the right, number boxes
 * and choosers that bound_ ties to the current city's catalogue fields. Selecting a row sets the
 * document state's CurrentCity and fills every control from the image through bound_. Confirm
 * checks the boxes and then stores them in one document edit, while cancel fills them again. The
 * document's imageChanged signal refreshes the touched rows and the current city's controls,
 * except on a load, where the window starts the page over.
 */
#include "pages/CityPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <type_traits>

#include "document/SaveDocument.h"
#include "pages/Choosers.h"
#include "names/NameLists.h"
#include "widgets/ClickLabel.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"
#include "save/ForceOps.h"
#include "widgets/SearchableCombo.h"

namespace {

// Column indices in the order setColumns gives the headers.
enum CityColumn { ColNumber = 0, ColName, ColSize, ColGroup, ColMayor, ColPop };

constexpr int kGuiEntrusted = 3;   // "委任", stored as 255
constexpr int kAimNone = 50;       // "无" of the target-city list

// Sizes 0 to 3 show their name, and any other byte shows "--": a stored 5 gives "--".
QString sizeWord(int s) { return s >= 0 && s < 4 ? ui::shown(names::CitySizes[s]) : QStringLiteral("--"); }



// The object name lets widgets be found by name. Callers widen the minimum contents length where
// needed: 14 for corps and governor, 3 for size.
QComboBox* namedCombo(const char* name) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    c->setMaxVisibleItems(20);
    return c;
}


// The city's number boxes: catalogue field, box, label.
const ui::Binding kCityBindings[] = {
    {"CityMoney", "Edit_CityMoney", "Label66"}, {"CityFood", "Edit_CityFood", "Label67"},
    {"CityAgr", "Edit_CityAgr", "Label68"},     {"CityCom", "Edit_CityCom", "Label69"},
    {"CityTec", "Edit_CityTec", "Label70"},     {"CityDef", "Edit_CityDef", "Label71"},
    {"CityMaxDef", "Edit_CityMaxDef", "Label72"}, {"CityPol", "Edit_CityPol", "Label73"},
    {"CityPop", "Edit_CityPop", "Label65"},     {"CityAAim", "Edit_CityAAim", "Label76"},
    {"CityCAim", "Edit_CityCAim", "Label77"},   {"CityTAim", "Edit_CityTAim", "Label78"},
    {"CityDAim", "Edit_CityDAim", "Label79"},
};

}  // namespace

CityPage::CityPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet4"));

    // --- the city list
    auto* cityBox = new QGroupBox(tr("城市"));
    cityBox->setObjectName(QStringLiteral("GroupBox23"));
    list_ = new ReportList;
    list_->setObjectName(QStringLiteral("ListView_City"));
    using K = ReportList::Kind;
    list_->setColumns({tr("编号"), tr("城市"), tr("规模"), tr("军团"), tr("太守"), tr("人口")},
                      {K::Number, K::Text, K::Text, K::Text, K::Text, K::Number});
    list_->setColumnWidths({38, 50, 36, 96, 56, 62});
    list_->setMinimumWidth(360);
    auto* cityLay = new QVBoxLayout(cityBox);
    cityLay->setContentsMargins(4, 4, 4, 4);
    cityLay->addWidget(list_);
    connect(list_, &ReportList::rowSelected, this, &CityPage::ListView_CitySelect);

    // --- attributes
    auto* propBox = new QGroupBox(tr("属性"));
    propBox->setObjectName(QStringLiteral("GroupBox16"));
    auto* prop = new QGridLayout(propBox);
    prop->setContentsMargins(6, 4, 6, 4);
    prop->setHorizontalSpacing(6);
    prop->setVerticalSpacing(3);
    // Must come before any bound_.label or bound_.box call, since those return the widgets build
    // creates from kCityBindings.
    bound_.build(kCityBindings, 72);
    size_ = namedCombo("ComboBox_CitySize");
    size_->setMinimumContentsLength(3);
    ui::fillCombo(size_, names::CitySizes, 4);
    ui::addPair(prop, 0, 0, bound_.label("CityMoney"), bound_.box("CityMoney"));
    ui::addPair(prop, 0, 1, bound_.label("CityFood"), bound_.box("CityFood"));
    ui::addPair(prop, 1, 0, bound_.label("CityAgr"), bound_.box("CityAgr"));
    ui::addPair(prop, 1, 1, bound_.label("CityCom"), bound_.box("CityCom"));
    ui::addPair(prop, 2, 0, bound_.label("CityTec"), bound_.box("CityTec"));
    ui::addPair(prop, 2, 1, bound_.label("CityDef"), bound_.box("CityDef"));
    ui::addPair(prop, 3, 0, bound_.label("CityMaxDef"), bound_.box("CityMaxDef"));
    ui::addPair(prop, 3, 1, bound_.label("CityPol"), bound_.box("CityPol"));
    ui::addPair(prop, 4, 0, bound_.label("CityPop"), bound_.box("CityPop"));
    // The size chooser is not one of kCityBindings, so its label comes from fieldLabel.
    ui::addPair(prop, 4, 1, ui::fieldLabel("Label81", "CitySize"), size_);
    prop->setColumnStretch(4, 1);

    // --- corps, governor, policy and targets
    auto* forceBox = ui::namedBox("GroupBox17", tr("势力"));
    auto* force = new QGridLayout(forceBox);
    force->setContentsMargins(6, 4, 6, 4);
    force->setHorizontalSpacing(6);
    force->setVerticalSpacing(3);
    group_ = namedCombo("ComboBox_CityGroup");
    group_->setMinimumContentsLength(14);
    setupCorpsChooser(group_, doc_);
    mayorLabel_ = new ClickLabel(tr("太守"));
    mayorLabel_->setObjectName(QStringLiteral("Label_CityMayor"));
    ui::makePurple(mayorLabel_);
    mayorLabel_->setToolTip(tr("双击按详细内容查找武将"));
    // A double click starts a governor lookup. Its result comes back through the target registered
    // below, which chooses person k in mayor_.
    connect(mayorLabel_, &ClickLabel::doubleClicked, this, [this] { doc_.StartLookup(PersonLookup::Mayor); });
    mayor_ = namedCombo("ComboBox_CityMayor");
    mayor_->setMinimumContentsLength(14);
    SetupPersonChooser(mayor_, doc_, SaveDocument::PersonList::Numbered833);
    ui::makeSearchable(mayor_, 20);
    doc_.registerLookupTarget(PersonLookup::Mayor, SaveDocument::CityTab, this, [this](int k) { ui::choosePerson(mayor_, k); });
    gui_ = namedCombo("ComboBox_CityGui");
    ui::fillCombo(gui_, names::CityPolicies, 4);
    aim_ = namedCombo("ComboBox_CityAim");
    aim_->addItems(ui::toList(names::cityAimEntries()));
    // The target entries start with nothing chosen until a city is shown.
    aim_->setCurrentIndex(-1);
    // From here on bound_.fill also shows these choosers, which matters because showCity fills
    // nothing but bound_.
    bound_.bindChooser(size_, "CitySize", ui::valueEntries(4));
    bound_.bindChooser(group_, "CityGroup", ui::corpsEntries());
    bound_.bindChooser(mayor_, "CityMayor", ui::personEntries());
    // The policy entry kGuiEntrusted reads and writes the stored 255, as the constant's comment
    // describes.
    bound_.bindChooser(gui_, "CityGui", ui::valueEntries(kGuiEntrusted, 255));
    // The target entry kAimNone, the "无" entry, is paired with the stored 65535.
    bound_.bindChooser(aim_, "CityAim", ui::valueEntries(kAimNone, 65535));
    force->addWidget(ui::fieldLabel("Label23", "CityGroup"), 0, 0);
    force->addWidget(group_, 0, 1, 1, 3);
    force->addWidget(mayorLabel_, 1, 0);
    force->addWidget(mayor_, 1, 1, 1, 3);
    ui::addPair(force, 2, 0, ui::fieldLabel("Label74", "CityGui"), gui_);
    ui::addPair(force, 2, 1, ui::fieldLabel("Label75", "CityAim"), aim_);
    ui::addPair(force, 3, 0, bound_.label("CityAAim"), bound_.box("CityAAim"));
    ui::addPair(force, 3, 1, bound_.label("CityCAim"), bound_.box("CityCAim"));
    ui::addPair(force, 4, 0, bound_.label("CityTAim"), bound_.box("CityTAim"));
    ui::addPair(force, 4, 1, bound_.label("CityDAim"), bound_.box("CityDAim"));
    force->setColumnStretch(4, 1);

    // --- buttons
    auto* best = ui::namedButton("Button_BestCity", tr("内政全满"));
    auto* jump = ui::namedButton("Button3", tr("转到部队修改-->"));
    auto* confirm = ui::namedButton("Btn_MConfirm4", tr("确认修改"));
    auto* cancel = ui::namedButton("Btn_MCancel4", tr("撤销修改"));
    connect(best, &QPushButton::clicked, this, &CityPage::Button_BestCityClick);
    connect(jump, &QPushButton::clicked, this, &CityPage::Button3Click);
    connect(confirm, &QPushButton::clicked, this, &CityPage::Btn_MConfirm4Click);
    connect(cancel, &QPushButton::clicked, this, &CityPage::Btn_MCancel4Click);
    auto* tools = new QHBoxLayout;
    tools->addWidget(best);
    tools->addWidget(jump);
    tools->addStretch(1);
    auto* commit = new QHBoxLayout;
    commit->addStretch(1);
    commit->addWidget(confirm);
    commit->addWidget(cancel);

    auto* right = new QVBoxLayout;
    right->addWidget(propBox);
    right->addWidget(forceBox);
    right->addLayout(tools);
    right->addStretch(1);
    right->addLayout(commit);

    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->addWidget(cityBox, 1);
    root->addLayout(right, 0);

    // Keeps the list and the current city's controls in step with every edit, undo or redo.
    connect(&doc_, &SaveDocument::imageChanged, this, &CityPage::showChange);
}

// A governor number at or above kNoPerson shows "--". Population is stored in hundreds: a stored
// 1234 shows as 123400. It is widened to int before the multiply.
QStringList CityPage::cityRow(int c) const {
    const SaveImage& img = doc_.image();
    const int mayor = img.CityMayor[c];
    return {QString::number(c),
            ui::shown(names::Cities[c]),
            sizeWord(img.CitySize[c]),
            doc_.CorpsRowText(img.CityGroup[c]),
            mayor < kNoPerson ? doc_.PersonName(mayor) : QStringLiteral("--"),
            QString::number(int(img.CityPop[c]) * 100)};
}

void CityPage::rebuildCityList() {
    std::vector<QStringList> rows;
    rows.reserve(kCityCount);
    // Rows go in city order, but the list may show them in another order. The page therefore maps
    // rows back to cities with captionOf, never by row index.
    for (int c = 0; c < kCityCount; ++c) rows.push_back(cityRow(c));
    list_->setRows(std::move(rows));
}

void CityPage::showChange(const ImageChange& change) {
    if (change.cause == ImageChange::Cause::Load) return;  // the window starts the page over
    // The corps and governor columns name persons; captions change with the forces.
    if (change.all() || change.forces || change.renames())
        list_->refreshRows([this](int c) { return c >= 0 && c < kCityCount ? cityRow(c) : QStringList(); });
    else
        list_->refreshRecords(change.of(RecordKind::City), [this](int c) { return cityRow(c); });
    // Cities may have passed to another corps.
    const int c = doc_.state().CurrentCity;
    // refresh rather than fill, so boxes the player has changed keep what was typed.
    if (c >= 0 && c < kCityCount && (change.forces || change.touches(RecordKind::City, c)))
        bound_.refresh(doc_.image(), c);
}

void CityPage::selectFirstRow() {
    if (list_->rowCount() == 0) return;
    // CurrentCity becomes row 0's city, which need not be city 0 when the list is shown in another
    // order. The controls are not filled here.
    list_->selectRow(0, false);
    doc_.state().CurrentCity = list_->captionOf(0);
}

void CityPage::ListView_CitySelect(int row) {
    const int c = list_->captionOf(row);
    // A row whose caption is no city leaves the current city and the controls as they are.
    if (c < 0 || c >= kCityCount) return;
    doc_.state().CurrentCity = c;
    showCity();
}

void CityPage::Btn_MCancel4Click() { showCity(); }

void CityPage::showCity() {
    const int c = doc_.state().CurrentCity;
    // Before a load CurrentCity can be out of range, and then the controls keep what they show.
    if (c < 0 || c >= kCityCount) return;
    const SaveImage& img = doc_.image();

    bound_.fill(img, c);
}

bool CityPage::hasUnconfirmedEdits() const {
    const int c = doc_.state().CurrentCity;
    // Compares the controls with city c's record in the current image, so it is false when no city
    // is current.
    return c >= 0 && c < kCityCount && bound_.differ(doc_.image(), c);
}

void CityPage::Btn_MConfirm4Click() {
    const int c = doc_.state().CurrentCity;
    // Before the first load the boxes show nothing to store.
    if (c < 0 || c >= kCityCount || list_->rowCount() == 0) return;
    // Stops before any edit when a box holds text its field cannot take.
    if (!ui::checkFieldBoxes(numberBoxes())) return;
    bool stored = false;
    // stored is captured by reference: the edit runs the store and tells the page whether it went
    // through.
    doc_.edit(tr("确认修改"), tr("城市 %1.%2").arg(c).arg(ui::shown(names::Cities[c])),
              [this, c, &stored](SaveImage& img) { return stored = storeCity(img, c); });
    // The page shows what was stored.
    if (stored) showCity();
}

bool CityPage::storeCity(SaveImage& img, int c) { return bound_.store(img, c); }

void CityPage::Button_BestCityClick() {
    // Only the controls: nothing is stored until "确认修改".
    ui::showChosen(size_, ui::valueEntries(4), doc_.image(), 3);  // the largest
    // These only fill the boxes; the values are checked and written only by a confirm.
    for (const char* f : {"CityMoney", "CityFood"}) bound_.box(f)->setText(QStringLiteral("9999999"));
    for (const char* f : {"CityAgr", "CityCom", "CityTec", "CityDef", "CityMaxDef"})
        bound_.box(f)->setText(QStringLiteral("9999"));
    bound_.box("CityPol")->setText(QStringLiteral("255"));
    bound_.box("CityPop")->setText(QStringLiteral("65535"));  // the most the two-byte field holds
}

void CityPage::Button3Click() {
    // Hands the current city to the document, which asks for its garrison to be shown.
    doc_.requestCityGarrison(doc_.state().CurrentCity);
}

// Selects the row whose caption is c; the list's rowSelected then makes it current as a click
// would.
void CityPage::showRecord(int c) { ui::selectCaption(list_, c); }
