// Where the troops stand: garrisons by city, field troops by unit, and the
// troops that follow a unit's new leader.
#include <memory>

#include "save/Troops.h"
#include "support/CoreTest.h"

TEST_CASE("garrisons are twenty troops to a city, field troops follow") {
    CHECK(firstGarrisonTroop(0) == 0);
    CHECK(firstGarrisonTroop(7) == 140);
    CHECK(firstGarrisonTroop(kCityCount) == kFirstFieldTroop);
    const struct {
        int troop, city;
    } rows[] = {{0, 0}, {19, 0}, {20, 1}, {140, 7}, {999, 49}, {1000, -1}, {2249, -1}, {-1, -1}, {kTroopCount, -1}};
    for (const auto& r : rows) {
        CAPTURE(r.troop);
        CHECK(garrisonCity(r.troop) == r.city);
    }
}

TEST_CASE("a unit's troops, and a new leader they follow") {
    auto img = std::make_unique<SaveImage>();
    for (auto& o : img->ArmyOwner) o = -1;
    img->ArmyOwner[5] = 17;      // a garrison entry never belongs to a unit
    img->ArmyOwner[1003] = 17;
    img->ArmyOwner[1200] = 17;
    img->ArmyOwner[1201] = 18;
    img->ArmyOwner[2249] = 17;
    const std::vector<int> troops = troopsOfUnit(*img, 17);
    CHECK(troops == std::vector<int>{1003, 1200, 2249});
    CHECK(troopsOfUnit(*img, 30).empty());

    setUnitLeader(*img, 17, 40, troops);
    CHECK(img->ArmyLeader[17] == 40);
    for (int t : troops) CHECK(img->ArmyOwner[t] == 40);
    CHECK(img->ArmyOwner[5] == 17);
    CHECK(img->ArmyOwner[1201] == 18);

    // Nobody: the troops are owned by nobody too; a garrison in the list is left alone.
    setUnitLeader(*img, 17, kNoPerson, {5, 1003});
    CHECK(img->ArmyLeader[17] == -1);
    CHECK(img->ArmyOwner[1003] == -1);
    CHECK(img->ArmyOwner[5] == 17);
    CHECK(img->ArmyOwner[1200] == 40);
}
