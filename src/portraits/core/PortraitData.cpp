// TODO(core): replace stub
#include "portraits/core/PortraitData.h"
int PortraitSlot(int n) { return n; }
int PortraitNumber(int s) { return s; }
long PortraitOffset(int slot) { return kPortraitArchiveStart + kPortraitSlotBytes * slot; }
bool ReadPortrait(std::FILE*, int, PortraitPixels&) { return false; }
