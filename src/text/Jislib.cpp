#include "text/Jislib.h"

#include <array>
#include <cstring>

extern const std::uint8_t kBuiltinCodeTable[];
extern const std::size_t kBuiltinCodeTableSize;

namespace {

struct CodeTable {
    std::array<std::uint16_t, kCodeTableEntries> gb{};    // low byte = first byte
    std::array<std::uint16_t, kCodeTableEntries> game{};  // high byte = first byte
    // Key -> index + 1 of the first entry holding it (0 = none), so a look-up
    // costs one read while the lowest index still wins, as a linear search would.
    std::array<std::uint16_t, 65536> byGb{};
    std::array<std::uint16_t, 65536> byGame{};
    bool loaded = false;
};

CodeTable& Table() {
    static CodeTable table;
    return table;
}

bool HasZeroByte(std::uint16_t v) { return (v & 0xFF) == 0 || (v >> 8) == 0; }

void Fill(const std::uint8_t* data) {
    CodeTable& t = Table();
    const std::uint8_t* gameBytes = data + kCodeTableBytes / 2;
    for (std::size_t i = 0; i < kCodeTableEntries; ++i) {
        t.gb[i] = std::uint16_t(data[2 * i] | (data[2 * i + 1] << 8));
        t.game[i] = std::uint16_t(gameBytes[2 * i] | (gameBytes[2 * i + 1] << 8));
    }
    t.byGb.fill(0);
    t.byGame.fill(0);
    for (std::size_t i = kCodeTableEntries; i-- > 0;) {
        // Walking downwards leaves the lowest index in place. A result with a
        // zero byte would cut the text short, so such a first entry counts as
        // no match (the built-in table has none; a player's table might).
        t.byGb[t.gb[i]] = HasZeroByte(t.game[i]) ? 0 : std::uint16_t(i + 1);
        t.byGame[t.game[i]] = HasZeroByte(t.gb[i]) ? 0 : std::uint16_t(i + 1);
    }
    t.loaded = true;
}

void EnsureLoaded() {
    if (!Table().loaded) LoadCodeTable();
}

// Shared walk: single bytes pass, each two-byte character is looked up whole.
template <class Convert>
char* Walk(char* text, Convert convert) {
    if (!text) return text;
    EnsureLoaded();
    const std::size_t len = std::strlen(text);
    auto* s = reinterpret_cast<std::uint8_t*>(text);
    for (std::size_t p = 0; p < len;) {
        if (s[p] < 0x80) {
            ++p;
            continue;
        }
        // A lead byte just before the terminator pairs with the zero, which no
        // entry holds: nothing changes and the walk ends.
        if (s[p + 1] != 0) convert(s[p], s[p + 1]);
        p += 2;
    }
    return text;
}

}  // namespace

void LoadCodeTable() {
    if (Table().loaded) return;
    if (kBuiltinCodeTableSize == kCodeTableBytes) Fill(kBuiltinCodeTable);
}

bool loadCodeTableFrom(const std::uint8_t* data, std::size_t size) {
    if (!data || size != kCodeTableBytes) return false;
    Fill(data);
    return true;
}

char* ToGameText(char* text) {
    return Walk(text, [](std::uint8_t& b1, std::uint8_t& b2) {
        const CodeTable& t = Table();
        const std::uint16_t hit = t.byGb[std::uint16_t(b1 | (b2 << 8))];
        if (!hit) return;
        const std::uint16_t game = t.game[hit - 1];
        b1 = std::uint8_t(game >> 8);
        b2 = std::uint8_t(game & 0xFF);
    });
}

char* FromGameText(char* text) {
    return Walk(text, [](std::uint8_t& b1, std::uint8_t& b2) {
        const CodeTable& t = Table();
        const std::uint16_t hit = t.byGame[std::uint16_t((b1 << 8) | b2)];
        if (!hit) return;
        const std::uint16_t gb = t.gb[hit - 1];
        b1 = std::uint8_t(gb & 0xFF);
        b2 = std::uint8_t(gb >> 8);
    });
}

std::uint16_t codeTableGb(std::size_t i) {
    EnsureLoaded();
    return i < kCodeTableEntries ? Table().gb[i] : 0;
}

std::uint16_t codeTableGame(std::size_t i) {
    EnsureLoaded();
    return i < kCodeTableEntries ? Table().game[i] : 0;
}
