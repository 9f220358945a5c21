// The armies page: garrisons, field units and their troops, and what one
// "确认修改" writes.
#include <QCheckBox>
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
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// Each unit number is both a person slot and the ArmyLeader value stored in that slot.
constexpr int kUnitA = 10;   // leads troops 1000, 1005 and 1010
constexpr int kUnitB = 20;   // leads no troops
constexpr int kUnitC = 30;   // leads troop 1020

// A small campaign on top of a byte pattern, so that a stray write shows up
// as a difference. Field units: slots 10, 20 and 30; slot 5 holds person 7's
// number and is no field unit. Garrison entries name person 99 as owner.
void BuildCampaign(SaveImage& img) {
    // Every byte gets (i * 41 + 3) mod 256; 41 is odd, so each run of 256 bytes holds every value
    // once, e.g. bytes 0, 1 and 7 hold 3, 44 and 34, and neighbouring fields rarely match by
    // chance.
    auto* bytes = reinterpret_cast<unsigned char*>(&img);
    for (size_t i = 0; i < sizeof img; ++i) bytes[i] = static_cast<unsigned char>(i * 41 + 3);
    // SpyFlag, Xing and Ming are set to known values rather than left to the pattern.
    img.SpyFlag = false;
    std::memset(img.Xing, 0, sizeof img.Xing);
    std::memset(img.Ming, 0, sizeof img.Ming);
    img.Player = 3;
    // Every force is marked 255 except force 0.
    for (int f = 0; f < kForceCount; ++f) img.ForceMark[f] = 255;
    img.ForceMark[0] = 0;
    // All corps are first made free (255, 255, 65535), then corps 0 is given to force 0 with unit
    // A as leader, which is what unit A's corps cell shows after a load.
    for (int c = 0; c < kCorpsCount; ++c) {
        img.GroupForce[c] = 255;
        img.GroupNo[c] = 255;
        img.GroupLeader[c] = 65535;
    }
    img.GroupForce[0] = 0;
    img.GroupNo[0] = 1;
    img.GroupLeader[0] = kUnitA;
    // Only slots 10, 20 and 30 hold their own number; afterLoad expects slot 5 to stay off the
    // list although its value is not -1.
    for (int p = 0; p < kPersonCount; ++p) img.ArmyLeader[p] = -1;
    for (int p : {kUnitA, kUnitB, kUnitC}) img.ArmyLeader[p] = std::int16_t(p);
    img.ArmyLeader[5] = 7;
    img.Group[kUnitA] = 0;
    // afterLoad expects "--" in unit B's corps cell.
    img.Group[kUnitB] = 60;   // names no corps
    // Money is a 32-bit word read as signed: 0xFFFFFF9C is 2^32 - 100 and shows as "-100".
    img.ArmyMoney[kUnitA] = 0xFFFFFF9Cu;   // -100
    // Entries below 1000 are garrison entries owned by person 99; from 1000 on they start unowned.
    // Kinds run 0..13, so troop 0 has kind 0 and its kind box shows entry 1, and no weapons byte
    // has bit 0x80 until entry 64 is given it.
    for (int t = 0; t < kTroopCount; ++t) {
        img.ArmyOwner[t] = t < 1000 ? std::int16_t(99) : -1;
        img.ArmyBingzhong[t] = std::uint8_t(t % 14);
        img.ArmyShiqi[t] = std::uint8_t(t % 100);
        img.ArmyWeapons[t] = std::uint8_t(t % 128);
    }
    // Unit A leads three troops and unit C one; troop 1030 names slot 5, which leads no listed
    // unit.
    for (int t : {1000, 1005, 1010}) img.ArmyOwner[t] = kUnitA;
    img.ArmyOwner[1020] = kUnitC;
    img.ArmyOwner[1030] = 5;   // slot 5 is no unit
    // City 3: entries 60..79, a few of them empty but with numbers left in them.
    for (int t : {61, 65, 79}) {
        img.ArmyBingzhong[t] = 255;
        img.ArmyBingshu[t] = 1234;
    }
    img.ArmyBingzhong[62] = 20;   // out of range: no word
    img.ArmyWeapons[64] = 0x80;   // a bit without a box
}

// The tweak runs after the campaign is built and before the editor state is reset and the pages
// refreshed, so every page shows the tweaked image as if it had just been loaded.
std::unique_ptr<TForm_Main> MakeCampaign(void (*tweak)(SaveImage&) = nullptr) {
    auto w = MakeMainWindow();
    BuildCampaign(w->image());
    if (tweak) tweak(w->image());
    w->ResetEditorState();
    w->RefreshAllPages();
    return w;
}

ReportList* list(TForm_Main* w, const char* name) { return Find<ReportList>(w, name); }

// What a click on a row does: select it, then report the click.
void clickRowOf(ReportList* l, int caption) {
    const int row = l->rowOfCaption(caption);
    QVERIFY(row >= 0);
    const QModelIndex index = l->model()->index(row, 0);
    l->setCurrentIndex(index);
    emit l->clicked(index);
}

// setCurrentIndex alone does not emit `activated`, which is the signal for a user's choice, so it
// is emitted by hand.
void choose(QComboBox* combo, int entry) {
    combo->setCurrentIndex(entry);
    emit combo->activated(entry);
}

void confirm(TForm_Main* w) { Find<QPushButton>(w, "Btn_MConfirm5")->click(); }
QLineEdit* edit(TForm_Main* w, const char* name) { return Find<QLineEdit>(w, name); }
// Entry 0 of the kind list is the "none" entry, so kind k is entry k + 1; e.g. kind 3 is
// TroopKinds[4].
QString kindWord(int k) { return QString::fromUtf8(names::TroopKinds[k + 1]); }
// Compares every byte of the two images, so any write the test does not expect fails it.
bool sameImage(const SaveImage& a, const SaveImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Little-endian: 4464 (0x1170) puts 0x70 at `at` and 0x11 at `at + 1`.
void put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

// Returns -2 for different sizes, -1 for equal bytes, otherwise the first offset that differs.
long firstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return -2;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return long(i);
    return -1;
}

// File offsets of the troop table (14 bytes per troop) and the unit table (66 bytes per unit);
// e.g. troop 60's soldiers start at 18218 + 840 + 5 = 19063.
constexpr std::size_t kTroopTable = 18218, kUnitTable = 190577;

// The record numbers in column 0, in the order they are shown.
QList<int> captions(ReportList* l) {
    QList<int> v;
    for (int r = 0; r < l->rowCount(); ++r) v << l->captionOf(r);
    return v;
}

}  // namespace

class ArmyPageTest : public QObject {
    Q_OBJECT
private slots:
    void afterLoad() {
        auto w = MakeCampaign();
        // After a load the first field unit is current, along with the first garrison entry of
        // city 0.
        QCOMPARE(w->state().CurrentUnit, kUnitA);
        QCOMPARE(w->state().CurrentTroop, 0);
        auto* units = list(w.get(), "ListView_ArmyOutCast");
        QCOMPARE(captions(units), (QList<int>{kUnitA, kUnitB, kUnitC}));
        QCOMPARE(units->selectedRow(), 0);
        QCOMPARE(units->cell(0, 1), w->PersonName(kUnitA));
        QCOMPARE(units->cell(0, 2), w->CorpsRowText(0));
        QCOMPARE(units->cell(0, 3), QStringLiteral("-100"));
        QCOMPARE(units->cell(1, 2), QStringLiteral("--"));
        QCOMPARE(list(w.get(), "ListView_ArmyCity")->selectedRow(), 0);
        auto* troops = list(w.get(), "ListView_Army");
        QCOMPARE(troops->rowCount(), 20);
        QCOMPARE(troops->captionOf(0), 0);
        QCOMPARE(troops->selectedRow(), 0);
        // The unit box shows the first unit, the troop box troop 0.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader")->currentIndex(), kUnitA);
        QCOMPARE(edit(w.get(), "Edit_ArmyMoney")->text(), QStringLiteral("-100"));
        // Troop 0 has kind 0, which is entry 1 of the kind box.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong")->currentIndex(), 1);
    }

    void noUnitsAfterLoad() {
        auto w = MakeCampaign([](SaveImage& img) {
            for (int p = 0; p < kPersonCount; ++p) img.ArmyLeader[p] = -1;
        });
        // With no units, entry 832, the "none" entry of the 833 leaders, is current; the unit
        // edits then show -1 and 0.
        QCOMPARE(w->state().CurrentUnit, 832);
        QCOMPARE(w->state().CurrentTroop, 0);
        QCOMPARE(list(w.get(), "ListView_ArmyOutCast")->rowCount(), 0);
        QCOMPARE(edit(w.get(), "Edit_ArmyX")->text(), QStringLiteral("-1"));
        QCOMPARE(edit(w.get(), "Edit_ArmyMoney")->text(), QStringLiteral("0"));
    }

    // Right after a load a garrison is listed while a field unit is current:
    // confirming what the page shows must not touch anything.
    void untouchedConfirmAfterLoad() {
        // Confirming twice in a row must leave every byte as loaded, even though the garrison
        // shown and the current unit differ.
        auto w = MakeCampaign();
        const SaveImage before = w->image();
        confirm(w.get());
        QVERIFY(sameImage(before, w->image()));
        confirm(w.get());
        QVERIFY(sameImage(before, w->image()));
    }

    void garrisonOfCity3() {
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyCity"), 3);
        // A garrison has no unit, so the "none" entry is current; troop 60, the city's first
        // entry, is current although no row is selected.
        QCOMPARE(w->state().CurrentUnit, 832);
        QCOMPARE(w->state().CurrentTroop, 60);
        auto* troops = list(w.get(), "ListView_Army");
        QList<int> expected;
        for (int t = 60; t < 80; ++t) expected << t;
        QCOMPARE(captions(troops), expected);
        QCOMPARE(troops->selectedRow(), -1);
        const SaveImage& img = w->image();
        for (int r = 0; r < 20; ++r) {
            const int t = 60 + r;
            const QStringList cells{troops->cell(r, 1), troops->cell(r, 2), troops->cell(r, 3), troops->cell(r, 4)};
            // Empty entries show "--" and zeros; entry 62's out-of-range kind shows "--" too,
            // whatever its other cells are.
            if (t == 61 || t == 65 || t == 79)
                QCOMPARE(cells, (QStringList{"--", "0", "0", "0"}));
            else if (t == 62)
                QCOMPARE(cells[0], QStringLiteral("--"));
            else
                QCOMPARE(cells, (QStringList{kindWord(img.ArmyBingzhong[t]), QString::number(img.ArmyBingshu[t]),
                                             QString::number(img.ArmyJingyan[t]), QString::number(img.ArmyShiqi[t])}));
        }
        // The troop box shows the first entry; no unit is current.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong")->currentIndex(), img.ArmyBingzhong[60] + 1);
        QCOMPARE(edit(w.get(), "Edit_ArmyBingshu")->text(), QString::number(img.ArmyBingshu[60]));
        QCOMPARE(edit(w.get(), "Edit_ArmyX")->text(), QStringLiteral("-1"));
        // An out-of-range kind shows as an entry of its own, and a confirm keeps it.
        clickRowOf(troops, 62);
        QCOMPARE(w->state().CurrentTroop, 62);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong")->currentText(), QStringLiteral("（未知：20）"));
        // The confirm must keep kind 20 as it is rather than store the unknown entry's position.
        confirm(w.get());
        QCOMPARE(int(w->image().ArmyBingzhong[62]), 20);
    }

    // Unit 10's row is already selected after a load; a click still lists its troops.
    void unitWithTroops() {
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyOutCast"), kUnitA);
        auto* troops = list(w.get(), "ListView_Army");
        QCOMPARE(captions(troops), (QList<int>{1000, 1005, 1010}));
        // The last of the unit's troops is selected and current, and the city list loses its
        // selection.
        QCOMPARE(troops->selectedRow(), 2);
        QCOMPARE(w->state().CurrentUnit, kUnitA);
        QCOMPARE(w->state().CurrentTroop, 1010);
        QCOMPARE(list(w.get(), "ListView_ArmyCity")->selectedRow(), -1);
        QCOMPARE(edit(w.get(), "Edit_ArmyShiqi")->text(), QString::number(w->image().ArmyShiqi[1010]));
    }

    void unitWithoutTroops() {
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyOutCast"), kUnitB);
        QCOMPARE(list(w.get(), "ListView_Army")->rowCount(), 0);
        QCOMPARE(w->state().CurrentTroop, -1);
        // With no troop, the troop controls show entry 0, zeros and seven clear boxes.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong")->currentIndex(), 0);
        for (const char* name : {"Edit_ArmyBingshu", "Edit_ArmyJingyan", "Edit_ArmyShiqi"})
            QCOMPARE(edit(w.get(), name)->text(), QStringLiteral("0"));
        for (int b = 1; b <= 7; ++b)
            QVERIFY(!Find<QCheckBox>(w.get(), QStringLiteral("CB_AB%1").arg(b).toLatin1())->isChecked());

        SaveImage expected = w->image();
        edit(w.get(), "Edit_ArmyX")->setText("4464");
        edit(w.get(), "Edit_ArmyFood")->setText("-3");
        edit(w.get(), "Edit_ArmyStartY")->setText("9");
        confirm(w.get());
        expected.ArmyX[kUnitB] = 4464;
        // -3 is stored as the 32-bit word 2^32 - 3; only these three unit fields may change.
        expected.ArmyFood[kUnitB] = 0xFFFFFFFDu;
        expected.ArmyStartY[kUnitB] = 9;
        QVERIFY(sameImage(expected, w->image()));
        auto* units = list(w.get(), "ListView_ArmyOutCast");
        // Columns 5 and 4 of the unit's row show the new values at once, the food as signed.
        QCOMPARE(units->cell(units->rowOfCaption(kUnitB), 5), QStringLiteral("4464"));
        QCOMPARE(units->cell(units->rowOfCaption(kUnitB), 4), QStringLiteral("-3"));
    }

    // The leader moves the unit's own troops, and nothing else.
    void leaderChange_data() {
        QTest::addColumn<bool>("listed");   // the unit's troops listed, or just after a load
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("stored");
        QTest::newRow("none, listed") << true << 832 << -1;
        QTest::newRow("none, after load") << false << 832 << -1;
        QTest::newRow("person 12, listed") << true << 12 << 12;
        QTest::newRow("person 12, after load") << false << 12 << 12;
    }
    void leaderChange() {
        QFETCH(bool, listed);
        QFETCH(int, entry);
        QFETCH(int, stored);
        auto w = MakeCampaign();
        if (listed) clickRowOf(list(w.get(), "ListView_ArmyOutCast"), kUnitA);
        SaveImage expected = w->image();
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader"), entry);
        confirm(w.get());
        expected.ArmyLeader[kUnitA] = std::int16_t(stored);
        // The new leader is also written as owner of each troop the unit leads.
        for (int t : {1000, 1005, 1010}) expected.ArmyOwner[t] = std::int16_t(stored);
        QVERIFY(sameImage(expected, w->image()));
        // The page shows the stored leader, so confirming again keeps it.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader")->currentIndex(), entry);
        confirm(w.get());
        QVERIFY(sameImage(expected, w->image()));
        // A second change follows the same troops.
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader"), 13);
        confirm(w.get());
        for (int t : {1000, 1005, 1010}) QCOMPARE(int(w->image().ArmyOwner[t]), 13);
        QCOMPARE(int(w->image().ArmyOwner[1020]), kUnitC);
        QCOMPARE(int(w->image().ArmyOwner[0]), 99);
        // The unit stays listed until the next refresh.
        QVERIFY(list(w.get(), "ListView_ArmyOutCast")->rowOfCaption(kUnitA) >= 0);
    }

    // Typed numbers wrap to the field's width: -1 in a 16-bit field shows as 65535, -56 in the
    // 8-bit morale as 256 - 56 = 200.
    void troopFields_data() {
        QTest::addColumn<QString>("editName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("shown");
        QTest::newRow("65535 soldiers") << "Edit_ArmyBingshu" << "65535" << 2 << "65535";
        QTest::newRow("experience -1") << "Edit_ArmyJingyan" << "-1" << 3 << "65535";
        QTest::newRow("morale -56") << "Edit_ArmyShiqi" << "-56" << 4 << "200";
    }
    void troopFields() {
        QFETCH(QString, editName);
        QFETCH(QString, typed);
        QFETCH(int, column);
        QFETCH(QString, shown);
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyCity"), 3);
        auto* troops = list(w.get(), "ListView_Army");
        clickRowOf(troops, 66);
        SaveImage expected = w->image();
        edit(w.get(), editName.toLatin1())->setText(typed);
        confirm(w.get());
        // The expected bytes come from the same wrap: the typed value is truncated to the field's
        // width through a 32-bit word.
        const std::uint32_t v = std::uint32_t(typed.toInt());
        if (column == 2) expected.ArmyBingshu[66] = std::uint16_t(v);
        if (column == 3) expected.ArmyJingyan[66] = std::uint16_t(v);
        if (column == 4) expected.ArmyShiqi[66] = std::uint8_t(v);
        QVERIFY(sameImage(expected, w->image()));
        QCOMPARE(troops->cell(troops->rowOfCaption(66), column), shown);
        QCOMPARE(edit(w.get(), editName.toLatin1())->text(), shown);
    }

    void troopKind() {
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyCity"), 3);
        auto* troops = list(w.get(), "ListView_Army");
        clickRowOf(troops, 61);   // empty
        // Entry 4 stores kind 3; entry 0 stores 255, the empty mark, and the row shows "--" again.
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong"), 4);
        confirm(w.get());
        QCOMPARE(int(w->image().ArmyBingzhong[61]), 3);
        QCOMPARE(troops->cell(troops->rowOfCaption(61), 1), kindWord(3));
        QCOMPARE(troops->cell(troops->rowOfCaption(61), 2), QStringLiteral("1234"));
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong"), 0);
        confirm(w.get());
        QCOMPARE(int(w->image().ArmyBingzhong[61]), 255);
        QCOMPARE(troops->cell(troops->rowOfCaption(61), 1), QStringLiteral("--"));
    }

    void weapons() {
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyCity"), 3);
        clickRowOf(list(w.get(), "ListView_Army"), 64);
        auto box = [&](int b) { return Find<QCheckBox>(w.get(), QStringLiteral("CB_AB%1").arg(b).toLatin1()); };
        auto* all = Find<QCheckBox>(w.get(), "CB_ABAll");
        for (int b = 1; b <= 7; ++b) QVERIFY(!box(b)->isChecked());
        confirm(w.get());
        // Confirming with all seven boxes clear keeps bit 0x80, which no box stands for.
        QCOMPARE(int(w->image().ArmyWeapons[64]), 0x80);   // 0x80 has no box: kept

        box(1)->click();
        box(7)->click();
        confirm(w.get());
        // Box b stands for bit b - 1: box 1 is 0x01 and box 7 is 0x40, so with 0x80 kept the byte
        // becomes 0xC1.
        QCOMPARE(int(w->image().ArmyWeapons[64]), 0xC1);
        QVERIFY(box(1)->isChecked() && box(7)->isChecked() && !box(2)->isChecked());

        const SaveImage before = w->image();
        // CB_ABAll only ticks the boxes; nothing is stored until the confirm, which gives 0x7F |
        // 0x80 = 0xFF.
        all->click();
        for (int b = 1; b <= 7; ++b) QVERIFY(box(b)->isChecked());
        QVERIFY(sameImage(before, w->image()));   // only the boxes so far
        confirm(w.get());
        QCOMPARE(int(w->image().ArmyWeapons[64]), 0xFF);
        QVERIFY(!all->isChecked());   // the troop is shown afresh
        // The troop shown afresh leaves CB_ABAll clear while all seven boxes are ticked, so the
        // first click ticks it and the second clears all seven, leaving only 0x80.
        all->click();
        all->click();
        for (int b = 1; b <= 7; ++b) QVERIFY(!box(b)->isChecked());
        confirm(w.get());
        QCOMPARE(int(w->image().ArmyWeapons[64]), 0x80);
    }

    // A bad number stops the confirm before anything is stored.
    void invalidNumber() {
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyOutCast"), kUnitA);   // troop 1010 current
        SaveImage expected = w->image();
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong"), 2);
        edit(w.get(), "Edit_ArmyBingshu")->setText("500");
        edit(w.get(), "Edit_ArmyJingyan")->setText("abc");
        edit(w.get(), "Edit_ArmyShiqi")->setText("9");
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader"), 832);
        edit(w.get(), "Edit_ArmyX")->setText("5");
        {
            // The answerer records the text of each message box shown within its scope.
            BoxAnswerer answer;
            confirm(w.get());
            QCOMPARE(answer.log.texts, QStringList{"'abc' is not a valid integer value"});
        }
        QVERIFY(sameImage(expected, w->image()));
        // The typed texts stay for the user to mend; the bad box has the focus.
        QCOMPARE(edit(w.get(), "Edit_ArmyJingyan")->text(), QStringLiteral("abc"));
        QCOMPARE(w->focusWidget(), edit(w.get(), "Edit_ArmyJingyan"));

        // A bad unit field stops the troop's fields too.
        edit(w.get(), "Edit_ArmyJingyan")->setText("1");
        edit(w.get(), "Edit_ArmyMoney")->setText("1e3");
        {
            BoxAnswerer answer;
            confirm(w.get());
            QCOMPARE(answer.log.texts, QStringList{"'1e3' is not a valid integer value"});
        }
        QVERIFY(sameImage(expected, w->image()));
        QCOMPARE(w->focusWidget(), edit(w.get(), "Edit_ArmyMoney"));

        // Mended, the troop and the unit are stored at once.
        edit(w.get(), "Edit_ArmyMoney")->setText("1000");
        confirm(w.get());
        // Entry 2 stores kind 1, and leader entry 832 stores -1.
        QCOMPARE(int(w->image().ArmyBingzhong[1010]), 1);
        QCOMPARE(int(w->image().ArmyBingshu[1010]), 500);
        QCOMPARE(int(w->image().ArmyJingyan[1010]), 1);
        QCOMPARE(int(w->image().ArmyLeader[kUnitA]), -1);
        QCOMPARE(int(w->image().ArmyX[kUnitA]), 5);
        QCOMPARE(w->image().ArmyMoney[kUnitA], 1000u);
    }

    void cancelRestores() {
        auto w = MakeCampaign();
        clickRowOf(list(w.get(), "ListView_ArmyOutCast"), kUnitC);
        edit(w.get(), "Edit_ArmyBingshu")->setText("1");
        edit(w.get(), "Edit_ArmyY")->setText("1");
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader"), 1);
        // Btn_MCanel5 reloads the edits from the image for the current troop, 1020 (unit C's only
        // troop), and for unit C.
        Find<QPushButton>(w.get(), "Btn_MCanel5")->click();
        QCOMPARE(edit(w.get(), "Edit_ArmyBingshu")->text(), QString::number(w->image().ArmyBingshu[1020]));
        QCOMPARE(edit(w.get(), "Edit_ArmyY")->text(), QString::number(w->image().ArmyY[kUnitC]));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader")->currentIndex(), kUnitC);
    }

    void sorting() {
        auto w = MakeCampaign([](SaveImage& img) {
            img.ArmyMoney[kUnitA] = 5;
            img.ArmyMoney[kUnitB] = 0xFFFFFFFFu;   // -1
            img.ArmyMoney[kUnitC] = 7;
        });
        auto* units = list(w.get(), "ListView_ArmyOutCast");
        // Money is compared as signed, so -1 sorts lowest; column 3 starts descending (7, 5, -1:
        // C, A, B), a second click turns it ascending, and column 0 starts ascending.
        emit units->header()->sectionClicked(3);
        QCOMPARE(captions(units), (QList<int>{kUnitC, kUnitA, kUnitB}));
        emit units->header()->sectionClicked(3);
        QCOMPARE(captions(units), (QList<int>{kUnitB, kUnitA, kUnitC}));
        emit units->header()->sectionClicked(0);
        QCOMPARE(captions(units), (QList<int>{kUnitA, kUnitB, kUnitC}));

        // Relisting keeps the troop list's own sort state but lists in entry order.
        auto* troops = list(w.get(), "ListView_Army");
        // Two clicks on column 0 leave the 20 garrison rows in descending order, with 19 first.
        emit troops->header()->sectionClicked(0);
        emit troops->header()->sectionClicked(0);
        QCOMPARE(troops->captionOf(0), 19);
        clickRowOf(units, kUnitA);
        // Relisting shows the unit's troops in entry order even though the list is still sorted
        // descending by column 0, and the current troop is still the last one listed.
        QCOMPARE(captions(troops), (QList<int>{1000, 1005, 1010}));
        QCOMPARE(w->state().CurrentTroop, 1010);
        QCOMPARE(troops->sortColumn(), 0);
        QCOMPARE(units->sortColumn(), 0);
    }

    // A unit's corps caption follows a change of the forces.
    void corpsCellsFollowTheForces() {
        auto w = MakeCampaign();
        auto* units = list(w.get(), "ListView_ArmyOutCast");
        const QString before = units->cell(units->rowOfCaption(kUnitA), 2);
        QCOMPARE(before, w->CorpsRowText(0));
        // Hand force 0 to person 15 on the forces page: its corps captions change.
        auto* forces = Find<QListWidget>(w.get(), "ListBox_Force");
        // Force 0 is chosen as a click on the forces page would choose it, and the confirm is
        // answered Yes.
        forces->setCurrentRow(0);
        emit forces->itemClicked(forces->item(0));
        choose(Find<QComboBox>(w.get(), "ComboBox_ForceKing"), 15);
        {
            BoxAnswerer answer(QMessageBox::Yes);
            Find<QPushButton>(w.get(), "Btn_MConfirm6")->click();
        }
        QCOMPARE(int(w->image().GroupLeader[0]), 15);
        // The unit list's corps cell is refreshed by the forces page's confirm alone.
        QCOMPARE(units->cell(units->rowOfCaption(kUnitA), 2), w->CorpsRowText(0));
        QVERIFY(units->cell(units->rowOfCaption(kUnitA), 2) != before);
    }

    void leaderLookup() {
        auto w = MakeCampaign();
        auto* pc = Find<QTabWidget>(w.get(), "PageControl");
        pc->setCurrentIndex(TForm_Main::ArmyTab);
        auto* label = Find<ClickLabel>(w.get(), "Label_ArmyLeader");
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        // A double-click on the leader label switches to the search page in lookup mode 10.
        emit label->doubleClicked();
        QCOMPARE(w->state().LookupMode, 10);
        QCOMPARE(pc->currentIndex(), int(TForm_Main::SearchTab));
        auto* persons = Find<ReportList>(w.get(), "ListView_Prsn");
        // The person is selected without notify, then Btn_Go carries that choice back to the
        // leader box and ends the lookup mode.
        persons->selectRow(persons->rowOfCaption(42), false);
        Find<QPushButton>(w.get(), "Btn_Go")->click();
        QCOMPARE(pc->currentIndex(), int(TForm_Main::ArmyTab));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader")->currentIndex(), 42);
        QCOMPARE(w->state().LookupMode, 0);
    }

    // On the demo save: an untouched confirm after the load writes nothing new;
    // the edits below reach the file and nothing else does.
    void savedBytes() {
        QString path;
        std::unique_ptr<TForm_Main> w;
        {
            // The demo must open without any message box.
            BoxAnswerer boxes;
            w = OpenDemo(&path);
            QVERIFY(boxes.log.texts.isEmpty());
        }
        const int unit = w->state().CurrentUnit;
        // Confirming the demo as loaded and then writing it must reproduce the .bak bytes exactly.
        QCOMPARE(unit, 3);   // the demo's first field unit: troops 1000..1002 and 1020
        confirm(w.get());
        {
            BoxAnswerer boxes;
            w->WriteSaveFile();
            QVERIFY(boxes.log.texts.isEmpty());
        }
        // The .bak beside the save is read as the bytes the file held before any write.
        const auto original = fixtures::ReadBytes(ToPath(path + ".bak"));
        QCOMPARE(firstDifference(fixtures::ReadBytes(ToPath(path)), original), -1L);

        auto expected = original;
        clickRowOf(list(w.get(), "ListView_ArmyOutCast"), unit);
        choose(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader"), 832);
        confirm(w.get());
        // Clearing the leader writes 0xFFFF at offset 2 of the unit's record and of each of its
        // four troop records.
        put16(expected, kUnitTable + 66 * unit + 2, 0xFFFF);
        for (int t : {1000, 1001, 1002, 1020}) put16(expected, kTroopTable + 14 * t + 2, 0xFFFF);

        clickRowOf(list(w.get(), "ListView_ArmyCity"), 3);
        clickRowOf(list(w.get(), "ListView_Army"), 60);
        edit(w.get(), "Edit_ArmyBingshu")->setText("4464");
        confirm(w.get());
        // Soldiers are a 16-bit field at offset 5 of a troop record; morale is the byte at offset
        // 9 and weapons the byte at offset 10, which CB_ABAll sets to 0x7F here.
        put16(expected, kTroopTable + 14 * 60 + 5, 4464);
        clickRowOf(list(w.get(), "ListView_Army"), 61);
        edit(w.get(), "Edit_ArmyShiqi")->setText("44");
        Find<QCheckBox>(w.get(), "CB_ABAll")->click();
        confirm(w.get());
        expected[kTroopTable + 14 * 61 + 9] = 44;
        expected[kTroopTable + 14 * 61 + 10] = 0x7F;
        {
            BoxAnswerer boxes;
            w->WriteSaveFile();
            QVERIFY(boxes.log.texts.isEmpty());
        }
        // Only the bytes set above may differ from the .bak.
        QCOMPARE(firstDifference(fixtures::ReadBytes(ToPath(path)), expected), -1L);
    }

    void controls() {
        auto w = MakeMainWindow();
        for (int b = 1; b <= 7; ++b)
            QCOMPARE(Find<QCheckBox>(w.get(), QStringLiteral("CB_AB%1").arg(b).toLatin1())->text(),
                     QString::fromUtf8(names::WeaponNames[b - 1]));
        QCOMPARE(Find<QCheckBox>(w.get(), "CB_ABAll")->text(), QStringLiteral("全选"));
        // The kind box holds the "none" entry plus 14 kinds; the leader box holds the 832 persons
        // plus "none".
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyBingzhong")->count(), 15);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ArmyLeader")->count(), 833);
        QCOMPARE(Find<QPushButton>(w.get(), "Btn_MCanel5")->text(), QStringLiteral("撤销修改"));
        QCOMPARE(list(w.get(), "ListView_ArmyOutCast")->model()->columnCount(), 7);
        QCOMPARE(list(w.get(), "ListView_Army")->model()->columnCount(), 5);
        // The army tab sheet must fit within 880 by 600 pixels.
        QVERIFY(Find<QWidget>(w.get(), "TabSheet8")->sizeHint().width() <= 880);
        QVERIFY(Find<QWidget>(w.get(), "TabSheet8")->sizeHint().height() <= 600);
        // Nothing is shown before a load: confirming does nothing.
        const SaveImage before = w->image();
        // Before any load nothing is shown, so the confirm stores nothing.
        confirm(w.get());
        QVERIFY(sameImage(before, w->image()));
    }
};

// Creates the application object and runs every private slot of ArmyPageTest in order.
QTEST_MAIN(ArmyPageTest)
#include "armypage_test.moc"
