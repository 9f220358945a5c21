// The game calendar: 8 counter units a day, 30-day months, 360-day years,
// 32-bit arithmetic that wraps.
#include <cstdint>
#include <limits>

#include "save/Calendar.h"
#include "support/CoreTest.h"

namespace {
// The smallest and largest int, used to drive the counter and the year to the ends of 32-bit
// arithmetic.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
}  // namespace

// Eight units make a day, so 2920 is 365 days: one 360-day year plus 5 days gives 185-1-6. The
// demo's 6597 drops to 824 days, which is 2 years and 104 days, giving 186-4-15. Division
// truncates toward zero, so -1 stays on the start day while -8 is a whole day back.
TEST_CASE("date from counter") {
    struct Row {
        const char* name;
        int elapsed, startYear, startMonth, startDay, year, month, day;
    };
    // The late start adds 20 days to day 20 and shows day 40; the day is not carried into month 6.
    const Row rows[] = {
        {"start", 0, 184, 1, 1, 184, 1, 1},
        {"365 days", 2920, 184, 1, 1, 185, 1, 6},
        {"low bits dropped", 7, 184, 1, 1, 184, 1, 1},
        {"demo counter", 6597, 184, 1, 1, 186, 4, 15},
        {"one day back", -8, 184, 1, 1, 183, 12, 30},
        {"less than a day back", -1, 184, 1, 1, 184, 1, 1},
        {"361 days back", -2888, 184, 1, 1, 182, 12, 30},
        {"late start not folded", 160, 184, 5, 20, 184, 5, 40},
        {"most negative counter", kMin, 184, 1, 1, -745471, 12, 15},
        {"year wraps", 2880, kMax, 1, 1, kMin, 1, 1},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        const GameDate d = dateFromCounter(r.elapsed, r.startYear, r.startMonth, r.startDay);
        CHECK(d.year == r.year);
        CHECK(d.month == r.month);
        CHECK(d.day == r.day);
    }
}

// Month 13, day 40 of 190 is 6 years, 12 months and 39 days past 184-1-1. That is 2559 days, times
// 8 gives 20472.
TEST_CASE("counter from date") {
    struct Row {
        const char* name;
        int year, month, day, counter;
    };
    const Row rows[] = {
        {"start itself", 184, 1, 1, 0},
        {"365 days", 185, 1, 6, 2920},
        {"one day back", 183, 12, 30, -8},
        {"month 13, day 40", 190, 13, 40, 20472},
        {"wraps past 2^31", 745839, 1, 1, -2147480896},
        {"largest inputs", kMax, kMax, kMax, -533296},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        CHECK(counterFromDate(r.year, r.month, r.day, 184, 1, 1) == r.counter);
    }
}

// Confirming the shown date clears only the counter's three low bits.
TEST_CASE("a round trip keeps whole days") {
    // c / 8 * 8 truncates toward zero, so 2875 comes back as 2872 and 5 as 0.
    for (std::int32_t c : {0, 5, 2920, 6597, 8 * 359 + 3, -8, -2888, 1000003}) {
        CAPTURE(c);
        const GameDate d = dateFromCounter(c, 184, 1, 1);
        CHECK(counterFromDate(d.year, d.month, d.day, 184, 1, 1) == std::int32_t(c / 8 * 8));
    }
}
