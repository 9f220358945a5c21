// Portrait numbers, archive slots and reading one portrait's bytes.
#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "portraits/core/PortraitData.h"
#include "support/CoreTest.h"

namespace {

// These numbers have no picture of their own. A number's slot is the number minus the gaps below
// it, and a gap takes the slot of the next number. For example, 131 has gap 130 below it and takes
// slot 130, and 767 has all 53 gaps below it and takes slot 714.
const std::set<int> kGaps = {130, 133, 146, 148, 253, 451, 478, 490, 531, 533, 534, 537, 540, 571,
                             573, 574, 575, 576, 577, 578, 580, 581, 584, 585, 586, 587, 589, 591,
                             592, 593, 599, 604, 610, 615, 623, 624, 635, 638, 642, 650, 656, 659,
                             660, 661, 664, 668, 671, 672, 673, 674, 675, 676, 677};

const std::vector<std::uint8_t>& Archive() {
    // A function-local static builds the archive once and shares it among all tests.
    static const std::vector<std::uint8_t> bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

// The bytes as a file in a folder with a Chinese name, opened for reading.
struct ArchiveFile {
    coretest::TempDir dir;
    // The handle is closed with fclose. It stays null if writing the file fails, which callers
    // catch with REQUIRE.
    coretest::FilePtr file{nullptr, &std::fclose};
    explicit ArchiveFile(const std::vector<std::uint8_t>& bytes) {
        const auto path = dir.path() / u8"天衡录" / u8"grpfaces.tnh";
        std::filesystem::create_directory(path.parent_path());
        if (fixtures::WriteBytes(path, bytes)) file = coretest::ScopedFile(path, "rb");
    }
};

}  // namespace

TEST_CASE("slot of a number") {
    const int rows[][2] = {{0, 0},       {129, 129},   {130, 130},   {131, 130},  {132, 131},
                           {133, 132},   {134, 132},   {677, 625},   {678, 625},  {767, 714},
                           {1586, 1533}, {1593, 1540}, {1594, 1541}, {-1, -1},    {-7, -7}};
    for (const auto& r : rows) {
        CAPTURE(r[0]);
        CHECK(PortraitSlot(r[0]) == r[1]);
    }
}

TEST_CASE("number of a slot") {
    const int rows[][2] = {{0, 0}, {129, 129}, {130, 131}, {131, 132}, {132, 134},
                           {625, 678}, {1540, 1593}, {1541, 1594}, {-3, -3}};
    for (const auto& r : rows) {
        CAPTURE(r[0]);
        CHECK(PortraitNumber(r[0]) == r[1]);
    }
}

TEST_CASE("slot and number are inverse for every picture") {
    int pictures = 0;
    for (int n = 0; n <= kLastPortraitNumber; ++n) {
        if (kGaps.count(n)) continue;
        CAPTURE(n);
        CHECK(PortraitNumber(PortraitSlot(n)) == n);
        ++pictures;
    }
    CHECK(pictures == kPortraitSlots);
}

TEST_CASE("offsets") {
    // Each slot spans 6144 bytes after a 37260-byte leading region, so slot 130 starts at 37260 +
    // 130 * 6144 = 835980. The slot one past the last ends exactly at the archive size.
    CHECK(portraitOffset(PortraitSlot(131)) == 835980L);
    CHECK(portraitOffset(0) == 37260L);
    CHECK(std::size_t(portraitOffset(kPortraitSlots)) == Archive().size());
}

// The synthetic archive: a distinct picture in every slot.
TEST_CASE("the pictures of the archive differ") {
    std::set<std::string> seen;
    for (int s = 0; s < kPortraitSlots; ++s) {
        // Only the pixel bytes of each slot are compared, not its palette.
        const auto* p = Archive().data() + portraitOffset(s);
        seen.emplace(reinterpret_cast<const char*>(p), kPortraitWidth * kPortraitHeight);
    }
    CHECK(int(seen.size()) == kPortraitSlots);
}

TEST_CASE("pixels and palette are read") {
    std::vector<std::uint8_t> bytes = Archive();
    const long at = portraitOffset(130);
    // Mark palette entry 7 so that every byte of it is told apart.
    std::uint8_t* entry7 = bytes.data() + at + 5120 + 4 * 7;
    entry7[0] = 0x11, entry7[1] = 0x22, entry7[2] = 0x33, entry7[3] = 0xFF;
    ArchiveFile f(bytes);
    REQUIRE(f.file);

    PortraitPixels px;
    // Number 131 is read; it lives in slot 130, the slot just edited.
    REQUIRE(readPortrait(f.file.get(), 131, px));
    CHECK(std::equal(px.index.begin(), px.index.end(), bytes.begin() + at));
    CHECK(px.rgb[7] == 0x00332211u);  // red, green, blue; fourth byte ignored
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* e = bytes.data() + at + 5120 + 4 * i;
        // Every entry is packed as blue, green, red from the high byte down, as 0x00BBGGRR, and
        // the fourth byte is dropped.
        CHECK(px.rgb[i] == ((std::uint32_t(e[2]) << 16) | (e[1] << 8) | e[0]));
    }
    // A gap number shows the next picture.
    PortraitPixels gap;
    CHECK(readPortrait(f.file.get(), 130, gap));
    CHECK(gap.index == px.index);
    CHECK(readPortrait(f.file.get(), 0, px));
    CHECK(readPortrait(f.file.get(), kLastPortraitNumber, px));
}

TEST_CASE("bytes outside the file are refused") {
    struct Row {
        const char* name;
        long cut;  // bytes taken off the end
        int number;
        bool ok;
    };
    const Row rows[] = {
        {"whole, last", 0L, kLastPortraitNumber, true},
        {"whole, past the last", 0L, kLastPortraitNumber + 1, false},
        {"whole, negative", 0L, -1, false},
        {"whole, huge", 0L, 2000000000, false},
        {"one byte short, last", 1L, kLastPortraitNumber, false},
        {"one byte short, before", 1L, kLastPortraitNumber - 1, true},
        {"leading region only", long(Archive().size()) - 37260L, 0, false},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        ArchiveFile f(std::vector<std::uint8_t>(Archive().begin(), Archive().end() - r.cut));
        REQUIRE(f.file);
        PortraitPixels px;
        // Marker values show whether a refused read wrote anything into px.
        px.index.fill(0x5A);
        px.rgb.fill(0x123456);
        CHECK(readPortrait(f.file.get(), r.number, px) == r.ok);
        if (!r.ok) {  // a refused read leaves the picture alone
            CHECK(px.index[0] == 0x5A);
            CHECK(px.rgb[255] == 0x123456u);
        }
    }
}

TEST_CASE("no archive") {
    PortraitPixels px;
    CHECK_FALSE(readPortrait(nullptr, 0, px));
}

TEST_CASE("the face shown and whose picture it is") {
    struct Row {
        int face, shown, picture;
        bool own;
    };
    const Row rows[] = {
        {0, 0, 0, true},          {129, 129, 129, true},    {130, 130, 131, true},  // a gap shows the next
        {131, 131, 131, true},    {677, 677, 678, true},    {1593, 1593, 1593, true},
        {1594, 1594, 1594, false}, {1600, 1594, 1594, false}, {65535, 1594, 1594, false},
        {-1, -1, -1, false},
    };
    for (const Row& r : rows) {
        CAPTURE(r.face);
        CHECK(shownPortrait(r.face) == r.shown);
        CHECK(pictureNumber(r.face) == r.picture);
        CHECK(hasOwnPortrait(r.face) == r.own);
    }
    // A number that is no gap shows its own picture.
    for (int n = 0; n <= kLastPortraitNumber; ++n)
        if (!kGaps.count(n)) CHECK(pictureNumber(n) == n);
}

// The free places for new pictures: lowest first, never a gap number or the
// last one, none whose picture some Face shows (a gap face uses the next
// number's picture, a Face above 1593 the last one's).
TEST_CASE("portraits no face uses") {
    struct Row {
        const char* name;
        std::vector<int> faces;
        int count, from;
        std::vector<int> expected;
    };
    std::vector<int> allBut1593;
    for (int s = 0; s < kPortraitSlots - 2; ++s) allBut1593.push_back(PortraitNumber(s));
    // "A gap face" shows that faces 130 and 133 block 131 and 134, leaving 129 and 132. "After
    // 677" from 670 skips gaps 671..677 and the used 678 and 679, giving 670 and 680.
    const Row rows[] = {
        {"none used", {}, 3, 0, {0, 1, 2}},
        {"used ones skipped", {0, 2, 2, 5}, 4, 0, {1, 3, 4, 6}},
        {"none asked", {}, 0, 0, {}},
        {"a negative count", {}, -2, 0, {}},
        {"from a number", {}, 2, 126, {126, 127}},
        {"from a used number", {126}, 1, 126, {127}},
        {"gaps are no places", {129}, 3, 129, {131, 132, 134}},
        {"from a gap", {}, 1, 130, {131}},
        {"a gap face uses the next picture", {130, 133}, 2, 129, {129, 132}},
        {"a face above the last uses no own picture", {1600, 65535, 1594}, 1, 1593, {1593}},
        {"the last one is never offered", {}, 5, 1592, {1592, 1593}},
        {"past the last", {}, 1, 1594, {}},
        {"from below zero", {0}, 1, -40, {1}},
        {"all taken but one", allBut1593, 3, 0, {1593}},
        {"all taken", [] { std::vector<int> all; for (int n = 0; n < 1594; ++n) all.push_back(n); return all; }(), 1, 0, {}},
        {"after 677, the gaps' end", {678, 679}, 2, 670, {670, 680}},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        CHECK(unusedPortraits(r.faces, r.count, r.from) == r.expected);
    }
    // Officer packs ask for several: every one free, distinct and ascending.
    const std::vector<int> faces = {0, 1, 131, 767};
    // Called without a starting number, the search starts from the lowest numbers, as in the rows
    // that pass 0.
    const std::vector<int> many = unusedPortraits(faces, 1000);
    CHECK(many.size() == 1000u);
    CHECK(std::is_sorted(many.begin(), many.end()));
    CHECK(std::adjacent_find(many.begin(), many.end()) == many.end());
    for (const int n : many) {
        CAPTURE(n);
        CHECK(kGaps.count(n) == 0);
        CHECK(hasOwnPortrait(n));
        CHECK(std::find(faces.begin(), faces.end(), n) == faces.end());
    }
}
