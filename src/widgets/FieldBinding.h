#pragma once
// A page's controls bound once: each row of the page's binding table names a
// catalogue field and the control that shows it — a number box, a chooser
// with the mapping between its entries and the field's values, or a check
// box standing for one bit. Fill, the whole-or-nothing check, the store, the
// unconfirmed check and the changes list's jump all walk the same rows.
//
// A confirm stores only what the player changed: a chooser left on the entry
// that shows the value the record holds now, a check box that shows the
// record's bit and an empty box keep their field's bytes. When the record
// changes under the page (a bulk button, an undo, a batch), refresh() shows
// the new values in the controls the player has not touched and leaves the
// others as the player left them. A field the record lacks (the short
// records of persons 760..831) gets a disabled control and is never stored.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "widgets/PageCommon.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace ui {

// The property of a bound control that holds its field's catalogue name.
inline constexpr char kFieldProperty[] = "catalogField";
// What a control of a field its record lacks says (the source; shown
// through the catalogue, context "ui").
extern const char* const kNoSuchFieldTip;

struct Binding {
    const char* field;  // catalogue name
    const char* box;    // the QLineEdit's objectName
    const char* label;  // the QLabel's objectName; null where it has none
};

inline constexpr int kNoEntry = -2;

// How the entries of a chooser stand for its field's values.
struct EntryMap {
    // The entry that shows `value`; -1 where no entry names it, kNoEntry
    // for a value shown by no entry at all (no target).
    std::function<int(const SaveImage&, std::int64_t value)> entryOf;
    // The value entry `entry` stands for; nothing for an entry that stores
    // nothing ("未知" of a person's city).
    std::function<std::optional<std::int64_t>(const SaveImage&, int entry)> valueOf;
};
// Entries 0..count-1 stand for values 0..count-1; with `lastValue` >= 0 one
// more entry stands for it ("不登场" for 255).
EntryMap valueEntries(int count, std::int64_t lastValue = -1);
// Entry 0 stands for `noneValue` ("无" for 255), entries 1..count for 0..count-1.
EntryMap noneFirstEntries(std::int64_t noneValue, int count);
// A person chooser: entry k is person k, entry 832 ("无") 65535.
EntryMap personEntries();
// A corps chooser ("无", then the corps list): a corps that does not exist
// has no entry (it shows as unknown), never a neighbour's row.
EntryMap corpsEntries();
// A force chooser after `noneFirst` ("无" for 255) entries: the force list.
EntryMap forceEntries(bool noneFirst);

// The entries of a fixed list of ids (the rows a chooser was filled with),
// after one "无" entry standing for `noneValue` where that is >= 0.
EntryMap listEntries(std::vector<int> ids, std::int64_t noneValue = -1);

// The entries of a chooser that name values (not one for an unknown value).
int namedEntryCount(const QComboBox* combo);

// Choosers read and shown outside a binding (the forces page's structure:
// sovereign, colour, overlord, a corps's force and leader), through the same
// entry maps. What the chooser shows as a value: nothing when no entry is
// chosen or the entry stands for nothing.
std::optional<std::int64_t> valueChosen(const QComboBox* combo, const EntryMap& entries, const SaveImage& img);
// Shows `value` quietly (no handler of a choice runs); a value no entry
// names shows as "（未知：N）" in an entry of its own, which valueChosen reads
// as nothing chosen.
void showChosen(QComboBox* combo, const EntryMap& entries, const SaveImage& img, std::int64_t value);
// A person chooser (the document's shared lists): the person 0..831,
// kNoPerson for "无", -1 for nothing chosen.
int chosenPerson(const QComboBox* combo);
// Shows person k quietly: kNoPerson or more shows "无", below 0 nothing.
void showPerson(QComboBox* combo, int k);
// Chooses person k as the player would (a look-up handing a person back):
// the chooser's handlers run.
void choosePerson(QComboBox* combo, int k);

// The label a page shows for a field (the report's fieldLabelText names it
// in full, for lists of changes): the catalogue's, in the script shown,
// without the group prefix the page shows as its group box ("私兵·兵种"
// reads 兵种).
QString pageLabel(const Field& f);
QString pageLabel(const char* field);
// The group a page shows such a field in: "私兵" of "私兵·兵种".
QString fieldGroupText(const char* field);

// A named label with the catalogue's text for `field`.
QLabel* fieldLabel(const char* labelName, const char* field);

class BoundBoxes {
public:
    // Makes each box (a number box at least `minWidth` wide, or a plain line
    // edit for 0) and its label.
    void build(std::span<const Binding> table, int minWidth);
    // Same with boxes the page makes itself (given their objectName); the
    // rows are added after those already bound.
    void build(std::span<const Binding> table, const std::function<QLineEdit*(const char* name)>& makeBox);
    // What a chooser stores where a rule of the game goes with the value (a
    // unit's leader takes its troops along): given the value chosen.
    using StoreRule = std::function<void(SaveImage& img, int record, std::int64_t value)>;
    // A chooser the page made, showing `field` through `entries`; a chosen
    // value is stored by `rule` where given.
    void bindChooser(QComboBox* combo, const char* field, EntryMap entries, StoreRule rule = {});
    // A check box the page made, standing for the bits `bits` of `field`
    // (0: the field is itself one bit).
    void bindCheck(QCheckBox* box, const char* field, std::uint32_t bits = 0);

    QLineEdit* box(const char* field) const;
    // The value the chooser of `field` shows chosen: nothing while it shows
    // no entry or a value no entry names.
    std::optional<std::int64_t> chosenValue(const SaveImage& img, const char* field) const;
    QLabel* label(const char* field) const;
    // For the whole-or-nothing check: the number boxes.
    const std::vector<FieldBox>& boxes() const { return boxes_; }

    // Shows record `record` of every field (money as a signed number); the
    // controls of fields the record lacks are emptied and disabled.
    void fill(const SaveImage& img, int record) const;
    // The record shown changed under the page: the controls the player has
    // not changed since they were filled show its values now; the others
    // keep what the player chose (and differ() reports them).
    void refresh(const SaveImage& img, int record) const;
    // Stores what the player changed (every number box checked by
    // checkFieldBoxes first) into the image; an empty box, an untouched
    // chooser or check box leaves its field as it is. False if one fails.
    bool store(SaveImage& img, int record) const;
    void clear() const;
    // The choosers show no stored record (a row still to be made): whatever
    // entry they show is stored by the next store.
    void showNoRecord() const;
    // Gives the keyboard focus to the control of `field` (a box with its
    // text selected); false when the field has no control here.
    bool focus(const Field* field) const;
    // Whether a control shows other than what record `record` holds now.
    bool differ(const SaveImage& img, int record) const;

private:
    // What each control was last given to show, to tell the controls the
    // player has touched from those a refresh may show anew.
    struct Chooser {
        QComboBox* combo;
        const Field* field;
        EntryMap entries;
        StoreRule rule;
        QString tip;  // the tooltip it was bound with
        // The value shown: the entries of corps and forces move when their
        // lists are made anew, the value stays.
        mutable std::optional<std::int64_t> shown;
    };
    struct Check {
        QCheckBox* box;
        const Field* field;
        std::uint32_t bits;
        QString tip;
        mutable std::optional<bool> shown;
    };
    int indexOf(const char* field) const;
    // Names the control's field; returns the tooltip it was bound with.
    QString mark(QWidget* control, const Field& f);
    void showBox(std::size_t i, const SaveImage& img, int record) const;
    static void showChooser(const Chooser& c, const SaveImage& img, int record);
    static void showCheck(const Check& c, const SaveImage& img, int record);
    static bool chooserTouched(const Chooser& c, const SaveImage& img);
    static bool chooserChanged(const Chooser& c, const SaveImage& img, int record);
    static bool checkChanged(const Check& c, const SaveImage& img, int record);
    std::vector<FieldBox> boxes_;
    std::vector<QString> boxTips_;             // per number box: its bound tooltip
    mutable std::vector<QString> shownTexts_;  // per number box
    std::vector<QLabel*> labels_;
    std::vector<Chooser> choosers_;
    std::vector<Check> checks_;
};

}  // namespace ui
