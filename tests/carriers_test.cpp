// The built-in name lists as the player meets them in every control that
// carries one, with the spellings that differ from control to control.
#include <QComboBox>
#include <QListWidget>
#include <QtTest>

#include "app/Saveeditor.h"
#include "widgets/ReportList.h"
#include "support/TestSupport.h"

using namespace testing_support;

class CarriersTest : public QObject {
    Q_OBJECT
private slots:
    // Each row names a combo box by object name, its expected item count and one index to read.
    // The tag "control[index]" keeps the tags unique when one control has several rows.
    void carriers_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        auto row = [](const char* c, int n, int i, const char* t) {
            QTest::addRow("%s[%d]", c, i) << QString::fromLatin1(c) << n << i << QString::fromUtf8(t);
        };
        // The four city lists all hold 51 entries but do not agree. CurCity ends with 未知 and
        // CityAim ends with 无 at index 50.
        row("ComboBox_CurCity", 51, 49, "交趾");
        row("ComboBox_CurCity", 51, 50, "未知");
        // HomeCity, CityAim and OutCastCity spell entry 交趾 with a trailing space, so the
        // comparison includes that space.
        row("ComboBox_HomeCity", 51, 49, "交趾 ");
        row("ComboBox_HomeCity", 51, 45, "会稽");
        // CityAim spells entry 45 as 会籍, while HomeCity spells it as 会稽.
        row("ComboBox_CityAim", 51, 45, "会籍");
        row("ComboBox_CityAim", 51, 49, "交趾 ");
        row("ComboBox_CityAim", 51, 50, "无");
        // OutCastCity puts 未知 first, so each city sits one index later than in the other lists and
        // 交趾 lands at 50.
        row("ComboBox_OutCastCity", 51, 0, "未知");
        row("ComboBox_OutCastCity", 51, 50, "交趾 ");
        row("ComboBox_ItemSort", 26, 25, "玉玺");
        row("ComboBox_Fort", 69, 21, "虎牢关");
        row("ComboBox_FortSort", 6, 0, "无");
        row("ComboBox_FortSort", 6, 5, "石兵");
        row("ComboBox_Bingzhong", 15, 0, "无");
        row("ComboBox_ArmyBingzhong", 15, 14, "青州兵");
        row("ComboBox_MDegree", 6, 5, "其它");
        row("ComboBox_MEnter", 5, 4, "否");
        row("ComboBox_MLive", 5, 4, "不登场");
        row("ComboBox_Gender", 2, 1, "女");
        row("ComboBox_ForceDegree", 9, 8, "州刺史");
        row("ComboBox_ForceName", 43, 42, "倭");
        row("ComboBox_ForceOutCast", 2, 1, "是");
        row("ComboBox_ForceColor", 51, 0, "无");
        // ForceColor opens with 无, so every later entry reads one less than its index: entry 50
        // reads 49.
        row("ComboBox_ForceColor", 51, 50, "49");
        // The trailing spaces in 州攻略 and the spelling 都市功略 are part of the texts this list must
        // show.
        row("ComboBox_GroupGuide", 10, 2, "州攻略  ");
        row("ComboBox_GroupGuide", 10, 3, "都市功略");
        row("ComboBox_CityGui", 4, 3, "委任");
        row("ComboBox_CitySize", 4, 3, "巨");
        row("ComboBox_Zhou", 17, 16, "交州");
        row("ComboBox_Difang", 6, 5, "吴越");
        // ComboBox_Name holds bare names with 无 last, at 832. Player and CurPrsn hold 832 numbered
        // entries with no 无.
        row("ComboBox_Name", 833, 788, "赤ん坊");
        row("ComboBox_Name", 833, 832, "无");
        row("ComboBox_Player", 832, 497, "497.马忠");
        row("ComboBox_CurPrsn", 832, 594, "594.李丰");
        // These person pickers each hold 833 entries: "number.name" for 0..831 and 无 at 832. In a
        // fresh window, slot 650 reads 新1, so the built-in new names count from 1.
        for (const char* c : {"ComboBox_CityMayor", "ComboBox_Family", "ComboBox_Father", "ComboBox_Mother",
                              "ComboBox_Another", "ComboBox_Brother", "ComboBox_Enemy", "ComboBox_ItemOwner",
                              "ComboBox_ArmyLeader", "ComboBox_ForceKing", "ComboBox_GroupLeader"}) {
            row(c, 833, 0, "0.阿会喃");
            row(c, 833, 650, "650.新1");
            row(c, 833, 831, "831.异民族");
            row(c, 833, 832, "无");
        }
    }
    void carriers() {
        QFETCH(QString, control);
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(QString, text);
        // Every row builds its own main window. findChild searches the whole widget tree, and
        // QVERIFY2 prints the object name when nothing matches.
        auto w = MakeMainWindow();
        auto* combo = w->findChild<QComboBox*>(control);
        QVERIFY2(combo, qPrintable(control));
        QCOMPARE(combo->count(), count);
        QCOMPARE(combo->itemText(index), text);
    }

    // The treasure list is filled with all 200 names, from 赤兔马 to 铜雀, even though the test expects
    // it to be neither visible nor enabled.
    void treasureNames() {
        auto w = MakeMainWindow();
        auto* list = Find<QListWidget>(w.get(), "ListBox_Item");
        QCOMPARE(list->count(), 200);
        QCOMPARE(list->item(0)->text(), QStringLiteral("赤兔马"));
        QCOMPARE(list->item(199)->text(), QStringLiteral("铜雀"));
        QVERIFY(!list->isVisible() && !list->isEnabled());
    }

    // After a load the new persons carry the save's names, and an unnamed
    // slot counts from 0.
    void personNamesAfterLoad() {
        // After the demo load, look for the first slot from 650 to 759 whose surname and given
        // name both start with a zero byte. Xing and Ming are indexed from 0 for person 650.
        auto w = OpenDemo();
        const SaveImage& img = w->image();
        int unnamed = -1;
        for (int k = 650; k < 760 && unnamed < 0; ++k)
            if (img.Xing[k - 650][0] == 0 && img.Ming[k - 650][0] == 0) unnamed = k;
        QVERIFY(unnamed >= 0);
        // After a load, an unnamed slot k reads "k.新(k-650)", so it counts from 0, unlike the
        // fresh window's 650.新1.
        for (const char* c : {"ComboBox_CityMayor", "ComboBox_Player", "ComboBox_GroupLeader"})
            QCOMPARE(Find<QComboBox>(w.get(), c)->itemText(unnamed),
                     QStringLiteral("%1.新%2").arg(unnamed).arg(unnamed - 650));
        // In the demo, slot 650 holds 诸葛亮. ComboBox_Name shows it bare, while the person pickers
        // prefix the number.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Name")->itemText(650), QStringLiteral("诸葛亮"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ItemOwner")->itemText(650), QStringLiteral("650.诸葛亮"));
        // Captions of forces, corps, governors and field units name them the same way.
        auto* units = Find<ReportList>(w.get(), "ListView_ArmyOutCast");
        // rowOfCaption looks up the field-unit list row captioned by person 650. It must exist,
        // and its column 1 carries the name alone.
        const int row = units->rowOfCaption(650);
        QVERIFY(row >= 0);
        QCOMPARE(units->cell(row, 1), QStringLiteral("诸葛亮"));
        // BuiltInPersonName ignores the save: 759 reads 新110, counting from 1. PersonName gives
        // the name the loaded save holds.
        QCOMPARE(w->BuiltInPersonName(759), QStringLiteral("新110"));
        QCOMPARE(w->PersonName(650), QStringLiteral("诸葛亮"));
    }
};

QTEST_MAIN(CarriersTest)
#include "carriers_test.moc"
