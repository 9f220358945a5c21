/*
 * Reads typed integers in two ways: parseInteger takes only a whole signed decimal and refuses
 * anything else, while leadingInteger takes whatever number starts the text and saturates it to
 * the int range.
 */
#include "base/Numbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

std::optional<std::int64_t> parseInteger(std::string_view s) {
    // from_chars takes a minus sign but not a plus: "+-5" must not pass.
    if (!s.empty() && s[0] == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s[0] == '-') return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

int leadingInteger(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::int64_t v = 0;
    constexpr std::int64_t kPast = std::int64_t(std::numeric_limits<int>::max()) + 1;
    // Capping at INT_MAX + 1 keeps a long digit run from overflowing int64 and still lets
    // "-2147483648" reach INT_MIN exactly, while "99999999999" stays at the cap and clamps to
    // INT_MAX.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), kPast);
    if (negative) v = -v;
    return int(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
