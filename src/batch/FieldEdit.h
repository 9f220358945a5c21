#pragma once
// Storing values into the fields of the catalogue, and reading a value the
// way a player writes it: a number, or the text the pages and the changes
// list show for it. The batch terms, the console program's patches and the
// values taken from another save all store through here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Numbers.h"
#include "save/FieldCatalog.h"
#include "report/SaveDiff.h"

// The field's value as the lists compare it: money signed, a bit 0 or 1,
// other fields as readField gives them. Not for names and byte rows.
std::int64_t fieldNumber(const SaveImage& img, const Field& f, int record);
// (Values in fieldNumber's terms go into the image through writeField.)

// The stored value whose text, in `names`, is `text`: 是/否 for a bit, 正常,
// 女, "17.袁绍" or 无 for a person, a force's sovereign, a city, a date
// "186年4月15日" ... Where several values read alike (无), the one the
// pages store (all bits set) is taken. Numbers are not texts here. The text
// may be written in Simplified or Traditional whatever the wording of
// `names` (text::toSimplified, else the Traditional words).
std::optional<std::int64_t> valueFromText(const Field& f, int record, const std::string& text,
                                          const ImageNames& names);

// The texts a value of the field may be written as, in the order of the
// values they stand for (for a chooser), in the wording of `names`; empty
// for numbers, names, byte rows.
std::vector<std::string> valueTexts(const Field& f, const ImageNames& names);
