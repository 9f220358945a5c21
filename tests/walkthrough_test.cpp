// The whole window as a player walks it: open the demo save, edit one record
// on every page, confirm, save, reload, and find every change on disk and on
// the pages; the three dialogs open and close.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <set>

#include "app/Saveeditor.h"
#include "widgets/ClickLabel.h"
#include "widgets/ReportList.h"
#include "installdir/Installdir.h"
#include "picker/Pic.h"
#include "save/ForceOps.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Little-endian 16-bit value at `at`: bytes 0x10 then 0x01 give 0x0110 = 272.
unsigned u16(const QByteArray& b, int at) { return uchar(b[at]) | uchar(b[at + 1]) << 8; }

// Selects the row whose caption is `caption`, a record number rather than a row index. A missing
// record fails with the list's name, and QVERIFY2 returns from this helper only, so the caller
// goes on.
void pickRow(QWidget* w, const char* list, int caption) {
    auto* l = Find<ReportList>(w, list);
    const int row = l->rowOfCaption(caption);
    QVERIFY2(row >= 0, list);
    l->selectRow(row);
}

void type(QWidget* w, const char* edit, const QString& text) { Find<QLineEdit>(w, edit)->setText(text); }
void click(QWidget* w, const char* button) { Find<QPushButton>(w, button)->click(); }

}  // namespace

class WalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    // Each edit is confirmed on its own page before moving on. One save follows, and the offsets
    // then prove each value reached the file and nothing else moved.
    void editEveryPageSaveAndReload() {
        QString path;
        auto w = OpenDemo(&path);
        QWidget* m = w.get();
        auto* pages = Find<QTabWidget>(m, "PageControl");
        const QByteArray before = readAll(path);
        // The forces at positions 0 and 1 are read before any edit, so that the relation offset
        // below can be formed for exactly the pair edited on the forces page.
        const int f = forceAtPosition(w->image(), 0), g = forceAtPosition(w->image(), 1);
        {
            // Every message box raised by a confirm is answered and logged; the check closing the
            // block fails the test if any appeared, listing their texts.
            BoxAnswerer answer;

            // Player page: money.
            pages->setCurrentIndex(0);
            type(m, "Edit_Money", "4242");
            click(m, "Btn_Confirm");
            // Search page, then the person page: martial strength of person 30.
            pages->setCurrentIndex(1);
            pickRow(m, "ListView_Prsn", 30);
            click(m, "Btn_Go");
            // Btn_Go must move to the person page, or the next edit would go to the wrong control.
            QCOMPARE(pages->currentIndex(), 2);
            type(m, "Edit_MWuli", "88");
            click(m, "Btn_MConfirm");
            // Treasure 5: value.
            pages->setCurrentIndex(3);
            pickRow(m, "ListView_Item", 5);
            type(m, "Edit_ItemValue", "77");
            click(m, "Btn_MConfirm3");
            // City 7: population.
            pages->setCurrentIndex(4);
            pickRow(m, "ListView_City", 7);
            type(m, "Edit_CityPop", "321");
            click(m, "Btn_MConfirm4");
            // Forces: attitude of the first force toward the second.
            pages->setCurrentIndex(5);
            Find<QListWidget>(m, "ListBox_Force")->setCurrentRow(0);
            auto* rel = Find<QListWidget>(m, "ListBox_ForceRelation");
            rel->setCurrentRow(1);
            // The click signal is emitted as well as the row being set, as a player's click would
            // do, so that the page takes up the second force.
            emit rel->itemClicked(rel->item(1));
            type(m, "Edit_ForceRelation", "123");
            click(m, "Button_ForceRelation");
            // Armies: morale of city 2's first garrison troop (entry 40).
            pages->setCurrentIndex(6);
            pickRow(m, "ListView_ArmyCity", 2);
            type(m, "Edit_ArmyShiqi", "66");
            click(m, "Btn_MConfirm5");
            // Region 3: defence.
            pages->setCurrentIndex(7);
            pickRow(m, "ListView_Fort", 3);
            type(m, "Edit_FortDef", "4321");
            click(m, "Btn_MConfirm7");
            QVERIFY2(answer.log.texts.isEmpty(), qPrintable(answer.log.texts.join(" | ")));
        }

        // The result is not checked here; if nothing was written, the byte checks below fail.
        w->WriteSaveFile();
        const QByteArray after = readAll(path);
        QCOMPARE(after.size(), before.size());
        // The file as it was before the save must survive byte for byte in path + ".bak".
        QCOMPARE(readAll(path + ".bak"), before);

        // File offsets of the edited fields, each built from the record index used above; e.g.
        // wuli = 59677 + 87 × 30 + 38 = 62325 for person 30, and relation rises by 66 per force f
        // and by 1 per force g.
        const int money = 272839, wuli = 59677 + 87 * 30 + 38, value = 270437 + 12 * 5 + 3,
                  pop = 49718 + 184 * 7 + 5, relation = 1024 + 66 * f + 15 + g,
                  morale = 18218 + 14 * 40 + 9, def = 58918 + 11 * 3 + 3;
        // Only the low two bytes of money are compared, since 4242 fits in them; allowed still
        // lets money + 2 and money + 3 differ.
        QCOMPARE(uchar(after[money]) | uchar(after[money + 1]) << 8, 4242);
        QCOMPARE(uchar(after[wuli]), uchar(88));
        QCOMPARE(uchar(after[value]), uchar(77));
        QCOMPARE(u16(after, pop), 321u);
        QCOMPARE(uchar(after[relation]), uchar(123));
        QCOMPARE(uchar(after[morale]), uchar(66));
        QCOMPARE(u16(after, def), 4321u);
        // Nothing else moved: the player page's untouched date keeps the counter.
        std::set<int> allowed{money, money + 1, money + 2, money + 3, wuli, value, pop, pop + 1,
                              relation, morale, def, def + 1};
        // Any differing byte outside the edited fields stops the test at the first such offset and
        // reports it.
        for (int i = 0; i < before.size(); ++i)
            if (before[i] != after[i] && !allowed.count(i))
                QFAIL(qPrintable(QStringLiteral("byte %1 changed").arg(i)));

        // Reload reads it all back, once the unsaved change is given up.
        w->image().Money = 0;
        // With Money zeroed behind the pages, reload finds an unsaved change and asks; Discard
        // drops it, so the page must show the saved 4242 rather than 0.
        w->document().showImageAgain();
        {
            BoxAnswerer answer(QMessageBox::Discard);
            w->R1Click();
            QCOMPARE(answer.log.texts, QStringList{QStringLiteral("当前存档有尚未保存的修改，是否保存？")});
        }
        // Reload brings the window back to the first page.
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(Find<QLineEdit>(m, "Edit_Money")->text(), QStringLiteral("4242"));
        QCOMPARE(int(w->image().Wuli[30]), 88);
        QCOMPARE(int(w->image().ItemValue[5]), 77);
        QCOMPARE(int(w->image().CityPop[7]), 321);
        QCOMPARE(int(w->image().Relation[f][g]), 123);
        QCOMPARE(int(w->image().ArmyShiqi[40]), 66);
        QCOMPARE(int(w->image().FortDef[3]), 4321);
        auto* cities = Find<ReportList>(m, "ListView_City");
        // Column 5 of the city list shows the population times 100: the stored 321 reads 32100.
        QCOMPARE(cities->cell(cities->rowOfCaption(7), 5), QStringLiteral("32100"));
    }

    // Deleting a corps moves its cities and sites to the first corps: the city,
    // garrison and region lists follow at once.
    void corpsCaptionsFollowTheForces() {
        auto w = OpenDemo();
        QWidget* m = w.get();
        SaveImage& img = w->image();
        // Looks for a fort whose corps number is below 50 and whose GroupNo is not 1, then a city
        // of the same corps; the demo save must hold both.
        int fort = -1;
        for (int k = 0; k < 69 && fort < 0; ++k)
            if (img.FortGroup[k] < 50 && img.GroupNo[img.FortGroup[k]] != 1) fort = k;
        QVERIFY(fort >= 0);
        const int corps = img.FortGroup[fort];
        int city = -1;
        for (int c = 0; c < 50 && city < 0; ++c)
            if (img.CityGroup[c] == corps) city = c;
        QVERIFY(city >= 0);
        // The caption of the receiving corps is taken before the change, so that the lists can be
        // compared with it afterwards.
        const int first = firstCorpsOf(img, corps);
        const QString firstCaption = w->CorpsRowText(first);

        Find<QTabWidget>(m, "PageControl")->setCurrentIndex(5);
        auto* groups = Find<QListWidget>(m, "ListBox_Group");
        // corpsPosition turns the corps number into its row in ListBox_Group, and the click signal
        // makes the page take up that corps before its leader is changed.
        const int row = corpsPosition(img, corps);
        groups->setCurrentRow(row);
        emit groups->itemClicked(groups->item(row));
        // Leader entry 832 lies one past the 832 persons of the person list, and confirming it
        // removes the corps; the check below proves the fort moved to first.
        Find<QComboBox>(m, "ComboBox_GroupLeader")->setCurrentIndex(832);
        click(m, "Btn_MConfirm8");
        QCOMPARE(int(img.FortGroup[fort]), first);

        auto* forts = Find<ReportList>(m, "ListView_Fort");
        // Column 3 of the region and city lists and column 2 of the garrison list name the owning
        // corps, and all must show the first corps without a reload.
        QCOMPARE(forts->cell(forts->rowOfCaption(fort), 3), firstCaption);
        auto* cities = Find<ReportList>(m, "ListView_City");
        QCOMPARE(cities->cell(cities->rowOfCaption(city), 3), firstCaption);
        auto* garrisons = Find<ReportList>(m, "ListView_ArmyCity");
        QCOMPARE(garrisons->cell(garrisons->rowOfCaption(city), 2), firstCaption);
    }

    void afterLoadSelections() {
        auto w = OpenDemo();
        QWidget* m = w.get();
        const SaveImage& img = w->image();
        auto* persons = Find<ReportList>(m, "ListView_Prsn");
        QCOMPARE(persons->rowCount(), 832);
        QCOMPARE(persons->selectedRow(), int(img.Player));
        QCOMPARE(w->state().CurrentPerson, int(img.Player));
        for (const char* list : {"ListView_Item", "ListView_City", "ListView_ArmyCity", "ListView_Army",
                                 "ListView_Fort"})
            QCOMPARE(Find<ReportList>(m, list)->selectedRow(), 0);
        QCOMPARE(w->state().CurrentItem, 0);
        QCOMPARE(w->state().CurrentCity, 0);
        QCOMPARE(w->state().CurrentFort, 0);
        QCOMPARE(w->state().CurrentTroop, 0);
        auto* units = Find<ReportList>(m, "ListView_ArmyOutCast");
        QVERIFY(units->rowCount() > 0);
        // CurrentUnit holds the caption of the first field unit, not its row index 0.
        QCOMPARE(w->state().CurrentUnit, units->captionOf(0));
        QCOMPARE(Find<QListWidget>(m, "ListBox_Force")->currentRow(), 0);
        QCOMPARE(Find<QListWidget>(m, "ListBox_Group")->currentRow(), 0);
    }

    void noFieldUnitsMeansUnit832() {
        QString path;
        auto w = OpenDemo(&path);
        // With ArmyLeader -1 for all 832 entries no field unit is left; saving first means the
        // reload below finds nothing unsaved and asks nothing.
        for (int p = 0; p < 832; ++p) w->image().ArmyLeader[p] = -1;
        w->document().showImageAgain();  // the pages show what was stored, as after any edit
        w->WriteSaveFile();
        w->R1Click();
        QCOMPARE(Find<ReportList>(w.get(), "ListView_ArmyOutCast")->rowCount(), 0);
        // With an empty unit list, CurrentUnit falls back to 832, one past the last entry, and
        // CurrentTroop to 0.
        QCOMPARE(w->state().CurrentUnit, 832);
        QCOMPARE(w->state().CurrentTroop, 0);
    }

    void showingOtherPagesCancelsAPick_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("mode");
        // Pages 0 and 3 to 7 must reset the pick mode to 0; the person page, where the pick
        // started, keeps mode 3.
        for (int page : {0, 3, 4, 5, 6, 7}) QTest::addRow("page %d", page) << page << 0;
        QTest::addRow("person page keeps it") << 2 << 3;
    }
    void showingOtherPagesCancelsAPick() {
        QFETCH(int, page);
        QFETCH(int, mode);
        auto w = OpenDemo();
        auto* pages = Find<QTabWidget>(w.get(), "PageControl");
        pages->setCurrentIndex(2);
        // Double-clicking the father label starts a pick: the window jumps to the search page in
        // LookupMode 3.
        emit Find<ClickLabel>(w.get(), "Label_Father")->doubleClicked();
        QCOMPARE(pages->currentIndex(), 1);
        QCOMPARE(w->state().LookupMode, 3);
        pages->setCurrentIndex(page);
        QCOMPARE(w->state().LookupMode, mode);
    }

    void dialogsOpenAndClose() {
        auto w = OpenDemo();
        BoxAnswerer answer;
        QStringList seen;
        // Each dialog that is not a message box is logged by object name, then closed by
        // Btn_Cancel, else Button2, else reject.
        answer.onDialog = [&](QWidget* d) {
            seen << d->objectName();
            // The player's way out of each: 取 消 / 取消, or a dismissing close.
            if (auto* b = d->findChild<QPushButton*>("Btn_Cancel")) b->click();
            else if (auto* b2 = d->findChild<QPushButton*>("Button2")) b2->click();
            else qobject_cast<QDialog*>(d)->reject();
        };
        w->Menu_HelpClick();
        // Cancelling the folder choice raises the message box checked below and leaves
        // portraitArchive empty.
        w->I1Click();  // cancelled: no folder, portraits off until one is chosen
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("无法定位安装路径,可能无法显示头像!")});
        QVERIFY(!w->portraitArchive());
        Find<QTabWidget>(w.get(), "PageControl")->setCurrentIndex(2);
        const QString face = Find<QLineEdit>(w.get(), "Edit_MFace")->text();
        emit Find<ClickLabel>(w.get(), "Image_Face")->clicked();
        // The face number must stay as it was, because the picker was cancelled.
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_MFace")->text(), face);  // cancelled pick
        // One dialog each from the help menu, I1 and the face image, so exactly three.
        QCOMPARE(seen.size(), 3);
        // No top-level picker or install-folder window may outlive its cancel.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<TfrmPic*>(top) && !qobject_cast<TForm_InstallDir*>(top));
    }
};

QTEST_MAIN(WalkthroughTest)
#include "walkthrough_test.moc"
