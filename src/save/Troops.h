#pragma once
// Where the troops of the table stand: the first entries are the cities'
// garrisons, twenty to a city; the rest march with field units, each owned by
// the unit slot (a PersonId) in ArmyOwner.

#include <vector>

#include "save/SaveImage.h"

constexpr int kGarrisonSize = 20;
constexpr int kFirstFieldTroop = kGarrisonSize * kCityCount;  // 1000

static_assert(kFirstFieldTroop < kTroopCount);

// The first troop of city c's garrison.
constexpr int firstGarrisonTroop(int city) { return kGarrisonSize * city; }
// The city whose garrison holds troop t; -1 for a field troop or no troop.
constexpr int garrisonCity(int t) { return t >= 0 && t < kFirstFieldTroop ? t / kGarrisonSize : -1; }

// The field troops owned by unit slot p, in table order.
std::vector<int> troopsOfUnit(const SaveImage& img, int p);

// Unit slot p is led by `leader` (-1: nobody). The unit's own marching troops
// follow (the ones given, as the unit listed them); a garrison never does.
void setUnitLeader(SaveImage& img, int p, int leader, const std::vector<int>& troops);
