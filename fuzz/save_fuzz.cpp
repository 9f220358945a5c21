// A save file of any length into the loader and back out through the writer.
// Short inputs are also tiled out to lengths around the minimum, so that the
// walk sees them as whole files.
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "save/ForceOps.h"
#include "save/SaveFile.h"

namespace {

// Each lookup is tried with every index from -1 to one past the last, so that both out-of-range
// ends are covered. Every result must fall in its range. A position found for a force or corps
// must map back to the same one, so the two lookups of each pair stay inverses.
void checkIndices(const SaveImage& img) {
    for (int f = -1; f <= kForceCount; ++f) {
        const int first = FirstCorps(img, f);
        FUZZ_CHECK(first >= -1 && first < kCorpsCount);
        const int pos = forcePosition(img, f);
        FUZZ_CHECK(pos >= -1 && pos < kForceCount);
        if (pos >= 0) FUZZ_CHECK(forceAtPosition(img, pos) == f);
    }
    for (int c = -1; c <= kCorpsCount; ++c) {
        const int first = firstCorpsOf(img, c);
        FUZZ_CHECK(first >= -1 && first < kCorpsCount);
        const int pos = corpsPosition(img, c);
        FUZZ_CHECK(pos >= -1 && pos < kCorpsCount);
        if (pos >= 0) FUZZ_CHECK(corpsAtPosition(img, pos) == c);
    }
    for (int p = -1; p <= 51; ++p) {
        const int f = forceAtPosition(img, p);
        FUZZ_CHECK(f >= 0 && f <= kNoForce);
        const int c = corpsAtPosition(img, p);
        FUZZ_CHECK(c >= 0 && c <= kNoCorps);
    }
}

void roundTrip(const std::vector<std::uint8_t>& file) {
    auto img = std::make_unique<SaveImage>();
    auto before = std::make_unique<SaveImage>();
    // The 0xA5 pattern makes any byte that a failed load writes show up in the memcmp below.
    std::memset(static_cast<void*>(img.get()), 0xA5, sizeof(SaveImage));
    // A bool filled with 0xA5 bytes holds no valid value. Setting it here gives both the snapshot
    // and the later check a real false.
    img->SpyFlag = false;
    std::memcpy(static_cast<void*>(before.get()), img.get(), sizeof(SaveImage));
    const SaveIoStatus status = loadImageFromFileBytes(file, *img);
    if (std::int64_t(file.size()) < kSaveMinSize || std::int64_t(file.size()) > kSaveMaxSize) {
        FUZZ_CHECK(status != SaveIoStatus::Ok);
        FUZZ_CHECK(std::memcmp(img.get(), before.get(), sizeof(SaveImage)) == 0);
        return;
    }
    FUZZ_CHECK(status == SaveIoStatus::Ok);
    FUZZ_CHECK(!img->SpyFlag);
    // out starts as a copy of the input, so the comparison shows whether the writer reproduces
    // every byte it writes.
    std::vector<std::uint8_t> out = file;
    storeImageToBytes(*img, out.data());
    FUZZ_CHECK(out == file);
    checkIndices(*img);
}

}  // namespace

FUZZ_MAX_LEN(kSaveMaxSize)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    roundTrip(std::vector<std::uint8_t>(data, data + size));
    if (size >= 2) {
        // Lengths from 16 below to 15 above the minimum.
        const std::size_t length = std::size_t(kSaveMinSize) - 16 + (data[0] & 31);
        std::vector<std::uint8_t> file(length);
        const std::size_t n = size - 1;
        // The rest of the input is repeated to fill the length. n is at least 1 because size is at
        // least 2, so the modulo never divides by zero.
        for (std::size_t i = 0; i < length; ++i) file[i] = data[1 + i % n];
        roundTrip(file);
    }
    return 0;
}
