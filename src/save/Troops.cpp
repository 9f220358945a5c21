/*
 * Finds and reassigns the field troops of a unit slot. troopsOfUnit scans only the field part of
 * the owner table, and setUnitLeader writes the new leader id into the listed troops and the slot.
 */
#include "save/Troops.h"

std::vector<int> troopsOfUnit(const SaveImage& img, int p) {
    std::vector<int> troops;
    for (int t = kFirstFieldTroop; t < kTroopCount; ++t)
        if (img.ArmyOwner[t] == p) troops.push_back(t);
    return troops;
}

void setUnitLeader(SaveImage& img, int p, int leader, const std::vector<int>& troops) {
    if (p < 0 || p >= kPersonCount) return;
    // A leader outside the person range is stored as -1, both in the troops and the slot.
    const auto q = std::int16_t(leader >= 0 && leader < kPersonCount ? leader : -1);
    for (int t : troops)
        if (t >= kFirstFieldTroop && t < kTroopCount) img.ArmyOwner[t] = q;
    img.ArmyLeader[p] = q;
}
