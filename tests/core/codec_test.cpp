// The game-text codec and the code table it carries.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/CoreTest.h"
#include "text/CodeTableFile.h"
#include "text/Jislib.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

extern const std::uint8_t kBuiltinCodeTable[];
extern const std::size_t kBuiltinCodeTableSize;

namespace {

using Text = std::vector<std::uint8_t>;

Text B(std::initializer_list<int> v) {
    Text out;
    for (int b : v) out.push_back(std::uint8_t(b));
    return out;
}
Text B(const char* s) { return Text(s, s + std::char_traits<char>::length(s)); }

// Runs a conversion on a copy with room after the terminator, and returns
// the whole buffer so that bytes past the terminator can be checked too.
Text Convert(char* (*fn)(char*), const Text& buffer) {
    std::vector<char> buf(buffer.begin(), buffer.end());
    buf.push_back('\0');
    char* result = fn(buf.data());
    if (result != buf.data()) return B("not in place");
    return Text(buf.begin(), buf.end() - 1);
}

void RestoreBuiltin() { REQUIRE(loadCodeTableFrom(kBuiltinCodeTable, kBuiltinCodeTableSize)); }

struct Row {
    const char* name;
    Text in, out;
};

}  // namespace

TEST_CASE("the built-in table loads once") {
    LoadCodeTable();
    LoadCodeTable();  // a second call does nothing
    CHECK(kBuiltinCodeTableSize == kCodeTableBytes);
}

TEST_CASE("telling rows of the table") {
    LoadCodeTable();
    struct Entry {
        const char* name;
        int entry;
        Text gb, game;
    };
    const Entry rows[] = {
        {"ideographic space", 0, B({0xA1, 0xA1}), B({0x81, 0x40})},
        {"、", 1, B({0xA1, 0xA2}), B({0x81, 0x41})},
        {"。", 2, B({0xA1, 0xA3}), B({0x81, 0x42})},
        {"，", 3, B({0xA3, 0xAC}), B({0x81, 0x43})},
        {"关 first", 969, B({0xB9, 0xD8}), B({0x8A, 0xD6})},
        {"张", 2422, B({0xD5, 0xC5}), B({0x92, 0xA3})},
        {"文", 3005, B({0xCE, 0xC4}), B({0x95, 0xB6})},
        {"关 again", 6496, B({0xB9, 0xD8}), B({0xE8, 0x90})},
        {"placeholder", 7199, B({0x3F, 0x20}), B({0xEE, 0xB7})},
    };
    for (const Entry& r : rows) {
        CAPTURE(r.name);
        // GB entries keep text order in the low byte first; game entries the high byte first.
        const std::uint16_t g = codeTableGb(std::size_t(r.entry));
        const std::uint16_t j = codeTableGame(std::size_t(r.entry));
        CHECK(B({g & 0xFF, g >> 8}) == r.gb);
        CHECK(B({j >> 8, j & 0xFF}) == r.game);
        // And in the embedded bytes themselves: GB in text order, game reversed.
        const std::uint8_t* raw = kBuiltinCodeTable;
        CHECK(B({raw[2 * r.entry], raw[2 * r.entry + 1]}) == r.gb);
        CHECK(B({raw[14400 + 2 * r.entry + 1], raw[14400 + 2 * r.entry]}) == r.game);
    }
}

TEST_CASE("an entry out of range is zero") {
    LoadCodeTable();
    CHECK(codeTableGb(kCodeTableEntries) == 0);
    CHECK(codeTableGame(kCodeTableEntries) == 0);
}

TEST_CASE("GB2312 to game text") {
    LoadCodeTable();
    const Row rows[] = {
        {"ascii", B("Abc 12!"), B("Abc 12!")},
        {"empty", B(""), B("")},
        {"关 takes its first entry", B({0xB9, 0xD8}), B({0x8A, 0xD6})},
        {"mixed", B({'A', 0xD5, 0xC5, 'b', 0xCE, 0xC4}), B({'A', 0x92, 0xA3, 'b', 0x95, 0xB6})},
        {"啊 is not in the table", B({0xB0, 0xA1, 0xB9, 0xD8}), B({0xB0, 0xA1, 0x8A, 0xD6})},
        // The lone lead byte pairs with the terminator; the bytes behind it stay.
        {"lead byte at the end", B({'x', 0xB9, 0x00, 0xB9, 0xD8}), B({'x', 0xB9, 0x00, 0xB9, 0xD8})},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        CHECK(Convert(ToGameText, r.in) == r.out);
    }
}

TEST_CASE("game text to GB2312") {
    LoadCodeTable();
    const Row rows[] = {
        {"ascii", B("Abc 12!"), B("Abc 12!")},
        {"关 from 8A D6", B({0x8A, 0xD6}), B({0xB9, 0xD8})},
        {"关 from E8 90", B({0xE8, 0x90}), B({0xB9, 0xD8})},
        {"张文", B({0x92, 0xA3, 0x95, 0xB6}), B({0xD5, 0xC5, 0xCE, 0xC4})},
        // A game character without a GB2312 counterpart shows as its placeholder.
        {"placeholder", B({0xEE, 0xB7}), B("? ")},
        {"not in the table", B({0xEF, 0x40, 'z'}), B({0xEF, 0x40, 'z'})},
        {"lead byte at the end", B({0x8A, 0x00, 0x8A, 0xD6}), B({0x8A, 0x00, 0x8A, 0xD6})},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        CHECK(Convert(FromGameText, r.in) == r.out);
    }
}

// Every GB2312 character of the table survives the trip to game text and back.
TEST_CASE("round trip of every GB2312 character") {
    LoadCodeTable();
    int checked = 0;
    for (std::size_t i = 0; i < kCodeTableEntries; ++i) {
        const std::uint16_t g = codeTableGb(i);
        const int b1 = g & 0xFF, b2 = g >> 8;
        if (b1 < 0xA1 || b1 > 0xF7 || b2 < 0xA1 || b2 > 0xFE) continue;  // not GB2312
        char text[3] = {char(b1), char(b2), 0};
        ToGameText(text);
        FromGameText(text);
        if (std::uint8_t(text[0]) != b1 || std::uint8_t(text[1]) != b2) FAIL("entry " << i << " does not come back");
        ++checked;
    }
    CHECK(checked > 5000);
}

TEST_CASE("in a player's table the first entry wins") {
    std::vector<std::uint8_t> t(kBuiltinCodeTable, kBuiltinCodeTable + kBuiltinCodeTableSize);
    auto setGb = [&](int i, int b1, int b2) { t[2 * i] = std::uint8_t(b1), t[2 * i + 1] = std::uint8_t(b2); };
    auto setGame = [&](int i, int b1, int b2) {
        t[14400 + 2 * i] = std::uint8_t(b2), t[14400 + 2 * i + 1] = std::uint8_t(b1);
    };
    // Game code 81 40 again at entry 10: entry 0 still wins going back.
    setGame(10, 0x81, 0x40);
    // 啊 twice, the first time with a game code holding a zero byte: that
    // first entry counts as no match rather than letting the second win.
    setGb(20, 0xB0, 0xA1);
    setGame(20, 0x41, 0x00);
    setGb(21, 0xB0, 0xA1);
    REQUIRE(loadCodeTableFrom(t.data(), t.size()));
    CHECK(Convert(FromGameText, B({0x81, 0x40})) == B({0xA1, 0xA1}));
    CHECK(Convert(ToGameText, B({0xB0, 0xA1})) == B({0xB0, 0xA1}));
    RestoreBuiltin();
    CHECK(Convert(ToGameText, B({0xB0, 0xA1})) == B({0xB0, 0xA1}));
    CHECK(Convert(FromGameText, B({0x81, 0x4A})) == B({0x3F, 0x20}));
}

TEST_CASE("a table of another size is refused") {
    LoadCodeTable();
    std::vector<std::uint8_t> t(kCodeTableBytes - 1, 0x41);
    CHECK_FALSE(loadCodeTableFrom(t.data(), t.size()));
    t.resize(kCodeTableBytes + 1, 0x41);
    CHECK_FALSE(loadCodeTableFrom(t.data(), t.size()));
    CHECK_FALSE(loadCodeTableFrom(nullptr, kCodeTableBytes));
    CHECK(codeTableGb(969) == 0xD8B9);  // unchanged
}

// codetable.bin beside the program: used only when it is a regular file of
// the table's size; anything else leaves the loaded table as it was.
TEST_CASE("a player's own codetable.bin") {
    using R = CodeTableFileResult;
    struct Case {
        const char* what;
        int kind;  // 0 none, 1 file of `size` bytes, 2 folder, 3 FIFO
        std::size_t size;
        R::Status status;
        bool used;
    };
    const Case cases[] = {
        {"none", 0, 0, R::Absent, false},
        {"the table's size", 1, kCodeTableBytes, R::Loaded, true},
        {"one byte short", 1, kCodeTableBytes - 1, R::WrongSize, false},
        {"one byte over", 1, kCodeTableBytes + 1, R::WrongSize, false},
        {"far larger", 1, 1 << 20, R::WrongSize, false},
        {"empty", 1, 0, R::WrongSize, false},
        {"a folder", 2, 0, R::Unreadable, false},
#ifndef _WIN32
        {"a FIFO", 3, 0, R::Unreadable, false},
#endif
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        RestoreBuiltin();
        const std::uint16_t builtinGb0 = codeTableGb(0);
        REQUIRE(builtinGb0 != 0xA2B0);
        coretest::TempDir dir;
        const auto file = dir.path() / "codetable.bin";
        // The built-in table with entry 0's GB code changed, where a file is one.
        std::vector<std::uint8_t> t(kBuiltinCodeTable, kBuiltinCodeTable + kBuiltinCodeTableSize);
        t.resize(c.size, 0x41);
        if (c.size >= 2) t[0] = 0xB0, t[1] = 0xA2;
        if (c.kind == 1) {
            auto f = coretest::ScopedFile(file, "wb");
            REQUIRE(f);
            REQUIRE(std::fwrite(t.data(), 1, t.size(), f.get()) == t.size());
        } else if (c.kind == 2) {
            std::filesystem::create_directory(file);
        }
#ifndef _WIN32
        else if (c.kind == 3) {
            REQUIRE(::mkfifo(file.c_str(), 0600) == 0);
        }
#endif
        const CodeTableFileResult r = loadCodeTableBeside(dir.path());
        CHECK(r.status == c.status);
        CHECK(r.path == file);
        CHECK(codeTableGb(0) == (c.used ? 0xA2B0 : builtinGb0));
        const std::string warning = codeTableWarning(r, "velmedit");
        if (c.status == R::WrongSize) {
            CHECK(r.size == c.size);
            CHECK(warning.find(" has " + std::to_string(c.size) + " bytes, not 28800; using the built-in code table\n") !=
                  std::string::npos);
        } else if (c.status == R::Unreadable) {
            CHECK(warning.rfind("velmedit: cannot read ", 0) == 0);
        } else {
            CHECK(warning.empty());
        }
    }
    RestoreBuiltin();
}
