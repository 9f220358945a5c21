#pragma once
// The whole campaign of one image as JSON: one object per record kind
// ("persons", "forces", ... "game"), each record an object of its fields by
// catalogue name, with the stored values (numbers; true/false for bits;
// names as text, or as their bytes where the text would not give them back;
// unshown byte rows as arrays of numbers).

#include <ostream>

#include "save/SaveImage.h"

void dumpJson(const SaveImage& img, std::ostream& out);
