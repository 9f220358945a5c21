#include "save/ForceOps.h"

#include <utility>

namespace {

constexpr std::uint8_t kNone8 = 255;
constexpr std::uint16_t kNone16 = 65535;

bool validForce(int f) { return f >= 0 && f < kForceCount; }
bool validCorps(int c) { return c >= 0 && c < kCorpsCount; }
bool validPerson(int k) { return k >= 0 && k < kPersonCount; }

// Corps references are stored in one byte; "no corps" is 255.
std::uint8_t corpsByte(int c) { return validCorps(c) ? std::uint8_t(c) : kNone8; }

int freeCorpsSlot(const SaveImage& img) {
    for (int c = 0; c < kCorpsCount; ++c)
        if (img.GroupForce[c] == kNone8) return c;
    return -1;
}

// Everything that belongs to corps `from` passes to corps `to` (255 = none).
// Persons left without a corps are no longer in service.
void moveCorpsMembers(SaveImage& img, int from, std::uint8_t to) {
    for (int city = 0; city < kCityCount; ++city)
        if (img.CityGroup[city] == from) img.CityGroup[city] = to;
    for (int fort = 0; fort < kFortCount; ++fort)
        if (img.FortGroup[fort] == from) img.FortGroup[fort] = to;
    for (int p = 0; p < kPersonCount; ++p) {
        if (img.Group[p] != from) continue;
        img.Group[p] = to;
        if (to == kNone8) img.Degree[p] = kRankUnemployed;
    }
}

void clearCorps(SaveImage& img, int c) {
    img.GroupForce[c] = kNone8;
    img.GroupLeader[c] = kNone16;
    img.GroupNo[c] = kNone8;
    img.GroupGuide[c] = kNone8;
    img.GroupAim[c] = kNone8;
}

}  // namespace

// ---- look-ups ----------------------------------------------------------------

bool forceExists(const SaveImage& img, int f) { return validForce(f) && img.ForceMark[f] != kNone8; }
bool corpsExists(const SaveImage& img, int c) { return validCorps(c) && img.GroupForce[c] != kNone8; }

int forceCount(const SaveImage& img) {
    int n = 0;
    for (int f = 0; f < kForceCount; ++f) n += forceExists(img, f);
    return n;
}

int corpsInUse(const SaveImage& img) {
    int n = 0;
    for (int c = 0; c < kCorpsCount; ++c) n += corpsExists(img, c);
    return n;
}

int forceAtPosition(const SaveImage& img, int p) {
    if (p < 0) return kNoForce;
    for (int f = 0; f < kForceCount; ++f)
        if (forceExists(img, f) && p-- == 0) return f;
    return kNoForce;
}

int forcePosition(const SaveImage& img, int f) {
    if (!forceExists(img, f)) return -1;
    int p = 0;
    for (int g = 0; g < f; ++g) p += forceExists(img, g);
    return p;
}

// Counted the way the corps list is built (every slot whose force is not 255),
// so a row and its number always convert into each other.
int corpsAtPosition(const SaveImage& img, int p) {
    if (p < 0) return kNoCorps;
    for (int c = 0; c < kCorpsCount; ++c)
        if (corpsExists(img, c) && p-- == 0) return c;
    return kNoCorps;
}

int corpsPosition(const SaveImage& img, int c) {
    if (!corpsExists(img, c)) return -1;
    int p = 0;
    for (int d = 0; d < c; ++d) p += corpsExists(img, d);
    return p;
}

int FirstCorps(const SaveImage& img, int f) {
    if (!validForce(f)) return -1;  // 255 would otherwise match the free slots
    for (int c = 0; c < kCorpsCount; ++c)
        if (img.GroupForce[c] == f && img.GroupNo[c] == 1) return c;
    return -1;
}

int firstCorpsOf(const SaveImage& img, int c) {
    if (!corpsExists(img, c)) return -1;
    if (img.GroupNo[c] == 1) return c;
    for (int i = 0; i < kCorpsCount; ++i)
        if (img.GroupNo[i] == 1 && img.GroupForce[i] == img.GroupForce[c]) return i;
    return -1;
}

int Sovereign(const SaveImage& img, int f) {
    const int c = FirstCorps(img, f);
    return c < 0 ? -1 : int(img.GroupLeader[c]);
}

// ---- structural operations -----------------------------------------------

void CreateForce(SaveImage& img, int sovereign, int f) {
    if (!validForce(f) || !validPerson(sovereign)) return;
    img.ForceNo[f] = std::uint8_t(f);
    img.ForceDegree[f] = kNone8;
    img.ForceName[f] = kNone8;
    img.ForceHost[f] = kNone8;
    img.ForceOutCast[f] = 0;
    img.ForceMark[f] = 0;
    const int c = freeCorpsSlot(img);
    if (c >= 0) {
        img.GroupForce[c] = std::uint8_t(f);
        img.GroupLeader[c] = std::uint16_t(sovereign);
        img.GroupNo[c] = 1;
        img.GroupGuide[c] = kNone8;
        img.GroupAim[c] = kNone8;
        // The sovereign serves in the corps he leads.
        img.Group[sovereign] = std::uint8_t(c);
    }
    img.Degree[sovereign] = kRankSovereign;
}

void DeleteForce(SaveImage& img, int f) {
    if (!validForce(f)) return;
    // Lesser corps first, from the top, so their members pass to the first corps.
    for (int c = kCorpsCount - 1; c >= 0; --c)
        if (img.GroupForce[c] == f && img.GroupNo[c] != 1) DeleteCorps(img, c);
    // Free the first corps (every one, should a damaged file hold several);
    // its cities, forts and persons are left without a corps.
    for (int c = 0; c < kCorpsCount; ++c) {
        if (img.GroupForce[c] != f || img.GroupNo[c] != 1) continue;
        img.GroupForce[c] = kNone8;
        img.GroupLeader[c] = kNone16;
        moveCorpsMembers(img, c, kNone8);
    }
    img.ForceMark[f] = kNone8;
    // Nobody stays allied with, or subordinate to, a force that is gone; a
    // force later created in this colour inherits neither.
    for (int g = 0; g < kForceCount; ++g) {
        if (g != f) setAllyBit(img, g, f, false);
        if (img.ForceHost[g] == f) img.ForceHost[g] = kNone8;
    }
}

void SwapForces(SaveImage& img, int a, int b) {
    if (!validForce(a) || !validForce(b) || a == b) return;
    std::swap(img.ForceDegree[a], img.ForceDegree[b]);
    std::swap(img.ForceName[a], img.ForceName[b]);
    std::swap(img.ForceHost[a], img.ForceHost[b]);
    std::swap(img.ForceOutCast[a], img.ForceOutCast[b]);
    std::swap(img.ForceMark[a], img.ForceMark[b]);
    std::swap(img.ForceNo[a], img.ForceNo[b]);
    std::swap(img.AllyMask[a], img.AllyMask[b]);
    std::swap(img.Relation[a], img.Relation[b]);
    // Relabel a and b in every row, so each force's attitude and alliance
    // toward either of them moves with it.
    for (int r = 0; r < kForceCount; ++r) {
        std::swap(img.Relation[r][a], img.Relation[r][b]);
        const bool bitA = allyBit(img, r, a), bitB = allyBit(img, r, b);
        setAllyBit(img, r, a, bitB);
        setAllyBit(img, r, b, bitA);
        if (img.ForceHost[r] == a) img.ForceHost[r] = std::uint8_t(b);
        else if (img.ForceHost[r] == b) img.ForceHost[r] = std::uint8_t(a);
    }
    for (int c = 0; c < kCorpsCount; ++c) {
        if (img.GroupForce[c] == a) img.GroupForce[c] = std::uint8_t(b);
        else if (img.GroupForce[c] == b) img.GroupForce[c] = std::uint8_t(a);
    }
}

int CreateCorps(SaveImage& img, int f, int leader) {
    if (!forceExists(img, f) || !validPerson(leader)) return -1;
    const int c = freeCorpsSlot(img);
    if (c < 0) return -1;
    int n = 1;
    for (int i = 0; i < kCorpsCount; ++i) n += img.GroupForce[i] == f;
    img.GroupForce[c] = std::uint8_t(f);
    img.GroupLeader[c] = std::uint16_t(leader);
    img.GroupNo[c] = std::uint8_t(n);
    img.GroupGuide[c] = kNone8;
    img.GroupAim[c] = kNone8;
    img.Degree[leader] = kRankCommander;
    img.Group[leader] = std::uint8_t(c);
    return c;
}

DeleteCorpsResult DeleteCorps(SaveImage& img, int c) {
    if (!corpsExists(img, c)) return DeleteCorpsResult::NoSuchCorps;
    if (img.GroupNo[c] == 1) return DeleteCorpsResult::RefusedFirstCorps;
    const int first = firstCorpsOf(img, c);
    const int leader = img.GroupLeader[c];
    moveCorpsMembers(img, c, corpsByte(first));
    clearCorps(img, c);
    // Without a first corps to join, the old leader is out of service like
    // the rest of his corps.
    if (validPerson(leader)) img.Degree[leader] = first >= 0 ? kRankGovernor : kRankUnemployed;
    return DeleteCorpsResult::Deleted;
}

ChangeSovereignResult changeSovereign(SaveImage& img, int f, int k) {
    const int c = FirstCorps(img, f);
    if (c < 0) return ChangeSovereignResult::NoFirstCorps;
    const int old = img.GroupLeader[c];
    if (validPerson(old)) img.Degree[old] = kRankOrdinary;
    img.GroupLeader[c] = std::uint16_t(k);
    if (validPerson(k)) {
        img.Group[k] = std::uint8_t(c);
        img.Degree[k] = kRankSovereign;
    }
    return ChangeSovereignResult::Changed;
}

// ---- alliances --------------------------------------------------------------

bool allyBit(const SaveImage& img, int f, int g) {
    if (!validForce(f) || !validForce(g)) return false;
    return (img.AllyMask[f][g / 8] >> (g % 8)) & 1;
}

void setAllyBit(SaveImage& img, int f, int g, bool on) {
    if (!validForce(f) || !validForce(g)) return;
    const auto bit = std::uint8_t(1u << (g % 8));
    if (on) img.AllyMask[f][g / 8] |= bit;
    else img.AllyMask[f][g / 8] &= std::uint8_t(~bit);
}

void setAlliance(SaveImage& img, int f, int g, bool allied) {
    setAllyBit(img, f, g, allied);
    setAllyBit(img, g, f, allied);
}

void allyWithAll(SaveImage& img, int f) {
    for (int g = 0; g < kForceCount; ++g) setAlliance(img, f, g, true);
}

// ---- colours and corps --------------------------------------------------------

bool colourInUse(const SaveImage& img, int colour) {
    if (!validForce(colour)) return false;
    for (int c = 0; c < kCorpsCount; ++c)
        if (img.GroupForce[c] == colour) return true;
    return false;
}

ReassignCorpsResult reassignCorps(SaveImage& img, int c, int f, int leader) {
    if (!corpsExists(img, c) || !validForce(f) || !validPerson(leader)) return ReassignCorpsResult::Refused;
    const bool first = img.GroupNo[c] == 1;
    // A first corps that changed force would leave one force without a
    // sovereign and give the other two.
    if (first && f != img.GroupForce[c]) return ReassignCorpsResult::FirstCorpsStays;
    bool sovereignChanged = false;
    const int old = img.GroupLeader[c];
    if (leader != old) {
        if (validPerson(old)) img.Degree[old] = kRankOrdinary;
        img.GroupLeader[c] = std::uint16_t(leader);
        sovereignChanged = first;
    }
    img.GroupForce[c] = std::uint8_t(f);
    img.Group[leader] = std::uint8_t(c);
    img.Degree[leader] = first ? kRankSovereign : kRankCommander;
    return sovereignChanged ? ReassignCorpsResult::SovereignChanged : ReassignCorpsResult::Changed;
}

bool holdsForceStructure(std::size_t offset, std::size_t length) {
    struct Span {
        std::size_t begin, size;
    };
    static const Span kStructure[] = {
        {offsetof(SaveImage, ForceMark), sizeof(SaveImage::ForceMark)},
        {offsetof(SaveImage, ForceNo), sizeof(SaveImage::ForceNo)},
        {offsetof(SaveImage, GroupForce), sizeof(SaveImage::GroupForce)},
        {offsetof(SaveImage, GroupLeader), sizeof(SaveImage::GroupLeader)},
        {offsetof(SaveImage, GroupNo), sizeof(SaveImage::GroupNo)},
    };
    for (const Span& s : kStructure)
        if (offset < s.begin + s.size && s.begin < offset + length) return true;
    return false;
}
