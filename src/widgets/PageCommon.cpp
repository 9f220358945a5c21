/*
 * Shared page helpers: number parsing and checking that report failures in modal boxes over the
 * caller's window, comparison of typed boxes with stored field values at the field's byte width,
 * byte-wise GBK sort keys, and small factories for named controls. checkFieldBoxes runs parseInt
 * and then the field's accepted range on each box, stopping at the first failure and moving focus
 * there. boxesDiffer applies boxDiffers to each box against readField of one record. showEntry and
 * showText skip a redundant set, so a page refilled after each edit does not redo a control's text
 * and layout.
 */
#include "widgets/PageCommon.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <array>
#include <cstdlib>

#include "base/Numbers.h"
#include "save/FieldCatalog.h"
#include "widgets/ReportList.h"
#include "text/Chinese.h"
#include "text/GbkText.h"

namespace ui {

const char* const kConfirmHint = QT_TRANSLATE_NOOP("ui", "提示：\"确认修改\"之后再选择\"保存存档\"，方可使修改生效");
const char* const kPickHint = QT_TRANSLATE_NOOP("ui", "提示：在选择武将时，双击对应的紫色文字，可以按详细内容查询");

QString confirmHint() { return QCoreApplication::translate("ui", kConfirmHint); }
QString pickHint() { return QCoreApplication::translate("ui", kPickHint); }

QString shown(std::string_view utf8) { return QString::fromStdString(text::shown(utf8)); }

QString appTitle() { return QCoreApplication::translate("ui", "天衡录 存档修改器"); }

// Message boxes sit over the caller's top-level window; with no caller the active window is used,
// which can itself be null, and the box then has no parent.
static QWidget* boxParent(QWidget* parent) {
    return parent ? parent->window() : QApplication::activeWindow();
}

// Converts to UTF-8 so parseInteger sees the bytes as typed; the rules on sign and digits are
// parseInteger's.
std::optional<qint64> typedNumber(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return parseInteger(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// The range is checked in 64 bits first, so a typed 3000000000 parses, exceeds INT32_MAX and
// raises the box instead of wrapping. `value` is written only on success.
bool parseInt(const QString& text, qint32& value, QWidget* parent) {
    const std::optional<qint64> v = typedNumber(text);
    if (!v || *v < INT32_MIN || *v > INT32_MAX) {
        QMessageBox box(QMessageBox::Critical, appTitle(),
                        QStringLiteral("'%1' is not a valid integer value").arg(text),
                        QMessageBox::Ok, boxParent(parent));
        box.exec();
        return false;
    }
    value = static_cast<qint32>(*v);
    return true;
}

// The edit itself is passed as the box's parent, and boxParent climbs from it to its window.
bool readOptionalInt(const QLineEdit* edit, bool& present, qint32& value) {
    present = !edit->text().isEmpty();
    if (!present) return true;
    return parseInt(edit->text(), value, const_cast<QLineEdit*>(edit));
}

const Field& catalogField(const char* name) {
    const Field* f = findField(name);
    if (!f) std::abort();  // a binding names a field the catalogue lacks: a fault of the program itself
    return *f;
}

// Arguments fill in order: the field's shown label, the rejected value, then the accepted minimum
// and maximum.
QString rangeMessage(const Field& f, qint64 value) {
    // The range as the box accepts it: a negative number stands for its
    // two's complement, so it is shown too.
    const ValueRange r = acceptedRange(f);
    return QCoreApplication::translate("ui", "%1：%2 超出范围（%3～%4）")
        .arg(shown(f.label), QString::number(value), QString::number(r.min), QString::number(r.max));
}

// Worked case: a byte field (width 1) storing 255 and a box holding -1 give bits 0xFF, and
// quint64(-1) & 0xFF is 255, so nothing differs. Widths 4 to 7 compare the low 32 bits; width 8 or
// no field compares whole values.
bool boxDiffers(const QLineEdit* box, const Field* f, qint64 stored) {
    const QString text = box->text();
    if (text.isEmpty()) return false;
    const std::optional<qint64> typed = typedNumber(text);
    if (!typed) return true;
    const qint64 v = *typed;
    if (!f || f->width >= 8) return v != stored;
    const quint64 bits = f->width >= 4 ? 0xFFFFFFFFull : (quint64(1) << (8 * f->width)) - 1;
    return (quint64(v) & bits) != (quint64(stored) & bits);
}

// A null list gives row -1, so nothing is selected; selectRow runs with notify true, so
// rowSelected fires as for a click.
void selectCaption(ReportList* list, int caption) {
    const int row = list ? list->rowOfCaption(caption) : -1;
    if (row >= 0) list->selectRow(row, true);
}

// Boxes without a field are skipped, since there is no stored value to read; the first differing
// box ends the scan.
bool boxesDiffer(const std::vector<FieldBox>& boxes, const SaveImage& img, int record) {
    for (const FieldBox& b : boxes)
        if (b.field && boxDiffers(b.box, b.field, readField(img, *b.field, record))) return true;
    return false;
}

// Null boxes are skipped. Only the first failing box reports, and the focus moves after the modal
// box closes, so the player lands on that entry. The range check sees a value already known to fit
// 32 bits.
bool checkFieldBoxes(const std::vector<FieldBox>& boxes, bool emptyAllowed) {
    for (const FieldBox& b : boxes) {
        if (!b.box || (emptyAllowed && b.box->text().isEmpty())) continue;
        qint32 value = 0;
        if (!parseInt(b.box->text(), value, b.box)) {
            b.box->setFocus(Qt::OtherFocusReason);
            return false;
        }
        if (b.field && !acceptedRange(*b.field).contains(value)) {
            QMessageBox box(QMessageBox::Critical, appTitle(), rangeMessage(*b.field, value), QMessageBox::Ok,
                            boxParent(b.box));
            box.exec();
            b.box->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

void showMessage(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Information, caption.isEmpty() ? appTitle() : caption, text,
                    QMessageBox::Ok, boxParent(parent));
    box.exec();
}

// With No as the default, pressing Enter never confirms; only an explicit Yes returns true.
bool askYesNo(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? appTitle() : caption, text,
                    QMessageBox::Yes | QMessageBox::No, boxParent(parent));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QByteArray gbkSortKey(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The text goes through UTF-8 because utf8ToGbk takes UTF-8 bytes.
    QByteArray bytes = QByteArray::fromStdString(utf8ToGbk(utf8.constData(), std::size_t(utf8.size())));
    // Fold ASCII letters only; a trail byte of a two-byte character is never
    // touched because only bytes below 0x80 are folded.
    for (char& c : bytes)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return bytes;
}

// Bytes compare as unsigned, so GBK lead bytes (0x81 and up) sort after ASCII. When one key is a
// prefix of the other the shorter sorts first, e.g. "ab" before "abc".
int compareGbk(const QString& a, const QString& b) {
    const QByteArray ka = gbkSortKey(a), kb = gbkSortKey(b);
    const int n = std::min(ka.size(), kb.size());
    for (int i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(ka[i]), y = static_cast<unsigned char>(kb[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return ka.size() == kb.size() ? 0 : (ka.size() < kb.size() ? -1 : 1);
}

// Only colour and cursor are set here; nothing in this function handles a double-click.
void makePurple(QLabel* label) {
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 128));
    label->setPalette(pal);
    label->setCursor(Qt::PointingHandCursor);
}

QLabel* namedLabel(const char* name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* namedButton(const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QGroupBox* namedBox(const char* name, const QString& title) {
    auto* g = new QGroupBox(title);
    g->setObjectName(QString::fromLatin1(name));
    return g;
}

// The width stays between minWidth and 96 pixels, so number boxes do not stretch with the layout.
QLineEdit* numberEdit(const char* name, int minWidth) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumWidth(minWidth);
    e->setMaximumWidth(96);
    return e;
}

// Column pair col takes grid columns 2*col and 2*col+1: col 1 puts the label in column 2 and the
// field in column 3.
void addPair(QGridLayout* grid, int row, int col, QWidget* label, QWidget* field) {
    grid->addWidget(label, row, col * 2);
    grid->addWidget(field, row, col * 2 + 1);
}

// `count` must not exceed the entries array; each entry is converted through shown.
QStringList toList(const char* const* entries, int count) {
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out << shown(entries[i]);
    return out;
}

QStringList toList(const std::vector<std::string>& entries) {
    QStringList out;
    out.reserve(qsizetype(entries.size()));
    for (const std::string& s : entries) out << shown(s);
    return out;
}

// Index -1 leaves the combo showing no entry after the refill, so the page sets the current entry
// itself.
void fillCombo(QComboBox* combo, const char* const* entries, int count) {
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) list << shown(entries[i]);
    combo->clear();
    combo->addItems(list);
    combo->setCurrentIndex(-1);
}

// For an editable combo a matching index is not enough, since typed text may differ from the item.
// The set is skipped only when the edit text equals the entry's text, or is empty for index -1.
void showEntry(QComboBox* combo, int index) {
    if (combo->currentIndex() == index &&
        (!combo->isEditable() || combo->currentText() == (index >= 0 ? combo->itemText(index) : QString())))
        return;
    combo->setCurrentIndex(index);
}

// The texts for 0 to 1023 are built once, on the first call; negative and larger numbers are
// formatted on every call. Returned copies share the cached text through QString's implicit
// sharing.
QString numberText(qint64 n) {
    static const std::array<QString, 1024> kSmall = [] {
        std::array<QString, 1024> texts;
        for (int i = 0; i < int(texts.size()); ++i) texts[std::size_t(i)] = QString::number(i);
        return texts;
    }();
    return n >= 0 && n < qint64(kSmall.size()) ? kSmall[std::size_t(n)] : QString::number(n);
}

// Any edit of the box's own (the modified flag, undo or redo history) forces setText even when the
// text matches, and setText then clears that history.
void showText(QLineEdit* box, const QString& text) {
    if (box->text() == text && !box->isModified() && !box->isUndoAvailable() && !box->isRedoAvailable()) return;
    box->setText(text);
}

}  // namespace ui
