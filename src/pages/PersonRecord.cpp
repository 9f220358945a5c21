// The person page's record: filling its boxes, the whole-or-nothing confirm,
// the private troops, and the buttons that change the record at once.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "document/SaveDocument.h"
#include "portraits/PortraitArchive.h"
#include "names/NameLists.h"
#include "pages/PersonPage.h"
#include "pages/PersonPageTables.h"
#include "picker/Pic.h"
#include "portraits/core/PortraitData.h"
#include "save/ForceOps.h"
#include "text/GbkText.h"
#include "text/Jislib.h"
#include "widgets/PageCommon.h"

using namespace personpage;

namespace {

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
    return QString::fromStdString(gbkToUtf8(buf, std::strlen(buf)));
}

enum class NameFit { Ok, TooLong, NoCode };

// The game-text form of a typed name, zero-padded to the field's 5 bytes.
NameFit encodeName(const QString& text, std::uint8_t out[kNameFieldSize]) {
    bool encoded = false;
    const QByteArray utf8 = text.toUtf8();
    const std::string gb = utf8ToGbk(utf8.constData(), std::size_t(utf8.size()), &encoded);
    if (!encoded || gb.find('\0') != std::string::npos) return NameFit::NoCode;
    if (gb.size() > std::size_t(kNameFieldSize - 1)) return NameFit::TooLong;
    char buf[kNameFieldSize + 1] = {};
    std::memcpy(buf, gb.data(), gb.size());
    ToGameText(buf);
    std::memset(out, 0, kNameFieldSize);
    std::memcpy(out, buf, std::strlen(buf));
    return NameFit::Ok;
}

}  // namespace

// ---- fill -----------------------------------------------------------------

void PersonPage::FillPersonPage() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;

    ui::showEntry(comboCurPrsn_, p);
    groupCurPrsn_->setTitle(QStringLiteral("当前武将：") + doc_.PersonNumberedName(p));

    imageFace_->setVisible(true);
    DrawPortrait(doc_.portraitArchive(), img.Face[p] <= 1593 ? img.Face[p] : 1594, imageFace_);

    const bool named = p >= kNewPersonFirst && p < kMainPersonCount;
    for (int i = 0; i < 3; ++i) {
        shownName_[i] = named ? decodeName(nameField(img, i, p)) : QString();
        ui::showText(editName_[i], shownName_[i]);
        editName_[i]->setEnabled(named);
    }

    const bool mainRecord = p < kMainPersonCount;
    for (QWidget* w : std::initializer_list<QWidget*>{comboMGroup_, groupSkill_, groupArmy_, comboRelation_[4],
                                                     comboRelation_[5], btnAllSkills_, btnBT_})
        w->setEnabled(mainRecord);

    ui::showEntry(comboCurCity_, img.CurCity[p] <= 49 ? img.CurCity[p] : 50);
    ui::showEntry(comboHomeCity_, img.HomeCity[p] <= 49 ? img.HomeCity[p] : 50);
    ui::showEntry(comboDegree_, img.Degree[p] < 5 ? img.Degree[p] : 5);
    ui::showEntry(comboEnter_, img.Enter[p] < 4 ? img.Enter[p] : 4);
    ui::showEntry(comboLive_, img.Live[p] < 4 ? img.Live[p] : 4);
    ui::showEntry(comboGender_, img.Gender[p] < comboGender_->count() ? img.Gender[p] : -1);
    // A reference to a corps that does not exist shows "无", never a neighbour's row.
    const int position = img.Group[p] == 255 ? -1 : corpsPosition(img, img.Group[p]);
    ui::showEntry(comboMGroup_, position < 0 ? 0 : position + 1);
    for (int i = 0; i < 6; ++i) {
        const int k = (img.*kRelations[i].member)[p];
        ui::showEntry(comboRelation_[i], k < kPersonCount ? k : kPersonCount);
    }

    numbers_.fill(img, p);

    for (int b = 0; b < 6; ++b)
        for (int k = 0; k < 8; ++k)
            if (skill_[b][k]) skill_[b][k]->setChecked(img.Skills[p][b] & (0x80 >> k));

    Btn_MCancel2Click();
}

void PersonPage::Btn_MCancel2Click() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    ui::showEntry(comboBingzhong_, img.Bingzhong[p] < 14 ? img.Bingzhong[p] + 1 : 0);
    troops_.fill(img, p);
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
        ui::showMessage(this, fit == NameFit::TooLong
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

std::vector<ui::FieldBox> PersonPage::numberBoxes() const {
    std::vector<ui::FieldBox> boxes = numbers_.boxes();
    boxes.insert(boxes.end(), troops_.boxes().begin(), troops_.boxes().end());
    return boxes;
}

bool PersonPage::hasUnconfirmedEdits() const {
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return false;
    for (int i = 0; i < 3; ++i)
        if (editName_[i]->isEnabled() && editName_[i]->text() != shownName_[i]) return true;
    return numbers_.differ(doc_.image(), p) || troops_.differ(doc_.image(), p);
}

void PersonPage::ConfirmPersonPage() {
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    if (!ui::checkFieldBoxes(numberBoxes())) return;
    bool stored = false;
    doc_.edit(QStringLiteral("确认修改"), subject(p), [this, p, &stored] { return stored = storePersonPage(p); });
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
        const int c = corpsAtPosition(img, g - 1);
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
        if (k >= 0) (img.*kRelations[i].member)[p] = k >= kPersonCount ? 65535 : std::uint16_t(k);
    }

    if (!numbers_.store(img, p)) return false;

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
    if (!troops_.store(img, p)) return false;
    std::uint8_t bits = 0;
    for (int i = 0; i < 7; ++i)
        if (weapon_[i]->isChecked()) bits |= std::uint8_t(1 << i);
    img.Weapons[p] = bits;
    return true;
}

void PersonPage::Btn_MConfirm2Click() {
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    if (!ui::checkFieldBoxes(troops_.boxes())) return;
    bool stored = false;
    doc_.edit(QStringLiteral("确认修改"), subject(p) + QStringLiteral(" 私兵"),
              [this, p, &stored] { return stored = confirmPrivateTroops(p); });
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
        // Which faces the persons of this save use, and a write shown at once.
        QMap<int, QStringList> users;
        for (int p = 0; p < kMainPersonCount; ++p)
            if (const QString name = doc_.PersonName(p); !name.isEmpty()) users[doc_.image().Face[p]] << name;
        dlg.setPortraitUsers(users);
        connect(&dlg, &TfrmPic::portraitsWritten, &doc_, &SaveDocument::portraitsChanged);
        dlg.exec();
        slot = dlg.ChosenSlot;
    }
    if (slot < 0) return;
    const int n = PortraitNumber(slot);
    if (n < 0) return;
    QLineEdit* faceEdit = numbers_.box("Face");
    const QString text = QString::number(n);
    if (faceEdit->text() == text) return;
    faceEdit->setText(text);
    imageFace_->setVisible(true);
    DrawPortrait(doc_.portraitArchive(), n, imageFace_);
    // Stored by 确认修改 like every other box of the page.
}

void PersonPage::Btn_AllSkillsClick() {
    for (auto& byte : skill_)
        for (QCheckBox* cb : byte)
            if (cb) cb->setChecked(true);
}

void PersonPage::Btn_BTClick() {
    for (const char* field : {"Tongshuai", "Wuli", "Zhili", "Zhengzhi", "Meili"})
        numbers_.box(field)->setText(QStringLiteral("99"));
}

void PersonPage::Btn_AllFriendClick() {
    doc_.edit(QStringLiteral("所有亲密度最高"), QString(), [this] {
        SaveImage& img = doc_.image();
        std::fill(std::begin(img.Friend), std::end(img.Friend), std::uint8_t(255));
        return true;
    });
    numbers_.box("Friend")->setText(QStringLiteral("255"));
}

void PersonPage::Button_LongLongLifeClick() {
    doc_.edit(QStringLiteral("所有武将老不死"), QString(), [this] {
        SaveImage& img = doc_.image();
        std::fill(std::begin(img.DeadYear), std::end(img.DeadYear), std::uint16_t(9999));
        return true;
    });
    numbers_.box("DeadYear")->setText(QStringLiteral("9999"));
}

void PersonPage::CB_SBAllClick() {
    const bool on = weaponAll_->isChecked();
    for (QCheckBox* cb : weapon_) cb->setChecked(on);
}

void PersonPage::emptyBoxes() {
    for (QComboBox* c : {comboCurCity_, comboHomeCity_}) c->setCurrentIndex(-1);
    // Not the entry year, the compatibility or the character, which keep what they showed.
    for (const char* field : {"Story", "Face", "BornYear", "DeadYear", "Tongshuai", "Wuli", "Zhili", "Zhengzhi",
                              "Meili", "Zhongcheng", "Gongji", "Shengwang", "Shiguan"})
        numbers_.box(field)->clear();
    for (auto& byte : skill_)
        for (QCheckBox* cb : byte)
            if (cb) cb->setChecked(false);
}
