/*
 * Keeps one catalogue function in an atomic. tr falls back to the source text whenever no
 * catalogue is set or the catalogue answers nullptr.
 */
#include "text/Translate.h"

#include <atomic>

namespace text {

namespace {
std::atomic<Catalogue> g_catalogue{nullptr};
}

const char* tr(const char* source) {
    const Catalogue c = g_catalogue.load(std::memory_order_acquire);
    if (!c || !source) return source;
    const char* t = c(source);
    return t ? t : source;
}

void setCatalogue(Catalogue catalogue) { g_catalogue.store(catalogue, std::memory_order_release); }

}  // namespace text
