/*
 * Finds the bytes where two SaveImage values differ and stores them as runs, each with its before
 * bytes followed by its after bytes in one shared buffer, so one step can undo or redo by copying
 * either half back over an image.
 */
#include "save/ImageDelta.h"

#include <cstring>

namespace {

// Equal bytes shorter than this between two changes are kept inside one run:
// cheaper than a run of their own.
constexpr std::size_t kJoinGap = 16;

}  // namespace

ImageDelta ImageDelta::between(const SaveImage& before, const SaveImage& after) {
    const auto* x = reinterpret_cast<const std::uint8_t*>(&before);
    const auto* y = reinterpret_cast<const std::uint8_t*>(&after);
    constexpr std::size_t n = sizeof(SaveImage);
    ImageDelta d;
    std::size_t i = 0;
    while (i < n) {
        // Skip equal bytes a word at a time.
        while (i + 8 <= n) {
            std::uint64_t u, v;
            std::memcpy(&u, x + i, 8);
            std::memcpy(&v, y + i, 8);
            if (u != v) break;
            i += 8;
        }
        while (i < n && x[i] == y[i]) ++i;
        if (i >= n) break;
        const std::size_t start = i;
        std::size_t end = i + 1;
        // Differing bytes fewer than kJoinGap apart share one run, because the window moves along
        // with end: changes at 100 and 116 give one run of 17 bytes, while a change at 117 starts
        // another.
        for (std::size_t j = end; j < n && j < end + kJoinGap; ++j)
            if (x[j] != y[j]) end = j + 1;
        d.runs_.push_back({std::uint32_t(start), std::uint32_t(end - start), std::uint32_t(d.bytes_.size())});
        d.bytes_.insert(d.bytes_.end(), x + start, x + end);
        d.bytes_.insert(d.bytes_.end(), y + start, y + end);
        i = end;
    }
    d.runs_.shrink_to_fit();
    d.bytes_.shrink_to_fit();
    return d;
}

void ImageDelta::apply(SaveImage& image, bool after) const {
    auto* out = reinterpret_cast<std::uint8_t*>(&image);
    // Redo reads past the run's `length` before bytes, so it copies the after half.
    for (const Run& r : runs_) std::memcpy(out + r.offset, bytes_.data() + r.at + (after ? r.length : 0), r.length);
}

std::size_t ImageDelta::heapBytes() const { return runs_.capacity() * sizeof(Run) + bytes_.capacity(); }
