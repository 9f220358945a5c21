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
#include "names/NameLists.h"
#include "widgets/ClickLabel.h"
#include "widgets/PageCommon.h"
#include "picker/Pic.h"
#include "portraits/core/PortraitData.h"
#include "save/ForceOps.h"
#include "text/GbkText.h"
#include "text/Jislib.h"
#include "widgets/SearchableCombo.h"

namespace {

using U8Field = std::uint8_t (SaveImage::*)[kPersonCount];
using U16Field = std::uint16_t (SaveImage::*)[kPersonCount];

// The sixteen number edits in the order the confirm stores them, with the
// catalogue field each one holds.
struct NumberEdit {
    const char* name;
    const char* field;
    U8Field u8;
    U16Field u16;
};
const NumberEdit kNumberEdits[16] = {
    {"Edit_MStory", "Story", nullptr, &SaveImage::Story},
    {"Edit_MFace", "Face", nullptr, &SaveImage::Face},
    {"Edit_MEnterYear", "EnterYear", nullptr, &SaveImage::EnterYear},
    {"Edit_MBornYear", "BornYear", nullptr, &SaveImage::BornYear},
    {"Edit_MDeadYear", "DeadYear", nullptr, &SaveImage::DeadYear},
    {"Edit_MFriend", "Friend", &SaveImage::Friend, nullptr},
    {"Edit_MTongshuai", "Tongshuai", &SaveImage::Tongshuai, nullptr},
    {"Edit_MWuli", "Wuli", &SaveImage::Wuli, nullptr},
    {"Edit_MZhili", "Zhili", &SaveImage::Zhili, nullptr},
    {"Edit_MZhengzhi", "Zhengzhi", &SaveImage::Zhengzhi, nullptr},
    {"Edit_MMeili", "Meili", &SaveImage::Meili, nullptr},
    {"Edit_MXiangxing", "Xiangxing", &SaveImage::Xiangxing, nullptr},
    {"Edit_MZhongcheng", "Zhongcheng", &SaveImage::Zhongcheng, nullptr},
    {"Edit_MGongji", "Gongji", nullptr, &SaveImage::Gongji},
    {"Edit_MShengwang", "Shengwang", nullptr, &SaveImage::Shengwang},
    {"Edit_MShiguan", "Shiguan", nullptr, &SaveImage::Shiguan},
};

struct Relation {
    const char* label;
    const char* labelText;
    const char* combo;
    U16Field field;
    PersonLookup lookupMode;
};
const Relation kRelations[6] = {
    {"Label_Family", "家族", "ComboBox_Family", &SaveImage::Family, PersonLookup::Family},
    {"Label_Father", "父亲", "ComboBox_Father", &SaveImage::Father, PersonLookup::Father},
    {"Label_Mother", "母亲", "ComboBox_Mother", &SaveImage::Mother, PersonLookup::Mother},
    {"Label_Another", "配偶", "ComboBox_Another", &SaveImage::Another, PersonLookup::Spouse},
    {"Label_Brother", "兄弟", "ComboBox_Brother", &SaveImage::Brother, PersonLookup::Brother},
    {"Label_Enemy", "仇人", "ComboBox_Enemy", &SaveImage::Enemy, PersonLookup::Enemy},
};

const char* const kNameEdits[3] = {"Edit_Xing", "Edit_Ming", "Edit_Zi"};
const char* const kNameLabels[3][2] = {{"Label80", "姓"}, {"Label108", "名"}, {"Label24", "字"}};

// Bytes 0..4 use all eight bits, byte 5 only its two lowest.
bool skillExists(int b, int k) { return b < 5 || k >= 6; }

// Name field `which` (姓, 名, 字) of person p, 650 <= p < 760.
template <class Image>
auto* nameField(Image& img, int which, int p) {
    const int i = p - kNewPersonFirst;
    return which == 0 ? img.Xing[i] : which == 1 ? img.Ming[i] : img.Zi[i];
}

// A stored name: its bytes up to the first zero, in game text, shown as GB text.
QString decodeName(const std::uint8_t* field) {
    char buf[kNameFieldSize + 1] = {};
    for (int i = 0; i < kNameFieldSize && field[i]; ++i) buf[i] = char(field[i]);
    FromGameText(buf);
    return QString::fromStdString(GbkToUtf8(buf, std::strlen(buf)));
}

enum class NameFit { Ok, TooLong, NoCode };

// The game-text form of a typed name, zero-padded to the field's 5 bytes.
NameFit encodeName(const QString& text, std::uint8_t out[kNameFieldSize]) {
    bool encoded = false;
    const QByteArray utf8 = text.toUtf8();
    const std::string gb = Utf8ToGbk(utf8.constData(), std::size_t(utf8.size()), &encoded);
    if (!encoded || gb.find('\0') != std::string::npos) return NameFit::NoCode;
    if (gb.size() > std::size_t(kNameFieldSize - 1)) return NameFit::TooLong;
    char buf[kNameFieldSize + 1] = {};
    std::memcpy(buf, gb.data(), gb.size());
    ToGameText(buf);
    std::memset(out, 0, kNameFieldSize);
    std::memcpy(out, buf, std::strlen(buf));
    return NameFit::Ok;
}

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
    c->setCurrentIndex(-1);
    c->setFixedWidth(width);
    return c;
}


// Tight group boxes: the page must fit a small screen at 150 %.
const QMargins kBoxMargins(6, 4, 6, 4);

// Label and control side by side in cell (row, pair) of a grid of pairs.
void addPair(QGridLayout* grid, int row, int pair, const QString& text, QWidget* control,
             const char* labelName = nullptr) {
    auto* l = new QLabel(text, control->parentWidget());
    if (labelName) l->setObjectName(QString::fromLatin1(labelName));
    l->setBuddy(control);
    grid->addWidget(l, row, pair * 2);
    grid->addWidget(control, row, pair * 2 + 1);
}

}  // namespace

PersonPage::PersonPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName("TabSheet2");
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 4, 6, 4);
    top->setSpacing(4);

    // ---- row 1: the person and the basic values -------------------------
    auto* row1 = new QHBoxLayout;
    row1->setSpacing(6);
    top->addLayout(row1);

    groupCurPrsn_ = new QGroupBox(QStringLiteral("当前武将"), this);
    groupCurPrsn_->setObjectName("GroupBox_CurPrsn");
    auto* cur = new QGridLayout(groupCurPrsn_);
    cur->setContentsMargins(kBoxMargins);
    cur->setVerticalSpacing(3);
    auto* face = new ClickLabel(QString(), groupCurPrsn_);
    face->setObjectName("Image_Face");
    face->setFixedSize(73, 89);
    face->setAlignment(Qt::AlignCenter);
    face->setFrameShape(QFrame::Panel);
    face->setFrameShadow(QFrame::Sunken);
    face->setCursor(Qt::PointingHandCursor);
    face->setToolTip(QStringLiteral("单击选择头像"));
    imageFace_ = face;
    cur->addWidget(face, 0, 0, 5, 1, Qt::AlignTop);
    comboCurPrsn_ = new QComboBox(groupCurPrsn_);
    comboCurPrsn_->setObjectName("ComboBox_CurPrsn");
    doc_.SetupPersonChooser(comboCurPrsn_, SaveDocument::PersonList::Numbered832);
    ui::MakeSearchable(comboCurPrsn_, 25);
    comboCurPrsn_->setFixedWidth(130);
    cur->addWidget(comboCurPrsn_, 0, 1, 1, 2);
    for (int i = 0; i < 3; ++i) {
        editName_[i] = makeEdit(groupCurPrsn_, kNameEdits[i], 90);
        auto* l = new QLabel(QString::fromUtf8(kNameLabels[i][1]), groupCurPrsn_);
        l->setObjectName(QString::fromLatin1(kNameLabels[i][0]));
        cur->addWidget(l, i + 1, 1);
        cur->addWidget(editName_[i], i + 1, 2);
    }
    // Kept for the layout's sake; nothing reads it.
    auto* yinLabel = new QLabel(QStringLiteral("音"), groupCurPrsn_);
    yinLabel->setObjectName("Label134");
    yinLabel->setVisible(false);
    auto* yin = makeEdit(groupCurPrsn_, "Edit_Yin", 90);
    yin->setVisible(false);
    cur->addWidget(yinLabel, 4, 1);
    cur->addWidget(yin, 4, 2);
    cur->setRowStretch(4, 1);
    row1->addWidget(groupCurPrsn_);

    auto* basic = new QGroupBox(QStringLiteral("基本"), this);
    basic->setObjectName("GroupBox8");
    auto* bg = new QGridLayout(basic);
    bg->setContentsMargins(kBoxMargins);
    bg->setHorizontalSpacing(4);
    bg->setVerticalSpacing(3);
    const char* const basicLabels[12] = {"列传", "头像", "统率", "武力", "智力", "政治",
                                         "魅力", "相性", "声望", "登场", "生年", "卒年"};
    const char* const basicEdits[12] = {"Edit_MStory",    "Edit_MFace",     "Edit_MTongshuai",
                                        "Edit_MWuli",     "Edit_MZhili",    "Edit_MZhengzhi",
                                        "Edit_MMeili",    "Edit_MXiangxing", "Edit_MShengwang",
                                        "Edit_MEnterYear", "Edit_MBornYear", "Edit_MDeadYear"};
    for (int i = 0; i < 12; ++i)
        addPair(bg, i / 4, i % 4, QString::fromUtf8(basicLabels[i]), makeEdit(basic, basicEdits[i], 56));
    comboEnter_ = makeCombo(basic, "ComboBox_MEnter", ui::ToList(names::Appearance, 5), 76);
    comboLive_ = makeCombo(basic, "ComboBox_MLive", ui::ToList(names::LifeStates, 5), 76);
    comboGender_ = makeCombo(basic, "ComboBox_Gender", ui::ToList(names::Genders, 2), 76);
    const QStringList yesNo{QStringLiteral("是"), QStringLiteral("否")};
    QComboBox* inert[6] = {
        makeCombo(basic, "ComboBox1", yesNo, 76), makeCombo(basic, "ComboBox8", yesNo, 76),
        makeCombo(basic, "ComboBox9", yesNo, 76), makeCombo(basic, "ComboBox2", yesNo, 76),
        makeCombo(basic, "ComboBox3",
                  {"未成年", "1", "正常", "死亡", "4", "5", "6", "7", "8", "9", "10"}, 76),
        makeCombo(basic, "ComboBox4", {}, 76)};
    for (QComboBox* c : inert) c->setEnabled(false);
    // Lists five across, so the page fits a small screen at a large scale.
    addPair(bg, 3, 0, QStringLiteral("出场"), comboEnter_);
    addPair(bg, 3, 1, QStringLiteral("生死"), comboLive_);
    addPair(bg, 3, 2, QStringLiteral("性别"), comboGender_);
    addPair(bg, 3, 3, QStringLiteral("理想"), inert[0]);
    addPair(bg, 3, 4, QStringLiteral("冷静"), inert[1]);
    addPair(bg, 4, 0, QStringLiteral("物欲"), inert[2]);
    addPair(bg, 4, 1, QStringLiteral("饮酒"), inert[3]);
    addPair(bg, 4, 2, QStringLiteral("关心"), inert[4]);
    addPair(bg, 4, 3, QStringLiteral("性格"), inert[5]);
    bg->setColumnStretch(10, 1);
    row1->addWidget(basic, 1);

    // ---- row 2: membership, relations, skills --------------------------
    auto* row2 = new QHBoxLayout;
    row2->setSpacing(6);
    top->addLayout(row2);

    auto* groupBox = new QGroupBox(QStringLiteral("所属"), this);
    groupBox->setObjectName("GroupBox_PrsnGroup");
    auto* gg = new QGridLayout(groupBox);
    gg->setContentsMargins(kBoxMargins);
    gg->setHorizontalSpacing(4);
    gg->setVerticalSpacing(3);
    // Filled by the corps list builder: "无", then one entry per existing corps.
    comboMGroup_ = makeCombo(groupBox, "ComboBox_MGroup", {}, 120);
    doc_.SetupCorpsChooser(comboMGroup_);
    comboCurCity_ = makeCombo(groupBox, "ComboBox_CurCity", ui::ToList(names::CurCityEntries()), 120);
    comboHomeCity_ = makeCombo(groupBox, "ComboBox_HomeCity", ui::ToList(names::HomeCityEntries()), 120);
    comboDegree_ = makeCombo(groupBox, "ComboBox_MDegree", ui::ToList(names::PersonRanks, 6), 120);
    for (QComboBox* c : {comboCurCity_, comboHomeCity_}) c->setMaxVisibleItems(20);
    addPair(gg, 0, 0, QStringLiteral("所属军团"), comboMGroup_);
    addPair(gg, 1, 0, QStringLiteral("所在城市"), comboCurCity_);
    addPair(gg, 2, 0, QStringLiteral("自宅城市"), comboHomeCity_);
    addPair(gg, 3, 0, QStringLiteral("身份"), comboDegree_);
    addPair(gg, 4, 0, QStringLiteral("功绩"), makeEdit(groupBox, "Edit_MGongji", 60));
    addPair(gg, 5, 0, QStringLiteral("仕官起始"), makeEdit(groupBox, "Edit_MShiguan", 60));
    addPair(gg, 6, 0, QStringLiteral("忠诚"), makeEdit(groupBox, "Edit_MZhongcheng", 60));
    gg->setRowStretch(7, 1);
    row2->addWidget(groupBox);

    auto* relBox = new QGroupBox(QStringLiteral("关系"), this);
    relBox->setObjectName("GroupBox10");
    auto* rg = new QGridLayout(relBox);
    rg->setContentsMargins(kBoxMargins);
    rg->setHorizontalSpacing(4);
    rg->setVerticalSpacing(3);
    for (int i = 0; i < 6; ++i) {
        auto* l = new ClickLabel(QString::fromUtf8(kRelations[i].labelText), relBox);
        l->setObjectName(QString::fromLatin1(kRelations[i].label));
        ui::MakePurple(l);
        comboRelation_[i] = new QComboBox(relBox);
        comboRelation_[i]->setObjectName(QString::fromLatin1(kRelations[i].combo));
        doc_.SetupPersonChooser(comboRelation_[i], SaveDocument::PersonList::Numbered833);
        ui::MakeSearchable(comboRelation_[i], 25);
        comboRelation_[i]->setFixedWidth(120);
        rg->addWidget(l, i, 0);
        rg->addWidget(comboRelation_[i], i, 1);
        const PersonLookup mode = kRelations[i].lookupMode;
        connect(l, &ClickLabel::doubleClicked, this, [this, mode] { doc_.StartLookup(mode); });
        QComboBox* combo = comboRelation_[i];
        doc_.registerLookupTarget(mode, SaveDocument::PersonTab, this, [combo](int k) { combo->setCurrentIndex(k); });
    }
    addPair(rg, 6, 0, QStringLiteral("亲密度"), makeEdit(relBox, "Edit_MFriend", 60), "Label82");
    rg->setRowStretch(7, 1);
    row2->addWidget(relBox);

    groupSkill_ = new QGroupBox(QStringLiteral("特技"), this);
    groupSkill_->setObjectName("GroupBox_PrsnSkill");
    auto* sg = new QGridLayout(groupSkill_);
    sg->setContentsMargins(kBoxMargins);
    sg->setHorizontalSpacing(6);
    sg->setVerticalSpacing(3);
    // Seven across in bit order: byte 0 from its lowest bit up, then byte 1, ...
    int cell = 0;
    for (int b = 0; b < 6; ++b)
        for (int k = 7; k >= 0; --k) {
            if (!skillExists(b, k)) continue;
            auto* cb = new QCheckBox(QString::fromUtf8(names::SkillNames[b][k]), groupSkill_);
            cb->setObjectName(QStringLiteral("CB_S%1%2").arg(b).arg(k));
            skill_[b][k] = cb;
            sg->addWidget(cb, cell / 7, cell % 7);
            ++cell;
        }
    row2->addWidget(groupSkill_, 1);

    // ---- row 3: private troops ------------------------------------------
    groupArmy_ = new QGroupBox(QStringLiteral("私兵"), this);
    groupArmy_->setObjectName("GroupBox_PrsnArmy");
    auto* ag = new QGridLayout(groupArmy_);
    ag->setContentsMargins(kBoxMargins);
    ag->setHorizontalSpacing(4);
    ag->setVerticalSpacing(3);
    comboBingzhong_ = makeCombo(groupArmy_, "ComboBox_Bingzhong", ui::ToList(names::TroopKinds, 15), 90);
    comboBingzhong_->setMaxVisibleItems(15);
    editBingshu_ = makeEdit(groupArmy_, "Edit_Bingshu", 56);
    editJingyan_ = makeEdit(groupArmy_, "Edit_Jingyan", 56);
    editShiqi_ = makeEdit(groupArmy_, "Edit_Shiqi", 56);
    addPair(ag, 0, 0, QStringLiteral("兵种"), comboBingzhong_, "Label22");
    addPair(ag, 0, 1, QStringLiteral("数量"), editBingshu_, "Label26");
    addPair(ag, 0, 2, QStringLiteral("经验"), editJingyan_, "Label27");
    addPair(ag, 0, 3, QStringLiteral("士气"), editShiqi_, "Label28");
    auto* weapons = new QHBoxLayout;
    weapons->setSpacing(8);
    for (int i = 0; i < 7; ++i) {
        weapon_[i] = new QCheckBox(QString::fromUtf8(names::WeaponNames[i]), groupArmy_);
        weapon_[i]->setObjectName(QStringLiteral("CB_SB%1").arg(i + 1));
        weapons->addWidget(weapon_[i]);
    }
    weaponAll_ = new QCheckBox(QStringLiteral("全选"), groupArmy_);
    weaponAll_->setObjectName("CB_SBAll");
    weapons->addSpacing(8);
    weapons->addWidget(weaponAll_);
    weapons->addStretch(1);
    ag->addLayout(weapons, 1, 0, 1, 9);
    // Run by this page's own buttons; never shown.
    auto* confirm2 = new QPushButton(QStringLiteral("私兵确认修改"), groupArmy_);
    confirm2->setObjectName("Btn_MConfirm2");
    confirm2->setVisible(false);
    auto* cancel2 = new QPushButton(QStringLiteral("私兵撤消修改"), groupArmy_);
    cancel2->setObjectName("Btn_MCancel2");
    cancel2->setVisible(false);
    ag->setColumnStretch(8, 1);

    // ---- buttons --------------------------------------------------------
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    auto* btnConfirm = new QPushButton(QStringLiteral("确认修改"), this);
    btnConfirm->setObjectName("Btn_MConfirm");
    auto* btnCancel = new QPushButton(QStringLiteral("撤销修改"), this);
    btnCancel->setObjectName("Btn_MCancel");
    btnAllSkills_ = new QPushButton(QStringLiteral("全部技能"), this);
    btnAllSkills_->setObjectName("Btn_AllSkills");
    btnBT_ = new QPushButton(QStringLiteral("能力全满"), this);
    btnBT_->setObjectName("Btn_BT");
    auto* btnAllFriend = new QPushButton(QStringLiteral("所有亲密度最高"), this);
    btnAllFriend->setObjectName("Btn_AllFriend");
    auto* btnLongLife = new QPushButton(QStringLiteral("所有武将老不死"), this);
    btnLongLife->setObjectName("Button_LongLongLife");
    auto* button7 = new QPushButton(QStringLiteral("所有武将复活"), this);
    button7->setObjectName("Button7");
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

    for (int i = 0; i < 16; ++i)
        numberEdit_[i] = findChild<QLineEdit*>(QString::fromLatin1(kNumberEdits[i].name));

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
    // A right-click on the page abandons a pending person lookup.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this] { doc_.cancelLookup(); });

    // "修改此人" on the search page, and a person chosen in its list.
    doc_.registerLookupTarget(PersonLookup::None, SaveDocument::PersonTab, this, [this](int) { FillPersonPage(); });
    connect(&doc_, &SaveDocument::currentPersonChanged, this, &PersonPage::FillPersonPage);
    // Persons may have passed to another corps.
    connect(&doc_, &SaveDocument::forcesChanged, this, &PersonPage::FillPersonPage);
    connect(&doc_, &SaveDocument::imageRestored, this, &PersonPage::FillPersonPage);
}

// ---- fill -----------------------------------------------------------------

void PersonPage::FillPersonPage() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;

    comboCurPrsn_->setCurrentIndex(p);
    groupCurPrsn_->setTitle(QStringLiteral("当前武将：") + doc_.PersonNumberedName(p));

    imageFace_->setVisible(true);
    doc_.DrawPortrait(img.Face[p] <= 1593 ? img.Face[p] : 1594, imageFace_);

    const bool named = p >= kNewPersonFirst && p < kMainPersonCount;
    for (int i = 0; i < 3; ++i) {
        shownName_[i] = named ? decodeName(nameField(img, i, p)) : QString();
        editName_[i]->setText(shownName_[i]);
        editName_[i]->setEnabled(named);
    }

    const bool mainRecord = p < kMainPersonCount;
    for (QWidget* w : std::initializer_list<QWidget*>{comboMGroup_, groupSkill_, groupArmy_, comboRelation_[4],
                                                     comboRelation_[5], btnAllSkills_, btnBT_})
        w->setEnabled(mainRecord);

    comboCurCity_->setCurrentIndex(img.CurCity[p] <= 49 ? img.CurCity[p] : 50);
    comboHomeCity_->setCurrentIndex(img.HomeCity[p] <= 49 ? img.HomeCity[p] : 50);
    comboDegree_->setCurrentIndex(img.Degree[p] < 5 ? img.Degree[p] : 5);
    comboEnter_->setCurrentIndex(img.Enter[p] < 4 ? img.Enter[p] : 4);
    comboLive_->setCurrentIndex(img.Live[p] < 4 ? img.Live[p] : 4);
    comboGender_->setCurrentIndex(img.Gender[p] < comboGender_->count() ? img.Gender[p] : -1);
    // A reference to a corps that does not exist shows "无", never a neighbour's row.
    const int position = img.Group[p] == 255 ? -1 : CorpsPosition(img, img.Group[p]);
    comboMGroup_->setCurrentIndex(position < 0 ? 0 : position + 1);
    for (int i = 0; i < 6; ++i) {
        const int k = (img.*kRelations[i].field)[p];
        comboRelation_[i]->setCurrentIndex(k < kPersonCount ? k : kPersonCount);
    }

    for (int i = 0; i < 16; ++i) {
        const NumberEdit& e = kNumberEdits[i];
        numberEdit_[i]->setText(QString::number(e.u8 ? int((img.*e.u8)[p]) : int((img.*e.u16)[p])));
    }

    for (int b = 0; b < 6; ++b)
        for (int k = 0; k < 8; ++k)
            if (skill_[b][k]) skill_[b][k]->setChecked(img.Skills[p][b] & (0x80 >> k));

    Btn_MCancel2Click();
}

void PersonPage::Btn_MCancel2Click() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    comboBingzhong_->setCurrentIndex(img.Bingzhong[p] < 14 ? img.Bingzhong[p] + 1 : 0);
    editBingshu_->setText(QString::number(img.Bingshu[p]));
    editJingyan_->setText(QString::number(img.Jingyan[p]));
    editShiqi_->setText(QString::number(img.Shiqi[p]));
    weaponAll_->setChecked(false);
    for (int i = 0; i < 7; ++i) weapon_[i]->setChecked(img.Weapons[p] & (1 << i));
}

// ---- confirm ----------------------------------------------------------------

bool PersonPage::confirmNames(int p) {
    if (p < kNewPersonFirst || p >= kMainPersonCount) return true;
    SaveImage& img = doc_.image();
    std::uint8_t fields[3][kNameFieldSize];
    bool keep[3] = {false, false, false};
    for (int i = 0; i < 3; ++i) {
        const QString text = editName_[i]->text();
        const NameFit fit = encodeName(text, fields[i]);
        if (fit == NameFit::Ok) continue;
        // A name the page showed and the user left alone keeps its stored bytes,
        // even where a typed name of that form would be refused.
        if (text == shownName_[i]) {
            keep[i] = true;
            continue;
        }
        const QString field = QString::fromUtf8(kNameLabels[i][1]);
        ui::ShowMessage(this, fit == NameFit::TooLong
                                  ? QStringLiteral("“%1”太长：最多只能保存两个汉字（或四个字母）。").arg(field)
                                  : QStringLiteral("“%1”含有无法保存的字符：最多只能保存两个汉字（或四个字母）。").arg(field));
        editName_[i]->setFocus();
        return false;
    }
    for (int i = 0; i < 3; ++i)
        if (!keep[i]) std::memcpy(nameField(img, i, p), fields[i], kNameFieldSize);
    return true;
}

QString PersonPage::subject(int p) const { return QStringLiteral("武将 ") + doc_.PersonNumberedName(p); }

std::vector<ui::FieldBox> PersonPage::privateTroopBoxes() const {
    return {{editBingshu_, &ui::CatalogField("Bingshu")},
            {editJingyan_, &ui::CatalogField("Jingyan")},
            {editShiqi_, &ui::CatalogField("Shiqi")}};
}

std::vector<ui::FieldBox> PersonPage::numberBoxes() const {
    std::vector<ui::FieldBox> boxes;
    for (int i = 0; i < 16; ++i) boxes.push_back({numberEdit_[i], &ui::CatalogField(kNumberEdits[i].field)});
    for (const ui::FieldBox& b : privateTroopBoxes()) boxes.push_back(b);
    return boxes;
}

bool PersonPage::hasUnconfirmedEdits() const {
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return false;
    for (int i = 0; i < 3; ++i)
        if (editName_[i]->isEnabled() && editName_[i]->text() != shownName_[i]) return true;
    return ui::BoxesDiffer(numberBoxes(), doc_.image(), p);
}

void PersonPage::ConfirmPersonPage() {
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    if (!ui::CheckFieldBoxes(numberBoxes())) return;
    bool stored = false;
    doc_.edit(QStringLiteral("确认修改"), subject(p), [this, p, &stored] { return stored = storePersonPage(p); });
    doc_.notifyRecordsChanged(SaveDocument::Records::Person, p);
    // The page shows what was stored (-5 typed into a byte reads 251).
    if (stored) FillPersonPage();
}

bool PersonPage::storePersonPage(int p) {
    SaveImage& img = doc_.image();
    if (!confirmNames(p)) return false;

    const int g = comboMGroup_->currentIndex();
    if (g == 0) {
        img.Group[p] = 255;
    } else if (g > 0) {
        const int c = CorpsAtPosition(img, g - 1);
        if (c >= 0 && c < kCorpsCount) img.Group[p] = std::uint8_t(c);
    }
    const int cur = comboCurCity_->currentIndex();
    if (cur >= 0 && cur < 50) img.CurCity[p] = std::uint8_t(cur);   // "未知" keeps the stored city
    const int home = comboHomeCity_->currentIndex();
    if (home >= 0) img.HomeCity[p] = home >= 50 ? 255 : std::uint8_t(home);
    const int degree = comboDegree_->currentIndex();
    if (degree >= 0) img.Degree[p] = degree >= 5 ? 255 : std::uint8_t(degree);
    const int enter = comboEnter_->currentIndex();
    if (enter >= 0) img.Enter[p] = enter >= 4 ? 255 : std::uint8_t(enter);
    const int live = comboLive_->currentIndex();
    if (live >= 0) img.Live[p] = live >= 4 ? 255 : std::uint8_t(live);
    const int gender = comboGender_->currentIndex();
    img.Gender[p] = gender < 0 ? 255 : std::uint8_t(gender);
    for (int i = 0; i < 6; ++i) {
        const int k = comboRelation_[i]->currentIndex();
        if (k >= 0) (img.*kRelations[i].field)[p] = k >= kPersonCount ? 65535 : std::uint16_t(k);
    }

    for (int i = 0; i < 16; ++i) {
        const NumberEdit& e = kNumberEdits[i];
        bool present = false;
        qint32 v = 0;
        if (!ui::ReadOptionalInt(numberEdit_[i], present, v)) return false;
        if (!present) continue;
        if (e.u8) (img.*e.u8)[p] = std::uint8_t(v);
        else (img.*e.u16)[p] = std::uint16_t(v);
    }

    for (int b = 0; b < 6; ++b) {
        std::uint8_t byte = 0;
        for (int k = 0; k < 8; ++k)
            if (skill_[b][k] && skill_[b][k]->isChecked()) byte |= std::uint8_t(0x80 >> k);
        img.Skills[p][b] = byte;
    }

    return confirmPrivateTroops(p);
}

bool PersonPage::confirmPrivateTroops(int p) {
    SaveImage& img = doc_.image();
    const int kind = comboBingzhong_->currentIndex();
    if (kind == 0) img.Bingzhong[p] = 255;
    else if (kind > 0) img.Bingzhong[p] = std::uint8_t(kind - 1);
    bool present = false;
    qint32 v = 0;
    if (!ui::ReadOptionalInt(editBingshu_, present, v)) return false;
    if (present) img.Bingshu[p] = std::uint16_t(v);
    if (!ui::ReadOptionalInt(editJingyan_, present, v)) return false;
    if (present) img.Jingyan[p] = std::uint16_t(v);
    if (!ui::ReadOptionalInt(editShiqi_, present, v)) return false;
    if (present) img.Shiqi[p] = std::uint8_t(v);
    std::uint8_t bits = 0;
    for (int i = 0; i < 7; ++i)
        if (weapon_[i]->isChecked()) bits |= std::uint8_t(1 << i);
    img.Weapons[p] = bits;
    return true;
}

void PersonPage::Btn_MConfirm2Click() {
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    if (!ui::CheckFieldBoxes(privateTroopBoxes())) return;
    bool stored = false;
    doc_.edit(QStringLiteral("确认修改"), subject(p) + QStringLiteral(" 私兵"),
              [this, p, &stored] { return stored = confirmPrivateTroops(p); });
    doc_.notifyRecordsChanged(SaveDocument::Records::Person, p);
    if (stored) Btn_MCancel2Click();
}

// ---- other handlers ---------------------------------------------------------

void PersonPage::ComboBox_CurPrsnSelect() {
    const int k = comboCurPrsn_->currentIndex();
    if (k < 0 || k >= kPersonCount) return;
    doc_.state().CurrentPerson = k;
    FillPersonPage();
}

void PersonPage::Image_FaceClick() {
    int slot = -1;
    {
        TfrmPic dlg(doc_.portraitArchive(), this);
        dlg.exec();
        slot = dlg.ChosenSlot;
    }
    if (slot < 0) return;
    const int n = PortraitNumber(slot);
    if (n < 0) return;
    auto* faceEdit = findChild<QLineEdit*>(QStringLiteral("Edit_MFace"));
    const QString text = QString::number(n);
    if (faceEdit->text() == text) return;
    faceEdit->setText(text);
    imageFace_->setVisible(true);
    doc_.DrawPortrait(n, imageFace_);
    // Stored by 确认修改 like every other box of the page.
}

void PersonPage::Btn_AllSkillsClick() {
    for (auto& byte : skill_)
        for (QCheckBox* cb : byte)
            if (cb) cb->setChecked(true);
}

void PersonPage::Btn_BTClick() {
    for (const char* name : {"Edit_MTongshuai", "Edit_MWuli", "Edit_MZhili", "Edit_MZhengzhi", "Edit_MMeili"})
        findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QStringLiteral("99"));
}

void PersonPage::Btn_AllFriendClick() {
    doc_.edit(QStringLiteral("所有亲密度最高"), QString(), [this] {
        SaveImage& img = doc_.image();
        std::fill(std::begin(img.Friend), std::end(img.Friend), std::uint8_t(255));
        return true;
    });
    findChild<QLineEdit*>(QStringLiteral("Edit_MFriend"))->setText(QStringLiteral("255"));
    doc_.notifyRecordsChanged(SaveDocument::Records::Person);
}

void PersonPage::Button_LongLongLifeClick() {
    doc_.edit(QStringLiteral("所有武将老不死"), QString(), [this] {
        SaveImage& img = doc_.image();
        std::fill(std::begin(img.DeadYear), std::end(img.DeadYear), std::uint16_t(9999));
        return true;
    });
    findChild<QLineEdit*>(QStringLiteral("Edit_MDeadYear"))->setText(QStringLiteral("9999"));
    doc_.notifyRecordsChanged(SaveDocument::Records::Person);
}

void PersonPage::CB_SBAllClick() {
    const bool on = weaponAll_->isChecked();
    for (QCheckBox* cb : weapon_) cb->setChecked(on);
}

void PersonPage::emptyBoxes() {
    for (QComboBox* c : {comboCurCity_, comboHomeCity_}) c->setCurrentIndex(-1);
    for (const char* name : {"Edit_MStory", "Edit_MFace", "Edit_MBornYear", "Edit_MDeadYear", "Edit_MTongshuai",
                             "Edit_MWuli", "Edit_MZhili", "Edit_MZhengzhi", "Edit_MMeili", "Edit_MZhongcheng",
                             "Edit_MGongji", "Edit_MShengwang", "Edit_MShiguan", "Edit_STongshuai", "Edit_SWuli",
                             "Edit_SZhili", "Edit_SZhengzhi", "Edit_SMeili", "Edit_SShengwang"})
        if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(name))) e->clear();
    for (auto& byte : skill_)
        for (QCheckBox* cb : byte)
            if (cb) cb->setChecked(false);
}
