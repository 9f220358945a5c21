#pragma once
// Pictures from outside made into portraits, and portraits saved as
// pictures. Decoding, cropping and scaling are Qt's (QImage); this header is
// plain C++ so that the console program can use it without Qt headers.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "portraits/core/ColourReduce.h"
#include "portraits/core/PortraitData.h"

namespace pictures {

// Larger pictures are refused before they are decoded.
constexpr std::uint64_t kMaxPictureBytes = 50ull << 20;
constexpr int kMaxPictureSide = 8000;

enum class PictureStatus {
    Ok,
    NotFound,
    Unreadable,     // cannot be opened or read, or not a regular file
    TooLargeFile,   // more than 50 MB
    TooManyPixels,  // wider or higher than 8000 pixels
    Damaged,        // not a picture Qt can decode
    HeicPicture,    // a HEIC (HEIF) photograph, as phones take them: not read, told by name
    AvifPicture,    // an AVIF picture, as web pages carry them: likewise
    CropOutside,    // the crop frame does not lie inside the picture
    WriteFailed,
    FolderNotSynced,  // written and in place, but its folder could not be synced
};

struct CropRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The largest frame of the portrait's shape (64 : 80) centred in a picture.
CropRect largestCentredFrame(int width, int height);

// A picture as 64 x 80 pixels (0xFFRRGGBB, row by row): the crop frame
// (default: the largest centred one) scaled smoothly, transparent parts over
// black. A 64 x 80 picture taken whole is not scaled, so it comes pixel for
// pixel.
struct PortraitSource {
    std::vector<std::uint32_t> rgb;
    int width = 0, height = 0;  // of the whole picture
};
PictureStatus portraitFromFile(const std::filesystem::path& path, const CropRect* crop, PortraitSource& out);
PictureStatus portraitFromBytes(const std::uint8_t* data, std::size_t size, const CropRect* crop, PortraitSource& out);

// The reduced picture in a slot's layout (unused palette entries black).
PortraitPixels slotPicture(const ReducedPicture& reduced);

// Saves a portrait as a PNG, `scale` times its size (nearest neighbour),
// through a synced temporary file renamed over `path`.
PictureStatus savePortraitPng(const std::filesystem::path& path, const PortraitPixels& portrait, int scale);

// A portrait as the bytes of a 64 x 80 PNG in its own colours (an officer
// card's face); empty when it cannot be made.
std::vector<std::uint8_t> portraitPng(const PortraitPixels& portrait);
// The face of an officer card: a 64 x 80 PNG. A picture with a palette
// keeps its indices and colours exactly; any other is reduced to 256 colours.
// Damaged, or of another size (refused by what its header says, before any
// pixel is decoded), it is refused and `message` says why in the player's
// words (Chinese, UTF-8).
PictureStatus cardPortrait(const std::uint8_t* png, std::size_t size, PortraitPixels& out,
                           std::string* message = nullptr);

// What the player is told (UTF-8, Chinese).
std::string pictureMessage(PictureStatus status, const std::filesystem::path& path);

// Qt finds the JPEG and GIF decoders (plugins) through an application object;
// a program without one (the console program) makes one here.
void ensurePictureFormats();

}  // namespace pictures
