#pragma once
// What the portrait tests compare: the colour of each pixel of a portrait
// slot in an archive's bytes (its 64 x 80 indexes into its own palette).

#include <QImage>
#include <cstdint>
#include <vector>

#include "portraits/core/PortraitData.h"

inline QImage slotColours(const std::vector<std::uint8_t>& archive, int n) {
    QImage img(64, 80, QImage::Format_RGB32);
    const std::uint8_t* slot = archive.data() + portraitOffset(PortraitSlot(n));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* e = slot + 5120 + 4 * slot[y * 64 + x];
            img.setPixel(x, y, qRgb(e[2], e[1], e[0]));
        }
    return img;
}
