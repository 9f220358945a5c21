// Force and corps look-ups and the operations that create, delete and
// recolour forces and corps.
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>

#include "save/ForceOps.h"
#include "support/CoreTest.h"

namespace {

// An image with no force, no corps, no person in service.
std::unique_ptr<SaveImage> emptyWorld() {
    auto img = std::make_unique<SaveImage>();
    std::memset(img->ForceMark, 255, sizeof img->ForceMark);
    std::memset(img->ForceHost, 255, sizeof img->ForceHost);
    std::memset(img->GroupForce, 255, sizeof img->GroupForce);
    std::memset(img->GroupNo, 255, sizeof img->GroupNo);
    std::memset(img->GroupGuide, 255, sizeof img->GroupGuide);
    std::memset(img->GroupAim, 255, sizeof img->GroupAim);
    for (auto& l : img->GroupLeader) l = 65535;
    std::memset(img->Group, 255, sizeof img->Group);
    std::memset(img->Degree, 4, sizeof img->Degree);
    std::memset(img->CityGroup, 255, sizeof img->CityGroup);
    std::memset(img->FortGroup, 255, sizeof img->FortGroup);
    return img;
}

// Marks force f as present by clearing its mark byte; ForceNo holds the force's own number, which
// SwapForces later carries along with the rest of the record.
void addForce(SaveImage& img, int f) {
    img.ForceMark[f] = 0;
    img.ForceNo[f] = std::uint8_t(f);
}

// Fills corps slot c as corps number no of force f led by leader. The leader's person bytes point
// back at the slot. The leader's Degree is 0 when no is 1 (the force's first corps) and 1
// otherwise, the same ranks CreateForce and CreateCorps give. Guide 4 and aim 2 differ from the
// 255 that CreateCorps and CreateForce write, so the tests can tell a prepared corps from a new
// one.
void addCorps(SaveImage& img, int c, int f, int no, int leader) {
    img.GroupForce[c] = std::uint8_t(f);
    img.GroupNo[c] = std::uint8_t(no);
    img.GroupLeader[c] = std::uint16_t(leader);
    img.GroupGuide[c] = 4;
    img.GroupAim[c] = 2;
    img.Group[leader] = std::uint8_t(c);
    img.Degree[leader] = no == 1 ? 0 : 1;
}

// Row `row` of AllyMask is a bit set over forces: force g is bit g%8 of byte g/8. For example, g =
// 17 is bit 1 of byte 2, and g = 49 is bit 1 of byte 6.
bool ally(const SaveImage& img, int row, int g) { return (img.AllyMask[row][g / 8] >> (g % 8)) & 1; }
void setAlly(SaveImage& img, int row, int g) { img.AllyMask[row][g / 8] |= std::uint8_t(1u << (g % 8)); }

// Copies the image byte for byte so that later comparisons with `same` see every byte, not just
// named fields.
std::unique_ptr<SaveImage> copyOf(const SaveImage& img) {
    auto c = std::make_unique<SaveImage>();
    std::memcpy(c.get(), &img, sizeof img);
    return c;
}
// Compares the whole image bytewise, so a stray write anywhere in the image, even into a field no
// test names, makes an "unchanged" check fail.
bool same(const SaveImage& a, const SaveImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// Forces 0, 1 and 3 give positions 0, 1 and 2. Slot 2 is skipped, so asking for its position gives
// -1, and position 3 is past the end. Corps slots 2, 5, 7 and 9 give positions 0 to 3 in slot
// order, whatever force they belong to.
TEST_CASE("look ups skip empty slots") {
    auto img = emptyWorld();
    for (int f : {0, 1, 3}) addForce(*img, f);
    addCorps(*img, 2, 3, 1, 30);
    addCorps(*img, 5, 0, 1, 10);
    addCorps(*img, 7, 3, 2, 31);
    addCorps(*img, 9, 1, 1, 20);

    CHECK(forceCount(*img) == 3);
    CHECK(forceAtPosition(*img, 0) == 0);
    CHECK(forceAtPosition(*img, 2) == 3);
    CHECK(forceAtPosition(*img, 3) == kNoForce);
    CHECK(forceAtPosition(*img, -1) == kNoForce);
    CHECK(forcePosition(*img, 3) == 2);
    CHECK(forcePosition(*img, 2) == -1);
    CHECK(forcePosition(*img, 50) == -1);
    CHECK(forcePosition(*img, 255) == -1);

    CHECK(corpsInUse(*img) == 4);
    CHECK(corpsAtPosition(*img, 0) == 2);
    CHECK(corpsAtPosition(*img, 3) == 9);
    CHECK(corpsAtPosition(*img, 4) == kNoCorps);
    CHECK(corpsPosition(*img, 7) == 2);
    CHECK(corpsPosition(*img, 8) == -1);
    CHECK(corpsPosition(*img, 255) == -1);

    // FirstCorps finds the slot whose force is f and whose number is 1. The free slots hold 255 in
    // both GroupForce and GroupNo, so asking for force 255 would match them if they were not
    // skipped.
    CHECK(FirstCorps(*img, 3) == 2);
    CHECK(FirstCorps(*img, 2) == -1);
    CHECK(FirstCorps(*img, 255) == -1);  // must not match the free slots
    // firstCorpsOf goes from a corps to its force's first corps. Corps 7 belongs to force 3, whose
    // first corps is slot 2. Corps 9 is itself force 1's first corps. Free or out-of-range slots
    // give -1.
    CHECK(firstCorpsOf(*img, 7) == 2);
    CHECK(firstCorpsOf(*img, 9) == 9);
    CHECK(firstCorpsOf(*img, 8) == -1);
    CHECK(firstCorpsOf(*img, 50) == -1);
    // The sovereign is read as the leader of the force's first corps, so force 2, which does not
    // exist, and -1 both give -1.
    CHECK(Sovereign(*img, 3) == 30);
    CHECK(Sovereign(*img, 2) == -1);
    CHECK(Sovereign(*img, -1) == -1);
}

// A corps whose force byte is out of range is still listed; row and number
// must convert both ways.
TEST_CASE("corps of unknown force keeps rows in step") {
    // Slot 1 claims force 77, which is not in the table. Its row must still be counted, or every
    // row after it would map to the wrong slot.
    auto img = emptyWorld();
    addForce(*img, 0);
    addCorps(*img, 0, 0, 1, 10);
    addCorps(*img, 1, 77, 2, 11);
    addCorps(*img, 2, 0, 2, 12);
    for (int p = 0; p < 3; ++p) CHECK(corpsPosition(*img, corpsAtPosition(*img, p)) == p);
    // Corps 1's force does not exist, so there is no first corps to report.
    CHECK(firstCorpsOf(*img, 1) == -1);
}

// Force 4 owns corps 3 (first) and 8. Persons 42 and 43 serve in those corps without leading them.
// Cities 7 and fort 13 belong to force 1's corps 0 and must survive. Force 1 serves force 4 and
// force 6 serves force 1, so only the first overlord link points at the deleted colour.
TEST_CASE("delete force with two corps") {
    auto img = emptyWorld();
    for (int f : {1, 4, 6}) addForce(*img, f);
    addCorps(*img, 3, 4, 1, 40);
    addCorps(*img, 8, 4, 2, 41);
    addCorps(*img, 0, 1, 1, 10);
    img->Group[42] = 8; img->Degree[42] = 3;
    img->Group[43] = 3; img->Degree[43] = 3;
    img->CityGroup[5] = 3;
    img->CityGroup[6] = 8;
    img->CityGroup[7] = 0;
    img->FortGroup[11] = 8;
    img->FortGroup[12] = 3;
    img->FortGroup[13] = 0;
    img->ForceHost[1] = 4;
    img->ForceHost[6] = 1;
    setAlly(*img, 1, 4); setAlly(*img, 4, 1);
    setAlly(*img, 6, 4); setAlly(*img, 6, 1);
    // The diagonal relation byte of force 4 is set so the test can show that DeleteForce leaves
    // the rest of the force's record alone.
    img->Relation[4][4] = 99;

    DeleteForce(*img, 4);

    CHECK(!forceExists(*img, 4));
    CHECK(forceCount(*img) == 2);
    CHECK(forceAtPosition(*img, 1) == 6);
    CHECK(!corpsExists(*img, 3));
    CHECK(!corpsExists(*img, 8));
    CHECK(img->GroupLeader[3] == std::uint16_t(65535));
    CHECK(img->GroupNo[8] == std::uint8_t(255));
    for (int city : {5, 6}) CHECK(img->CityGroup[city] == std::uint8_t(255));
    CHECK(img->CityGroup[7] == std::uint8_t(0));
    for (int fort : {11, 12}) CHECK(img->FortGroup[fort] == std::uint8_t(255));
    CHECK(img->FortGroup[13] == std::uint8_t(0));
    // Every member of a removed corps, leader or not, is released with Group 255 and Degree 4, the
    // same bytes emptyWorld gives persons out of service.
    for (int p : {40, 41, 42, 43}) {
        CHECK(img->Group[p] == std::uint8_t(255));
        CHECK(img->Degree[p] == std::uint8_t(4));
    }
    CHECK(img->Group[10] == std::uint8_t(0));
    CHECK(img->Degree[10] == std::uint8_t(0));
    // Nobody is left allied with or subordinate to the deleted colour.
    CHECK(img->ForceHost[1] == std::uint8_t(255));
    CHECK(img->ForceHost[6] == std::uint8_t(1));
    CHECK(!ally(*img, 1, 4));
    CHECK(!ally(*img, 6, 4));
    CHECK(ally(*img, 6, 1));
    // The rest of the record stays as it was.
    CHECK(img->Relation[4][4] == std::uint8_t(99));

    // A new force in that colour starts without an overlord or allies.
    CreateForce(*img, 50, 4);
    // The relation and other bytes of the old force 4 were kept, so CreateForce must itself clear
    // the overlord and every ally bit in the colour's row and column.
    CHECK(img->ForceHost[4] == std::uint8_t(255));
    for (int g : {1, 6}) CHECK(!ally(*img, g, 4));
}

// Force 2 has no corps numbered 1, yet its only corps, numbered 2, and the city and person tied to
// it are still removed.
TEST_CASE("delete force without first corps") {
    auto img = emptyWorld();
    addForce(*img, 2);
    addCorps(*img, 4, 2, 2, 20);
    img->CityGroup[1] = 4;
    DeleteForce(*img, 2);
    CHECK(!forceExists(*img, 2));
    CHECK(!corpsExists(*img, 4));
    CHECK(img->CityGroup[1] == std::uint8_t(255));
    CHECK(img->Group[20] == std::uint8_t(255));
    CHECK(img->Degree[20] == std::uint8_t(4));
}

// Forces 2 and 5 are swapped with a third force 7 tied to both, so that each kind of reference can
// be checked on both sides.
TEST_CASE("swap forces relabels everywhere") {
    auto img = emptyWorld();
    for (int f : {1, 2, 5, 7}) addForce(*img, f);
    addCorps(*img, 0, 2, 1, 20);
    addCorps(*img, 1, 5, 1, 50);
    addCorps(*img, 2, 2, 2, 21);
    addCorps(*img, 3, 7, 1, 70);
    img->ForceDegree[2] = 1; img->ForceDegree[5] = 6;
    img->ForceName[2] = 3; img->ForceName[5] = 9;
    img->ForceOutCast[2] = 1;
    // Each cell gets r*3+g, at most 49*3+49 = 196, which fits a byte and differs from the other
    // cells in its row and column. A relation moved to the wrong place then shows.
    for (int r = 0; r < 50; ++r)
        for (int g = 0; g < 50; ++g) img->Relation[r][g] = std::uint8_t(r * 3 + g);
    setAlly(*img, 2, 5); setAlly(*img, 5, 2);   // 2 and 5 allied
    setAlly(*img, 7, 2); setAlly(*img, 2, 7);   // 7 allied with 2 only
    setAlly(*img, 5, 1);
    img->ForceHost[7] = 2;
    img->ForceHost[1] = 5;
    img->ForceHost[2] = 7;
    // The copy lets the relations be checked against their old places, and lets the double swap be
    // checked against the whole image.
    auto old = copyOf(*img);

    SwapForces(*img, 2, 5);

    // Own records swapped.
    CHECK(img->ForceDegree[5] == std::uint8_t(1));
    CHECK(img->ForceName[2] == std::uint8_t(9));
    CHECK(img->ForceOutCast[5] == std::uint8_t(1));
    CHECK(img->ForceNo[5] == std::uint8_t(2));
    CHECK(img->ForceHost[5] == std::uint8_t(7));
    // Relations: the two own cases, and every row relabelled.
    CHECK(img->Relation[5][2] == old->Relation[2][5]);
    CHECK(img->Relation[5][5] == old->Relation[2][2]);
    CHECK(img->Relation[2][2] == old->Relation[5][5]);
    CHECK(img->Relation[5][7] == old->Relation[2][7]);
    CHECK(img->Relation[7][5] == old->Relation[7][2]);
    CHECK(img->Relation[7][2] == old->Relation[7][5]);
    CHECK(img->Relation[7][1] == old->Relation[7][1]);
    // Alliances stay with the forces.
    CHECK((ally(*img, 2, 5) && ally(*img, 5, 2)));
    CHECK((ally(*img, 7, 5) && ally(*img, 5, 7)));
    CHECK((!ally(*img, 7, 2) && !ally(*img, 2, 7)));
    CHECK((ally(*img, 2, 1) && !ally(*img, 5, 1)));
    // Overlords follow.
    CHECK(img->ForceHost[7] == std::uint8_t(5));
    CHECK(img->ForceHost[1] == std::uint8_t(2));
    // Corps follow.
    CHECK(img->GroupForce[0] == std::uint8_t(5));
    CHECK(img->GroupForce[2] == std::uint8_t(5));
    CHECK(img->GroupForce[1] == std::uint8_t(2));
    CHECK(img->GroupForce[3] == std::uint8_t(7));
    CHECK(Sovereign(*img, 5) == 20);

    // Swapping back restores everything.
    SwapForces(*img, 5, 2);
    CHECK(same(*img, *old));
}

// Slot 2 is empty, so the swap moves force 3 and its corps into slot 2 and leaves slot 3 free.
TEST_CASE("swap into empty slot moves force") {
    auto img = emptyWorld();
    for (int f : {0, 1, 3}) addForce(*img, f);
    addCorps(*img, 0, 3, 1, 30);
    SwapForces(*img, 2, 3);
    CHECK(forceExists(*img, 2));
    CHECK(!forceExists(*img, 3));
    CHECK(Sovereign(*img, 2) == 30);
}

// A swap with itself, a negative number, or a number past the table (50 or 255) must leave the
// image untouched byte for byte.
TEST_CASE("swap refuses bad numbers") {
    struct Row {
        const char* name;
        int a, b;
    };
    const Row rows[] = {{"same", 3, 3}, {"negative", -1, 3}, {"none", 3, 50}, {"byte", 255, 0}};
    for (const Row& r : rows) {
        CAPTURE(r.name);
        auto img = emptyWorld();
        addForce(*img, 3);
        addCorps(*img, 0, 3, 1, 30);
        auto old = copyOf(*img);
        SwapForces(*img, r.a, r.b);
        CHECK(same(*img, *old));
    }
}

// Slot 0 holds corps number 1. The new corps take the lowest free slots, 1 and 2, and numbers 2
// and 3.
TEST_CASE("corps numbers are not compacted") {
    auto img = emptyWorld();
    addForce(*img, 0);
    addCorps(*img, 0, 0, 1, 10);
    CHECK(CreateCorps(*img, 0, 11) == 1);
    CHECK(CreateCorps(*img, 0, 12) == 2);
    CHECK(img->GroupNo[2] == std::uint8_t(3));
    CHECK(DeleteCorps(*img, 2) == DeleteCorpsResult::Deleted);
    // After corps 2 (number 3) is deleted, the next corps reuses slot 2 and number 3. Its leader
    // gets Degree 1, and its guide and aim are 255.
    const int c = CreateCorps(*img, 0, 13);
    CHECK(c == 2);
    CHECK(img->GroupNo[c] == std::uint8_t(3));
    CHECK(img->Group[13] == std::uint8_t(2));
    CHECK(img->Degree[13] == std::uint8_t(1));
    CHECK(img->GroupGuide[c] == std::uint8_t(255));
    CHECK(img->GroupAim[c] == std::uint8_t(255));
}

// Deleting corps 9 moves its city, fort and members to force 6's first corps 4. Ordinary member 62
// keeps Degree 3, while the former leader 61 joins as an ordinary member with Degree 2.
TEST_CASE("delete corps moves everything to first corps") {
    auto img = emptyWorld();
    addForce(*img, 6);
    addCorps(*img, 4, 6, 1, 60);
    addCorps(*img, 9, 6, 2, 61);
    img->Group[62] = 9; img->Degree[62] = 3;
    img->CityGroup[20] = 9;
    img->FortGroup[30] = 9;
    CHECK(DeleteCorps(*img, 9) == DeleteCorpsResult::Deleted);
    CHECK(img->CityGroup[20] == std::uint8_t(4));
    CHECK(img->FortGroup[30] == std::uint8_t(4));
    CHECK(img->Group[62] == std::uint8_t(4));
    CHECK(img->Degree[62] == std::uint8_t(3));
    CHECK(img->Group[61] == std::uint8_t(4));
    CHECK(img->Degree[61] == std::uint8_t(2));
    // The freed slot takes the same empty bytes that emptyWorld writes, so look-ups skip it.
    CHECK(img->GroupForce[9] == std::uint8_t(255));
    CHECK(img->GroupLeader[9] == std::uint16_t(65535));
    CHECK(img->GroupNo[9] == std::uint8_t(255));
    CHECK(img->GroupGuide[9] == std::uint8_t(255));
    CHECK(img->GroupAim[9] == std::uint8_t(255));
}

// Each refused call must return its reason and leave every byte, including city 3's tie to corps
// 4, as it was.
TEST_CASE("delete corps refusals") {
    struct Row {
        const char* name;
        int corps;
        DeleteCorpsResult result;
    };
    const Row rows[] = {
        {"first corps", 4, DeleteCorpsResult::RefusedFirstCorps},
        {"free slot", 5, DeleteCorpsResult::NoSuchCorps},
        {"past the table", 50, DeleteCorpsResult::NoSuchCorps},
        {"none", 255, DeleteCorpsResult::NoSuchCorps},
        {"negative", -1, DeleteCorpsResult::NoSuchCorps},
    };
    for (const Row& r : rows) {
        CAPTURE(r.name);
        auto img = emptyWorld();
        addForce(*img, 6);
        addCorps(*img, 4, 6, 1, 60);
        img->CityGroup[3] = 4;
        auto old = copyOf(*img);
        CHECK(DeleteCorps(*img, r.corps) == r.result);
        CHECK(same(*img, *old));
    }
}

// All 50 slots are filled, slot 0 as the first corps and slots 1 to 49 numbered 2 to 50, so no
// slot is free.
TEST_CASE("create corps when all in use") {
    auto img = emptyWorld();
    addForce(*img, 0);
    addCorps(*img, 0, 0, 1, 0);
    for (int c = 1; c < 50; ++c) addCorps(*img, c, 0, c + 1, c);
    auto old = copyOf(*img);
    CHECK(CreateCorps(*img, 0, 100) == -1);
    CHECK(same(*img, *old));
    // Force 1 was never added; the call fails for that reason as well.
    CHECK(CreateCorps(*img, 1, 100) == -1);  // no such force either
}

// An empty world has no forces, so each force number, in range or not, is refused.
TEST_CASE("create corps for missing force") {
    auto img = emptyWorld();
    auto old = copyOf(*img);
    for (int f : {-1, 3, 50, 255}) CHECK(CreateCorps(*img, f, 7) == -1);
    img->ForceMark[3] = 0;
    // The force now exists, but person 832 is past the person table and must be refused before
    // anything is written.
    CHECK(CreateCorps(*img, 3, 832) == -1);
    // The mark is restored so that the whole-image comparison checks only what CreateCorps did.
    img->ForceMark[3] = 255;
    CHECK(same(*img, *old));
}

// Force 9's slot holds an overlord, a relation and an outcast flag from before. CreateForce resets
// the overlord, degree and name to 255 and the outcast flag to 0, and keeps the relation row.
TEST_CASE("create force makes first corps") {
    auto img = emptyWorld();
    addForce(*img, 0);
    addCorps(*img, 0, 0, 1, 10);
    img->ForceHost[9] = 3;
    img->Relation[9][4] = 77;
    img->ForceOutCast[9] = 1;
    CreateForce(*img, 90, 9);
    CHECK(forceExists(*img, 9));
    CHECK(img->ForceMark[9] == std::uint8_t(0));
    CHECK(img->ForceNo[9] == std::uint8_t(9));
    CHECK(img->ForceHost[9] == std::uint8_t(255));
    CHECK(img->ForceDegree[9] == std::uint8_t(255));
    CHECK(img->ForceName[9] == std::uint8_t(255));
    CHECK(img->ForceOutCast[9] == std::uint8_t(0));
    CHECK(img->Relation[9][4] == std::uint8_t(77));
    // Slot 0 is taken, so the first corps lands in slot 1 with number 1, and person 90 leads it
    // with Degree 0.
    CHECK(FirstCorps(*img, 9) == 1);
    CHECK(Sovereign(*img, 9) == 90);
    CHECK(img->GroupNo[1] == std::uint8_t(1));
    CHECK(img->GroupGuide[1] == std::uint8_t(255));
    CHECK(img->Group[90] == std::uint8_t(1));
    CHECK(img->Degree[90] == std::uint8_t(0));
}

// Every corps slot is taken, so the force is made without a corps. Person 100 still gets Degree 0,
// but Group stays 255 because there is no corps to join.
TEST_CASE("create force without free corps") {
    auto img = emptyWorld();
    addForce(*img, 0);
    for (int c = 0; c < 50; ++c) addCorps(*img, c, 0, c + 1, c);
    CreateForce(*img, 100, 9);
    CHECK(forceExists(*img, 9));
    CHECK(FirstCorps(*img, 9) == -1);
    CHECK(img->Degree[100] == std::uint8_t(0));
    CHECK(img->Group[100] == std::uint8_t(255));
}

// Force 50, force -1 and person 832 are each out of range, so none of the three calls writes
// anything.
TEST_CASE("create force refuses bad numbers") {
    auto img = emptyWorld();
    auto old = copyOf(*img);
    CreateForce(*img, 5, 50);
    CreateForce(*img, 5, -1);
    CreateForce(*img, 832, 3);
    CHECK(same(*img, *old));
}

// Person 25 serves in corps 7 with Degree 3 and becomes leader of first corps 6. The old sovereign
// 20 ends at Degree 3, the rank 25 held, and his Group byte is not rewritten.
TEST_CASE("change sovereign hands over first corps") {
    auto img = emptyWorld();
    addForce(*img, 2);
    addCorps(*img, 6, 2, 1, 20);
    addCorps(*img, 7, 2, 2, 21);
    img->Group[20] = 7;  // the old sovereign's own corps byte points elsewhere
    img->Group[25] = 7; img->Degree[25] = 3;
    CHECK(changeSovereign(*img, 2, 25) == ChangeSovereignResult::Changed);
    CHECK(img->GroupLeader[6] == std::uint16_t(25));
    CHECK(img->GroupLeader[7] == std::uint16_t(21));
    CHECK(img->Group[25] == std::uint8_t(6));
    CHECK(img->Degree[25] == std::uint8_t(0));
    CHECK(img->Degree[20] == std::uint8_t(3));
    CHECK(img->Group[20] == std::uint8_t(7));
    CHECK(Sovereign(*img, 2) == 25);
}

// Naming the present sovereign still reports Changed, but no byte differs afterwards.
TEST_CASE("change sovereign to himself changes nothing") {
    auto img = emptyWorld();
    addForce(*img, 2);
    addCorps(*img, 6, 2, 1, 20);
    auto old = copyOf(*img);
    CHECK(changeSovereign(*img, 2, 20) == ChangeSovereignResult::Changed);
    CHECK(same(*img, *old));
}

// Force 2 has only corps number 2, so it has no first corps. Absent and out-of-range forces give
// the same answer, and nothing is written.
TEST_CASE("change sovereign without first corps") {
    auto img = emptyWorld();
    addForce(*img, 2);
    addCorps(*img, 7, 2, 2, 21);
    auto old = copyOf(*img);
    for (int f : {2, 3, -1, 50, 255})
        CHECK(changeSovereign(*img, f, 25) == ChangeSovereignResult::NoFirstCorps);
    CHECK(same(*img, *old));
}

// One call sets the bit in both rows, and the count over all 50 by 50 bits shows that nothing else
// was set.
TEST_CASE("alliance is set both ways, and only between forces") {
    auto img = emptyWorld();
    setAlliance(*img, 3, 17, true);
    CHECK(ally(*img, 3, 17));
    CHECK(ally(*img, 17, 3));
    CHECK(allyBit(*img, 3, 17));
    int bits = 0;
    for (int f = 0; f < kForceCount; ++f)
        for (int g = 0; g < kForceCount; ++g) bits += ally(*img, f, g);
    CHECK(bits == 2);
    setAlliance(*img, 17, 3, false);
    CHECK_FALSE(ally(*img, 3, 17));
    CHECK_FALSE(ally(*img, 17, 3));

    // Bits 50..55 of a row hold something else: numbers past the forces
    // neither read nor touch them.
    auto old = copyOf(*img);
    // Numbers outside 0..49 must neither set bits nor read as set, which leaves bits 50 to 55 of
    // each row as they were.
    for (int bad : {-1, 50, 55, 255}) {
        setAlliance(*img, 3, bad, true);
        setAllyBit(*img, bad, 3, true);
        CHECK_FALSE(allyBit(*img, 3, bad));
        CHECK_FALSE(allyBit(*img, bad, 3));
    }
    CHECK(same(*img, *old));

    // allyWithAll sets force 9's whole row and column, including the bit on force 9 itself. Byte 6
    // of its row holds forces 48 and 49 as bits 0 and 1, so 0x03 shows that bits 50 to 55 stay
    // clear.
    allyWithAll(*img, 9);
    for (int g = 0; g < kForceCount; ++g) {
        CHECK(ally(*img, 9, g));
        CHECK(ally(*img, g, 9));
    }
    CHECK(img->AllyMask[9][6] == 0x03);  // bits 48 and 49 only
}

// A force with no corps does not count as using its colour; only a corps whose GroupForce names
// the colour does. Numbers out of range are never in use.
TEST_CASE("a colour is in use while a corps belongs to it") {
    auto img = emptyWorld();
    addForce(*img, 4);
    CHECK_FALSE(colourInUse(*img, 4));  // a force without corps leaves its colour free
    addCorps(*img, 10, 4, 2, 30);
    CHECK(colourInUse(*img, 4));
    CHECK_FALSE(colourInUse(*img, 5));
    for (int bad : {-1, 50, 255}) CHECK_FALSE(colourInUse(*img, bad));
}

TEST_CASE("reassigning a corps sets the ranks it implies") {
    struct Row {
        const char* what;
        int corps, force, leader;
        ReassignCorpsResult result;
        int oldLeaderRank, newLeaderRank;  // -1: unchanged
    };
    // Force 2: first corps 6 (leader 20), corps 7 (leader 21). Force 3: first corps 8 (leader 22).
    const Row rows[] = {
        {"same leader, same force", 7, 2, 21, ReassignCorpsResult::Changed, -1, kRankCommander},
        {"new leader of a corps", 7, 2, 25, ReassignCorpsResult::Changed, kRankOrdinary, kRankCommander},
        {"corps to another force", 7, 3, 21, ReassignCorpsResult::Changed, -1, kRankCommander},
        {"new leader of a first corps", 6, 2, 25, ReassignCorpsResult::SovereignChanged, kRankOrdinary, kRankSovereign},
        {"first corps to another force", 6, 3, 20, ReassignCorpsResult::FirstCorpsStays, -1, -1},
        {"no such corps", 9, 2, 25, ReassignCorpsResult::Refused, -1, -1},
        {"no such force", 7, 50, 25, ReassignCorpsResult::Refused, -1, -1},
        {"nobody", 7, 2, kNoPerson, ReassignCorpsResult::Refused, -1, -1},
    };
    // Every row starts from the same three corps, with person 25 at governor rank. This lets a new
    // leader's rank change be seen.
    for (const Row& r : rows) {
        CAPTURE(std::string(r.what));
        auto img = emptyWorld();
        addForce(*img, 2);
        addForce(*img, 3);
        addCorps(*img, 6, 2, 1, 20);
        addCorps(*img, 7, 2, 2, 21);
        addCorps(*img, 8, 3, 1, 22);
        img->Degree[25] = kRankGovernor;
        auto old = copyOf(*img);
        // The old leader is read before the call, because a successful reassignment overwrites
        // GroupLeader.
        const int oldLeader = corpsExists(*img, r.corps) ? img->GroupLeader[r.corps] : -1;
        CHECK(reassignCorps(*img, r.corps, r.force, r.leader) == r.result);
        // Rows with no new leader rank expect a refused or declined call, which must leave the
        // image unchanged, including the FirstCorpsStays case.
        if (r.newLeaderRank < 0) {
            CHECK(same(*img, *old));
            continue;
        }
        CHECK(img->GroupForce[r.corps] == r.force);
        CHECK(img->GroupLeader[r.corps] == r.leader);
        CHECK(img->Group[r.leader] == r.corps);
        CHECK(img->Degree[r.leader] == r.newLeaderRank);
        if (r.oldLeaderRank >= 0) CHECK(img->Degree[oldLeader] == r.oldLeaderRank);
        if (r.result == ReassignCorpsResult::SovereignChanged) CHECK(Sovereign(*img, r.force) == r.leader);
    }
}

// holdsForceStructure reports whether a byte range touches ForceMark, ForceNo, GroupForce,
// GroupLeader or GroupNo. Any overlap counts: the five-byte run starting four bytes before GroupNo
// is caught by its last byte.
TEST_CASE("which bytes make the force and corps lists") {
    struct Row {
        const char* what;
        std::size_t offset, length;
        bool structure;
    };
    // GroupLeader entries are two bytes wide, so offset + 15 is the second byte of entry 7
    // (7*2+1). Guide, aim, degree, relation and the person, city and fort corps bytes are not part
    // of the lists.
    const Row rows[] = {
        {"ForceMark[3]", offsetof(SaveImage, ForceMark) + 3, 1, true},
        {"ForceNo[49]", offsetof(SaveImage, ForceNo) + 49, 1, true},
        {"GroupForce[0]", offsetof(SaveImage, GroupForce), 1, true},
        {"GroupLeader[7], high byte", offsetof(SaveImage, GroupLeader) + 15, 1, true},
        {"GroupNo[49]", offsetof(SaveImage, GroupNo) + 49, 1, true},
        {"a run ending in GroupNo[0]", offsetof(SaveImage, GroupNo) - 4, 5, true},
        {"GroupGuide[2]", offsetof(SaveImage, GroupGuide) + 2, 1, false},
        {"GroupAim", offsetof(SaveImage, GroupAim), sizeof(SaveImage::GroupAim), false},
        {"ForceDegree", offsetof(SaveImage, ForceDegree), sizeof(SaveImage::ForceDegree), false},
        {"Relation", offsetof(SaveImage, Relation), sizeof(SaveImage::Relation), false},
        {"a person's corps", offsetof(SaveImage, Group) + 17, 1, false},
        {"a city's corps", offsetof(SaveImage, CityGroup) + 3, 1, false},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.what));
        CHECK(holdsForceStructure(r.offset, r.length) == r.structure);
    }
}
