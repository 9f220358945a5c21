#pragma once
// Officer packs (*.tnhpack): a cast of officers carried to another campaign
// in one file -- a name and a list of officer cards, each exactly as a card
// file holds it. Read whole and every card checked before anything is
// changed; the plan of an import (which person each card lands on, which
// portrait each face goes into) is made here for both programs.
//
// The format is written down in the README beside the card's.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "cards/core/OfficerCard.h"
#include "save/SaveImage.h"

namespace cards {

constexpr const char* kPackFormatName = "velmedit-pack";
constexpr int kPackFormatVersion = 1;
// 110 officers with faces take under 3 MiB (a face is at most some 20 KiB
// of base64); a pack may carry a card for every person of a campaign.
constexpr std::size_t kMaxPackBytes = std::size_t(16) << 20;
constexpr std::size_t kMaxPackCards = std::size_t(kPersonCount);
// The pack and its list of cards, above the cards' own levels.
constexpr int kMaxPackDepth = 2 + kMaxCardDepth;

struct OfficerPack {
    std::string name;
    std::vector<OfficerCard> cards;
};

enum class PackStatus {
    Ok,
    TooLarge,       // more than kMaxPackBytes
    NotAPack,       // not JSON, nested too deep, not an object, no format
    UnknownFormat,  // "format" names another format
    NewerVersion,   // made by a newer program
    BadValue,       // name or cards of the wrong kind, a key unknown or repeated, too many cards
    BadCard,        // a card a card import refuses; the message names it
};

// Reads a pack. On anything but Ok, `message` says what is wrong in the
// player's words (Chinese, UTF-8), naming the card when one is at fault.
PackStatus readPack(std::string_view text, OfficerPack& out, std::string& message);
// The pack as JSON text: each card as writeCard writes it (same keys, same
// order), indented under "cards".
std::string writePack(const OfficerPack& pack);

// How a pack's card is named in messages: "第 3 张（关羽）".
std::string packCardName(const OfficerPack& pack, std::size_t i);

// The new-person slots no one holds (650..759 with neither 姓 nor 名), in order.
std::vector<int> freeNewPersonSlots(const SaveImage& img);

// Where each card of a pack lands: the person, and the portrait its face
// picture is written into (-1: none written, the person's face kept).
struct PackPlan {
    std::vector<int> persons;
    std::vector<int> portraits;
};

// The default plan: the free new-person slots in order, or `targets` when
// given (one a card); the faces, when `writeFaces`, into portraits no person
// of `img` shows, lowest first (never a gap number). False with `message`
// when the pack cannot land: more cards than targets, more faces than unused
// portraits, two cards on one person, a person out of range.
bool planPack(const OfficerPack& pack, const SaveImage& img, const std::vector<int>* targets, bool writeFaces,
              PackPlan& out, std::string& message);
// The same checks of a plan the player changed.
bool checkPlan(const OfficerPack& pack, const PackPlan& plan, std::string& message);

// Stores every card on its person as planned (applyCard: the card's own
// values, its names for a new person, the face set to its portrait when one
// is written). False with `refusal`, naming the card, and `img` unchanged
// when any name cannot be kept. `skipped[i]` is what card i's person cannot hold.
bool applyPack(const OfficerPack& pack, const PackPlan& plan, SaveImage& img,
               std::vector<std::vector<SkippedItem>>& skipped, std::string& refusal);

}  // namespace cards
