#pragma once
// One step of the editing history: the bytes of the image that a command
// changed, as runs with their bytes before and after. A confirm changes a
// few dozen bytes of a 117 KB image, so a step costs little more than that.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "save/SaveImage.h"

class ImageDelta {
public:
    // The runs of bytes where `after` differs from `before`.
    static ImageDelta between(const SaveImage& before, const SaveImage& after);

    bool empty() const { return runs_.empty(); }
    // Puts the bytes back as they were before (undo) or after (redo).
    void applyBefore(SaveImage& image) const { apply(image, false); }
    void applyAfter(SaveImage& image) const { apply(image, true); }
    // Calls f(offset, length) for each run of changed bytes, in image order.
    template <class F>
    void forEachRun(F&& f) const {
        for (const Run& r : runs_) f(std::size_t(r.offset), std::size_t(r.length));
    }
    // Heap bytes the step holds.
    std::size_t heapBytes() const;

private:
    struct Run {
        std::uint32_t offset;  // in the image
        std::uint32_t length;
        std::uint32_t at;      // in bytes_: `length` bytes before, then `length` after
    };
    void apply(SaveImage& image, bool after) const;

    std::vector<Run> runs_;
    std::vector<std::uint8_t> bytes_;
};
