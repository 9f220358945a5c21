// The treasure page: list cells, the confirm's order and row updates, the
// three bulk buttons, sorting, and the owner look-up.
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <cstring>
#include <functional>

#include "app/Saveeditor.h"
#include "names/NameLists.h"
#include "widgets/ReportList.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// Column indices in the order that ReportList::cell(row, column) takes them; column 4 (ColAdd) is
// the one whose header builtInLists checks.
enum { ColNo, ColName, ColKind, ColOwner, ColAdd, ColValue };

// The demo save with every treasure given a known kind, owner and values;
// `setup` adjusts them.
std::unique_ptr<TForm_Main> Loaded(const std::function<void(SaveImage&)>& setup = {}, QString* path = nullptr) {
    auto w = OpenDemo(path);
    SaveImage& img = w->image();
    // Every third treasure (k % 3 == 0) is left unowned with 65535. Values run from 200 down to 1,
    // so sorting by value reverses the treasure order.
    for (int k = 0; k < kItemCount; ++k) {
        img.ItemSort[k] = std::uint8_t(k % 26);
        img.ItemOwner[k] = std::uint16_t(k % 3 == 0 ? 65535 : k);
        img.ItemAdd[k] = std::uint8_t(k % 50);
        img.ItemValue[k] = std::uint8_t(200 - k);
        img.ItemImage[k] = std::uint16_t(1000 + k);
    }
    if (setup) setup(img);
    w->RefreshAllPages();
    return w;
}

ReportList* List(TForm_Main* w) { return Find<ReportList>(w, "ListView_Item"); }
QComboBox* Owner(TForm_Main* w) { return Find<QComboBox>(w, "ComboBox_ItemOwner"); }
QComboBox* Kind(TForm_Main* w) { return Find<QComboBox>(w, "ComboBox_ItemSort"); }

// setCurrentIndex alone does not emit activated, so the signal is emitted by hand to make the
// change look like a user's pick.
void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Selects treasure k's row as a click would.
void SelectItem(TForm_Main* w, int k) {
    // Rows are looked up by caption, the treasure number, because after a sort row k no longer
    // holds treasure k. A failed QVERIFY here returns only from this helper, after recording the
    // failure.
    ReportList* list = List(w);
    const int row = list->rowOfCaption(k);
    QVERIFY(row >= 0);
    list->selectRow(row);
}

QString Kinds(int k) { return QString::fromUtf8(names::TreasureKinds[k]); }

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Saves and returns the file offsets whose bytes changed.
QList<int> SaveAndDiff(TForm_Main* w, const QString& path) {
    const QByteArray before = ReadFile(path);
    BoxAnswerer answer;
    w->WriteSaveFile();
    if (!answer.log.texts.isEmpty()) qWarning() << answer.log.texts;
    const QByteArray after = ReadFile(path);
    // A size change returns {-1}, an offset that no list of allowed offsets contains, so a caller
    // that checks each offset fails.
    if (after.size() != before.size()) return {-1};
    QList<int> changed;
    for (int i = 0; i < after.size(); ++i)
        if (after[i] != before[i]) changed << i;
    return changed;
}

// The quint8 cast makes bytes above 127 compare as 128..255 rather than as negative chars.
int Byte(const QString& path, int offset) { return quint8(ReadFile(path).at(offset)); }

// Treasure records start at this file offset and are 12 bytes each. ItemField(50, 4) is 270437 +
// 600 + 4 = 271041. The tests below read offset 1 as kind, 2 as bonus, 3 as value, 4 and 5 as the
// owner (low byte first) and 10 and 11 as the image (low byte first).
constexpr int kItemRecords = 270437;
int ItemField(int k, int offset) { return kItemRecords + 12 * k + offset; }

}  // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that the slot of the
// same name fetches with QFETCH.
class ItemPageTest : public QObject {
    Q_OBJECT
private slots:
    // Lists are filled at construction, before any save is loaded. The owner chooser has 833
    // entries: persons 0..831, each shown as "number.name", followed by the nobody entry at index
    // 832.
    void builtInLists() {
        auto w = MakeMainWindow();
        auto* names = Find<QListWidget>(w.get(), "ListBox_Item");
        QVERIFY(names->isHidden());
        QVERIFY(!names->isEnabled());
        QCOMPARE(names->count(), 200);
        for (int k = 0; k < 200; ++k) QCOMPARE(names->item(k)->text(), QString::fromUtf8(names::Treasures[k]));
        QCOMPARE(Kind(w.get())->count(), 26);
        for (int k = 0; k < 26; ++k) QCOMPARE(Kind(w.get())->itemText(k), Kinds(k));
        QComboBox* owner = Owner(w.get());
        QCOMPARE(owner->count(), 833);
        QCOMPARE(owner->maxVisibleItems(), 20);
        QCOMPARE(owner->itemText(12), QStringLiteral("12.") + QString::fromUtf8(names::PersonRoster[12]));
        QCOMPARE(owner->itemText(832), QStringLiteral("无"));
        QCOMPARE(Find<QLabel>(w.get(), "Label63")->text(),
                 QStringLiteral("提示：\"确认修改\"之后再选择\"保存存档\"，方可使修改生效"));
        auto* ownerLabel = Find<QLabel>(w.get(), "Label_ItemOwner");
        QCOMPARE(ownerLabel->text(), QStringLiteral("拥有者"));
        QCOMPARE(ownerLabel->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QCOMPARE(List(w.get())->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("增加能力"));
        // Nothing is listed before a load.
        QCOMPARE(List(w.get())->rowCount(), 0);
    }

    // Kinds 26 and above get an empty kind cell. Owners 832 and above, 65535 included, get "--".
    void listCells_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QString>("kindCell");
        QTest::addColumn<QString>("ownerCell");
        QTest::newRow("kind 0, owner 0") << 0 << 0 << Kinds(0) << QString::fromUtf8(names::PersonRoster[0]);
        QTest::newRow("kind 25, owner 831") << 25 << 831 << Kinds(25) << QString::fromUtf8(names::PersonRoster[831]);
        QTest::newRow("kind 26 is none") << 26 << 12 << QString() << QString::fromUtf8(names::PersonRoster[12]);
        QTest::newRow("kind 255, owner 832") << 255 << 832 << QString() << QStringLiteral("--");
        QTest::newRow("owner 1000") << 3 << 1000 << Kinds(3) << QStringLiteral("--");
        QTest::newRow("owner 65535") << 3 << 65535 << Kinds(3) << QStringLiteral("--");
    }
    void listCells() {
        QFETCH(int, sort);
        QFETCH(int, owner);
        QFETCH(QString, kindCell);
        QFETCH(QString, ownerCell);
        // Bonus 255 and value 0 are the ends of the byte range; the cells must show them as plain
        // numbers.
        auto w = Loaded([&](SaveImage& img) {
            img.ItemSort[57] = std::uint8_t(sort);
            img.ItemOwner[57] = std::uint16_t(owner);
            img.ItemAdd[57] = 255;
            img.ItemValue[57] = 0;
        });
        ReportList* list = List(w.get());
        QCOMPARE(list->rowCount(), 200);
        QCOMPARE(list->cell(57, ColNo), QStringLiteral("57"));
        QCOMPARE(list->cell(57, ColName), QString::fromUtf8(names::Treasures[57]));
        QCOMPARE(list->cell(57, ColKind), kindCell);
        QCOMPARE(list->cell(57, ColOwner), ownerCell);
        QCOMPARE(list->cell(57, ColAdd), QStringLiteral("255"));
        QCOMPARE(list->cell(57, ColValue), QStringLiteral("0"));

        // The controls of the treasure: "无" for 65535, and a value no entry
        // names as an entry of its own (the person list: its placeholder).
        SelectItem(w.get(), 57);
        QCOMPARE(w->state().CurrentItem, 57);
        // 1057 is the image Loaded gives treasure 57 (1000 + k).
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ItemImage")->text(), QStringLiteral("1057"));
        // A kind with no entry shows as current text with the number inside it, for example 40
        // becomes "（未知：40）".
        if (sort < 26) QCOMPARE(Kind(w.get())->currentIndex(), sort);
        else QCOMPARE(Kind(w.get())->currentText(), QStringLiteral("（未知：%1）").arg(sort));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ItemAdd")->text(), QStringLiteral("255"));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ItemValue")->text(), QStringLiteral("0"));
        // Owner index: a named person selects its own entry, 65535 selects the nobody entry at
        // 832, and 832 or 1000 select nothing (-1).
        QCOMPARE(Owner(w.get())->currentIndex(), owner < 832 ? owner : owner == 65535 ? 832 : -1);
    }

    // Loading selects row 0 and makes treasure 0 current. Its owner is 65535, so the chooser shows
    // index 832.
    void afterLoadFirstRowIsCurrent() {
        auto w = Loaded();
        QCOMPARE(List(w.get())->selectedRow(), 0);
        QCOMPARE(w->state().CurrentItem, 0);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ItemImage")->text(), QStringLiteral("1000"));
        QCOMPARE(Owner(w.get())->currentIndex(), 832);  // treasure 0 is unowned
    }

    // The value box gets "-1"; the stored byte is 255. Both the row and the boxes then show 255,
    // which proves they are redrawn from the stored record and not from the typed text.
    void confirmStoresAndShowsStored() {
        auto w = Loaded();
        SelectItem(w.get(), 5);
        Find<QLineEdit>(w.get(), "Edit_ItemImage")->setText("4464");
        Choose(Kind(w.get()), 4);
        Find<QLineEdit>(w.get(), "Edit_ItemAdd")->setText("44");
        Find<QLineEdit>(w.get(), "Edit_ItemValue")->setText("-1");
        Choose(Owner(w.get()), 12);
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();

        const SaveImage& img = w->image();
        QCOMPARE(int(img.ItemImage[5]), 4464);
        QCOMPARE(int(img.ItemSort[5]), 4);
        QCOMPARE(int(img.ItemAdd[5]), 44);
        QCOMPARE(int(img.ItemValue[5]), 255);
        QCOMPARE(int(img.ItemOwner[5]), 12);
        ReportList* list = List(w.get());
        const int row = list->rowOfCaption(5);
        QCOMPARE(list->cell(row, ColKind), Kinds(4));
        // What was stored, the row as the list makes it.
        QCOMPARE(list->cell(row, ColAdd), QStringLiteral("44"));
        QCOMPARE(list->cell(row, ColValue), QStringLiteral("255"));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ItemAdd")->text(), QStringLiteral("44"));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ItemValue")->text(), QStringLiteral("255"));
        QCOMPARE(list->cell(row, ColOwner), QString::fromUtf8(names::PersonRoster[12]));
        // Other rows are untouched.
        QCOMPARE(list->cell(list->rowOfCaption(6), ColAdd), QStringLiteral("6"));

        // After a refresh the cells show the stored values and the bare name again.
        w->RefreshAllPages();
        QCOMPARE(list->cell(5, ColAdd), QStringLiteral("44"));
        QCOMPARE(list->cell(5, ColOwner), QString::fromUtf8(names::PersonRoster[12]));
    }

    // Treasure 7's owner is 7 because 7 % 3 != 0. Picking the nobody entry stores 65535, and the
    // cell shows "--".
    void confirmNobodyWrites65535() {
        auto w = Loaded();
        SelectItem(w.get(), 7);
        QCOMPARE(Owner(w.get())->currentIndex(), 7);
        Choose(Owner(w.get()), 832);
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();
        QCOMPARE(int(w->image().ItemOwner[7]), 65535);
        QCOMPARE(List(w.get())->cell(7, ColOwner), QStringLiteral("--"));
    }

    // Values no entry names are kept by an untouched confirm.
    void confirmUnchangedKeepsUnnamedValues() {
        // Owner 1000 and kind 40 match no entry in either chooser. A confirm with nothing changed
        // must leave the whole image byte for byte as it was, checked with memcmp over SaveImage.
        auto w = Loaded([](SaveImage& img) {
            img.ItemOwner[8] = 1000;
            img.ItemSort[8] = 40;
        });
        SelectItem(w.get(), 8);
        QCOMPARE(Kind(w.get())->currentText(), QStringLiteral("（未知：40）"));
        const SaveImage before = w->image();
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();
        QCOMPARE(int(w->image().ItemOwner[8]), 1000);
        QCOMPARE(int(w->image().ItemSort[8]), 40);
        QVERIFY(std::memcmp(&before, &w->image(), sizeof before) == 0);
        // Kind 40 is 26 or more, so the kind cell stays empty.
        QCOMPARE(List(w.get())->cell(8, ColKind), QString());
    }

    // A box that is not an integer stops the confirm before anything is stored.
    void confirmStopsAtBadNumber_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("image letters") << "Edit_ItemImage" << "abc";
        QTest::newRow("image empty") << "Edit_ItemImage" << "";
        QTest::newRow("bonus empty") << "Edit_ItemAdd" << "";
        QTest::newRow("bonus blank") << "Edit_ItemAdd" << " 5";
        QTest::newRow("value hex") << "Edit_ItemValue" << "0x10";
        QTest::newRow("value too big") << "Edit_ItemValue" << "4294967296";
    }
    // Every box and both choosers are changed first, so storing anything before the check would
    // show up in treasure 10's fields.
    void confirmStopsAtBadNumber() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        auto w = Loaded();
        // Before the confirm treasure 10 holds kind 10, bonus 10, value 190, owner 10 and image
        // 1010, from Loaded's pattern.
        SelectItem(w.get(), 10);  // kind 10, bonus 10, value 190, owner 10
        Find<QLineEdit>(w.get(), "Edit_ItemImage")->setText("5");
        Choose(Kind(w.get()), 1);
        Find<QLineEdit>(w.get(), "Edit_ItemAdd")->setText("6");
        Find<QLineEdit>(w.get(), "Edit_ItemValue")->setText("7");
        Choose(Owner(w.get()), 20);
        w->findChild<QLineEdit*>(box)->setText(text);
        BoxAnswerer answer;
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();
        // The message quotes the rejected text, for example "'abc' is not a valid integer value",
        // and focus moves to that box.
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("'%1' is not a valid integer value").arg(text)});
        QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>(box));

        const SaveImage& img = w->image();
        ReportList* list = List(w.get());
        QCOMPARE(int(img.ItemImage[10]), 1010);
        QCOMPARE(int(img.ItemSort[10]), 10);
        QCOMPARE(list->cell(10, ColKind), Kinds(10));
        QCOMPARE(int(img.ItemAdd[10]), 10);
        QCOMPARE(list->cell(10, ColAdd), QStringLiteral("10"));
        QCOMPARE(int(img.ItemValue[10]), 190);
        QCOMPARE(int(img.ItemOwner[10]), 10);
        QCOMPARE(list->cell(10, ColOwner), QString::fromUtf8(names::PersonRoster[10]));
    }

    // With no row selected, the confirm still stores into the current treasure, 11. The list then
    // updates the row found by caption 11.
    void confirmWithoutSelectedRowStoresOnly() {
        auto w = Loaded();
        SelectItem(w.get(), 11);
        ReportList* list = List(w.get());
        // Snapshot of all six cells of row 11, taken while the list is unsorted.
        const QStringList before = [&] {
            QStringList cells;
            for (int c = 0; c < 6; ++c) cells << list->cell(11, c);
            return cells;
        }();
        list->clearSelection();
        Find<QLineEdit>(w.get(), "Edit_ItemAdd")->setText("99");
        Choose(Owner(w.get()), 3);
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();
        QCOMPARE(int(w->image().ItemAdd[11]), 99);
        QCOMPARE(int(w->image().ItemOwner[11]), 3);
        // The list follows the document: the treasure's own row, and no other.
        for (int c : {ColNo, ColName, ColKind, ColValue}) QCOMPARE(list->cell(11, c), before[c]);
        QCOMPARE(list->cell(11, ColAdd), QStringLiteral("99"));
        QCOMPARE(list->cell(11, ColOwner), w->PersonName(3));
        // Loaded's bonuses are k % 50, so they never exceed 49; a 99 in any other row could only
        // come from a wrong update.
        for (int r = 0; r < list->rowCount(); ++r)
            if (r != 11) QVERIFY(list->cell(r, ColAdd) != QStringLiteral("99"));
    }

    // Only the confirmed fields reach the file, at their widths; the record's
    // unused bytes and everything else stay as they were.
    void confirmedFieldsReachTheFile() {
        QString path;
        auto w = OpenDemo(&path);
        SelectItem(w.get(), 50);  // the demo's owner 832, which no entry names
        QCOMPARE(Owner(w.get())->currentIndex(), -1);
        QCOMPARE(Owner(w.get())->lineEdit()->placeholderText(), QStringLiteral("（未知：832）"));
        Find<QLineEdit>(w.get(), "Edit_ItemImage")->setText("4464");
        Choose(Kind(w.get()), 4);
        Find<QLineEdit>(w.get(), "Edit_ItemAdd")->setText("44");
        Find<QLineEdit>(w.get(), "Edit_ItemValue")->setText("7");
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();
        SelectItem(w.get(), 60);
        Choose(Owner(w.get()), 700);
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();

        const QList<int> changed = SaveAndDiff(w.get(), path);
        // These offsets may change but need not, since the demo can already hold some of the
        // values.
        const QList<int> allowed{ItemField(50, 1),  ItemField(50, 2),  ItemField(50, 3), ItemField(50, 10),
                                 ItemField(50, 11), ItemField(60, 4), ItemField(60, 5)};
        for (int offset : changed) QVERIFY2(allowed.contains(offset), qPrintable(QString::number(offset)));
        QCOMPARE(Byte(path, ItemField(50, 1)), 4);
        QCOMPARE(Byte(path, ItemField(50, 2)), 44);
        QCOMPARE(Byte(path, ItemField(50, 3)), 7);
        // 832 is 0x340, so the bytes are 64 then 3.
        QCOMPARE(Byte(path, ItemField(50, 4)), 832 & 0xFF);  // the owner no entry names is kept
        QCOMPARE(Byte(path, ItemField(50, 5)), 832 >> 8);
        // 70000 - 65536 = 4464, so these expressions give 4464's bytes: 112 and 17. The image
        // field keeps only 16 bits.
        QCOMPARE(Byte(path, ItemField(50, 10)), 70000 & 0xFF);
        QCOMPARE(Byte(path, ItemField(50, 11)), (70000 >> 8) & 0xFF);
        QCOMPARE(Byte(path, ItemField(60, 4)), 700 & 0xFF);
        QCOMPARE(Byte(path, ItemField(60, 5)), 700 >> 8);
    }

    // Giving every treasure to nobody must change only owner bytes (offset 4 or 5 within each of
    // the 200 records) and leave each as 0xFF 0xFF, that is 65535.
    void bulkNobodyReachesTheFile() {
        QString path;
        auto w = OpenDemo(&path);
        Choose(Owner(w.get()), 832);
        Find<QPushButton>(w.get(), "Btn_AllItem")->click();
        const QList<int> changed = SaveAndDiff(w.get(), path);
        for (int offset : changed) {
            const int inRecord = (offset - kItemRecords) % 12;
            QVERIFY(offset >= kItemRecords && offset < kItemRecords + 12 * 200);
            QVERIFY(inRecord == 4 || inRecord == 5);
        }
        for (int k = 0; k < 200; ++k) {
            QCOMPARE(Byte(path, ItemField(k, 4)), 0xFF);
            QCOMPARE(Byte(path, ItemField(k, 5)), 0xFF);
        }
    }

    // A bulk button changes the treasure shown: the chooser compares with the
    // owner stored now, so choosing the old owner again is stored.
    void ownerChosenAfterBulkIsStored() {
        QString path;
        auto w = OpenDemo(&path);
        w->image().ItemOwner[1] = 17;
        w->RefreshAllPages();
        SelectItem(w.get(), 1);
        QCOMPARE(Owner(w.get())->currentIndex(), 17);
        Choose(Owner(w.get()), 788);
        Find<QPushButton>(w.get(), "Btn_AllItem")->click();
        QCOMPARE(int(w->image().ItemOwner[1]), 788);
        QCOMPARE(Owner(w.get())->currentIndex(), 788);
        QVERIFY(w->pagesWithUnconfirmedEdits().isEmpty());
        Choose(Owner(w.get()), 17);
        QVERIFY(!w->pagesWithUnconfirmedEdits().isEmpty());
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();
        QCOMPARE(int(w->image().ItemOwner[1]), 17);
        QCOMPARE(List(w.get())->cell(List(w.get())->rowOfCaption(1), ColOwner), w->PersonName(17));
        // Only the saved file is wanted here; the list of changed offsets is ignored.
        SaveAndDiff(w.get(), path);
        QCOMPARE(Byte(path, ItemField(1, 4)), 17);
        QCOMPARE(Byte(path, ItemField(1, 5)), 0);
        // Treasure 2 keeps 788 (0x314: 20 then 3) from the bulk button.
        QCOMPARE(Byte(path, ItemField(2, 4)), 788 & 0xFF);
        QCOMPARE(Byte(path, ItemField(2, 5)), 788 >> 8);
    }

    // The record shown changes under the page (another page's edit, its
    // undo and redo): untouched controls follow, a typed value stays and
    // counts as unconfirmed, and the confirm stores it alone.
    void recordChangedUnderThePage() {
        auto w = Loaded();
        SelectItem(w.get(), 5);
        auto* add = Find<QLineEdit>(w.get(), "Edit_ItemAdd");
        auto* value = Find<QLineEdit>(w.get(), "Edit_ItemValue");
        add->setText("44");
        w->document().edit(QStringLiteral("别处"), QString(), [](SaveImage& img) {
            img.ItemOwner[5] = 12;
            img.ItemAdd[5] = 7;
            img.ItemValue[5] = 9;
            return true;
        });
        QCOMPARE(Owner(w.get())->currentIndex(), 12);
        QCOMPARE(value->text(), QStringLiteral("9"));
        QCOMPARE(add->text(), QStringLiteral("44"));
        QVERIFY(!w->pagesWithUnconfirmedEdits().isEmpty());
        w->document().undo();
        QCOMPARE(Owner(w.get())->currentIndex(), 5);
        // 195 is 200 - 5, the value before the edit.
        QCOMPARE(value->text(), QStringLiteral("195"));
        QCOMPARE(add->text(), QStringLiteral("44"));
        w->document().redo();
        QCOMPARE(Owner(w.get())->currentIndex(), 12);
        Find<QPushButton>(w.get(), "Btn_MConfirm3")->click();
        const SaveImage& img = w->image();
        // The confirm stores the typed bonus. Owner 12 and value 9 come from the redone edit,
        // which the untouched controls followed.
        QCOMPARE(int(img.ItemAdd[5]), 44);
        QCOMPARE(int(img.ItemOwner[5]), 12);
        QCOMPARE(int(img.ItemValue[5]), 9);
        QVERIFY(w->pagesWithUnconfirmedEdits().isEmpty());
    }

    // A person renamed elsewhere: the owner column follows at once, and back
    // with an undo.
    void ownerColumnFollowsARename() {
        // Treasure 7 is given owner 655. The edit writes two 5-byte name fields of record 5. The
        // test only needs PersonName(655) to differ afterwards, which shows that the name comes
        // from the edited bytes.
        auto w = Loaded([](SaveImage& img) { img.ItemOwner[7] = 655; });
        const QString before = w->PersonName(655);
        w->document().edit(QStringLiteral("改名"), QString(), [](SaveImage& img) {
            std::memcpy(img.Xing[5], "\x41\x42\0\0\0", 5);
            std::memcpy(img.Ming[5], "\x43\0\0\0\0", 5);
            return true;
        });
        const QString after = w->PersonName(655);
        QVERIFY(after != before);
        ReportList* list = List(w.get());
        QCOMPARE(list->cell(list->rowOfCaption(7), ColOwner), after);
        w->document().undo();
        QCOMPARE(list->cell(list->rowOfCaption(7), ColOwner), before);
    }

    // Cancel refills the controls from treasure 13's stored record (bonus 13, owner 13) and stores
    // nothing.
    void cancelRestoresControls() {
        auto w = Loaded();
        SelectItem(w.get(), 13);
        Find<QLineEdit>(w.get(), "Edit_ItemAdd")->setText("1");
        Choose(Owner(w.get()), 832);
        Find<QPushButton>(w.get(), "Btn_MCanel3")->click();
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ItemAdd")->text(), QStringLiteral("13"));
        QCOMPARE(Owner(w.get())->currentIndex(), 13);
        QCOMPARE(int(w->image().ItemAdd[13]), 13);
    }

    // Choosing the nobody entry (832) stores 65535.
    void allItemsToOnePerson_data() {
        QTest::addColumn<int>("owner");
        QTest::addColumn<int>("stored");
        QTest::newRow("person 7") << 7 << 7;
        QTest::newRow("nobody") << 832 << 65535;
    }
    // The list is unsorted, so row k is treasure k.
    void allItemsToOnePerson() {
        QFETCH(int, owner);
        QFETCH(int, stored);
        auto w = Loaded();
        Choose(Owner(w.get()), owner);
        Find<QPushButton>(w.get(), "Btn_AllItem")->click();
        const QString cell = owner == 832 ? QStringLiteral("--") : w->PersonName(owner);
        for (int k = 0; k < 200; ++k) {
            QCOMPARE(int(w->image().ItemOwner[k]), stored);
            QCOMPARE(List(w.get())->cell(k, ColOwner), cell);
        }
    }

    // The kind shown decides, not the current treasure's stored kind; rows are
    // found by caption, so a sorted list gets the right cells.
    void allOfShownKindOnSortedList() {
        auto w = Loaded();
        ReportList* list = List(w.get());
        list->columnClicked(ColValue);  // descending by value: the reverse of ItemId order
        QCOMPARE(list->captionOf(0), 0);
        list->columnClicked(ColValue);  // ascending
        QCOMPARE(list->captionOf(0), 199);
        SelectItem(w.get(), 3);  // kind 3
        Choose(Kind(w.get()), 5);
        Choose(Owner(w.get()), 40);
        Find<QPushButton>(w.get(), "Btn_AllThisItem")->click();
        for (int k = 0; k < 200; ++k) {
            const bool kind5 = k % 26 == 5;
            const int expected = kind5 ? 40 : (k % 3 == 0 ? 65535 : k);
            QCOMPARE(int(w->image().ItemOwner[k]), expected);
            const QString cell = list->cell(list->rowOfCaption(k), ColOwner);
            QCOMPARE(cell, expected == 65535 ? QStringLiteral("--") : w->PersonName(expected));
        }
        // Nothing was confirmed for the current treasure.
        QCOMPARE(int(w->image().ItemSort[3]), 3);
    }

    // Treasure 20 has kind 255 and treasure 21 has kind 30, neither named. Person 300 owns nothing
    // beforehand, since Loaded's owners are k < 200 or 65535. An unnamed kind in the chooser
    // assigns nothing, not even to treasure 20, whose stored kind it is.
    void allOfKindNone() {
        auto w = Loaded([](SaveImage& img) { img.ItemSort[20] = 255; img.ItemSort[21] = 30; });
        SelectItem(w.get(), 20);
        QCOMPARE(Kind(w.get())->currentText(), QStringLiteral("（未知：255）"));
        Choose(Owner(w.get()), 300);  // owns nothing yet
        Find<QPushButton>(w.get(), "Btn_AllThisItem")->click();
        for (int k = 0; k < 200; ++k) QVERIFY(w->image().ItemOwner[k] != 300);
    }

    // Owners that name no person (65535, 832, 1000) all count as unowned and go to person 9. Owner
    // 831 is a real person and stays: treasure 4 keeps 831 and treasure 2 moves from 1000 to 9.
    void unownedItemsToOnePerson() {
        auto w = Loaded([](SaveImage& img) {
            img.ItemOwner[1] = 832;
            img.ItemOwner[2] = 1000;
            img.ItemOwner[4] = 831;
        });
        Choose(Owner(w.get()), 9);
        Find<QPushButton>(w.get(), "Btn_OtherItem")->click();
        const SaveImage& img = w->image();
        for (int k = 0; k < 200; ++k) {
            const bool wasUnowned = k % 3 == 0 || k == 1 || k == 2;
            const int before = k == 4 ? 831 : k;
            QCOMPARE(int(img.ItemOwner[k]), wasUnowned ? 9 : before);
        }
        QCOMPARE(List(w.get())->cell(2, ColOwner), w->PersonName(9));
        QCOMPARE(List(w.get())->cell(4, ColOwner), QString::fromUtf8(names::PersonRoster[831]));
    }

    // With the nobody entry chosen, the button only shows the "请选择一个武将" box and leaves every owner
    // as Loaded set it.
    void unownedItemsNeedAPerson() {
        auto w = Loaded();
        Choose(Owner(w.get()), 832);
        BoxAnswerer answer;
        Find<QPushButton>(w.get(), "Btn_OtherItem")->click();
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("请选择一个武将")});
        for (int k = 0; k < 200; ++k) QCOMPARE(int(w->image().ItemOwner[k]), k % 3 == 0 ? 65535 : k);
    }

    void sortByOwnerPutsNobodyFirst() {
        auto w = Loaded();
        ReportList* list = List(w.get());
        QHeaderView* header = list->header();
        // Clicks 4 pixels inside the column's header section, the way a user would.
        auto clickHeader = [&](int column) {
            const QPoint at(header->sectionViewportPosition(column) + 4, 4);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        };
        clickHeader(ColOwner);  // first click on 拥有者: descending
        QCOMPARE(list->sortColumn(), int(ColOwner));
        QVERIFY(!list->sortAscending());
        // In the descending sort the "--" cells come last.
        QCOMPARE(list->cell(199, ColOwner), QStringLiteral("--"));
        clickHeader(ColOwner);  // again: ascending
        QVERIFY(list->sortAscending());
        // The unowned treasures are 0, 3, ..., 198, which is 67 of them. In ascending order they
        // fill rows 0..66.
        const int nobody = 67;  // k % 3 == 0 for k in 0..199
        for (int r = 0; r < 200; ++r)
            QCOMPARE(list->cell(r, ColOwner) == QStringLiteral("--"), r < nobody);
        // Among equal cells the captions keep their order.
        QCOMPARE(list->captionOf(0), 0);
        QCOMPARE(list->captionOf(1), 3);

        // The sort survives a refresh as state, but the rows come back in ItemId order.
        w->RefreshAllPages();
        QCOMPARE(list->sortColumn(), int(ColOwner));
        QCOMPARE(list->captionOf(1), 1);
    }

    // A double-click on the owner label switches to the search tab and sets the lookup mode to 8.
    // Returning to the treasure page sets the mode back to 0.
    void ownerLookup() {
        auto w = Loaded();
        auto* pages = Find<QTabWidget>(w.get(), "PageControl");
        w->ShowPage(TForm_Main::ItemTab);
        QTest::mouseDClick(Find<QLabel>(w.get(), "Label_ItemOwner"), Qt::LeftButton);
        QCOMPARE(w->state().LookupMode, 8);
        QCOMPARE(pages->currentIndex(), int(TForm_Main::SearchTab));
        // Coming back to the treasure page cancels the pending pick.
        w->ShowPage(TForm_Main::ItemTab);
        QCOMPARE(w->state().LookupMode, 0);
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because this Q_OBJECT class is declared
// in the .cpp file.
QTEST_MAIN(ItemPageTest)
#include "itempage_test.moc"
