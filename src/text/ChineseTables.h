#pragma once
// The tables cmake/ChineseTables.sh writes at build time: character pairs
// sorted by their first, word pairs sorted by their Simplified bytes.
#include <cstddef>

namespace text::tables {

struct CharPair { char32_t from, to; };
struct WordPair { const char* simplified; const char* traditional; };

extern const CharPair kToTraditional[];
extern const std::size_t kToTraditionalCount;
extern const CharPair kToSimplified[];
extern const std::size_t kToSimplifiedCount;
extern const char32_t kSimplifiedOnly[];  // sorted
extern const std::size_t kSimplifiedOnlyCount;
extern const WordPair kWords[];
extern const std::size_t kWordCount;

}  // namespace text::tables
