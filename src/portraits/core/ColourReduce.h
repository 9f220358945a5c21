#pragma once
// Reducing a true-colour picture to at most 256 colours with a palette of its
// own, on plain pixels (0x00RRGGBB), for the game's 8-bit portraits.
//
// Median cut (each time the box with the largest squared error is split where
// the two halves' error is least) gives the first palette; k-means rounds
// over the distinct colours, weighted by their counts, then move every entry
// to the mean of the colours nearest to it. No dithering: on a 64 x 80 face
// its noise costs more than the banding it hides, and it lowers the PSNR.

#include <array>
#include <cstdint>
#include <vector>

struct ReducedPicture {
    std::vector<std::uint8_t> index;      // one palette index per pixel
    std::array<std::uint32_t, 256> rgb{}; // 0x00RRGGBB; unused entries black
    int colours = 0;                      // entries in use, 0..256
};

struct ReduceOptions {
    int maxColours = 256;
    // k-means rounds after the median cut; fewer for the live preview.
    int refineRounds = 12;
};
// What the live preview uses while a crop frame moves: a frame's work stays
// well within 16 ms; the picture written gets the full rounds.
constexpr ReduceOptions kPreviewReduce{256, 3};

// `rgb` holds width x height pixels row by row; the alpha byte is ignored.
// A picture of at most maxColours colours comes back exactly, its colours in
// the order they first appear.
ReducedPicture reduceColours(const std::uint32_t* rgb, std::size_t pixels, const ReduceOptions& options = {});

// Puts every pixel with alpha (0xAARRGGBB) over a plain background colour, so
// that a transparent picture reads as it looked.
void flattenOnto(std::uint32_t* argb, std::size_t pixels, std::uint32_t background);

// Peak signal-to-noise ratio in dB of `b` against `a` over the R, G and B
// values (the benchmarks' and tests' measure); 99 when they are equal.
double psnr(const std::uint32_t* a, const std::uint32_t* b, std::size_t pixels);
// The picture a reduction shows: each pixel's palette colour.
std::vector<std::uint32_t> expand(const ReducedPicture& reduced);
