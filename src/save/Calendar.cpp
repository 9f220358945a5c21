#include "save/Calendar.h"

namespace {

// The game keeps the counter in 32 bits: compute wider, keep the low 32 bits.
std::int32_t wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

}  // namespace

GameDate dateFromCounter(std::int32_t elapsed, int startYear, int startMonth, int startDay) {
    // Divisions truncate toward zero; remainders keep the sign of the dividend.
    // Every step is wrapped to 32 bits before it is compared, as the game does.
    const std::int32_t d = elapsed / 8;
    std::int32_t year = wrap32(std::int64_t(d / 360) + startYear);
    std::int32_t month = wrap32(std::int64_t(d % 360 / 30) + startMonth);
    std::int32_t day = wrap32(std::int64_t(d % 30) + startDay);
    // Only values below 1 (from a negative counter) are folded back.
    if (day <= 0) {
        day = wrap32(std::int64_t(day) + 30);
        month = wrap32(std::int64_t(month) - 1);
    }
    if (month <= 0) {
        month = wrap32(std::int64_t(month) + 12);
        year = wrap32(std::int64_t(year) - 1);
    }
    return {year, month, day};
}

std::int32_t counterFromDate(std::int32_t year, std::int32_t month, std::int32_t day,
                             int startYear, int startMonth, int startDay) {
    const std::int64_t days = (std::int64_t(year) - startYear) * 360 + (std::int64_t(month) - startMonth) * 30 +
                              (std::int64_t(day) - startDay);
    return wrap32(days * 8);
}
