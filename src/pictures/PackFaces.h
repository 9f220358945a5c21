#pragma once
// The face pictures of an officer pack's cards, checked and decoded as a
// card import checks one (cardPortrait). Plain C++, for both programs.

#include <optional>
#include <string>
#include <vector>

#include "cards/core/OfficerPack.h"
#include "portraits/core/PortraitData.h"

namespace pictures {

// One entry a card: its face, or none when the card carries no picture.
// False with `message` (Chinese) naming the first card whose picture is
// refused; the whole pack is refused then.
bool packFaces(const cards::OfficerPack& pack, std::vector<std::optional<PortraitPixels>>& out, std::string& message);

}  // namespace pictures
