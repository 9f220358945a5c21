#pragma once
// Derived look-ups over the force and corps tables, and the structural
// operations that create, delete and recolour forces and corps. They change
// only the SaveImage; the page shows whatever messages they call for.

#include <cstddef>

#include "save/SaveImage.h"

constexpr int kNoForce = 50;   // "force at list position" past the end
constexpr int kNoCorps = 50;   // "corps at list position" past the end

// A person's rank (Degree) as the corps make it.
constexpr std::uint8_t kRankSovereign = 0;  // 君主: leads a force's first corps
constexpr std::uint8_t kRankCommander = 1;  // 都督: leads another corps
constexpr std::uint8_t kRankGovernor = 2;   // 太守
constexpr std::uint8_t kRankOrdinary = 3;   // 一般
constexpr std::uint8_t kRankUnemployed = 4; // 在野: in no corps

bool forceExists(const SaveImage& img, int f);          // 0..49 and ForceMark != 255
bool corpsExists(const SaveImage& img, int c);          // 0..49 and GroupForce != 255
int forceCount(const SaveImage& img);
int corpsInUse(const SaveImage& img);

int forceAtPosition(const SaveImage& img, int p);       // kNoForce when out of range
int forcePosition(const SaveImage& img, int f);         // -1 unless forceExists(f)
int corpsAtPosition(const SaveImage& img, int p);       // kNoCorps when out of range
int corpsPosition(const SaveImage& img, int c);         // -1 unless corpsExists(c)

int FirstCorps(const SaveImage& img, int f);            // -1 when none
int firstCorpsOf(const SaveImage& img, int c);          // -1 when none
// GroupLeader of FirstCorps(f); -1 when the force has no first corps.
int Sovereign(const SaveImage& img, int f);

void CreateForce(SaveImage& img, int sovereign, int f);
void DeleteForce(SaveImage& img, int f);
void SwapForces(SaveImage& img, int a, int b);
int CreateCorps(SaveImage& img, int f, int leader);     // new CorpsId, -1 when all 50 in use

enum class DeleteCorpsResult { Deleted, RefusedFirstCorps, NoSuchCorps };
DeleteCorpsResult DeleteCorps(SaveImage& img, int c);

enum class ChangeSovereignResult { Changed, NoFirstCorps };
// Hands force f's first corps to person k: the old sovereign becomes 一般,
// k becomes 君主 and joins that corps.
ChangeSovereignResult changeSovereign(SaveImage& img, int f, int k);

// Alliances: one bit per pair and direction (AllyMask[f] holds f's bits).
// Numbers outside 0..49 read false and change nothing.
bool allyBit(const SaveImage& img, int f, int g);
void setAllyBit(SaveImage& img, int f, int g, bool on);
// The pages' alliance: both directions at once.
void setAlliance(SaveImage& img, int f, int g, bool allied);
void allyWithAll(SaveImage& img, int f);

// Whether bytes offset .. offset+length-1 of a SaveImage hold what the force
// and corps lists are made of: which forces and corps exist, their numbers,
// and each corps's force and leader. A change there is a change of the
// structure (a force or corps created, deleted, recoloured or handed over);
// a change of a rank, title, policy or relation is not.
bool holdsForceStructure(std::size_t offset, std::size_t length);

// A colour is a force slot; it is in use while any corps belongs to it.
bool colourInUse(const SaveImage& img, int colour);

// Corps c passes to force f under `leader`: the old leader becomes 一般, the
// new one joins c as 君主 (first corps) or 都督. A first corps keeps its force.
enum class ReassignCorpsResult { Changed, SovereignChanged, FirstCorpsStays, Refused };
ReassignCorpsResult reassignCorps(SaveImage& img, int c, int f, int leader);
