/*
 * Keeps the loaded campaign in three SaveImage buffers: the live image, a baseline equal to the
 * last load or save, and a scratch copy taken before each edit. Every change goes through edit(),
 * which diffs scratch against image into an ImageDelta, announces an ImageChange and pushes the
 * delta as an undo step. Undo and redo apply that delta and announce again through
 * afterHistoryStep. The modified state is a byte comparison of image and baseline, signalled only
 * when it flips. The document also keeps the shared person-name models, the corps list and its
 * choosers, the look-up targets between pages, and the portrait archive.
 */
#include "document/SaveDocument.h"

#include <QStringListModel>
#include <QUndoCommand>
#include <QUndoStack>
#include <algorithm>
#include <cstring>

#include "save/ImageDelta.h"

#include "names/NameLists.h"
#include "names/PersonNames.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"
#include "save/ForceOps.h"
#include "widgets/PageCommon.h"

namespace {

// Entries below kNoPerson get a "k." prefix, so person 5 shows as "5.name", while the nobody entry
// stays bare. count must not exceed the size of bare.
QStringList numberedNames(const QStringList& bare, int count) {
    QStringList out;
    out.reserve(count);
    for (int k = 0; k < count; ++k)
        out << (k < kNoPerson ? QString::number(k) + '.' + bare[k] : bare[k]);
    return out;
}

// A built-in name or word, or a name from the save, as the lists show it.
// The entry of the person lists that stands for nobody.
QString nobody() { return ui::shown("无"); }

// Whole-struct copies by bytes, so that the image and its baseline agree in
// every byte (padding included) whenever their fields agree.
void copyImage(SaveImage& to, const SaveImage& from) { std::memcpy(&to, &from, sizeof(SaveImage)); }

}  // namespace

// One step of the history: the bytes an edit changed. The edit has stored
// them already when the step is pushed, so the first redo does nothing.
class ImageEditCommand : public QUndoCommand {
public:
    // The command keeps a reference to the document, whose undo stack is its child, so every
    // command is destroyed before the document.
    ImageEditCommand(SaveDocument& doc, const QString& text, ImageDelta delta)
        : QUndoCommand(text), doc_(doc), delta_(std::move(delta)) {}

    // Writes back the bytes the step replaced, then announces the step as History.
    void undo() override {
        delta_.applyBefore(*doc_.image_);
        doc_.afterHistoryStep(delta_);
    }
    // QUndoStack::push calls redo at once. pushed_ tells that first call, whose bytes the edit has
    // already stored, apart from a later redo after an undo.
    void redo() override {
        if (pushed_) {
            delta_.applyAfter(*doc_.image_);
            doc_.afterHistoryStep(delta_);
        }
        pushed_ = true;
    }

private:
    SaveDocument& doc_;
    ImageDelta delta_;
    bool pushed_ = false;
};

SaveDocument::SaveDocument(QObject* parent)
    : QObject(parent),
      image_(std::make_unique<SaveImage>()),
      baseline_(std::make_unique<SaveImage>()),
      scratch_(std::make_unique<SaveImage>()),
      undoStack_(new QUndoStack(this)) {
    // The baseline starts equal to the empty image. Because loaded_ is false as well, isModified
    // stays false until a load.
    copyImage(*baseline_, *image_);
    // bareNames_ holds one built-in name per person, with the nobody entry appended after the last
    // person.
    for (int k = 0; k < kPersonCount; ++k) bareNames_ << ui::shown(names::PersonRoster[k]);
    bareNames_ << nobody();
    bareModel_ = new QStringListModel(bareNames_, this);
    // All three models start from bareNames_. Later name changes reach all of them through
    // RefreshPersonNames.
    numbered833_ = new QStringListModel(numberedNames(bareNames_, 833), this);
    numbered832_ = new QStringListModel(numberedNames(bareNames_, kPersonCount), this);
}

SaveDocument::~SaveDocument() = default;

// ---- the campaign -----------------------------------------------------------

void SaveDocument::adoptLoadedImage(const SaveImage& fresh) {
    copyImage(*image_, fresh);
    // SpyFlag is cleared before the baseline copy, so clearing it does not count as a
    // modification.
    image_->SpyFlag = false;
    copyImage(*baseline_, *image_);
    // Clearing the history keeps any undo step from reaching back into the previous campaign.
    undoStack_->clear();
    loaded_ = true;
    // loaded_ is set first. isModified is then false because image equals baseline, so the signal
    // fires only if the previous campaign was modified.
    noteModified();
    ImageChange change;
    change.cause = ImageChange::Cause::Load;
    change.forces = true;
    emit imageChanged(change);
}

void SaveDocument::markSaved() {
    // Undo steps survive a save, so undoing after a save makes the document modified again.
    copyImage(*baseline_, *image_);
    noteModified();
}

bool SaveDocument::isModified() const {
    // Whole-struct memcmp relies on copyImage keeping the padding equal. Before any load the
    // document is never modified.
    return loaded_ && std::memcmp(image_.get(), baseline_.get(), sizeof(SaveImage)) != 0;
}

void SaveDocument::noteModified() {
    const bool now = isModified();
    // modifiedChanged is emitted only when the state flips, not on every call.
    if (now == modified_) return;
    modified_ = now;
    emit modifiedChanged(now);
}

// ---- edits and their history ------------------------------------------------

bool SaveDocument::edit(const QString& action, const QString& subject, const std::function<bool(SaveImage&)>& change) {
    // An edit inside an edit is part of the outer step.
    if (editing_) return change(*image_);
    // Running sets editing_ for the length of change and clears it on scope exit, even if change
    // throws. A nested edit() therefore folds its bytes into this step.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    };
    // The snapshot is taken before change runs. A false result restores the image from it, so any
    // partial writes of a refused change vanish.
    copyImage(*scratch_, *image_);
    bool stored = false;
    {
        const Running running(editing_);
        stored = change(*image_);
    }
    if (!stored) {
        copyImage(*image_, *scratch_);
        return false;
    }
    ImageDelta delta = ImageDelta::between(*scratch_, *image_);
    // A change that returns true but stores the same bytes leaves an empty delta. It makes no undo
    // step and no announcement, only an edited message with outcome 0.
    const bool changed = !delta.empty();
    if (changed) {
        const QString text = subject.isEmpty() ? action : action + QStringLiteral("：") + subject;
        ImageChange change = changeOf(ImageChange::Cause::Edit, delta);
        delta.forEachRun([&change](std::size_t offset, std::size_t length) {
            // forces becomes true when any changed run overlaps the bytes that hold the force
            // structure.
            change.forces = change.forces || holdsForceStructure(offset, length);
        });
        if (namesMayDiffer(change)) change.renamed = RefreshPersonNames();
        // Corps captions name their leaders.
        if (change.forces || change.renames()) rebuildCorpsRows();
        emit imageChanged(change);
        undoStack_->push(new ImageEditCommand(*this, text, std::move(delta)));
        noteModified();
    }
    // Outcome 0 means nothing changed. 1 means bytes changed but now equal the saved file again,
    // as when an edit restores a saved value. 2 means the change is unsaved.
    emit edited(editedMessage(action, subject, changed ? (isModified() ? 2 : 1) : 0));
    return changed;
}

QString SaveDocument::editedMessage(const QString& action, const QString& subject, int outcome) {
    // Pages name their confirm by the button's text, in either language.
    const bool confirm = action == QStringLiteral("确认修改") || action == tr("确认修改");
    const QString text = confirm ? tr("已确认：%1").arg(subject)
                         : subject.isEmpty() ? tr("已执行：%1").arg(action)
                                             : tr("已执行：%1：%2").arg(action, subject);
    switch (outcome) {
    case 0: return tr("%1 — 没有改动").arg(text);
    case 1: return tr("%1 — 与存档相同（Ctrl+Z 撤销）").arg(text);
    default: return tr("%1 — 尚未保存（Ctrl+S 保存，Ctrl+Z 撤销）").arg(text);
    }
}

void SaveDocument::undo() { undoStack_->undo(); }

void SaveDocument::redo() { undoStack_->redo(); }

bool SaveDocument::namesMayDiffer(const ImageChange& change) {
    // Only persons 650..759 keep their names in the save.
    const std::vector<int>& persons = change.of(RecordKind::Person);
    return std::any_of(persons.begin(), persons.end(),
                       [](int k) { return k >= kNewPersonFirst && k < kMainPersonCount; });
}

// Each changed run marks every record whose bytes it overlaps. Reading the marks in index order
// makes each list ascending, for example records[Person] = {3} for a run inside person 3.
ImageChange SaveDocument::changeOf(ImageChange::Cause cause, const ImageDelta& delta) {
    ImageChange change;
    change.cause = cause;
    RecordMarks marks;
    delta.forEachRun([&marks](std::size_t offset, std::size_t length) { markRecordsInBytes(offset, length, marks); });
    for (int k = 0; k < kRecordKindCount; ++k) {
        const std::vector<bool>& marked = marks[std::size_t(k)];
        for (std::size_t r = 0; r < marked.size(); ++r)
            if (marked[r]) change.records[std::size_t(k)].push_back(int(r));
    }
    return change;
}

void SaveDocument::afterHistoryStep(const ImageDelta& delta) {
    // A history step may touch anything, so the corps list is rebuilt and forces set
    // unconditionally.
    ImageChange change = changeOf(ImageChange::Cause::History, delta);
    if (namesMayDiffer(change)) change.renamed = RefreshPersonNames();
    // Any step may have made or deleted corps: the list is made anew.
    rebuildCorpsRows();
    change.forces = true;
    emit imageChanged(change);
    noteModified();
}

// After a wholesale restore every name is checked again. The Restore cause makes all() true, so no
// record lists are needed.
void SaveDocument::showImageAgain() {
    ImageChange change;
    change.renamed = RefreshPersonNames();
    rebuildCorpsRows();
    change.cause = ImageChange::Cause::Restore;
    change.forces = true;
    emit imageChanged(change);
    noteModified();
}

void SaveDocument::resetState() {
    image_->SpyFlag = false;
    cancelLookup();
    state_.CurrentPerson = 0;
    state_.CurrentItem = 0;
    state_.CurrentCity = 0;
    state_.CurrentTroop = 0;
    state_.ForceRow = 0;
    state_.RelationRow = 0;
    state_.CurrentFort = 0;
    state_.GroupRow = 0;
    state_.MatchFlags.fill(1);
}

// ---- requests between pages -------------------------------------------------

void SaveDocument::requestCityGarrison(int city) {
    emit cityGarrisonRequested(city);
    requestShowPage(ArmyTab);
}

void SaveDocument::selectPerson(int k) {
    // An index outside 0..kPersonCount-1 is ignored, so the nobody entry cannot become the current
    // person.
    if (k < 0 || k >= kPersonCount) return;
    state_.CurrentPerson = k;
    emit currentPersonChanged(k);
}

// ---- look-ups ----------------------------------------------------------------

void SaveDocument::registerLookupTarget(PersonLookup mode, int page, QObject* owner, PersonReceiver receive) {
    lookupTargets_[mode] = LookupTarget{page, owner, std::move(receive)};
}

void SaveDocument::StartLookup(PersonLookup mode) {
    state_.LookupMode = int(mode);
    emit lookupRequested(mode);
}

void SaveDocument::handBackPerson(int person) {
    // Showing the receiving page ends the look-up, so note the mode first.
    const PersonLookup mode = lookupMode();
    cancelLookup();
    const auto it = lookupTargets_.find(mode);
    if (it != lookupTargets_.end()) {
        const LookupTarget& target = it->second;
        requestShowPage(target.page);
        // No person chosen: nothing to hand back, the target keeps its choice.
        const bool chosen = person >= 0 && person < kPersonCount;
        // The receiver runs only with a live owner and a set callback. In mode None it is called
        // even with -1, while other modes with no person leave the target's choice as it was.
        // personPicked is emitted either way.
        if (target.owner && target.receive && (mode == PersonLookup::None || chosen)) target.receive(chosen ? person : -1);
        emit personPicked(mode, chosen ? person : -1);
    }
    cancelLookup();
}

// ---- names -----------------------------------------------------------------

QString SaveDocument::PersonName(int k) const {
    // An index beyond the list gives an empty string. The nobody entry is reachable at its own
    // index.
    return k >= 0 && k < bareNames_.size() ? bareNames_[k] : QString();
}

QString SaveDocument::BuiltInPersonName(int k) const {
    if (k >= 0 && k < kPersonCount) return ui::shown(names::PersonRoster[k]);
    return k == kNoPerson ? nobody() : QString();
}

QString SaveDocument::PersonNumberedName(int k) const {
    // Accepts 0..kNoPerson. The nobody entry stays unnumbered, matching numberedNames.
    if (k < 0 || k > kNoPerson) return {};
    return k == kNoPerson ? bareNames_[kNoPerson] : QString::number(k) + '.' + bareNames_[k];
}

QAbstractItemModel* SaveDocument::personListModel(PersonList kind) const {
    // Any kind other than Bare833 and Numbered833 gives numbered832_.
    return kind == PersonList::Bare833 ? bareModel_ : kind == PersonList::Numbered833 ? numbered833_ : numbered832_;
}

std::vector<int> SaveDocument::RefreshPersonNames() {
    const SaveImage& img = *image_;
    std::vector<int> renamed;
    // k rises through the loop, so the returned list is ascending, as ImageChange.renamed expects.
    for (int k = kNewPersonFirst; k < kMainPersonCount; ++k) {
        const QString shown = ui::shown(names::listedPersonName(img, k));
        if (bareNames_[k] == shown) continue;  // a chooser's entry is rewritten only for a new name
        renamed.push_back(k);
        bareNames_[k] = shown;
        // Shared models: every chooser of a kind sees the new entry at once.
        bareModel_->setData(bareModel_->index(k), shown);
        numbered833_->setData(numbered833_->index(k), QString::number(k) + '.' + shown);
        numbered832_->setData(numbered832_->index(k), QString::number(k) + '.' + shown);
    }
    return renamed;
}

QString SaveDocument::SovereignName(int f) const {
    const int k = Sovereign(*image_, f);
    // A negative sovereign shows nobody. An index above kNoPerson is clamped to the nobody entry.
    return k < 0 ? nobody() : PersonName(std::min(k, kNoPerson));
}

QString SaveDocument::CorpsRowText(int c) const {
    const SaveImage& img = *image_;
    if (!corpsExists(img, c)) return QStringLiteral("--");
    const int first = firstCorpsOf(img, c);
    const QString sovereign =
        first < 0 ? nobody() : PersonName(std::min<int>(img.GroupLeader[first], kNoPerson));
    // Corps number 1 shows "Sovereign=1=" with no leader name. Any other shows, for example,
    // "Sovereign=3=Leader", where the sovereign is the leader of the force's first corps.
    if (img.GroupNo[c] == 1) return sovereign + QStringLiteral("=1=");
    return sovereign + '=' + QString::number(img.GroupNo[c]) + '=' +
           PersonName(std::min<int>(img.GroupLeader[c], kNoPerson));
}

// ---- the corps list -----------------------------------------------------------

void SaveDocument::rebuildCorpsRows() {
    std::vector<int> ids;
    QStringList rows;
    for (int c = 0; c < kCorpsCount; ++c) {
        if (!corpsExists(*image_, c)) continue;
        ids.push_back(c);
        rows << CorpsRowText(c);
    }
    // The previous ids go to each refill, so a chooser can map its old selection onto the new
    // rows.
    std::vector<int> oldIds = std::move(corpsRowIds_);
    corpsRowIds_ = std::move(ids);
    corpsRows_ = std::move(rows);
    // Choosers gone with their page are dropped.
    std::erase_if(corpsChoosers_, [](const auto& user) { return user.first.isNull(); });
    for (const auto& [owner, refill] : corpsChoosers_) refill(oldIds);
}

void SaveDocument::keepCorpsChooser(QObject* owner, CorpsListUser refill) {
    corpsChoosers_.emplace_back(owner, std::move(refill));
}

// ---- portraits ----------------------------------------------------------------

QMap<int, QStringList> SaveDocument::portraitUsers(int except) const {
    QMap<int, QStringList> users;
    for (int p = 0; p < kPersonCount; ++p)
        if (p != except) users[pictureNumber(image_->Face[p])] << PersonName(p);
    return users;
}

// Replacing the archive destroys the one held before.
void SaveDocument::setPortraitArchive(std::unique_ptr<PortraitArchive> archive) { archive_ = std::move(archive); }

void SaveDocument::closePortraitArchive() { archive_.reset(); }
