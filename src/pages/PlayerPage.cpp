/*
 * Builds the player page, where the controlled person, the calendar date, money, ChenQing,
 * thirteen experience values, nine battle records and the spy flag are edited. Most boxes, the
 * person combo and the spy check are created or bound through bound_ from the binding tables, so
 * fill, refresh, differ and store all walk the same fields. The date is handled by hand because it
 * is converted to and from the image's ElapsedTime counter. FillPlayerPage shows the image and
 * resets ChosenPlayer. ConfirmPlayerPage checks every box, then stores inside doc_.edit and
 * refills on success. showChange follows later image changes without overwriting what the user
 * typed.
 */
#include "pages/PlayerPage.h"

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
#include <string>
#include <vector>

#include "document/SaveDocument.h"
#include "portraits/core/PortraitData.h"
#include "portraits/PortraitArchive.h"
#include "pages/Choosers.h"
#include "widgets/ClickLabel.h"
#include "widgets/KeyboardOrder.h"
#include "widgets/PageCommon.h"
#include "save/Calendar.h"
#include "widgets/SearchableCombo.h"

namespace {

// The player page's number boxes: catalogue field, box, label.
const ui::Binding kMoneyBindings[] = {
    {"Money", "Edit_Money", "Label34"},
    {"ChenQing", "Edit_ChenQing", "Label25"},
};
// Experience in the order of Exp[0..12].
const ui::Binding kExpBindings[13] = {
    {"Exp[0]", "Edit_ExpNongye", nullptr},    {"Exp[1]", "Edit_ExpShangye", nullptr},
    {"Exp[2]", "Edit_ExpXiugai", nullptr},    {"Exp[3]", "Edit_ExpJimou", nullptr},
    {"Exp[4]", "Edit_ExpDiebao", nullptr},    {"Exp[5]", "Edit_ExpJishu", nullptr},
    {"Exp[6]", "Edit_ExpZhian", nullptr},     {"Exp[7]", "Edit_ExpXianshu", nullptr},
    {"Exp[8]", "Edit_ExpJiusheng", nullptr},  {"Exp[9]", "Edit_ExpGongbing", nullptr},
    {"Exp[10]", "Edit_ExpBubing", nullptr},   {"Exp[11]", "Edit_ExpQibing", nullptr},
    {"Exp[12]", "Edit_ExpShuizhan", nullptr},
};
// Object name and translatable caption of each record sub-group. Group g takes the bindings g*3 to
// g*3+2 of kRecordBindings, so both tables must keep the same order.
const char* const kRecordGroups[3][2] = {{"GroupBox12", QT_TRANSLATE_NOOP("PlayerPage", "战斗")},
                                         {"GroupBox13", QT_TRANSLATE_NOOP("PlayerPage", "一骑")},
                                         {"GroupBox14", QT_TRANSLATE_NOOP("PlayerPage", "舌战")}};
// 战斗, 一骑, 舌战: 回数, 胜利, 连胜 each.
const ui::Binding kRecordBindings[9] = {
    {"BatHuishu", "Edit_BatHuishu", nullptr}, {"BatShengli", "Edit_BatShengli", nullptr},
    {"BatLiansheng", "Edit_BatLiansheng", nullptr}, {"FitHuishu", "Edit_FitHuishu", nullptr},
    {"FitShengli", "Edit_FitShengli", nullptr}, {"FitLiansheng", "Edit_FitLiansheng", nullptr},
    {"QurHuishu", "Edit_QurHuishu", nullptr}, {"QurShengli", "Edit_QurShengli", nullptr},
    {"QurLiansheng", "Edit_QurLiansheng", nullptr},
};

// The name given becomes the box's object name, which is the box name the binding tables use.
QLineEdit* makeEdit(QWidget* parent, const char* name, int width = 70) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFixedWidth(width);
    return e;
}

// A null name leaves the label without an object name.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// Lays out a left column (person, money, date, spies) and a right column (experience, records),
// then the buttons and hints, then wires the signals. Ends by binding the combo and the check to
// their fields.
PlayerPage::PlayerPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet7"));

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(6);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(10);
    top->addLayout(columns);

    // Left: the person, money, date and spies.
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    columns->addLayout(left);

    groupPlayer_ = new QGroupBox(tr("当前控制武将："), this);
    groupPlayer_->setObjectName(QStringLiteral("GroupBox_Player"));
    auto* gp = new QHBoxLayout(groupPlayer_);
    imagePlayer_ = new QLabel(groupPlayer_);
    imagePlayer_->setObjectName(QStringLiteral("Image_Player"));
    imagePlayer_->setFixedSize(73, 89);
    imagePlayer_->setAlignment(Qt::AlignCenter);
    gp->addWidget(imagePlayer_, 0, Qt::AlignTop);
    auto* gpRight = new QVBoxLayout;
    auto* who = new QHBoxLayout;
    auto* labelPlayer = new ClickLabel(tr("武将"), groupPlayer_);
    labelPlayer->setObjectName(QStringLiteral("Label_Player"));
    ui::makePurple(labelPlayer);
    comboPlayer_ = new QComboBox(groupPlayer_);
    comboPlayer_->setObjectName(QStringLiteral("ComboBox_Player"));
    SetupPersonChooser(comboPlayer_, doc_, SaveDocument::PersonList::Numbered832);
    ui::makeSearchable(comboPlayer_, 25);
    // When another page's look-up hands back person k, the combo selects it and
    // ComboBox_PlayerChange is called directly. A programmatic selection does not emit
    // QComboBox::activated, so without this call ChosenPlayer and the face would not follow.
    doc_.registerLookupTarget(PersonLookup::Player, SaveDocument::PlayerTab, this, [this](int k) {
        ui::choosePerson(comboPlayer_, k);
        ComboBox_PlayerChange();
    });
    comboPlayer_->setMinimumWidth(130);
    who->addWidget(labelPlayer);
    who->addWidget(comboPlayer_, 1);
    gpRight->addLayout(who);
    // The bare names the search page shows and searches; never seen.
    auto* comboName = new QComboBox(groupPlayer_);
    comboName->setObjectName(QStringLiteral("ComboBox_Name"));
    SetupPersonChooser(comboName, doc_, SaveDocument::PersonList::Bare833);
    comboName->setEnabled(false);
    comboName->setVisible(false);
    gpRight->addWidget(comboName);
    gpRight->addStretch(1);
    gp->addLayout(gpRight, 1);
    left->addWidget(groupPlayer_);

    auto* money = new QGridLayout;
    money->setHorizontalSpacing(6);
    // build creates each money box with this factory (90 wide, wider than the experience boxes)
    // and its label. box() and label() fetch them afterwards by field name.
    bound_.build(kMoneyBindings, [this](const char* name) { return makeEdit(this, name, 90); });
    editMoney_ = bound_.box("Money");
    editChenQing_ = bound_.box("ChenQing");
    money->addWidget(bound_.label("Money"), 0, 0);
    money->addWidget(editMoney_, 0, 1);
    money->addWidget(bound_.label("ChenQing"), 1, 0);
    money->addWidget(editChenQing_, 1, 1);
    // The empty third column takes the spare width, so the labels and boxes keep their natural
    // size.
    money->setColumnStretch(2, 1);
    left->addLayout(money);

    auto* date = new QHBoxLayout;
    date->setSpacing(4);
    editYear_ = makeEdit(this, "Edit_Year", 46);
    editMonth_ = makeEdit(this, "Edit_Month", 32);
    editDay_ = makeEdit(this, "Edit_Day", 32);
    date->addWidget(makeLabel(this, "Label57", tr("时间：年")));
    date->addWidget(editYear_);
    date->addWidget(makeLabel(this, "Label122", tr("月")));
    date->addWidget(editMonth_);
    date->addWidget(makeLabel(this, "Label123", tr("日")));
    date->addWidget(editDay_);
    date->addStretch(1);
    left->addLayout(date);
    // The date's labels read as one caption ("时间：年 … 月 … 日").
    editYear_->setAccessibleName(tr("时间 年"));
    editMonth_->setAccessibleName(tr("时间 月"));
    editDay_->setAccessibleName(tr("时间 日"));
    auto* timeBack = new QPushButton(tr("回到剧本开始"), this);
    timeBack->setObjectName(QStringLiteral("Btn_TimeBack"));
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(timeBack);
    timeRow->addStretch(1);
    left->addLayout(timeRow);

    checkSpy_ = new QCheckBox(tr("所有城市置入间谍"), this);
    checkSpy_->setObjectName(QStringLiteral("CheckBox_Spy"));
    left->addWidget(checkSpy_);
    left->addStretch(1);

    // Right: experience and records.
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    columns->addLayout(right, 1);

    auto* expBox = new QGroupBox(ui::fieldGroupText("Exp[0]"), this);
    expBox->setObjectName(QStringLiteral("GroupBox15"));
    auto* expGrid = new QGridLayout(expBox);
    expGrid->setHorizontalSpacing(6);
    expGrid->setVerticalSpacing(4);
    bound_.build(kExpBindings, [expBox](const char* name) { return makeEdit(expBox, name, 56); });
    for (int i = 0; i < 13; ++i) {
        editExp_[i] = bound_.box(kExpBindings[i].field);
        // Fills three column pairs of five rows each. For example, i = 7 gives row 2 with its
        // label in column 2 and its box in column 3, and i = 12 gives row 2 in columns 4 and 5.
        // Column 6 is therefore the first free one, and it stretches.
        const int r = i % 5, c = (i / 5) * 2;
        expGrid->addWidget(bound_.label(kExpBindings[i].field), r, c);
        expGrid->addWidget(editExp_[i], r, c + 1);
        // Experience, not the city values of the same names.
        editExp_[i]->setAccessibleName(expBox->title() + QLatin1Char(' ') + ui::labelName(bound_.label(kExpBindings[i].field)));
    }
    expGrid->setColumnStretch(6, 1);
    right->addWidget(expBox);

    auto* recBox = new QGroupBox(tr("纪录"), this);
    recBox->setObjectName(QStringLiteral("GroupBox11"));
    auto* recRow = new QHBoxLayout(recBox);
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(tr(kRecordGroups[g][1]), recBox);
        box->setObjectName(QString::fromLatin1(kRecordGroups[g][0]));
        auto* grid = new QGridLayout(box);
        grid->setVerticalSpacing(4);
        // Only this group's three bindings are built here, so their boxes are parented to this
        // sub-box. Their labels are then laid out one per row.
        bound_.build(std::span(kRecordBindings).subspan(std::size_t(g * 3), 3),
                     [box](const char* name) { return makeEdit(box, name, 56); });
        for (int i = 0; i < 3; ++i) {
            const char* field = kRecordBindings[g * 3 + i].field;
            editRecord_[g * 3 + i] = bound_.box(field);
            grid->addWidget(bound_.label(field), i, 0);
            grid->addWidget(editRecord_[g * 3 + i], i, 1);
        }
        recRow->addWidget(box);
    }
    recRow->addStretch(1);
    right->addWidget(recBox);
    right->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* confirm = new QPushButton(tr("确认修改"), this);
    confirm->setObjectName(QStringLiteral("Btn_Confirm"));
    auto* cancel = new QPushButton(tr("撤销修改"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    auto* full = new QPushButton(tr("全满"), this);
    full->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);
    buttons->addSpacing(20);
    buttons->addWidget(full);
    buttons->addStretch(1);
    top->addLayout(buttons);

    top->addWidget(makeLabel(this, "Label61", ui::confirmHint()));
    auto* pickHint = makeLabel(this, "Label14", ui::pickHint());
    // The pick hint is coloured purple through its palette's WindowText.
    QPalette pal = pickHint->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 128));
    pickHint->setPalette(pal);
    top->addWidget(pickHint);
    top->addStretch(1);

    // activated fires only on a user's choice in the combo, not on setCurrentIndex.
    connect(comboPlayer_, &QComboBox::activated, this, &PlayerPage::ComboBox_PlayerChange);
    // A double-click on the label starts a Player look-up. Its result comes back through the
    // target registered above.
    connect(labelPlayer, &ClickLabel::doubleClicked, this, [this] { doc_.StartLookup(PersonLookup::Player); });
    connect(timeBack, &QPushButton::clicked, this, &PlayerPage::Btn_TimeBackClick);
    connect(full, &QPushButton::clicked, this, &PlayerPage::Button2Click);
    connect(confirm, &QPushButton::clicked, this, &PlayerPage::ConfirmPlayerPage);
    // Cancel refills every box from the image, which drops whatever was typed.
    connect(cancel, &QPushButton::clicked, this, &PlayerPage::FillPlayerPage);
    connect(&doc_, &SaveDocument::imageChanged, this, &PlayerPage::showChange);
    // A picture written into the archive shows at once here too.
    connect(&doc_, &SaveDocument::portraitsChanged, this, [this] { showPortraitOf(doc_.state().ChosenPlayer); });
    // With the combo and the check bound, fill, refresh, differ, store and chosenValue treat the
    // Player and SpyFlag fields together with the number boxes.
    bound_.bindChooser(comboPlayer_, "Player", ui::valueEntries(kPersonCount));
    bound_.bindCheck(checkSpy_, "SpyFlag");
}

// The face is hidden, not cleared, when the person is out of range or has no portrait of their
// own.
void PlayerPage::showPortraitOf(int person) {
    // A person number of kNoPerson or more names nobody: nothing to draw.
    const SaveImage& img = doc_.image();
    if (person < 0 || person >= kPersonCount || !hasOwnPortrait(img.Face[person])) {
        imagePlayer_->setVisible(false);
        return;
    }
    imagePlayer_->setVisible(true);
    DrawPortrait(doc_.portraitArchive(), img.Face[person], imagePlayer_);
}

void PlayerPage::showTitle() {
    const int player = doc_.image().Player;
    // Clamping to kNoPerson makes every stored value above it read as the no-person name.
    groupPlayer_->setTitle(tr("玩家控制武将%1").arg(doc_.PersonNumberedName(std::min(player, kNoPerson))));
}

// The year, month and day come from ElapsedTime counted from the scenario's start date. A box
// counts as untouched while its text still equals the text last given to it. shownDate_ is updated
// even when a box is kept, so later calls compare against the newest date. For example, if the box
// was given "200" and the user typed "205", a later refresh to 201 leaves "205" in place.
void PlayerPage::showDate(bool whole) {
    const SaveImage& img = doc_.image();
    const GameDate d = dateFromCounter(img.ElapsedTime, img.StartYear, img.StartMonth, img.StartDay);
    QLineEdit* const boxes[3] = {editYear_, editMonth_, editDay_};
    const int ymd[3] = {d.year, d.month, d.day};
    for (int i = 0; i < 3; ++i) {
        const QString text = QString::number(ymd[i]);
        if (whole || boxes[i]->text() == shownDate_[i]) boxes[i]->setText(text);
        shownDate_[i] = text;
    }
}

// ChosenPlayer goes back to the stored Player, so a person picked in the combo but not confirmed
// is dropped along with the typed values.
void PlayerPage::FillPlayerPage() {
    const SaveImage& img = doc_.image();
    showTitle();
    doc_.state().ChosenPlayer = img.Player;
    showPortraitOf(img.Player);
    showDate(true);
    bound_.fill(img, 0);
}

// A Load returns early because the window refills the page itself. When the game record changes,
// the date and the untouched boxes are refreshed, and ChosenPlayer takes whatever person the combo
// now shows. The face is redrawn for that record, or when the chosen person's own record was
// touched.
void PlayerPage::showChange(const ImageChange& change) {
    if (change.cause == ImageChange::Cause::Load) return;  // the window starts the page over
    const SaveImage& img = doc_.image();
    int& chosen = doc_.state().ChosenPlayer;
    const bool game = change.touches(RecordKind::Game, 0);
    if (game) {
        showDate(false);
        bound_.refresh(img, 0);
        if (const auto k = bound_.chosenValue(img, "Player")) chosen = int(*k);
    }
    // The title names the stored player, the face is the chosen person's.
    if (game || change.renames()) showTitle();
    if (game || (chosen >= 0 && chosen < kPersonCount && change.touches(RecordKind::Person, chosen)))
        showPortraitOf(chosen);
}

void PlayerPage::ComboBox_PlayerChange() {
    // With no value chosen, ChosenPlayer and the face stay as they were.
    const std::optional<std::int64_t> k = bound_.chosenValue(doc_.image(), "Player");
    if (!k) return;
    doc_.state().ChosenPlayer = int(*k);
    showPortraitOf(int(*k));
}

// The date boxes are compared with the counter's current date rather than with shownDate_. A box
// left at an older date therefore also counts as an edit.
bool PlayerPage::hasUnconfirmedEdits() const {
    const SaveImage& img = doc_.image();
    const GameDate d = dateFromCounter(img.ElapsedTime, img.StartYear, img.StartMonth, img.StartDay);
    return ui::boxDiffers(editYear_, nullptr, d.year) || ui::boxDiffers(editMonth_, nullptr, d.month) ||
           ui::boxDiffers(editDay_, nullptr, d.day) || bound_.differ(img, 0);
}

void PlayerPage::ConfirmPlayerPage() {
    // Every box is parsed before anything is written, so storePlayerPage only ever sees input that
    // checkFieldBoxes accepted.
    std::vector<ui::FieldBox> boxes{{editYear_, nullptr}, {editMonth_, nullptr}, {editDay_, nullptr}};
    for (const ui::FieldBox& b : numberBoxes()) boxes.push_back(b);
    if (!ui::checkFieldBoxes(boxes)) return;
    const int player = doc_.state().ChosenPlayer;
    bool stored = false;
    // The edit is labelled with the chosen person's numbered name, clamped as in showTitle. stored
    // is captured by reference and takes the lambda's result.
    doc_.edit(tr("确认修改"), tr("玩家 %1").arg(doc_.PersonNumberedName(std::min(player, kNoPerson))),
              [this, &stored](SaveImage& img) { return stored = storePlayerPage(img); });
    // The page shows what was stored.
    if (stored) FillPlayerPage();
}

// A blank date box counts as 0. A date with any part at 0 or below leaves the counter alone and
// shows 无效时间, but the bound fields are still stored. A box that fails to parse aborts the whole
// store.
bool PlayerPage::storePlayerPage(SaveImage& img) {

    qint32 ymd[3] = {0, 0, 0};
    QLineEdit* const dateBoxes[3] = {editYear_, editMonth_, editDay_};
    for (int i = 0; i < 3; ++i) {
        bool present = false;
        if (!ui::readOptionalInt(dateBoxes[i], present, ymd[i])) return false;
        if (!present) ymd[i] = 0;
    }
    // The date the counter already gives keeps the counter as it is: only
    // a typed date becomes a new counter (which drops the low three bits).
    const GameDate shown = dateFromCounter(img.ElapsedTime, img.StartYear, img.StartMonth, img.StartDay);
    // For example, if the counter reads 200/1/1 and the boxes still show 200/1/1, ElapsedTime
    // keeps its exact value. Typing 200/1/2 replaces it with counterFromDate's result.
    const bool untouched = ymd[0] == shown.year && ymd[1] == shown.month && ymd[2] == shown.day;
    if (ymd[0] > 0 && ymd[1] > 0 && ymd[2] > 0) {
        if (!untouched)
            img.ElapsedTime = counterFromDate(ymd[0], ymd[1], ymd[2], img.StartYear, img.StartMonth, img.StartDay);
    } else
        ui::showMessage(this, tr("无效时间"));

    // A false result makes the edit's lambda return false, and ConfirmPlayerPage then skips the
    // refill.
    if (!bound_.store(img, 0)) return false;
    return true;
}

// Only fills the boxes with the scenario's start date. The counter changes when the page is
// confirmed.
void PlayerPage::Btn_TimeBackClick() {
    const SaveImage& img = doc_.image();
    editYear_->setText(QString::number(img.StartYear));
    editMonth_->setText(QString::number(img.StartMonth));
    editDay_->setText(QString::number(img.StartDay));
}

// Puts the maximum values into the boxes and sets ChenQing to 0 and the spy flag on. Nothing is
// stored until confirm.
void PlayerPage::Button2Click() {
    editMoney_->setText(QStringLiteral("888888"));
    for (QLineEdit* e : editExp_) e->setText(QStringLiteral("9999"));
    for (QLineEdit* e : editRecord_) e->setText(QStringLiteral("99"));
    editChenQing_->setText(QStringLiteral("0"));
    checkSpy_->setChecked(true);
}
