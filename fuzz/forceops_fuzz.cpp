// The force and corps operations on a random campaign with random arguments:
// the demo campaign with bytes changed by the input, then a script of
// operations whose arguments may lie anywhere. Every result a page would use
// as an index stays inside its table.
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "fixtures/SaveBuilder.h"
#include "save/ForceOps.h"
#include "save/SaveFile.h"

namespace {

class Input {
public:
    Input(const std::uint8_t* d, std::size_t n) : d_(d), n_(n) {}
    bool more() const { return p_ < n_; }
    std::uint8_t byte() { return p_ < n_ ? d_[p_++] : 0; }
    // Mostly small, sometimes anywhere in the int range.
    int arg() {
        const std::uint8_t b = byte();
        if (b < 0xF0) return int(b) - 8;
        int v = 0;
        for (int i = 0; i < 4; ++i) v = int(unsigned(v) << 8 | byte());
        return v;
    }

private:
    const std::uint8_t* d_;
    std::size_t n_;
    std::size_t p_ = 0;
};

void checkIndices(const SaveImage& img) {
    for (int f = 0; f < kForceCount; ++f) FUZZ_CHECK(FirstCorps(img, f) >= -1 && FirstCorps(img, f) < kCorpsCount);
    for (int c = 0; c < kCorpsCount; ++c) FUZZ_CHECK(firstCorpsOf(img, c) >= -1 && firstCorpsOf(img, c) < kCorpsCount);
    for (int p = 0; p <= kForceCount; ++p) {
        FUZZ_CHECK(forceAtPosition(img, p) <= kNoForce);
        FUZZ_CHECK(corpsAtPosition(img, p) <= kNoCorps);
    }
    FUZZ_CHECK(forceCount(img) <= kForceCount && corpsInUse(img) <= kCorpsCount);
}

}  // namespace

// A session's operations have no bound of their own: a script as long as the
// largest save the program reads.
FUZZ_MAX_LEN(kSaveMaxSize)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> demo = fixtures::BuildDemoSave();
    std::vector<std::uint8_t> file = demo;
    Input in(data, size);
    // Up to 31 changed bytes, aimed at the force and corps blocks most of the time.
    const int changes = in.byte() & 31;
    for (int i = 0; i < changes; ++i) {
        const std::uint32_t at = std::uint32_t(in.byte()) << 8 | in.byte();
        const std::size_t pos = (at & 0x8000) ? std::size_t(at & 0x7FFF) * 9 % file.size() : 1024 + (at % 3850);
        file[pos] = in.byte();
    }
    auto img = std::make_unique<SaveImage>();
    FUZZ_CHECK(loadImageFromFileBytes(file, *img) == SaveIoStatus::Ok);
    while (in.more()) {
        switch (in.byte() % 7) {
        case 0: { const int k = in.arg(); CreateForce(*img, k, in.arg()); break; }
        case 1: DeleteForce(*img, in.arg()); break;
        case 2: { const int a = in.arg(); SwapForces(*img, a, in.arg()); break; }
        case 3: {
            const int f = in.arg();
            const int c = CreateCorps(*img, f, in.arg());
            FUZZ_CHECK(c >= -1 && c < kCorpsCount);
            if (c >= 0) FUZZ_CHECK(corpsExists(*img, c));
            break;
        }
        case 4: {
            const int c = in.arg();
            const bool existed = corpsExists(*img, c);
            const DeleteCorpsResult r = DeleteCorps(*img, c);
            FUZZ_CHECK(existed == (r != DeleteCorpsResult::NoSuchCorps));
            if (r == DeleteCorpsResult::Deleted) FUZZ_CHECK(!corpsExists(*img, c));
            break;
        }
        case 5: { const int f = in.arg(); changeSovereign(*img, f, in.arg()); break; }
        case 6: {
            const int f = in.arg();
            const int s = Sovereign(*img, f);
            FUZZ_CHECK(s >= -1 && s <= 65535);
            break;
        }
        }
        checkIndices(*img);
    }
    // Whatever the operations did, the image still goes back into a file.
    std::vector<std::uint8_t> out = file;
    storeImageToBytes(*img, out.data());
    return 0;
}
