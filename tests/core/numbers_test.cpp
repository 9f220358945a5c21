// Numbers as players type them: the whole-number reading every box, term and
// argument goes through, and the leading number of the picker's "转到".
#include <climits>
#include <string>

#include "base/Numbers.h"
#include "support/CoreTest.h"

// Each row gives a text, whether parseInteger must accept it, and the value then expected.
// Rejected rows carry 0, which the loop never compares. The rows accept one optional sign, leading
// zeros and exactly the signed 64-bit range. They refuse surrounding spaces, hex, digit
// separators, exponents and non-ASCII digits.
TEST_CASE("a typed whole number") {
    struct Row {
        const char* text;
        bool taken;
        std::int64_t value;
    };
    const Row rows[] = {
        {"0", true, 0},
        {"120", true, 120},
        {"-5", true, -5},
        {"+7", true, 7},
        {"-0", true, 0},
        {"0005", true, 5},
        {"9223372036854775807", true, INT64_MAX},
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775808", false, 0},  // past 64 bits
        {"", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-5", false, 0},
        {"--5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"0x10", false, 0},
        {"1,000", false, 0},
        {"1e3", false, 0},
        {"abc", false, 0},
        {"\xef\xbc\x95", false, 0},  // a full-width 5
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.text));
        const auto v = parseInteger(r.text);
        CHECK(v.has_value() == r.taken);
        // The value is read only when one was both expected and returned. A wrong has_value has
        // already failed the line above and is never dereferenced.
        if (r.taken && v) CHECK(*v == r.value);
    }
}

// leadingInteger skips leading spaces and reads digits up to the first non-digit: "  131abc" gives
// 131 and "12 34" gives 12. Text with no digits gives 0, and results are clamped to int, so twenty
// nines give INT_MAX.
TEST_CASE("the leading number of a text") {
    struct Row {
        const char* text;
        int value;
    };
    const Row rows[] = {
        {"131", 131},         {"  131abc", 131},        {"-5", -5},          {"+12", 12},
        {"abc", 0},           {"", 0},                  {"-", 0},            {"99999999999999999999", INT_MAX},
        {"-99999999999999999999", INT_MIN},             {"2147483647", INT_MAX}, {"12 34", 12},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.text));
        CHECK(leadingInteger(r.text) == r.value);
    }
}
