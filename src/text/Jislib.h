#pragma once
// Conversion between GB2312 text and the game's own two-byte character code,
// in place, through the 7200-pair code table the program carries.

#include <cstddef>
#include <cstdint>

constexpr std::size_t kCodeTableEntries = 7200;
constexpr std::size_t kCodeTableBytes = 28800;

// Loads the built-in table once; later calls do nothing.
void LoadCodeTable();
// Replaces the loaded table with a 28800-byte image of the same layout
// (a player's own table). Returns false, changing nothing, for another size.
bool loadCodeTableFrom(const std::uint8_t* data, std::size_t size);

// GB2312 -> game text, in place; returns `text`.
char* ToGameText(char* text);
// Game text -> GB2312, in place; returns `text`.
char* FromGameText(char* text);

// Raw entries, for tests and tools: GB code (low byte = first byte) and game
// code (high byte = first byte) of entry i.
std::uint16_t codeTableGb(std::size_t i);
std::uint16_t codeTableGame(std::size_t i);
