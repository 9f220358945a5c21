#pragma once
// The game's calendar: 8 counter units a day, 30-day months, 360-day years.
// Arithmetic is 32-bit signed and wraps (computed wider, low 32 bits kept).

#include <cstdint>

struct GameDate {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
};

GameDate dateFromCounter(std::int32_t elapsed, int startYear, int startMonth, int startDay);
std::int32_t counterFromDate(std::int32_t year, std::int32_t month, std::int32_t day,
                             int startYear, int startMonth, int startDay);
