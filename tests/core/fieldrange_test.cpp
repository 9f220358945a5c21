// What a typed number may be for each width of field, and where adding stops.
#include <string>

#include "save/FieldCatalog.h"
#include "support/CoreTest.h"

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
        const Field* f = FindField(r.field);
        REQUIRE(f != nullptr);
        CHECK(AcceptedRange(*f).min == r.acceptMin);
        CHECK(AcceptedRange(*f).max == r.acceptMax);
        CHECK(HeldRange(*f).min == r.heldMin);
        CHECK(HeldRange(*f).max == r.heldMax);
    }
}

TEST_CASE("every field's held values are accepted") {
    for (const Field& f : FieldCatalog()) {
        if (f.width > 4) continue;
        CAPTURE(std::string(f.name));
        CHECK(AcceptedRange(f).contains(HeldRange(f).min));
        CHECK(AcceptedRange(f).contains(HeldRange(f).max));
    }
}
