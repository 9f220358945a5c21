/*
 * Binds save-record fields to Qt controls. EntryMap factories translate between a field's stored
 * value and a chooser's entry index. BoundBoxes keeps the bound line edits, choosers and check
 * boxes together with the catalogue field each one shows. fill shows a record and enables a
 * control only if the record holds its field; refresh shows the record again but keeps what the
 * player changed. differ and store compare with, or write back, only the controls whose state
 * differs from the record. Each chooser and check remembers the value it last showed, which
 * refresh and chooserTouched compare against.
 */
#include "widgets/FieldBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "batch/FieldEdit.h"
#include "save/FieldCatalog.h"
#include "save/ForceOps.h"
#include "widgets/PageCommon.h"

namespace ui {

// Marked for the translation tools and translated once, in noSuchFieldTip.
const char* const kNoSuchFieldTip = QT_TRANSLATE_NOOP("ui", "游戏不为此人保存这一项");

namespace {

// The item data that marks a chooser's entry for a value no entry names.
constexpr int kUnknownRole = Qt::UserRole + 71;

// A chooser with a model of its own may grow an entry for an unknown value;
// one that shares its model with others (the person lists) shows it as its
// placeholder instead.
bool ownsModel(const QComboBox* combo) { return combo->model()->parent() == combo; }

// The unknown-value entry, when there is one, is the last item; -1 means there is none.
int unknownEntry(const QComboBox* combo) {
    const int last = combo->count() - 1;
    return last >= 0 && combo->itemData(last, kUnknownRole).toBool() ? last : -1;
}

// An editable chooser shows the placeholder in its line edit, a plain one through QComboBox's own
// placeholder.
void setPlaceholder(QComboBox* combo, const QString& text) {
    if (combo->isEditable() && combo->lineEdit()) combo->lineEdit()->setPlaceholderText(text);
    else combo->setPlaceholderText(text);
}

QString unknownText(std::int64_t value) { return QCoreApplication::translate("ui", "（未知：%1）").arg(value); }

// Shows `value` in a chooser: its entry, or an entry (or placeholder) of its own.
void showValue(QComboBox* combo, const EntryMap& entries, const SaveImage& img, std::int64_t value) {
    const int entry = entries.entryOf(img, value);
    const int unknown = unknownEntry(combo);
    // A value with an entry, or kNoEntry, drops any unknown entry and placeholder. std::max turns
    // a negative kNoEntry into -1, meaning no selection.
    if (entry >= 0 || entry == kNoEntry) {
        if (unknown >= 0) combo->removeItem(unknown);
        // Clears the placeholder only when one is set, so the call is skipped otherwise.
        if (!combo->placeholderText().isEmpty() || (combo->lineEdit() && !combo->lineEdit()->placeholderText().isEmpty()))
            setPlaceholder(combo, QString());
        showEntry(combo, std::max(entry, -1));
        return;
    }
    // A shared model is left alone: the unknown value appears as placeholder text with nothing
    // selected.
    if (!ownsModel(combo)) {
        setPlaceholder(combo, unknownText(value));
        showEntry(combo, -1);
        return;
    }
    // An existing unknown entry is reused, with its text updated to the new value.
    if (unknown >= 0) {
        combo->setItemText(unknown, unknownText(value));
        showEntry(combo, unknown);
        return;
    }
    combo->addItem(unknownText(value));
    // The kUnknownRole mark lets unknownEntry, namedEntryCount and the change tests tell this
    // entry apart from the named ones.
    combo->setItemData(combo->count() - 1, true, kUnknownRole);
    combo->setCurrentIndex(combo->count() - 1);
}

const QString& noSuchFieldTip() {
    static const QString tip = QCoreApplication::translate("ui", kNoSuchFieldTip);
    return tip;
}

// The control's own state, whatever its group's; `boundTip` is the tooltip
// it was bound with. Changed only when it changes: enabling a control is
// much of the cost of showing a person.
void setHeld(QWidget* control, bool held, const QString& boundTip) {
    // WA_ForceDisabled reflects only the control's own setEnabled(false). The call is skipped when
    // that already matches and, for a control not held, the no-such-field tip is already on.
    if (control->testAttribute(Qt::WA_ForceDisabled) == !held && (held || control->toolTip() == noSuchFieldTip())) return;
    control->setEnabled(held);
    control->setToolTip(held ? boundTip : noSuchFieldTip());
}

}  // namespace

// Counts the entries a value can come from; the unknown entry is not one of them.
int namedEntryCount(const QComboBox* combo) { return unknownEntry(combo) >= 0 ? combo->count() - 1 : combo->count(); }

EntryMap listEntries(std::vector<int> ids, std::int64_t noneValue) {
    // A non-negative noneValue takes entry 0 and moves the ids down one. Ids {5, 9} with noneValue
    // 255 map 255 to 0, 5 to 1 and 9 to 2.
    const int shift = noneValue >= 0 ? 1 : 0;
    // Both lambdas share this one list through the shared_ptr.
    auto shared = std::make_shared<const std::vector<int>>(std::move(ids));
    return {[shared, shift, noneValue](const SaveImage&, std::int64_t v) -> int {
                if (shift && v == noneValue) return 0;
                // Linear search, so the first of any duplicate ids wins.
                const auto it = std::find(shared->begin(), shared->end(), v);
                return it == shared->end() ? -1 : int(it - shared->begin()) + shift;
            },
            [shared, shift, noneValue](const SaveImage&, int e) -> std::optional<std::int64_t> {
                if (shift && e == 0) return noneValue;
                // An entry outside the list gives no value.
                if (e < shift || e - shift >= int(shared->size())) return std::nullopt;
                return (*shared)[std::size_t(e - shift)];
            }};
}

std::optional<std::int64_t> valueChosen(const QComboBox* combo, const EntryMap& entries, const SaveImage& img) {
    const int e = combo->currentIndex();
    // No selection, or the unknown entry, gives no value.
    if (e < 0 || e >= namedEntryCount(combo)) return std::nullopt;
    return entries.valueOf(img, e);
}

void showChosen(QComboBox* combo, const EntryMap& entries, const SaveImage& img, std::int64_t value) {
    // Signals are blocked while the value is shown, so listeners get no index change from the
    // program's own update.
    const QSignalBlocker block(combo);
    showValue(combo, entries, img, value);
}

// The shared person lists: entry k is person k, the last one "无".
int chosenPerson(const QComboBox* combo) {
    const int e = combo->currentIndex();
    // No selection, or an index past kNoPerson, reads as -1. kNoPerson itself is the "无" entry.
    return e >= 0 && e <= kNoPerson ? e : -1;
}

void showPerson(QComboBox* combo, int k) {
    const QSignalBlocker block(combo);
    choosePerson(combo, k);
}

void choosePerson(QComboBox* combo, int k) {
    // Any k at or beyond kNoPerson selects "无". A negative k, or an index the list lacks, clears
    // the selection.
    const int e = k < 0 ? -1 : std::min(k, kNoPerson);
    combo->setCurrentIndex(e < combo->count() ? e : -1);
}

EntryMap valueEntries(int count, std::int64_t lastValue) {
    return {[count, lastValue](const SaveImage&, std::int64_t v) -> int {
                // Values 0..count-1 are their own entries. A non-negative lastValue is one more
                // entry at index count, so count 3 with lastValue 255 maps 255 to entry 3.
                if (v >= 0 && v < count) return int(v);
                return lastValue >= 0 && v == lastValue ? count : -1;
            },
            [count, lastValue](const SaveImage&, int e) -> std::optional<std::int64_t> {
                if (e >= 0 && e < count) return e;
                if (lastValue >= 0 && e == count) return lastValue;
                return std::nullopt;
            }};
}

EntryMap noneFirstEntries(std::int64_t noneValue, int count) {
    return {[noneValue, count](const SaveImage&, std::int64_t v) -> int {
                // noneValue is entry 0 and values move down one: 0 is entry 1 and count-1 is entry
                // count.
                if (v == noneValue) return 0;
                return v >= 0 && v < count ? int(v) + 1 : -1;
            },
            [noneValue, count](const SaveImage&, int e) -> std::optional<std::int64_t> {
                if (e == 0) return noneValue;
                if (e > 0 && e <= count) return e - 1;
                return std::nullopt;
            }};
}

EntryMap personEntries() {
    // A signed slot (a unit's leader) reads "nobody" as -1.
    return {[](const SaveImage&, std::int64_t v) -> int {
                if (v >= 0 && v < kPersonCount) return int(v);
                return v == 65535 || v == -1 ? kNoPerson : -1;
            },
            [](const SaveImage&, int e) -> std::optional<std::int64_t> {
                if (e >= 0 && e < kPersonCount) return e;
                // Nobody is always written back as 65535, even when it was read as -1.
                if (e == kNoPerson) return 65535;
                return std::nullopt;
            }};
}

EntryMap corpsEntries() {
    return {[](const SaveImage& img, std::int64_t v) -> int {
                // 255 means no corps and is entry 0. Other corps follow corpsPosition's order, one
                // entry further down.
                if (v == 255) return 0;
                const int position = v >= 0 && v < kCorpsCount ? corpsPosition(img, int(v)) : -1;
                return position < 0 ? -1 : position + 1;
            },
            [](const SaveImage& img, int e) -> std::optional<std::int64_t> {
                if (e == 0) return 255;
                const int c = e > 0 ? corpsAtPosition(img, e - 1) : kNoCorps;
                if (c < 0 || c >= kCorpsCount) return std::nullopt;
                return c;
            }};
}

EntryMap forceEntries(bool noneFirst) {
    const int shift = noneFirst ? 1 : 0;
    return {[shift](const SaveImage& img, std::int64_t v) -> int {
                // With noneFirst, 255 means no force and is entry 0, and forces follow
                // forcePosition's order one entry down.
                if (shift && v == 255) return 0;
                const int position = v >= 0 && v < kForceCount ? forcePosition(img, int(v)) : -1;
                return position < 0 ? -1 : position + shift;
            },
            [shift](const SaveImage& img, int e) -> std::optional<std::int64_t> {
                if (shift && e == 0) return 255;
                const int f = e >= shift ? forceAtPosition(img, e - shift) : kNoForce;
                if (f < 0 || f >= kForceCount) return std::nullopt;
                return f;
            }};
}

// The catalogue's label as the player reads it (the game's words, as the
// changes list shows them).
static QString shownLabel(const Field& f) { return ui::shown(f.label); }

QString pageLabel(const Field& f) {
    const QString label = shownLabel(f);
    // The page shows only the text after the last middle dot. For "A·B" that is "B", and
    // fieldGroupText gives "A".
    const int dot = label.lastIndexOf(QChar(0x00B7));  // ·
    return dot < 0 ? label : label.mid(dot + 1);
}

QString pageLabel(const char* field) { return pageLabel(catalogField(field)); }

QString fieldGroupText(const char* field) {
    const QString label = shownLabel(catalogField(field));
    // With no dot, left(-1) returns the whole label, so the group and the page text are the same.
    return label.left(label.lastIndexOf(QChar(0x00B7)));
}

QLabel* fieldLabel(const char* labelName, const char* field) {
    return namedLabel(labelName, pageLabel(field));
}

void BoundBoxes::build(std::span<const Binding> table, int minWidth) {
    build(table, [minWidth](const char* name) {
        // A positive minWidth makes a numberEdit; otherwise the box is a plain QLineEdit, given
        // the name it is looked up by.
        if (minWidth > 0) return numberEdit(name, minWidth);
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(name));
        return box;
    });
}

QString BoundBoxes::mark(QWidget* control, const Field& f) {
    // Names the field for tools and tests that walk every bound control.
    control->setProperty(kFieldProperty, QByteArray(f.name));
    // The tooltip the control has when bound is kept, so setHeld can put it back.
    return control->toolTip();
}

void BoundBoxes::build(std::span<const Binding> table, const std::function<QLineEdit*(const char* name)>& makeBox) {
    for (const Binding& b : table) {
        const Field& f = catalogField(b.field);
        QLineEdit* box = makeBox(b.box);
        // A number needs no shaping; laying out its text is most of the cost
        // of showing a record. The rest of the font still follows the page's.
        QFont font;
        font.setStyleStrategy(QFont::PreferNoShaping);
        box->setFont(font);
        // boxTips_, boxes_ and labels_ grow together, so one index addresses the same field in all
        // three.
        boxTips_.push_back(mark(box, f));
        boxes_.push_back({box, &f});
        // With a label name the label is a named one; otherwise it is an unnamed QLabel with the
        // same text.
        labels_.push_back(b.label ? namedLabel(b.label, pageLabel(f)) : new QLabel(pageLabel(f)));
    }
}

void BoundBoxes::bindChooser(QComboBox* combo, const char* field, EntryMap entries, StoreRule rule) {
    const Field& f = catalogField(field);
    // The remembered value starts empty and is first set by fill.
    choosers_.push_back({combo, &f, std::move(entries), std::move(rule), mark(combo, f), std::nullopt});
}

void BoundBoxes::bindCheck(QCheckBox* box, const char* field, std::uint32_t bits) {
    const Field& f = catalogField(field);
    checks_.push_back({box, &f, bits, mark(box, f), std::nullopt});
}

// Searches only the line edits by field name, not the choosers or checks.
int BoundBoxes::indexOf(const char* field) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (std::strcmp(boxes_[i].field->name, field) == 0) return int(i);
    std::abort();  // the page asks for a field its table lacks: a fault of the program itself
}

QLineEdit* BoundBoxes::box(const char* field) const { return boxes_[std::size_t(indexOf(field))].box; }

std::optional<std::int64_t> BoundBoxes::chosenValue(const SaveImage& img, const char* field) const {
    for (const Chooser& c : choosers_) {
        if (std::strcmp(c.field->name, field) != 0) continue;
        const int entry = c.combo->currentIndex();
        // No selection, or the unknown entry, gives no value.
        if (entry < 0 || entry == unknownEntry(c.combo)) return std::nullopt;
        return c.entries.valueOf(img, entry);
    }
    std::abort();  // a field the table lacks: a fault of the program itself
}

QLabel* BoundBoxes::label(const char* field) const { return labels_[std::size_t(indexOf(field))]; }

namespace {
bool bitsSet(const SaveImage& img, const Field& f, int record, std::uint32_t bits) {
    if (!holdsRecord(f, record)) return false;
    const std::int64_t v = readField(img, f, record);
    // With bits, the check is on when any of those bits is set, so bits 0x6 with value 0x4 reads
    // as checked. With no bits, any non-zero value counts.
    return bits ? (std::uint64_t(v) & bits) != 0 : v != 0;
}

// What a number box shows of the record (money as a signed number); empty
// for a record that lacks the field.
QString boxText(const Field& f, const SaveImage& img, int record) {
    if (!holdsRecord(f, record)) return QString();
    const std::int64_t v = readField(img, f, record);
    // Money is shown as its low 32 bits read as a signed number, so 0xFFFFFFFF shows as -1.
    return numberText(f.value == ValueKind::Money ? qint64(std::int32_t(std::uint32_t(v))) : qint64(v));
}
}  // namespace

void BoundBoxes::showBox(std::size_t i, const SaveImage& img, int record) const {
    // Remembers the text put into the box, so refresh can tell a box the player typed in from one
    // left alone.
    shownTexts_[i] = boxText(*boxes_[i].field, img, record);
    showText(boxes_[i].box, shownTexts_[i]);
}

void BoundBoxes::showChooser(const Chooser& c, const SaveImage& img, int record) {
    // The remembered value is reset first, so a record without the field leaves nothing stale
    // behind.
    c.shown.reset();
    if (!holdsRecord(*c.field, record)) {
        showEntry(c.combo, -1);
        return;
    }
    c.shown = readField(img, *c.field, record);
    showValue(c.combo, c.entries, img, *c.shown);
}

void BoundBoxes::showCheck(const Check& c, const SaveImage& img, int record) {
    c.shown = bitsSet(img, *c.field, record, c.bits);
    c.box->setChecked(*c.shown);
}

void BoundBoxes::fill(const SaveImage& img, int record) const {
    // Sized here for every box bound so far.
    shownTexts_.resize(boxes_.size());
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // Each control's enabled state and tooltip are set before its value is shown.
        setHeld(boxes_[i].box, holdsRecord(*boxes_[i].field, record), boxTips_[i]);
        showBox(i, img, record);
    }
    for (const Chooser& c : choosers_) {
        setHeld(c.combo, holdsRecord(*c.field, record), c.tip);
        showChooser(c, img, record);
    }
    for (const Check& c : checks_) {
        setHeld(c.box, holdsRecord(*c.field, record), c.tip);
        showCheck(c, img, record);
    }
}

bool BoundBoxes::chooserTouched(const Chooser& c, const SaveImage& img) {
    const int entry = c.combo->currentIndex();
    // No selection, or the unknown entry, counts as untouched, so refresh shows the record again.
    if (entry < 0 || entry == unknownEntry(c.combo)) return false;
    // A chooser with no remembered value, or whose entry is not that value's entry, counts as the
    // player's choice.
    return !c.shown || entry != c.entries.entryOf(img, *c.shown);
}

void BoundBoxes::refresh(const SaveImage& img, int record) const {
    shownTexts_.resize(boxes_.size());
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        // A box the player typed in keeps the text; it now differs from the record as it is.
        if (boxes_[i].box->text() == shownTexts_[i]) showBox(i, img, record);
        else shownTexts_[i] = boxText(*boxes_[i].field, img, record);
    }
    for (const Chooser& c : choosers_) {
        if (!chooserTouched(c, img)) showChooser(c, img, record);
        else if (holdsRecord(*c.field, record)) c.shown = readField(img, *c.field, record);
    }
    for (const Check& c : checks_) {
        // A check never shown, or still showing its remembered state, is shown again. A check the
        // player toggled keeps its state while its remembered value follows the record.
        if (!c.shown || c.box->isChecked() == *c.shown) showCheck(c, img, record);
        else c.shown = bitsSet(img, *c.field, record, c.bits);
    }
}

bool BoundBoxes::chooserChanged(const Chooser& c, const SaveImage& img, int record) {
    if (!holdsRecord(*c.field, record)) return false;
    const int entry = c.combo->currentIndex();
    if (entry < 0 || entry == unknownEntry(c.combo)) return false;
    // Compared with what the record holds now, which may have changed since the fill.
    if (entry == c.entries.entryOf(img, readField(img, *c.field, record))) return false;
    // An entry that maps to no value is not a change.
    return c.entries.valueOf(img, entry).has_value();
}

bool BoundBoxes::checkChanged(const Check& c, const SaveImage& img, int record) {
    // A check never shown has no remembered state and so reports no change.
    return holdsRecord(*c.field, record) && c.shown && c.box->isChecked() != bitsSet(img, *c.field, record, c.bits);
}

bool BoundBoxes::store(SaveImage& img, int record) const {
    // Read every chooser before anything is stored: a corps or force chooser
    // maps its entry through lists the stores below may change.
    std::vector<std::pair<const Chooser*, std::int64_t>> chosen;
    for (const Chooser& c : choosers_)
        if (chooserChanged(c, img, record)) chosen.emplace_back(&c, *c.entries.valueOf(img, c.combo->currentIndex()));
    for (const FieldBox& b : boxes_) {
        if (!holdsRecord(*b.field, record)) continue;
        bool present = false;
        qint32 value = 0;
        // A box that does not parse or does not fit returns false at once. The boxes before it are
        // already written, and no chooser or check is stored.
        if (!readOptionalInt(b.box, present, value)) return false;
        if (present && !fitsField(*b.field, record, value)) return false;
        // An empty box leaves its field as it is.
        if (present) writeField(img, *b.field, record, value);
    }
    for (const auto& [c, value] : chosen) {
        // A chooser with a StoreRule stores through that rule instead of writing the field
        // directly.
        if (c->rule) c->rule(img, record, value);
        else writeField(img, *c->field, record, value);
    }
    for (const Check& c : checks_) {
        if (!checkChanged(c, img, record)) continue;
        if (c.bits == 0) {
            // A check without bits writes 1 or 0. With bits, only those bits are set or cleared
            // and the rest are kept, so bits 0x2 checked on value 0x5 gives 0x7.
            writeField(img, *c.field, record, c.box->isChecked() ? 1 : 0);
        } else {
            const auto v = std::uint64_t(readField(img, *c.field, record));
            writeField(img, *c.field, record, std::int64_t(c.box->isChecked() ? (v | c.bits) : (v & ~std::uint64_t(c.bits))));
        }
    }
    return true;
}

// True when store would change the record, found with the same tests store uses for choosers and
// checks.
bool BoundBoxes::differ(const SaveImage& img, int record) const {
    for (const FieldBox& b : boxes_)
        if (holdsRecord(*b.field, record) && boxDiffers(b.box, b.field, readField(img, *b.field, record))) return true;
    for (const Chooser& c : choosers_)
        if (chooserChanged(c, img, record)) return true;
    for (const Check& c : checks_)
        if (checkChanged(c, img, record)) return true;
    return false;
}

// Matches by Field pointer, searching boxes first, then choosers, then checks.
bool BoundBoxes::focus(const Field* field) const {
    for (const FieldBox& b : boxes_)
        if (b.field == field) {
            b.box->setFocus(Qt::OtherFocusReason);
            // The text is selected, so typing replaces it.
            b.box->selectAll();
            return true;
        }
    for (const Chooser& c : choosers_)
        if (c.field == field) {
            c.combo->setFocus(Qt::OtherFocusReason);
            return true;
        }
    for (const Check& c : checks_)
        if (c.field == field) {
            c.box->setFocus(Qt::OtherFocusReason);
            return true;
        }
    return false;
}

void BoundBoxes::showNoRecord() const {
    // Only the choosers forget their remembered values; checks keep theirs, and boxes keep their
    // text.
    for (const Chooser& c : choosers_) c.shown.reset();
}

void BoundBoxes::clear() const {
    // Only the line edits are emptied; choosers and checks keep what they show.
    for (const FieldBox& b : boxes_) b.box->clear();
}

}  // namespace ui
