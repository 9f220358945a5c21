#include "portraits/core/PortraitData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#if !defined(_WIN32)
#include <sys/types.h>
#endif

namespace {

// Portrait numbers below 678 that have no picture of their own; the archive
// holds the other numbers' pictures back to back.
constexpr int kPortraitGaps[] = {
    130, 133, 146, 148, 253, 451, 478, 490, 531, 533, 534, 537, 540, 571,
    573, 574, 575, 576, 577, 578, 580, 581, 584, 585, 586, 587, 589, 591,
    592, 593, 599, 604, 610, 615, 623, 624, 635, 638, 642, 650, 656, 659,
    660, 661, 664, 668, 671, 672, 673, 674, 675, 676, 677,
};

constexpr std::int64_t kPixelBytes = kPortraitWidth * kPortraitHeight;
constexpr std::int64_t kPaletteBytes = 256 * 4;
static_assert(kPixelBytes + kPaletteBytes == kPortraitSlotBytes);

// The archive is large enough that a 32-bit long must not carry positions.
bool SeekTo(std::FILE* f, std::int64_t pos, int whence) {
#if defined(_WIN32)
    return _fseeki64(f, pos, whence) == 0;
#else
    return fseeko(f, off_t(pos), whence) == 0;
#endif
}

}  // namespace

int PortraitSlot(int n) {
    if (n < 0) return n;
    const auto below = std::lower_bound(std::begin(kPortraitGaps), std::end(kPortraitGaps), n);
    return n - int(below - std::begin(kPortraitGaps));
}

int shownPortrait(int face) { return face < 0 ? -1 : std::min(face, kLastPortraitNumber); }

bool hasOwnPortrait(int face) { return face >= 0 && face < kLastPortraitNumber; }

int pictureNumber(int face) {
    const int n = shownPortrait(face);
    return n < 0 ? -1 : PortraitNumber(PortraitSlot(n));
}

std::vector<int> unusedPortraits(std::span<const int> faces, int count, int from) {
    std::vector<int> found;
    if (count <= 0) return found;
    std::vector<bool> used(std::size_t(kPortraitSlots), false);  // by slot
    for (const int face : faces)
        if (const int n = pictureNumber(face); n >= 0) used[std::size_t(PortraitSlot(n))] = true;
    // The last slot (number 1594) stands for every Face above 1593: never offered.
    for (int s = std::max(0, PortraitSlot(from)); s < kPortraitSlots - 1 && int(found.size()) < count; ++s) {
        const int n = PortraitNumber(s);
        if (n >= from && !used[std::size_t(s)]) found.push_back(n);
    }
    return found;
}

int PortraitNumber(int s) {
    // Wide enough for every slot; numbers past the int range saturate (no
    // picture lives there).
    std::int64_t n = s;
    for (int gap : kPortraitGaps)
        if (n >= gap) ++n;
    return int(std::min<std::int64_t>(n, std::numeric_limits<int>::max()));
}

long portraitOffset(int slot) { return kPortraitArchiveStart + kPortraitSlotBytes * slot; }

bool readPortrait(std::FILE* archive, int n, PortraitPixels& out) {
    if (!archive) return false;
    const int slot = PortraitSlot(n);
    if (slot < 0) return false;
    const std::int64_t offset = kPortraitArchiveStart + std::int64_t(kPortraitSlotBytes) * slot;

    // A slot past the end reads short: no size check first, which cost two
    // more system calls for every portrait shown.
    std::uint8_t raw[kPortraitSlotBytes];
    if (!SeekTo(archive, offset, SEEK_SET)) return false;
    if (std::fread(raw, 1, sizeof raw, archive) != sizeof raw) {
        std::clearerr(archive);
        return false;
    }

    std::copy(raw, raw + kPixelBytes, out.index.begin());
    const std::uint8_t* pal = raw + kPixelBytes;
    for (int i = 0; i < 256; ++i) {
        // Entries are blue, green, red; the fourth byte carries no colour.
        out.rgb[i] = (std::uint32_t(pal[4 * i + 2]) << 16) | (std::uint32_t(pal[4 * i + 1]) << 8) |
                     std::uint32_t(pal[4 * i]);
    }
    return true;
}
