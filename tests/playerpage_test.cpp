// The player page: fill, confirm, the calendar, "全满", "回到剧本开始", the
// player chooser and its portrait, and the spy flag reaching the save.
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <QtTest>
#include <cstring>
#include <memory>

#include "fixtures/SaveBuilder.h"
#include "widgets/PageCommon.h"
#include "pages/PersonPage.h"
#include "pages/PlayerPage.h"
#include "persons_fixture.h"

using namespace testing_support;
using namespace persons_fixture;

namespace {

// The thirteen experience boxes in the order of the image's Exp array. The fill test pairs
// kExpBoxes[i] with Exp[i], and storedOrRefused reads Exp[0] for Edit_ExpNongye and Exp[12] for
// Edit_ExpShuizhan, so reordering this list breaks both.
const char* const kExpBoxes[13] = {"Edit_ExpNongye",   "Edit_ExpShangye",  "Edit_ExpXiugai", "Edit_ExpJimou",
                                   "Edit_ExpDiebao",   "Edit_ExpJishu",    "Edit_ExpZhian",  "Edit_ExpXianshu",
                                   "Edit_ExpJiusheng", "Edit_ExpGongbing", "Edit_ExpBubing", "Edit_ExpQibing",
                                   "Edit_ExpShuizhan"};
// The nine battle-record boxes, in the same order as the pointers records() returns, so index i
// names the same field in both.
const char* const kRecordBoxes[9] = {"Edit_BatHuishu", "Edit_BatShengli", "Edit_BatLiansheng",
                                     "Edit_FitHuishu", "Edit_FitShengli", "Edit_FitLiansheng",
                                     "Edit_QurHuishu", "Edit_QurShengli", "Edit_QurLiansheng"};

// Lets loops set and compare nine separately named fields by index. The pointers point into the
// image passed in, so records(*before, i) reads the saved copy and records(w->image(), i) reads
// the live image. i must be 0 to 8.
std::int32_t* records(SaveImage& img, int i) {
    std::int32_t* const r[9] = {&img.BatHuishu, &img.BatShengli, &img.BatLiansheng,
                                &img.FitHuishu, &img.FitShengli, &img.FitLiansheng,
                                &img.QurHuishu, &img.QurShengli, &img.QurLiansheng};
    return r[i];
}

// A distinct value for each field, so a box showing the wrong field is caught. 2927 eighths is 365
// whole days plus 7 dropped eighths; from a start of 1 1 this shows as 185 1 6. Money is negative
// so the signed display is tested, experience runs from 100 to 112 and the records from 1000 to
// 9000.
void setGameState(SaveImage& img) {
    img.ElapsedTime = 2927;
    img.Money = -5;
    img.ChenQing = 7;
    for (int i = 0; i < 13; ++i) img.Exp[i] = std::uint16_t(100 + i);
    for (int i = 0; i < 9; ++i) *records(img, i) = 1000 * (i + 1);
}

QLineEdit* edit(TForm_Main* w, const char* name) { return Find<QLineEdit>(w, name); }
void press(TForm_Main* w, const char* name) { Find<QPushButton>(w, name)->click(); }

// An unreadable or missing file gives an empty array, so a missing .bak fails the comparison
// instead of the open.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Each test builds its own campaign window from the fixture. BoxAnswerer answers the message boxes
// a confirm raises and records their texts, so "nothing was said" is checked as an empty log.
class PlayerPageTest : public QObject {
    Q_OBJECT
private slots:
    // After FillPlayerPage every box reflects the image. The player combo has 832 persons with the
    // stored player 17 current, and state().ChosenPlayer matches it. The hidden, disabled name
    // combo has one extra entry, 无, at index 832.
    void fillShowsGameState() {
        auto w = CampaignWindow();
        setGameState(w->image());
        w->playerPage()->FillPlayerPage();
        QCOMPARE(Find<QGroupBox>(w.get(), "GroupBox_Player")->title(),
                 QStringLiteral("玩家控制武将17.") + w->PersonName(17));
        auto* player = Find<QComboBox>(w.get(), "ComboBox_Player");
        QCOMPARE(player->count(), 832);
        QCOMPARE(player->currentIndex(), 17);
        QCOMPARE(player->maxVisibleItems(), 25);
        QCOMPARE(w->state().ChosenPlayer, 17);
        QCOMPARE(edit(w.get(), "Edit_Year")->text(), QStringLiteral("185"));
        QCOMPARE(edit(w.get(), "Edit_Month")->text(), QStringLiteral("1"));
        QCOMPARE(edit(w.get(), "Edit_Day")->text(), QStringLiteral("6"));
        QCOMPARE(edit(w.get(), "Edit_Money")->text(), QStringLiteral("-5"));
        QCOMPARE(edit(w.get(), "Edit_ChenQing")->text(), QStringLiteral("7"));
        for (int i = 0; i < 13; ++i) QCOMPARE(edit(w.get(), kExpBoxes[i])->text(), QString::number(100 + i));
        for (int i = 0; i < 9; ++i) QCOMPARE(edit(w.get(), kRecordBoxes[i])->text(), QString::number(1000 * (i + 1)));
        QVERIFY(!Find<QCheckBox>(w.get(), "CheckBox_Spy")->isChecked());

        auto* names = Find<QComboBox>(w.get(), "ComboBox_Name");
        QVERIFY(!names->isEnabled());
        QVERIFY(names->isHidden());
        QCOMPARE(names->count(), 833);
        QCOMPARE(names->itemText(832), QStringLiteral("无"));
        QCOMPARE(names->itemText(650), QStringLiteral("袁大"));
        QCOMPARE(Find<QLabel>(w.get(), "Image_Player")->size(), QSize(73, 89));
        QCOMPARE(Find<QLabel>(w.get(), "Label61")->text(), QString::fromUtf8(ui::kConfirmHint));
        auto* hint = Find<QLabel>(w.get(), "Label14");
        QCOMPARE(hint->text(), QString::fromUtf8(ui::kPickHint));
        QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(128, 0, 128));
        QCOMPARE(Find<QLabel>(w.get(), "Label_Player")->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    }

    // The counter counts eighths of a day, and the calendar has 30-day months and 360-day years.
    // 2920/8 = 365 days = 360 + 5, giving 185 1 6. An input of -8 is one day back from 184 1 1,
    // giving 183 12 30. An input of 7 is under a day and changes nothing. A start of 3 10 plus
    // 200/8 = 25 days shows day 35, with no carry into month 4.
    void dateFromCounter_data() {
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<QString>("date");
        QTest::newRow("start") << 1 << 1 << 0 << "184 1 1";
        QTest::newRow("365 days") << 1 << 1 << 2920 << "185 1 6";
        QTest::newRow("low bits dropped") << 1 << 1 << 7 << "184 1 1";
        QTest::newRow("negative") << 1 << 1 << -8 << "183 12 30";
        QTest::newRow("late start not folded") << 3 << 10 << 200 << "184 3 35";
    }
    // Btn_Cancel refills the page from the image, which is how the edited start and counter reach
    // the boxes.
    void dateFromCounter() {
        QFETCH(int, startMonth);
        QFETCH(int, startDay);
        QFETCH(int, elapsed);
        QFETCH(QString, date);
        auto w = CampaignWindow();
        w->image().StartMonth = std::uint8_t(startMonth);
        w->image().StartDay = std::uint8_t(startDay);
        w->image().ElapsedTime = elapsed;
        press(w.get(), "Btn_Cancel");
        const QString shown = edit(w.get(), "Edit_Year")->text() + ' ' + edit(w.get(), "Edit_Month")->text() +
                              ' ' + edit(w.get(), "Edit_Day")->text();
        QCOMPARE(shown, date);
    }

    // The inverse of the calendar above: ((year-184)*360 + (month-1)*30 + (day-1)) * 8. For 190 13
    // 40 that is (2160 + 360 + 39) * 8 = 20472. Months over 12 and days over 30 are taken as
    // offsets, not refused.
    void counterFromDate_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("elapsed");
        QTest::newRow("start date") << "184" << "1" << "1" << 0;
        QTest::newRow("a year and five days") << "185" << "1" << "6" << 2920;
        QTest::newRow("month 13 day 40") << "190" << "13" << "40" << 20472;
        QTest::newRow("month 14 day 45") << "184" << "14" << "45" << (13 * 30 + 44) * 8;
    }
    // The empty log proves no message box was raised, so out-of-range months and days pass
    // silently.
    void counterFromDate() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        QFETCH(int, elapsed);
        auto w = CampaignWindow();
        edit(w.get(), "Edit_Year")->setText(year);
        edit(w.get(), "Edit_Month")->setText(month);
        edit(w.get(), "Edit_Day")->setText(day);
        BoxAnswerer answer;
        press(w.get(), "Btn_Confirm");
        QVERIFY2(answer.log.texts.isEmpty(), qPrintable(answer.log.texts.join('|')));
        QCOMPARE(w->image().ElapsedTime, elapsed);
    }

    // Date boxes that still show the counter's date keep the counter whole
    // (no change of 时间 the player never made); a typed date is computed.
    void untouchedConfirmKeepsTheCounter() {
        // Untouched boxes show 185 1 6, which would compute to 2920, yet the counter keeps 2927.
        // The confirm pushes no undo step and leaves no unconfirmed edits. Once day 7 is typed,
        // the date is computed as 2920 + 8.
        auto w = CampaignWindow();
        setGameState(w->image());
        w->playerPage()->FillPlayerPage();
        const auto before = std::make_unique<SaveImage>(w->image());
        BoxAnswerer answer;
        press(w.get(), "Btn_Confirm");
        QVERIFY(answer.log.texts.isEmpty());
        const SaveImage& img = w->image();
        QCOMPARE(img.ElapsedTime, 2927);
        QVERIFY(!w->document().undoStack()->canUndo());
        QVERIFY(!w->playerPage()->hasUnconfirmedEdits());
        edit(w.get(), "Edit_Day")->setText("7");
        QVERIFY(w->playerPage()->hasUnconfirmedEdits());
        press(w.get(), "Btn_Confirm");
        QCOMPARE(img.ElapsedTime, 2920 + 8);
        QCOMPARE(int(img.Player), 17);
        QCOMPARE(img.Money, -5);
        QCOMPARE(int(img.ChenQing), 7);
        for (int i = 0; i < 13; ++i) QCOMPARE(img.Exp[i], before->Exp[i]);
        for (int i = 0; i < 9; ++i) QCOMPARE(*records(w->image(), i), *records(*before, i));
        QVERIFY(!img.SpyFlag);
    }

    // Rows refused as 无效时间: year 0, an empty month, and a negative day. Unlike the non-numeric
    // month in badDateNumberStopsBeforeDate, an empty month gives this message rather than the
    // integer error.
    void invalidDate_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("day");
        QTest::newRow("year 0") << "0" << "5" << "5";
        QTest::newRow("empty month") << "190" << "" << "5";
        QTest::newRow("negative day") << "190" << "5" << "-1";
    }
    // A date refused with 无效时间 leaves the counter at 12345. The money and spy flag typed alongside
    // it are still stored.
    void invalidDate() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, day);
        auto w = CampaignWindow();
        w->image().ElapsedTime = 12345;
        edit(w.get(), "Edit_Year")->setText(year);
        edit(w.get(), "Edit_Month")->setText(month);
        edit(w.get(), "Edit_Day")->setText(day);
        edit(w.get(), "Edit_Money")->setText("777");
        Find<QCheckBox>(w.get(), "CheckBox_Spy")->setChecked(true);
        BoxAnswerer answer;
        press(w.get(), "Btn_Confirm");
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("无效时间")});
        QCOMPARE(w->image().ElapsedTime, 12345);
        // The rest of the page is confirmed all the same.
        QCOMPARE(w->image().Money, 777);
        QVERIFY(w->image().SpyFlag);
    }

    // Btn_TimeBack only fills the boxes with the scenario's start date; the counter changes on
    // confirm, and that date computes to 0.
    void timeBackThenConfirmStoresZero() {
        auto w = CampaignWindow();
        w->image().StartYear = 190;
        w->image().StartMonth = 4;
        w->image().StartDay = 12;
        w->image().ElapsedTime = 5000;
        press(w.get(), "Btn_TimeBack");
        QCOMPARE(edit(w.get(), "Edit_Year")->text(), QStringLiteral("190"));
        QCOMPARE(edit(w.get(), "Edit_Month")->text(), QStringLiteral("4"));
        QCOMPARE(edit(w.get(), "Edit_Day")->text(), QStringLiteral("12"));
        QCOMPARE(w->image().ElapsedTime, 5000);  // nothing stored yet
        press(w.get(), "Btn_Confirm");
        QCOMPARE(w->image().ElapsedTime, 0);
    }

    // Button2 fills money 888888, 陈情 0, every experience 9999, every record 99 and the spy flag.
    // It leaves the date and the chosen player (40) as they were, and the image changes only on
    // confirm.
    void fillAllThenConfirm() {
        auto w = CampaignWindow();
        setGameState(w->image());
        w->playerPage()->FillPlayerPage();
        Choose(Find<QComboBox>(w.get(), "ComboBox_Player"), 40);
        press(w.get(), "Button2");
        QCOMPARE(edit(w.get(), "Edit_Money")->text(), QStringLiteral("888888"));
        QCOMPARE(edit(w.get(), "Edit_ChenQing")->text(), QStringLiteral("0"));
        QCOMPARE(edit(w.get(), "Edit_Year")->text(), QStringLiteral("185"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Player")->currentIndex(), 40);
        QVERIFY(Find<QCheckBox>(w.get(), "CheckBox_Spy")->isChecked());
        QCOMPARE(w->image().Money, -5);  // the boxes only, until confirmed
        press(w.get(), "Btn_Confirm");
        const SaveImage& img = w->image();
        QCOMPARE(img.Money, 888888);
        QCOMPARE(int(img.ChenQing), 0);
        for (int i = 0; i < 13; ++i) QCOMPARE(int(img.Exp[i]), 9999);
        for (int i = 0; i < 9; ++i) QCOMPARE(*records(w->image(), i), 99);
        QVERIFY(img.SpyFlag);
        QCOMPARE(int(img.Player), 40);
    }

    // Stored at the field's width (a negative number as its two's complement,
    // which the box then shows), or refused whole with the field's range.
    void storedOrRefused_data() {
        // Ranges follow the field width. 陈情 is one byte and takes -128 to 255, so -56 is stored as
        // 256 - 56 = 200. Experience is 16 bits and takes -32768 to 65535, so -1 becomes 65535. On
        // refused rows the stored column is never read.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("message");  // empty: stored
        QTest::newRow("陈情 300") << "Edit_ChenQing" << "300" << qint64(7) << "陈情：300 超出范围（-128～255）";
        QTest::newRow("陈情 -56") << "Edit_ChenQing" << "-56" << qint64(200) << "";
        QTest::newRow("experience 70000") << "Edit_ExpShuizhan" << "70000" << qint64(-1)
                                          << "经验·水战：70000 超出范围（-32768～65535）";
        QTest::newRow("experience -1") << "Edit_ExpNongye" << "-1" << qint64(65535) << "";
        QTest::newRow("money -5") << "Edit_Money" << "-5" << qint64(-5) << "";
        QTest::newRow("record max") << "Edit_QurLiansheng" << "2147483647" << qint64(2147483647) << "";
    }
    // A refusal leaves the whole image byte-identical (checked with memcmp) and puts focus on the
    // offending box. A stored value is read back from its field, and the box is refilled with it,
    // so "-56" then shows "200".
    void storedOrRefused() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(qint64, stored);
        QFETCH(QString, message);
        auto w = CampaignWindow();
        const auto before = std::make_unique<SaveImage>(w->image());
        w->findChild<QLineEdit*>(box)->setText(text);
        BoxAnswerer answer;
        press(w.get(), "Btn_Confirm");
        const SaveImage& img = w->image();
        if (!message.isEmpty()) {
            QCOMPARE(answer.log.texts, QStringList{message});
            QVERIFY(std::memcmp(before.get(), &img, sizeof(SaveImage)) == 0);
            QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>(box));
            return;
        }
        // Picks the field by box name; the final branch serves the "record max" row.
        const qint64 value = box == "Edit_ChenQing"      ? img.ChenQing
                             : box == "Edit_ExpShuizhan" ? img.Exp[12]
                             : box == "Edit_ExpNongye"   ? img.Exp[0]
                             : box == "Edit_Money"       ? img.Money
                                                         : img.QurLiansheng;
        QCOMPARE(value, stored);
        QCOMPARE(w->findChild<QLineEdit*>(box)->text(), QString::number(stored));
    }

    // A non-integer in one experience box stops the whole confirm. The chosen player 33, the
    // Button2 values and the typed day 7 all stay unstored, and focus moves to the bad box.
    void badNumberStopsConfirm() {
        auto w = CampaignWindow();
        setGameState(w->image());
        w->playerPage()->FillPlayerPage();
        Choose(Find<QComboBox>(w.get(), "ComboBox_Player"), 33);
        press(w.get(), "Button2");
        edit(w.get(), "Edit_ExpJimou")->setText("99x");
        edit(w.get(), "Edit_Day")->setText("7");
        const SaveImage& img = w->image();
        const auto before = std::make_unique<SaveImage>(img);
        BoxAnswerer answer;
        press(w.get(), "Btn_Confirm");
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("'99x' is not a valid integer value")});
        // Whole or nothing: not the player, the date, the flag or the boxes before.
        QVERIFY(std::memcmp(before.get(), &img, sizeof(SaveImage)) == 0);
        QCOMPARE(w->focusWidget(), edit(w.get(), "Edit_ExpJimou"));
    }

    // A non-integer month gives the integer message, not 无效时间. Unlike a refused date in
    // invalidDate, it stops the money, the spy flag and the player too.
    void badDateNumberStopsBeforeDate() {
        auto w = CampaignWindow();
        setGameState(w->image());
        w->playerPage()->FillPlayerPage();
        Choose(Find<QComboBox>(w.get(), "ComboBox_Player"), 33);
        edit(w.get(), "Edit_Month")->setText("二");
        edit(w.get(), "Edit_Money")->setText("1");
        Find<QCheckBox>(w.get(), "CheckBox_Spy")->setChecked(true);
        BoxAnswerer answer;
        press(w.get(), "Btn_Confirm");
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("'二' is not a valid integer value")});
        QCOMPARE(int(w->image().Player), 17);
        QCOMPARE(w->image().ElapsedTime, 2927);
        QVERIFY(!w->image().SpyFlag);
        QCOMPARE(w->image().Money, -5);
    }

    // Choosing in the combo sets ChosenPlayer at once, but the stored player and the group title
    // change only on confirm. Cancel puts the combo back on the stored player, and after a confirm
    // it shows the new one.
    void chooserAndCancel() {
        auto w = CampaignWindow();
        auto* group = Find<QGroupBox>(w.get(), "GroupBox_Player");
        auto* player = Find<QComboBox>(w.get(), "ComboBox_Player");
        const QString caption = group->title();
        Choose(player, 30);
        QCOMPARE(w->state().ChosenPlayer, 30);
        QCOMPARE(group->title(), caption);
        QCOMPARE(int(w->image().Player), 17);
        press(w.get(), "Btn_Cancel");
        QCOMPARE(player->currentIndex(), 17);
        QCOMPARE(w->state().ChosenPlayer, 17);
        Choose(player, 30);
        press(w.get(), "Btn_Confirm");
        QCOMPARE(int(w->image().Player), 30);
        // The page shows what was stored.
        QCOMPARE(group->title(), QStringLiteral("玩家控制武将30.") + w->PersonName(30));
        press(w.get(), "Btn_Cancel");
        QCOMPARE(group->title(), QStringLiteral("玩家控制武将30.") + w->PersonName(30));
    }

    // Face 1594 hides the picture because there is no portrait above 1593, while face 1593 draws
    // the same pixels as DrawPortrait. The pixel checks run only when an archive is loaded.
    void portraitFollowsChosenPerson() {
        auto w = CampaignWindow();
        w->image().Face[30] = 1594;
        w->image().Face[31] = 1593;
        auto* image = Find<QLabel>(w.get(), "Image_Player");
        auto* player = Find<QComboBox>(w.get(), "ComboBox_Player");
        QVERIFY(!image->isHidden());
        if (w->portraitArchive()) QVERIFY(!image->pixmap().isNull());
        Choose(player, 30);  // no portrait above 1593
        QVERIFY(image->isHidden());
        Choose(player, 31);
        QVERIFY(!image->isHidden());
        if (w->portraitArchive()) {
            const QImage drawn = image->pixmap().toImage();
            QLabel reference;
            QVERIFY(w->DrawPortrait(1593, &reference));
            QCOMPARE(drawn, reference.pixmap().toImage());
        }
        Choose(player, 30);
        press(w.get(), "Btn_Cancel");  // back to the stored player and portrait
        QVERIFY(!image->isHidden());
        QCOMPARE(player->currentIndex(), 17);
    }

    // The player's person renamed or given a new face on the person page: the
    // title and the face follow at once, and back with an undo.
    void titleAndFaceFollowThePerson() {
        // A confirm on the person page updates the player page's title and picture without a
        // refill, and undo and redo move them back and forth. A face of 1600 has no picture of its
        // own, so the picture hides.
        auto w = CampaignWindow();
        w->image().Player = 700;
        w->image().Face[700] = 5;
        w->RefreshAllPages();
        w->playerPage()->FillPlayerPage();
        auto* group = Find<QGroupBox>(w.get(), "GroupBox_Player");
        auto* image = Find<QLabel>(w.get(), "Image_Player");
        const QString oldTitle = group->title();
        QVERIFY(w->portraitArchive());
        auto drawn = [&w](int n) {
            QLabel reference;
            w->DrawPortrait(n, &reference);
            return reference.pixmap().toImage();
        };
        QCOMPARE(image->pixmap().toImage(), drawn(5));

        w->state().CurrentPerson = 700;
        w->personPage()->FillPersonPage();
        edit(w.get(), "Edit_Xing")->setText(QStringLiteral("关"));
        edit(w.get(), "Edit_Ming")->setText(QStringLiteral("平"));
        edit(w.get(), "Edit_MFace")->setText(QStringLiteral("40"));
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(w->PersonName(700), QStringLiteral("关平"));
        QCOMPARE(group->title(), QStringLiteral("玩家控制武将700.关平"));
        QCOMPARE(image->pixmap().toImage(), drawn(40));

        w->document().undo();
        QCOMPARE(group->title(), oldTitle);
        QCOMPARE(image->pixmap().toImage(), drawn(5));
        w->document().redo();
        QCOMPARE(group->title(), QStringLiteral("玩家控制武将700.关平"));
        edit(w.get(), "Edit_MFace")->setText(QStringLiteral("1600"));  // no picture of its own
        press(w.get(), "Btn_MConfirm");
        QVERIFY(image->isHidden());
    }

    // The persons are indices 0 to 831, so any stored player from 832 up names nobody.
    void playerNamingNobody_data() {
        QTest::addColumn<int>("stored");
        QTest::newRow("832") << 832;
        QTest::newRow("900") << 900;
        QTest::newRow("65535") << 65535;
    }
    // Such a player shows title 无, no combo selection, a hidden picture and no list row. Confirm
    // writes back the same stored number rather than one taken from the empty combo.
    void playerNamingNobody() {
        QFETCH(int, stored);
        auto w = CampaignWindow();
        w->image().Player = std::uint16_t(stored);
        w->RefreshAllPages();
        w->playerPage()->FillPlayerPage();
        QCOMPARE(Find<QGroupBox>(w.get(), "GroupBox_Player")->title(), QStringLiteral("玩家控制武将无"));
        QCOMPARE(Find<QComboBox>(w.get(), "ComboBox_Player")->currentIndex(), -1);
        QVERIFY(Find<QLabel>(w.get(), "Image_Player")->isHidden());
        QCOMPARE(PersonList(w.get())->selectedRow(), -1);
        press(w.get(), "Btn_Confirm");
        QCOMPARE(int(w->image().Player), stored);
    }

    // A double-click on the label opens the search page in lookup mode 9, and showing the player
    // page ends it with mode 0.
    void labelStartsLookupAndPageShowEndsIt() {
        auto w = CampaignWindow();
        w->ShowPage(TForm_Main::PersonTab);
        QTest::mouseDClick(Find<QLabel>(w.get(), "Label_Player"), Qt::LeftButton);
        QCOMPARE(w->state().LookupMode, 9);
        QCOMPARE(CurrentPage(w.get()), int(TForm_Main::SearchTab));
        w->ShowPage(TForm_Main::PlayerTab);
        QCOMPARE(w->state().LookupMode, 0);
    }

    // Writes the confirmed values and checks fixed offsets in the saved file. The previous bytes
    // go to .bak, the counter at 75 is 0 after the return to the start, money -2 is at 272839, and
    // the 100-byte spy block at 274311 holds 50 bytes of 3 then 50 of 255.
    void confirmedValuesAndSpiesReachTheFile() {
        QString path;
        auto w = OpenDemoAnswered(&path);
        BoxAnswerer answer;
        RejectDialogs(answer);
        const QByteArray before = readAll(path);
        QVERIFY(before.size() >= 274411);
        press(w.get(), "Button2");
        edit(w.get(), "Edit_Money")->setText("-2");
        press(w.get(), "Btn_TimeBack");
        press(w.get(), "Btn_Confirm");
        w->WriteSaveFile();
        const QByteArray after = readAll(path);
        QCOMPARE(readAll(path + ".bak"), before);
        // Little-endian reads. i32 assembles the value in unsigned arithmetic before the cast, so
        // FE FF FF FF reads as -2.
        auto u16 = [&](int at) { return int(uchar(after[at])) | int(uchar(after[at + 1])) << 8; };
        auto i32 = [&](int at) {
            return std::int32_t(quint32(uchar(after[at])) | quint32(uchar(after[at + 1])) << 8 |
                                quint32(uchar(after[at + 2])) << 16 | quint32(uchar(after[at + 3])) << 24);
        };
        QCOMPARE(i32(75), 0);
        QCOMPARE(i32(272839), -2);
        QCOMPARE(int(uchar(after[272851])), 0);
        QCOMPARE(u16(272852), 9999);
        QCOMPARE(u16(272928), 9999);
        QCOMPARE(i32(272868), 99);
        QCOMPARE(i32(272912), 99);
        for (int i = 0; i < 50; ++i) QCOMPARE(int(uchar(after[274311 + i])), 3);
        for (int i = 50; i < 100; ++i) QCOMPARE(int(uchar(after[274311 + i])), 255);
        // The gaps of the player block keep their bytes.
        QCOMPARE(after.mid(272843, 8), before.mid(272843, 8));
        QCOMPARE(after.mid(18, 4), before.mid(18, 4));

        // Without the flag the spy block is left alone.
        w->R1Click();
        QVERIFY(!Find<QCheckBox>(w.get(), "CheckBox_Spy")->isChecked());
        // Puts the original bytes back, so the next write can show whether the spy block is
        // touched at all.
        fixtures::WriteBytes(ToPath(path), std::vector<std::uint8_t>(before.begin(), before.end()));
        w->R1Click();
        press(w.get(), "Btn_Confirm");
        w->WriteSaveFile();
        // With the spy box unchecked, the spy block keeps its original 100 bytes.
        QCOMPARE(readAll(path).mid(274311, 100), before.mid(274311, 100));
    }
};

QTEST_MAIN(PlayerPageTest)
#include "playerpage_test.moc"
