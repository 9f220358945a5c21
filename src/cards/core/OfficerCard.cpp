/*
 * Turns one person of a save image into a card, a card into JSON text and back, and a card back
 * into a person. readCard checks the size and parses the text, then readCardValue checks every key
 * of the object and fills an OfficerCard, storing numbers only after all keys pass so that
 * writeCard and applyCard can rely on them. cardOfPerson reads a person's record, and applyCard
 * writes one, encoding the names first so that a refused name leaves the image untouched.
 * splitName and proposedNames supply 姓, 名, 字 for cards without them, and the Base64 helpers carry
 * the PNG picture.
 */
#include "cards/core/OfficerCard.h"

#include "cards/core/CardJson.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "names/NameLists.h"
#include "names/PersonNames.h"
#include "save/FieldCatalog.h"
#include "text/Chinese.h"
#include "text/Translate.h"

namespace cards {
namespace {

using Json = json::Value;

// The numeric keys a card may carry: isCardNumber tests membership here, and readCardValue and
// cardOfPerson store numbers in this order.
constexpr const char* kNumberFields[] = {"Gender",   "Tongshuai", "Wuli",     "Zhili",    "Zhengzhi", "Meili",
                                         "Xiangxing", "BornYear", "EnterYear", "DeadYear", "Story",    "Face"};
// JSON keys for 姓, 名, 字; each index matches OfficerCard::names, names::kNameFieldLabels and the
// record's three name fields, so none of these lists may be reordered alone.
constexpr const char* kNameKeys[3] = {"Xing", "Ming", "Zi"};

// Surnames of two characters, kept whole when a name is cut in two.
constexpr const char* kCompoundSurnames[] = {
    "诸葛", "夏侯", "司马", "公孙", "皇甫", "太史", "欧阳", "上官", "东方", "令狐", "慕容", "尉迟", "长孙",
    "宇文", "淳于", "司徒", "司空", "钟离", "轩辕", "澹台", "公羊", "濮阳", "鲜于", "毌丘", "毋丘", "士孙",
    "第五", "胡母", "仲长", "南宫", "西门", "呼延", "闻人", "赫连", "独孤", "端木", "申屠", "公冶", "万俟"};

// Named bits of each skill byte (byte 5 names only its two lowest).
std::uint8_t namedBits(int byte) { return byte < 5 ? 0xFF : 0x03; }

std::string inQuotes(const std::string& s) { return "“" + s + "”"; }

// The field as the pages show it, in curly quotes, followed by its catalogue name in full-width
// brackets, so a message names it both as the player sees it and as the file spells it.
std::string fieldName(const Field& f) { return inQuotes(text::shown(f.label)) + "（" + f.name + "）"; }

// The reader's position of the fault, used by every refusal message.
std::string lineAndColumn(const json::Refusal& r) {
    return text::tr("第 ") + std::to_string(r.line) + text::tr(" 行第 ") + std::to_string(r.column) + text::tr(" 列");
}

// What the reader refused, in the card's words.
std::string refusalText(const json::Refusal& r) {
    // Only a repeated key says which key it was and where, with the enclosing path when there is
    // one; nesting past kMaxCardDepth and any other fault read as "not a card".
    switch (r.fault) {
    case json::Fault::KeyTwice:
        return text::tr("武将卡中") + (r.path.empty() ? std::string() : inQuotes(r.path) + text::tr("里")) + text::tr("的项目") +
               inQuotes(r.key) + text::tr("出现了两次（") + lineAndColumn(r) + "）。";
    case json::Fault::TooDeep:
        return text::tr("这个文件不是武将卡：") + lineAndColumn(r) + text::tr("处数组和对象嵌套超过 ") +
               std::to_string(kMaxCardDepth) + text::tr(" 层（武将卡只有 2 层：卡本身和特技列表）。");
    default: return text::tr("这个文件不是武将卡（不是 JSON 文本，或已损坏：") + lineAndColumn(r) + "）。";
    }
}

// A key counts as a card number only when it is in kNumberFields; a catalogue field outside that
// list is refused by readCardValue even though findField knows it.
bool isCardNumber(std::string_view key) {
    return std::find(std::begin(kNumberFields), std::end(kNumberFields), key) != std::end(kNumberFields);
}

// The skill named `name`: byte and bit from the top; false when none is.
bool findSkill(const std::string& name, int& byte, int& bit) {
    // Scans byte 0 bit 0 through byte 5 bit 7 and stops at the first match; entries with an empty
    // name are skipped, so an empty string never matches. Bit k counts from the top: bit 0 is mask
    // 0x80 and bit 7 is 0x01.
    for (int b = 0; b < 6; ++b)
        for (int k = 0; k < 8; ++k)
            if (names::SkillNames[b][k][0] && name == names::SkillNames[b][k]) {
                byte = b;
                bit = k;
                return true;
            }
    return false;
}

// The inverse of findSkill: k runs from 7 down to 0, so mask 0x01 comes first. For example, a byte
// 0 of 0x81 lists SkillNames[0][7] and then SkillNames[0][0]. Set bits that have no name are
// dropped.
std::vector<std::string> skillList(const std::array<std::uint8_t, 6>& skills) {
    // In the page's order: each byte from its lowest bit up.
    std::vector<std::string> out;
    for (int b = 0; b < 6; ++b)
        for (int k = 7; k >= 0; --k)
            if (names::SkillNames[b][k][0] && (skills[std::size_t(b)] & (0x80 >> k))) out.push_back(names::SkillNames[b][k]);
    return out;
}

// Characters of UTF-8 text (each as its bytes); malformed bytes one by one.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    // The lead byte sets the length: below 0x80 is one byte, 110xxxxx is two, 1110xxxx is three,
    // 11110xxx is four, and anything else, such as a stray continuation byte, is one. For 0xE8,
    // 0xE8 >> 4 is 0xE, so three bytes are taken. A sequence cut off at the end is clamped to what
    // remains.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        n = std::min(n, text.size() - i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

// The span views the static array, so it stays valid for the whole run.
std::span<const char* const> cardNumberFields() { return kNumberFields; }

// A linear search by catalogue name, returning null when the card does not give the field. The
// pointer points into numbers and becomes invalid when that vector changes.
const std::int64_t* OfficerCard::number(std::string_view field) const {
    for (const auto& [name, v] : numbers)
        if (name == field) return &v;
    return nullptr;
}

// Narrows the stored Face to int. It returns nullopt when the card has no Face, and applyCard's
// CardNumber choice then keeps the current face.
std::optional<int> OfficerCard::face() const {
    if (const std::int64_t* v = number("Face")) return int(*v);
    return std::nullopt;
}

// ---- reading ------------------------------------------------------------------

CardStatus readCard(std::string_view text, OfficerCard& out, std::string& message) {
    // out is reset first so that a refused text never leaves an earlier card behind. The size
    // check comes before parsing, so an oversized text is never parsed.
    out = OfficerCard{};
    if (text.size() > kMaxCardBytes) {
        message = text::tr("这个文件大于 1 MB，不是武将卡。");
        return CardStatus::TooLarge;
    }
    Json doc;
    json::Refusal refusal;
    if (!json::read(text, kCardJsonLimits, doc, refusal)) {
        message = refusalText(refusal);
        // A repeated key is a fault in the card's values, so it gives BadValue; too-deep nesting
        // and syntax errors mean the text is not a card at all.
        return refusal.fault == json::Fault::KeyTwice ? CardStatus::BadValue : CardStatus::NotACard;
    }
    return readCardValue(doc, out, message);
}

CardStatus readCardValue(const json::Value& doc, OfficerCard& out, std::string& message) {
    // Reset here too, because readPack calls this directly for each card in a pack.
    out = OfficerCard{};
    // The checks run in a fixed order: object and format key, then format name, then version, then
    // each key. The first failure sets message and returns.
    if (!doc.is_object() || !doc.contains("format")) {
        message = text::tr("这个文件不是武将卡（没有 \"format\": \"velmedit-card\"）。");
        return CardStatus::NotACard;
    }
    const Json& format = doc["format"];
    if (!format.is_string() || format.get<std::string>() != kFormatName) {
        message = text::tr("这个文件不是武将卡：它的格式是 ") + json::brief(format) +
                  text::tr("，武将卡的格式是 \"velmedit-card\"。");
        return CardStatus::UnknownFormat;
    }
    const Json* version = doc.contains("version") ? &doc["version"] : nullptr;
    // version must be an integer from 1 to kFormatVersion; with kFormatVersion equal to 1, only 1
    // passes.
    if (!version || !version->is_number_integer() || version->get<std::int64_t>() < 1) {
        message = text::tr("武将卡的版本（version）缺失或无效，应为正整数。");
        return CardStatus::BadValue;
    }
    if (version->get<std::int64_t>() > kFormatVersion) {
        message = text::tr("这张武将卡由较新的版本制作（格式版本 ") + std::to_string(version->get<std::int64_t>()) +
                  text::tr("），本程序只能读取版本 ") + std::to_string(kFormatVersion) +
                  text::tr(" 的武将卡。请使用新版本的修改器。");
        return CardStatus::NewerVersion;
    }

    // Every key is examined in the object's iteration order, and any key not matched below is
    // refused, so a card carries nothing that would be dropped silently.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "format" || key == "version") continue;
        if (key == "name") {
            // An empty name is refused here; a missing name is caught after the loop.
            if (!v.is_string() || v.get<std::string>().empty()) {
                message = text::tr("武将卡的名字（name）应为不空的文字。");
                return CardStatus::BadValue;
            }
            out.name = v.get<std::string>();
            continue;
        }
        // k - kNameKeys is the index 0..2 of the key, used for both the label and the slot in
        // names.
        if (const auto* k = std::find_if(std::begin(kNameKeys), std::end(kNameKeys),
                                         [&key](const char* n) { return key == n; });
            k != std::end(kNameKeys)) {
            if (!v.is_string()) {
                message = text::tr("武将卡中的") + inQuotes(text::shown(names::kNameFieldLabels[k - kNameKeys])) + "（" + key +
                          text::tr("）应为文字。");
                return CardStatus::BadValue;
            }
            // Any one of the three keys sets hasNames; the keys not given stay empty strings.
            out.hasNames = true;
            out.names[std::size_t(k - kNameKeys)] = v.get<std::string>();
            continue;
        }
        if (key == "Skills") {
            if (!v.is_array()) {
                message = text::tr("武将卡中的“特技”（Skills）应为特技名的列表，例如 [\"农业\", \"医者\"]。");
                return CardStatus::BadValue;
            }
            // Each entry must name a game skill. A repeated name sets the same bit again, and an
            // empty list still sets hasSkills with no bits, which applyCard then writes as every
            // named skill cleared.
            for (const Json& s : v) {
                int byte = 0, bit = 0;
                if (!s.is_string() || !findSkill(s.get<std::string>(), byte, bit)) {
                    message = text::tr("武将卡中的特技 ") + json::brief(s) + text::tr(" 不是游戏的特技。");
                    return CardStatus::BadValue;
                }
                out.skills[std::size_t(byte)] |= std::uint8_t(0x80 >> bit);
            }
            out.hasSkills = true;
            continue;
        }
        if (key == "FacePicture") {
            // After decoding, only the eight-byte PNG signature is checked; the rest of the bytes
            // are kept as they are.
            std::vector<std::uint8_t> png;
            static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
            if (!v.is_string() || !fromBase64(v.get<std::string>(), png) || png.size() < 8 ||
                std::memcmp(png.data(), kPngSignature, 8) != 0) {
                message = text::tr("武将卡中的头像图片（FacePicture）已损坏：它应为 PNG 图片的 Base64 文字。");
                return CardStatus::BadPicture;
            }
            out.picture = std::move(png);
            continue;
        }
        const Field* f = findField(key);
        // The value is checked here but not stored; storing happens after the loop.
        if (isCardNumber(key) && f) {
            const ValueRange range = heldRange(*f);
            if (!v.is_number_integer()) {
                message = text::tr("武将卡中的") + fieldName(*f) + text::tr("应为整数。");
                return CardStatus::BadValue;
            }
            // A value beyond 64 bits reads as unsigned; it is out of range all the same.
            constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
            // For example, 18446744073709551615 reads as unsigned above INT64_MAX, so n becomes
            // INT64_MAX and is compared as the largest value rather than as a wrapped negative
            // one.
            const bool huge = v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(kLargest);
            const std::int64_t n = huge ? kLargest : v.get<std::int64_t>();
            if (!range.contains(n)) {
                message = text::tr("武将卡中的") + fieldName(*f) + text::tr("为 ") + v.dump() + text::tr("，超出了它的范围 ") +
                          std::to_string(range.min) + "～" + std::to_string(range.max) + "。";
                return CardStatus::BadValue;
            }
            continue;  // kept below, in the card's own order
        }
        // A person's record field that is not a card number gets its own message; any other key
        // falls through to "unknown".
        if (f && f->kind == RecordKind::Person) {
            message = text::tr("武将卡不能带有") + fieldName(*f) + text::tr("：它属于某一局游戏，不随武将带走。");
            return CardStatus::BadValue;
        }
        message = text::tr("武将卡中有不认识的项目") + inQuotes(key) + "。";
        return CardStatus::BadValue;
    }
    // Catches a card with no "name" key at all.
    if (out.name.empty()) {
        message = text::tr("武将卡没有名字（name）。");
        return CardStatus::BadValue;
    }
    // Numbers are stored only now, after every key has passed, and in kNumberFields order whatever
    // the file's key order. The get cannot fail, because the loop checked each present number as
    // an in-range integer.
    for (const char* key : kNumberFields)
        if (doc.contains(key)) out.numbers.emplace_back(key, doc[key].get<std::int64_t>());
    return CardStatus::Ok;
}

// ---- writing ------------------------------------------------------------------

OfficerCard cardOfPerson(const SaveImage& img, int p) {
    // An out-of-range p returns a default card with an empty name and no values.
    OfficerCard card;
    if (p < 0 || p >= kPersonCount) return card;
    card.name = names::listedPersonName(img, p);
    // Only persons from kNewPersonFirst up to kMainPersonCount - 1 keep 姓, 名, 字 in the save; the
    // rest carry only the listed name.
    if (p >= kNewPersonFirst && p < kMainPersonCount) {
        card.hasNames = true;
        for (int i = 0; i < 3; ++i) card.names[std::size_t(i)] = names::decodeName(names::nameField(img, p, i));
    }
    // Only what the person's record holds (760..831 have no abilities, death year or skills).
    for (const char* key : kNumberFields) {
        const Field* f = findField(key);
        // holdsRecord filters out fields that p's record lacks, so the card never carries a value
        // the save does not keep for p.
        if (f && holdsRecord(*f, p)) card.numbers.emplace_back(key, readField(img, *f, p));
    }
    if (p < kMainPersonCount) {
        card.hasSkills = true;
        // Masked with namedBits so that bits without a skill name never reach the card; in byte 5
        // only 0x03 survives.
        for (int b = 0; b < 6; ++b) card.skills[std::size_t(b)] = img.Skills[p][b] & namedBits(b);
    }
    return card;
}

std::string writeCard(const OfficerCard& card) {
    // The keys go into a JSON object first; the text is then written by hand in the object's
    // iteration order.
    Json j = Json::object();
    j["format"] = kFormatName;
    j["version"] = kFormatVersion;
    j["name"] = card.name;
    if (card.hasNames)
        for (int i = 0; i < 3; ++i) j[kNameKeys[i]] = card.names[std::size_t(i)];
    for (const auto& [key, v] : card.numbers) j[key] = v;
    if (card.hasSkills) j["Skills"] = skillList(card.skills);
    // An empty picture writes no FacePicture key.
    if (!card.picture.empty()) j["FacePicture"] = toBase64(card.picture.data(), card.picture.size());
    // One key a line, each value on its line whole (the skills too).
    std::string text = "{\n";
    bool first = true;
    // dump(-1) puts each value on one line, a whole skill list included, and the replace handler
    // writes text that is not valid UTF-8 with replacement characters instead of failing. The key
    // is dumped through a Json string so that it is quoted and escaped. For example, the text
    // starts "{\n  \"format\": \"velmedit-card\",\n  \"version\": 1".
    for (auto it = j.begin(); it != j.end(); ++it) {
        text += first ? "  " : ",\n  ";
        first = false;
        text += Json(it.key()).dump() + ": " + it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return text + "\n}\n";
}

// ---- names ----------------------------------------------------------------------

std::pair<std::string, std::string> splitName(std::string_view name) {
    // Works on characters, not bytes, so a compound surname of two three-byte characters is
    // compared whole. "诸葛亮" gives {"诸葛", "亮"} and "曹操" gives {"曹", "操"}; an empty or one-character
    // name becomes all surname with an empty given name.
    const std::vector<std::string> chars = characters(name);
    if (chars.size() <= 1) return {std::string(name), {}};
    // The compound check needs at least three characters, so the two-character name "司马" splits as
    // {"司", "马"}.
    if (chars.size() >= 3) {
        const std::string two = chars[0] + chars[1];
        if (std::find(std::begin(kCompoundSurnames), std::end(kCompoundSurnames), two) != std::end(kCompoundSurnames))
            return {two, std::string(name.substr(two.size()))};
    }
    return {chars[0], std::string(name.substr(chars[0].size()))};
}

// A card's own names win even when some are empty; only a card with none of the three keys is
// split, with 字 left empty.
std::array<std::string, 3> proposedNames(const OfficerCard& card) {
    if (card.hasNames) return card.names;
    auto [xing, ming] = splitName(card.name);
    return {xing, ming, std::string()};
}

// ---- import ---------------------------------------------------------------------

bool applyCard(const OfficerCard& card, int p, const ImportChoices& choices, SaveImage& img,
               std::vector<SkippedItem>& skipped, std::string& refusal) {
    // Both outputs are cleared first; an out-of-range p returns false with an empty refusal and
    // nothing skipped.
    skipped.clear();
    refusal.clear();
    if (p < 0 || p >= kPersonCount) return false;

    // Names first: a name the game cannot keep refuses the whole card.
    const bool named = p >= kNewPersonFirst && p < kMainPersonCount;
    // Names are encoded into this buffer and copied into the image only at the end. The encoding
    // loop is the only step that can fail, so a refused name returns before img is touched.
    std::uint8_t fields[3][kNameFieldSize] = {};
    if (named) {
        // choices.names overrides the card's names; otherwise proposedNames supplies them.
        const std::array<std::string, 3> wanted = choices.names ? *choices.names : proposedNames(card);
        for (int i = 0; i < 3; ++i) {
            const names::NameFit fit = names::encodeTypedName(wanted[std::size_t(i)], names::nameField(img, p, i), fields[i]);
            if (fit != names::NameFit::Ok) {
                refusal = names::nameRefusal(fit, names::kNameFieldLabels[i]);
                return false;
            }
        }
    } else {
        // A person outside the named range cannot take the card's name, so it is listed as
        // skipped, with the reason chosen by which built-in range p falls in.
        skipped.push_back({text::tr("名字"), text::shown(card.name),
                           p < kNewPersonFirst ? text::tr("武将 0～649 的名字是游戏内置的，存档中不保存名字")
                                               : text::tr("武将 760～831 的名字是游戏内置的，存档中不保存名字")});
    }

    // The reason given for every number, and for the skills, that p's record cannot hold.
    const char* const lacks = text::tr("武将 760～831 的存档记录中没有这一项");
    for (const auto& [key, v] : card.numbers) {
        const Field* f = findField(key);
        // A key that findField does not know is passed over without a skipped entry.
        if (!f) continue;
        // Face never goes through writeField; the face switch below decides it.
        if (key == "Face") continue;  // as chosen, below
        if (!holdsRecord(*f, p)) {
            skipped.push_back({text::shown(f->label), std::to_string(v), lacks});
            continue;
        }
        writeField(img, *f, p, v);  // in range: the card was checked whole when read
    }
    if (card.hasSkills) {
        // For example, in byte 5 a save value of 0xF0 and a card value of 0x03 give (0xF0 & ~0x03)
        // | 0x03 = 0xF3, so the six unnamed bits survive.
        if (p < kMainPersonCount) {
            // The unnamed bits of the last byte keep what the save holds.
            for (int b = 0; b < 6; ++b)
                img.Skills[p][b] = std::uint8_t((img.Skills[p][b] & ~namedBits(b)) | (card.skills[std::size_t(b)] & namedBits(b)));
        } else {
            // For a person with no skill bytes, the card's skills are listed as skipped, joined by
            // 、, or shown as none when the list is empty.
            std::string list;
            for (const std::string& s : skillList(card.skills)) list += (list.empty() ? "" : "、") + text::shown(s);
            skipped.push_back({text::tr("特技"), list.empty() ? std::string(text::tr("（无）")) : list, lacks});
        }
    }
    // Keep leaves Face alone. CardNumber uses the card's Face only when the card has one. Number
    // writes faceNumber only within 0..0xFFFF, so the default of -1 changes nothing.
    switch (choices.face) {
    case FaceChoice::Keep: break;
    case FaceChoice::CardNumber:
        if (const auto n = card.face()) img.Face[p] = std::uint16_t(*n);
        break;
    case FaceChoice::Number:
        if (choices.faceNumber >= 0 && choices.faceNumber <= 0xFFFF) img.Face[p] = std::uint16_t(choices.faceNumber);
        break;
    }
    if (named) {
        // The name arrays are indexed from kNewPersonFirst, so person kNewPersonFirst is row 0.
        const int n = p - kNewPersonFirst;
        std::memcpy(img.Xing[n], fields[0], kNameFieldSize);
        std::memcpy(img.Ming[n], fields[1], kNameFieldSize);
        std::memcpy(img.Zi[n], fields[2], kNameFieldSize);
    }
    return true;
}

// ---- base64 -----------------------------------------------------------------------

namespace {
// The standard Base64 alphabet; a character's index is its six-bit value.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

// Each three bytes become one 24-bit number cut into four six-bit indices, and a short last group
// is padded with '='. For example, the single byte 0x4D gives b = 0x4D0000 and indices 19 and 16,
// so "TQ==". Empty input gives an empty string.
std::string toBase64(const std::uint8_t* data, std::size_t size) {
    std::string out;
    // Exactly the output length: four characters for each started group of three bytes.
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t b = std::uint32_t(data[i]) << 16 | (i + 1 < size ? std::uint32_t(data[i + 1]) << 8 : 0) |
                                (i + 2 < size ? data[i + 2] : 0);
        out += kAlphabet[(b >> 18) & 63];
        out += kAlphabet[(b >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(b >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[b & 63] : '=';
    }
    return out;
}

// Only padded Base64 is accepted: the length must be a multiple of four, with no whitespace or
// other characters. Empty text succeeds with empty output.
bool fromBase64(std::string_view text, std::vector<std::uint8_t>& out) {
    out.clear();
    if (text.size() % 4 != 0) return false;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t b = 0;
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + std::size_t(k)];
            int v = 0;
            if (c == '=') {
                // Padding only at the very end, at most two.
                if (i + 4 != text.size() || k < 2) return false;
                ++pad;
            } else {
                if (pad) return false;
                const char* at = std::strchr(kAlphabet, c);
                // strchr also finds the string's terminating zero, so a NUL in the text must be
                // refused separately.
                if (!c || !at) return false;
                v = int(at - kAlphabet);
            }
            // A padding character adds six zero bits, which keeps the group at 24 bits.
            b = b << 6 | std::uint32_t(v);
        }
        // One '=' drops the last byte and two drop the last two: "TQ==" gives b = 0x4D0000, and
        // only 0x4D is kept.
        out.push_back(std::uint8_t(b >> 16));
        if (pad < 2) out.push_back(std::uint8_t(b >> 8));
        if (pad < 1) out.push_back(std::uint8_t(b));
    }
    return true;
}

}  // namespace cards
