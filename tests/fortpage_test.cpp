// The region page: list cells, corps positions with empty lower corps slots,
// the confirm's order and row updates, and "最大".
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

#include "app/Saveeditor.h"
#include "names/NameLists.h"
#include "widgets/ReportList.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// Column indexes of the site list, in the order the cells are read below; index 5 is the column
// headed "最大防御" in builtInLists.
enum { ColNo, ColName, ColFacility, ColCorps, ColDef, ColMaxDef };

// Corps slots 0 and 1 are empty: corps 2 and 3 belong to force 0, corps 7 to
// force 1. So corps 2, 3 and 7 sit at list positions 0, 1 and 2.
void SetUpCorps(SaveImage& img) {
    // Every force first gets mark 255, and then forces 0 and 1 get marks 0 and 1.
    for (int f = 0; f < kForceCount; ++f) img.ForceMark[f] = 255;
    img.ForceMark[0] = 0;
    img.ForceMark[1] = 1;
    // Each corps slot is cleared with 255, 255 and 65535 first, so only the three slots filled
    // below carry a force, number and leader.
    for (int c = 0; c < kCorpsCount; ++c) {
        img.GroupForce[c] = 255;
        img.GroupNo[c] = 255;
        img.GroupLeader[c] = 65535;
    }
    // Narrows the given values into the image's 8-bit and 16-bit corps arrays for slot c.
    auto corps = [&](int c, int force, int no, int leader) {
        img.GroupForce[c] = std::uint8_t(force);
        img.GroupNo[c] = std::uint8_t(no);
        img.GroupLeader[c] = std::uint16_t(leader);
    };
    // The list skips cleared slots 0 and 1, so the corps chooser gets entries 1, 2 and 3 for corps
    // 2, 3 and 7.
    corps(2, 0, 1, 5);
    corps(3, 0, 2, 6);
    corps(7, 1, 1, 8);
}

// The demo save with the corps above and known sites; `setup` adjusts them.
std::unique_ptr<TForm_Main> Loaded(const std::function<void(SaveImage&)>& setup = {}, QString* path = nullptr) {
    auto w = OpenDemo(path);
    SaveImage& img = w->image();
    SetUpCorps(img);
    // Known values per site k: site 11 gets facility 1, corps 2 (odd k), defence 111 and maximum
    // 1011, while site 40 gets facility 0 and corps 255.
    for (int k = 0; k < kFortCount; ++k) {
        img.FortSort[k] = std::uint8_t(k % 5);
        img.FortGroup[k] = k % 2 ? 2 : 255;
        img.FortDef[k] = std::uint16_t(100 + k);
        img.FortMaxDef[k] = std::uint16_t(1000 + k);
    }
    // Runs after the defaults, so a test's setup overrides them; the image is written directly, so
    // the pages must be refreshed afterwards to show it.
    if (setup) setup(img);
    w->RefreshAllPages();
    return w;
}

// Helpers that find the region page's widgets by object name on the given main window.
ReportList* List(TForm_Main* w) { return Find<ReportList>(w, "ListView_Fort"); }
QComboBox* Group(TForm_Main* w) { return Find<QComboBox>(w, "ComboBox_FortGroup"); }
QComboBox* Facility(TForm_Main* w) { return Find<QComboBox>(w, "ComboBox_FortSort"); }
QLineEdit* Def(TForm_Main* w) { return Find<QLineEdit>(w, "Edit_FortDef"); }
QLineEdit* MaxDef(TForm_Main* w) { return Find<QLineEdit>(w, "Edit_FortMaxDef"); }
void Confirm(TForm_Main* w) { Find<QPushButton>(w, "Btn_MConfirm7")->click(); }

// Setting the index alone does not emit activated, which only a user's choice triggers, so it is
// emitted by hand as a user pick would be.
void Choose(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

void SelectFort(TForm_Main* w, int k) {
    ReportList* list = List(w);
    // Sites are looked up by caption because a sorted list puts a site on a different row; a
    // failed QVERIFY here only returns from this helper.
    const int row = list->rowOfCaption(k);
    QVERIFY(row >= 0);
    list->selectRow(row);
}

QString Facilities(int i) { return QString::fromUtf8(names::FortFacilities[i]); }

QByteArray ReadFile(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, which then fails the size comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each site's record is 11 bytes starting here; the file test reads offset 1 as the facility, 2 as
// the corps and 3 and 4 as the defence's low and high bytes.
constexpr int kFortRecords = 58918;
int FortField(int k, int offset) { return kFortRecords + 11 * k + offset; }

}  // namespace

class FortPageTest : public QObject {
    Q_OBJECT
private slots:
    // Uses a bare main window with nothing loaded: the built-in name and facility lists are
    // filled, but the list has no rows.
    void builtInLists() {
        auto w = MakeMainWindow();
        auto* names = Find<QComboBox>(w.get(), "ComboBox_Fort");
        QVERIFY(names->isHidden());
        QCOMPARE(names->count(), 69);
        for (int k = 0; k < 69; ++k) QCOMPARE(names->itemText(k), QString::fromUtf8(names::Forts[k]));
        QCOMPARE(Facility(w.get())->count(), 6);
        for (int i = 0; i < 6; ++i) QCOMPARE(Facility(w.get())->itemText(i), Facilities(i));
        QCOMPARE(Find<QPushButton>(w.get(), "Btn_BestFort")->text(), QStringLiteral("最大"));
        QCOMPARE(List(w.get())->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("最大防御"));
        QCOMPARE(List(w.get())->rowCount(), 0);
    }

    // The facility entry is the stored value plus one (0 to 1, 4 to 5), and the corps entry is the
    // list position plus one, with entry 0 standing for 255 in both.
    void listCells_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<int>("corps");
        QTest::addColumn<int>("facilityEntry");  // -1: "--" in the cell, -2: "--" and an entry of its own
        QTest::addColumn<bool>("corpsShown");
        QTest::addColumn<int>("groupEntry");  // -2: an entry of its own for a corps that names none
        QTest::newRow("阵, corps 2 at position 0") << 0 << 2 << 1 << true << 1;
        QTest::newRow("石兵, corps 3 at position 1") << 4 << 3 << 5 << true << 2;
        QTest::newRow("corps 7 at position 2") << 2 << 7 << 3 << true << 3;
        // Facilities 5 and 7 have no name, so the cell shows "--" and the chooser gets an extra
        // entry such as "（未知：5）".
        QTest::newRow("facility 5 is none") << 5 << 2 << -2 << true << 1;
        QTest::newRow("facility 7 is none") << 7 << 2 << -2 << true << 1;
        // 255 in both fields maps to entry 0 of each chooser, with "--" in the cell and no extra
        // entry.
        QTest::newRow("facility 255, corps 255") << 255 << 255 << -1 << false << 0;
        // Corps 0 is a cleared slot, and corps 50 and 254 are not in the corps list, so each gets
        // its own "（未知：N）" entry.
        QTest::newRow("empty corps slot") << 1 << 0 << 2 << false << -2;
        QTest::newRow("corps 50") << 1 << 50 << 2 << false << -2;
        QTest::newRow("corps 254") << 1 << 254 << 2 << false << -2;
    }
    void listCells() {
        QFETCH(int, sort);
        QFETCH(int, corps);
        QFETCH(int, facilityEntry);
        QFETCH(bool, corpsShown);
        QFETCH(int, groupEntry);
        // Site 40 is even, so without this setup it would hold facility 0 and corps 255; defence
        // 65535 checks the top of the 16-bit range.
        auto w = Loaded([&](SaveImage& img) {
            img.FortSort[40] = std::uint8_t(sort);
            img.FortGroup[40] = std::uint8_t(corps);
            img.FortDef[40] = 65535;
        });
        ReportList* list = List(w.get());
        QCOMPARE(list->rowCount(), 69);
        // Before any sort, row k holds site k, so row 40 can be addressed directly.
        QCOMPARE(list->cell(40, ColNo), QStringLiteral("40"));
        QCOMPARE(list->cell(40, ColName), QString::fromUtf8(names::Forts[40]));
        QCOMPARE(list->cell(40, ColFacility), facilityEntry < 0 ? QStringLiteral("--") : Facilities(facilityEntry));
        QCOMPARE(list->cell(40, ColCorps), corpsShown ? w->CorpsRowText(corps) : QStringLiteral("--"));
        QVERIFY(list->cell(40, ColCorps) != QString());
        QCOMPARE(list->cell(40, ColDef), QStringLiteral("65535"));
        // 1000 + 40 from the defaults set in Loaded.
        QCOMPARE(list->cell(40, ColMaxDef), QStringLiteral("1040"));

        SelectFort(w.get(), 40);
        // Selecting the row makes site 40 current and fills the choosers and boxes from the image.
        QCOMPARE(w->state().CurrentFort, 40);
        if (facilityEntry == -2)
            QCOMPARE(Facility(w.get())->currentText(), QStringLiteral("（未知：%1）").arg(sort));
        else
            QCOMPARE(Facility(w.get())->currentIndex(), std::max(facilityEntry, 0));
        if (groupEntry == -2) QCOMPARE(Group(w.get())->currentText(), QStringLiteral("（未知：%1）").arg(corps));
        else QCOMPARE(Group(w.get())->currentIndex(), groupEntry);
        QCOMPARE(Def(w.get())->text(), QStringLiteral("65535"));
        QCOMPARE(MaxDef(w.get())->text(), QStringLiteral("1040"));

        // Confirming unchanged keeps every value, named by an entry or not.
        Confirm(w.get());
        // Values with no named entry (facility 7, corps 50) come back unchanged rather than
        // collapsing to 255.
        const SaveImage& img = w->image();
        QCOMPARE(int(img.FortSort[40]), sort);
        QCOMPARE(int(img.FortGroup[40]), corps);
        QCOMPARE(list->cell(40, ColCorps), corpsShown ? w->CorpsRowText(corps) : QStringLiteral("--"));
    }

    void corpsChooserFollowsCorpsList() {
        auto w = Loaded();
        QComboBox* group = Group(w.get());
        // "无" plus one entry for each of corps 2, 3 and 7, in slot order.
        QCOMPARE(group->count(), 4);
        QCOMPARE(group->itemText(0), QStringLiteral("无"));
        QCOMPARE(group->itemText(1), w->CorpsRowText(2));
        QCOMPARE(group->itemText(3), w->CorpsRowText(7));
    }

    // Site 0 has defence 100, facility 0 (entry 1) and corps 255 (entry 0).
    void afterLoadFirstRowIsCurrent() {
        auto w = Loaded();
        QCOMPARE(List(w.get())->selectedRow(), 0);
        QCOMPARE(w->state().CurrentFort, 0);
        QCOMPARE(Def(w.get())->text(), QStringLiteral("100"));
        QCOMPARE(Facility(w.get())->currentIndex(), 1);
        QCOMPARE(Group(w.get())->currentIndex(), 0);
    }

    // Site 9 starts with facility 4 and corps 2; chooser entry 0 stores 255, and entry 3 stores
    // corps 7.
    void confirmStoresInOrder() {
        auto w = Loaded();
        SelectFort(w.get(), 9);
        Choose(Facility(w.get()), 0);
        Choose(Group(w.get()), 3);  // corps 7
        Def(w.get())->setText("4464");
        // "-1" is accepted as an integer, and the 16-bit field then holds 65535.
        MaxDef(w.get())->setText("-1");
        Confirm(w.get());
        const SaveImage& img = w->image();
        QCOMPARE(int(img.FortSort[9]), 255);
        QCOMPARE(int(img.FortGroup[9]), 7);
        QCOMPARE(int(img.FortDef[9]), 4464);
        QCOMPARE(int(img.FortMaxDef[9]), 65535);
        ReportList* list = List(w.get());
        QCOMPARE(list->cell(9, ColFacility), QStringLiteral("--"));
        QCOMPARE(list->cell(9, ColCorps), w->CorpsRowText(7));
        // The cells show what was stored, not what was typed.
        QCOMPARE(list->cell(9, ColDef), QStringLiteral("4464"));
        QCOMPARE(list->cell(9, ColMaxDef), QStringLiteral("65535"));

        // Entry 3 stores facility 2, and corps entry 0 stores 255, which the cell shows as "--".
        Choose(Facility(w.get()), 3);
        Choose(Group(w.get()), 0);
        Confirm(w.get());
        QCOMPARE(int(img.FortSort[9]), 2);
        QCOMPARE(list->cell(9, ColFacility), Facilities(3));
        QCOMPARE(int(img.FortGroup[9]), 255);
        QCOMPARE(list->cell(9, ColCorps), QStringLiteral("--"));
    }

    // A box that is not an integer stops the confirm before anything is stored.
    void confirmStopsAtBadNumber_data() {
        // The box is named by object name, so one slot covers both defence fields.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("defence letters") << "Edit_FortDef" << "abc";
        QTest::newRow("defence empty") << "Edit_FortDef" << "";
        QTest::newRow("maximum empty") << "Edit_FortMaxDef" << "";
        QTest::newRow("maximum decimal point") << "Edit_FortMaxDef" << "1.5";
    }
    void confirmStopsAtBadNumber() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        auto w = Loaded();
        // The facility, corps and other box are changed first, so that the checks below show none
        // of them were stored.
        SelectFort(w.get(), 11);  // facility 1, corps 2
        Choose(Facility(w.get()), 5);
        Choose(Group(w.get()), 2);
        Def(w.get())->setText("500");
        MaxDef(w.get())->setText("600");
        w->findChild<QLineEdit*>(box)->setText(text);
        BoxAnswerer answer;
        Confirm(w.get());
        // The box answerer records exactly one message, quoting the rejected text.
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("'%1' is not a valid integer value").arg(text)});
        // Focus moves to the offending box.
        QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>(box));
        const SaveImage& img = w->image();
        // Site 11 keeps facility 1 (shown as entry 2), corps 2, defence 111 and maximum 1011.
        QCOMPARE(int(img.FortSort[11]), 1);
        QCOMPARE(int(img.FortGroup[11]), 2);
        QCOMPARE(List(w.get())->cell(11, ColFacility), Facilities(2));
        QCOMPARE(int(img.FortDef[11]), 111);
        QCOMPARE(List(w.get())->cell(11, ColDef), QStringLiteral("111"));
        QCOMPARE(int(img.FortMaxDef[11]), 1011);
        QCOMPARE(List(w.get())->cell(11, ColMaxDef), QStringLiteral("1011"));
    }

    // The demo's site 20 has facility 7 and site 30 corps 60: confirming them
    // unchanged keeps them; only the field changed reaches the file.
    void confirmedFieldsReachTheFile() {
        QString path;
        // The demo's own values are used, without Loaded's overrides.
        auto w = OpenDemo(&path);
        const QByteArray before = ReadFile(path);
        SelectFort(w.get(), 20);
        QCOMPARE(List(w.get())->cell(List(w.get())->rowOfCaption(20), ColFacility), QStringLiteral("--"));
        QCOMPARE(Facility(w.get())->currentText(), QStringLiteral("（未知：7）"));
        // Confirming site 20 unchanged must leave its unnamed facility 7 in the file.
        Confirm(w.get());
        SelectFort(w.get(), 30);
        QCOMPARE(List(w.get())->cell(List(w.get())->rowOfCaption(30), ColCorps), QStringLiteral("--"));
        QCOMPARE(Group(w.get())->currentText(), QStringLiteral("（未知：60）"));
        Def(w.get())->setText("4464");
        Confirm(w.get());
        BoxAnswerer answer;
        // Writing must raise no message box.
        w->WriteSaveFile();
        QVERIFY(answer.log.texts.isEmpty());
        const QByteArray after = ReadFile(path);
        QCOMPARE(after.size(), before.size());
        // Only site 30's two defence bytes may differ from the file as it was before.
        const QList<int> allowed{FortField(30, 3), FortField(30, 4)};
        for (int i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) QVERIFY2(allowed.contains(i), qPrintable(QString::number(i)));
        QCOMPARE(quint8(after[FortField(20, 1)]), 7);
        QCOMPARE(quint8(after[FortField(30, 2)]), 60);
        // 4464 is 17 × 256 + 112, so the low byte is 112 and the high byte is 17, low byte first.
        QCOMPARE(quint8(after[FortField(30, 3)]), 4464 & 0xFF);
        QCOMPARE(quint8(after[FortField(30, 4)]), 4464 >> 8);
    }

    // Site 12 starts with defence 112; "最大" fills both boxes with 9999, but only the confirm
    // stores them.
    void bestFort() {
        auto w = Loaded();
        SelectFort(w.get(), 12);
        Find<QPushButton>(w.get(), "Btn_BestFort")->click();
        QCOMPARE(Def(w.get())->text(), QStringLiteral("9999"));
        QCOMPARE(MaxDef(w.get())->text(), QStringLiteral("9999"));
        QCOMPARE(int(w->image().FortDef[12]), 112);  // nothing stored yet
        Confirm(w.get());
        QCOMPARE(int(w->image().FortDef[12]), 9999);
        QCOMPARE(int(w->image().FortMaxDef[12]), 9999);
        QCOMPARE(List(w.get())->cell(12, ColDef), QStringLiteral("9999"));
        QCOMPARE(List(w.get())->cell(12, ColMaxDef), QStringLiteral("9999"));
    }

    // Cancel reloads from the image: site 13 has defence 113, facility 3 (entry 4) and corps 2
    // (entry 1).
    void cancelRestores() {
        auto w = Loaded();
        SelectFort(w.get(), 13);
        Find<QPushButton>(w.get(), "Btn_BestFort")->click();
        Choose(Facility(w.get()), 0);
        Find<QPushButton>(w.get(), "Btn_MCancel7")->click();
        QCOMPARE(Def(w.get())->text(), QStringLiteral("113"));
        QCOMPARE(Facility(w.get())->currentIndex(), 4);
        QCOMPARE(Group(w.get())->currentIndex(), 1);
    }

    // With no row selected, the confirm still writes to CurrentFort, which stays 14.
    void confirmWithoutSelectedRowStoresOnly() {
        auto w = Loaded();
        SelectFort(w.get(), 14);
        ReportList* list = List(w.get());
        list->clearSelection();
        Def(w.get())->setText("777");
        Choose(Facility(w.get()), 0);
        Confirm(w.get());
        QCOMPARE(int(w->image().FortDef[14]), 777);
        QCOMPARE(int(w->image().FortSort[14]), 255);
        // The list follows the document, selected or not.
        QCOMPARE(list->cell(14, ColDef), QStringLiteral("777"));
        QCOMPARE(list->cell(14, ColFacility), QStringLiteral("--"));
    }

    // Rows are found by caption, so confirming on a sorted list updates the right row.
    void confirmOnSortedList() {
        // The first click on the defence column sorts descending, so site 68 (defence 168) comes
        // first.
        auto w = Loaded();
        ReportList* list = List(w.get());
        list->columnClicked(ColDef);  // first click: descending
        QVERIFY(!list->sortAscending());
        QCOMPARE(list->captionOf(0), 68);
        SelectFort(w.get(), 20);
        Def(w.get())->setText("1");
        Confirm(w.get());
        const int row = list->rowOfCaption(20);
        QCOMPARE(list->selectedRow(), row);
        QCOMPARE(list->cell(row, ColDef), QStringLiteral("1"));
        // Neighbouring site 19 keeps 119, so only site 20's row changed.
        QCOMPARE(list->cell(list->rowOfCaption(19), ColDef), QStringLiteral("119"));
    }

    // StartLookup(8) sets LookupMode to 8, and showing the region tab resets it to 0.
    void showingPageCancelsLookup() {
        auto w = Loaded();
        w->StartLookup(8);
        QCOMPARE(w->state().LookupMode, 8);
        w->ShowPage(TForm_Main::FortTab);
        QCOMPARE(w->state().LookupMode, 0);
    }
};

// Creates the application and runs each private slot; the moc include is needed because Q_OBJECT
// is declared in this .cpp.
QTEST_MAIN(FortPageTest)
#include "fortpage_test.moc"
