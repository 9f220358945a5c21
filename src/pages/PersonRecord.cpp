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

    // The groups and buttons of what the short records (760..831) lack; the
    // bound controls of such fields are disabled by the table itself.
    const bool mainRecord = p < kMainPersonCount;
    for (QWidget* w : std::initializer_list<QWidget*>{groupSkill_, groupArmy_, btnAllSkills_, btnBT_})
        w->setEnabled(mainRecord);

    numbers_.fill(img, p);

    Btn_MCancel2Click();
}

void PersonPage::Btn_MCancel2Click() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    troops_.fill(img, p);
    weaponAll_->setChecked(false);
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

    if (!numbers_.store(img, p)) return false;
    // The last skill byte names only its two lowest bits; a confirm clears the others.
    if (p < kMainPersonCount) img.Skills[p][5] &= 0x03;

    return confirmPrivateTroops(p);
}

bool PersonPage::confirmPrivateTroops(int p) {
    SaveImage& img = doc_.image();
    return troops_.store(img, p);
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
