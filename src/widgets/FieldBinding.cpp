#include "widgets/FieldBinding.h"

#include <QLabel>
#include <QLineEdit>
#include <cstdlib>
#include <cstring>

#include "save/FieldCatalog.h"

namespace ui {

QString fieldLabelText(const Field& f) {
    const QString label = QString::fromUtf8(f.label);
    const int dot = label.lastIndexOf(QChar(0x00B7));  // ·
    return dot < 0 ? label : label.mid(dot + 1);
}

QString fieldLabelText(const char* field) { return fieldLabelText(catalogField(field)); }

QString fieldGroupText(const char* field) {
    const QString label = QString::fromUtf8(catalogField(field).label);
    return label.left(label.lastIndexOf(QChar(0x00B7)));
}

QLabel* fieldLabel(const char* labelName, const char* field) {
    return namedLabel(labelName, fieldLabelText(field));
}

void BoundBoxes::build(std::span<const Binding> table, int minWidth) {
    build(table, [minWidth](const char* name) {
        if (minWidth > 0) return numberEdit(name, minWidth);
        auto* box = new QLineEdit;
        box->setObjectName(QString::fromLatin1(name));
        return box;
    });
}

void BoundBoxes::build(std::span<const Binding> table, const std::function<QLineEdit*(const char* name)>& makeBox) {
    for (const Binding& b : table) {
        const Field& f = catalogField(b.field);
        QLineEdit* box = makeBox(b.box);
        // Names the field for tools and tests that walk every bound box.
        box->setProperty(kFieldProperty, QByteArray(f.name));
        boxes_.push_back({box, &f});
        labels_.push_back(b.label ? namedLabel(b.label, fieldLabelText(f)) : new QLabel(fieldLabelText(f)));
    }
}

int BoundBoxes::indexOf(const char* field) const {
    for (std::size_t i = 0; i < boxes_.size(); ++i)
        if (std::strcmp(boxes_[i].field->name, field) == 0) return int(i);
    std::abort();  // the page asks for a field its table lacks: a fault of the program itself
}

QLineEdit* BoundBoxes::box(const char* field) const { return boxes_[std::size_t(indexOf(field))].box; }

QLabel* BoundBoxes::label(const char* field) const { return labels_[std::size_t(indexOf(field))]; }

void BoundBoxes::fill(const SaveImage& img, int record) const {
    for (const FieldBox& b : boxes_) {
        const std::int64_t v = readField(img, *b.field, record);
        const bool money = b.field->value == ValueKind::Money;
        showText(b.box, numberText(money ? qint64(std::int32_t(std::uint32_t(v))) : qint64(v)));
    }
}

bool BoundBoxes::store(SaveImage& img, int record) const {
    for (const FieldBox& b : boxes_) {
        bool present = false;
        qint32 value = 0;
        if (!readOptionalInt(b.box, present, value)) return false;
        if (present && !storeSlot(img, *b.field, record, value)) return false;
    }
    return true;
}

bool BoundBoxes::focus(const Field* field) const {
    for (const FieldBox& b : boxes_)
        if (b.field == field) {
            b.box->setFocus(Qt::OtherFocusReason);
            b.box->selectAll();
            return true;
        }
    return false;
}

void BoundBoxes::clear() const {
    for (const FieldBox& b : boxes_) b.box->clear();
}

}  // namespace ui
