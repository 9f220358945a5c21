#include "text/GbkText.h"

#include <vector>

#include "text/Jislib.h"

extern const std::uint8_t kBuiltinGbkTable[];
extern const std::size_t kBuiltinGbkTableSize;

namespace {

constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr int kTrails = kTrailLast - kTrailFirst + 1;

char32_t lookup(std::uint8_t lead, std::uint8_t trail) {
    if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast) return 0;
    const std::size_t i = std::size_t((lead - kLeadFirst) * kTrails + (trail - kTrailFirst)) * 2;
    if (i + 1 >= kBuiltinGbkTableSize) return 0;
    return char32_t(kBuiltinGbkTable[i] | (kBuiltinGbkTable[i + 1] << 8));
}

void append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string GbkToUtf8(const char* data, std::size_t size) {
    std::string out;
    out.reserve(size * 3 / 2);
    const auto* s = reinterpret_cast<const std::uint8_t*>(data);
    for (std::size_t p = 0; p < size;) {
        if (s[p] < 0x80) {
            out += char(s[p++]);
            continue;
        }
        const char32_t c = p + 1 < size ? lookup(s[p], s[p + 1]) : 0;
        if (c) {
            append(out, c);
            p += 2;
        } else {
            append(out, U'\uFFFD');
            ++p;
        }
    }
    return out;
}

std::string GameTextToUtf8(const std::uint8_t* field, std::size_t size) {
    std::vector<char> buf(size + 1, '\0');
    std::size_t n = 0;
    while (n < size && field[n]) {
        buf[n] = char(field[n]);
        ++n;
    }
    FromGameText(buf.data());
    return GbkToUtf8(buf.data(), n);
}
