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
#include "names/PersonNames.h"
#include "pages/Choosers.h"
#include "pages/PersonPage.h"
#include "pages/PersonPageTables.h"
#include "picker/Pic.h"
#include "portraits/core/PortraitData.h"
#include "save/ForceOps.h"
#include "widgets/PageCommon.h"

using namespace personpage;


// ---- fill -----------------------------------------------------------------

void PersonPage::FillPersonPage() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;

    ui::showEntry(comboCurPrsn_, p);
    groupCurPrsn_->setTitle(tr("当前武将：%1").arg(doc_.PersonNumberedName(p)));

    imageFace_->setVisible(true);
    DrawPortrait(doc_.portraitArchive(), shownPortrait(img.Face[p]), imageFace_);

    showNames(img, p, true);

    // The groups and buttons of what the short records (760..831) lack; the
    // bound controls of such fields are disabled by the table itself.
    const bool mainRecord = p < kMainPersonCount;
    for (QWidget* w : std::initializer_list<QWidget*>{groupSkill_, groupArmy_, btnAllSkills_, btnBT_})
        w->setEnabled(mainRecord);

    numbers_.fill(img, p);

    Btn_MCancel2Click();
}

void PersonPage::showNames(const SaveImage& img, int p, bool whole) {
    const bool named = p >= kNewPersonFirst && p < kMainPersonCount;
    for (int i = 0; i < 3; ++i) {
        const QString name = named ? ui::shown(names::decodeName(names::nameField(img, p, i))) : QString();
        // A name the player is typing stays; it is then compared with the new one.
        if (whole || editName_[i]->text() == shownName_[i]) ui::showText(editName_[i], name);
        shownName_[i] = name;
        editName_[i]->setEnabled(named);
    }
}

void PersonPage::showChange(const ImageChange& change) {
    if (change.cause == ImageChange::Cause::Load) return;  // the window starts the page over
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    // Persons may have passed to another corps: the corps chooser shows it.
    if (!change.touches(RecordKind::Person, p) && !change.forces) return;
    const SaveImage& img = doc_.image();
    groupCurPrsn_->setTitle(tr("当前武将：%1").arg(doc_.PersonNumberedName(p)));
    showNames(img, p, false);
    numbers_.refresh(img, p);
    troops_.refresh(img, p);
    showFaceOfBox();
}

void PersonPage::showFaceOfBox() {
    const std::optional<qint64> n = ui::typedNumber(numbers_.box("Face")->text());
    if (n && *n >= 0 && *n <= 0xFFFF) DrawPortrait(doc_.portraitArchive(), shownPortrait(int(*n)), imageFace_);
}

void PersonPage::Btn_MCancel2Click() {
    const SaveImage& img = doc_.image();
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    troops_.fill(img, p);
    weaponAll_->setChecked(false);
}

// ---- confirm ----------------------------------------------------------------

bool PersonPage::confirmNames(SaveImage& img, int p) {
    if (p < kNewPersonFirst || p >= kMainPersonCount) return true;
    std::uint8_t fields[3][kNameFieldSize];
    for (int i = 0; i < 3; ++i) {
        // A name the player left alone keeps its bytes, even one a typed name could not be.
        const QByteArray text = editName_[i]->text().toUtf8();
        const names::NameFit fit = names::encodeTypedName(std::string_view(text.constData(), std::size_t(text.size())),
                                                          names::nameField(img, p, i), fields[i]);
        if (fit == names::NameFit::Ok) continue;
        ui::showMessage(this, QString::fromStdString(names::nameRefusal(fit, names::kNameFieldLabels[i])));
        editName_[i]->setFocus();
        return false;
    }
    const int n = p - kNewPersonFirst;
    std::memcpy(img.Xing[n], fields[0], kNameFieldSize);
    std::memcpy(img.Ming[n], fields[1], kNameFieldSize);
    std::memcpy(img.Zi[n], fields[2], kNameFieldSize);
    return true;
}

QString PersonPage::subject(int p) const { return tr("武将 %1").arg(doc_.PersonNumberedName(p)); }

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
    doc_.edit(tr("确认修改"), subject(p), [this, p, &stored](SaveImage& img) { return stored = storePersonPage(img, p); });
    // The page shows what was stored (-5 typed into a byte reads 251).
    if (stored) FillPersonPage();
}

bool PersonPage::storePersonPage(SaveImage& img, int p) {
    if (!confirmNames(img, p)) return false;

    if (!numbers_.store(img, p)) return false;
    // The last skill byte names only its two lowest bits; a confirm clears the others.
    if (p < kMainPersonCount) img.Skills[p][5] &= 0x03;

    return confirmPrivateTroops(img, p);
}

bool PersonPage::confirmPrivateTroops(SaveImage& img, int p) {
    return troops_.store(img, p);
}

void PersonPage::Btn_MConfirm2Click() {
    const int p = doc_.state().CurrentPerson;
    if (p < 0 || p >= kPersonCount) return;
    if (!ui::checkFieldBoxes(troops_.boxes())) return;
    bool stored = false;
    doc_.edit(tr("确认修改"), tr("%1 私兵").arg(subject(p)),
              [this, p, &stored](SaveImage& img) { return stored = confirmPrivateTroops(img, p); });
    if (stored) Btn_MCancel2Click();
}

// ---- other handlers ---------------------------------------------------------

void PersonPage::ComboBox_CurPrsnSelect() {
    const int k = ui::chosenPerson(comboCurPrsn_);
    if (k < 0 || k >= kPersonCount) return;
    doc_.state().CurrentPerson = k;
    FillPersonPage();
}

void PersonPage::Image_FaceClick() {
    int slot = -1;
    {
        TfrmPic dlg(doc_.portraitArchive(), this);
        // Which faces the persons of this save use, and a write shown at once.
        dlg.setPortraitUsers(doc_.portraitUsers());
        // Opens where the person is: the face in the box, else the stored one.
        const std::optional<qint64> typed = ui::typedNumber(numbers_.box("Face")->text());
        const int p = doc_.state().CurrentPerson;
        if (typed && *typed >= 0 && *typed <= 0xFFFF) dlg.selectPortrait(int(*typed));
        else if (p >= 0 && p < kPersonCount) dlg.selectPortrait(doc_.image().Face[p]);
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
    doc_.edit(tr("所有亲密度最高"), QString(), [](SaveImage& img) {
        std::fill(std::begin(img.Friend), std::end(img.Friend), std::uint8_t(255));
        return true;
    });
    numbers_.box("Friend")->setText(QStringLiteral("255"));
}

void PersonPage::Button_LongLongLifeClick() {
    doc_.edit(tr("所有武将老不死"), QString(), [](SaveImage& img) {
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
