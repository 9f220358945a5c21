// What a typed number may be for each width of field, and where adding stops.
#include <string>

#include "save/FieldCatalog.h"
#include "save/SaveImage.h"
#include "support/CoreTest.h"

namespace {
// What a number box does with a typed number: refuse it unless it fits, else write it.
bool storeTyped(SaveImage& img, const Field& f, int record, std::int64_t v) {
    if (!fitsField(f, record, v)) return false;
    writeField(img, f, record, v);
    return true;
}
}  // namespace

TEST_CASE("accepted and held ranges by width, sign and money") {
    struct Row {
        const char* field;
        std::int64_t acceptMin, acceptMax, heldMin, heldMax;
    };
    const Row rows[] = {
        {"Tongshuai", -128, 255, 0, 255},              // one unsigned byte
        {"CityPop", -32768, 65535, 0, 65535},          // two unsigned bytes
        {"CityMoney", INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},  // money: signed 32 bits
        {"Money", INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.field));
        const Field* f = findField(r.field);
        REQUIRE(f != nullptr);
        CHECK(acceptedRange(*f).min == r.acceptMin);
        CHECK(acceptedRange(*f).max == r.acceptMax);
        CHECK(heldRange(*f).min == r.heldMin);
        CHECK(heldRange(*f).max == r.heldMax);
    }
}

TEST_CASE("every field's held values are accepted") {
    for (const Field& f : fieldCatalog()) {
        if (f.width > 4) continue;
        CAPTURE(std::string(f.name));
        CHECK(acceptedRange(f).contains(heldRange(f).min));
        CHECK(acceptedRange(f).contains(heldRange(f).max));
    }
}

TEST_CASE("a typed number is stored as its two's complement, or refused whole") {
    struct Row {
        const char* field;
        int record;
        std::int64_t typed;
        bool stored;
        std::int64_t reads;  // what the field then reads
    };
    const Row rows[] = {
        {"Wuli", 17, -5, true, 251},               // a negative byte is its complement
        {"Wuli", 17, -1, true, 255},               // all bits set
        {"Wuli", 17, 255, true, 255},
        {"Tongshuai", 17, 300, false, 61},         // too large: the field keeps its value
        {"Tongshuai", 17, -129, false, 61},
        {"CityPop", 3, 65535, true, 65535},
        {"CityPop", 3, 99999, false, 61},
        {"CityPop", 3, -32768, true, 32768},
        {"CityMoney", 3, -7, true, 0xFFFFFFF9},    // its complement; the value texts read money signed
        {"CityMoney", 3, INT32_MAX, true, INT32_MAX},
        {"Money", 0, INT32_MIN, true, INT32_MIN},
        {"Tongshuai", kMainPersonCount, 1, false, 0},  // a record the field does not hold
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.field));
        CAPTURE(r.typed);
        const Field* f = findField(r.field);
        REQUIRE(f != nullptr);
        auto img = std::make_unique<SaveImage>();
        if (holdsRecord(*f, r.record)) REQUIRE(storeTyped(*img, *f, r.record, 61));
        const auto before = std::make_unique<SaveImage>(*img);
        CHECK(storeTyped(*img, *f, r.record, r.typed) == r.stored);
        if (holdsRecord(*f, r.record)) CHECK(readField(*img, *f, r.record) == r.reads);
        // Nothing but the field itself changes.
        int others = 0;
        for (const Field& other : fieldCatalog())
            if (&other != f)
                for (int k = other.first; k <= other.last; ++k) others += !sameValue(*img, *before, other, k);
        CHECK(others == 0);
    }
}

TEST_CASE("bit fields are never stored as numbers") {
    const Field* bit = findField("AllyMask[3]");
    REQUIRE(bit != nullptr);
    auto img = std::make_unique<SaveImage>();
    CHECK_FALSE(storeTyped(*img, *bit, 0, 1));
}

TEST_CASE("nothing is stored into the image's slots the file lacks") {
    // Persons 760..831 have no abilities in the file; the image keeps a slot
    // for each, which no save writes, so nothing stores into it.
    const Field* f = findField("Tongshuai");
    REQUIRE(f != nullptr);
    CHECK(f->last == kMainPersonCount - 1);
    CHECK(f->lastSlot == kPersonCount - 1);
    auto img = std::make_unique<SaveImage>();
    CHECK_FALSE(storeTyped(*img, *f, 800, 77));
    CHECK(img->Tongshuai[800] == 0);
    CHECK(storeTyped(*img, *f, 700, 77));
    CHECK(readField(*img, *f, 700) == 77);
    CHECK_FALSE(storeTyped(*img, *f, kPersonCount, 1));
    CHECK_FALSE(storeTyped(*img, *f, 700, 256));
    // Every field's slots lie inside the image, and a field the file holds
    // for every slot has no more slots than records.
    for (const Field& field : fieldCatalog()) {
        CAPTURE(std::string(field.name));
        CHECK(field.lastSlot >= field.last);
        CHECK(field.offset + std::size_t(field.lastSlot - field.first) * field.stride + field.width <= sizeof(SaveImage));
    }
    const Field* name = findField("Xing");
    REQUIRE(name != nullptr);
    CHECK(name->lastSlot == name->last);
}
