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
    auto idAt = [this](int entry) {
        return entry >= 0 && entry < int(forceRowIds_.size()) ? forceRowIds_[std::size_t(entry)] : -1;
    };
    // The overlord and the corps's force keep naming the same force.
    const int hostEntry = host_->currentIndex();
    const int keptHost = hostEntry == 0 ? kNoForce : idAt(hostEntry - 1);
    const int keptGroupForce = idAt(groupForce_->currentIndex());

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
        forceList_->addItem(QString::fromUtf8(kNewRow));
    }
    setEntries(force1_, names);
    setEntries(force2_, names);
    setEntries(host_, QStringList{QStringLiteral("无")} + names);
    setEntries(groupForce_, names);
    if (keptHost == kNoForce) selectEntry(host_, 0);
    else if (keptHost >= 0) selectEntry(host_, 1 + indexOf(forceRowIds_, keptHost));
    if (keptGroupForce >= 0) selectEntry(groupForce_, indexOf(forceRowIds_, keptGroupForce));
    // The "势力攻略" targets are the force list itself.
    if (guide_->currentIndex() == 4) {
        const int target = aim_->currentIndex();
        setEntries(aim_, names);
        selectEntry(aim_, target);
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
        if (rows.size() < kCorpsCount) groupList_->addItem(QString::fromUtf8(kNewRow));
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

QString ForcePage::relationText(int f, int g) const {
    const SaveImage& img = doc_.image();
    QString text = doc_.SovereignName(g) + '(' + QString::number(img.Relation[f][g]) + ')';
    if (allyBit(img, f, g)) text += QString::fromUtf8(kAllied);
    return text;
}

void ForcePage::showForce() {
    const SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    const int forces = forceCount(img);
    st.ForceRow = std::clamp(st.ForceRow, 0, forces);  // `forces` is the "新建" row
    selectRow(forceList_, st.ForceRow);
    const int f = forceAtPosition(img, st.ForceRow);

    if (f == kNoForce) {
        // A force still to be made: nothing chosen but the defaults.
        selectEntry(king_, -1);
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
    selectEntry(king_, person ? k : kNoPerson);
    forceFields_.fill(img, f);
    // An overlord slot that holds no force has no row to point at.
    selectEntry(host_, forceExists(img, img.ForceHost[f]) ? 1 + forcePosition(img, img.ForceHost[f]) : 0);
    selectEntry(colour_, f + 1);
    if (person) {
        selectEntry(outCastCity_, img.ArmyCity[k] <= 49 ? img.ArmyCity[k] + 1 : 0);
        outCastMoney_->setText(QString::number(qint32(img.ArmyMoney[k])));
        outCastFood_->setText(QString::number(qint32(img.ArmyFood[k])));
    } else {
        selectEntry(outCastCity_, 0);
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

void ForcePage::showCorps() {
    const SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    st.GroupRow = std::clamp(st.GroupRow, 0, std::max(0, groupList_->count() - 1));
    selectRow(groupList_, st.GroupRow);
    const int c = corpsAtPosition(img, st.GroupRow);
    if (c == kNoCorps) {
        selectEntry(groupForce_, -1);
        selectEntry(leader_, kNoPerson);
        selectEntry(guide_, 0);
        corpsFields_.showNoRecord();
    } else {
        selectEntry(groupForce_, forcePosition(img, img.GroupForce[c]));
        selectEntry(leader_, std::min<int>(img.GroupLeader[c], kNoPerson));
    }
    // The aim's entries are the targets of the policy shown.
    ComboBox_GroupGuideChange();
    if (c != kNoCorps) corpsFields_.fill(img, c);
}

void ForcePage::ComboBox_GroupGuideChange() {
    QStringList targets;
    switch (guide_->currentIndex()) {
    case 1:
        for (int i = 0; i < difang_->count(); ++i) targets << difang_->itemText(i);
        break;
    case 2:
        for (int i = 0; i < zhou_->count(); ++i) targets << zhou_->itemText(i);
        break;
    case 3:
    case 7:
        targets = utf8List(names::Cities, kCityCount);
        break;
    case 4:
        for (int i = 0; i < force1_->count(); ++i) targets << force1_->itemText(i);
        break;
    default:
        break;
    }
    setEntries(aim_, targets);
    const SaveImage& img = doc_.image();
    const int c = corpsAtPosition(img, doc_.state().GroupRow);
    if (c != kNoCorps && img.GroupAim[c] != 255 && img.GroupAim[c] < aim_->count()) selectEntry(aim_, img.GroupAim[c]);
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
