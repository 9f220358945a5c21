// The forces and corps page, driven through its controls.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <cstring>
#include <random>
#include <set>

#include "app/Saveeditor.h"
#include "pages/ForcePage.h"
#include "fixtures/SaveBuilder.h"
#include "save/ForceOps.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// A small campaign: forces in slots 0, 1 and 3 (2 empty).
//   corps 0: force 0, first, leader 10     corps 5: force 0, no. 2, leader 11
//   corps 1: force 1, first, leader 20
//   corps 2: force 3, first, leader 30     corps 3: force 3, no. 2, leader 31
// Person 12 serves in corps 0, 32 in corps 3; city 0 is held by corps 0,
// city 1 by corps 3, city 2 by corps 2; fort 4 by corps 3.
void buildWorld(SaveImage& img) {
    // Every table starts at 255, so only the slots set below hold forces, corps, hosts and city or
    // fort owners. The tests later expect 255 back wherever the page stores "none", e.g. ForceHost
    // after 无 in unknownOverlord.
    std::memset(img.ForceMark, 255, sizeof img.ForceMark);
    std::memset(img.ForceHost, 255, sizeof img.ForceHost);
    std::memset(img.GroupForce, 255, sizeof img.GroupForce);
    std::memset(img.GroupNo, 255, sizeof img.GroupNo);
    std::memset(img.GroupGuide, 255, sizeof img.GroupGuide);
    std::memset(img.GroupAim, 255, sizeof img.GroupAim);
    // GroupLeader entries are 16 bits wide; each is set to 65535, the all-ones value matching the
    // 255 fill of the byte tables.
    for (auto& l : img.GroupLeader) l = 65535;
    std::memset(img.Group, 255, sizeof img.Group);
    // Every person starts at degree 4 with no corps, the same pair noSovereignDeletesForce expects
    // for persons whose force was removed.
    std::memset(img.Degree, 4, sizeof img.Degree);
    std::memset(img.CityGroup, 255, sizeof img.CityGroup);
    std::memset(img.FortGroup, 255, sizeof img.FortGroup);
    std::memset(img.AllyMask, 0, sizeof img.AllyMask);
    std::memset(img.ArmyCity, 255, sizeof img.ArmyCity);
    // Slot 2 stays unmarked, so every list must skip a gap. Degree and name are derived from the
    // slot so each force is distinguishable: for slot 3, degree 3 shows as combo index 4 and name
    // 13 as index 14, one past the stored value because these combos have a leading entry.
    for (int f : {0, 1, 3}) {
        img.ForceMark[f] = 0;
        img.ForceNo[f] = std::uint8_t(f);
        img.ForceDegree[f] = std::uint8_t(f);
        img.ForceName[f] = std::uint8_t(f + 10);
        img.ForceOutCast[f] = 0;
    }
    // Relation[r][g] = 3r + g gives each ordered pair its own value, so one-way edits are visible:
    // Relation[3][1] is 10 while Relation[1][3] is 6. The largest, Relation[49][49], is 196 and
    // still fits a byte.
    for (int r = 0; r < 50; ++r)
        for (int g = 0; g < 50; ++g) img.Relation[r][g] = std::uint8_t(r * 3 + g);
    // AllyMask[f] is a bit set over forces, byte g / 8, bit g % 8. Bit 1 of force 0's first byte
    // and bit 0 of force 1's make the alliance hold both ways, which the relation list shows as
    // =同盟=.
    img.AllyMask[0][0] |= 2;  // 0 and 1 allied
    img.AllyMask[1][0] |= 1;
    // Force 3 serves force 1, shown as index 2 of ComboBox_ForceHost, after 无 and the slot-0
    // sovereign.
    img.ForceHost[3] = 1;
    // Each entry is corps slot, force slot, number within the force and leader. The number-1 corps
    // of a force is its first corps, and its leader is the sovereign the force list shows.
    struct { int c, f, no, leader; } corps[] = {{0, 0, 1, 10}, {5, 0, 2, 11}, {1, 1, 1, 20}, {2, 3, 1, 30}, {3, 3, 2, 31}};
    for (auto k : corps) {
        img.GroupForce[k.c] = std::uint8_t(k.f);
        img.GroupNo[k.c] = std::uint8_t(k.no);
        img.GroupLeader[k.c] = std::uint16_t(k.leader);
        // Leaders are tied back to their corps. Degree 0 marks a first-corps leader and 1 any
        // other corps leader, the values the confirm tests expect after leaders change.
        img.Group[k.leader] = std::uint8_t(k.c);
        img.Degree[k.leader] = k.no == 1 ? 0 : 1;
    }
    // Corps 2's stored policy 2 appears as GroupGuide index 3, one past it, while GroupAim 7
    // appears directly as index 7 of the city target list (see corpsTargets).
    img.GroupGuide[2] = 2;  // 都市功略, city 7
    img.GroupAim[2] = 7;
    // Persons 12 and 32 are plain members at degree 3, the degree the tests expect a replaced
    // leader to fall back to.
    img.Group[12] = 0; img.Degree[12] = 3;
    img.Group[32] = 3; img.Degree[32] = 3;
    img.CityGroup[0] = 0;
    img.CityGroup[1] = 3;
    img.CityGroup[2] = 2;
    img.FortGroup[4] = 3;
    // Force 3's wandering city, money and food are kept under its sovereign, person 30. City 44
    // shows as ComboBox_OutCastCity index 45.
    img.ArmyCity[30] = 44;
    img.ArmyMoney[30] = 123456;
    // std::uint32_t(-5) stores 4294967291; the page shows it back as "-5", so this field is
    // displayed as a signed value.
    img.ArmyFood[30] = std::uint32_t(-5);
}

// Builds the standard campaign into a fresh window's image, lets a test alter it, and only then
// refreshes every page, so the lists and choosers are filled from the altered image. Changes made
// after this call need another refresh or a document edit before they show.
std::unique_ptr<TForm_Main> world(void (*adjust)(SaveImage&) = nullptr) {
    auto w = MakeMainWindow();
    buildWorld(w->image());
    if (adjust) adjust(w->image());
    w->RefreshAllPages();
    return w;
}

// A heap copy of the whole image, byte for byte, so same() can later prove that a refused or
// untouched confirm left every byte, padding included, as it was.
std::unique_ptr<SaveImage> snapshot(const SaveImage& img) {
    auto c = std::make_unique<SaveImage>();
    std::memcpy(c.get(), &img, sizeof img);
    return c;
}
// Whole-image byte comparison; it catches a stray write to any field, not just the fields a test
// checks.
bool same(const SaveImage& a, const SaveImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Item captions in row order, so a whole list can be compared in one QCOMPARE.
QStringList rows(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
}
// Entry captions in index order, including any leading 无 entry.
QStringList entries(QComboBox* c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// As a click on a row does (a click on the current row reloads it too).
void pickRow(TForm_Main* w, const char* list, int row) {
    auto* l = Find<QListWidget>(w, list);
    l->setCurrentRow(row);
    emit l->itemClicked(l->item(row));
}
// setCurrentIndex alone raises only currentIndexChanged. activated is what a user's pick emits, so
// it is emitted by hand to drive the same path.
void choose(TForm_Main* w, const char* combo, int entry) {
    auto* c = Find<QComboBox>(w, combo);
    c->setCurrentIndex(entry);
    emit c->activated(entry);
}
// click() emits clicked synchronously, so the test can read the image on the next line.
void click(TForm_Main* w, const char* button) { Find<QPushButton>(w, button)->click(); }
// Only sets the text. The page reads the edit when a button is clicked, so nothing is stored until
// then.
void type(TForm_Main* w, const char* edit, const QString& text) { Find<QLineEdit>(w, edit)->setText(text); }

// Reads bit g % 8 of byte g / 8 of force f's mask: ally(img, 0, 1) tests bit 1 of AllyMask[0][0],
// which buildWorld sets.
bool ally(const SaveImage& img, int f, int g) { return (img.AllyMask[f][g / 8] >> (g % 8)) & 1; }

// The corps choosers of the other pages; stand-ins where those pages do not make them.
QList<QComboBox*> corpsChoosers(TForm_Main* w) {
    // findChild searches all descendants. A combo made here is parented to the window and is
    // destroyed with it. Callers create these before RefreshAllPages, after which the tests expect
    // every one to be filled with the corps rows.
    QList<QComboBox*> out;
    for (const char* name : {"ComboBox_MGroup", "ComboBox_CityGroup", "ComboBox_FortGroup"}) {
        auto* c = w->findChild<QComboBox*>(QString::fromLatin1(name));
        if (!c) {
            c = new QComboBox(w);
            c->setObjectName(QString::fromLatin1(name));
        }
        out << c;
    }
    return out;
}

}  // namespace

// Each private slot is one Qt Test case that builds its own window, so no case sees another's
// edits. Message boxes raised during a case are read through a BoxAnswerer's log.
class ForcePageTest : public QObject {
    Q_OBJECT
private slots:
    // Checks the page as built: captions, the presence of lists and edits, and combo sizes.
    // ForceKing and GroupLeader hold 833 entries indexed by person, and index 832 is used
    // elsewhere as no person. ForceColor holds 无 and then slots 0 to 49, so entry i names slot i -
    // 1.
    void controlsAndCaptions() {
        auto w = world();
        auto* page = Find<QWidget>(w.get(), "TabSheet5");
        const std::pair<const char*, const char*> boxes[] = {
            {"GroupBox1", "基本"}, {"GroupBox2", "放浪"}, {"GroupBox3", "外交"}, {"GroupBox4", "势力"}, {"GroupBox5", "军团"}};
        for (auto [name, title] : boxes) QCOMPARE(Find<QGroupBox>(page, name)->title(), QString::fromUtf8(title));
        const std::pair<const char*, const char*> labels[] = {
            {"Label_ForceKing", "君主"}, {"Label99", "官位"}, {"Label100", "国号"}, {"Label101", "从属于"},
            {"Label102", "放浪"}, {"Label114", "颜色"}, {"Label106", "城市"}, {"Label104", "金"},
            {"Label105", "粮"}, {"Label117", "所属"}, {"Label_GroupLeader", "军团长"}, {"Label115", "方针"},
            {"Label116", "目标"}, {"Label107", "提示：\"确认修改\"之后再选择\"保存存档\"，方可使修改生效"}};
        for (auto [name, text] : labels) QCOMPARE(Find<QLabel>(page, name)->text(), QString::fromUtf8(text));
        const std::pair<const char*, const char*> buttons[] = {
            {"Button_ForceRelation", "修改"}, {"Button_AllForceAlly", "全部同盟"}, {"Button_AllForceFriend", "友好全满"},
            {"Button1", "<--交换颜色-->"}, {"Btn_MConfirm6", "确认修改"}, {"Btn_MCancel6", "撤销修改"},
            {"Btn_MConfirm8", "确认修改"}, {"Btn_MCancel8", "撤销修改"}};
        for (auto [name, text] : buttons) QCOMPARE(Find<QPushButton>(page, name)->text(), QString::fromUtf8(text));
        QCOMPARE(Find<QCheckBox>(page, "CB_Ally")->text(), QStringLiteral("同盟"));
        for (const char* name : {"ListBox_Force", "ListBox_Group", "ListBox_ForceRelation"}) Find<QListWidget>(page, name);
        for (const char* name : {"Edit_OutCastMoney", "Edit_OutCastFood", "Edit_ForceRelation"}) Find<QLineEdit>(page, name);

        // These are the two labels that lookUpLabels double-clicks.
        for (const char* name : {"Label_ForceKing", "Label_GroupLeader"})
            QCOMPARE(Find<QLabel>(page, name)->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QCOMPARE(Find<QComboBox>(page, "ComboBox_ForceKing")->count(), 833);
        QCOMPARE(Find<QComboBox>(page, "ComboBox_GroupLeader")->count(), 833);
        QCOMPARE(Find<QComboBox>(page, "ComboBox_ForceDegree")->count(), 9);
        QCOMPARE(Find<QComboBox>(page, "ComboBox_ForceName")->count(), 43);
        QCOMPARE(Find<QComboBox>(page, "ComboBox_ForceOutCast")->count(), 2);
        QCOMPARE(Find<QComboBox>(page, "ComboBox_OutCastCity")->count(), 51);
        QCOMPARE(Find<QComboBox>(page, "ComboBox_GroupGuide")->count(), 10);
        auto* colours = Find<QComboBox>(page, "ComboBox_ForceColor");
        QCOMPARE(colours->count(), 51);
        QCOMPARE(colours->itemText(0), QStringLiteral("无"));
        QCOMPARE(colours->itemText(50), QStringLiteral("49"));
        // Difang's 6 entries and Zhou's 17 match the target lists corpsTargets expects for
        // policies 1 and 2, where it compares the entries one for one.
        QCOMPARE(Find<QComboBox>(page, "ComboBox_Difang")->count(), 6);
        QCOMPARE(Find<QComboBox>(page, "ComboBox_Zhou")->count(), 17);
        QVERIFY(!Find<QComboBox>(page, "ComboBox_Difang")->isEnabled());
    }

    // Sovereigns appear in slot order with slot 2 skipped and 新建 last. The force choosers hold the
    // same names without 新建, and ComboBox_ForceHost puts 无 first.
    void listsFollowTheForces() {
        auto w = world();
        const QString k10 = w->PersonName(10), k20 = w->PersonName(20), k30 = w->PersonName(30);
        QCOMPARE(rows(Find<QListWidget>(w.get(), "ListBox_Force")), (QStringList{k10, k20, k30, "新建"}));
        QCOMPARE(entries(Find<QComboBox>(w.get(), "ComboBox_ForceHost")), (QStringList{"无", k10, k20, k30}));
        for (const char* name : {"ComboBox_Force1", "ComboBox_Force2", "ComboBox_GroupForce"})
            QCOMPARE(entries(Find<QComboBox>(w.get(), name)), (QStringList{k10, k20, k30}));
        // The swap choosers start with nothing chosen, so Button1 has no pair until both are
        // picked.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Force1")->currentIndex(), -1);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Force2")->currentIndex(), -1);
        // Corps rows follow corps slot order 0, 1, 2, 3, 5, captioned sovereign=number=. Only
        // corps other than a force's first append their leader, because a first corps' leader is
        // the sovereign.
        QCOMPARE(rows(Find<QListWidget>(w.get(), "ListBox_Group")),
                 (QStringList{k10 + "=1=", k20 + "=1=", k30 + "=1=", k30 + "=2=" + w->PersonName(31),
                              k10 + "=2=" + w->PersonName(11), "新建"}));
        // Row 0 after a refresh: the force in slot 0 and its first corps.
        for (const char* name : {"ListBox_Force", "ListBox_ForceRelation", "ListBox_Group"})
            QCOMPARE(Find<QListWidget>(w.get(), name)->currentRow(), 0);
        // Relation[0][0] = 3·0 + 0 = 0. The sovereign combo shows index 10 for person 10, with no
        // offset.
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ForceRelation")->text(), QStringLiteral("0"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceKing")->currentIndex(), 10);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceColor")->currentText(), QStringLiteral("0"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupForce")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupLeader")->currentIndex(), 10);
    }

    // An overlord that names no force shows which; an untouched confirm keeps
    // it, and 无 chosen on purpose stores the none value.
    void unknownOverlord() {
        auto w = world([](SaveImage& img) { img.ForceHost[1] = 2; });  // slot 2 holds no force
        pickRow(w.get(), "ListBox_Force", 1);
        auto* host = Find<QComboBox>(w.get(), "ComboBox_ForceHost");
        // A host slot that holds no force still shows its raw number instead of 无 or a blank
        // choice.
        QCOMPARE(host->currentText(), QStringLiteral("（未知：2）"));
        auto before = snapshot(w->image());
        click(w.get(), "Btn_MConfirm6");
        // The unknown value survives a confirm that changes nothing; only an explicit 无 writes
        // 255.
        QVERIFY(same(w->image(), *before));
        QCOMPARE(host->currentText(), QStringLiteral("（未知：2）"));
        choose(w.get(), "ComboBox_ForceHost", 0);
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(int(w->image().ForceHost[1]), 255);
        QCOMPARE(host->currentIndex(), 0);
        QCOMPARE(host->currentText(), QStringLiteral("无"));
    }

    // A corps whose force names no force shows which, and keeps it through an
    // untouched confirm.
    void corpsOfAnUnknownForce() {
        // Corps 5 now points to empty slot 2. corpsPosition and corpsAtPosition convert between
        // corps slot and list row, and the next assert ties the stored GroupRow to corps 5.
        auto w = world([](SaveImage& img) { img.GroupForce[5] = 2; });
        pickRow(w.get(), "ListBox_Group", corpsPosition(w->image(), 5));
        QCOMPARE(corpsAtPosition(w->image(), w->state().GroupRow), 5);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupForce")->currentText(), QStringLiteral("（未知：2）"));
        auto before = snapshot(w->image());
        BoxAnswerer answer;
        click(w.get(), "Btn_MConfirm8");
        // No message box and no byte changed: an unknown force is kept, not refused.
        QVERIFY(answer.log.texts.isEmpty());
        QVERIFY(same(w->image(), *before));
    }

    // A sovereign renamed elsewhere: the force list, the force choosers, the
    // relations and the corps captions follow in place, choices kept; and
    // back with an undo.
    void renamedSovereignShowsAtOnce() {
        // Corps 0 is force 0's first corps, so person 655 becomes its sovereign and names that
        // force everywhere.
        auto w = world([](SaveImage& img) {
            img.GroupLeader[0] = 655;
            img.Group[655] = 0;
        });
        // Row 2 is slot 3. Force2 index 0 is picked so the test can check later that a choice
        // survives the rename.
        pickRow(w.get(), "ListBox_Force", 2);
        choose(w.get(), "ComboBox_Force2", 0);
        const QString before = w->PersonName(655);
        // Covers every place that captions force 0 or its corps: row 0 of each force list and
        // chooser, host entry 1 after 无, the relation row prefix, and corps rows 0 and 4.
        auto check = [&w](const QString& name) {
            QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->item(0)->text(), name);
            QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Force1")->itemText(0), name);
            QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Force2")->itemText(0), name);
            QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceHost")->itemText(1), name);
            QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupForce")->itemText(0), name);
            QVERIFY(Find<QListWidget>(w.get(), "ListBox_ForceRelation")->item(0)->text().startsWith(name + "("));
            QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Group")->item(0)->text(), name + "=1=");
            QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Group")->item(4)->text(), name + "=2=" + w->PersonName(11));
        };
        check(before);
        // The edit goes through the document, not the page. Writing into Xing[5] changes
        // PersonName(655), as the next asserts confirm, and the pages must refresh their captions
        // without resetting rows or chooser picks.
        w->document().edit(QStringLiteral("改名"), QString(), [](SaveImage& img) {
            std::memcpy(img.Xing[5], "AB\0\0\0", 5);
            return true;
        });
        QCOMPARE(w->state().ForceRow, 2);
        QVERIFY(w->PersonName(655) != before);
        check(w->PersonName(655));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Force2")->currentIndex(), 0);  // the choice stays
        // Undo restores the old bytes, and the captions follow again.
        w->document().undo();
        check(before);
    }

    // Row 2 is slot 3. Each stored value maps to a combo index: degree 3 to 4, name 13 to 14, host
    // 1 to 2, colour shown as "3", city 44 to 45. Food 4294967291 shows as -5, and the relations
    // read Relation[3][g] = 9 + g for g = 0, 1, 3.
    void forceShowsItsRecord() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 2);
        QCOMPARE(w->state().ForceRow, 2);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceKing")->currentIndex(), 30);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceDegree")->currentIndex(), 4);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceName")->currentIndex(), 14);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceHost")->currentIndex(), 2);  // force 1
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceOutCast")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceColor")->currentText(), QStringLiteral("3"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_OutCastCity")->currentIndex(), 45);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_OutCastMoney")->text(), QStringLiteral("123456"));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_OutCastFood")->text(), QStringLiteral("-5"));
        const QString k10 = w->PersonName(10), k20 = w->PersonName(20), k30 = w->PersonName(30);
        QCOMPARE(rows(Find<QListWidget>(w.get(), "ListBox_ForceRelation")),
                 (QStringList{k10 + "(9)", k20 + "(10)", k30 + "(12)"}));
        // Force 0's relation to force 1 carries the alliance marker set in buildWorld.
        pickRow(w.get(), "ListBox_Force", 0);
        QCOMPARE(rows(Find<QListWidget>(w.get(), "ListBox_ForceRelation")),
                 (QStringList{k10 + "(0)", k20 + "(1)=同盟=", k30 + "(3)"}));
    }

    // Row 3 is 新建: no sovereign, the other combos at their first entry, money 0 and no relation
    // rows.
    void newForceRowIsBlank() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 3);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceKing")->currentIndex(), -1);
        for (const char* name : {"ComboBox_ForceDegree", "ComboBox_ForceName", "ComboBox_ForceHost",
                                 "ComboBox_ForceOutCast", "ComboBox_ForceColor", "ComboBox_OutCastCity"})
            QCOMPARE(Find<QComboBox>(w.get(), name)->currentIndex(), 0);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_OutCastMoney")->text(), QStringLiteral("0"));
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_ForceRelation")->count(), 0);
        // The relation buttons have no force to act on.
        auto before = snapshot(w->image());
        // Even with a value typed, the three relation buttons write nothing while no force is
        // chosen.
        type(w.get(), "Edit_ForceRelation", "9");
        for (const char* b : {"Button_ForceRelation", "Button_AllForceFriend", "Button_AllForceAlly"}) click(w.get(), b);
        QVERIFY(same(w->image(), *before));
    }

    // Force row 2 is slot 3 and relation row 1 is slot 1, so the pair is Relation[3][1] = 10, not
    // allied.
    void relationRowEditsThatPair() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 2);
        pickRow(w.get(), "ListBox_ForceRelation", 1);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ForceRelation")->text(), QString::number(3 * 3 + 1));
        QVERIFY(!Find<QCheckBox>(w.get(), "CB_Ally")->isChecked());
        {
            BoxAnswerer refused;
            // 300 lies outside the accepted -128 to 255 range; the refusal leaves the byte at 10.
            type(w.get(), "Edit_ForceRelation", "300");
            click(w.get(), "Button_ForceRelation");
            QCOMPARE(refused.log.texts, QStringList{QStringLiteral("友好：300 超出范围（-128～255）")});
            QCOMPARE(w->image().Relation[3][1], std::uint8_t(3 * 3 + 1));
        }
        // The value is written in the chosen direction only, so Relation[1][3] stays 6, but the
        // ally box sets both mask bits.
        type(w.get(), "Edit_ForceRelation", "44");
        Find<QCheckBox>(w.get(), "CB_Ally")->setChecked(true);
        click(w.get(), "Button_ForceRelation");
        QCOMPARE(w->image().Relation[3][1], std::uint8_t(44));
        QCOMPARE(w->image().Relation[1][3], std::uint8_t(6));
        QVERIFY(ally(w->image(), 3, 1) && ally(w->image(), 1, 3));
        auto* list = Find<QListWidget>(w.get(), "ListBox_ForceRelation");
        QCOMPARE(list->item(1)->text(), w->PersonName(20) + "(44)=同盟=");

        // An empty edit keeps the stored relation, while the cleared ally box still removes both
        // bits.
        Find<QCheckBox>(w.get(), "CB_Ally")->setChecked(false);
        Find<QLineEdit>(w.get(), "Edit_ForceRelation")->clear();  // empty: value kept
        click(w.get(), "Button_ForceRelation");
        QCOMPARE(w->image().Relation[3][1], std::uint8_t(44));
        QVERIFY(!ally(w->image(), 3, 1) && !ally(w->image(), 1, 3));
        QCOMPARE(list->item(1)->text(), w->PersonName(20) + "(44)");

        BoxAnswerer boxes;
        // Text that does not parse is refused with a message and stores nothing.
        type(w.get(), "Edit_ForceRelation", "x1");
        click(w.get(), "Button_ForceRelation");
        QCOMPARE(boxes.log.texts, QStringList{"'x1' is not a valid integer value"});
        QCOMPARE(w->image().Relation[3][1], std::uint8_t(44));
    }

    // Arrow keys load a row just as a click does. Row 1 after force 0 is force 1, with
    // Relation[0][1] = 1 and the alliance checked.
    void relationKeyShowsRow() {
        auto w = world();
        auto* list = Find<QListWidget>(w.get(), "ListBox_ForceRelation");
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(w->state().RelationRow, 1);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ForceRelation")->text(), QStringLiteral("1"));
        QVERIFY(Find<QCheckBox>(w.get(), "CB_Ally")->isChecked());
    }

    // On the force list a Down key reloads the current force instead of moving. Row 1 stays, and
    // the unconfirmed degree pick 7 is replaced by the stored degree 1, shown as index 2.
    void forceListKeyReloadsWithoutMoving() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 1);
        choose(w.get(), "ComboBox_ForceDegree", 7);
        QTest::keyClick(Find<QListWidget>(w.get(), "ListBox_Force"), Qt::Key_Down);
        QCOMPARE(w->state().ForceRow, 1);
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->currentRow(), 1);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceDegree")->currentIndex(), 2);
    }

    // Friendship sets only force 1's own row, Relation[1][g] for all 50 g, to 255, while
    // Relation[0][1] keeps 1. The edit then shows 255 for the current relation row.
    void friendAndAllyForAll() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 1);  // force 1
        click(w.get(), "Button_AllForceFriend");
        for (int g = 0; g < 50; ++g) QCOMPARE(w->image().Relation[1][g], std::uint8_t(255));
        QCOMPARE(w->image().Relation[0][1], std::uint8_t(1));
        const QString k10 = w->PersonName(10), k20 = w->PersonName(20), k30 = w->PersonName(30);
        auto* list = Find<QListWidget>(w.get(), "ListBox_ForceRelation");
        QCOMPARE(rows(list), (QStringList{k10 + "(255)=同盟=", k20 + "(255)", k30 + "(255)"}));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_ForceRelation")->text(), QStringLiteral("255"));

        // Alliances are set both ways for all 50 slots, empty ones included, but no other pair
        // such as 0 and 3 is touched.
        click(w.get(), "Button_AllForceAlly");
        for (int g = 0; g < 50; ++g) QVERIFY(ally(w->image(), 1, g) && ally(w->image(), g, 1));
        QCOMPARE(w->image().AllyMask[1][6], std::uint8_t(0x03));  // bits 50..55 name no force
        QVERIFY(!ally(w->image(), 0, 3));
        QCOMPARE(rows(list), (QStringList{k10 + "(255)=同盟=", k20 + "(255)=同盟=", k30 + "(255)=同盟="}));
    }

    // With only one force chosen, Button1 refuses and writes nothing.
    void swapColours() {
        auto w = world();
        {
            BoxAnswerer boxes;
            auto before = snapshot(w->image());
            choose(w.get(), "ComboBox_Force1", 0);
            click(w.get(), "Button1");
            QCOMPARE(boxes.log.texts, QStringList{"请选择两个势力"});
            QCOMPARE(boxes.log.titles, QStringList{"交换势力"});
            QVERIFY(same(w->image(), *before));
        }
        // Force2 index 2 is slot 3, because the list skips slot 2. The swap exchanges every record
        // between slots 0 and 3: sovereigns, corps ownership, host and alliances, so force 3's
        // host 1 and force 0's alliance with 1 change places.
        choose(w.get(), "ComboBox_Force2", 2);
        click(w.get(), "Button1");
        const SaveImage& img = w->image();
        QCOMPARE(Sovereign(img, 0), 30);
        QCOMPARE(Sovereign(img, 3), 10);
        QCOMPARE(img.GroupForce[5], std::uint8_t(3));
        QCOMPARE(img.GroupForce[3], std::uint8_t(0));
        QCOMPARE(img.ForceHost[0], std::uint8_t(1));
        QVERIFY(ally(img, 3, 1) && ally(img, 1, 3) && !ally(img, 0, 1));
        QCOMPARE(rows(Find<QListWidget>(w.get(), "ListBox_Force")),
                 (QStringList{w->PersonName(30), w->PersonName(20), w->PersonName(10), "新建"}));
        // Force1 is cleared after a swap. The page still shows row 0, which now holds sovereign
        // 30.
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Force1")->currentIndex(), -1);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceKing")->currentIndex(), 30);
        // Corps 0 still has its leader 10, now as the first corps of force 3.
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Group")->item(0)->text(), w->PersonName(10) + "=1=");
    }

    // Colour index 3 is slot 2. Confirming moves force 3 into empty slot 2 together with its
    // corps, degree, host and relation row, so Relation[2][1] now holds the former Relation[3][1]
    // = 10. The page stays on row 2, now slot 2.
    void colourMovesForce() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 2);
        choose(w.get(), "ComboBox_ForceColor", 3);  // "2"
        click(w.get(), "Btn_MConfirm6");
        const SaveImage& img = w->image();
        QVERIFY(forceExists(img, 2));
        QVERIFY(!forceExists(img, 3));
        QCOMPARE(img.GroupForce[2], std::uint8_t(2));
        QCOMPARE(img.GroupForce[3], std::uint8_t(2));
        QCOMPARE(img.ForceDegree[2], std::uint8_t(3));
        QCOMPARE(img.ForceHost[2], std::uint8_t(1));
        QCOMPARE(img.Relation[2][1], std::uint8_t(10));  // its own row came along
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceColor")->currentText(), QStringLiteral("2"));
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->currentRow(), 2);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceKing")->currentIndex(), 30);
    }

    // Colour index 2 is slot 1, held by force 1. The confirm is refused as a whole, so the degree
    // chosen alongside is not stored either.
    void colourInUseIsRefused() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 2);
        choose(w.get(), "ComboBox_ForceColor", 2);  // "1", force 1 still has corps
        choose(w.get(), "ComboBox_ForceDegree", 1);
        auto before = snapshot(w->image());
        BoxAnswerer boxes;
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(boxes.log.texts, QStringList{"此颜色已经有人使用"});
        QCOMPARE(boxes.log.titles, QStringList{"请换一种颜色"});
        QVERIFY(same(w->image(), *before));
    }

    // 无 as colour means no move, yet the degree still applies, index 1 storing 0.
    void noneColourKeepsOwnColour() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 2);
        choose(w.get(), "ComboBox_ForceColor", 0);
        choose(w.get(), "ComboBox_ForceDegree", 1);
        click(w.get(), "Btn_MConfirm6");
        QVERIFY(forceExists(w->image(), 3));
        QCOMPARE(w->image().ForceDegree[3], std::uint8_t(0));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceColor")->currentText(), QStringLiteral("3"));
    }

    // Index 832 means no sovereign, and confirming deletes force 3. Persons 30, 31 and 32 return
    // to no corps at degree 4, and cities 1 and 2 and fort 4 lose their owner.
    void noSovereignDeletesForce() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 2);
        choose(w.get(), "ComboBox_ForceKing", 832);
        click(w.get(), "Btn_MConfirm6");
        const SaveImage& img = w->image();
        QVERIFY(!forceExists(img, 3));
        for (int p : {30, 31, 32}) {
            QCOMPARE(img.Group[p], std::uint8_t(255));
            QCOMPARE(img.Degree[p], std::uint8_t(4));
        }
        for (int city : {1, 2}) QCOMPARE(img.CityGroup[city], std::uint8_t(255));
        QCOMPARE(img.FortGroup[4], std::uint8_t(255));
        QCOMPARE(rows(Find<QListWidget>(w.get(), "ListBox_Force")),
                 (QStringList{w->PersonName(10), w->PersonName(20), "新建"}));
        // Four corps rows remain, three corps plus 新建, and the corps force chooser lists two
        // forces.
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Group")->count(), 4);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupForce")->count(), 2);
        // The stored row is now the "新建" row.
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->currentRow(), 2);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceKing")->currentIndex(), -1);
    }

    // A new force needs a real sovereign and a colour, and each refusal leaves the image
    // untouched.
    void newForce() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 3);
        BoxAnswerer boxes;
        auto before = snapshot(w->image());
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(boxes.log.texts, QStringList{"请选择君主"});
        choose(w.get(), "ComboBox_ForceKing", 832);
        click(w.get(), "Btn_MConfirm6");
        choose(w.get(), "ComboBox_ForceKing", 50);
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(boxes.log.texts, (QStringList{"请选择君主", "请选择君主", "建立新势力，需选择一种颜色"}));
        QVERIFY(same(w->image(), *before));

        // Colour index 3 puts the force in slot 2 and name index 2 stores 1. Corps slot 4 is the
        // lowest free one (0, 1, 2, 3 and 5 are taken), so it becomes the first corps, led by
        // person 50 at degree 0. The degree combo left at index 0 stores 255, index minus one in a
        // byte.
        choose(w.get(), "ComboBox_ForceColor", 3);  // "2"
        choose(w.get(), "ComboBox_ForceName", 2);
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(boxes.log.texts.size(), 3);
        const SaveImage& img = w->image();
        QVERIFY(forceExists(img, 2));
        QCOMPARE(Sovereign(img, 2), 50);
        QCOMPARE(FirstCorps(img, 2), 4);
        QCOMPARE(img.Group[50], std::uint8_t(4));
        QCOMPARE(img.Degree[50], std::uint8_t(0));
        QCOMPARE(img.ForceName[2], std::uint8_t(1));
        QCOMPARE(img.ForceDegree[2], std::uint8_t(255));
        QCOMPARE(img.ArmyMoney[50], std::uint32_t(0));
        // The new force is shown, and every list knows it.
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->currentRow(), 2);
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->item(2)->text(), w->PersonName(50));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceColor")->currentText(), QStringLiteral("2"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupForce")->count(), 4);
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Group")->count(), 7);
    }

    // Person 30 is listed in corps 3, so only GroupLeader[2] ties 30 to the first corps. Making 32
    // sovereign puts 32 at the head of corps 2 with degree 0, drops 30 to 3, and leaves corps 3's
    // leader 31 alone.
    void sovereignChangeHandsOverFirstCorps() {
        auto w = world([](SaveImage& img) { img.Group[30] = 3; });  // not the first corps
        pickRow(w.get(), "ListBox_Force", 2);
        choose(w.get(), "ComboBox_ForceKing", 32);
        click(w.get(), "Btn_MConfirm6");
        const SaveImage& img = w->image();
        QCOMPARE(img.GroupLeader[2], std::uint16_t(32));
        QCOMPARE(img.GroupLeader[3], std::uint16_t(31));
        QCOMPARE(img.Group[32], std::uint8_t(2));
        QCOMPARE(img.Degree[32], std::uint8_t(0));
        QCOMPARE(img.Degree[30], std::uint8_t(3));
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->item(2)->text(), w->PersonName(32));
    }

    // Renumbering corps 2 to 3 leaves force 3 with no number-1 corps. The force list then shows 无,
    // the sovereign combo shows index 832, and a new sovereign is refused with one message.
    void sovereignChangeWithoutFirstCorps() {
        auto w = world([](SaveImage& img) { img.GroupNo[2] = 3; });  // force 3 has no first corps
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->item(2)->text(), QStringLiteral("无"));
        pickRow(w.get(), "ListBox_Force", 2);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_ForceKing")->currentIndex(), 832);
        choose(w.get(), "ComboBox_ForceKing", 40);
        auto before = snapshot(w->image());
        BoxAnswerer boxes;
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(boxes.log.texts.size(), 1);
        QVERIFY(same(w->image(), *before));
    }

    // Wandering city, money and food are written under sovereign 30: city index 11 stores 10,
    // money -1 stores 0xFFFFFFFF, and the empty food edit keeps 4294967291.
    void wanderingThroughSovereignSlot() {
        auto w = world();
        pickRow(w.get(), "ListBox_Force", 2);
        choose(w.get(), "ComboBox_ForceOutCast", 1);
        choose(w.get(), "ComboBox_OutCastCity", 11);
        type(w.get(), "Edit_OutCastMoney", "-1");
        type(w.get(), "Edit_OutCastFood", "");  // empty: unchanged
        click(w.get(), "Btn_MConfirm6");
        const SaveImage& img = w->image();
        QCOMPARE(img.ForceOutCast[3], std::uint8_t(1));
        QCOMPARE(img.ArmyCity[30], std::uint8_t(10));
        QCOMPARE(img.ArmyMoney[30], std::uint32_t(0xFFFFFFFFu));
        QCOMPARE(img.ArmyFood[30], std::uint32_t(-5));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_OutCastMoney")->text(), QStringLiteral("-1"));

        // A bad number stops the confirm before anything is stored.
        choose(w.get(), "ComboBox_OutCastCity", 0);
        choose(w.get(), "ComboBox_ForceDegree", 8);
        type(w.get(), "Edit_OutCastMoney", "abc");
        type(w.get(), "Edit_OutCastFood", "7");
        BoxAnswerer boxes;
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(boxes.log.texts, QStringList{"'abc' is not a valid integer value"});
        QCOMPARE(w->focusWidget(), Find<QLineEdit>(w.get(), "Edit_OutCastMoney"));
        QCOMPARE(img.ForceDegree[3], std::uint8_t(3));
        QCOMPARE(img.ArmyCity[30], std::uint8_t(10));
        QCOMPARE(img.ArmyFood[30], std::uint32_t(-5));

        // "未知" leaves the city alone.
        type(w.get(), "Edit_OutCastMoney", "");
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(img.ForceDegree[3], std::uint8_t(7));
        QCOMPARE(img.ArmyCity[30], std::uint8_t(10));
        QCOMPARE(img.ArmyFood[30], std::uint32_t(7));
    }

    // Reloading a record and confirming it unchanged must reproduce every byte, for each force row
    // and each corps row, and the corps list keeps its row.
    void untouchedConfirmsChangeNothing() {
        auto w = world();
        for (int row = 0; row < 3; ++row) {
            pickRow(w.get(), "ListBox_Force", row);
            auto before = snapshot(w->image());
            click(w.get(), "Btn_MConfirm6");
            QVERIFY2(same(w->image(), *before), qPrintable(QString("force row %1").arg(row)));
        }
        for (int row = 0; row < 5; ++row) {
            pickRow(w.get(), "ListBox_Group", row);
            auto before = snapshot(w->image());
            click(w.get(), "Btn_MConfirm8");
            QVERIFY2(same(w->image(), *before), qPrintable(QString("corps row %1").arg(row)));
            QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Group")->currentRow(), row);
        }
    }

    // Qt Test runs corpsTargets once per row below. Each row gives a policy combo index and the
    // size of the target list it should produce.
    void corpsTargets_data() {
        QTest::addColumn<int>("policy");
        QTest::addColumn<int>("targets");
        QTest::newRow("无") << 0 << 0;
        QTest::newRow("地方攻略") << 1 << 6;
        QTest::newRow("州攻略") << 2 << 17;
        QTest::newRow("都市功略") << 3 << 50;
        QTest::newRow("势力攻略") << 4 << 3;
        QTest::newRow("领土守备") << 5 << 0;
        QTest::newRow("领土发展") << 6 << 0;
        QTest::newRow("放浪再起") << 7 << 50;
        QTest::newRow("待机") << 8 << 0;
        QTest::newRow("委任") << 9 << 0;
    }
    // Corps 2 starts at policy index 3 with 50 city targets and target 7 chosen.
    void corpsTargets() {
        QFETCH(int, policy);
        QFETCH(int, targets);
        auto w = world();
        pickRow(w.get(), "ListBox_Group", 2);  // corps 2: 都市功略, city 7
        auto* aim = Find<QComboBox>(w.get(), "ComboBox_GroupAim");
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupGuide")->currentIndex(), 3);
        QCOMPARE(aim->count(), 50);
        QCOMPARE(aim->currentIndex(), 7);

        // Index 7 stays chosen only in lists longer than 7. The confirm stores the policy index
        // minus one, with index 0 stored as 255, and target 1 where one was picked, else 255; for
        // example 势力攻略 stores policy 3 and target 1.
        choose(w.get(), "ComboBox_GroupGuide", policy);
        QCOMPARE(aim->count(), targets);
        if (policy == 1) QCOMPARE(entries(aim), entries(Find<QComboBox>(w.get(), "ComboBox_Difang")));
        if (policy == 2) QCOMPARE(entries(aim), entries(Find<QComboBox>(w.get(), "ComboBox_Zhou")));
        if (policy == 4) QCOMPARE(entries(aim), entries(Find<QComboBox>(w.get(), "ComboBox_Force1")));
        // The stored target stays chosen where the new list has it.
        QCOMPARE(aim->currentIndex(), targets > 7 ? 7 : -1);
        if (targets > 1) choose(w.get(), "ComboBox_GroupAim", 1);
        click(w.get(), "Btn_MConfirm8");
        QCOMPARE(w->image().GroupGuide[2], std::uint8_t(policy == 0 ? 255 : policy - 1));
        QCOMPARE(w->image().GroupAim[2], std::uint8_t(targets > 1 ? 1 : 255));
    }

    // Row 4 is corps 5. Moving it to force 1 keeps its number 2, and leader 40 takes corps 5 at
    // degree 1 while the old leader 11 drops to 3. The row stays 4 and is recaptioned with force
    // 1's sovereign.
    void corpsConfirmEditsLeaderAndForce() {
        auto w = world();
        pickRow(w.get(), "ListBox_Group", 4);  // corps 5 of force 0
        choose(w.get(), "ComboBox_GroupForce", 1);
        choose(w.get(), "ComboBox_GroupLeader", 40);
        click(w.get(), "Btn_MConfirm8");
        const SaveImage& img = w->image();
        QCOMPARE(img.GroupForce[5], std::uint8_t(1));
        QCOMPARE(img.GroupLeader[5], std::uint16_t(40));
        QCOMPARE(img.GroupNo[5], std::uint8_t(2));
        QCOMPARE(img.Group[40], std::uint8_t(5));
        QCOMPARE(img.Degree[40], std::uint8_t(1));
        QCOMPARE(img.Degree[11], std::uint8_t(3));
        auto* list = Find<QListWidget>(w.get(), "ListBox_Group");
        QCOMPARE(list->currentRow(), 4);
        QCOMPARE(list->item(4)->text(), w->PersonName(20) + "=2=" + w->PersonName(40));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupLeader")->currentIndex(), 40);
    }

    // Replacing the leader of a first corps changes the force's sovereign: 21 gets degree 0, 20
    // drops to 3, and the force list shows 21.
    void firstCorpsLeaderBecomesSovereign() {
        auto w = world();
        pickRow(w.get(), "ListBox_Group", 1);  // corps 1, first of force 1
        choose(w.get(), "ComboBox_GroupLeader", 21);
        click(w.get(), "Btn_MConfirm8");
        const SaveImage& img = w->image();
        QCOMPARE(img.GroupLeader[1], std::uint16_t(21));
        QCOMPARE(img.Degree[21], std::uint8_t(0));
        QCOMPARE(img.Degree[20], std::uint8_t(3));
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Force")->item(1)->text(), w->PersonName(21));
    }

    // A first corps cannot move to another force; one message, and no byte changes.
    void firstCorpsStaysWithItsForce() {
        auto w = world();
        pickRow(w.get(), "ListBox_Group", 1);
        choose(w.get(), "ComboBox_GroupForce", 0);
        auto before = snapshot(w->image());
        BoxAnswerer boxes;
        click(w.get(), "Btn_MConfirm8");
        QCOMPARE(boxes.log.texts.size(), 1);
        QVERIFY(same(w->image(), *before));
    }

    // Deleting corps 3 hands its city 1, fort 4 and member 32 to force 3's first corps, 2, and
    // leaves the old leader 31 at degree 2. Five rows remain: four corps and 新建.
    void noLeaderDeletesCorps() {
        auto w = world();
        pickRow(w.get(), "ListBox_Group", 3);  // corps 3 of force 3
        choose(w.get(), "ComboBox_GroupLeader", 832);
        click(w.get(), "Btn_MConfirm8");
        const SaveImage& img = w->image();
        QVERIFY(!corpsExists(img, 3));
        QCOMPARE(img.CityGroup[1], std::uint8_t(2));
        QCOMPARE(img.FortGroup[4], std::uint8_t(2));
        QCOMPARE(img.Group[32], std::uint8_t(2));
        QCOMPARE(img.Degree[31], std::uint8_t(2));
        QCOMPARE(Find<QListWidget>(w.get(), "ListBox_Group")->count(), 5);

        // Row 0 is force 0's first corps, and deleting it is refused with the message and title
        // shown.
        pickRow(w.get(), "ListBox_Group", 0);
        choose(w.get(), "ComboBox_GroupLeader", 832);
        auto before = snapshot(w->image());
        BoxAnswerer boxes;
        click(w.get(), "Btn_MConfirm8");
        QCOMPARE(boxes.log.texts, QStringList{"不能删除"});
        QCOMPARE(boxes.log.titles, QStringList{"删除第一军团请直接删除势力"});
        QVERIFY(same(w->image(), *before));
    }

    // Row 5 is 新建: no force, leader 832, policy 0 and an empty target list. A corps needs both a
    // leader and a force, and the two refusals store nothing.
    void newCorps() {
        auto w = world();
        pickRow(w.get(), "ListBox_Group", 5);  // "新建"
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupForce")->currentIndex(), -1);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupLeader")->currentIndex(), 832);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupGuide")->currentIndex(), 0);
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_GroupAim")->count(), 0);
        auto before = snapshot(w->image());
        {
            BoxAnswerer boxes;
            click(w.get(), "Btn_MConfirm8");
            choose(w.get(), "ComboBox_GroupLeader", 33);
            click(w.get(), "Btn_MConfirm8");
            QCOMPARE(boxes.log.texts.size(), 2);
            QVERIFY(same(w->image(), *before));
        }
        // Force index 2 is slot 3 and policy 4 stores 3. The new corps takes free slot 4 with
        // number 3, after force 3's corps 1 and 2, and leader 33 gets degree 1. Rows follow slot
        // order, so it lands at row 4.
        choose(w.get(), "ComboBox_GroupForce", 2);
        choose(w.get(), "ComboBox_GroupGuide", 4);
        choose(w.get(), "ComboBox_GroupAim", 1);
        click(w.get(), "Btn_MConfirm8");
        const SaveImage& img = w->image();
        QCOMPARE(img.GroupForce[4], std::uint8_t(3));
        QCOMPARE(img.GroupNo[4], std::uint8_t(3));
        QCOMPARE(img.GroupLeader[4], std::uint16_t(33));
        QCOMPARE(img.GroupGuide[4], std::uint8_t(3));
        QCOMPARE(img.GroupAim[4], std::uint8_t(1));
        QCOMPARE(img.Group[33], std::uint8_t(4));
        QCOMPARE(img.Degree[33], std::uint8_t(1));
        auto* list = Find<QListWidget>(w.get(), "ListBox_Group");
        QCOMPARE(list->count(), 7);
        QCOMPARE(list->currentRow(), 4);
        QCOMPARE(list->item(4)->text(), w->PersonName(30) + "=3=" + w->PersonName(33));
    }

    // Every free corps slot gets a corps of force 1, numbered c + 2 so no second number 1 appears
    // and led by person 100 + c. With all 50 slots used, the list has no 新建 row.
    void fiftyCorpsFillEveryChooser() {
        auto w = MakeMainWindow();
        const QList<QComboBox*> choosers = corpsChoosers(w.get());
        buildWorld(w->image());
        SaveImage& img = w->image();
        for (int c = 0; c < 50; ++c) {
            if (corpsExists(img, c)) continue;
            img.GroupForce[c] = 1;
            img.GroupNo[c] = std::uint8_t(c + 2);
            img.GroupLeader[c] = std::uint16_t(100 + c);
        }
        w->RefreshAllPages();
        auto* list = Find<QListWidget>(w.get(), "ListBox_Group");
        QCOMPARE(list->count(), 50);
        QVERIFY(!rows(list).contains("新建"));
        // Each chooser holds 无 and then the corps rows, in the same order and with the same
        // captions.
        for (QComboBox* c : choosers) {
            QCOMPARE(c->count(), 51);
            QCOMPARE(c->itemText(0), QStringLiteral("无"));
            QCOMPARE(entries(c).mid(1), rows(list));
        }
        // No corps slot left for the first corps of a new force.
        pickRow(w.get(), "ListBox_Force", 3);
        choose(w.get(), "ComboBox_ForceKing", 60);
        choose(w.get(), "ComboBox_ForceColor", 3);
        auto before = snapshot(w->image());
        BoxAnswerer boxes;
        click(w.get(), "Btn_MConfirm6");
        QCOMPARE(boxes.log.texts.size(), 1);
        QVERIFY(same(w->image(), *before));
    }

    // Six entries: 无 and five corps. The three choosers cover a picked corps, 无, and no choice at
    // all.
    void choosersFollowTheirCorps() {
        auto w = MakeMainWindow();
        const QList<QComboBox*> choosers = corpsChoosers(w.get());
        buildWorld(w->image());
        w->RefreshAllPages();
        QCOMPARE(choosers[0]->count(), 6);
        choosers[0]->setCurrentIndex(5);  // corps 5
        choosers[1]->setCurrentIndex(0);  // 无
        choosers[2]->setCurrentIndex(-1);
        // Corps 3 goes; corps 5 moves up a row and the choosers keep naming it.
        QCOMPARE(DeleteCorps(w->image(), 3), DeleteCorpsResult::Deleted);
        w->document().rebuildCorpsRows();
        QCOMPARE(choosers[0]->count(), 5);
        QCOMPARE(choosers[0]->currentIndex(), 4);
        QCOMPARE(choosers[0]->currentText(), w->CorpsRowText(5));
        QCOMPARE(choosers[1]->currentIndex(), 0);
        QCOMPARE(choosers[2]->currentIndex(), -1);
    }

    // Whatever a damaged file holds, every row and button stays inside the
    // tables (run under the address sanitizer to see it).
    void damagedFileStaysInTables() {
        auto w = MakeMainWindow();
        SaveImage& img = w->image();
        // The fixed seed 4 makes the random image the same on every run. About one byte in seven
        // is forced to 255, the none value, so empty entries occur alongside arbitrary ones.
        std::mt19937 random(4);
        auto* bytes = reinterpret_cast<unsigned char*>(&img);
        for (std::size_t i = 0; i < sizeof img; ++i) bytes[i] = static_cast<unsigned char>(random() % 7 == 0 ? 255 : random());
        img.SpyFlag = false;
        // Number 1 in every third corps slot gives those slots first corps, so some forces are
        // listed despite the noise.
        for (int c = 0; c < 50; c += 3) img.GroupNo[c] = 1;
        w->RefreshAllPages();
        BoxAnswerer boxes;
        auto* forces = Find<QListWidget>(w.get(), "ListBox_Force");
        // Each force row goes through every relation button and a cancel, then is reloaded and
        // confirmed, and each corps row through confirm and cancel. Confirms may be refused; the
        // boxes they raise go to the BoxAnswerer.
        for (int row = 0; row < forces->count(); ++row) {
            pickRow(w.get(), "ListBox_Force", row);
            for (const char* b : {"Button_ForceRelation", "Button_AllForceFriend", "Button_AllForceAlly", "Btn_MCancel6"})
                click(w.get(), b);
            pickRow(w.get(), "ListBox_Force", row);
            click(w.get(), "Btn_MConfirm6");
        }
        auto* corps = Find<QListWidget>(w.get(), "ListBox_Group");
        for (int row = 0; row < corps->count(); ++row) {
            pickRow(w.get(), "ListBox_Group", row);
            click(w.get(), "Btn_MConfirm8");
            click(w.get(), "Btn_MCancel8");
        }
        // Swaps the first and last choosable forces, then checks only that the force list still
        // has a row.
        choose(w.get(), "ComboBox_Force1", 0);
        choose(w.get(), "ComboBox_Force2", Find<QComboBox>(w.get(), "ComboBox_Force2")->count() - 1);
        click(w.get(), "Button1");
        QVERIFY(Find<QListWidget>(w.get(), "ListBox_Force")->count() >= 1);
    }

    // Double-clicking the sovereign label sets lookup mode 11 and opens the search page. Returning
    // to the force page resets the mode to 0, and the leader label uses 12.
    void lookUpLabels() {
        auto w = world();
        QTest::mouseDClick(Find<QLabel>(w.get(), "Label_ForceKing"), Qt::LeftButton);
        QCOMPARE(w->state().LookupMode, 11);
        QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::SearchTab));
        w->ShowPage(TForm_Main::ForceTab);
        QCOMPARE(w->state().LookupMode, 0);
        QTest::mouseDClick(Find<QLabel>(w.get(), "Label_GroupLeader"), Qt::LeftButton);
        QCOMPARE(w->state().LookupMode, 12);
    }

    // The page's minimum size hint must fit within 880 by 600, and a failure reports the actual
    // size.
    void pageFitsItsSpace() {
        auto w = world();
        auto* page = Find<QWidget>(w.get(), "TabSheet5");
        const QSize hint = page->minimumSizeHint();
        QVERIFY2(hint.width() <= 880 && hint.height() <= 600,
                 qPrintable(QString("%1x%2").arg(hint.width()).arg(hint.height())));
    }

    // Editing through the page and saving patches exactly the edited fields.
    void saveWritesOnlyChangedFields() {
        QString path;
        std::unique_ptr<TForm_Main> w;
        {
            BoxAnswerer boxes;
            w = OpenDemo(&path);
            // A demo that fails to load is the fault to report, not a reason to skip.
            QVERIFY2(!w->state().SavePath.isEmpty(), qPrintable(boxes.log.texts.join('|')));
        }
        // The file as first read, kept for a byte-by-byte comparison after saving.
        const auto original = fixtures::ReadBytes(ToPath(path));
        SaveImage& img = w->image();
        // f and g are the first two listed forces and c the first listed corps. Each new value
        // differs from the stored one by flipping between two candidates.
        const int f = forceAtPosition(img, 0);
        const int g = forceAtPosition(img, 1);
        const int c = corpsAtPosition(img, 0);
        QVERIFY(f != kNoForce && g != kNoForce && c != kNoCorps);
        const int newDegree = img.ForceDegree[f] == 2 ? 3 : 2;
        const int newRelation = img.Relation[f][g] == 77 ? 78 : 77;
        const int newGuide = img.GroupGuide[c] == 7 ? 8 : 7;

        // Each combo index is the value plus one. Relation row 1 is force g because relation rows
        // follow the force list.
        w->ShowPage(TForm_Main::ForceTab);
        pickRow(w.get(), "ListBox_Force", 0);
        choose(w.get(), "ComboBox_ForceDegree", newDegree + 1);
        click(w.get(), "Btn_MConfirm6");
        pickRow(w.get(), "ListBox_ForceRelation", 1);
        type(w.get(), "Edit_ForceRelation", QString::number(newRelation));
        click(w.get(), "Button_ForceRelation");
        pickRow(w.get(), "ListBox_Group", 0);
        choose(w.get(), "ComboBox_GroupGuide", newGuide + 1);
        click(w.get(), "Btn_MConfirm8");
        {
            BoxAnswerer boxes;
            w->WriteSaveFile();
            QVERIFY(boxes.log.texts.isEmpty());
        }
        const auto saved = fixtures::ReadBytes(ToPath(path));
        QCOMPARE(saved.size(), original.size());
        // Force records are taken as 66 bytes from offset 1024, with degree at +2, the ally mask
        // at +8 and the relation row at +15; corps records as 11 bytes from 4324, with the policy
        // at +5. With f = 0, g = 1 and c = 0 the expected bytes are 1026, 1040 and 4329.
        std::set<std::size_t> expected{1024u + 66u * f + 2, 1024u + 66u * f + 15 + g, 4324u + 11u * c + 5};
        const bool ally = (original[1024u + 66u * f + 8 + g / 8] >> (g % 8)) & 1;
        QVERIFY2(!ally, "the demo's first two forces are expected not to be allied");
        std::set<std::size_t> changed;
        for (std::size_t i = 0; i < saved.size(); ++i)
            if (saved[i] != original[i]) changed.insert(i);
        // The corps's target byte changes only if the new list lacks the old target.
        changed.erase(4324u + 11u * c + 6);
        QCOMPARE(changed, expected);
        QCOMPARE(int(saved[1024u + 66u * f + 2]), newDegree);
        QCOMPARE(int(saved[1024u + 66u * f + 15 + g]), newRelation);
        QCOMPARE(int(saved[4324u + 11u * c + 5]), newGuide);
    }
};

// QTEST_MAIN creates the application object and runs every private slot in declaration order, with
// each _data slot feeding its test.
QTEST_MAIN(ForcePageTest)
#include "forcepage_test.moc"
