/*
 * Encodes a UTF-8 name into a fixed-size game-text field. Each character is mapped to a GBK code
 * through a Unicode-to-code map built once from the built-in GBK table. The GB bytes are then
 * turned into game text in place. The result is decoded again and compared with the input, so out
 * is written only for a name that reads back unchanged.
 */
#include "text/NameEncode.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "text/GbkText.h"
#include "text/Jislib.h"

extern const std::uint8_t kBuiltinGbkTable[];
extern const std::size_t kBuiltinGbkTableSize;

namespace {

// Unicode -> GBK code (first byte high), from the table the decoder uses.
const std::unordered_map<char32_t, std::uint16_t>& gbkCodes() {
    static const std::unordered_map<char32_t, std::uint16_t> codes = [] {
        std::unordered_map<char32_t, std::uint16_t> m;
        constexpr int kTrails = 0xFE - 0x40 + 1;
        for (std::size_t i = 0; i + 1 < kBuiltinGbkTableSize; i += 2) {
            const char32_t c = char32_t(kBuiltinGbkTable[i] | (kBuiltinGbkTable[i + 1] << 8));
            if (!c) continue;
            const std::size_t n = i / 2;
            // Turns cell n back into its lead/trail pair. n = 192 gives lead 0x81 + 1 = 0x82 and
            // trail 0x40 + 1 = 0x41, so the code is 0x8241.
            const auto code = std::uint16_t(((0x81 + n / kTrails) << 8) | (0x40 + n % kTrails));
            m.emplace(c, code);  // the first (lowest) code wins
        }
        return m;
    }();
    return codes;
}

// One character of UTF-8; 0 with `ok` false when malformed.
char32_t nextChar(const std::string& s, std::size_t& p, bool& ok) {
    const auto b = static_cast<unsigned char>(s[p]);
    // Lead bytes 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give 0 to 3 continuation bytes. Any
    // other lead byte is malformed.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || p + std::size_t(extra) >= s.size()) {
        ok = false;
        return 0;
    }
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int i = 1; i <= extra; ++i) {
        const auto t = static_cast<unsigned char>(s[p + std::size_t(i)]);
        if ((t & 0xC0) != 0x80) {
            ok = false;
            return 0;
        }
        c = (c << 6) | (t & 0x3F);
    }
    p += std::size_t(extra) + 1;
    return c;
}

}  // namespace

bool encodeName(const std::string& text, std::uint8_t* out, std::size_t size) {
    std::vector<char> gb;
    const auto& codes = gbkCodes();
    for (std::size_t p = 0; p < text.size();) {
        bool ok = true;
        const char32_t c = nextChar(text, p, ok);
        // A malformed sequence refuses the name, and so does a zero, which would end the field
        // early.
        if (!ok || c == 0) return false;
        if (c < 0x80) {
            gb.push_back(char(c));
            continue;
        }
        const auto it = codes.find(c);
        if (it == codes.end()) return false;
        gb.push_back(char(it->second >> 8));
        gb.push_back(char(it->second & 0xFF));
    }
    // Text longer than the field fails before anything is written.
    if (gb.size() > size) return false;
    // Pads with zeros to size plus one terminator. That zero-fills the field and stops ToGameText
    // inside the buffer.
    gb.resize(size + 1, '\0');
    ToGameText(gb.data());
    // Only what reads back as written: a character without a game code would not.
    std::vector<std::uint8_t> bytes(gb.begin(), gb.begin() + std::ptrdiff_t(size));
    if (gameTextToUtf8(bytes.data(), size) != text) return false;
    // out is written only on success and must have room for size bytes.
    std::memcpy(out, bytes.data(), size);
    return true;
}
