// The game calendar: 8 counter units a day, 30-day months, 360-day years,
// 32-bit arithmetic that wraps.
#include <QtTest>

#include <cstdint>
#include <limits>

#include "save/Calendar.h"

class CalendarTest : public QObject {
    Q_OBJECT
private slots:
    // Each row starts at startYear/startMonth/startDay, adds `elapsed` counter units and expects
    // the date shown. In the "demo counter" row, 6597 / 8 gives 824 whole days, which is 2 years
    // (720) plus 3 months (90) plus 14 days, so 184/1/1 becomes 186/4/15.
    void dateFromCounter_data() {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<int>("startYear");
        QTest::addColumn<int>("startMonth");
        QTest::addColumn<int>("startDay");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::newRow("start") << 0 << 184 << 1 << 1 << 184 << 1 << 1;
        QTest::newRow("365 days") << 2920 << 184 << 1 << 1 << 185 << 1 << 6;
        QTest::newRow("low bits dropped") << 7 << 184 << 1 << 1 << 184 << 1 << 1;
        QTest::newRow("demo counter") << 6597 << 184 << 1 << 1 << 186 << 4 << 15;
        // -8 is exactly one day back, so 184/1/1 borrows a month and a year and becomes 183/12/30.
        QTest::newRow("one day back") << -8 << 184 << 1 << 1 << 183 << 12 << 30;
        // -1 / 8 truncates toward zero to 0 days, so a negative part-day leaves the start date
        // unchanged.
        QTest::newRow("less than a day back") << -1 << 184 << 1 << 1 << 184 << 1 << 1;
        // -2888 / 8 gives -361 days: 360 of them reach 183/1/1 and one more reaches 182/12/30.
        QTest::newRow("361 days back") << -2888 << 184 << 1 << 1 << 182 << 12 << 30;
        // 160 units are 20 days, added to day 20. The expected day is 40 in month 5; it is not
        // carried over into month 6.
        QTest::newRow("late start not folded") << 160 << 184 << 5 << 20 << 184 << 5 << 40;
        // INT_MIN / 8 is -268435456 days, which is -745654 years and -16 days. Day 1 - 16 borrows
        // a 30-day month and then a year, giving -745471/12/15.
        QTest::newRow("most negative counter")
            << std::numeric_limits<int>::min() << 184 << 1 << 1 << -745471 << 12 << 15;
        // 2880 units are exactly 360 days, one year, so INT_MAX + 1 must wrap to INT_MIN instead
        // of overflowing.
        QTest::newRow("year wraps")
            << 2880 << std::numeric_limits<int>::max() << 1 << 1 << std::numeric_limits<int>::min() << 1 << 1;
    }
    void dateFromCounter() {
        QFETCH(int, elapsed);
        QFETCH(int, startYear);
        QFETCH(int, startMonth);
        QFETCH(int, startDay);
        const GameDate d = DateFromCounter(elapsed, startYear, startMonth, startDay);
        QTEST(int(d.year), "year");
        QTEST(int(d.month), "month");
        QTEST(int(d.day), "day");
    }

    // Expected counters agree with ((year - 184) * 360 + (month - 1) * 30 + (day - 1)) * 8 reduced
    // to 32 bits, with 184/1/1 as the start.
    void counterFromDate_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("counter");
        QTest::newRow("start itself") << 184 << 1 << 1 << 0;
        QTest::newRow("365 days") << 185 << 1 << 6 << 2920;
        QTest::newRow("one day back") << 183 << 12 << 30 << -8;
        // Month 13 and day 40 are not rejected but counted on: (6 * 360 + 12 * 30 + 39) days * 8 =
        // 20472.
        QTest::newRow("month 13, day 40") << 190 << 13 << 40 << 20472;
        // (745839 - 184) * 360 * 8 = 2147486400, which lies past 2^31 and wraps to 2147486400 -
        // 2^32 = -2147480896.
        QTest::newRow("wraps past 2^31") << 745839 << 1 << 1 << -2147480896;
        // With INT_MAX = 2^31 - 1, every multiple of 2^31 in the sum becomes a multiple of 2^32
        // once multiplied by 8 and vanishes. Only -(66600 + 60 + 2) * 8 = -533296 is left.
        QTest::newRow("largest inputs") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max()
                                        << std::numeric_limits<int>::max() << -533296;
    }
    void counterFromDate() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QTEST(int(CounterFromDate(year, month, day, 184, 1, 1)), "counter");
    }

    // Confirming the shown date clears only the counter's three low bits.
    void roundTripKeepsWholeDays() {
        // c / 8 * 8 truncates toward zero, so 5 expects 0, 8 * 359 + 3 expects 2872, 1000003
        // expects 1000000, and -8 and -2888 stay as they are.
        for (std::int32_t c : {0, 5, 2920, 6597, 8 * 359 + 3, -8, -2888, 1000003}) {
            const GameDate d = DateFromCounter(c, 184, 1, 1);
            QCOMPARE(CounterFromDate(d.year, d.month, d.day, 184, 1, 1), std::int32_t(c / 8 * 8));
        }
    }
};

// QTEST_MAIN builds the application object that the test runner needs and runs every private slot
// in turn.
QTEST_MAIN(CalendarTest)
#include "calendar_test.moc"
