// Reducing pictures to the 256 colours of a portrait slot.
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "portraits/core/ColourReduce.h"
#include "support/CoreTest.h"

namespace {

// 64 by 80 pixels, 5120 in all.
constexpr int W = 64, H = 80;

// Packs the channels as 0xRRGGBB with a zero top byte.
std::uint32_t rgb(int r, int g, int b) { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b); }

// A smooth picture like a photograph: a lit sphere over a graded background.
std::vector<std::uint32_t> photoLike() {
    std::vector<std::uint32_t> px(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // An ellipse centred at (30, 36) with radii 22 and 26; d < 1 is inside it.
            const double dx = (x - 30) / 22.0, dy = (y - 36) / 26.0, d = dx * dx + dy * dy;
            int r, g, b;
            if (d < 1) {
                // The light can exceed 1 where dx and dy are negative, so each channel is capped
                // at 255 below.
                const double light = 0.35 + 0.65 * std::sqrt(1 - d) * (1 - 0.3 * dx - 0.3 * dy);
                r = int(230 * light), g = int(180 * light), b = int(140 * light);
            } else {
                r = 40 + x, g = 60 + y, b = 150 + (x + y) / 2;
            }
            px[std::size_t(y * W + x)] = rgb(std::min(r, 255), std::min(g, 255), std::min(b, 255));
        }
    return px;
}

}  // namespace

TEST_CASE("a picture of few colours goes through exactly") {
    for (int colours : {1, 2, 200, 256}) {
        CAPTURE(colours);
        std::vector<std::uint32_t> px(W * H);
        for (std::size_t i = 0; i < px.size(); ++i) {
            // 7919 is a prime above 256, so i * 7919 mod colours reaches every residue and every
            // colour appears. g = 255 - c keeps the colours distinct.
            const int c = int((i * 7919) % std::size_t(colours));
            px[i] = 0xFF000000u | rgb(c, 255 - c, (c * 37) & 0xFF);  // alpha is ignored
        }
        const ReducedPicture r = reduceColours(px.data(), px.size());
        CHECK(r.colours == colours);
        const auto back = expand(r);
        bool same = true;
        // expand gives plain 0xRRGGBB, so the source is compared with its alpha byte masked off.
        for (std::size_t i = 0; i < px.size(); ++i) same = same && back[i] == (px[i] & 0xFFFFFFu);
        CHECK(same);
        // Numbered as first seen: the first pixel is entry 0.
        CHECK(r.index[0] == 0);
    }
}

TEST_CASE("a photograph-like picture keeps its quality in 256 colours") {
    const auto px = photoLike();
    std::set<std::uint32_t> distinct(px.begin(), px.end());
    // Over 1000 distinct colours, so 256 entries force colours to be merged.
    REQUIRE(distinct.size() > 1000);
    const ReducedPicture r = reduceColours(px.data(), px.size());
    CHECK(r.colours == 256);
    const auto back = expand(r);
    CHECK(psnr(px.data(), back.data(), px.size()) >= 40.0);
    // The refinement only ever helps.
    const ReducedPicture rough = reduceColours(px.data(), px.size(), {256, 0});
    const auto roughBack = expand(rough);
    CHECK(psnr(px.data(), back.data(), px.size()) >= psnr(px.data(), roughBack.data(), px.size()));
}

TEST_CASE("fewer colours asked for") {
    const auto px = photoLike();
    for (int colours : {1, 16, 100}) {
        CAPTURE(colours);
        const ReducedPicture r = reduceColours(px.data(), px.size(), {colours, 12});
        CHECK(r.colours == colours);
        bool inside = true;
        for (auto i : r.index) inside = inside && i < colours;
        CHECK(inside);
    }
    const ReducedPicture sixteen = reduceColours(px.data(), px.size(), {16, 12});
    const auto back = expand(sixteen);
    CHECK(psnr(px.data(), back.data(), px.size()) > 25.0);
}

TEST_CASE("transparent pixels are put over the background") {
    // Alpha 0 becomes the background, alpha FF stays, and alpha 0x80 mixes 128/255 red with
    // 127/255 blue into 0x80 and 0x7F. Every result is opaque.
    std::uint32_t px[] = {0x00FFFFFFu, 0xFF102030u, 0x80FF0000u};
    flattenOnto(px, 3, rgb(0, 0, 255));
    CHECK(px[0] == 0xFF0000FFu);
    CHECK(px[1] == 0xFF102030u);
    CHECK(px[2] == 0xFF80007Fu);
}

TEST_CASE("psnr") {
    const std::uint32_t a[] = {rgb(0, 0, 0), rgb(10, 10, 10)};
    const std::uint32_t b[] = {rgb(0, 0, 0), rgb(11, 10, 10)};
    // Equal pictures give 99. One channel off by 1 among 6 channel values makes the mean square
    // error 1/6.
    CHECK(psnr(a, a, 2) == 99.0);
    CHECK(psnr(a, b, 2) == doctest::Approx(10 * std::log10(255.0 * 255.0 * 6)));
    // With no pixels the result has no colours.
    CHECK(reduceColours(a, 0).colours == 0);
}
