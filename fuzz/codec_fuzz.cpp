// Names through the game-text codec, both ways, on any bytes: a conversion
// stays inside its zero-terminated text, keeps its length and its ASCII, and
// never makes a zero byte (which would cut a stored name short).
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "text/Jislib.h"

namespace {

void convert(std::vector<char> text, char* (*fn)(char*)) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadCodeTable();
    const std::vector<char> text(data, data + size);
    convert(text, ToGameText);
    convert(text, FromGameText);
    // A name as the pages store it: five bytes, GB2312 in, game text out, and back.
    char name[6] = {};
    std::memcpy(name, data, size < 5 ? size : 5);
    char copy[6];
    std::memcpy(copy, name, 6);
    FromGameText(ToGameText(copy));
    FUZZ_CHECK(std::strlen(copy) == std::strlen(name));
    return 0;
}
