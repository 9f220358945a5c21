#pragma once
// How records and values read to a player ("武将 17.袁绍", "统率", "61"),
// through the catalogue and the names the image gives.

#include <array>
#include <cstdint>
#include <string>

#include "save/FieldCatalog.h"
#include "save/SaveImage.h"

// The names one image gives to its persons, forces and corps, as the lists
// name them: persons 650..759 by the names the save holds ("新0".. when
// empty), forces and corps by their sovereigns' built-in names.
class ImageNames {
public:
    explicit ImageNames(const SaveImage& img);
    const SaveImage& image() const { return img_; }
    // Bare name of person k; "" out of range.
    const std::string& person(int k) const;
    std::string personNumbered(int k) const;  // "17.袁绍"; "无" out of range
    std::string force(int f) const;           // the force list's row: its sovereign; "无"/"--"
    std::string corps(int c) const;           // the corps list's row "曹操=2=夏侯惇"; "无"/"--"

private:
    const SaveImage& img_;
    std::array<std::string, kPersonCount> persons_;
};

// "武将 17.袁绍", "城市 0.襄平", "军势 20(北平)", "游戏"; names from `names`.
std::string recordText(RecordKind kind, int record, const ImageNames& names);
// The field's label; for a field about another force, with that force's name.
std::string fieldLabelText(const Field& f, const ImageNames& names);
// The field's value in the image of `names`, as a player reads it.
std::string valueText(const Field& f, int record, const ImageNames& names);
// How a stored value `v` (as readField gives it) of the field would read;
// for fields of numbers (not names or byte rows).
std::string valueTextOf(const Field& f, int record, std::int64_t v, const ImageNames& names);
// The stored value itself: the number, or the bytes in hex.
std::string rawText(const Field& f, int record, const SaveImage& img);
