#pragma once
// Small helpers every page shares: number entry, message boxes, byte-wise
// text comparison, and the fixed texts that appear on several pages.

#include <QByteArray>
#include <QString>
#include <string_view>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>
#include <QtGlobal>

struct Field;
struct SaveImage;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QLabel;
class QLineEdit;
class QWidget;
class ReportList;

namespace ui {

// The hint shown on the player, treasure and forces pages (the sources, as
// the catalogue of context "ui" knows them), and as the player reads them.
extern const char* const kConfirmHint;
extern const char* const kPickHint;
QString confirmHint();
QString pickHint();

// A number as the player typed it (parseInteger: decimal, an optional sign,
// no blanks); nothing for any other text.
std::optional<qint64> typedNumber(const QString& text);
// Parses a decimal integer in the signed 32-bit range (optional sign, no
// blanks). On failure shows the critical box "'text' is not a valid integer
// value" and returns false: the caller stops its handler there.
bool parseInt(const QString& text, qint32& value, QWidget* parent = nullptr);
// Same for a text box. An empty box returns true with `present` false and
// leaves `value` alone.
bool readOptionalInt(const QLineEdit* edit, bool& present, qint32& value);
// A number box and the catalogue field its number is stored in.
struct FieldBox {
    QLineEdit* box;
    const Field* field;  // null for a number that is no field (a date's year)
};
// The catalogue field of that name; it must exist.
const Field& catalogField(const char* name);
// What a confirm does before it stores anything: checks every number box of
// its page in order. The first that holds no valid integer raises the
// invalid-number box, the first whose number its field cannot take the
// message that names the field and the range it accepts ("统率：300 超出范围
// （-128～255）"); that box takes the keyboard focus and the result is false.
// Empty boxes pass unless `emptyAllowed` is false.
bool checkFieldBoxes(const std::vector<FieldBox>& boxes, bool emptyAllowed = true);
// Whether a box shows other than `stored`: text that is no number, or a
// number whose bits at the field's width differ (-1 in a byte field is 255).
// An empty box changes nothing. Without a field, numbers compare as they are.
bool boxDiffers(const QLineEdit* box, const Field* f, qint64 stored);
// Selects the row of `list` whose caption is `caption`, as a click does;
// nothing when it is not listed.
void selectCaption(ReportList* list, int caption);

// Whether any field box shows other than record `record` of `img` holds.
bool boxesDiffer(const std::vector<FieldBox>& boxes, const SaveImage& img, int record);
// "统率：300 超出范围（-128～255）".
QString rangeMessage(const Field& f, qint64 value);

// A modal information box; the caption defaults to the application's title.
void showMessage(QWidget* parent, const QString& text, const QString& caption = QString());
// A modal Yes/No question, default No.
bool askYesNo(QWidget* parent, const QString& text, const QString& caption = QString());
QString appTitle();
// A built-in name or word, or a name from a save, in the script shown
// (text::shown): for showing only, never for storing or comparing.
QString shown(std::string_view utf8);

// GBK bytes of a cell, ASCII letters folded to lower case, for sorting.
QByteArray gbkSortKey(const QString& text);
int compareGbk(const QString& a, const QString& b);

// Purple label that reacts to double-clicks (person look-ups).
void makePurple(QLabel* label);

// New controls carrying their names (the objectNames look-ups and tests use).
QLabel* namedLabel(const char* name, const QString& text);
QPushButton* namedButton(const char* name, const QString& text);
QGroupBox* namedBox(const char* name, const QString& title);
// A text box for a number, wide enough for any 32-bit value.
QLineEdit* numberEdit(const char* name, int minWidth = 64);

// A label and its field side by side in column pair `col` of a grid row.
void addPair(QGridLayout* grid, int row, int col, QWidget* label, QWidget* field);

// Built-in name lists (UTF-8) as the texts of a control, in the script shown.
QStringList toList(const char* const* entries, int count);
QStringList toList(const std::vector<std::string>& entries);

// QString::number for the lists: small numbers (most values of a record)
// share one text each instead of being formatted again for every cell.
QString numberText(qint64 n);

// Fills a combo box with fixed entries (UTF-8: built-in words, in the script
// shown) without selecting anything.
void fillCombo(QComboBox* combo, const char* const* entries, int count);

// Shows entry `index` of a chooser. A searchable chooser redoes its edit
// text and layout on every setCurrentIndex, so one that already shows the
// entry is left alone (a page is refilled after every edit).
void showEntry(QComboBox* combo, int index);
// Shows `text` in a box. Setting a text lays it out again even when it is
// the same, so a box that shows it already, with nothing of its own to undo,
// is left alone.
void showText(QLineEdit* box, const QString& text);

}  // namespace ui
