#pragma once
// Officer cards (*.tnhcard): one person's own values, name and face as a
// small JSON file, carried from one campaign to another. A card holds what
// belongs to the person wherever they serve -- abilities, years, skills,
// biography, gender, name, face -- and nothing that belongs to one campaign
// or points at other records (cities, corps, relations, rank, loyalty...).
//
// The format is written down field by field in the README.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "save/SaveImage.h"

namespace cards {

constexpr const char* kFormatName = "velmedit-card";
constexpr int kFormatVersion = 1;
// A card is a few KiB (the face is a 64 x 80 PNG); anything much larger is no card.
constexpr std::size_t kMaxCardBytes = std::size_t(1) << 20;
// Arrays and objects inside one another: the card and its list of skills
// are 2; a card nested deeper is refused before it is read.
constexpr int kMaxCardDepth = 4;

// The numbers a card may carry, by catalogue name (as `dump` names them),
// in the order a card lists them. Face is among them; Skills is apart.
std::span<const char* const> cardNumberFields();

struct OfficerCard {
    std::string name;                 // as the editor shows the person
    bool hasNames = false;            // Xing, Ming, Zi given (a person 650..759)
    std::array<std::string, 3> names; // 姓, 名, 字
    // Catalogue name -> value, only those the card gives, in cardNumberFields() order.
    std::vector<std::pair<std::string, std::int64_t>> numbers;
    bool hasSkills = false;
    std::array<std::uint8_t, 6> skills{};  // named bits only
    std::vector<std::uint8_t> picture;     // the face as PNG bytes; empty: none

    const std::int64_t* number(std::string_view field) const;
    std::optional<int> face() const;
};

enum class CardStatus {
    Ok,
    TooLarge,       // more than kMaxCardBytes
    NotACard,       // not JSON, nested too deep, not an object, no format
    UnknownFormat,  // "format" names another format
    NewerVersion,   // made by a newer program
    BadValue,       // a value of the wrong kind or out of its field's range, a key repeated or unknown
    BadPicture,     // FacePicture not base64 of a PNG
};

// Reads a card. On anything but Ok, `message` says what is wrong in the
// player's words (Chinese, UTF-8) and `out` is unspecified.
CardStatus readCard(std::string_view text, OfficerCard& out, std::string& message);

// Person p's card, without the picture (the caller adds it from the archive).
OfficerCard cardOfPerson(const SaveImage& img, int p);
// The card as JSON text (UTF-8, keys in a fixed order, a newline at the end):
// the same card gives the same bytes.
std::string writeCard(const OfficerCard& card);

// A whole name cut into surname and given name: a compound surname (诸葛,
// 夏侯 ...) stays whole, otherwise the first character is the surname.
std::pair<std::string, std::string> splitName(std::string_view name);
// The 姓, 名, 字 a card gives a person 650..759: its own, or its name cut
// in two (and no 字).
std::array<std::string, 3> proposedNames(const OfficerCard& card);

enum class FaceChoice {
    Keep,        // the person's portrait stays
    CardNumber,  // Face becomes the card's portrait number
    Number,      // Face becomes `faceNumber` (the card's picture was written there)
};

struct ImportChoices {
    FaceChoice face = FaceChoice::Keep;
    int faceNumber = -1;
    // 姓, 名, 字 for a person 650..759; proposedNames() when not given.
    std::optional<std::array<std::string, 3>> names;
};

// What of the card the person's record cannot hold, and why: only ever
// shown, so every part is as the player reads it (names and words through
// text::shown, the rest translated).
struct SkippedItem {
    std::string label;   // as the pages name it
    std::string value;   // the card's value as text
    std::string reason;
};

// Stores the card into person p: the card's own values, the names (650..759)
// and the face as chosen; nothing else of p or of any other record. Returns
// false with `refusal` (the name service's message) and the image unchanged
// when a name cannot be kept.
bool applyCard(const OfficerCard& card, int p, const ImportChoices& choices, SaveImage& img,
               std::vector<SkippedItem>& skipped, std::string& refusal);

// Base64 (RFC 4648, with padding), for the picture.
std::string toBase64(const std::uint8_t* data, std::size_t size);
bool fromBase64(std::string_view text, std::vector<std::uint8_t>& out);

}  // namespace cards
