/*
 * Converts between GBK bytes and UTF-8 with the built-in GBK table. The table holds one
 * little-endian 16-bit Unicode value per lead/trail pair, laid out row by row. lookup decodes one
 * pair, and reverseTable inverts the whole table once, on first use, for encoding. gameTextToUtf8
 * first turns game text back into GB bytes with FromGameText and then decodes them.
 */
#include "text/GbkText.h"

#include <array>
#include <memory>
#include <vector>

#include "text/Jislib.h"

extern const std::uint8_t kBuiltinGbkTable[];
extern const std::size_t kBuiltinGbkTableSize;

namespace {

// GBK lead bytes run 0x81..0xFE and trail bytes 0x40..0xFE, so each lead row has 191 cells.
constexpr int kLeadFirst = 0x81, kLeadLast = 0xFE;
constexpr int kTrailFirst = 0x40, kTrailLast = 0xFE;
constexpr int kTrails = kTrailLast - kTrailFirst + 1;

char32_t lookup(std::uint8_t lead, std::uint8_t trail) {
    if (lead < kLeadFirst || lead > kLeadLast || trail < kTrailFirst || trail > kTrailLast) return 0;
    // The index is row-major, times two bytes. Lead 0x82 with trail 0x41 gives (1 * 191 + 1) * 2 =
    // 384.
    const std::size_t i = std::size_t((lead - kLeadFirst) * kTrails + (trail - kTrailFirst)) * 2;
    // A cell past the end of a shorter table reads as 0, meaning no character.
    if (i + 1 >= kBuiltinGbkTableSize) return 0;
    return char32_t(kBuiltinGbkTable[i] | (kBuiltinGbkTable[i + 1] << 8));
}

// Writes at most three bytes, which covers the 16-bit values the table holds and U+FFFD.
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

// Unicode (BMP) -> GBK code, 0 where GBK has none; the first code wins
// where two map to one character.
const std::array<std::uint16_t, 0x10000>& reverseTable() {
    // The 128 KiB array is kept on the heap. The static initializer runs once, even with several
    // threads calling.
    static const std::unique_ptr<std::array<std::uint16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<std::uint16_t, 0x10000>>();
        t->fill(0);
        for (int lead = kLeadFirst; lead <= kLeadLast; ++lead)
            for (int trail = kTrailFirst; trail <= kTrailLast; ++trail) {
                const char32_t c = lookup(std::uint8_t(lead), std::uint8_t(trail));
                // Takes only non-ASCII BMP values. The !(*t)[c] test keeps the first lead/trail
                // pair in scan order.
                if (c >= 0x80 && c < 0x10000 && !(*t)[c]) (*t)[c] = std::uint16_t(lead << 8 | trail);
            }
        return t;
    }();
    return *table;
}

// The next code point of UTF-8 text; a malformed byte reads as U+FFFD.
char32_t nextUtf8(const std::uint8_t* s, std::size_t size, std::size_t& p) {
    const std::uint8_t b = s[p];
    int extra = b >= 0xF0 && b < 0xF8 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A stray continuation byte, a byte of 0xF8 or above, or a sequence running past the end uses
    // up one byte and yields U+FFFD, so decoding resumes at the next byte.
    if (b >= 0xF8 || (b >= 0x80 && b < 0xC0) || p + std::size_t(extra) >= size) {
        ++p;
        return U'\uFFFD';
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((s[p + i] & 0xC0) != 0x80) {
            ++p;
            return U'\uFFFD';
        }
        c = c << 6 | (s[p + i] & 0x3F);
    }
    p += std::size_t(extra) + 1;
    return c;
}

}  // namespace

std::string utf8ToGbk(const char* data, std::size_t size, bool* ok) {
    std::string out;
    out.reserve(size);
    if (ok) *ok = true;
    const auto* s = reinterpret_cast<const std::uint8_t*>(data);
    for (std::size_t p = 0; p < size;) {
        const char32_t c = nextUtf8(s, size, p);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        // A character beyond the BMP has no entry and becomes '?'.
        const std::uint16_t g = c < 0x10000 ? reverseTable()[c] : 0;
        if (g) {
            out += char(g >> 8);
            out += char(g & 0xFF);
        } else {
            out += '?';
            if (ok) *ok = false;
        }
    }
    return out;
}

std::string gbkToUtf8(const char* data, std::size_t size) {
    std::string out;
    // A two-byte GBK character usually becomes three UTF-8 bytes, so the output reserves 1.5 times
    // the input.
    out.reserve(size * 3 / 2);
    const auto* s = reinterpret_cast<const std::uint8_t*>(data);
    for (std::size_t p = 0; p < size;) {
        if (s[p] < 0x80) {
            out += char(s[p++]);
            continue;
        }
        // A lead byte at the very end, or a pair with no entry, gives U+FFFD and moves on one
        // byte, so the next byte is read again on its own.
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

std::string gameTextToUtf8(const std::uint8_t* field, std::size_t size) {
    // The extra zero ends the text for FromGameText even when the field fills all size bytes.
    std::vector<char> buf(size + 1, '\0');
    std::size_t n = 0;
    while (n < size && field[n]) {
        buf[n] = char(field[n]);
        ++n;
    }
    // Converts in place. The bytes it leaves unchanged are then decoded as GBK.
    FromGameText(buf.data());
    return gbkToUtf8(buf.data(), n);
}
