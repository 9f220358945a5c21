#pragma once
// Portrait numbers, archive slots, and reading one portrait's bytes out of the
// game's portrait archive. No widgets here.

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

constexpr int kPortraitSlots = 1542;        // slots 0..1541
constexpr int kLastPortraitNumber = 1594;   // slot 1541
constexpr long kPortraitArchiveStart = 37260;
constexpr long kPortraitSlotBytes = 6144;
constexpr int kPortraitWidth = 64;
constexpr int kPortraitHeight = 80;

int PortraitSlot(int n);
int PortraitNumber(int s);

// The one rule of the last number: a person's Face above 1593 shows portrait
// 1594 (which has no picture of a person of its own). -1 for a negative Face.
int shownPortrait(int face);
// Whether the Face names a picture of its own (1593 or less).
bool hasOwnPortrait(int face);
// The number whose picture a Face shows: a gap number shows the next
// number's, a number above the last the last one's. Who uses a portrait is
// counted by this number.
int pictureNumber(int face);
// Portraits a new picture may take, lowest first, from `from` on: numbers
// with a picture of their own (never a gap number, nor the last one, which
// every Face above it shows) whose picture no Face in `faces` shows. At most
// `count` of them; fewer when the archive runs out.
std::vector<int> unusedPortraits(std::span<const int> faces, int count, int from = 0);
long portraitOffset(int slot);   // 37260 + 6144 * slot

struct PortraitPixels {
    std::array<std::uint8_t, kPortraitWidth * kPortraitHeight> index{};  // row by row, top down
    std::array<std::uint32_t, 256> rgb{};                                 // 0x00RRGGBB
};

// Reads portrait n (through PortraitSlot) from an open archive. Returns false
// when the slot's bytes do not lie wholly inside the file.
bool readPortrait(std::FILE* archive, int n, PortraitPixels& out);
