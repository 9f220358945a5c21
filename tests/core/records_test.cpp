// Which records a change of bytes changed: what the document announces after
// an edit, undo or redo.
#include <cstddef>
#include <vector>

#include "save/FieldCatalog.h"
#include "support/CoreTest.h"

namespace {

std::vector<int> marked(const RecordMarks& marks, RecordKind kind) {
    std::vector<int> out;
    const auto& m = marks[std::size_t(kind)];
    for (std::size_t r = 0; r < m.size(); ++r)
        if (m[r]) out.push_back(int(r));
    return out;
}

int kindsMarked(const RecordMarks& marks) {
    int n = 0;
    for (const auto& m : marks)
        for (bool b : m) n += b;
    return n;
}

}  // namespace

TEST_CASE("bytes map to the records whose fields hold them") {
    const SaveImage* img = nullptr;
    auto at = [&](const void* p) { return std::size_t(static_cast<const char*>(p) - reinterpret_cast<const char*>(img)); };
    SaveImage probe;
    img = &probe;

    RecordMarks one;
    markRecordsInBytes(at(&probe.Tongshuai[17]), 1, one);
    CHECK(marked(one, RecordKind::Person) == std::vector<int>{17});
    CHECK(kindsMarked(one) == 1);

    // A run over three persons' bytes, then the same persons again: each once.
    RecordMarks run;
    markRecordsInBytes(at(&probe.Wuli[0]), 3, run);
    markRecordsInBytes(at(&probe.Zhili[1]), 2, run);
    CHECK(marked(run, RecordKind::Person) == std::vector<int>{0, 1, 2});

    RecordMarks mixed;
    markRecordsInBytes(at(&probe.CityMoney[7]) + 2, 1, mixed);  // a middle byte of a wide field
    markRecordsInBytes(at(&probe.AllyMask[4][0]), 1, mixed);
    markRecordsInBytes(at(&probe.Money), 4, mixed);
    markRecordsInBytes(at(&probe.ArmyOwner[1200]), 2, mixed);
    CHECK(marked(mixed, RecordKind::City) == std::vector<int>{7});
    CHECK(marked(mixed, RecordKind::Force) == std::vector<int>{4});
    CHECK(marked(mixed, RecordKind::Game) == std::vector<int>{0});
    CHECK(marked(mixed, RecordKind::Troop) == std::vector<int>{1200});
    CHECK(kindsMarked(mixed) == 4);

    // Past the end of the image: nothing, and no fault.
    RecordMarks none;
    markRecordsInBytes(sizeof(SaveImage), 16, none);
    markRecordsInBytes(sizeof(SaveImage) - 1, 64, none);
    CHECK(kindsMarked(none) <= 1);
}
