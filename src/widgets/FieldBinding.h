#pragma once
// A page's number boxes bound once: each row of the page's binding table
// names a catalogue field, its box's objectName and its label's objectName.
// The label's text, the width, sign and range come from the catalogue; fill,
// the whole-or-nothing check, the store, the empty boxes and the unconfirmed
// check all walk the same table.

#include <functional>
#include <span>
#include <vector>

#include "widgets/PageCommon.h"

class QLabel;
class QLineEdit;

namespace ui {

// The property of a bound box that holds its field's catalogue name.
inline constexpr char kFieldProperty[] = "catalogField";

struct Binding {
    const char* field;  // catalogue name
    const char* box;    // the QLineEdit's objectName
    const char* label;  // the QLabel's objectName; null where it has none
};

// The label a page shows for a field: the catalogue's, without the group
// prefix the page shows as its group box ("私兵·兵种" reads 兵种).
QString fieldLabelText(const Field& f);
QString fieldLabelText(const char* field);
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

    QLineEdit* box(const char* field) const;
    QLabel* label(const char* field) const;
    // For the whole-or-nothing check and the unconfirmed check.
    const std::vector<FieldBox>& boxes() const { return boxes_; }

    // Shows record `record` of every field (money as a signed number); a
    // record the file lacks shows what the image's slot holds.
    void fill(const SaveImage& img, int record) const;
    // Stores every box that holds a number (checked by checkFieldBoxes
    // first) into the image's slot; an empty box leaves its field as it is.
    // False if one fails.
    bool store(SaveImage& img, int record) const;
    void clear() const;
    // Gives the keyboard focus to the box of `field`, selecting its text;
    // false when the field has no box here.
    bool focus(const Field* field) const;
    bool differ(const SaveImage& img, int record) const { return boxesDiffer(boxes_, img, record); }

private:
    int indexOf(const char* field) const;
    std::vector<FieldBox> boxes_;
    std::vector<QLabel*> labels_;
};

}  // namespace ui
