#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "document/ImageChange.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"

class SaveDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The page TabSheet2 of the main window: one person's names, abilities,
// years, status, cities, corps, relations, skills, private troops and portrait.
class PersonPage : public QWidget {
    Q_OBJECT
public:
    explicit PersonPage(SaveDocument& doc, QWidget* parent = nullptr);

    void FillPersonPage();
    // Before a campaign is shown: the boxes that keep no record of their own start out empty.
    void emptyBoxes();
    void ConfirmPersonPage();
    // The private-troop box: reload and commit (Btn_MCancel2 / Btn_MConfirm2).
    void Btn_MCancel2Click();
    void Btn_MConfirm2Click();

    void ComboBox_CurPrsnSelect();
    void Image_FaceClick();
    void Btn_AllSkillsClick();
    void Btn_BTClick();
    void Btn_AllFriendClick();
    void Button_LongLongLifeClick();
    void CB_SBAllClick();
    // Officer cards: the person out as a *.tnhcard file, and a card onto the
    // person after a preview (one step of the history).
    void Btn_ExportCardClick();
    void Btn_ImportCardClick();
    void importCardFile(const QString& path);

    // Whether a number or name box shows other than the person's record.
    bool hasUnconfirmedEdits() const;
    // The campaign changed: when the person shown changed (or their corps
    // moved), the controls the player has not changed show the record now.
    void showChange(const ImageChange& change);
    // The changes list's jump to a field: the field's box takes the focus
    // with its text selected; false where the page has no box for it.
    bool focusField(const Field* field) const { return numbers_.focus(field) || troops_.focus(field); }

private:
    // Confirm steps; false stops the confirm (a message has been shown).
    bool confirmNames(SaveImage& img, int p);
    bool confirmPrivateTroops(SaveImage& img, int p);
    // The confirm's stores, once every number box has been checked.
    bool storePersonPage(SaveImage& img, int p);
    std::vector<ui::FieldBox> numberBoxes() const;
    // "武将 17.袁绍": how the steps of this page name person p.
    QString subject(int p) const;
    // The portrait the Face box names (as the game shows it).
    void showFaceOfBox();
    void showNames(const SaveImage& img, int p, bool whole);

    SaveDocument& doc_;
    QGroupBox* groupCurPrsn_ = nullptr;
    QLabel* imageFace_ = nullptr;
    QComboBox* comboCurPrsn_ = nullptr;
    QLineEdit* editName_[3] = {};       // 姓, 名, 字
    QString shownName_[3];              // the names as filled, to tell an untouched name
    ui::BoundBoxes numbers_;            // the sixteen number boxes
    QComboBox* comboMGroup_ = nullptr;
    QComboBox* comboCurCity_ = nullptr;
    QComboBox* comboHomeCity_ = nullptr;
    QComboBox* comboDegree_ = nullptr;
    QComboBox* comboEnter_ = nullptr;
    QComboBox* comboLive_ = nullptr;
    QComboBox* comboGender_ = nullptr;
    QComboBox* comboRelation_[6] = {};  // 家族, 父亲, 母亲, 配偶, 兄弟, 仇人
    QGroupBox* groupSkill_ = nullptr;
    QCheckBox* skill_[6][8] = {};       // [byte][bit from the top]; null where unnamed
    QGroupBox* groupArmy_ = nullptr;
    QComboBox* comboBingzhong_ = nullptr;
    ui::BoundBoxes troops_;             // the private troops' numbers
    QCheckBox* weapon_[7] = {};
    QCheckBox* weaponAll_ = nullptr;
    QPushButton* btnAllSkills_ = nullptr;
    QPushButton* btnBT_ = nullptr;
};
