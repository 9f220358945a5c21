#pragma once
// Two campaigns that differ in every stored byte: the demo campaign and its
// bitwise complement (with the spy request set), for the comparison benchmarks.

#include <cstdint>
#include <memory>
#include <vector>

#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"

namespace benchfixtures {

struct Pair {
    std::unique_ptr<SaveImage> a = std::make_unique<SaveImage>();
    std::unique_ptr<SaveImage> b = std::make_unique<SaveImage>();
    Pair() {
        const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        loadImageFromBytes(bytes.data(), *a);
        *b = *a;
        auto* p = reinterpret_cast<std::uint8_t*>(b.get());
        for (std::size_t i = 0; i < sizeof(SaveImage); ++i) p[i] = std::uint8_t(~p[i]);
        b->SpyFlag = true;
    }
};

inline const Pair& pair() {
    static const Pair p;
    return p;
}

}  // namespace benchfixtures
