/*
 * Converts UTF-8 text between Simplified and Traditional characters through sorted tables built at
 * build time. next decodes one code point, look binary-searches a character pair, put re-encodes
 * it, and byChars chains the three. toTraditional first tries to match the whole text against the
 * word table. The script names are shown in is a single process-wide atomic.
 */
#include "text/Chinese.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <optional>

#include "text/ChineseTables.h"

namespace text {

namespace {

// Only this value is shared, so it is stored and loaded with relaxed ordering.
std::atomic<Script> g_script{Script::Simplified};

// One UTF-8 character at s[i]; nullopt on a malformed one.
std::optional<char32_t> next(std::string_view s, std::size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // Counts continuation bytes from the lead byte's high bits: 110xxxxx gives 1, 1110xxxx gives 2
    // and 11110xxx gives 3. A stray continuation byte, or 0xF8 and above, gives 0 and fails.
    const int n = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    // Needs n bytes after s[i]. For C3 A9 at i = 0 of a two-byte string, size - i = 2 > 1 passes,
    // but a lone C3 fails.
    if (n == 0 || s.size() - i <= std::size_t(n)) return std::nullopt;
    // 0x3F >> n keeps the lead byte's payload bits: 5 for n = 1, 4 for n = 2 and 3 for n = 3.
    char32_t c = b & (0x3F >> n);
    for (int k = 1; k <= n; ++k) {
        const auto t = static_cast<unsigned char>(s[i + std::size_t(k)]);
        if ((t & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (t & 0x3F);
    }
    i += std::size_t(n) + 1;
    return c;
}

void put(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

char32_t look(const tables::CharPair* table, std::size_t count, char32_t c) {
    const auto* end = table + count;
    // The table must be sorted by from. A character not in it comes back unchanged.
    const auto* it = std::lower_bound(table, end, c, [](const tables::CharPair& p, char32_t v) { return p.from < v; });
    return it != end && it->from == c ? it->to : c;
}

std::string byChars(std::string_view s, const tables::CharPair* table, std::size_t count) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = next(s, i);
        // On any malformed byte the whole input is returned as it came, never half converted.
        if (!c) return std::string(s);
        put(out, look(table, count, *c));
    }
    return out;
}

}  // namespace

void setShownScript(Script script) { g_script.store(script, std::memory_order_relaxed); }
Script shownScript() { return g_script.load(std::memory_order_relaxed); }

std::string toSimplified(std::string_view utf8) {
    return byChars(utf8, tables::kToSimplified, tables::kToSimplifiedCount);
}

std::string toTraditional(std::string_view utf8) {
    const auto* end = tables::kWords + tables::kWordCount;
    // kWords is sorted by its Simplified bytes, so the search compares byte-wise. Only an entry
    // equal to the entire input counts.
    const auto* it = std::lower_bound(tables::kWords, end, utf8,
                                      [](const tables::WordPair& p, std::string_view v) { return std::string_view(p.simplified) < v; });
    if (it != end && std::string_view(it->simplified) == utf8) return it->traditional;
    return byChars(utf8, tables::kToTraditional, tables::kToTraditionalCount);
}

std::string shown(std::string_view utf8) {
    return shownScript() == Script::Traditional ? toTraditional(utf8) : std::string(utf8);
}

bool hasSimplifiedOnly(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = next(utf8, i);
        // Malformed text reports false.
        if (!c) return false;
        if (std::binary_search(tables::kSimplifiedOnly, tables::kSimplifiedOnly + tables::kSimplifiedOnlyCount, *c))
            return true;
    }
    return false;
}

}  // namespace text
