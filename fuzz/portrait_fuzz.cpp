// The portrait archive reader with any bytes and any portrait number. The
// first four bytes are the number; the rest is read as an archive, once as
// it is and once placed after the archive's leading region, so that whole
// slots are read too.
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "FuzzCheck.h"
#include "portraits/core/PortraitData.h"
#include "portraits/core/PortraitWrite.h"

namespace {

struct TempFile {
    std::FILE* f = std::tmpfile();
    ~TempFile() {
        if (f) std::fclose(f);
    }
};

void readFrom(const std::vector<std::uint8_t>& archive, int n) {
    TempFile file;
    if (!file.f) return;
    if (!archive.empty() && std::fwrite(archive.data(), 1, archive.size(), file.f) != archive.size()) return;
    std::fflush(file.f);
    PortraitPixels px;
    const bool ok = readPortrait(file.f, n, px);
    const int slot = PortraitSlot(n);
    const long long at = kPortraitArchiveStart + 1LL * kPortraitSlotBytes * slot;
    const bool inside = slot >= 0 && at + kPortraitSlotBytes <= (long long)archive.size();
    FUZZ_CHECK(ok == inside);
    if (!ok) return;
    FUZZ_CHECK(std::memcmp(px.index.data(), archive.data() + at, px.index.size()) == 0);
    const std::uint8_t* pal = archive.data() + at + px.index.size();
    for (int i = 0; i < 256; ++i)
        FUZZ_CHECK(px.rgb[std::size_t(i)] == ((std::uint32_t(pal[4 * i + 2]) << 16) |
                                              (std::uint32_t(pal[4 * i + 1]) << 8) | pal[4 * i]));
}

}  // namespace

// The number, and the largest archive the program reads whole.
FUZZ_MAX_LEN(4 + kPortraitArchiveMaxBytes)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::uint32_t raw = 0;
    std::memcpy(&raw, data, 4);
    const int n = int(raw);

    // Slot and number arithmetic is total and inverse where numbers fit.
    const int s = PortraitSlot(n);
    FUZZ_CHECK(n < 0 ? s == n : (s >= 0 && s <= n));
    const int back = PortraitNumber(n);
    if (n >= 0) FUZZ_CHECK(back >= n);
    if (n >= 0 && n <= INT_MAX - 53) FUZZ_CHECK(PortraitSlot(back) == n);

    const std::vector<std::uint8_t> rest(data + 4, data + size);
    readFrom(rest, n);
    // Small numbers within a few slots of the start, over a file that holds them.
    const int near = int(raw % 4);
    std::vector<std::uint8_t> placed(std::size_t(kPortraitArchiveStart), 0);
    const std::size_t body = std::size_t(kPortraitSlotBytes) * (1 + (raw >> 2) % 3) + rest.size() % 97;
    for (std::size_t i = 0; i < body; ++i) placed.push_back(rest.empty() ? std::uint8_t(i) : rest[i % rest.size()]);
    readFrom(placed, PortraitNumber(near));
    return 0;
}
