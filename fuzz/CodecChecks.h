#pragma once
// What every conversion of the game-text codec keeps, whatever the table: it
// stays inside its zero-terminated text, keeps its length and its ASCII, and
// never makes a zero byte (which would cut a stored name short).

#include <cstring>
#include <vector>

#include "FuzzCheck.h"

inline void CheckConversion(std::vector<char> text, char* (*fn)(char*)) {
    text.push_back('\0');
    const std::size_t len = std::strlen(text.data());
    const std::vector<char> before = text;
    // A buffer of exactly the text's size, so a step past the end is caught.
    std::vector<char> exact(text.begin(), text.begin() + std::ptrdiff_t(len + 1));
    fn(exact.data());
    FUZZ_CHECK(std::strlen(exact.data()) == len);
    for (std::size_t i = 0; i < len; ++i) {
        if (static_cast<unsigned char>(before[i]) < 0x80 &&
            (i == 0 || static_cast<unsigned char>(before[i - 1]) < 0x80))
            FUZZ_CHECK(exact[i] == before[i]);
    }
}
