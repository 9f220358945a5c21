#pragma once
// The Qt side of pictures for portraits, for the dialogs: a decoded picture
// kept as a QImage while its crop frame moves.

#include <QImage>
#include <QRect>
#include <filesystem>

#include "pictures/PortraitPicture.h"

namespace pictures {

// Reads and decodes a picture file, refusing one that is too large before
// decoding it.
PictureStatus readPicture(const std::filesystem::path& path, QImage& out);
PictureStatus decodePicture(const std::uint8_t* data, std::size_t size, QImage& out);

// The frame of `picture` scaled to 64 x 80 (0xFFRRGGBB, row by row), as
// portraitFromFile makes it.
std::vector<std::uint32_t> portraitPixels(const QImage& picture, const QRect& frame);

// A slot's picture as an indexed 64 x 80 image.
QImage portraitImage(const PortraitPixels& portrait);

}  // namespace pictures
