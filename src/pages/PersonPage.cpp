/*
 * Builds the person page in three rows: the current person with face, names and card buttons
 * beside the basic values; membership, relations and skills; then private troops beside the page's
 * buttons. Two binding sets hold the controls: numbers_ for the person's own fields and troops_
 * for the private troop fields, with choosers and check boxes joined to them through bindChooser
 * and bindCheck. The person chooser, a PersonLookup::None target and currentPersonChanged lead to
 * FillPersonPage, which refills the controls. imageChanged runs showChange, and portraitsChanged
 * runs showFaceOfBox to redraw the face.
 */
#include "pages/PersonPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <vector>

#include "document/SaveDocument.h"
#include "pages/Choosers.h"
#include "names/NameLists.h"
#include "pages/PersonPageTables.h"
#include "widgets/ClickLabel.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"
#include "picker/Pic.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"
#include "save/ForceOps.h"
#include "widgets/SearchableCombo.h"


namespace {

// A line edit of fixed width; the parent may be null, and the box is parented when a layout takes
// it.
QLineEdit* makeEdit(QWidget* parent, const char* name, int width) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

QComboBox* makeCombo(QWidget* parent, const char* name, const QStringList& entries, int width) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(entries);
    // Starts with no entry chosen, so the box shows blank until a person is filled in.
    c->setCurrentIndex(-1);
    c->setFixedWidth(width);
    return c;
}


// Tight group boxes: the page must fit a small screen at 150 %.
const QMargins kBoxMargins(6, 4, 6, 4);

// Label and control side by side in cell (row, pair) of a grid of pairs.
void addPair(QGridLayout* grid, int row, int pair, const QString& text, QWidget* control,
             const char* labelName = nullptr) {
    // The label shares the control's parent, and as its buddy a mnemonic on the label moves the
    // focus to the control. Pair p takes grid columns 2p and 2p+1, so pair 1 lands in columns 2
    // and 3.
    auto* l = new QLabel(text, control->parentWidget());
    if (labelName) l->setObjectName(QString::fromLatin1(labelName));
    l->setBuddy(control);
    grid->addWidget(l, row, pair * 2);
    grid->addWidget(control, row, pair * 2 + 1);
}

// The same for the control of a catalogue field: the label's text is the catalogue's.
void addField(QGridLayout* grid, int row, int pair, const char* field, QWidget* control,
              const char* labelName = nullptr) {
    addPair(grid, row, pair, ui::pageLabel(field), control, labelName);
}

// A bound number box and its label.
void addBound(QGridLayout* grid, int row, int pair, const ui::BoundBoxes& bound, const char* field) {
    // The label and box both come from the binding, so they must already be built by bound.build
    // before this call.
    QLabel* l = bound.label(field);
    QLineEdit* box = bound.box(field);
    l->setBuddy(box);
    grid->addWidget(l, row, pair * 2);
    grid->addWidget(box, row, pair * 2 + 1);
}

// Where a person is: a city, or 未知 for any other value, which a confirm
// leaves as it is.
ui::EntryMap curCityEntries() {
    // Reading maps a city value v to entry v and any other value to entry kCityCount, the 未知
    // entry: 255 shows as 未知. Storing from 未知 yields no value, so the field keeps what it held.
    return {[](const SaveImage&, std::int64_t v) { return v >= 0 && v < kCityCount ? int(v) : kCityCount; },
            [](const SaveImage&, int e) -> std::optional<std::int64_t> {
                if (e >= 0 && e < kCityCount) return e;
                return std::nullopt;
            }};
}

}  // namespace

using namespace personpage;


PersonPage::PersonPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet2"));
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(4);

    // Made without a parent: each joins the focus chain when its group lays
    // it out, so Tab follows the layout. The boxes of the membership and
    // relation groups are a little wider.
    numbers_.build(kNumberBindings, [](const char* name) {
        // Only these four boxes are 60 wide; every other number box is 56.
        const bool wide = std::strcmp(name, "Edit_MGongji") == 0 || std::strcmp(name, "Edit_MShiguan") == 0 ||
                          std::strcmp(name, "Edit_MZhongcheng") == 0 || std::strcmp(name, "Edit_MFriend") == 0;
        return makeEdit(nullptr, name, wide ? 60 : 56);
    });
    troops_.build(kTroopBindings, [](const char* name) { return makeEdit(nullptr, name, 56); });

    // ---- row 1: the person and the basic values -------------------------
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(6);
    top->addLayout(row1);

    groupCurPrsn_ = new QGroupBox(tr("当前武将"), this);
    groupCurPrsn_->setObjectName(QStringLiteral("GroupBox_CurPrsn"));
    auto* cur = new QGridLayout(groupCurPrsn_);
    cur->setContentsMargins(kBoxMargins);
    cur->setVerticalSpacing(3);
    auto* face = new ClickLabel(QString(), groupCurPrsn_);
    face->setObjectName(QStringLiteral("Image_Face"));
    face->setFixedSize(73, 89);
    face->setAlignment(Qt::AlignCenter);
    face->setFrameShape(QFrame::Panel);
    face->setFrameShadow(QFrame::Sunken);
    face->setCursor(Qt::PointingHandCursor);
    face->setToolTip(tr("单击选择头像"));
    face->setAccessibleName(tr("选择头像"));
    face->setFocusPolicy(Qt::StrongFocus);  // Space or Enter opens the picker
    imageFace_ = face;
    // The face spans rows 0 to 3 of column 0, to the left of the chooser and the three names.
    cur->addWidget(face, 0, 0, 4, 1, Qt::AlignTop);
    comboCurPrsn_ = new QComboBox(groupCurPrsn_);
    comboCurPrsn_->setObjectName(QStringLiteral("ComboBox_CurPrsn"));
    comboCurPrsn_->setAccessibleName(groupCurPrsn_->title());
    SetupPersonChooser(comboCurPrsn_, doc_, SaveDocument::PersonList::Numbered832);
    ui::makeSearchable(comboCurPrsn_, 25);
    comboCurPrsn_->setFixedWidth(130);
    ui::fixedWidthChooser(comboCurPrsn_);
    cur->addWidget(comboCurPrsn_, 0, 1, 1, 2);
    // Three name boxes on rows 1 to 3: the label text is kNameLabels[i][1] and its object name
    // kNameLabels[i][0].
    for (int i = 0; i < 3; ++i) {
        editName_[i] = makeEdit(groupCurPrsn_, kNameEdits[i], 90);
        auto* l = new QLabel(ui::shown(kNameLabels[i][1]), groupCurPrsn_);
        l->setObjectName(QString::fromLatin1(kNameLabels[i][0]));
        cur->addWidget(l, i + 1, 1);
        cur->addWidget(editName_[i], i + 1, 2);
    }
    // Kept for the layout's sake; nothing reads it.
    auto* yinLabel = new QLabel(tr("音"), groupCurPrsn_);
    yinLabel->setObjectName(QStringLiteral("Label134"));
    yinLabel->setVisible(false);
    auto* yin = makeEdit(groupCurPrsn_, "Edit_Yin", 90);
    yin->setVisible(false);
    cur->addWidget(yinLabel, 5, 1);
    cur->addWidget(yin, 5, 2);
    // The person as an officer card, out and in: under the face and names,
    // where the row of the page's other buttons has no room left.
    auto* btnExportCard = new QPushButton(tr("导出武将卡…"), groupCurPrsn_);
    btnExportCard->setObjectName(QStringLiteral("Btn_ExportCard"));
    btnExportCard->setToolTip(tr("把这名武将（能力、特技、名字、头像）存成武将卡，带到别的存档"));
    auto* btnImportCard = new QPushButton(tr("导入武将卡…"), groupCurPrsn_);
    btnImportCard->setObjectName(QStringLiteral("Btn_ImportCard"));
    btnImportCard->setToolTip(tr("把武将卡导入到这名武将身上（先预览）；也可以把武将卡拖到窗口上"));
    // No taller than a text box: the page must still fit a small screen at 150 %.
    for (QPushButton* b : {btnExportCard, btnImportCard})
        b->setMaximumHeight(std::max(editName_[0]->sizeHint().height(), b->fontMetrics().height() + 6));
    auto* cardButtons = new QHBoxLayout;
    cardButtons->setSpacing(4);
    cardButtons->addWidget(btnExportCard);
    cardButtons->addWidget(btnImportCard);
    // The card buttons span row 4 across all three columns; row 5 takes the stretch.
    cur->addLayout(cardButtons, 4, 0, 1, 3);
    cur->setRowStretch(5, 1);
    row1->addWidget(groupCurPrsn_);

    auto* basic = new QGroupBox(tr("基本"), this);
    basic->setObjectName(QStringLiteral("GroupBox8"));
    auto* bg = new QGridLayout(basic);
    bg->setContentsMargins(kBoxMargins);
    bg->setHorizontalSpacing(4);
    bg->setVerticalSpacing(3);
    const char* const basicFields[12] = {"Story", "Face", "Tongshuai", "Wuli", "Zhili", "Zhengzhi",
                                         "Meili", "Xiangxing", "Shengwang", "EnterYear", "BornYear", "DeadYear"};
    // Twelve bound boxes, four pairs per row: i / 4 is the row and i % 4 the pair, so i = 9
    // (EnterYear) lands on row 2, pair 1, columns 2 and 3.
    for (int i = 0; i < 12; ++i) addBound(bg, i / 4, i % 4, numbers_, basicFields[i]);
    comboEnter_ = makeCombo(basic, "ComboBox_MEnter", ui::toList(names::Appearance, 5), 76);
    comboLive_ = makeCombo(basic, "ComboBox_MLive", ui::toList(names::LifeStates, 5), 76);
    comboGender_ = makeCombo(basic, "ComboBox_Gender", ui::toList(names::Genders, 2), 76);
    const QStringList yesNo{tr("是"), tr("否")};
    // Six choosers that are shown but disabled and bound to no field.
    QComboBox* inert[6] = {
        makeCombo(basic, "ComboBox1", yesNo, 76), makeCombo(basic, "ComboBox8", yesNo, 76),
        makeCombo(basic, "ComboBox9", yesNo, 76), makeCombo(basic, "ComboBox2", yesNo, 76),
        makeCombo(basic, "ComboBox3",
                  {tr("未成年"), "1", tr("正常"), tr("死亡"), "4", "5", "6", "7", "8", "9", "10"}, 76),
        makeCombo(basic, "ComboBox4", {}, 76)};
    for (QComboBox* c : inert) c->setEnabled(false);
    // Lists five across, so the page fits a small screen at a large scale.
    addPair(bg, 3, 0, tr("出场"), comboEnter_);
    addPair(bg, 3, 1, tr("生死"), comboLive_);
    addPair(bg, 3, 2, tr("性别"), comboGender_);
    addPair(bg, 3, 3, tr("理想"), inert[0]);
    addPair(bg, 3, 4, tr("冷静"), inert[1]);
    addPair(bg, 4, 0, tr("物欲"), inert[2]);
    addPair(bg, 4, 1, tr("饮酒"), inert[3]);
    addPair(bg, 4, 2, tr("关心"), inert[4]);
    addPair(bg, 4, 3, tr("性格"), inert[5]);
    // Five pairs fill columns 0 to 9; the stretch in column 10 keeps them packed to the left.
    bg->setColumnStretch(10, 1);
    row1->addWidget(basic, 1);

    // ---- row 2: membership, relations, skills --------------------------
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(6);
    top->addLayout(row2);

    auto* groupBox = new QGroupBox(tr("所属"), this);
    groupBox->setObjectName(QStringLiteral("GroupBox_PrsnGroup"));
    auto* gg = new QGridLayout(groupBox);
    gg->setContentsMargins(kBoxMargins);
    gg->setHorizontalSpacing(4);
    gg->setVerticalSpacing(3);
    // Filled by the corps list builder: "无", then one entry per existing corps.
    comboMGroup_ = makeCombo(groupBox, "ComboBox_MGroup", {}, 120);
    setupCorpsChooser(comboMGroup_, doc_);
    comboCurCity_ = makeCombo(groupBox, "ComboBox_CurCity", ui::toList(names::curCityEntries()), 120);
    comboHomeCity_ = makeCombo(groupBox, "ComboBox_HomeCity", ui::toList(names::homeCityEntries()), 120);
    comboDegree_ = makeCombo(groupBox, "ComboBox_MDegree", ui::toList(names::PersonRanks, 6), 120);
    for (QComboBox* c : {comboCurCity_, comboHomeCity_}) c->setMaxVisibleItems(20);
    // Binding these choosers to numbers_ makes them load and store with the person's number boxes.
    numbers_.bindChooser(comboEnter_, "Enter", ui::valueEntries(4, 255));
    numbers_.bindChooser(comboLive_, "Live", ui::valueEntries(4, 255));
    numbers_.bindChooser(comboGender_, "Gender", ui::valueEntries(2));
    numbers_.bindChooser(comboMGroup_, "Group", ui::corpsEntries());
    numbers_.bindChooser(comboCurCity_, "CurCity", curCityEntries());
    numbers_.bindChooser(comboHomeCity_, "HomeCity", ui::valueEntries(kCityCount, 255));
    numbers_.bindChooser(comboDegree_, "Degree", ui::valueEntries(5, 255));
    addField(gg, 0, 0, "Group", comboMGroup_);
    addField(gg, 1, 0, "CurCity", comboCurCity_);
    addField(gg, 2, 0, "HomeCity", comboHomeCity_);
    addField(gg, 3, 0, "Degree", comboDegree_);
    addBound(gg, 4, 0, numbers_, "Gongji");
    addBound(gg, 5, 0, numbers_, "Shiguan");
    addBound(gg, 6, 0, numbers_, "Zhongcheng");
    gg->setRowStretch(7, 1);
    row2->addWidget(groupBox);

    auto* relBox = new QGroupBox(tr("关系"), this);
    relBox->setObjectName(QStringLiteral("GroupBox10"));
    auto* rg = new QGridLayout(relBox);
    rg->setContentsMargins(kBoxMargins);
    rg->setHorizontalSpacing(4);
    rg->setVerticalSpacing(3);
    // Each of the six relations gets a purple label whose double-click starts its own lookup mode,
    // and a person chooser that is registered as that mode's target on this tab.
    for (int i = 0; i < 6; ++i) {
        auto* l = new ClickLabel(ui::pageLabel(kRelations[i].field), relBox);
        l->setObjectName(QString::fromLatin1(kRelations[i].label));
        ui::makePurple(l);
        comboRelation_[i] = new QComboBox(relBox);
        comboRelation_[i]->setObjectName(QString::fromLatin1(kRelations[i].combo));
        SetupPersonChooser(comboRelation_[i], doc_, SaveDocument::PersonList::Numbered833);
        ui::makeSearchable(comboRelation_[i], 25);
        comboRelation_[i]->setFixedWidth(120);
        ui::fixedWidthChooser(comboRelation_[i]);
        rg->addWidget(l, i, 0);
        rg->addWidget(comboRelation_[i], i, 1);
        const PersonLookup mode = kRelations[i].lookupMode;
        connect(l, &ClickLabel::doubleClicked, this, [this, mode] { doc_.StartLookup(mode); });
        numbers_.bindChooser(comboRelation_[i], kRelations[i].field, ui::personEntries());
        // The callback captures the chooser pointer itself, so it does not depend on the loop
        // index.
        QComboBox* combo = comboRelation_[i];
        doc_.registerLookupTarget(mode, SaveDocument::PersonTab, this, [combo](int k) { ui::choosePerson(combo, k); });
    }
    addBound(rg, 6, 0, numbers_, "Friend");
    rg->setRowStretch(7, 1);
    row2->addWidget(relBox);

    groupSkill_ = new QGroupBox(tr("特技"), this);
    groupSkill_->setObjectName(QStringLiteral("GroupBox_PrsnSkill"));
    auto* sg = new QGridLayout(groupSkill_);
    sg->setContentsMargins(kBoxMargins);
    sg->setHorizontalSpacing(6);
    sg->setVerticalSpacing(3);
    // Seven across in bit order: byte 0 from its lowest bit up, then byte 1, ...
    int cell = 0;
    for (int b = 0; b < 6; ++b)
        for (int k = 7; k >= 0; --k) {
            if (!skillExists(b, k)) continue;
            auto* cb = new QCheckBox(ui::shown(names::SkillNames[b][k]), groupSkill_);
            cb->setObjectName(QStringLiteral("CB_S%1%2").arg(b).arg(k));
            skill_[b][k] = cb;
            // Each box is bound to the field Skills.S followed by its byte and bit digits, the
            // same pair as its object name.
            numbers_.bindCheck(cb, QStringLiteral("Skills.S%1%2").arg(b).arg(k).toLatin1().constData());
            sg->addWidget(cb, cell / 7, cell % 7);
            ++cell;
        }
    row2->addWidget(groupSkill_, 1);

    // ---- row 3: private troops ------------------------------------------
    groupArmy_ = new QGroupBox(ui::fieldGroupText("Bingshu"), this);
    groupArmy_->setObjectName(QStringLiteral("GroupBox_PrsnArmy"));
    auto* ag = new QGridLayout(groupArmy_);
    ag->setContentsMargins(kBoxMargins);
    ag->setHorizontalSpacing(4);
    ag->setVerticalSpacing(3);
    comboBingzhong_ = makeCombo(groupArmy_, "ComboBox_Bingzhong", ui::toList(names::TroopKinds, 15), 90);
    comboBingzhong_->setMaxVisibleItems(15);
    troops_.bindChooser(comboBingzhong_, "Bingzhong", ui::noneFirstEntries(255, 14));
    addField(ag, 0, 0, "Bingzhong", comboBingzhong_, "Label22");
    addBound(ag, 0, 1, troops_, "Bingshu");
    addBound(ag, 0, 2, troops_, "Jingyan");
    addBound(ag, 0, 3, troops_, "Shiqi");
    auto* weapons = new QHBoxLayout;
    weapons->setSpacing(8);
    for (int i = 0; i < 7; ++i) {
        weapon_[i] = new QCheckBox(ui::shown(names::WeaponNames[i]), groupArmy_);
        weapon_[i]->setObjectName(QStringLiteral("CB_SB%1").arg(i + 1));
        // Weapon i is bound to bit i of Weapons: the third weapon (i = 2) is mask 4.
        troops_.bindCheck(weapon_[i], "Weapons", 1u << i);
        weapons->addWidget(weapon_[i]);
    }
    // The select-all box is bound to no field; its click runs CB_SBAllClick.
    weaponAll_ = new QCheckBox(tr("全选"), groupArmy_);
    weaponAll_->setObjectName(QStringLiteral("CB_SBAll"));
    weapons->addSpacing(8);
    weapons->addWidget(weaponAll_);
    weapons->addStretch(1);
    ag->addLayout(weapons, 1, 0, 1, 9);
    // Run by this page's own buttons; never shown.
    auto* confirm2 = new QPushButton(tr("私兵确认修改"), groupArmy_);
    confirm2->setObjectName(QStringLiteral("Btn_MConfirm2"));
    confirm2->setVisible(false);
    auto* cancel2 = new QPushButton(tr("私兵撤消修改"), groupArmy_);
    cancel2->setObjectName(QStringLiteral("Btn_MCancel2"));
    cancel2->setVisible(false);
    ag->setColumnStretch(8, 1);

    // ---- buttons --------------------------------------------------------
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    auto* btnConfirm = new QPushButton(tr("确认修改"), this);
    btnConfirm->setObjectName(QStringLiteral("Btn_MConfirm"));
    auto* btnCancel = new QPushButton(tr("撤销修改"), this);
    btnCancel->setObjectName(QStringLiteral("Btn_MCancel"));
    btnAllSkills_ = new QPushButton(tr("全部技能"), this);
    btnAllSkills_->setObjectName(QStringLiteral("Btn_AllSkills"));
    btnBT_ = new QPushButton(tr("能力全满"), this);
    btnBT_->setObjectName(QStringLiteral("Btn_BT"));
    auto* btnAllFriend = new QPushButton(tr("所有亲密度最高"), this);
    btnAllFriend->setObjectName(QStringLiteral("Btn_AllFriend"));
    auto* btnLongLife = new QPushButton(tr("所有武将老不死"), this);
    btnLongLife->setObjectName(QStringLiteral("Button_LongLongLife"));
    auto* button7 = new QPushButton(tr("所有武将复活"), this);
    button7->setObjectName(QStringLiteral("Button7"));
    button7->setVisible(false);
    // Beside the private troops rather than below them: one row less. The
    // commit buttons on the right; the fills for this person, then the
    // changes to every person, on the left.
    buttons->addWidget(btnAllSkills_, 0, 0);
    buttons->addWidget(btnBT_, 0, 1);
    buttons->addWidget(btnConfirm, 0, 2);
    buttons->addWidget(btnAllFriend, 1, 0);
    buttons->addWidget(btnLongLife, 1, 1);
    buttons->addWidget(btnCancel, 1, 2);
    buttons->setRowStretch(2, 1);
    auto* row3 = new QHBoxLayout;
    row3->setSpacing(6);
    row3->addWidget(groupArmy_, 1);
    row3->addLayout(buttons);
    top->addLayout(row3);
    top->addStretch(1);

    // activated fires only on the user's choice, not when the page sets the chooser itself.
    connect(comboCurPrsn_, &QComboBox::activated, this, &PersonPage::ComboBox_CurPrsnSelect);
    connect(face, &ClickLabel::clicked, this, &PersonPage::Image_FaceClick);
    connect(weaponAll_, &QCheckBox::clicked, this, &PersonPage::CB_SBAllClick);
    connect(confirm2, &QPushButton::clicked, this, &PersonPage::Btn_MConfirm2Click);
    connect(cancel2, &QPushButton::clicked, this, &PersonPage::Btn_MCancel2Click);
    connect(btnConfirm, &QPushButton::clicked, this, &PersonPage::ConfirmPersonPage);
    connect(btnCancel, &QPushButton::clicked, this, &PersonPage::FillPersonPage);
    connect(btnAllSkills_, &QPushButton::clicked, this, &PersonPage::Btn_AllSkillsClick);
    connect(btnBT_, &QPushButton::clicked, this, &PersonPage::Btn_BTClick);
    connect(btnAllFriend, &QPushButton::clicked, this, &PersonPage::Btn_AllFriendClick);
    connect(btnLongLife, &QPushButton::clicked, this, &PersonPage::Button_LongLongLifeClick);
    connect(btnExportCard, &QPushButton::clicked, this, &PersonPage::Btn_ExportCardClick);
    connect(btnImportCard, &QPushButton::clicked, this, &PersonPage::Btn_ImportCardClick);
    // A right-click on the page abandons a pending person lookup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this] { doc_.cancelLookup(); });

    // "修改此人" on the search page, and a person chosen in its list.
    doc_.registerLookupTarget(PersonLookup::None, SaveDocument::PersonTab, this, [this](int) { FillPersonPage(); });
    // A change of current person from elsewhere refills the whole page.
    connect(&doc_, &SaveDocument::currentPersonChanged, this, &PersonPage::FillPersonPage);
    connect(&doc_, &SaveDocument::imageChanged, this, &PersonPage::showChange);
    // A picture written into the portrait archive shows at once.
    connect(&doc_, &SaveDocument::portraitsChanged, this, &PersonPage::showFaceOfBox);
}
