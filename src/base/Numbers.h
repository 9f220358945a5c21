#pragma once
// Numbers as players type them, in boxes, batch terms and the console
// program's arguments: the one reading of a typed number.

#include <cstdint>
#include <optional>
#include <string_view>

// A whole decimal integer with an optional sign; nothing else (no blanks, no
// 0x, no thousands separators). Nothing for a number past 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view s);

// The leading decimal number of a text (blanks first, an optional sign, then
// digits); 0 where there is none, clamped to the int range. The portrait
// picker's "转到" reads its box this way.
int leadingInteger(std::string_view s);
