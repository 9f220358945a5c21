// The person list: its cells, sorting, the search, row selection and the
// hand-back of a picked person to the page that asked.
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <numeric>

#include "widgets/PageCommon.h"
#include "pages/PersonSearchPage.h"
#include "persons_fixture.h"

using namespace testing_support;
using namespace persons_fixture;

namespace {

// Collects the person id shown in each row, top to bottom, so one QCOMPARE can check the whole
// visible order against an expected vector; an empty list gives an empty vector.
std::vector<int> captions(ReportList* list) {
    std::vector<int> out;
    for (int r = 0; r < list->rowCount(); ++r) out.push_back(list->captionOf(r));
    return out;
}

// Writes v into slot k of the SaveImage array named by field, narrowing it to that array's element
// width (8 or 16 bits), so data rows can name a field as plain text. An unknown name marks the
// test failed through QFAIL, which returns from this helper only.
void setField(SaveImage& img, const QString& field, int k, int v) {
    if (field == "Gender") img.Gender[k] = std::uint8_t(v);
    else if (field == "Degree") img.Degree[k] = std::uint8_t(v);
    else if (field == "Group") img.Group[k] = std::uint8_t(v);
    else if (field == "HomeCity") img.HomeCity[k] = std::uint8_t(v);
    else if (field == "Family") img.Family[k] = std::uint16_t(v);
    else if (field == "Enter") img.Enter[k] = std::uint8_t(v);
    else if (field == "Live") img.Live[k] = std::uint8_t(v);
    else if (field == "Tongshuai") img.Tongshuai[k] = std::uint8_t(v);
    else if (field == "DeadYear") img.DeadYear[k] = std::uint16_t(v);
    else QFAIL(qPrintable("unknown field " + field));
}

// Lists only the given persons, as a search would leave the list.
void listOnly(TForm_Main* w, const std::vector<int>& persons) {
    // Clearing every flag first means only the given ids end up set; a duplicate id just sets the
    // same flag again.
    w->state().MatchFlags.fill(0);
    for (int k : persons) w->state().MatchFlags[size_t(k)] = 1;
    // The rebuild comes after the flags are written so the rows match them; the list then shows
    // these ids in id order, whatever order they were passed in.
    w->searchPage()->RebuildPersonList();
}

// Emits the header's sectionClicked signal directly rather than simulating a mouse click, so the
// sort runs whatever the header's on-screen geometry.
void clickHeader(ReportList* list, int column) { emit list->header()->sectionClicked(column); }

}  // namespace

// Each slot builds its own CampaignWindow, so no test depends on state left by another. Each
// name_data slot supplies rows to the slot of the same name without the suffix.
class SearchTest : public QObject {
    Q_OBJECT
private slots:
    // After a load the list holds one row per person, 832 rows in id order 0 to 831, under 22
    // captioned columns.
    void listAfterLoad() {
        auto w = CampaignWindow();
        ReportList* list = PersonList(w.get());
        QCOMPARE(list->rowCount(), 832);
        std::vector<int> ids(832);
        std::iota(ids.begin(), ids.end(), 0);
        QCOMPARE(captions(list), ids);
        const QStringList heads{"编号", "姓名", "性别", "统率", "武力", "智力", "政治", "魅力",
                                "五维", "相性", "亲密", "声望", "忠诚", "身份", "军团", "城市",
                                "家族", "登场", "生死", "出生年", "登场年", "死亡年"};
        // Checks every caption by column index, so a reordered or missing column fails here.
        for (int c = 0; c < 22; ++c)
            QCOMPARE(list->model()->headerData(c, Qt::Horizontal).toString(), heads[c]);
        // At least their old widths; wider where caption or cells need it.
        QVERIFY(list->columnWidth(0) >= 38);
        // Widths are lower bounds only, so content-driven widening still passes.
        QVERIFY(list->columnWidth(1) >= 70);
        QVERIFY(list->columnWidth(2) >= 38);
        // Sorting in later tests depends on the header accepting clicks.
        QVERIFY(list->header()->sectionsClickable());
        // The player's own row is selected and is the person page's person.
        QCOMPARE(list->captionOf(list->selectedRow()), 17);
        QCOMPARE(w->state().CurrentPerson, 17);
        // The label and button texts are fixed captions checked as they stand.
        QCOMPARE(Find<QLabel>(w.get(), "Label_CurPrsn1")->text(), QStringLiteral("请选择你要修改的武将"));
        QCOMPARE(Find<QLabel>(w.get(), "Label1")->text(), QStringLiteral("输入一项或多项值以查找武将"));
        QCOMPARE(Find<QPushButton>(w.get(), "Btn_ReSearch")->text(), QStringLiteral("查找"));
    }

    // Fills one row from known values and checks all 22 cells, plus the name, identity, corps and
    // gender cells of a few other persons.
    void ordinaryRow() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        img.Family[20] = 17;
        img.Live[20] = 3;
        // The image was edited directly, so the list shows the new Family and Live values only
        // after this rebuild.
        w->searchPage()->RebuildPersonList();
        ReportList* list = PersonList(w.get());
        const int r = list->rowOfCaption(20);
        // 五维 is the sum of the five ability cells; it is taken from the image, not hard-coded.
        // With the cells 50, 40, 30, 60 and 70 expected below, it comes to 250.
        const int sum = img.Tongshuai[20] + img.Wuli[20] + img.Zhili[20] + img.Zhengzhi[20] + img.Meili[20];
        // Family 17 is shown as person 17's name, and Live 3 as 死亡.
        const QStringList expected{"20", w->PersonName(20), "男", "50", "40", "30", "60", "70",
                                   QString::number(sum), "20", "20", "60", "20", "一般", "--",
                                   "安定", w->PersonName(17), "是", "死亡", "160", "190", "240"};
        for (int c = 0; c < 22; ++c) QCOMPARE(list->cell(r, c), expected[c]);
        // A new person's name comes from the save, surname then given name.
        QCOMPARE(list->cell(list->rowOfCaption(650), 1), QStringLiteral("袁大"));
        // Slot 700 has no saved name, so its cell holds the generated text.
        QCOMPARE(list->cell(list->rowOfCaption(700), 1), QStringLiteral("新50"));
        QCOMPARE(list->cell(list->rowOfCaption(17), 13), QStringLiteral("君主"));
        // The 军团 cell shows the text of the corps row the person belongs to: row 0 for person 17,
        // row 2 for person 18.
        QCOMPARE(list->cell(list->rowOfCaption(17), 14), w->CorpsRowText(0));
        QCOMPARE(list->cell(list->rowOfCaption(18), 14), w->CorpsRowText(2));
        // Ensures row 2's text is not the placeholder, so the check on person 18 cannot pass just
        // because both sides read "--".
        QVERIFY(w->CorpsRowText(2) != QStringLiteral("--"));
        QCOMPARE(list->cell(list->rowOfCaption(21), 2), QStringLiteral("女"));
    }

    // Changes made to the image while another page is shown must appear once the search page is
    // shown again, with no explicit rebuild.
    void listFollowsChangesMadeElsewhere() {
        auto w = CampaignWindow();
        w->ShowPage(TForm_Main::PlayerTab);
        ReportList* list = PersonList(w.get());
        SaveImage& img = w->image();
        img.Degree[30] = 4;
        img.Group[30] = 2;
        img.Friend[31] = 1;
        SetName(img.Xing[50], QStringLiteral("刘"));
        // Showing the search page is what refreshes the cells here; RebuildPersonList is not
        // called.
        w->ShowPage(TForm_Main::SearchTab);
        QCOMPARE(list->cell(list->rowOfCaption(30), 13), QStringLiteral("在野"));
        QCOMPARE(list->cell(list->rowOfCaption(30), 14), w->CorpsRowText(2));
        QCOMPARE(list->cell(list->rowOfCaption(31), 10), QStringLiteral("1"));
        // Names reach the list only with the next load.
        QCOMPARE(list->cell(list->rowOfCaption(700), 1), QStringLiteral("新50"));
        // The selection on person 17 survives that refresh.
        QCOMPARE(list->captionOf(list->selectedRow()), 17);
    }

    // Each row writes one value, usually outside its field's normal range, and names the column
    // and the exact text that cell must then show.
    void outOfRangeCells_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        // A gender code outside the known ones gives an empty cell.
        QTest::newRow("gender 2") << "Gender" << 2 << 2 << "";
        QTest::newRow("gender 255") << "Gender" << 255 << 2 << "";
        QTest::newRow("degree 4") << "Degree" << 4 << 13 << "在野";
        QTest::newRow("degree 5") << "Degree" << 5 << 13 << "其它";
        QTest::newRow("degree 255") << "Degree" << 255 << 13 << "其它";
        // Corps values past the table, and a corps slot that is free, all show the placeholder
        // "--".
        QTest::newRow("corps 255") << "Group" << 255 << 14 << "--";
        QTest::newRow("corps 50") << "Group" << 50 << 14 << "--";
        QTest::newRow("corps in a free slot") << "Group" << 1 << 14 << "--";
        // 49 still has a city name; 50 and above fall back to "--".
        QTest::newRow("home city 49") << "HomeCity" << 49 << 15 << "交趾";
        QTest::newRow("home city 50") << "HomeCity" << 50 << 15 << "--";
        QTest::newRow("home city 255") << "HomeCity" << 255 << 15 << "--";
        // Family 832 reads 无, while anything above it gives an empty cell.
        QTest::newRow("family 832") << "Family" << 832 << 16 << "无";
        QTest::newRow("family 833") << "Family" << 833 << 16 << "";
        QTest::newRow("family 65535") << "Family" << 65535 << 16 << "";
        // Enter 3 shows as 是3, and 7 shows as 否.
        QTest::newRow("enter 3") << "Enter" << 3 << 17 << "是3";
        QTest::newRow("enter 7") << "Enter" << 7 << 17 << "否";
        QTest::newRow("live 0") << "Live" << 0 << 18 << "未成年";
        QTest::newRow("live 9") << "Live" << 9 << 18 << "不登场";
        // Ability and year cells print the raw number with no clamping: 255 and 65535 appear as
        // they are.
        QTest::newRow("five abilities of 255") << "Tongshuai" << 255 << 3 << "255";
        QTest::newRow("death year 65535") << "DeadYear" << 65535 << 21 << "65535";
    }
    // The same value goes into three ids spread over the range, including the last, 831, so a cell
    // lookup that is off at either end shows up.
    void outOfRangeCells() {
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(int, column);
        QFETCH(QString, cell);
        auto w = CampaignWindow();
        for (int k : {5, 700, 831}) setField(w->image(), field, k, value);
        w->searchPage()->RebuildPersonList();
        ReportList* list = PersonList(w.get());
        for (int k : {5, 700, 831}) QCOMPARE(list->cell(list->rowOfCaption(k), column), cell);
    }

    // A number column sorts largest first on its first click and reverses on the next.
    void numberColumnsSortLargestFirstThenToggle() {
        auto w = CampaignWindow();
        ReportList* list = PersonList(w.get());
        clickHeader(list, 3);  // 统率
        for (int r = 1; r < list->rowCount(); ++r)
            QVERIFY(list->cell(r - 1, 3).toInt() >= list->cell(r, 3).toInt());
        // 99 at the top is the largest 统率 in the loaded save.
        QCOMPARE(list->cell(0, 3), QStringLiteral("99"));
        // The header's indicator mirrors the sort: column 3, descending.
        QVERIFY(list->header()->isSortIndicatorShown());
        QCOMPARE(list->header()->sortIndicatorSection(), 3);
        QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        clickHeader(list, 3);
        // The second click on the same column gives ascending order.
        for (int r = 1; r < list->rowCount(); ++r)
            QVERIFY(list->cell(r - 1, 3).toInt() <= list->cell(r, 3).toInt());
        // 五维 sorts by its number, not its text ("99" after "100" as text).
        clickHeader(list, 8);
        for (int r = 1; r < list->rowCount(); ++r)
            QVERIFY(list->cell(r - 1, 8).toInt() >= list->cell(r, 8).toInt());
    }

    // 编号 and 姓名 sort ascending on their first click, unlike the number columns.
    void idColumnStartsAscending() {
        auto w = CampaignWindow();
        ReportList* list = PersonList(w.get());
        // Before any click the direction is clear: the first click on 编号 sets it.
        clickHeader(list, 0);
        QCOMPARE(list->captionOf(0), 0);
        QCOMPARE(list->captionOf(831), 831);
        clickHeader(list, 0);
        // The second click on 编号 reverses, so the last id, 831, comes first.
        QCOMPARE(list->captionOf(0), 831);
        // After another column, 编号 and 姓名 start ascending again.
        clickHeader(list, 4);
        clickHeader(list, 0);
        QCOMPARE(list->captionOf(0), 0);
        clickHeader(list, 4);
        clickHeader(list, 1);
        // compareGbk at or below zero means the first row's name does not come after the last
        // row's in GBK order.
        QVERIFY(ui::compareGbk(list->cell(0, 1), list->cell(831, 1)) <= 0);
    }

    // Name sorting compares GBK-encoded bytes, with ASCII letters compared without case, not
    // Unicode code points.
    void textColumnsSortOnGbkBytes() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        SetName(img.Xing[2], QStringLiteral("a"));
        SetName(img.Xing[3], QStringLiteral("B"));
        SetName(img.Xing[4], QStringLiteral("张"));
        // SetName alone does not reach the list, so the pages are refreshed before the persons are
        // listed.
        w->RefreshAllPages();
        // Only five persons are listed so the whole order can be compared at once.
        listOnly(w.get(), {650, 651, 652, 653, 654});
        ReportList* list = PersonList(w.get());
        clickHeader(list, 1);
        // GBK order (王 CD F5, 袁 D4 AC, 张 D5 C5), ASCII letters without case;
        // Unicode order would give B a 张 王 袁.
        QCOMPARE(captions(list), (std::vector<int>{652, 653, 651, 650, 654}));
        // The second click gives exactly the reverse of the first.
        clickHeader(list, 1);
        QCOMPARE(captions(list), (std::vector<int>{654, 650, 651, 653, 652}));
    }

    // Equal values keep person id order in both directions. Persons 3, 9, 40 and 41 have 77 and
    // person 12 has 78. Descending puts 12 first and then the ties as 3, 9, 40, 41; ascending
    // keeps the ties as 3, 9, 40, 41 and puts 12 last, so the ties are never reversed.
    void tiesKeepPersonOrder() {
        auto w = CampaignWindow();
        for (int k : {3, 9, 40, 41}) w->image().Tongshuai[k] = 77;
        w->image().Tongshuai[12] = 78;
        listOnly(w.get(), {41, 3, 12, 40, 9});
        ReportList* list = PersonList(w.get());
        clickHeader(list, 3);
        QCOMPARE(captions(list), (std::vector<int>{12, 3, 9, 40, 41}));
        clickHeader(list, 3);
        QCOMPARE(captions(list), (std::vector<int>{3, 9, 40, 41, 12}));
    }

    // Each row gives a name fragment, ids that must be listed and ids that must not.
    void searchByNameFragment_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<QList<int>>("mustMatch");
        QTest::addColumn<QList<int>>("mustNotMatch");
        QTest::newRow("surname") << "袁" << QList<int>{650} << QList<int>{651, 652};
        QTest::newRow("whole name") << "袁大" << QList<int>{650} << QList<int>{651};
        QTest::newRow("given name") << "张" << QList<int>{651} << QList<int>{650};
        // Generated names of unnamed slots are searched like saved ones.
        QTest::newRow("unnamed slot") << "新5" << QList<int>{655, 700, 705} << QList<int>{650, 759};
        // 啊啊 is B0 A1 B0 A1; its middle bytes A1 B0 are “ — never a match.
        QTest::newRow("no match inside a character") << "“" << QList<int>{} << QList<int>{652};
        // As in the row above, a character whose GBK bytes occur across two characters of person
        // 651's name must not match. Matching is by whole characters.
        QTest::newRow("王张 hides 跽 in its bytes") << "跽" << QList<int>{} << QList<int>{651};
    }
    void searchByNameFragment() {
        QFETCH(QString, fragment);
        QFETCH(QList<int>, mustMatch);
        QFETCH(QList<int>, mustNotMatch);
        auto w = CampaignWindow();
        // A name of two identical characters makes the byte-straddling case in the data rows
        // possible.
        SetName(w->image().Xing[2], QStringLiteral("啊啊"));
        w->RefreshAllPages();
        Find<QLineEdit>(w.get(), "Edit_SName")->setText(fragment);
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        ReportList* list = PersonList(w.get());
        for (int k : mustMatch) QVERIFY2(list->rowOfCaption(k) >= 0, qPrintable(QString::number(k)));
        for (int k : mustNotMatch) QVERIFY2(list->rowOfCaption(k) < 0, qPrintable(QString::number(k)));
        // Every listed person's bare name holds the fragment, every other's does not.
        for (int k = 0; k < 832; ++k)
            QCOMPARE(list->rowOfCaption(k) >= 0, w->PersonName(k).contains(fragment));
        // Rows stay in PersonId order.
        const auto ids = captions(list);
        QVERIFY(std::is_sorted(ids.begin(), ids.end()));
    }

    // Filled boxes must all match exactly, so the boxes combine as AND, and an empty box adds no
    // condition.
    void searchByExactValues() {
        auto w = CampaignWindow();
        const SaveImage& img = w->image();
        Find<QLineEdit>(w.get(), "Edit_STongshuai")->setText("80");
        Find<QLineEdit>(w.get(), "Edit_SZhili")->setText("60");
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        ReportList* list = PersonList(w.get());
        std::vector<int> expected;
        for (int k = 0; k < 832; ++k)
            if (img.Tongshuai[k] == 80 && img.Zhili[k] == 60) expected.push_back(k);
        // Guards against an empty result, which would make the comparison pass trivially.
        QVERIFY(!expected.empty());
        QCOMPARE(captions(list), expected);
        // MatchFlags holds 1 for listed persons and only for them.
        for (int k = 0; k < 832; ++k) QCOMPARE(w->state().MatchFlags[size_t(k)] == 1, list->rowOfCaption(k) >= 0);

        // Fame is an exact value too, and a name narrows the same search.
        Find<QLineEdit>(w.get(), "Edit_STongshuai")->clear();
        Find<QLineEdit>(w.get(), "Edit_SZhili")->clear();
        // Person 650's fame is used as the only condition; only 650 comes back.
        Find<QLineEdit>(w.get(), "Edit_SShengwang")->setText(QString::number(img.Shengwang[650]));
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        QCOMPARE(captions(list), (std::vector<int>{650}));
        Find<QLineEdit>(w.get(), "Edit_SName")->setText(QStringLiteral("王"));
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        // Adding the name 王 to the same fame leaves no row at all.
        QCOMPARE(list->rowCount(), 0);
        // Every box empty lists all 832 again.
        Find<QLineEdit>(w.get(), "Edit_SName")->clear();
        Find<QLineEdit>(w.get(), "Edit_SShengwang")->clear();
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        // Clearing every box drops every condition, so all 832 persons are listed.
        QCOMPARE(list->rowCount(), 832);
    }

    // Each text, put into every number box, must count as no condition.
    void zeroOrNegativeIsOff_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-5";
        QTest::newRow("plus zero") << "+0";
    }
    void zeroOrNegativeIsOff() {
        QFETCH(QString, text);
        auto w = CampaignWindow();
        for (const char* name : {"Edit_STongshuai", "Edit_SWuli", "Edit_SZhili", "Edit_SZhengzhi",
                                 "Edit_SMeili", "Edit_SShengwang"})
            Find<QLineEdit>(w.get(), name)->setText(text);
        // The list is narrowed first, so getting all 832 rows back shows that the search ran and
        // ignored every box.
        listOnly(w.get(), {1, 2});
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        QCOMPARE(PersonList(w.get())->rowCount(), 832);
    }

    // A box that is not an integer stops the whole search, even when another box is valid.
    void invalidIntegerStopsSearch() {
        auto w = CampaignWindow();
        listOnly(w.get(), {4, 8, 15});
        const auto flagsBefore = w->state().MatchFlags;
        Find<QLineEdit>(w.get(), "Edit_STongshuai")->setText("80");
        Find<QLineEdit>(w.get(), "Edit_SZhili")->setText("6O");
        // answer records the message boxes shown during the click, so the test does not block on a
        // dialog.
        BoxAnswerer answer;
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        // "6O" uses a letter O; the message quotes the text as typed.
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("'6O' is not a valid integer value")});
        // The flags and the rows stay as listOnly left them, so the search stops before touching
        // either.
        QVERIFY(w->state().MatchFlags == flagsBefore);
        QCOMPARE(captions(PersonList(w.get())), (std::vector<int>{4, 8, 15}));
    }

    // A search after a sort lists rows in id order again but keeps the sort column and direction
    // for the next click.
    void searchAfterSortListsInIdOrder() {
        auto w = CampaignWindow();
        ReportList* list = PersonList(w.get());
        clickHeader(list, 5);
        // Guards that the sort on column 5 actually moved the rows.
        QVERIFY(list->captionOf(0) != 0);
        Find<QLineEdit>(w.get(), "Edit_SWuli")->setText("50");
        Find<QPushButton>(w.get(), "Btn_ReSearch")->click();
        const auto ids = captions(list);
        QVERIFY(ids.size() > 1 && std::is_sorted(ids.begin(), ids.end()));
        // The indicator is hidden because the rows no longer follow the sort.
        QVERIFY(!list->header()->isSortIndicatorShown());  // the rows are in PersonId order
        QCOMPARE(list->sortColumn(), 5);
        QVERIFY(!list->sortAscending());
        clickHeader(list, 5);  // the same column again flips the kept direction
        // The kept direction was descending, so this click gives ascending.
        QVERIFY(list->sortAscending());
    }

    void rowSelectionFillsPersonPage() {
        auto w = CampaignWindow();
        ReportList* list = PersonList(w.get());
        w->ShowPage(TForm_Main::SearchTab);
        // Selecting a row sets CurrentPerson and the person page's combo and loads its fields,
        // while the user stays on the search page.
        ClickRow(list, list->rowOfCaption(650));
        QCOMPARE(w->state().CurrentPerson, 650);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CurPrsn")->currentIndex(), 650);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_Xing")->text(), QStringLiteral("袁"));
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::SearchTab));  // the user stays here
        QCOMPARE(Find<QPushButton>(w.get(), "Btn_Go")->text(), QStringLiteral("修改此人-->"));
        // The Go button then moves to the person page, still showing 650.
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::PersonTab));
        QCOMPARE(w->state().CurrentPerson, 650);
        // A double-click on a row does the same.
        w->ShowPage(TForm_Main::SearchTab);
        ClickRow(list, list->rowOfCaption(30));
        // The double-click follows a selection of the same row, and moves to the person page just
        // as the button does.
        emit list->doubleClicked(list->model()->index(list->rowOfCaption(30), 0));
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::PersonTab));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CurPrsn")->currentIndex(), 30);
    }

    // Each relation label on the person page starts a pick in its own mode, 2 to 7.
    void relationPicks_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("mode");
        QTest::newRow("家族") << "Label_Family" << "ComboBox_Family" << 2;
        QTest::newRow("父亲") << "Label_Father" << "ComboBox_Father" << 3;
        QTest::newRow("母亲") << "Label_Mother" << "ComboBox_Mother" << 4;
        QTest::newRow("配偶") << "Label_Another" << "ComboBox_Another" << 5;
        QTest::newRow("兄弟") << "Label_Brother" << "ComboBox_Brother" << 6;
        QTest::newRow("仇人") << "Label_Enemy" << "ComboBox_Enemy" << 7;
    }
    void relationPicks() {
        QFETCH(QString, label);
        QFETCH(QString, combo);
        QFETCH(int, mode);
        auto w = CampaignWindow();
        w->ShowPage(TForm_Main::PersonTab);
        auto* l = w->findChild<QLabel*>(label);
        QVERIFY(l);
        // A double-click on the label starts the pick and switches to the search page.
        QTest::mouseDClick(l, Qt::LeftButton);
        QCOMPARE(w->state().LookupMode, mode);
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::SearchTab));
        // While a pick is pending, the Go button's caption changes to mark a return.
        QCOMPARE(Find<QPushButton>(w.get(), "Btn_Go")->text(), QStringLiteral("返回选择-->"));
        ReportList* list = PersonList(w.get());
        // While the pick is pending, selecting rows leaves the person page alone.
        ClickRow(list, list->rowOfCaption(123));
        // Selecting a row during a pick leaves CurrentPerson at 17.
        QCOMPARE(w->state().CurrentPerson, 17);
        // The double-click ends the pick: it returns to the person page, clears LookupMode and
        // puts 123 into that relation's combo only.
        emit list->doubleClicked(list->model()->index(list->rowOfCaption(123), 0));
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::PersonTab));
        QCOMPARE(w->state().LookupMode, 0);
        QCOMPARE(w->findChild<QComboBox*>(combo)->currentIndex(), 123);
        QCOMPARE(w->state().CurrentPerson, 17);
        // Nothing is stored until the person page's confirm.
        QCOMPARE(int(w->image().Family[17]), 65535);
        w->ShowPage(TForm_Main::SearchTab);
        // Once the pick has ended, the Go button shows its normal caption again.
        QCOMPARE(Find<QPushButton>(w.get(), "Btn_Go")->text(), QStringLiteral("修改此人-->"));
    }

    // Every mode hands the person to its list and returns to its page.
    void everyPickMode_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("page");
        // Mode 1 returns to the city page; modes 2 to 7 go to the person page.
        QTest::newRow("1 太守") << 1 << "ComboBox_CityMayor" << int(TForm_Main::CityTab);
        for (int m = 2; m <= 7; ++m) {
            const char* names[] = {"ComboBox_Family", "ComboBox_Father", "ComboBox_Mother",
                                   "ComboBox_Another", "ComboBox_Brother", "ComboBox_Enemy"};
            // names[m - 2] maps mode 2 to the family combo through mode 7 to the enemy combo.
            QTest::newRow(qPrintable(QString::number(m))) << m << names[m - 2] << int(TForm_Main::PersonTab);
        }
        QTest::newRow("8 拥有者") << 8 << "ComboBox_ItemOwner" << int(TForm_Main::ItemTab);
        // Modes 8 to 12 each return to their own page and combo; modes 11 and 12 both go to the
        // forces page.
        QTest::newRow("9 武将") << 9 << "ComboBox_Player" << int(TForm_Main::PlayerTab);
        QTest::newRow("10 将领") << 10 << "ComboBox_ArmyLeader" << int(TForm_Main::ArmyTab);
        QTest::newRow("11 君主") << 11 << "ComboBox_ForceKing" << int(TForm_Main::ForceTab);
        QTest::newRow("12 军团长") << 12 << "ComboBox_GroupLeader" << int(TForm_Main::ForceTab);
    }
    // Starts each mode directly, picks person 640 and confirms with the Go button.
    void everyPickMode() {
        QFETCH(int, mode);
        QFETCH(QString, combo);
        QFETCH(int, page);
        auto w = CampaignWindow();
        // StartLookup itself switches to the search page.
        w->StartLookup(mode);
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::SearchTab));
        ReportList* list = PersonList(w.get());
        ClickRow(list, list->rowOfCaption(640));
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        QCOMPARE(CurrentPage(w.get()), page);
        QCOMPARE(w->state().LookupMode, 0);
        auto* c = w->findChild<QComboBox*>(combo);
        QVERIFY(c);
        QCOMPARE(c->currentIndex(), 640);
        // Mode 9 sets ChosenPlayer, but image().Player keeps 17, so the pick does not write to the
        // save.
        if (mode == 9) {
            QCOMPARE(w->state().ChosenPlayer, 640);
            QCOMPARE(int(w->image().Player), 17);
        }
    }

    // Confirming a pick with no row selected returns to the asking page and ends the pick, but
    // changes no combo.
    void pickWithoutRowHandsBackNothing() {
        auto w = CampaignWindow();
        auto* mother = Find<QComboBox>(w.get(), "ComboBox_Mother");
        // The mother combo starts at index 832.
        QCOMPARE(mother->currentIndex(), 832);
        w->StartLookup(4);
        // With the selection cleared there is no person to hand back.
        PersonList(w.get())->clearSelection();
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::PersonTab));
        QCOMPARE(mother->currentIndex(), 832);
        QCOMPARE(w->state().LookupMode, 0);

        // The same for the player page's pick: nothing chosen, nothing drawn anew.
        w->StartLookup(9);
        PersonList(w.get())->clearSelection();
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        // The player combo and ChosenPlayer both stay at 17.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Player")->currentIndex(), 17);
        QCOMPARE(w->state().ChosenPlayer, 17);
    }

    // Each row gives a page index and whether showing that page ends a mode-3 pick. Only index 2,
    // the person page the pick returns to, keeps it.
    void showingAnotherPageCancelsPick_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("cancels");
        QTest::newRow("player") << 0 << true;
        QTest::newRow("person") << 2 << false;
        QTest::newRow("treasure") << 3 << true;
        QTest::newRow("city") << 4 << true;
        QTest::newRow("forces") << 5 << true;
        QTest::newRow("armies") << 6 << true;
        QTest::newRow("region") << 7 << true;
    }
    void showingAnotherPageCancelsPick() {
        QFETCH(int, page);
        QFETCH(bool, cancels);
        auto w = CampaignWindow();
        w->StartLookup(3);
        // ShowPage is called with a raw page index, not a named tab.
        w->ShowPage(page);
        QCOMPARE(w->state().LookupMode, cancels ? 0 : 3);
        w->ShowPage(TForm_Main::SearchTab);
        QCOMPARE(Find<QPushButton>(w.get(), "Btn_Go")->text(),
                 cancels ? QStringLiteral("修改此人-->") : QStringLiteral("返回选择-->"));
        // A cancelled pick makes the button open the person page instead.
        ReportList* list = PersonList(w.get());
        ClickRow(list, list->rowOfCaption(99));
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::PersonTab));
        // Cancelled, Go acts on the selection: the father combo stays at 832 and CurrentPerson
        // becomes 99. Still pending, 99 goes into the father combo and CurrentPerson stays 17.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Father")->currentIndex(), cancels ? 832 : 99);
        QCOMPARE(w->state().CurrentPerson, cancels ? 99 : 17);
    }

    // Showing the person page keeps a mode-6 pick, but a context-menu event on that page ends it.
    void rightClickOnPersonPageCancelsPick() {
        auto w = CampaignWindow();
        w->StartLookup(6);
        w->ShowPage(TForm_Main::PersonTab);
        QCOMPARE(w->state().LookupMode, 6);
        QWidget* page = Find<QWidget>(w.get(), "TabSheet2");
        // The event carries the same point as local and global positions and is delivered
        // synchronously by sendEvent, so the check after it sees the result.
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), page->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(page, &ev);
        QCOMPARE(w->state().LookupMode, 0);
    }

    // Mode 13 lies outside modes 1 to 12; Go then only clears LookupMode and leaves the search
    // page showing.
    void outOfRangeModeEndsPick() {
        auto w = CampaignWindow();
        w->ShowPage(TForm_Main::SearchTab);
        w->state().LookupMode = 13;
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        QCOMPARE(w->state().LookupMode, 0);
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::SearchTab));
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(SearchTest)
#include "search_test.moc"
