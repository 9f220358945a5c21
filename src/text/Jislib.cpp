// TODO(core): replace stub
#include "text/Jislib.h"
void LoadCodeTable() {}
bool LoadCodeTableFrom(const std::uint8_t*, std::size_t size) { return size == kCodeTableBytes; }
char* ToGameText(char* t) { return t; }
char* FromGameText(char* t) { return t; }
std::uint16_t CodeTableGb(std::size_t) { return 0; }
std::uint16_t CodeTableGame(std::size_t) { return 0; }
