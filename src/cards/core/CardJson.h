#pragma once
// A card as JSON already read, for a format that carries cards inside it (a
// pack of officers lists cards): the same checks and messages as readCard.
// Such a format reads its file through json::read with its own limits: its
// own levels above the cards, plus kMaxCardDepth.

#include <string>

#include "cards/core/OfficerCard.h"
#include "json/JsonReader.h"

namespace cards {

// What the reader allows a card file.
inline const json::Limits kCardJsonLimits{kMaxCardDepth, nullptr};

// Reads one card from its JSON object; as readCard but for the size.
CardStatus readCardValue(const json::Value& card, OfficerCard& out, std::string& message);

}  // namespace cards
