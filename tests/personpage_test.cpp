// The person page: one edit from the list to the file, fill and confirm
// rules, names through the codec, skills, bulk buttons, private troops and
// the portrait picker's hand-back.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QUndoStack>
#include <QtTest>
#include <cstring>
#include <memory>

#include "pages/PersonPage.h"
#include "pages/PersonSearchPage.h"
#include "persons_fixture.h"
#include "picker/Pic.h"
#include "portraits/core/PortraitData.h"
#include "save/ForceOps.h"

using namespace testing_support;
using namespace persons_fixture;

namespace {

// Each wrapper looks up a named child of the window through the fixture's Find as the given widget
// type, so checks read as plain name lookups; press clicks the named button, which runs whatever
// slot is connected to it.
QLineEdit* edit(TForm_Main* w, const char* name) { return Find<QLineEdit>(w, name); }
QComboBox* combo(TForm_Main* w, const char* name) { return Find<QComboBox>(w, name); }
QCheckBox* check(TForm_Main* w, const char* name) { return Find<QCheckBox>(w, name); }
void press(TForm_Main* w, const char* name) { Find<QPushButton>(w, name)->click(); }

// The current person must be set before FillPersonPage, which fills the page's boxes and choosers
// from that person's fields in the image. Cases that write into the image directly call this so
// the page shows their values.
void showPerson(TForm_Main* w, int p) {
    w->state().CurrentPerson = p;
    w->personPage()->FillPersonPage();
}

// A file that cannot be opened reads as an empty array, so a failed read shows up as a byte
// mismatch in the comparisons below.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Skill boxes are named CB_S followed by the byte index b and the bit index k, where k counts from
// the top bit: box (b, k) stands for bit 0x80 >> k of skill byte b. findChild returns null where
// no such box exists, and skillBoxesInBitOrder relies on that to count the boxes.
QCheckBox* skillBox(TForm_Main* w, int b, int k) {
    return w->findChild<QCheckBox*>(QStringLiteral("CB_S%1%2").arg(b).arg(k));
}

}  // namespace

// Each private slot is one QtTest case and builds its own window from the fixture, so no case sees
// another's edits; a slot with a _data twin runs once per row added there, reading the row through
// QFETCH.
class PersonPageTest : public QObject {
    Q_OBJECT
private slots:
    // The user selects person 17 in the list, types 120 for leadership,
    // confirms and saves: byte 37 of the person's record holds 120.
    void oneEditFromEndToEnd() {
        QString path;
        // OpenDemoAnswered puts the opened file's path in path, so the file's bytes can be read
        // before the edit and after the save.
        auto w = OpenDemoAnswered(&path);
        const QByteArray before = readAll(path);
        // 59677 plus 17 records of 87 bytes gives 59677 + 1479 = 61156, the first byte of person
        // 17's record; the leadership byte sits 37 bytes into it.
        const int record = 59677 + 87 * 17;
        // The starting byte must differ from 120, or the later byte checks would pass even if
        // nothing were written.
        QVERIFY(uchar(before[record + 37]) != 120);
        w->ShowPage(TForm_Main::SearchTab);
        ReportList* list = PersonList(w.get());
        // Clicking the row is what makes 17 the current person, and the leadership box must
        // already show the stored byte before the page switch that Btn_Go makes.
        ClickRow(list, list->rowOfCaption(17));
        QCOMPARE(w->state().CurrentPerson, 17);
        QCOMPARE(edit(w.get(), "Edit_MTongshuai")->text(), QString::number(uchar(before[record + 37])));
        press(w.get(), "Btn_Go");
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::PersonTab));
        edit(w.get(), "Edit_MTongshuai")->setText("120");
        // Confirm writes into the image and refreshes the person list, so column 3 of row 17 shows
        // the new leadership before any save.
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(w->image().Tongshuai[17]), 120);
        QCOMPARE(list->cell(list->rowOfCaption(17), 3), QStringLiteral("120"));
        // The answerer records every message box raised from here on; an empty log after
        // WriteSaveFile means the save showed no prompt.
        BoxAnswerer answer;
        w->WriteSaveFile();
        QVERIFY2(answer.log.texts.isEmpty(), qPrintable(answer.log.texts.join('|')));
        const QByteArray after = readAll(path);
        // The save keeps the previous file as a .bak copy whose bytes equal those read before the
        // edit.
        QCOMPARE(readAll(path + ".bak"), before);
        QCOMPARE(int(uchar(after[record + 37])), 120);
        // Building the expected file from the old bytes with one byte changed shows that the save
        // rewrote nothing else.
        QByteArray expected = before;
        expected[record + 37] = char(120);
        QCOMPARE(after, expected);  // every other byte unchanged
    }

    // CampaignWindow opens the fixture campaign with person 17 shown, which this and later cases
    // rely on (the 当前武将：17 title, the stored leadership of 47).
    void controlsAndCaptions() {
        auto w = CampaignWindow();
        QCOMPARE(Find<QGroupBox>(w.get(), "GroupBox_CurPrsn")->title(),
                 QStringLiteral("当前武将：17.") + w->PersonName(17));
        QCOMPARE(Find<QLabel>(w.get(), "Image_Face")->size(), QSize(73, 89));
        // These private-troop confirm, cancel and revive controls exist on the page but stay
        // hidden.
        for (const char* name : {"Edit_Yin", "Label134", "Btn_MConfirm2", "Btn_MCancel2", "Button7"})
            QVERIFY2(Find<QWidget>(w.get(), name)->isHidden(), name);
        // Six choosers are kept disabled with nothing selected; ComboBox3 still carries 11 entries
        // and ComboBox4 none.
        for (const char* name : {"ComboBox1", "ComboBox8", "ComboBox9", "ComboBox2", "ComboBox3", "ComboBox4"}) {
            QVERIFY2(!combo(w.get(), name)->isEnabled(), name);
            QCOMPARE(combo(w.get(), name)->currentIndex(), -1);
        }
        QCOMPARE(combo(w.get(), "ComboBox3")->count(), 11);
        QCOMPARE(combo(w.get(), "ComboBox4")->count(), 0);
        const QList<QPair<const char*, const char*>> groups{{"GroupBox8", "基本"},      {"GroupBox_PrsnGroup", "所属"},
                                                            {"GroupBox10", "关系"},     {"GroupBox_PrsnSkill", "特技"},
                                                            {"GroupBox_PrsnArmy", "私兵"}};
        for (const auto& g : groups) QCOMPARE(Find<QGroupBox>(w.get(), g.first)->title(), QString::fromUtf8(g.second));
        const QList<QPair<const char*, const char*>> buttons{
            {"Btn_MConfirm", "确认修改"},       {"Btn_MCancel", "撤销修改"},        {"Btn_AllSkills", "全部技能"},
            {"Btn_BT", "能力全满"},             {"Btn_AllFriend", "所有亲密度最高"}, {"Button_LongLongLife", "所有武将老不死"},
            {"Btn_MConfirm2", "私兵确认修改"}, {"Btn_MCancel2", "私兵撤消修改"},    {"Button7", "所有武将复活"}};
        for (const auto& b : buttons) QCOMPARE(Find<QPushButton>(w.get(), b.first)->text(), QString::fromUtf8(b.second));
        for (const char* name : {"Label_Family", "Label_Father", "Label_Mother", "Label_Another", "Label_Brother", "Label_Enemy"})
            QCOMPARE(Find<QLabel>(w.get(), name)->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        // The family chooser has one entry more than the 832 persons, while the current-person
        // chooser has exactly one per person, so index 651 there is person 651.
        QCOMPARE(combo(w.get(), "ComboBox_Family")->count(), 833);
        QCOMPARE(combo(w.get(), "ComboBox_CurPrsn")->count(), 832);
        // Cities take entries 0 to 49 and entry 50 is 未知, so a stored city number is also its
        // index (city 49 shows at index 49 in fillRules).
        QCOMPARE(combo(w.get(), "ComboBox_CurCity")->count(), 51);
        QCOMPARE(combo(w.get(), "ComboBox_CurCity")->itemText(50), QStringLiteral("未知"));
        QCOMPARE(combo(w.get(), "ComboBox_HomeCity")->count(), 51);
        QCOMPARE(combo(w.get(), "ComboBox_MDegree")->itemText(5), QStringLiteral("其它"));
        // Troop kinds take 15 entries: 无 at 0, then kind k at index k + 1, as privateTroops shows
        // with kind 3 at index 4.
        QCOMPARE(combo(w.get(), "ComboBox_Bingzhong")->count(), 15);
        QCOMPARE(combo(w.get(), "ComboBox_Bingzhong")->itemText(0), QStringLiteral("无"));
        // The fixed-width choosers of persons are as tall as the page's others.
        const int height = combo(w.get(), "ComboBox_CurCity")->sizeHint().height();
        for (const char* name : {"ComboBox_CurPrsn", "ComboBox_Family", "ComboBox_Enemy"})
            QCOMPARE(combo(w.get(), name)->sizeHint().height(), height);
    }

    // There are six skill bytes of eight bits, but the last byte offers only its two lowest bits
    // (k 6 and 7), so 5 × 8 + 2 = 42 boxes.
    void skillBoxesInBitOrder() {
        auto w = CampaignWindow();
        int count = 0;
        for (int b = 0; b < 6; ++b)
            for (int k = 0; k < 8; ++k) {
                QCheckBox* cb = skillBox(w.get(), b, k);
                QCOMPARE(cb != nullptr, b < 5 || k >= 6);
                if (cb) ++count;
            }
        QCOMPARE(count, 42);
        QCOMPARE(skillBox(w.get(), 0, 7)->text(), QStringLiteral("农业"));
        QCOMPARE(skillBox(w.get(), 0, 0)->text(), QStringLiteral("突击"));
        QCOMPARE(skillBox(w.get(), 5, 6)->text(), QStringLiteral("仙人"));
        QCOMPARE(skillBox(w.get(), 5, 7)->text(), QStringLiteral("医者"));
        // Seven across, six down, as the page shows them.
        auto* grid = qobject_cast<QGridLayout*>(Find<QGroupBox>(w.get(), "GroupBox_PrsnSkill")->layout());
        QVERIFY(grid);
        // The grid lists each byte's boxes from bit 0x01 upward (k from 7 down to 0), byte after
        // byte, seven to a row, so cell (r, c) is slot r*7 + c of byte (r*7 + c) / 8. For example,
        // at(3, 3) is slot 24, the first box of byte 3, which is k 7.
        auto at = [&](int r, int c) { return grid->itemAtPosition(r, c)->widget()->objectName(); };
        QCOMPARE(at(0, 0), QStringLiteral("CB_S07"));
        QCOMPARE(at(0, 6), QStringLiteral("CB_S01"));
        QCOMPARE(at(1, 0), QStringLiteral("CB_S00"));
        QCOMPARE(at(1, 1), QStringLiteral("CB_S17"));
        QCOMPARE(at(3, 3), QStringLiteral("CB_S37"));
        QCOMPARE(at(5, 5), QStringLiteral("CB_S57"));
        QCOMPARE(at(5, 6), QStringLiteral("CB_S56"));

        // Person 30 is seeded with a known pattern, including bits in byte 5 that have no box.
        SaveImage& img = w->image();
        const std::uint8_t bytes[6] = {0x81, 0x40, 0x00, 0x10, 0x02, 0xFD};
        std::memcpy(img.Skills[30], bytes, 6);
        showPerson(w.get(), 30);
        // After the fill, each box must show bit 0x80 >> k of its byte.
        for (int b = 0; b < 6; ++b)
            for (int k = 0; k < 8; ++k)
                if (QCheckBox* cb = skillBox(w.get(), b, k))
                    QCOMPARE(cb->isChecked(), bool(bytes[b] & (0x80 >> k)));
        QVERIFY(skillBox(w.get(), 0, 7)->isChecked());  // 农业 = 0x01
        skillBox(w.get(), 2, 5)->setChecked(true);         // 天文 = byte 2, 0x04
        skillBox(w.get(), 0, 0)->setChecked(false);
        // Confirm rebuilds every byte from the boxes. Byte 0 goes from 0x81 to 0x01 once box (0,
        // 0) is cleared, and byte 2 gains 0x04. Byte 5 goes from 0xFD to 0x01: 0x02 was clear,
        // 0x01 was set, and its six upper bits have no box and come back as zero.
        press(w.get(), "Btn_MConfirm");
        const std::uint8_t expected[6] = {0x01, 0x40, 0x04, 0x10, 0x02, 0x01};  // 0xFC of byte 5 cleared
        for (int b = 0; b < 6; ++b) QCOMPARE(int(img.Skills[30][b]), int(expected[b]));
    }

    // A value an entry names shows that entry; any other value an entry of
    // its own, "（未知：N）" (the person lists, shared by every chooser, show
    // it as their placeholder with nothing chosen).
    void fillRules_data() {
        // The shown column is a chooser index, with -1 meaning nothing chosen; kUnknown lies below
        // -1 and marks rows whose stored value has no entry, so an added （未知：N） entry or
        // placeholder must appear instead.
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("shown");  // kUnknown: an entry of its own
        constexpr int kUnknown = -2;
        // Entry 50 of the city choosers (未知) is shown both for 50 and for 255, while home city 60
        // gets an entry of its own.
        QTest::newRow("current city 49") << "CurCity" << 49 << "ComboBox_CurCity" << 49;
        QTest::newRow("current city 50") << "CurCity" << 50 << "ComboBox_CurCity" << 50;
        QTest::newRow("current city 255") << "CurCity" << 255 << "ComboBox_CurCity" << 50;
        QTest::newRow("home city 255") << "HomeCity" << 255 << "ComboBox_HomeCity" << 50;
        QTest::newRow("home city 60") << "HomeCity" << 60 << "ComboBox_HomeCity" << kUnknown;
        QTest::newRow("degree 4") << "Degree" << 4 << "ComboBox_MDegree" << 4;
        // Degree shows 255 as its entry 5 and entry shows 255 as its entry 4, so the values 9, 4
        // and 200 name nothing.
        QTest::newRow("degree 255") << "Degree" << 255 << "ComboBox_MDegree" << 5;
        QTest::newRow("degree 9") << "Degree" << 9 << "ComboBox_MDegree" << kUnknown;
        QTest::newRow("enter 255") << "Enter" << 255 << "ComboBox_MEnter" << 4;
        QTest::newRow("enter 4") << "Enter" << 4 << "ComboBox_MEnter" << kUnknown;
        QTest::newRow("enter 200") << "Enter" << 200 << "ComboBox_MEnter" << kUnknown;
        QTest::newRow("live 3") << "Live" << 3 << "ComboBox_MLive" << 3;
        QTest::newRow("live 7") << "Live" << 7 << "ComboBox_MLive" << kUnknown;
        QTest::newRow("gender 1") << "Gender" << 1 << "ComboBox_Gender" << 1;
        QTest::newRow("gender 2") << "Gender" << 2 << "ComboBox_Gender" << kUnknown;
        // Father entries 0 to 831 are persons and entry 832 stands for 65535, so a stored 832 is
        // itself unknown.
        QTest::newRow("father 831") << "Father" << 831 << "ComboBox_Father" << 831;
        QTest::newRow("father 65535") << "Father" << 65535 << "ComboBox_Father" << 832;
        QTest::newRow("father 832") << "Father" << 832 << "ComboBox_Father" << kUnknown;
        QTest::newRow("enemy 900") << "Enemy" << 900 << "ComboBox_Enemy" << kUnknown;
        // The corps chooser puts 无 for 255 at index 0 and then lists only corps in use. With corps
        // 1 free, corps 0 is index 1 and corps 2 is index 2.
        QTest::newRow("corps none") << "Group" << 255 << "ComboBox_MGroup" << 0;
        QTest::newRow("first corps") << "Group" << 0 << "ComboBox_MGroup" << 1;
        QTest::newRow("corps after a free slot") << "Group" << 2 << "ComboBox_MGroup" << 2;
        // A corps that names no corps shows which, so that 无 can be chosen.
        QTest::newRow("corps in a free slot") << "Group" << 1 << "ComboBox_MGroup" << kUnknown;
        QTest::newRow("corps 50") << "Group" << 50 << "ComboBox_MGroup" << kUnknown;
        QTest::newRow("corps 254") << "Group" << 254 << "ComboBox_MGroup" << kUnknown;
    }
    void fillRules() {
        QFETCH(QString, field);
        QFETCH(int, stored);
        QFETCH(QString, control);
        QFETCH(int, shown);
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        // Person 40 is used so that the final switch to person 17 lands on a different person.
        const int p = 40;
        // Only the field named by the row is overwritten; father and enemy are 16 bits wide, the
        // rest 8.
        if (field == "CurCity") img.CurCity[p] = std::uint8_t(stored);
        else if (field == "HomeCity") img.HomeCity[p] = std::uint8_t(stored);
        else if (field == "Degree") img.Degree[p] = std::uint8_t(stored);
        else if (field == "Enter") img.Enter[p] = std::uint8_t(stored);
        else if (field == "Live") img.Live[p] = std::uint8_t(stored);
        else if (field == "Gender") img.Gender[p] = std::uint8_t(stored);
        else if (field == "Father") img.Father[p] = std::uint16_t(stored);
        else if (field == "Enemy") img.Enemy[p] = std::uint16_t(stored);
        else if (field == "Group") img.Group[p] = std::uint8_t(stored);
        showPerson(w.get(), p);
        QComboBox* c = w->findChild<QComboBox*>(control);
        // Rows with a real index are compared directly; only kUnknown rows go on to the
        // unknown-entry checks.
        if (shown >= -1) {
            QCOMPARE(c->currentIndex(), shown);
            return;
        }
        const QString unknown = QStringLiteral("（未知：%1）").arg(stored);
        // Editable choosers are the person lists shared by several choosers, so an unknown value
        // appears as the line edit's placeholder with no index chosen. The other choosers append
        // it as their last item and select it.
        if (c->isEditable()) {  // a person list
            QCOMPARE(c->currentIndex(), -1);
            QCOMPARE(c->lineEdit()->placeholderText(), unknown);
        } else {
            QCOMPARE(c->currentIndex(), c->count() - 1);
            QCOMPARE(c->currentText(), unknown);
        }
        // Another person shows its own value: the entry of its own is gone.
        showPerson(w.get(), 17);
        // Showing person 17, whose value has an entry, must remove the added （未知：N） item again.
        QVERIFY(c->findText(unknown) < 0);
    }

    void confirmRules() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        const int p = 40;
        // Named values (home city 7, mother 5) are mixed with values no entry names (city 60,
        // degree 200, entry 9, live 30, gender 2, father 900, corps slot 1).
        img.CurCity[p] = 60;
        img.HomeCity[p] = 7;
        img.Degree[p] = 200;
        img.Enter[p] = 9;
        img.Live[p] = 30;
        img.Gender[p] = 2;
        img.Father[p] = 900;
        img.Mother[p] = 5;
        img.Group[p] = 1;  // a free corps slot
        showPerson(w.get(), p);
        // Untouched: every chooser keeps the value it was filled with, named
        // by an entry or not.
        const auto before = std::make_unique<SaveImage>(img);
        // A confirm with no chooser touched must leave every byte of the image as the heap copy
        // holds it, unknown values included.
        press(w.get(), "Btn_MConfirm");
        QVERIFY(std::memcmp(before.get(), &img, sizeof img) == 0);
        QCOMPARE(int(img.Live[p]), 30);
        QCOMPARE(int(img.Group[p]), 1);
        // Chosen on purpose, an entry writes the value it stands for.
        Choose(combo(w.get(), "ComboBox_MLive"), 4);  // 不登场
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(img.Live[p]), 255);

        Choose(combo(w.get(), "ComboBox_CurCity"), 12);
        // Home-city entry 50 writes 255 and mother entry 832 writes 65535.
        Choose(combo(w.get(), "ComboBox_HomeCity"), 50);
        Choose(combo(w.get(), "ComboBox_MDegree"), 2);
        Choose(combo(w.get(), "ComboBox_MEnter"), 1);
        Choose(combo(w.get(), "ComboBox_MLive"), 0);
        Choose(combo(w.get(), "ComboBox_Gender"), 1);
        Choose(combo(w.get(), "ComboBox_Mother"), 832);
        Choose(combo(w.get(), "ComboBox_Brother"), 0);
        // The corps list holds 无, each corps in use, and the added entry for slot 1. A choice
        // there maps back from list position to corps number: position 2 is corps 2, because slot
        // 1 is not listed.
        auto* group = combo(w.get(), "ComboBox_MGroup");
        // 无, the corps, and the free slot the person names, shown as unknown.
        QCOMPARE(group->count(), 1 + corpsInUse(img) + 1);
        QCOMPARE(group->currentText(), QStringLiteral("（未知：1）"));
        Choose(group, 2);  // the second corps listed: corps 2
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(img.CurCity[p]), 12);
        QCOMPARE(int(img.HomeCity[p]), 255);
        QCOMPARE(int(img.Degree[p]), 2);
        QCOMPARE(int(img.Enter[p]), 1);
        QCOMPARE(int(img.Live[p]), 0);
        QCOMPARE(int(img.Gender[p]), 1);
        QCOMPARE(int(img.Mother[p]), 65535);
        QCOMPARE(int(img.Brother[p]), 0);
        QCOMPARE(int(img.Group[p]), 2);
        // Current-city entry 50 (未知) leaves the stored 12 as it was, unlike home city 50 above,
        // which wrote 255; corps index 0 writes 255.
        Choose(combo(w.get(), "ComboBox_CurCity"), 50);
        Choose(group, 0);
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(img.CurCity[p]), 12);
        QCOMPARE(int(img.Group[p]), 255);
    }

    // A number is stored at the field's width when the field can take it
    // (a negative one as its two's complement, which the page then shows);
    // anything else refuses the whole confirm, naming the field and its range.
    void numbersStoredOrRefused_data() {
        // Byte fields accept -128 to 255 and 16-bit fields -32768 to 65535. A negative value is
        // stored as its two's complement, so -5 becomes 256 - 5 = 251, and -1 becomes 255 in a
        // byte or 65535 in a 16-bit field.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");    // -1: refused
        QTest::addColumn<QString>("message");
        QTest::newRow("leadership 300") << "Edit_MTongshuai" << "300" << -1 << "统率：300 超出范围（-128～255）";
        QTest::newRow("leadership 255") << "Edit_MTongshuai" << "255" << 255 << "";
        QTest::newRow("might -5") << "Edit_MWuli" << "-5" << 251 << "";
        QTest::newRow("closeness -1") << "Edit_MFriend" << "-1" << 255 << "";
        QTest::newRow("closeness -129") << "Edit_MFriend" << "-129" << -1 << "亲密度：-129 超出范围（-128～255）";
        QTest::newRow("loyalty 256") << "Edit_MZhongcheng" << "256" << -1 << "忠诚：256 超出范围（-128～255）";
        QTest::newRow("story -1") << "Edit_MStory" << "-1" << 65535 << "";
        QTest::newRow("portrait 70000") << "Edit_MFace" << "70000" << -1 << "头像：70000 超出范围（-32768～65535）";
        QTest::newRow("fame 65536") << "Edit_MShengwang" << "65536" << -1 << "声望：65536 超出范围（-32768～65535）";
        // A leading plus sign is accepted.
        QTest::newRow("service start") << "Edit_MShiguan" << "+190" << 190 << "";
        QTest::newRow("troops 70000") << "Edit_Bingshu" << "70000" << -1 << "私兵·数量：70000 超出范围（-32768～65535）";
    }
    void numbersStoredOrRefused() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, stored);
        QFETCH(QString, message);
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        const auto before = std::make_unique<SaveImage>(img);
        // Zhili is typed in a box earlier than the one under test, so a refusal must drop this
        // earlier edit too, and an accepted confirm must store it.
        edit(w.get(), "Edit_MZhili")->setText("77");  // an earlier box, stored only with the rest
        w->findChild<QLineEdit*>(box)->setText(text);
        BoxAnswerer answer;
        press(w.get(), "Btn_MConfirm");
        // Picks the field behind the box under test, read as an int; any box not listed falls to
        // Shiguan.
        const int value = box == "Edit_MTongshuai"    ? img.Tongshuai[17]
                          : box == "Edit_MWuli"       ? img.Wuli[17]
                          : box == "Edit_MFriend"     ? img.Friend[17]
                          : box == "Edit_MZhongcheng" ? img.Zhongcheng[17]
                          : box == "Edit_MStory"      ? img.Story[17]
                          : box == "Edit_MFace"       ? img.Face[17]
                          : box == "Edit_MShengwang"  ? img.Shengwang[17]
                          : box == "Edit_Bingshu"     ? img.Bingshu[17]
                                                      : img.Shiguan[17];
        // A refusal shows exactly one message naming the field and its range, leaves every image
        // byte unchanged, puts focus in the offending box with its text kept, and records no undo
        // step.
        if (stored < 0) {
            QCOMPARE(answer.log.texts, QStringList{message});
            QVERIFY(std::memcmp(before.get(), &img, sizeof(SaveImage)) == 0);
            QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>(box));
            QCOMPARE(w->findChild<QLineEdit*>(box)->text(), text);
            QVERIFY(!w->document().undoStack()->canUndo());
        } else {
            QVERIFY2(answer.log.texts.isEmpty(), qPrintable(answer.log.texts.join('|')));
            QCOMPARE(value, stored);
            QCOMPARE(int(img.Zhili[17]), 77);
            // The box shows what was stored.
            QCOMPARE(w->findChild<QLineEdit*>(box)->text(), QString::number(stored));
        }
    }

    // An emptied number box is skipped, so the stored fixture values stay: 17 × 7 = 119 for Gongji
    // and 237 for the death year.
    void emptyNumberLeavesField() {
        auto w = CampaignWindow();
        edit(w.get(), "Edit_MGongji")->clear();
        edit(w.get(), "Edit_MDeadYear")->clear();
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(w->image().Gongji[17]), 17 * 7);
        QCOMPARE(int(w->image().DeadYear[17]), 237);
    }

    // Changes of every kind are made around the bad box: numbers before and after it, a degree
    // chosen, all skills set, and the troop kind cleared from its stored 2.
    void badNumberStopsConfirm() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        img.Bingzhong[17] = 2;
        showPerson(w.get(), 17);
        edit(w.get(), "Edit_MStory")->setText("1");
        edit(w.get(), "Edit_MMeili")->setText("2");
        edit(w.get(), "Edit_MWuli")->setText("1e2");
        edit(w.get(), "Edit_MZhongcheng")->setText("3");
        Choose(combo(w.get(), "ComboBox_MDegree"), 4);
        press(w.get(), "Btn_AllSkills");
        Choose(combo(w.get(), "ComboBox_Bingzhong"), 0);
        const auto before = std::make_unique<SaveImage>(img);
        BoxAnswerer answer;
        press(w.get(), "Btn_MConfirm");
        // The message quotes the text as typed; 1e2 is refused rather than read as 100.
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("'1e2' is not a valid integer value")});
        // Whole or nothing: not the choosers, not the boxes before the bad one.
        QVERIFY(std::memcmp(before.get(), &img, sizeof(SaveImage)) == 0);
        QCOMPARE(w->focusWidget(), edit(w.get(), "Edit_MWuli"));
        QVERIFY(!w->document().undoStack()->canUndo());
    }

    // Tab walks the page's text boxes in the order they are laid out: the
    // names, the basic values row by row, the membership, the compatibility,
    // the private troops.
    void tabFollowsTheLayout() {
        auto w = CampaignWindow();
        QWidget* page = Find<QWidget>(w.get(), "TabSheet2");
        QStringList order;
        QWidget* start = Find<QWidget>(w.get(), "ComboBox_CurPrsn");
        // The walk starts after the current-person chooser and follows nextInFocusChain until it
        // wraps back. It keeps only visible Edit_ line edits on TabSheet2, so hidden boxes such as
        // Edit_Yin and widgets of other pages drop out.
        for (QWidget* x = start->nextInFocusChain(); x != start; x = x->nextInFocusChain())
            if (qobject_cast<QLineEdit*>(x) && page->isAncestorOf(x) && x->isVisibleTo(page) &&
                x->objectName().startsWith(QLatin1String("Edit_")))
                order << x->objectName();
        const QStringList expected{
            "Edit_Xing",      "Edit_Ming",       "Edit_Zi",         "Edit_MStory",    "Edit_MFace",
            "Edit_MTongshuai", "Edit_MWuli",     "Edit_MZhili",     "Edit_MZhengzhi", "Edit_MMeili",
            "Edit_MXiangxing", "Edit_MShengwang", "Edit_MEnterYear", "Edit_MBornYear", "Edit_MDeadYear",
            "Edit_MGongji",   "Edit_MShiguan",   "Edit_MZhongcheng", "Edit_MFriend",  "Edit_Bingshu",
            "Edit_Jingyan",   "Edit_Shiqi"};
        QCOMPARE(order, expected);
    }

    // Persons 760 and above have short records: corps, skills, troops, brother, enemy, the two
    // ability buttons and the name boxes are disabled for them, while 759 keeps them all.
    void specialPersonsLackFields() {
        auto w = CampaignWindow();
        const char* const main[] = {"ComboBox_MGroup", "GroupBox_PrsnSkill", "GroupBox_PrsnArmy", "ComboBox_Brother",
                                    "ComboBox_Enemy",  "Btn_AllSkills",      "Btn_BT"};
        for (int p : {759, 760, 831}) {
            showPerson(w.get(), p);
            for (const char* name : main) QCOMPARE(Find<QWidget>(w.get(), name)->isEnabled(), p < 760);
            for (const char* name : {"Edit_Xing", "Edit_Ming", "Edit_Zi"})
                QCOMPARE(edit(w.get(), name)->isEnabled(), p < 760);
        }
        // Fields the short record lacks are not offered, and nothing typed
        // into them reaches the image (no save would keep it).
        const int leadership = w->image().Tongshuai[831];
        // The leadership box is disabled for person 831, and typing into it anyway must not change
        // the value read above.
        QVERIFY(!edit(w.get(), "Edit_MTongshuai")->isEnabled());
        edit(w.get(), "Edit_MTongshuai")->setText("88");
        edit(w.get(), "Edit_MGongji")->setText("5");
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(w->image().Tongshuai[831]), leadership);
        // The name boxes of a short-record person stay empty.
        QCOMPARE(edit(w.get(), "Edit_Xing")->text(), QString());
    }

    // Only persons 650 to 759 have name fields, found at index p - 650 (650 is 0, 700 is 50, 651
    // is 1); persons outside that range show empty, disabled name boxes.
    void namesOnlyForNewPersons() {
        auto w = CampaignWindow();
        for (int p : {0, 649, 760}) {
            showPerson(w.get(), p);
            for (const char* name : {"Edit_Xing", "Edit_Ming", "Edit_Zi"}) {
                QCOMPARE(edit(w.get(), name)->text(), QString());
                QVERIFY(!edit(w.get(), name)->isEnabled());
            }
        }
        showPerson(w.get(), 650);
        QCOMPARE(edit(w.get(), "Edit_Xing")->text(), QStringLiteral("袁"));
        QCOMPARE(edit(w.get(), "Edit_Ming")->text(), QStringLiteral("大"));
        QCOMPARE(edit(w.get(), "Edit_Zi")->text(), QString());
        QVERIFY(edit(w.get(), "Edit_Xing")->isEnabled());
    }

    // Two characters or up to four letters fit a name field; the 玥 row stores GBK bytes because
    // its character has no game code.
    void namesThroughTheCodec_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("two characters") << "诸葛";
        QTest::newRow("one character") << "关";
        QTest::newRow("four letters") << "Abcd";
        QTest::newRow("letter and character") << "A张";
        QTest::newRow("GBK beyond GB2312") << "玥";  // AB 68: no game code, stored as its GBK bytes
        QTest::newRow("empty") << "";
    }
    void namesThroughTheCodec() {
        QFETCH(QString, typed);
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        // Person 700's Zi field is filled with 0x7A and cut after two bytes, so it shows zz, and
        // the confirm must rewrite it as those two bytes followed by zeros.
        std::memset(img.Zi[50], 0x7A, kNameFieldSize);  // no zero byte at all
        img.Zi[50][2] = 0;
        showPerson(w.get(), 700);
        edit(w.get(), "Edit_Ming")->setText(typed);
        BoxAnswerer answer;
        press(w.get(), "Btn_MConfirm");
        QVERIFY2(answer.log.texts.isEmpty(), qPrintable(answer.log.texts.join('|')));
        // StoredName is the fixture's expected field bytes for the typed text, the empty row
        // included.
        QCOMPARE(fieldBytes(img.Ming[50]), StoredName(typed));
        // A name's bytes, then zeros to the end of the field.
        QCOMPARE(fieldBytes(img.Zi[50]), QByteArray("zz\0\0\0", 5));
        // And back: the page shows the stored name again.
        showPerson(w.get(), 0);
        showPerson(w.get(), 700);
        // Showing person 0 and then 700 again refills the boxes from the image, so this checks
        // that the stored bytes decode back to the typed text.
        QCOMPARE(edit(w.get(), "Edit_Ming")->text(), typed);
    }

    void gameTextBytesOfAKnownCharacter() {
        auto w = CampaignWindow();
        showPerson(w.get(), 700);
        edit(w.get(), "Edit_Xing")->setText(QStringLiteral("关"));
        press(w.get(), "Btn_MConfirm");
        // 关 is B9 D8 in GB2312 and 8A D6 in game text (the first of its two entries).
        QCOMPARE(fieldBytes(w->image().Xing[50]), QByteArray("\x8A\xD6\0\0\0", 5));
        // Person 701's surname gets the other game code directly, and decoding must still give 关.
        std::memcpy(w->image().Xing[51], "\xE8\x90\0\0\0", 5);  // its second game code
        showPerson(w.get(), 701);
        QCOMPARE(edit(w.get(), "Edit_Xing")->text(), QStringLiteral("关"));
    }

    void namesRefused_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::newRow("three characters") << "Edit_Xing" << "诸葛亮" << "姓";
        QTest::newRow("five letters") << "Edit_Ming" << "abcde" << "名";
        QTest::newRow("letters and characters") << "Edit_Zi" << "abc关" << "字";
        QTest::newRow("no GBK code") << "Edit_Ming" << "가" << "名";
        QTest::newRow("outside the BMP") << "Edit_Zi" << "\U0001F600" << "字";
    }
    void namesRefused() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        showPerson(w.get(), 651);
        // Person 651 uses name index 1; its three name fields are kept to show that none of them
        // changes.
        const QByteArray names[3] = {fieldBytes(img.Xing[1]), fieldBytes(img.Ming[1]), fieldBytes(img.Zi[1])};
        // Other changes on the page are not stored either.
        edit(w.get(), "Edit_MTongshuai")->setText("1");
        // When another box is under test, a valid surname is typed alongside it, and leadership
        // changes too; the refusal must drop both.
        if (box != "Edit_Xing") edit(w.get(), "Edit_Xing")->setText(QStringLiteral("刘"));
        w->findChild<QLineEdit*>(box)->setText(typed);
        BoxAnswerer answer;
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(answer.log.texts.size(), 1);
        const QString text = answer.log.texts.first();
        // The single message names the field and states both limits, two characters or four
        // letters.
        QVERIFY2(text.contains(field) && text.contains(QStringLiteral("两个汉字")) &&
                     text.contains(QStringLiteral("四个字母")),
                 qPrintable(text));
        QCOMPARE(fieldBytes(img.Xing[1]), names[0]);
        QCOMPARE(fieldBytes(img.Ming[1]), names[1]);
        QCOMPARE(fieldBytes(img.Zi[1]), names[2]);
        // 30 + 651 % 70 = 30 + 21 = 51 is the fixture leadership of person 651, unchanged by the
        // refused confirm.
        QCOMPARE(int(img.Tongshuai[651]), 30 + 651 % 70);
    }

    void untouchedOverlongNameIsKept() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        // Five bytes with no zero fill the whole name field of person 710 (index 60).
        std::memcpy(img.Xing[60], "abcde", 5);  // a stored name with no zero byte
        showPerson(w.get(), 710);
        QCOMPARE(edit(w.get(), "Edit_Xing")->text(), QStringLiteral("abcde"));
        BoxAnswerer answer;
        // Left untouched, the overlong stored name passes the confirm without a message and is
        // kept byte for byte.
        press(w.get(), "Btn_MConfirm");
        QVERIFY(answer.log.texts.isEmpty());
        QCOMPARE(fieldBytes(img.Xing[60]), QByteArray("abcde", 5));
        // Typed anew, the same text is refused.
        edit(w.get(), "Edit_Xing")->setText(QStringLiteral("abcdef"));
        press(w.get(), "Btn_MConfirm");
        // The log was empty before, so one entry means the retyped six-letter name raised the
        // refusal.
        QCOMPARE(answer.log.texts.size(), 1);
    }

    // A confirmed name shows at once in the list and every person chooser,
    // goes back with 撤销, and is what the file holds and a reload shows.
    void newNamesReachListsAtOnceAndAfterReload() {
        QString path;
        auto w = OpenDemoAnswered(&path);
        BoxAnswerer answer;
        RejectDialogs(answer);
        showPerson(w.get(), 700);
        ReportList* list = PersonList(w.get());
        // Column 1 of the person list holds the full name.
        const QString old = list->cell(list->rowOfCaption(700), 1);
        QVERIFY(old != QStringLiteral("诸葛果"));
        edit(w.get(), "Edit_Xing")->setText(QStringLiteral("诸葛"));
        edit(w.get(), "Edit_Ming")->setText(QStringLiteral("果"));
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(list->cell(list->rowOfCaption(700), 1), QStringLiteral("诸葛果"));
        // Father chooser entries read number, dot, name, and index 700 is person 700.
        QCOMPARE(combo(w.get(), "ComboBox_Father")->itemText(700), QStringLiteral("700.诸葛果"));
        // Undo and redo go through the document and must restore and then reapply the name in both
        // the list and the chooser.
        w->document().undo();
        QCOMPARE(list->cell(list->rowOfCaption(700), 1), old);
        QCOMPARE(combo(w.get(), "ComboBox_Father")->itemText(700), QStringLiteral("700.") + old);
        w->document().redo();
        QCOMPARE(list->cell(list->rowOfCaption(700), 1), QStringLiteral("诸葛果"));
        w->WriteSaveFile();
        const QByteArray bytes = readAll(path);
        // 116227 plus 50 records of 285 bytes is 116227 + 14250 = 130477, the record of name index
        // 50 (person 700). The surname sits 106 bytes in and the given name 5 bytes later, each 5
        // bytes long.
        const int record = 116227 + 285 * 50;
        QCOMPARE(bytes.mid(record + 106, 5), StoredName(QStringLiteral("诸葛")));
        QCOMPARE(bytes.mid(record + 111, 5), StoredName(QStringLiteral("果")));
        // After R1Click, the list and the chooser still show the new name, matching what the file
        // holds.
        w->R1Click();
        QCOMPARE(list->cell(list->rowOfCaption(700), 1), QStringLiteral("诸葛果"));
        QCOMPARE(combo(w.get(), "ComboBox_Father")->itemText(700), QStringLiteral("700.诸葛果"));
    }

    void abilityButtonsAndCancel() {
        auto w = CampaignWindow();
        // Btn_BT sets the five ability boxes to 99 and fame to 51, and Btn_AllSkills checks every
        // skill box. Both touch only the page until a confirm, as the stored 47 below shows.
        press(w.get(), "Btn_BT");
        for (const char* name : {"Edit_MTongshuai", "Edit_MWuli", "Edit_MZhili", "Edit_MZhengzhi", "Edit_MMeili"})
            QCOMPARE(edit(w.get(), name)->text(), QStringLiteral("99"));
        QCOMPARE(edit(w.get(), "Edit_MShengwang")->text(), QStringLiteral("51"));
        press(w.get(), "Btn_AllSkills");
        for (int b = 0; b < 6; ++b)
            for (int k = 0; k < 8; ++k)
                if (QCheckBox* cb = skillBox(w.get(), b, k)) QVERIFY(cb->isChecked());
        QCOMPARE(int(w->image().Tongshuai[17]), 47);  // nothing stored yet
        // Cancel refills the page from the image, so leadership is back to 47 and box (0, 0) is
        // cleared.
        press(w.get(), "Btn_MCancel");
        QCOMPARE(edit(w.get(), "Edit_MTongshuai")->text(), QStringLiteral("47"));
        QVERIFY(!skillBox(w.get(), 0, 0)->isChecked());
        press(w.get(), "Btn_BT");
        press(w.get(), "Btn_AllSkills");
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(w->image().Meili[17]), 99);
        // With every box checked, bytes 0 to 4 become 0xFF and byte 5 gets only its two boxed
        // bits, 0x02 | 0x01 = 0x03.
        for (int b = 0; b < 5; ++b) QCOMPARE(int(w->image().Skills[17][b]), 0xFF);
        QCOMPARE(int(w->image().Skills[17][5]), 0x03);
    }

    // 撤销修改 forgets typing even where it left a box as it was: a number
    // typed back to the stored one keeps no undo of its own (so Ctrl+Z goes
    // to the document), and a chooser shows its entry, not a typed fragment.
    void cancelForgetsTypingThatChangedNothing() {
        auto w = CampaignWindow();
        QLineEdit* tongshuai = edit(w.get(), "Edit_MTongshuai");
        QCOMPARE(tongshuai->text(), QStringLiteral("47"));
        tongshuai->selectAll();
        // Retyping the same digits leaves the text equal but gives the box an undo history of its
        // own.
        QTest::keyClicks(tongshuai, QStringLiteral("47"));
        QCOMPARE(tongshuai->text(), QStringLiteral("47"));
        QVERIFY(tongshuai->isUndoAvailable());
        QComboBox* father = combo(w.get(), "ComboBox_Father");
        const QString entry = father->currentText();
        father->lineEdit()->selectAll();
        // Typing into the editable father chooser replaces its text with a fragment that names no
        // entry.
        QTest::keyClicks(father->lineEdit(), QStringLiteral("12"));
        QCOMPARE(father->currentText(), QStringLiteral("12"));
        // Cancel must clear the box's undo history and modified flag and put the chooser back on
        // the entry it showed.
        press(w.get(), "Btn_MCancel");
        QCOMPARE(tongshuai->text(), QStringLiteral("47"));
        QVERIFY(!tongshuai->isUndoAvailable());
        QVERIFY(!tongshuai->isModified());
        QCOMPARE(father->currentText(), entry);
    }

    void bulkButtonsWriteEveryPerson() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        showPerson(w.get(), 5);
        // Btn_AllFriend and Button_LongLongLife write into the image for every one of the 832
        // persons, setting closeness to 255 and the death year to 9999, and the shown person's
        // boxes follow.
        press(w.get(), "Btn_AllFriend");
        QCOMPARE(edit(w.get(), "Edit_MFriend")->text(), QStringLiteral("255"));
        press(w.get(), "Button_LongLongLife");
        QCOMPARE(edit(w.get(), "Edit_MDeadYear")->text(), QStringLiteral("9999"));
        for (int p = 0; p < 832; ++p) {
            QCOMPARE(int(img.Friend[p]), 255);
            QCOMPARE(int(img.DeadYear[p]), 9999);
        }
        // The list shows it at once; "撤销修改" does not bring the old values back.
        ReportList* list = PersonList(w.get());
        // Columns 10 and 21 of the list hold closeness and death year; row 400 stands for any
        // person other than the one shown.
        QCOMPARE(list->cell(list->rowOfCaption(400), 10), QStringLiteral("255"));
        QCOMPARE(list->cell(list->rowOfCaption(400), 21), QStringLiteral("9999"));
        // The bulk values are already stored, so cancel refills them rather than the old ones, and
        // a later confirm keeps them.
        press(w.get(), "Btn_MCancel");
        QCOMPARE(edit(w.get(), "Edit_MDeadYear")->text(), QStringLiteral("9999"));
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(img.Friend[5]), 255);
    }

    void privateTroops() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        img.Bingzhong[40] = 3;
        img.Bingshu[40] = 1200;
        img.Jingyan[40] = 300;
        img.Shiqi[40] = 80;
        // 0x85 sets bits 0x01, 0x04 and 0x80. Box CB_SBi stands for bit 1 << (i - 1), so SB1 and
        // SB3 show checked, and 0x80 has no box.
        img.Weapons[40] = 0x85;
        img.Bingzhong[41] = 14;
        showPerson(w.get(), 40);
        // Kind 3 shows at index 4, one past 无.
        QCOMPARE(combo(w.get(), "ComboBox_Bingzhong")->currentIndex(), 4);
        QCOMPARE(edit(w.get(), "Edit_Bingshu")->text(), QStringLiteral("1200"));
        QCOMPARE(edit(w.get(), "Edit_Jingyan")->text(), QStringLiteral("300"));
        QCOMPARE(edit(w.get(), "Edit_Shiqi")->text(), QStringLiteral("80"));
        const bool bits[7] = {true, false, true, false, false, false, false};
        for (int i = 0; i < 7; ++i)
            QCOMPARE(check(w.get(), qPrintable(QStringLiteral("CB_SB%1").arg(i + 1)))->isChecked(), bits[i]);
        QVERIFY(!check(w.get(), "CB_SBAll")->isChecked());

        // CB_SBAll checks all seven boxes at once, and a second click clears them.
        auto* all = check(w.get(), "CB_SBAll");
        all->click();
        for (int i = 1; i <= 7; ++i) QVERIFY(check(w.get(), qPrintable(QStringLiteral("CB_SB%1").arg(i)))->isChecked());
        all->click();
        for (int i = 1; i <= 7; ++i) QVERIFY(!check(w.get(), qPrintable(QStringLiteral("CB_SB%1").arg(i)))->isChecked());
        check(w.get(), "CB_SB7")->setChecked(true);
        QCOMPARE(int(img.Weapons[40]), 0x85);  // nothing stored before the confirm

        edit(w.get(), "Edit_Bingshu")->setText("4464");
        edit(w.get(), "Edit_Shiqi")->setText("44");
        // The emptied experience box keeps 300, kind index 14 stores 13, and weapons become SB7's
        // 0x40 plus the kept 0x80, which is 0xC0.
        edit(w.get(), "Edit_Jingyan")->clear();
        Choose(combo(w.get(), "ComboBox_Bingzhong"), 14);
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(int(img.Bingzhong[40]), 13);
        QCOMPARE(int(img.Bingshu[40]), 4464);
        QCOMPARE(int(img.Jingyan[40]), 300);
        QCOMPARE(int(img.Shiqi[40]), 44);
        QCOMPARE(int(img.Weapons[40]), 0xC0);  // bit 7 has no box: kept

        Choose(combo(w.get(), "ComboBox_Bingzhong"), 0);
        // Btn_MConfirm2 stores the troop fields: index 0 (无) writes 255.
        Find<QPushButton>(w.get(), "Btn_MConfirm2")->click();
        QCOMPARE(int(img.Bingzhong[40]), 255);
        edit(w.get(), "Edit_Bingshu")->setText("5");
        // Btn_MCancel2 refills the troop boxes from the image, bringing back 4464.
        Find<QPushButton>(w.get(), "Btn_MCancel2")->click();
        QCOMPARE(edit(w.get(), "Edit_Bingshu")->text(), QStringLiteral("4464"));

        showPerson(w.get(), 41);  // a kind of 14 or more, not 255, is a value of its own
        QCOMPARE(combo(w.get(), "ComboBox_Bingzhong")->currentText(),
                 QStringLiteral("（未知：%1）").arg(w->image().Bingzhong[41]));
    }

    void chooserSelectsPerson() {
        auto w = CampaignWindow();
        // Choosing index 651 makes person 651 current and refills the page; 王张 and 1651 are the
        // fixture's name and story value for that person.
        Choose(combo(w.get(), "ComboBox_CurPrsn"), 651);
        QCOMPARE(w->state().CurrentPerson, 651);
        QCOMPARE(Find<QGroupBox>(w.get(), "GroupBox_CurPrsn")->title(), QStringLiteral("当前武将：651.王张"));
        QCOMPARE(edit(w.get(), "Edit_Ming")->text(), QStringLiteral("张"));
        QCOMPARE(edit(w.get(), "Edit_MStory")->text(), QStringLiteral("1651"));
    }

    void portraitPickerHandsBackNumber_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("face");
        // The picker hands back a slot, and PortraitNumber maps it to the number put in the box:
        // 130 becomes 131 and 1540 becomes 1593. A cancelled picker leaves the stored 17.
        QTest::newRow("slot 130 is portrait 131") << 130 << "131";
        QTest::newRow("slot 1540 is portrait 1593") << 1540 << "1593";
        QTest::newRow("cancelled") << -1 << "17";
    }
    void portraitPickerHandsBackNumber() {
        QFETCH(int, slot);
        QFETCH(QString, face);
        auto w = CampaignWindow();
        BoxAnswerer answer;
        int opened = 0;
        // The answerer's hook runs for each dialog opened; for the picker, it sets the chosen slot
        // and accepts, or rejects when the slot is -1.
        answer.onDialog = [&](QWidget* dlg) {
            if (auto* pic = qobject_cast<TfrmPic*>(dlg)) {
                ++opened;
                pic->ChosenSlot = slot;
                if (slot >= 0) pic->accept();
                else pic->reject();
            }
        };
        // A click on the portrait label opens the picker exactly once.
        QTest::mouseClick(Find<QLabel>(w.get(), "Image_Face"), Qt::LeftButton);
        QCOMPARE(opened, 1);
        QCOMPARE(edit(w.get(), "Edit_MFace")->text(), face);
        // A pick fills the box only: 确认修改 stores it with the rest of the
        // page, 撤销修改 takes it back.
        QCOMPARE(w->document().undoStack()->count(), 0);
        QCOMPARE(int(w->image().Face[17]), 17);
        if (slot >= 0) {
            QCOMPARE(QString::number(PortraitNumber(slot)), face);
            // hasUnconfirmedEdits reports the picked number until a cancel or confirm clears it.
            QVERIFY(w->personPage()->hasUnconfirmedEdits());
            press(w.get(), "Btn_MCancel");
            QCOMPARE(edit(w.get(), "Edit_MFace")->text(), QStringLiteral("17"));
            QTest::mouseClick(Find<QLabel>(w.get(), "Image_Face"), Qt::LeftButton);
            // The second click reopens the picker with the same hook, so the same slot is picked
            // again before the confirm.
            press(w.get(), "Btn_MConfirm");
            QCOMPARE(QString::number(w->image().Face[17]), face);
            QCOMPARE(w->document().undoStack()->count(), 1);
            // One confirm makes one undo step, labelled with the person's number and name.
            QCOMPARE(w->document().undoStack()->undoText(), QStringLiteral("确认修改：武将 17.") + w->PersonName(17));
        }
        QVERIFY(!w->personPage()->hasUnconfirmedEdits());
    }

    // The picker opens where the person is: the page of the face in the
    // 头像 box (stored or typed), that portrait selected and marked; a click
    // on it hands it back.
    void pickerOpensAtThePersonsFace_data() {
        // pageStart is the slot shown first on the picker page that holds the selected portrait.
        QTest::addColumn<int>("face");       // stored
        QTest::addColumn<QString>("typed");  // into 头像 first; empty: left as filled
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("pageStart");
        QTest::newRow("own portrait") << 767 << "" << "767" << 714;
        // A stored 130 opens at 131 and 2000 at 1594; a typed 200 wins over the stored 17, and
        // text with no number falls back to the stored 300.
        QTest::newRow("a gap: the picture it shows") << 130 << "" << "131" << 126;
        QTest::newRow("above the last: the last") << 2000 << "" << "1594" << 1533;
        QTest::newRow("typed, not confirmed") << 17 << "200" << "200" << 189;
        QTest::newRow("no number in the box: the stored face") << 300 << "x" << "300" << 294;
    }
    void pickerOpensAtThePersonsFace() {
        QFETCH(int, face);
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        QFETCH(int, pageStart);
        auto w = CampaignWindow();
        w->image().Face[17] = std::uint16_t(face);
        showPerson(w.get(), 17);
        if (!typed.isEmpty()) edit(w.get(), "Edit_MFace")->setText(typed);
        QString box;
        int start = -1;
        bool marked = false;
        BoxAnswerer answer;
        answer.onDialog = [&](QWidget* dlg) {
            auto* pic = qobject_cast<TfrmPic*>(dlg);
            if (!pic) return;
            box = Find<QLineEdit>(pic, "Edit1")->text();
            start = pic->PageStart;
            // The box's number is turned into a slot. The last slot is the separate imgEgg cell;
            // any other slot is an Image cell numbered from 1 within the page.
            const int s = PortraitSlot(box.toInt());
            QWidget* cell = s == kPortraitSlots - 1 ? Find<QWidget>(pic, "imgEgg")
                                                    : Find<QWidget>(pic, QStringLiteral("Image%1").arg(s - start + 1).toLatin1().constData());
            auto* mark = Find<QLabel>(pic, "Label_Selection");
            // The selection label counts as marking the cell when it is visible and centred on
            // that cell.
            marked = !mark->isHidden() && mark->geometry().center() == cell->geometry().center();
            // The last slot is not clicked here, so the picker is rejected; any other cell is
            // clicked to hand its portrait back.
            if (s == kPortraitSlots - 1) pic->reject();
            else QTest::mouseClick(cell, Qt::LeftButton);
        };
        QTest::mouseClick(Find<QLabel>(w.get(), "Image_Face"), Qt::LeftButton);
        QCOMPARE(box, selected);
        QCOMPARE(start, pageStart);
        QVERIFY(marked);
        // Only a clicked portrait reaches the 头像 box, so the 1594 row leaves the box unchecked.
        if (selected != "1594") QCOMPARE(edit(w.get(), "Edit_MFace")->text(), selected);
    }

    // Who uses a portrait, as the picker opened from the page marks it: every
    // person 0..831 counts (800 among them), a gap face counts for the
    // picture it shows, and 只看未使用的 hides the portraits so used.
    void pickerMarksEveryUser() {
        auto w = CampaignWindow();
        SaveImage& img = w->image();
        // Every person gets 1000, so 1200 and 131 are used only by the persons set next, and 1201
        // by no one.
        for (int p = 0; p < kPersonCount; ++p) img.Face[p] = 1000;
        img.Face[800] = 1200;  // used by person 800 alone
        img.Face[5] = 130;     // a gap: shows 131's picture
        // RefreshAllPages rebuilds the pages from the changed image before the picker opens.
        w->RefreshAllPages();
        QString used1200, used131, unused1201;
        bool hidden1200 = false, hidden1201 = true;
        BoxAnswerer answer;
        answer.onDialog = [&](QWidget* dlg) {
            auto* pic = qobject_cast<TfrmPic*>(dlg);
            if (!pic) return;
            // cell finds the Image label of portrait n on the picker's current page, going through
            // its slot.
            auto cell = [pic](int n) { return Find<QLabel>(pic, QStringLiteral("Image%1").arg(PortraitSlot(n) - pic->PageStart + 1).toLatin1().constData()); };
            // Typing a number and calling Button1Click moves the picker to that portrait's page,
            // so cell can reach it.
            Find<QLineEdit>(pic, "Edit1")->setText("1200");
            pic->Button1Click();
            used1200 = cell(1200)->toolTip();
            unused1201 = cell(1201)->toolTip();
            // With only-unused on, the used 1200 is hidden and the unused 1201 stays visible.
            Find<QCheckBox>(pic, "CB_UnusedOnly")->setChecked(true);
            hidden1200 = cell(1200)->isHidden();
            hidden1201 = cell(1201)->isHidden();
            Find<QCheckBox>(pic, "CB_UnusedOnly")->setChecked(false);
            Find<QLineEdit>(pic, "Edit1")->setText("131");
            pic->Button1Click();
            used131 = cell(131)->toolTip();
            pic->reject();
        };
        QTest::mouseClick(Find<QLabel>(w.get(), "Image_Face"), Qt::LeftButton);
        QCOMPARE(used1200, w->PersonName(800) + QStringLiteral(" 使用"));
        QCOMPARE(unused1201, QString());
        QVERIFY(hidden1200);
        QVERIFY(!hidden1201);
        QCOMPARE(used131, w->PersonName(5) + QStringLiteral(" 使用"));
        // The document's one answer: by the number whose picture is shown.
        const QMap<int, QStringList> users = w->document().portraitUsers(5);
        // The call with 5 yields neither 130 nor 131 as a key.
        QVERIFY(!users.contains(130) && !users.contains(131));
        // A face of 2000 counts as a use of 1594, and every other person holds 1000, 1200 or 130,
        // so person 6 is its only user.
        img.Face[6] = 2000;
        QCOMPARE(w->document().portraitUsers().value(1594), QStringList{w->PersonName(6)});
    }

    void portraitAbove1593ShowsTheLast() {
        auto w = CampaignWindow();
        // A face above 1593 stays as stored in the box while the label draws portrait 1594; the
        // picture is compared only when a portrait archive is loaded.
        w->image().Face[30] = 2000;
        showPerson(w.get(), 30);
        QCOMPARE(edit(w.get(), "Edit_MFace")->text(), QStringLiteral("2000"));
        auto* image = Find<QLabel>(w.get(), "Image_Face");
        QVERIFY(!image->isHidden());
        if (w->portraitArchive()) {
            QLabel reference;
            QVERIFY(w->DrawPortrait(1594, &reference));
            QCOMPARE(image->pixmap().toImage(), reference.pixmap().toImage());
        }
    }
};

// QTEST_MAIN supplies main with an application object, and the moc include builds the Q_OBJECT
// class defined in this .cpp file.
QTEST_MAIN(PersonPageTest)
#include "personpage_test.moc"
