// TODO(core): replace stub
#include "save/Calendar.h"
GameDate DateFromCounter(std::int32_t, int y, int m, int d) { return {y, m, d}; }
std::int32_t CounterFromDate(std::int32_t, std::int32_t, std::int32_t, int, int, int) { return 0; }
