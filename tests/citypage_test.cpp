// The city page: the list, showing and confirming a city, "内政全满",
// sorting, and the jump to the city's garrison.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <cstring>

#include "app/Saveeditor.h"
#include "fixtures/SaveBuilder.h"
#include "names/NameLists.h"
#include "widgets/ClickLabel.h"
#include "widgets/ReportList.h"
#include "save/ForceOps.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// A small campaign on top of a byte pattern, so that a stray write shows up
// as a difference: forces 0, 1 and 3; corps 0 (force 0, first), 1 (force 1,
// first), 2 (force 0, second) and 5 (force 3, first).
void BuildCampaign(SaveImage& img) {
    // Every byte gets (i * 37 + 11) truncated to a byte (i = 0 gives 11, i = 7 gives 270 - 256 =
    // 14), so no run of bytes is constant. The fields set below then stand out, and an unintended
    // write shows up in sameImage or firstDifference.
    auto* bytes = reinterpret_cast<unsigned char*>(&img);
    for (size_t i = 0; i < sizeof img; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    img.SpyFlag = false;
    // Names are zeroed so that PersonName and the corps captions read empty strings rather than
    // pattern bytes.
    std::memset(img.Xing, 0, sizeof img.Xing);
    std::memset(img.Ming, 0, sizeof img.Ming);
    img.Player = 3;
    // Every force mark starts at 255, and then only forces 0, 1 and 3 are set to 0.
    for (int f = 0; f < kForceCount; ++f) img.ForceMark[f] = 255;
    for (int f : {0, 1, 3}) img.ForceMark[f] = 0;
    // Every corps slot is cleared to force 255, number 255 and leader 65535 first, so that only
    // the four corps below exist; corps 3 and 4 stay free.
    for (int c = 0; c < kCorpsCount; ++c) {
        img.GroupForce[c] = 255;
        img.GroupNo[c] = 255;
        img.GroupLeader[c] = 65535;
    }
    // Writes one corps slot: its force, its place within the force (1 = first) and its leader,
    // each narrowed to the field's width.
    auto corps = [&](int c, int f, int no, int leader) {
        img.GroupForce[c] = std::uint8_t(f);
        img.GroupNo[c] = std::uint8_t(no);
        img.GroupLeader[c] = std::uint16_t(leader);
    };
    corps(0, 0, 1, 10);
    corps(1, 1, 1, 20);
    corps(2, 0, 2, 11);
    corps(5, 3, 1, 30);
    // -1 in every person's ArmyLeader.
    for (int p = 0; p < kPersonCount; ++p) img.ArmyLeader[p] = -1;
    for (int c = 0; c < kCityCount; ++c) {
        // c % 3 spreads the cities over corps 0, corps 5 and none (255); city 0 gets corps 0, city
        // 1 corps 5 and city 2 none, before the overrides below.
        img.CityGroup[c] = std::uint8_t(c % 3 == 0 ? 0 : c % 3 == 1 ? 5 : 255);
        img.CitySize[c] = std::uint8_t(c % 4);
        img.CityMayor[c] = std::uint16_t(100 + c);
        // 37 shares no factor with 50, so (c * 37) % 50 runs through 0..49 once each. Populations
        // are therefore 1, 11, ..., 491 with no repeats, which keeps the population sort
        // unambiguous; city 1 gets 37 % 50 = 37, so 371.
        img.CityPop[c] = std::uint16_t((c * 37) % 50 * 10 + 1);   // all different
        img.CityGui[c] = std::uint8_t(c % 3);
        img.CityAim[c] = std::uint16_t((c + 1) % 50);
    }
    // Cities 1 to 4 are overwritten to cover the cases the tests check: a second corps of a force,
    // a negative amount of money, unnamed 规模-like entries, a corps number with no corps, a free
    // corps slot and the two "nobody" governor values.
    img.CityGroup[1] = 2;
    img.CityMayor[1] = 11;
    img.CitySize[1] = 3;
    // Money is stored unsigned; 0xFFFFFFF6 is -10 in two's complement, and the page shows it as
    // "-10".
    img.CityMoney[1] = 0xFFFFFFF6u;   // -10
    img.CityGui[1] = 7;               // no entry names it
    img.CityAim[1] = 77;              // no entry names it
    img.CityGroup[2] = 60;            // names no corps
    img.CityMayor[2] = 900;           // names nobody
    img.CityGroup[3] = 4;             // a free corps slot
    img.CityMayor[3] = 65535;
    img.CityGroup[4] = 255;
    img.CityMayor[4] = 832;
}

// The campaign is written straight into the window's image. The editor state is then reset and
// every page refreshed, so the lists and boxes show these bytes and city 0 starts selected.
std::unique_ptr<TForm_Main> MakeCampaign() {
    auto w = MakeMainWindow();
    BuildCampaign(w->image());
    w->ResetEditorState();
    w->RefreshAllPages();
    return w;
}

ReportList* cityList(TForm_Main* w) { return Find<ReportList>(w, "ListView_City"); }

// Selects a row as a click on it does.
void clickRow(ReportList* list, int row) { list->setCurrentIndex(list->model()->index(row, 0)); }

// Works through rowOfCaption, so it still finds the city after a sort has moved its row; a city
// with no row (-1) fails the check and no row is clicked.
void clickRowOf(ReportList* list, int caption) {
    const int row = list->rowOfCaption(caption);
    QVERIFY(row >= 0);
    clickRow(list, row);
}

// setCurrentIndex alone does not emit activated, which Qt sends only for a user's choice. The
// signal is emitted by hand so the page reacts as it does to a real pick, for example by marking
// itself unconfirmed.
void choose(QComboBox* combo, int entry) {
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}

// Both tables hold UTF-8 text and are indexed directly, so c must be a city number (0..49) and s a
// size value the table has.
QString cityName(int c) { return QString::fromUtf8(names::Cities[c]); }
QString sizeWord(int s) { return QString::fromUtf8(names::CitySizes[s]); }

// Returns -2 when the lengths differ, -1 when the two are equal, and otherwise the offset of the
// first differing byte. Comparing it with -1 makes a failure report that offset.
long firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -2;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return long(i);
    return -1;
}

// Writes the lowest `width` bytes of v, least significant first; 4464 = 0x1170 with width 2 gives
// 70 11, and 9999999 = 0x98967F with width 4 gives 7F 96 98 00.
void putLE(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v, int width) {
    for (int i = 0; i < width; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

// Compares every byte of the struct, padding included, so even a write to an unnamed byte counts
// as a change.
bool sameImage(const SaveImage& a, const SaveImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Qt Test runs each private slot as one test. A slot ending in _data supplies the rows for the
// slot of the same name, which reads them with QFETCH. Each test builds its own window, so no
// state carries over between tests.
class CityPageTest : public QObject {
    Q_OBJECT
private slots:
    // An empty expected text means the test computes the caption from the campaign; "--" is what
    // the list shows when a corps or governor names nothing.
    void listCells_data() {
        QTest::addColumn<int>("city");
        QTest::addColumn<QString>("corps");      // "" = the corps's own row text
        QTest::addColumn<QString>("governor");
        QTest::newRow("first corps") << 0 << QString() << QString();
        QTest::newRow("second corps") << 1 << QString() << QString();
        QTest::newRow("corps 60, governor 900") << 2 << "--" << "--";
        QTest::newRow("free corps slot, governor 65535") << 3 << "--" << "--";
        QTest::newRow("no corps, governor 832") << 4 << "--" << "--";
    }
    // The list is unsorted after a load, so city c sits at row c. The population column shows the
    // stored value times 100, for example 371 as "37100".
    void listCells() {
        QFETCH(int, city);
        QFETCH(QString, corps);
        QFETCH(QString, governor);
        auto w = MakeCampaign();
        const SaveImage& img = w->image();
        if (corps.isEmpty()) corps = w->CorpsRowText(img.CityGroup[city]);
        if (governor.isEmpty()) governor = w->PersonName(img.CityMayor[city]);
        ReportList* list = cityList(w.get());
        QCOMPARE(list->rowCount(), 50);
        const int row = list->rowOfCaption(city);
        QCOMPARE(row, city);
        QCOMPARE(list->cell(row, 1), cityName(city));
        QCOMPARE(list->cell(row, 2), sizeWord(img.CitySize[city]));
        QCOMPARE(list->cell(row, 3), corps);
        QCOMPARE(list->cell(row, 4), governor);
        QCOMPARE(list->cell(row, 5), QString::number(img.CityPop[city] * 100));

        // The garrison list of the armies page: no size, no population.
        auto* army = Find<ReportList>(w.get(), "ListView_ArmyCity");
        QCOMPARE(army->rowCount(), 50);
        QCOMPARE(army->cell(city, 0), QString::number(city));
        QCOMPARE(army->cell(city, 1), cityName(city));
        QCOMPARE(army->cell(city, 2), corps);
        QCOMPARE(army->cell(city, 3), governor);
        // The garrison list has four columns: number, name, corps and governor.
        QCOMPARE(army->model()->columnCount(), 4);
    }

    // Entries of the governor chooser are in person order, so index 100 is person 100, city 0's
    // governor (100 + 0).
    void firstCityAfterLoad() {
        auto w = MakeCampaign();
        QCOMPARE(w->state().CurrentCity, 0);
        QCOMPARE(cityList(w.get())->selectedRow(), 0);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityMayor")->currentIndex(), 100);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_CityPop")->text(), QString::number(w->image().CityPop[0]));
    }

    void showCity() {
        auto w = MakeCampaign();
        clickRowOf(cityList(w.get()), 1);
        QCOMPARE(w->state().CurrentCity, 1);
        auto* group = Find<QComboBox>(w.get(), "ComboBox_CityGroup");
        // Entry 0 of the corps chooser is 无, so corps entries start at 1, in the order
        // corpsPosition gives.
        QCOMPARE(group->currentIndex(), corpsPosition(w->image(), 2) + 1);
        QCOMPARE(group->currentText(), w->CorpsRowText(2));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityMayor")->currentIndex(), 11);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CitySize")->currentIndex(), 3);
        // 0xFFFFFFF6 comes back as "-10": the money box shows the stored value as signed.
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_CityMoney")->text(), QStringLiteral("-10"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityGui")->currentText(), QStringLiteral("（未知：7）"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityAim")->currentText(), QStringLiteral("（未知：77）"));

        // A corps that names no corps shows which, so that 无 can be chosen.
        clickRowOf(cityList(w.get()), 2);
        QCOMPARE(group->currentText(), QStringLiteral("（未知：60）"));
        // A governor no entry names: the person list's placeholder says which.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityMayor")->currentIndex(), -1);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityMayor")->lineEdit()->placeholderText(), QStringLiteral("（未知：900）"));
        clickRowOf(cityList(w.get()), 3);
        QCOMPARE(group->currentText(), QStringLiteral("（未知：4）"));  // a free corps slot
        clickRowOf(cityList(w.get()), 4);
        QCOMPARE(group->currentIndex(), 0);
        QCOMPARE(group->currentText(), QStringLiteral("无"));
    }

    // 无 chosen on purpose for a corps that names no corps stores the none value.
    void noneChosenForAnUnknownCorps() {
        // Cities 2 and 3 open showing an unknown corps. The choice of entry 0 must still mark the
        // page unconfirmed, so the confirm stores 255 instead of keeping 60 or 4.
        auto w = MakeCampaign();
        for (int c : {2, 3}) {
            clickRowOf(cityList(w.get()), c);
            choose(Find<QComboBox>(w.get(), "ComboBox_CityGroup"), 0);
            QVERIFY(!w->pagesWithUnconfirmedEdits().isEmpty());
            Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
            QCOMPARE(int(w->image().CityGroup[c]), 255);
        }
    }

    // An untouched confirm changes no byte, even of a city whose corps and
    // governor name nobody (shown as none).
    void untouchedConfirm() {
        // Cities 0 to 3 cover a known corps, a second corps, and unknown corps and governors shown
        // as none; each confirm must leave the whole image byte-identical.
        auto w = MakeCampaign();
        for (int c : {0, 1, 2, 3}) {
            clickRowOf(cityList(w.get()), c);
            const SaveImage before = w->image();
            Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
            QVERIFY(sameImage(before, w->image()));
        }
    }

    // A bad number stops the confirm before anything is stored; fixed, the whole
    // page is stored at once.
    void confirmOrder() {
        // City 7 has every field of the page set at once. The confirm is tried three times: once
        // stopped by text that is not a number, once by a number out of range, and once stored in
        // full.
        auto w = MakeCampaign();
        ReportList* list = cityList(w.get());
        clickRowOf(list, 7);
        const SaveImage before = w->image();
        choose(Find<QComboBox>(w.get(), "ComboBox_CityGroup"), corpsPosition(w->image(), 5) + 1);
        choose(Find<QComboBox>(w.get(), "ComboBox_CityMayor"), 42);
        choose(Find<QComboBox>(w.get(), "ComboBox_CitySize"), 2);
        Find<QLineEdit>(w.get(), "Edit_CityMoney")->setText("-5");
        // An empty box leaves its field as it was, checked below through CityFood.
        Find<QLineEdit>(w.get(), "Edit_CityFood")->setText("");      // stays as it is
        Find<QLineEdit>(w.get(), "Edit_CityAgr")->setText("4464");
        Find<QLineEdit>(w.get(), "Edit_CityMaxDef")->setText("300");
        Find<QLineEdit>(w.get(), "Edit_CityPol")->setText("abc");
        Find<QLineEdit>(w.get(), "Edit_CityPop")->setText("123");
        choose(Find<QComboBox>(w.get(), "ComboBox_CityGui"), 3);
        choose(Find<QComboBox>(w.get(), "ComboBox_CityAim"), 50);
        Find<QLineEdit>(w.get(), "Edit_CityDAim")->setText("77");
        {
            BoxAnswerer answer;
            Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
            // The bad box is reported before anything is written; the image is unchanged, the list
            // keeps the old governor and population, and the focus goes to 治安 so it can be fixed.
            QCOMPARE(answer.log.texts, QStringList{"'abc' is not a valid integer value"});
        }
        const SaveImage& img = w->image();
        QVERIFY(sameImage(before, img));
        QCOMPARE(w->focusWidget(), Find<QLineEdit>(w.get(), "Edit_CityPol"));
        const int row = list->rowOfCaption(7);
        QCOMPARE(list->cell(row, 4), w->PersonName(before.CityMayor[7]));
        QCOMPARE(list->cell(row, 5), QString::number(before.CityPop[7] * 100));

        // A number its field cannot take stops it too, naming field and range.
        Find<QLineEdit>(w.get(), "Edit_CityPol")->setText("300");
        {
            BoxAnswerer answer;
            Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
            QCOMPARE(answer.log.texts, QStringList{QStringLiteral("治安：300 超出范围（-128～255）")});
        }
        QVERIFY(sameImage(before, img));
        QCOMPARE(w->focusWidget(), Find<QLineEdit>(w.get(), "Edit_CityPol"));
        Find<QLineEdit>(w.get(), "Edit_CityPol")->setText("44");
        Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
        // Once 44 is accepted, everything is stored in one confirm: money -5 is 0xFFFFFFFB, Gui
        // entry 3 stores 255 and Aim entry 50 stores 65535.
        QCOMPARE(int(img.CityGroup[7]), 5);
        QCOMPARE(int(img.CityMayor[7]), 42);
        QCOMPARE(int(img.CitySize[7]), 2);
        QCOMPARE(img.CityMoney[7], 0xFFFFFFFBu);
        QCOMPARE(img.CityFood[7], before.CityFood[7]);
        QCOMPARE(int(img.CityAgr[7]), 4464);
        QCOMPARE(int(img.CityMaxDef[7]), 300);
        QCOMPARE(list->cell(row, 2), sizeWord(2));
        QCOMPARE(list->cell(row, 3), w->CorpsRowText(5));
        QCOMPARE(list->cell(row, 4), w->PersonName(42));
        QCOMPARE(int(img.CityPol[7]), 44);
        QCOMPARE(int(img.CityPop[7]), 123);
        QCOMPARE(int(img.CityGui[7]), 255);
        QCOMPARE(int(img.CityAim[7]), 65535);
        QCOMPARE(int(img.CityDAim[7]), 77);
        // The population of 123 is shown times 100, so "12300".
        QCOMPARE(list->cell(row, 5), QStringLiteral("12300"));
        // The armies page's city list follows at once.
        QCOMPARE(Find<ReportList>(w.get(), "ListView_ArmyCity")->cell(7, 3), w->PersonName(42));
    }

    // Governor entry 832 stores the none value 65535, and corps entry 0 stores 255; both cells
    // turn to "--" without a refresh.
    void noneGovernorShowsAtOnce() {
        auto w = MakeCampaign();
        ReportList* list = cityList(w.get());
        clickRowOf(list, 1);
        choose(Find<QComboBox>(w.get(), "ComboBox_CityMayor"), 832);
        Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
        QCOMPARE(int(w->image().CityMayor[1]), 65535);
        QCOMPARE(list->cell(list->rowOfCaption(1), 4), QStringLiteral("--"));
        choose(Find<QComboBox>(w.get(), "ComboBox_CityGroup"), 0);
        Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
        QCOMPARE(int(w->image().CityGroup[1]), 255);
        QCOMPARE(list->cell(list->rowOfCaption(1), 3), QStringLiteral("--"));
    }

    // A person renamed elsewhere (and the rename undone): the corps captions,
    // the governor columns, the corps chooser and the 家族 column follow at once.
    void renamedPersonShowsAtOnce() {
        // Person 655 becomes the leader of corps 2, the governor of city 1 and the 家族 of person
        // 20, so that one rename must reach six places.
        auto w = MakeCampaign();
        SaveImage& img = w->image();
        img.GroupLeader[2] = 655;
        img.CityMayor[1] = 655;
        img.Family[20] = 655;
        w->RefreshAllPages();
        ReportList* list = cityList(w.get());
        clickRowOf(list, 1);
        auto* group = Find<QComboBox>(w.get(), "ComboBox_CityGroup");
        auto* armyCities = Find<ReportList>(w.get(), "ListView_ArmyCity");
        auto* persons = Find<ReportList>(w.get(), "ListView_Prsn");
        const QString before = w->CorpsRowText(2), name = w->PersonName(655);
        auto check = [&](const QString& caption, const QString& person) {
            QCOMPARE(list->cell(list->rowOfCaption(1), 3), caption);
            QCOMPARE(list->cell(list->rowOfCaption(1), 4), person);
            QCOMPARE(group->currentText(), caption);
            QCOMPARE(armyCities->cell(armyCities->rowOfCaption(1), 2), caption);
            QCOMPARE(armyCities->cell(armyCities->rowOfCaption(1), 3), person);
            QCOMPARE(persons->cell(persons->rowOfCaption(20), 16), person);
        };
        check(before, name);
        // The edit goes through the document, so it can be undone. It writes the surname "AB" and
        // the given name "C" into name slot 5, zero-padded to 5 bytes, and returns true.
        w->document().edit(QStringLiteral("改名"), QString(), [](SaveImage& image) {
            std::memcpy(image.Xing[5], "AB\0\0\0", 5);
            std::memcpy(image.Ming[5], "C\0\0\0\0", 5);
            return true;
        });
        QCOMPARE(w->PersonName(655), QStringLiteral("ABC"));
        // A corps caption keeps everything up to its last '=' and ends with the leader's name, so
        // only the part after it changes.
        QCOMPARE(w->CorpsRowText(2), before.left(before.lastIndexOf('=') + 1) + QStringLiteral("ABC"));
        check(w->CorpsRowText(2), QStringLiteral("ABC"));
        w->document().undo();
        check(before, name);
    }

    // 内政全满 only fills the boxes, and the image is unchanged until 确定. It sets the size to 3, money
    // and food to 9999999, the five two-byte fields to 9999, 治安 to 255 and the population to 65535
    // (shown as 6553500).
    void bestCity() {
        auto w = MakeCampaign();
        ReportList* list = cityList(w.get());
        clickRowOf(list, 9);
        const SaveImage before = w->image();
        Find<QPushButton>(w.get(), "Button_BestCity")->click();
        QVERIFY(sameImage(before, w->image()));   // nothing stored yet
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CitySize")->currentIndex(), 3);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_CityPop")->text(), QStringLiteral("65535"));  // the field's most
        Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
        const SaveImage& img = w->image();
        QCOMPARE(int(img.CitySize[9]), 3);
        QCOMPARE(img.CityMoney[9], 9999999u);
        QCOMPARE(img.CityFood[9], 9999999u);
        for (auto v : {img.CityAgr[9], img.CityCom[9], img.CityTec[9], img.CityDef[9], img.CityMaxDef[9]})
            QCOMPARE(int(v), 9999);
        QCOMPARE(int(img.CityPol[9]), 255);
        QCOMPARE(int(img.CityPop[9]), 65535);
        QCOMPARE(list->cell(list->rowOfCaption(9), 5), QStringLiteral("6553500"));
        QCOMPARE(list->cell(list->rowOfCaption(9), 2), sizeWord(3));
    }

    void cancelRestores() {
        auto w = MakeCampaign();
        clickRowOf(cityList(w.get()), 1);
        Find<QLineEdit>(w.get(), "Edit_CityMoney")->setText("5");
        choose(Find<QComboBox>(w.get(), "ComboBox_CityMayor"), 5);
        Find<QPushButton>(w.get(), "Btn_MCancel4")->click();
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_CityMoney")->text(), QStringLiteral("-10"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityMayor")->currentIndex(), 11);
    }

    // A first click on a column sorts it descending and a second click ascending. The column
    // lambda reads cells as ints, which suits the number and population columns.
    void sorting() {
        auto w = MakeCampaign();
        ReportList* list = cityList(w.get());
        auto column = [&](int col) {
            QList<int> v;
            for (int r = 0; r < list->rowCount(); ++r) v << list->cell(r, col).toInt();
            return v;
        };
        auto ascending = [](QList<int> v) { return std::is_sorted(v.begin(), v.end()); };
        auto descending = [](QList<int> v) { return std::is_sorted(v.rbegin(), v.rend()); };
        emit list->header()->sectionClicked(5);
        QVERIFY(descending(column(5)));
        // 49100 is the largest population, 491 × 100.
        QCOMPARE(list->cell(0, 5), QStringLiteral("49100"));
        emit list->header()->sectionClicked(5);
        QVERIFY(ascending(column(5)));
        emit list->header()->sectionClicked(0);
        QVERIFY(ascending(column(0)));
        emit list->header()->sectionClicked(0);
        QVERIFY(descending(column(0)));

        // A row picked in a sorted list is still its own city.
        clickRow(list, 0);
        QCOMPARE(w->state().CurrentCity, 49);
        Find<QLineEdit>(w.get(), "Edit_CityPop")->setText("7");
        Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
        QCOMPARE(int(w->image().CityPop[49]), 7);
        QCOMPARE(list->cell(0, 5), QStringLiteral("700"));

        // The other lists keep their own order.
        auto* army = Find<ReportList>(w.get(), "ListView_ArmyCity");
        // Sorting the city page's list leaves the armies page's city list sorted by number.
        QCOMPARE(army->cell(0, 0), QStringLiteral("0"));
        QCOMPARE(army->sortColumn(), 0);
    }

    // City 3 belongs to the free corps slot 4. The jump still selects city 3 on the armies page
    // and its 20 troops, the first being troop 60, with unit 832 current.
    void jumpToGarrison() {
        auto w = MakeCampaign();
        clickRowOf(cityList(w.get()), 3);
        Find<QPushButton>(w.get(), "Button3")->click();
        QCOMPARE(Find<QTabWidget>(w.get(), "PageControl")->currentIndex(), int(TForm_Main::ArmyTab));
        auto* army = Find<ReportList>(w.get(), "ListView_ArmyCity");
        QCOMPARE(army->captionOf(army->selectedRow()), 3);
        auto* troops = Find<ReportList>(w.get(), "ListView_Army");
        QCOMPARE(troops->rowCount(), 20);
        QCOMPARE(troops->cell(0, 0), QStringLiteral("60"));
        QCOMPARE(w->state().CurrentTroop, 60);
        QCOMPARE(w->state().CurrentUnit, 832);
    }

    // The purple label marks a field filled by looking up a person. A double-click sets look-up
    // mode 1 and opens the search page; 转到 there returns to the city page with person 42 chosen
    // and the mode back at 0.
    void governorLookup() {
        auto w = MakeCampaign();
        auto* pc = Find<QTabWidget>(w.get(), "PageControl");
        pc->setCurrentIndex(TForm_Main::CityTab);
        auto* label = Find<ClickLabel>(w.get(), "Label_CityMayor");
        QCOMPARE(label->text(), QStringLiteral("太守"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        emit label->doubleClicked();
        QCOMPARE(w->state().LookupMode, 1);
        QCOMPARE(pc->currentIndex(), int(TForm_Main::SearchTab));
        // Picking a person there hands it to the governor chooser.
        auto* persons = Find<ReportList>(w.get(), "ListView_Prsn");
        persons->selectRow(persons->rowOfCaption(42), false);
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        QCOMPARE(pc->currentIndex(), int(TForm_Main::CityTab));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityMayor")->currentIndex(), 42);
        QCOMPARE(w->state().LookupMode, 0);
        // Leaving the search page otherwise cancels the look-up.
        emit label->doubleClicked();
        pc->setCurrentIndex(TForm_Main::CityTab);
        QCOMPARE(w->state().LookupMode, 0);
    }

    // On the demo save: what the page confirms reaches the file, nothing else does.
    void savedBytes() {
        QString path;
        std::unique_ptr<TForm_Main> w;
        {
            BoxAnswerer boxes;
            w = OpenDemo(&path);
            QVERIFY(boxes.log.texts.isEmpty());
        }
        const auto original = fixtures::ReadBytes(ToPath(path));
        const SaveImage& img = w->image();
        ReportList* list = cityList(w.get());
        // An untouched confirm of a city writes what was loaded.
        clickRowOf(list, 5);
        Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();

        clickRowOf(list, 2);
        Find<QPushButton>(w.get(), "Button_BestCity")->click();
        choose(Find<QComboBox>(w.get(), "ComboBox_CityMayor"), 832);
        choose(Find<QComboBox>(w.get(), "ComboBox_CityGroup"), 0);
        Find<QLineEdit>(w.get(), "Edit_CityTAim")->setText("4464");
        Find<QPushButton>(w.get(), "Btn_MConfirm4")->click();
        QCOMPARE(int(img.CityPop[2]), 65535);
        {
            BoxAnswerer boxes;
            w->WriteSaveFile();
            QVERIFY(boxes.log.texts.isEmpty());
        }
        auto expected = original;
        // City records are 184 bytes from offset 49718, so city 2's record starts at 49718 + 368 =
        // 50086. The offsets below are relative to it, with multi-byte values little-endian.
        const std::size_t r = 49718 + 184 * 2;
        putLE(expected, r + 1, 3, 1);
        putLE(expected, r + 2, 255, 1);
        // Offsets 3 and 5 take the governor's none value and the population, both 65535; offsets
        // 15 to 24 are the five two-byte fields set to 9999.
        putLE(expected, r + 3, 65535, 2);
        putLE(expected, r + 5, 65535, 2);
        putLE(expected, r + 7, 9999999, 4);
        putLE(expected, r + 11, 9999999, 4);
        for (int k = 0; k < 5; ++k) putLE(expected, r + 15 + 2 * k, 9999, 2);
        putLE(expected, r + 25, 255, 1);
        putLE(expected, r + 36, 4464, 2);
        QCOMPARE(firstDifference(fixtures::ReadBytes(ToPath(path)), expected), -1L);
    }

    // Deleting a corps on the forces page moves its cities to the first corps;
    // every list that shows corps follows.
    void corpsCellsFollowTheForces() {
        // The corps is picked as a click does, with the current row set and itemClicked emitted.
        // Choosing no leader (entry 832) and answering Yes to the question deletes corps 2.
        auto w = MakeCampaign();
        auto* groups = Find<QListWidget>(w.get(), "ListBox_Group");
        const int row = corpsPosition(w->image(), 2);
        groups->setCurrentRow(row);
        emit groups->itemClicked(groups->item(row));
        choose(Find<QComboBox>(w.get(), "ComboBox_GroupLeader"), 832);
        {
            BoxAnswerer answer(QMessageBox::Yes);
            Find<QPushButton>(w.get(), "Btn_MConfirm8")->click();
        }
        QVERIFY(!corpsExists(w->image(), 2));
        // City 1 was in corps 2 and now belongs to corps 0; both city lists must show corps 0's
        // caption.
        QCOMPARE(int(w->image().CityGroup[1]), 0);
        QCOMPARE(cityList(w.get())->cell(cityList(w.get())->rowOfCaption(1), 3), w->CorpsRowText(0));
        QCOMPARE(Find<ReportList>(w.get(), "ListView_ArmyCity")->cell(1, 2), w->CorpsRowText(0));
    }

    // Before any load, the choosers already hold their fixed entries: 51 aims and 833 governors,
    // 0..832, with 832 shown as "--". The city list stays empty, and the city page must fit within
    // 880 by 600.
    void captions() {
        auto w = MakeMainWindow();
        QCOMPARE(Find<QPushButton>(w.get(), "Button3")->text(), QStringLiteral("转到部队修改-->"));
        QCOMPARE(Find<QPushButton>(w.get(), "Button_BestCity")->text(), QStringLiteral("内政全满"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityAim")->count(), 51);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_CityMayor")->count(), 833);
        QCOMPARE(cityList(w.get())->rowCount(), 0);   // nothing until a load
        QVERIFY(Find<QWidget>(w.get(), "TabSheet4")->sizeHint().width() <= 880);
        QVERIFY(Find<QWidget>(w.get(), "TabSheet4")->sizeHint().height() <= 600);
    }
};

QTEST_MAIN(CityPageTest)
#include "citypage_test.moc"
