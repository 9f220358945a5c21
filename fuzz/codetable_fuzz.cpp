// A player's own codetable.bin: any table of the right size loads, and
// names convert through it with the same properties as through the built-in
// one. Input: two bytes giving the length of a text, the text, then
// three-byte changes to the built-in table (a 15-bit offset, a value), so
// that small inputs reach tables close to real ones.
#include <cstdint>
#include <vector>

#include "CodecChecks.h"
#include "text/Jislib.h"

extern const std::uint8_t kBuiltinCodeTable[];
extern const std::size_t kBuiltinCodeTableSize;

// The longest text the two bytes can give, and a change to every byte of a
// table of the size the program takes.
FUZZ_MAX_LEN(2 + 0xFFFF + 3 * kCodeTableBytes)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    std::size_t textSize = std::size_t(data[0]) | std::size_t(data[1]) << 8;
    if (textSize > size - 2) textSize = size - 2;
    const std::vector<char> text(data + 2, data + 2 + textSize);
    std::vector<std::uint8_t> table(kBuiltinCodeTable, kBuiltinCodeTable + kBuiltinCodeTableSize);
    for (std::size_t p = 2 + textSize; p + 3 <= size; p += 3) {
        const std::size_t at = (std::size_t(data[p]) << 8 | data[p + 1]) % table.size();
        table[at] = data[p + 2];
    }
    FUZZ_CHECK(loadCodeTableFrom(table.data(), table.size()));
    CheckConversion(text, ToGameText);
    CheckConversion(text, FromGameText);
    return 0;
}
