#pragma once
// How records and values read to a player ("武将 17.袁绍", "统率", "61"),
// through the catalogue and the names the image gives.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "save/FieldCatalog.h"
#include "save/SaveImage.h"

// How built-in names, the game's words and names read from a save are
// written in the texts below. Shown: as the player reads them now
// (text::shown; the record kinds through the catalogue). Source: as the game
// and the sources keep them, whatever is shown: the dump, and what typed
// terms are matched against once made Simplified. Traditional: in
// Traditional form whatever is shown, so that a term copied from a
// Traditional list matches even where a character does not go back alone.
enum class Wording : std::uint8_t { Shown, Source, Traditional };

// The names one image gives to its persons, forces and corps, as the lists
// name them: persons 650..759 by the names the save holds ("新0".. when
// empty), forces and corps by their sovereigns' built-in names.
class ImageNames {
public:
    explicit ImageNames(const SaveImage& img, Wording wording = Wording::Shown);
    // The same names in another wording.
    ImageNames(const ImageNames& other, Wording wording);
    const SaveImage& image() const { return img_; }
    Wording wording() const { return wording_; }
    // A built-in word or a name in this wording.
    std::string word(std::string_view w) const;
    // Bare name of person k; "" out of range.
    std::string person(int k) const;
    std::string personNumbered(int k) const;  // "17.袁绍"; "无" out of range
    std::string force(int f) const;           // the force list's row: its sovereign; "无"/"--"
    std::string corps(int c) const;           // the corps list's row "曹操=2=夏侯惇"; "无"/"--"

private:
    const SaveImage& img_;
    Wording wording_;
    std::array<std::string, kPersonCount> persons_;  // as the save and the sources hold them
};

// "武将 17.袁绍", "城市 0.襄平", "军势 20(北平)", "游戏"; names from `names`,
// in its wording.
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
