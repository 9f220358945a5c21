// The one way typed person names become field bytes and back, and the names
// the lists show.
#include <cstring>
#include <memory>
#include <string>

#include "names/NameLists.h"
#include "names/PersonNames.h"
#include "support/CoreTest.h"
#include "text/Jislib.h"

using names::NameFit;

TEST_CASE("a typed name is taken up to four bytes, and only as it reads back") {
    LoadCodeTable();
    struct Row {
        const char* text;
        NameFit fit;
    };
    const Row rows[] = {
        {"", NameFit::Ok},
        {"张", NameFit::Ok},
        {"诸葛", NameFit::Ok},       // two characters: four bytes
        {"ABCD", NameFit::Ok},       // four letters
        {"张A", NameFit::Ok},
        {"诸葛亮", NameFit::TooLong},
        {"ABCDE", NameFit::TooLong},  // five letters leave no room for the end mark
        {"张ABC", NameFit::TooLong},
        {"丂", NameFit::NoCode},               // GBK, but no game code: it would read back as another
        {"\xF0\x9F\x98\x80", NameFit::NoCode},  // beyond GBK
        {"\xE5\xBC", NameFit::NoCode},          // cut UTF-8
        {"丂ABCDE", NameFit::NoCode},           // too long and uncodable: the character is named
    };
    for (const Row& r : rows) {
        CAPTURE(r.text);
        std::uint8_t out[kNameFieldSize] = {9, 9, 9, 9, 9};
        CHECK(names::encodeName(r.text, out) == r.fit);
        if (r.fit == NameFit::Ok) {
            CHECK(out[kNameFieldSize - 1] == 0);  // the end mark
            CHECK(names::decodeName(out) == r.text);
            CHECK(names::nameIsText(out));
        } else {
            for (const std::uint8_t b : out) CHECK(b == 9);  // untouched
        }
    }
    std::string zero("A\0B", 3);
    std::uint8_t out[kNameFieldSize];
    CHECK(names::encodeName(zero, out) == NameFit::NoCode);
}

TEST_CASE("the refusals say what the person page says") {
    CHECK(names::nameRefusal(NameFit::TooLong, "名") == "“名”太长：最多只能保存两个汉字（或四个字母）。");
    CHECK(names::nameRefusal(NameFit::NoCode, "姓") == "“姓”含有无法保存的字符：最多只能保存两个汉字（或四个字母）。");
    CHECK(names::nameRefusal(NameFit::Ok, "姓").empty());
}

TEST_CASE("stored bytes that no typed text gives are not text, and a name left alone keeps them") {
    LoadCodeTable();
    struct Row {
        const char* what;
        std::uint8_t bytes[kNameFieldSize];
    };
    const Row rows[] = {
        {"five letters, no end mark", {'A', 'B', 'C', 'D', 'E'}},
        {"bytes after the end mark", {'A', 0, 'C', 0, 0}},
        {"a broken character", {0xB0, 0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        CAPTURE(r.what);
        CHECK_FALSE(names::nameIsText(r.bytes));
        const std::string shown = names::decodeName(r.bytes);
        std::uint8_t out[kNameFieldSize] = {};
        CHECK(names::encodeTypedName(shown, r.bytes, out) == NameFit::Ok);
        // Where the shown text is itself a name, typing it stores that name.
        std::uint8_t plain[kNameFieldSize];
        if (names::encodeName(shown, plain) == NameFit::Ok) CHECK(std::memcmp(out, plain, kNameFieldSize) == 0);
        else CHECK(std::memcmp(out, r.bytes, kNameFieldSize) == 0);
    }
    // Typed text other than the shown one goes by the limit.
    const std::uint8_t five[kNameFieldSize] = {'A', 'B', 'C', 'D', 'E'};
    std::uint8_t out[kNameFieldSize] = {};
    CHECK(names::encodeTypedName("ABCDF", five, out) == NameFit::TooLong);
}

TEST_CASE("the lists name persons 650..759 by their stored 姓 and 名") {
    LoadCodeTable();
    auto img = std::make_unique<SaveImage>();
    CHECK(names::listedPersonName(*img, 17) == names::PersonRoster[17]);
    CHECK(names::listedPersonName(*img, 650) == "新0");
    CHECK(names::listedPersonName(*img, 759) == "新109");
    CHECK(names::listedPersonName(*img, 760) == names::PersonRoster[760]);
    CHECK(names::listedPersonName(*img, 832).empty());
    CHECK(names::listedPersonName(*img, -1).empty());
    REQUIRE(names::encodeName("诸葛", img->Xing[1]) == NameFit::Ok);
    REQUIRE(names::encodeName("亮", img->Ming[1]) == NameFit::Ok);
    REQUIRE(names::encodeName("孔明", img->Zi[1]) == NameFit::Ok);
    CHECK(names::listedPersonName(*img, 651) == "诸葛亮");
    CHECK(names::decodeName(names::nameField(*img, 651, 2)) == "孔明");
    CHECK(names::nameField(*img, 649, 0) == nullptr);
    CHECK(names::nameField(*img, 651, 3) == nullptr);
}
