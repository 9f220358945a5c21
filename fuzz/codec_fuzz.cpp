// Names through the game-text codec with the built-in table, both ways, on
// any bytes (the properties are in CodecChecks.h); and the GBK table both
// ways, on any bytes read as GBK and as UTF-8.
#include <cstring>
#include <string>
#include <vector>

#include "CodecChecks.h"
#include "batch/SavePatch.h"
#include "text/GbkText.h"
#include "text/Jislib.h"

// The longest text the codec is handed: a name given as text in a patch is
// converted whole before its length is judged.
FUZZ_MAX_LEN(kMaxPatchBytes)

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
    // GBK: decoding never fails; text that decoded whole encodes back to
    // bytes that decode to the same text.
    const char* raw = reinterpret_cast<const char*>(data);
    const std::string utf8 = gbkToUtf8(raw, size);
    bool whole = false;
    const std::string gbk = utf8ToGbk(utf8.data(), utf8.size(), &whole);
    if (whole) FUZZ_CHECK(gbkToUtf8(gbk.data(), gbk.size()) == utf8);
    // Any bytes as UTF-8: never more than two bytes out per byte in.
    FUZZ_CHECK(utf8ToGbk(raw, size).size() <= 2 * size);
    return 0;
}
