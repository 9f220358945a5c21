#pragma once
// A name field's bytes from UTF-8 text, the way back of gameTextToUtf8:
// GB2312 through the GBK table, then game text, zero padded.

#include <cstddef>
#include <cstdint>
#include <string>

// False when a character has no GB code or no game code, or the text is
// longer than `size` bytes: only text that reads back as written is taken.
bool encodeName(const std::string& text, std::uint8_t* out, std::size_t size);
