// The forces page: its lists, what it shows of the chosen rows, and the
// clicks and keys on its lists.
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

// ---- list builders -----------------------------------------------------------

void ForcePage::buildForceLists() {
    const SaveImage& img = doc_.image();
    // The overlord, the corps's force and a force target keep naming the same
    // force: read them through the list they were filled with.
    const auto keptHost = ui::valueChosen(host_, ui::listEntries(forceRowIds_, 255), img);
    const auto keptGroupForce = ui::valueChosen(groupForce_, ui::listEntries(forceRowIds_), img);
    const bool forceTargets = corpsFields_.chosenValue(img, "GroupGuide") == kGuideForce;
    const auto keptTarget = forceTargets ? ui::valueChosen(aim_, ui::valueEntries(aim_->count()), img) : std::nullopt;

    forceRowIds_.clear();
    QStringList names;
    for (int f = 0; f < kForceCount; ++f) {
        if (!forceExists(img, f)) continue;
        forceRowIds_.push_back(f);
        names << doc_.SovereignName(f);
    }
    {
        const QSignalBlocker block(forceList_);
        forceList_->clear();
        forceList_->addItems(names);
        forceList_->addItem(tr(kNewRow));
    }
    setEntries(force1_, names);
    setEntries(force2_, names);
    setEntries(host_, QStringList{tr("无")} + names);
    setEntries(groupForce_, names);
    if (keptHost) ui::showChosen(host_, ui::forceEntries(true), img, *keptHost);
    if (keptGroupForce) ui::showChosen(groupForce_, ui::forceEntries(false), img, *keptGroupForce);
    // The "势力攻略" targets are the force list itself.
    if (forceTargets) {
        setEntries(aim_, names);
        if (keptTarget) ui::showChosen(aim_, ui::valueEntries(aim_->count()), img, *keptTarget);
    }
}

void ForcePage::buildCorpsLists() {
    // The document keeps the rows: made anew at a load, after an edit of the
    // structure and after an undo or redo.
    const QStringList& rows = doc_.corpsRows();
    {
        const QSignalBlocker block(groupList_);
        groupList_->clear();
        groupList_->addItems(rows);
        if (rows.size() < kCorpsCount) groupList_->addItem(tr(kNewRow));
    }
    doc_.state().GroupRow = std::clamp(doc_.state().GroupRow, 0, std::max(0, groupList_->count() - 1));
    selectRow(groupList_, doc_.state().GroupRow);
}

void ForcePage::selectFirstRows() {
    EditorState& st = doc_.state();
    st.ForceRow = 0;
    st.RelationRow = 0;
    st.GroupRow = 0;
    selectRow(forceList_, 0);
    selectRow(relationList_, 0);
    selectRow(groupList_, 0);
}

// ---- showing the stored rows -----------------------------------------------

void ForcePage::showChange(const ImageChange& change) {
    if (change.cause == ImageChange::Cause::Load) return;  // the window starts the page over
    if (change.showAgain()) return showImageAgain();
    if (change.renames()) showNames();
    const SaveImage& img = doc_.image();
    const int f = forceAtPosition(img, doc_.state().ForceRow);
    const int c = corpsAtPosition(img, doc_.state().GroupRow);
    if (f != kNoForce && !change.of(RecordKind::Force).empty()) {
        // The relations listed follow every edit of a force's relations or alliances.
        for (int row = 0; row < relationList_->count() && row < int(forceRowIds_.size()); ++row)
            relationList_->item(row)->setText(relationText(f, forceRowIds_[std::size_t(row)]));
        if (change.touches(RecordKind::Force, f)) forceFields_.refresh(img, f);
    }
    if (c != kNoCorps && change.touches(RecordKind::Corps, c)) corpsFields_.refresh(img, c);
}

void ForcePage::showNames() {
    // In place: the rows and every chooser's choice stay.
    const SaveImage& img = doc_.image();
    const bool forceTargets = corpsFields_.chosenValue(img, "GroupGuide") == kGuideForce;
    for (int row = 0; row < int(forceRowIds_.size()); ++row) {
        const QString name = doc_.SovereignName(forceRowIds_[std::size_t(row)]);
        if (QListWidgetItem* item = forceList_->item(row)) item->setText(name);
        for (QComboBox* combo : {force1_, force2_, groupForce_}) combo->setItemText(row, name);
        host_->setItemText(row + 1, name);
        if (forceTargets && row < aim_->count()) aim_->setItemText(row, name);
    }
    const int f = forceAtPosition(img, doc_.state().ForceRow);
    if (f != kNoForce)
        for (int row = 0; row < relationList_->count() && row < int(forceRowIds_.size()); ++row)
            relationList_->item(row)->setText(relationText(f, forceRowIds_[std::size_t(row)]));
    const QStringList& rows = doc_.corpsRows();
    for (int row = 0; row < rows.size() && row < groupList_->count(); ++row) groupList_->item(row)->setText(rows[row]);
}

QString ForcePage::relationText(int f, int g) const {
    const SaveImage& img = doc_.image();
    QString text = doc_.SovereignName(g) + '(' + QString::number(img.Relation[f][g]) + ')';
    if (allyBit(img, f, g)) text += tr(kAllied);
    return text;
}

void ForcePage::showForce(bool keepTyped) {
    const SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    const int forces = forceCount(img);
    st.ForceRow = std::clamp(st.ForceRow, 0, forces);  // `forces` is the "新建" row
    selectRow(forceList_, st.ForceRow);
    const int f = forceAtPosition(img, st.ForceRow);
    // Shown again, the same force keeps what the player typed in its boxes.
    keepTyped = keepTyped && f == shownForce_;
    shownForce_ = f;

    if (f == kNoForce) {
        // A force still to be made: nothing chosen but the defaults.
        ui::showPerson(king_, -1);
        // The defaults: the first entry of each.
        for (QComboBox* c : {degree_, name_, host_, outCast_, colour_, outCastCity_}) selectEntry(c, 0);
        forceFields_.showNoRecord();
        outCastMoney_->setText(QStringLiteral("0"));
        outCastFood_->setText(QStringLiteral("0"));
        {
            const QSignalBlocker block(relationList_);
            relationList_->clear();
        }
        showRelation();
        return;
    }

    const int k = Sovereign(img, f);
    const bool person = k >= 0 && k < kPersonCount;
    ui::showPerson(king_, person ? k : kNoPerson);
    if (keepTyped) forceFields_.refresh(img, f);
    else forceFields_.fill(img, f);
    // An overlord slot that names no force shows as unknown, so that "无" can be chosen.
    ui::showChosen(host_, ui::forceEntries(true), img, img.ForceHost[f]);
    ui::showChosen(colour_, colourEntries(), img, f);
    if (person) {
        ui::showChosen(outCastCity_, cityEntries(), img, img.ArmyCity[k] < kCityCount ? img.ArmyCity[k] : 255);
        outCastMoney_->setText(QString::number(qint32(img.ArmyMoney[k])));
        outCastFood_->setText(QString::number(qint32(img.ArmyFood[k])));
    } else {
        ui::showChosen(outCastCity_, cityEntries(), img, 255);
        outCastMoney_->clear();
        outCastFood_->clear();
    }

    {
        const QSignalBlocker block(relationList_);
        relationList_->clear();
        for (int g : forceRowIds_) relationList_->addItem(relationText(f, g));
    }
    st.RelationRow = std::clamp(st.RelationRow, 0, std::max(0, relationList_->count() - 1));
    selectRow(relationList_, st.RelationRow);
    showRelation();
}

void ForcePage::showRelation() {
    const SaveImage& img = doc_.image();
    const EditorState& st = doc_.state();
    const int f = forceAtPosition(img, st.ForceRow);
    const int g = forceAtPosition(img, st.RelationRow);
    if (f == kNoForce || g == kNoForce) {
        relation_->clear();
        ally_->setChecked(false);
        return;
    }
    relation_->setText(QString::number(img.Relation[f][g]));
    ally_->setChecked(allyBit(img, f, g));
}

void ForcePage::showCorps(bool keepTyped) {
    const SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    st.GroupRow = std::clamp(st.GroupRow, 0, std::max(0, groupList_->count() - 1));
    selectRow(groupList_, st.GroupRow);
    const int c = corpsAtPosition(img, st.GroupRow);
    keepTyped = keepTyped && c == shownCorps_;
    shownCorps_ = c;
    if (c == kNoCorps) {
        selectEntry(groupForce_, -1);
        ui::showPerson(leader_, kNoPerson);
        ui::showChosen(guide_, ui::noneFirstEntries(255, 9), img, 255);
        corpsFields_.showNoRecord();
    } else {
        ui::showChosen(groupForce_, ui::forceEntries(false), img, img.GroupForce[c]);
        ui::showPerson(leader_, img.GroupLeader[c]);
    }
    // The aim's entries are the targets of the policy shown.
    ComboBox_GroupGuideChange();
    if (c != kNoCorps && keepTyped) corpsFields_.refresh(img, c);
    else if (c != kNoCorps) corpsFields_.fill(img, c);
}

void ForcePage::ComboBox_GroupGuideChange() {
    QStringList targets;
    switch (corpsFields_.chosenValue(doc_.image(), "GroupGuide").value_or(255)) {
    case kGuideRegion:
        for (int i = 0; i < difang_->count(); ++i) targets << difang_->itemText(i);
        break;
    case kGuideProvince:
        for (int i = 0; i < zhou_->count(); ++i) targets << zhou_->itemText(i);
        break;
    case kGuideCity:
    case kGuideRestart:
        targets = ui::toList(names::Cities, kCityCount);
        break;
    case kGuideForce:
        for (int i = 0; i < force1_->count(); ++i) targets << force1_->itemText(i);
        break;
    default:
        break;
    }
    setEntries(aim_, targets);
    const SaveImage& img = doc_.image();
    const int c = corpsAtPosition(img, doc_.state().GroupRow);
    // The stored target stays chosen where the new list has it; a list of
    // other targets shows none chosen.
    if (c != kNoCorps && img.GroupAim[c] != 255)
        selectEntry(aim_, ui::valueEntries(aim_->count()).entryOf(img, img.GroupAim[c]));
}

// ---- list clicks and keys --------------------------------------------------

void ForcePage::ListBox_ForceClick() {
    const int row = forceList_->currentRow();
    if (row < 0) return;
    doc_.state().ForceRow = row;
    doc_.state().RelationRow = 0;
    showForce();
}

void ForcePage::ListBox_ForceRelationClick() {
    const int row = relationList_->currentRow();
    if (row < 0) return;
    doc_.state().RelationRow = row;
    showRelation();
}

void ForcePage::ListBox_GroupClick() {
    const int row = groupList_->currentRow();
    if (row < 0) return;
    doc_.state().GroupRow = row;
    showCorps();
}

bool ForcePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return QWidget::eventFilter(watched, event);
        if (watched == forceList_) {
            // A key reloads the force shown; it does not move to another force.
            Btn_MCancel6Click();
            return true;
        }
        // The row the key starts from is shown again; a key that moves the
        // selection then shows the new row through the row change.
        if (watched == relationList_) ListBox_ForceRelationClick();
        else if (watched == groupList_) ListBox_GroupClick();
    }
    return QWidget::eventFilter(watched, event);
}


void ForcePage::showForceRecord(int f) {
    const int row = forcePosition(doc_.image(), f);
    if (row >= 0 && row < forceList_->count()) forceList_->setCurrentRow(row);
}

void ForcePage::showCorpsRecord(int c) {
    const int row = corpsPosition(doc_.image(), c);
    if (row >= 0 && row < groupList_->count()) groupList_->setCurrentRow(row);
}
