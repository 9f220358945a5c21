#pragma once
// Pictures for the tests of portrait writes: a picture of its own for each
// seed, and an archive's bytes with such a picture in one portrait's slot.

#include <cstddef>
#include <cstdint>

#include "portraits/core/PortraitData.h"
#include "support/CoreTest.h"

namespace coretest {

inline PortraitPixels picture(int seed) {
    PortraitPixels p;
    for (std::size_t i = 0; i < p.index.size(); ++i) p.index[i] = std::uint8_t((i * 13 + std::size_t(seed)) & 0xFF);
    for (std::size_t i = 0; i < 256; ++i) p.rgb[i] = std::uint32_t(i * 0x010203u + std::uint32_t(seed)) & 0xFFFFFFu;
    return p;
}

// The archive with `p` in portrait n's slot, the fourth palette bytes as they were.
inline Bytes withPicture(Bytes bytes, int n, const PortraitPixels& p) {
    const auto at = std::size_t(portraitOffset(PortraitSlot(n)));
    for (std::size_t i = 0; i < p.index.size(); ++i) bytes[at + i] = p.index[i];
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t k = 0; k < 3; ++k) bytes[at + 5120 + 4 * i + k] = std::uint8_t(p.rgb[i] >> (8 * k));
    return bytes;
}

}  // namespace coretest
