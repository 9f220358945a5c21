// Names through the game-text codec with the built-in table, both ways, on
// any bytes (the properties are in CodecChecks.h).
#include <cstring>
#include <vector>

#include "CodecChecks.h"
#include "text/Jislib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadCodeTable();
    const std::vector<char> text(data, data + size);
    CheckConversion(text, ToGameText);
    CheckConversion(text, FromGameText);
    // A name as the pages store it: five bytes, GB2312 in, game text out, and back.
    char name[6] = {};
    std::memcpy(name, data, size < 5 ? size : 5);
    char copy[6];
    std::memcpy(copy, name, 6);
    FromGameText(ToGameText(copy));
    FUZZ_CHECK(std::strlen(copy) == std::strlen(name));
    return 0;
}
