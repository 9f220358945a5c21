/*
 * Reduces a picture's colours by working on its distinct colours rather than its pixels.
 * histogramOf sorts and counts those colours. When there are more than the limit, makeBox and
 * splitBox build a median-cut palette from Moments sums, and NearestFinder then matches each
 * distinct colour to an entry across the k-means rounds. The final per-pixel indices come from a
 * binary search of the sorted histogram. Moments keeps weighted sums so a run's mean and squared
 * error need no second pass, and a split's right half comes by subtraction. flattenOnto, psnr and
 * expand are small per-pixel helpers around this.
 */
#include "portraits/core/ColourReduce.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

namespace {

// The shifts and the 0xFF mask drop the alpha byte, so 0xAARRGGBB and 0x00RRGGBB give the same
// channels.
int red(std::uint32_t c) { return int((c >> 16) & 0xFF); }
int green(std::uint32_t c) { return int((c >> 8) & 0xFF); }
int blue(std::uint32_t c) { return int(c & 0xFF); }
// Expects each channel already in 0..255; a larger value would spill into the neighbouring
// channel.
std::uint32_t pack(int r, int g, int b) { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b); }

// Squared RGB distance, at most 3 x 255² = 195075, well inside an int.
int distance2(std::uint32_t a, std::uint32_t b) {
    const int dr = red(a) - red(b), dg = green(a) - green(b), db = blue(a) - blue(b);
    return dr * dr + dg * dg + db * db;
}

// The distinct colours of a picture and how often each occurs.
struct Histogram {
    std::vector<std::uint32_t> colour;  // ascending
    std::vector<std::uint32_t> count;
};

// Sorting a copy with alpha masked puts equal colours side by side, so one pass can count the
// runs. `colour` ends up ascending, which the lower_bound in reduceColours relies on.
Histogram histogramOf(const std::uint32_t* rgb, std::size_t pixels) {
    std::vector<std::uint32_t> sorted(pixels);
    for (std::size_t i = 0; i < pixels; ++i) sorted[i] = rgb[i] & 0xFFFFFFu;
    std::sort(sorted.begin(), sorted.end());
    Histogram h;
    // i jumps to j, the first different value, so each run is visited once; sorted {5, 5, 9} gives
    // the entries (5, 2) and (9, 1).
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j] == sorted[i]) ++j;
        h.colour.push_back(sorted[i]);
        h.count.push_back(std::uint32_t(j - i));
        i = j;
    }
    return h;
}

// Weighted sums of a run of colours, enough for its mean and squared error.
struct Moments {
    // w is the summed weight, r, g and b the weighted channel sums, and rr, gg and bb the weighted
    // sums of squares.
    double w = 0, r = 0, g = 0, b = 0, rr = 0, gg = 0, bb = 0;
    void add(std::uint32_t c, double weight) {
        const double cr = red(c), cg = green(c), cb = blue(c);
        w += weight;
        r += weight * cr, g += weight * cg, b += weight * cb;
        rr += weight * cr * cr, gg += weight * cg * cg, bb += weight * cb * cb;
    }
    double error() const {
        if (w <= 0) return 0;
        // Per channel this is Σw·x² − (Σw·x)²/Σw. For example, red values 0 and 10 with weight 1
        // each give 100 − 100/2 = 50.
        return (rr - r * r / w) + (gg - g * g / w) + (bb - b * b / w);
    }
    std::uint32_t mean() const {
        // The mean is rounded and clamped so floating error cannot leave 0..255. The callers here
        // call it only with w > 0.
        auto c = [this](double s) { return std::clamp(int(std::lround(s / w)), 0, 255); };
        return pack(c(r), c(g), c(b));
    }
};

// A distinct colour and its pixel count; splitBox reorders these in place within a box's run.
struct Entry {
    std::uint32_t colour;
    std::uint32_t count;
};

// The half-open run [lo, hi) of entries, with its moments and the squared error that decides which
// box splits next.
struct Box {
    std::size_t lo, hi;  // a run of `entries`
    Moments m;
    double error;
};

Box makeBox(const std::vector<Entry>& entries, std::size_t lo, std::size_t hi) {
    Box box{lo, hi, {}, 0};
    for (std::size_t i = lo; i < hi; ++i) box.m.add(entries[i].colour, entries[i].count);
    // A single colour has no spread, so its error is forced to 0. Otherwise floating rounding
    // could leave a tiny positive error that makes it look splittable.
    box.error = hi - lo > 1 ? box.m.error() : 0;
    return box;
}

// Splits a box along its widest-spread axis where the halves' summed error is
// least. False when it holds a single colour.
bool splitBox(std::vector<Entry>& entries, const Box& box, Box& left, Box& right) {
    // Every entry's count is at least 1, so a box of two or more entries has w > 0 and the
    // divisions below are defined.
    if (box.hi - box.lo < 2) return false;
    const double w = box.m.w;
    const double spread[3] = {box.m.rr - box.m.r * box.m.r / w, box.m.gg - box.m.g * box.m.g / w,
                              box.m.bb - box.m.b * box.m.b / w};
    // Picks the channel with the largest spread (0 red, 1 green, 2 blue); on a tie the first one
    // wins.
    const int axis = int(std::max_element(spread, spread + 3) - spread);
    const int shift = axis == 0 ? 16 : axis == 1 ? 8 : 0;
    // Only this box's run is sorted, so other boxes' runs stay intact. Sorting by the chosen
    // channel and then by the whole colour makes the order deterministic.
    std::sort(entries.begin() + std::ptrdiff_t(box.lo), entries.begin() + std::ptrdiff_t(box.hi),
              [shift](const Entry& a, const Entry& b) {
                  const auto ka = (a.colour >> shift) & 0xFF, kb = (b.colour >> shift) & 0xFF;
                  return ka != kb ? ka < kb : a.colour < b.colour;
              });
    Moments before;
    double best = std::numeric_limits<double>::max();
    std::size_t at = box.lo + 1;
    // Each cut from lo+1 to hi-1 is tried. The prefix moments grow by one entry per step, and the
    // suffix is the box minus the prefix. For values 0, 1 and 10 with equal weights, cutting after
    // 1 costs 0.5, while cutting after 0 costs 40.5.
    for (std::size_t i = box.lo; i + 1 < box.hi; ++i) {
        before.add(entries[i].colour, entries[i].count);
        Moments after = box.m;
        after.w -= before.w, after.r -= before.r, after.g -= before.g, after.b -= before.b;
        after.rr -= before.rr, after.gg -= before.gg, after.bb -= before.bb;
        const double e = before.error() + after.error();
        // Strict < keeps the earliest cut on a tie. Because `at` starts at lo+1, both halves hold
        // at least one entry.
        if (e < best) best = e, at = i + 1;
    }
    left = makeBox(entries, box.lo, at);
    right = makeBox(entries, at, box.hi);
    return true;
}

// Nearest palette entry by a walk out from the entries whose r + g + b is
// closest: |Δ(r+g+b)|² / 3 never exceeds the squared distance, so the walk
// stops once that bound passes the best found.
class NearestFinder {
public:
    // Entry indices are sorted by r+g+b and the sums kept in keys_ for binary search. The palette
    // is held by reference, so it must outlive the finder and stay unchanged while the finder is
    // used.
    explicit NearestFinder(const std::vector<std::uint32_t>& palette) : palette_(palette) {
        order_.resize(palette.size());
        std::iota(order_.begin(), order_.end(), 0);
        std::sort(order_.begin(), order_.end(), [&](int a, int b) { return key(palette[std::size_t(a)]) < key(palette[std::size_t(b)]); });
        keys_.reserve(order_.size());
        for (int i : order_) keys_.push_back(key(palette[std::size_t(i)]));
    }
    // `guess` (an entry, or -1), typically last round's answer, bounds the
    // walk from the start.
    int find(std::uint32_t c, int& dist, int guess = -1) const {
        const int k = key(c);
        // start is the first entry whose key is not below k; the upward walk begins there and the
        // downward walk at the entry before it.
        const std::size_t start = std::size_t(std::lower_bound(keys_.begin(), keys_.end(), k) - keys_.begin());
        int best = -1, bestD = 1 << 20;  // above any distance (3 x 255²), and 3 x it fits an int
        if (guess >= 0) best = guess, bestD = distance2(c, palette_[std::size_t(guess)]);
        std::size_t up = start, down = start;
        bool goUp = up < keys_.size(), goDown = down > 0;
        while (goUp || goDown) {
            if (goUp) {
                const int dk = keys_[up] - k;
                // Keys only grow as up rises, so once dk² exceeds 3·bestD every later entry on
                // this side is farther too. For example, with bestD = 12, a key 7 away (49 > 36)
                // ends the upward walk.
                if (dk * dk > 3 * bestD) {
                    goUp = false;
                } else {
                    const int d = distance2(c, palette_[std::size_t(order_[up])]);
                    if (d < bestD) bestD = d, best = order_[up];
                    goUp = ++up < keys_.size();
                }
            }
            if (goDown) {
                // The downward walk reads down-1, so down == 0 means nothing is left below.
                const int dk = k - keys_[down - 1];
                if (dk * dk > 3 * bestD) {
                    goDown = false;
                } else {
                    const int d = distance2(c, palette_[std::size_t(order_[down - 1])]);
                    if (d < bestD) bestD = d, best = order_[down - 1];
                    goDown = --down > 0;
                }
            }
        }
        // best stays -1 only for an empty palette; the callers here always pass at least one
        // entry.
        dist = bestD;
        return best;
    }

private:
    // The key ranges over 0..765.
    static int key(std::uint32_t c) { return red(c) + green(c) + blue(c); }
    const std::vector<std::uint32_t>& palette_;
    std::vector<int> order_;
    std::vector<int> keys_;
};

}  // namespace

ReducedPicture reduceColours(const std::uint32_t* rgb, std::size_t pixels, const ReduceOptions& options) {
    ReducedPicture out;
    // Every index starts at 0, so an empty picture returns no indices and colours = 0. maxColours
    // is clamped to 1..256 because each index is one byte.
    out.index.assign(pixels, 0);
    const int maxColours = std::clamp(options.maxColours, 1, 256);
    if (pixels == 0) return out;
    const Histogram h = histogramOf(rgb, pixels);
    // Finds a pixel's place among the sorted distinct colours. The colour is always there, because
    // the histogram was built from these same pixels.
    auto slotOf = [&h](std::uint32_t c) {
        return std::size_t(std::lower_bound(h.colour.begin(), h.colour.end(), c & 0xFFFFFFu) - h.colour.begin());
    };

    // For example, with maxColours 256, 200 distinct colours are kept exactly, while 300 go
    // through the median cut.
    if (h.colour.size() <= std::size_t(maxColours)) {
        // Few enough: every colour kept as it is, numbered as first seen.
        std::vector<int> number(h.colour.size(), -1);
        for (std::size_t i = 0; i < pixels; ++i) {
            int& n = number[slotOf(rgb[i])];
            if (n < 0) {
                // out.colours counts the entries handed out, at most the number of distinct
                // colours and so at most 256; the uint8_t cast therefore holds.
                n = out.colours++;
                out.rgb[std::size_t(n)] = rgb[i] & 0xFFFFFFu;
            }
            out.index[i] = std::uint8_t(n);
        }
        return out;
    }

    // Median cut.
    std::vector<Entry> entries(h.colour.size());
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {h.colour[i], h.count[i]};
    std::vector<Box> boxes{makeBox(entries, 0, entries.size())};
    // Each pass splits the box with the largest error, so the count grows by one per pass until it
    // reaches maxColours. The loop stops early if the worst error is not positive or the box
    // cannot split.
    while (int(boxes.size()) < maxColours) {
        const auto worst = std::max_element(boxes.begin(), boxes.end(),
                                            [](const Box& a, const Box& b) { return a.error < b.error; });
        Box left, right;
        if (worst->error <= 0 || !splitBox(entries, *worst, left, right)) break;
        *worst = left;
        boxes.push_back(right);
    }
    std::vector<std::uint32_t> palette;
    for (const Box& b : boxes) palette.push_back(b.m.mean());

    // k-means rounds over the distinct colours.
    std::vector<int> nearest(h.colour.size(), 0);
    std::vector<int> dist(h.colour.size(), 0);
    // A new finder is built for each call because the palette moves between rounds. With `guessed`
    // set, last round's entry seeds the bound and usually cuts the walk short.
    auto assign = [&](bool guessed) {
        const NearestFinder finder(palette);
        for (std::size_t i = 0; i < h.colour.size(); ++i)
            nearest[i] = finder.find(h.colour[i], dist[i], guessed ? nearest[i] : -1);
    };
    assign(false);
    for (int round = 0; round < options.refineRounds; ++round) {
        std::vector<Moments> sums(palette.size());
        // Each entry accumulates the colours assigned to it, weighted by pixel count, so its new
        // centre is the pixel-weighted mean.
        for (std::size_t i = 0; i < h.colour.size(); ++i) sums[std::size_t(nearest[i])].add(h.colour[i], h.count[i]);
        bool moved = false;
        for (std::size_t p = 0; p < palette.size(); ++p) {
            std::uint32_t next = palette[p];
            if (sums[p].w > 0) {
                next = sums[p].mean();
            } else {
                // An entry nobody uses takes the colour served worst.
                std::size_t worst = 0;
                double worstError = -1;
                for (std::size_t i = 0; i < h.colour.size(); ++i) {
                    const double e = double(dist[i]) * h.count[i];
                    if (e > worstError) worstError = e, worst = i;
                }
                // When every colour is already matched exactly there is nothing to take, and the
                // entry stays where it is.
                if (worstError <= 0) continue;
                next = h.colour[worst];
                dist[worst] = 0;
            }
            if (next != palette[p]) palette[p] = next, moved = true;
        }
        // If no entry moved, the assignments would not change either, so further rounds are
        // skipped.
        if (!moved) break;
        assign(true);
    }

    out.colours = int(palette.size());
    // The palette has boxes.size() entries, at most maxColours; the rgb entries after them stay
    // black from their initialiser.
    std::copy(palette.begin(), palette.end(), out.rgb.begin());
    // On every way out of the rounds, the last assign ran against the palette as it stands now, so
    // nearest already names each colour's final entry.
    for (std::size_t i = 0; i < pixels; ++i) out.index[i] = std::uint8_t(nearest[slotOf(rgb[i])]);
    return out;
}

// Each channel is blended by alpha with rounding. For example, red 200 at alpha 128 over 0 gives
// (25600 + 127) / 255 = 100. The result is always opaque.
void flattenOnto(std::uint32_t* argb, std::size_t pixels, std::uint32_t background) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t c = argb[i];
        const int a = int(c >> 24);
        auto mix = [a](int fg, int bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
        argb[i] = 0xFF000000u | pack(mix(red(c), red(background)), mix(green(c), green(background)),
                                     mix(blue(c), blue(background)));
    }
}

double psnr(const std::uint32_t* a, const std::uint32_t* b, std::size_t pixels) {
    if (pixels == 0) return 99;
    double sum = 0;
    for (std::size_t i = 0; i < pixels; ++i) sum += distance2(a[i], b[i]);
    // The mean squared error is taken over three values per pixel. An MSE of 1 gives
    // 10·log10(65025) ≈ 48.1 dB, and 99 caps the result.
    const double mse = sum / (3.0 * double(pixels));
    if (mse <= 0) return 99;
    return std::min(99.0, 10.0 * std::log10(255.0 * 255.0 / mse));
}

std::vector<std::uint32_t> expand(const ReducedPicture& reduced) {
    std::vector<std::uint32_t> out(reduced.index.size());
    // A byte index is at most 255, so each lookup stays within the 256 entries; entries past
    // `colours` read black.
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = reduced.rgb[reduced.index[i]];
    return out;
}
