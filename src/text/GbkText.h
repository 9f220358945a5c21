#pragma once
// GB text to UTF-8 without a toolkit: the console program and the change list
// show the names the save holds for persons 650..759. GBK covers GB2312 and
// the bytes FromGameText leaves when a character has no counterpart.

#include <cstddef>
#include <cstdint>
#include <string>

// Encodes UTF-8 text as GBK; a character GBK lacks becomes '?' and clears
// *ok (when given). The toolkit's own GBK needs ICU, which the Windows
// build lacks, so the editor uses this table on every system.
std::string utf8ToGbk(const char* data, std::size_t size, bool* ok = nullptr);
// Decodes GBK bytes; a byte that starts no GBK character becomes U+FFFD.
std::string gbkToUtf8(const char* data, std::size_t size);
// A stored name field: its bytes up to the first zero (at most `size`), taken
// from game text to GB text, as UTF-8.
std::string gameTextToUtf8(const std::uint8_t* field, std::size_t size);
