// The forces page's edits: relations and alliances, swapping two forces,
// and the confirms of a force and of a corps.
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

#include "document/SaveDocument.h"
#include "names/NameLists.h"
#include "pages/ForcePage.h"
#include "pages/ForcePageParts.h"
#include "save/ForceOps.h"
#include "widgets/PageCommon.h"

using namespace forcepage;

// ---- relations ---------------------------------------------------------------

int ForcePage::shownSovereign(int f) const {
    const int k = Sovereign(doc_.image(), f);
    return k >= 0 && k < kPersonCount ? k : kNoPerson;
}

QString ForcePage::forceSubject(int f) const {
    return tr("势力 %1.%2").arg(QString::number(f), doc_.SovereignName(f));
}

void ForcePage::Button_ForceRelationClick() {
    const SaveImage& img = doc_.image();
    const EditorState& st = doc_.state();
    const int f = forceAtPosition(img, st.ForceRow);
    const int g = forceAtPosition(img, st.RelationRow);
    if (f == kNoForce || g == kNoForce) return;
    if (!ui::checkFieldBoxes({{relation_, &ui::catalogField("Relation[0]")}})) return;
    const QString subject = tr("外交 %1 → %2").arg(doc_.SovereignName(f), doc_.SovereignName(g));
    doc_.edit(tr("确认修改"), subject, [&](SaveImage& image) {
        bool present = false;
        qint32 value = 0;
        if (!ui::readOptionalInt(relation_, present, value)) return false;
        if (present) image.Relation[f][g] = std::uint8_t(value);
        setAlliance(image, f, g, ally_->isChecked());
        return true;
    });
}

void ForcePage::Button_AllForceFriendClick() {
    const int f = forceAtPosition(doc_.image(), doc_.state().ForceRow);
    if (f == kNoForce) return;
    doc_.edit(tr("友好全满"), forceSubject(f), [&](SaveImage& img) {
        for (int g = 0; g < kForceCount; ++g) img.Relation[f][g] = 255;
        return true;
    });
    showRelation();
}

void ForcePage::Button_AllForceAllyClick() {
    const int f = forceAtPosition(doc_.image(), doc_.state().ForceRow);
    if (f == kNoForce) return;
    doc_.edit(tr("全部同盟"), forceSubject(f), [&](SaveImage& img) {
        allyWithAll(img, f);
        return true;
    });
    showRelation();
}

void ForcePage::Button1Click() {
    const SaveImage& img = doc_.image();
    const auto a = ui::valueChosen(force1_, ui::forceEntries(false), img);
    const auto b = ui::valueChosen(force2_, ui::forceEntries(false), img);
    if (!a || !b) {
        ui::showMessage(this, tr("请选择两个势力"), tr("交换势力"));
        return;
    }
    doc_.edit(tr("交换颜色"), forceSubject(int(*a)) + QStringLiteral(" ↔ ") + forceSubject(int(*b)),
              [&](SaveImage& image) {
        SwapForces(image, int(*a), int(*b));
        return true;
    });
    refreshAfterChange(true);
}

// ---- force confirm -----------------------------------------------------------

void ForcePage::Btn_MConfirm6Click() {
    if (!ui::checkFieldBoxes({{outCastMoney_, &ui::catalogField("ArmyMoney")},
                              {outCastFood_, &ui::catalogField("ArmyFood")}}))
        return;
    const int f = forceAtPosition(doc_.image(), doc_.state().ForceRow);
    const int k = ui::chosenPerson(king_);
    QString action = tr("确认修改");
    QString subject = forceSubject(f);
    if (f == kNoForce) {
        action = tr("新建势力");
        subject = k >= 0 && k < kNoPerson ? doc_.PersonNumberedName(k) : QString();
    } else if (k >= kNoPerson && shownSovereign(f) != kNoPerson) {
        action = tr("删除势力");
    }
    bool changed = false;
    doc_.edit(action, subject, [&](SaveImage& img) {
        changed = storeForce(img);
        return changed;
    });
    // Stopped before storing anything: the lists stay as they are.
    if (changed) refreshAfterChange(true);
}

bool ForcePage::storeForce(SaveImage& img) {
    EditorState& st = doc_.state();
    // A colour: -1 for "无" and for nothing chosen.
    const auto colour = ui::valueChosen(colour_, colourEntries(), img);
    const int t = colour && *colour != 255 ? int(*colour) : -1;
    const int k = ui::chosenPerson(king_);
    int f = forceAtPosition(img, st.ForceRow);
    const bool isNew = f == kNoForce;

    // Read the force choosers as forces now, before any force changes colour:
    // -1 for nothing chosen (or an overlord no entry names, left as it is),
    // 255 for "无".
    const auto hostChosen = ui::valueChosen(host_, ui::forceEntries(true), img);
    int host = hostChosen ? int(*hostChosen) : -1;
    // The overlord the force holds now: a choice of another is stored, "无" included.
    int heldHost = f != kNoForce ? img.ForceHost[f] : -1;

    if (t >= 0 && t != f && colourInUse(img, t)) {
        ui::showMessage(this, tr("此颜色已经有人使用"), tr("请换一种颜色"));
        return false;
    }
    if (k < 0 || (isNew && k >= kNoPerson)) {
        ui::showMessage(this, tr("请选择君主"));
        return false;
    }
    // "无" deletes the force; shown for a sovereign who is nobody, it leaves it.
    if (k >= kNoPerson && shownSovereign(f) != kNoPerson) {
        DeleteForce(img, f);
        return true;
    }

    if (isNew) {
        if (t < 0) {
            ui::showMessage(this, tr("建立新势力，需选择一种颜色"));
            return false;
        }
        // Without a first corps the force would have no sovereign.
        if (corpsInUse(img) >= kCorpsCount) {
            ui::showMessage(this, tr("50个军团都已使用，无法建立新势力"));
            return false;
        }
        CreateForce(img, k, t);
        f = t;
    } else {
        if (k != shownSovereign(f)) {
            if (changeSovereign(img, f, k) == ChangeSovereignResult::NoFirstCorps) {
                ui::showMessage(this, tr("该势力没有第一军团，无法更换君主"));
                return false;
            }
        }
        if (t >= 0 && t != f) {
            SwapForces(img, t, f);
            if (host == f) host = t;
            else if (host == t) host = f;
            if (heldHost == f) heldHost = t;
            else if (heldHost == t) heldHost = f;
            f = t;
        }
    }
    st.ForceRow = forcePosition(img, f);

    if (!forceFields_.store(img, f)) return false;
    if (host >= 0 && host != heldHost) img.ForceHost[f] = std::uint8_t(host);
    // The money, food and city of a wandering force are the sovereign's unit slot.
    if (k >= kPersonCount) return true;
    const auto city = ui::valueChosen(outCastCity_, cityEntries(), img);
    if (city && *city != 255) img.ArmyCity[k] = std::uint8_t(*city);
    for (auto [edit, field] : {std::pair{outCastMoney_, img.ArmyMoney}, std::pair{outCastFood_, img.ArmyFood}}) {
        bool present = false;
        qint32 value = 0;
        if (!ui::readOptionalInt(edit, present, value)) return false;
        if (present) field[k] = std::uint32_t(value);
    }
    return true;
}

void ForcePage::Btn_MCancel6Click() {
    buildForceLists();
    showForce();
}

void ForcePage::showImageAgain() {
    buildForceLists();
    buildCorpsLists();
    showForce(true);
    showCorps(true);
}

bool ForcePage::hasUnconfirmedEdits() const {
    const SaveImage& img = doc_.image();
    const int f = forceAtPosition(img, doc_.state().ForceRow);
    const int c = corpsAtPosition(img, doc_.state().GroupRow);
    return (f != kNoForce && forceFields_.differ(img, f)) || (c != kNoCorps && corpsFields_.differ(img, c));
}

// ---- corps confirm -----------------------------------------------------------

void ForcePage::Btn_MConfirm8Click() {
    const SaveImage& img = doc_.image();
    const int c = corpsAtPosition(img, doc_.state().GroupRow);
    const QListWidgetItem* rowItem = groupList_->item(doc_.state().GroupRow);
    // The row's text as buildCorpsLists gave it.
    const bool isNew = c == kNoCorps && rowItem && rowItem->text() == tr(kNewRow);
    if (c == kNoCorps && !isNew) return;
    const int k = ui::chosenPerson(leader_);
    QString action = tr("确认修改");
    QString subject = tr("军团 %1").arg(doc_.CorpsRowText(c));
    if (isNew) {
        action = tr("新建军团");
        subject = k >= 0 && k < kNoPerson ? doc_.PersonNumberedName(k) : QString();
    } else if (k == kNoPerson && img.GroupLeader[c] < kPersonCount) {
        action = tr("删除军团");
    }
    // -1: stopped before storing anything; else whether the force lists change too.
    int outcome = -1;
    doc_.edit(action, subject, [&](SaveImage& image) {
        outcome = storeCorps(image, isNew);
        return outcome >= 0;
    });
    if (outcome >= 0) refreshAfterChange(outcome == 1);
}

int ForcePage::storeCorps(SaveImage& img, bool isNew) {
    EditorState& st = doc_.state();
    int c = corpsAtPosition(img, st.GroupRow);
    // A force no entry names (shown as unknown) is left as it is.
    const auto forceChosen = ui::valueChosen(groupForce_, ui::forceEntries(false), img);
    const int f = forceChosen ? int(*forceChosen) : isNew ? kNoForce : int(img.GroupForce[c]);
    const int k = ui::chosenPerson(leader_);
    bool sovereignChanged = false;

    // The leader as shown: one who is nobody shows "无", which then deletes nothing.
    const int shownLeader = isNew ? -1 : img.GroupLeader[c] < kPersonCount ? img.GroupLeader[c] : kNoPerson;
    if (!isNew && k == kNoPerson && shownLeader != kNoPerson) {
        if (DeleteCorps(img, c) == DeleteCorpsResult::RefusedFirstCorps) {
            ui::showMessage(this, tr("不能删除"), tr("删除第一军团请直接删除势力"));
            return -1;
        }
        return 0;
    }
    // The force and leader left as shown leave the corps's structure as it is.
    const bool untouched = !isNew && k == shownLeader && f == img.GroupForce[c];
    if (!untouched && (!forceExists(img, f) || k < 0 || k >= kNoPerson)) {
        ui::showMessage(this, tr("请选择军团所属的势力和军团长"));
        return -1;
    }
    if (isNew) {
        c = CreateCorps(img, f, k);
        if (c < 0) return -1;  // the "新建" row is offered only while a slot is free
        st.GroupRow = corpsPosition(img, c);
    } else if (!untouched) {
        switch (reassignCorps(img, c, f, k)) {
        case ReassignCorpsResult::FirstCorpsStays:
            ui::showMessage(this, tr("第一军团不能改属其他势力"));
            return -1;
        case ReassignCorpsResult::Refused: return -1;
        case ReassignCorpsResult::SovereignChanged: sovereignChanged = true; break;
        case ReassignCorpsResult::Changed: break;
        }
    }
    if (!corpsFields_.store(img, c)) return -1;
    return sovereignChanged ? 1 : 0;
}

void ForcePage::Btn_MCancel8Click() {
    buildCorpsLists();
    showCorps();
}

void ForcePage::refreshAfterChange(bool forceListsToo) {
    if (forceListsToo) {
        buildForceLists();
        buildCorpsLists();
        showForce();
    } else {
        buildCorpsLists();
    }
    showCorps();
}
