/*
 * Turns stored values and record numbers into the text used by diff rows and dumps. ImageNames
 * holds an image and a Wording, and reads each person's listed name once when it is built. Every
 * word passes through word(), which returns it as the source keeps it, as shown, or in traditional
 * script. recordText and fieldLabelText name rows, valueText and valueTextOf render a value by its
 * ValueKind, and rawText gives the stored number or hex bytes. A value outside a name list gets a
 * fixed fallback word instead of an entry from the list.
 */
#include "report/ValueText.h"

#include <cstdio>
#include <cstring>

#include "names/NameLists.h"
#include "names/PersonNames.h"
#include "save/Calendar.h"
#include "save/ForceOps.h"
#include "save/Troops.h"
#include "text/Chinese.h"

namespace {

// The name lists' own words for "none" and the like: shown as those are.
const char* const kNone = "无";

std::string num(std::int64_t v) { return std::to_string(v); }

// Entry v of a list of n, or `other` beyond it, in the wording of `names`.
std::string pick(const char* const* list, std::int64_t n, std::int64_t v, const char* other, const ImageNames& names) {
    // Negative and too large values alike take `other`. With the six regions, v = 6 gives "--".
    return names.word(v >= 0 && v < n ? list[v] : other);
}

// The kind's word: through the catalogue where shown.
std::string kindText(RecordKind kind, const ImageNames& names) {
    // Shown takes the catalogue's shown label, not kindLabel passed through word().
    switch (names.wording()) {
    case Wording::Shown: return shownKindLabel(kind);
    case Wording::Source: return kindLabel(kind);
    case Wording::Traditional: return text::toTraditional(kindLabel(kind));
    }
    // Reached only for a wording outside the enumerators.
    return kindLabel(kind);
}

// Each byte becomes two uppercase hex digits, separated by spaces: {0x0A, 0xFF} gives "0A FF". n*3
// covers this with one character to spare.
std::string hexBytes(const std::uint8_t* p, std::size_t n) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        if (i) out += ' ';
        out += kHex[p[i] >> 4];
        out += kHex[p[i] & 15];
    }
    return out;
}

std::string weapons(std::int64_t v, const ImageNames& names) {
    std::string out;
    // Bits 0 to 6 name WeaponNames[bit] in bit order, so v = 0x05 names entries 0 and 2 joined by
    // 、. With no bit set, the text is the "none" word.
    for (int bit = 0; bit < 7; ++bit) {
        if (!(v & (1 << bit))) continue;
        if (!out.empty()) out += "、";
        out += names.word(names::WeaponNames[bit]);
    }
    // Bit 7 means nothing to the pages, but it is stored.
    if (v & 0x80) out += (out.empty() ? "" : "、") + names.word("其它");
    return out.empty() ? names.word(kNone) : out;
}

// 255 means no target. Otherwise aim's meaning depends on the corps's GroupGuide: region,
// province, city, or a row of the force list. Any other guide shows the raw number.
std::string corpsTarget(const SaveImage& img, int c, std::int64_t aim, const ImageNames& names) {
    if (aim == 255) return names.word(kNone);
    switch (img.GroupGuide[c]) {
    case 0: return pick(names::Regions, 6, aim, "--", names);
    case 1: return pick(names::Provinces, 17, aim, "--", names);
    case 2:
    case 6: return pick(names::Cities, kCityCount, aim, "--", names);
    case 3: {
        // The target list of 势力攻略 is the force list: aim is a row of it.
        const int f = forceAtPosition(img, int(aim));
        return f == kNoForce ? std::string("--") : names.force(f);
    }
    default: return num(aim);
    }
}

}  // namespace

ImageNames::ImageNames(const SaveImage& img, Wording wording) : img_(img), wording_(wording) {
    // Listed names are read once here, and every later call to person() uses this copy.
    for (int k = 0; k < kPersonCount; ++k) persons_[std::size_t(k)] = names::listedPersonName(img, k);
}

// Another wording over the same image reuses the cached person names, with no new reading.
ImageNames::ImageNames(const ImageNames& other, Wording wording)
    : img_(other.img_), wording_(wording), persons_(other.persons_) {}

std::string ImageNames::word(std::string_view w) const {
    // Source returns the word unchanged.
    switch (wording_) {
    case Wording::Shown: return text::shown(w);
    case Wording::Source: break;
    case Wording::Traditional: return text::toTraditional(w);
    }
    return std::string(w);
}

std::string ImageNames::person(int k) const {
    // Out of range gives an empty string, whereas personNumbered gives the "none" word.
    return k >= 0 && k < kPersonCount ? word(persons_[std::size_t(k)]) : std::string();
}

std::string ImageNames::personNumbered(int k) const {
    if (k < 0 || k >= kPersonCount) return word(kNone);
    // k = 131 reads "131." followed by the name.
    return std::to_string(k) + '.' + word(persons_[std::size_t(k)]);
}

// Out of range gives "none". A force that does not exist gives a literal "--" that is never
// converted, and callers compare against it. A living force is named by its sovereign's roster
// name, not the listed name.
std::string ImageNames::force(int f) const {
    if (f < 0 || f >= kForceCount) return word(kNone);
    if (!forceExists(img_, f)) return "--";
    const int k = Sovereign(img_, f);
    return word(k >= 0 && k < kPersonCount ? names::PersonRoster[k] : kNone);
}

// Names the corps by the leader of its force's first corps. Corps number 1 ends in "=1=". Any
// other corps adds its number and its own leader, as in "A=3=B".
std::string ImageNames::corps(int c) const {
    if (c < 0 || c >= kCorpsCount) return word(kNone);
    if (!corpsExists(img_, c)) return "--";
    auto builtIn = [this](int k) { return word(k >= 0 && k < kPersonCount ? names::PersonRoster[k] : kNone); };
    const int first = firstCorpsOf(img_, c);
    const std::string sovereign = first < 0 ? word(kNone) : builtIn(img_.GroupLeader[first]);
    if (img_.GroupNo[c] == 1) return sovereign + "=1=";
    return sovereign + '=' + std::to_string(img_.GroupNo[c]) + '=' + builtIn(img_.GroupLeader[c]);
}

// The kind's label, the record number, then the name; Person 5 gives "<label> 5.<name>". A force
// or corps that is gone keeps only the number. A troop shows its garrison city in brackets when it
// has one.
std::string recordText(RecordKind kind, int r, const ImageNames& names) {
    std::string out = kindText(kind, names);
    if (kind == RecordKind::Game) return out;
    out += ' ';
    out += std::to_string(r);
    switch (kind) {
    case RecordKind::Person:
    case RecordKind::Unit: return out + '.' + names.person(r);
    case RecordKind::Force: {
        const std::string f = names.force(r);
        return f == "--" ? out : out + '.' + f;
    }
    case RecordKind::Corps: {
        const std::string c = names.corps(r);
        return c == "--" ? out : out + '.' + c;
    }
    case RecordKind::City: return out + '.' + names.word(names::Cities[r]);
    case RecordKind::Troop:
        return garrisonCity(r) >= 0 ? out + '(' + names.word(names::Cities[garrisonCity(r)]) + ')' : out;
    case RecordKind::Item: return out + '.' + names.word(names::Treasures[r]);
    case RecordKind::Fort: return out + '.' + names.word(names::Forts[r]);
    case RecordKind::Game: break;
    }
    return out;
}

std::string fieldLabelText(const Field& f, const ImageNames& names) {
    // With no target, only the label. With target 3 of an existing force, "<label>·3.<force>"; a
    // force that is gone drops ".<force>".
    if (f.target < 0) return names.word(f.label);
    const std::string force = names.force(f.target);
    return names.word(f.label) + "·" + std::to_string(f.target) + (force == "--" ? "" : "." + force);
}

std::string rawText(const Field& f, int record, const SaveImage& img) {
    // Names and byte rows give hex, everything else the plain stored number. SaveDiff adds this
    // when both values read alike.
    if (f.value == ValueKind::Name || f.value == ValueKind::Bytes) return hexBytes(fieldBytes(img, f, record), f.width);
    return num(readField(img, f, record));
}

std::string valueText(const Field& f, int r, const ImageNames& names) {
    const SaveImage& img = names.image();
    // Names are decoded from their bytes and then worded. Every other numeric kind goes through
    // valueTextOf.
    if (f.value == ValueKind::Name) return names.word(names::decodeName(fieldBytes(img, f, r)));
    if (f.value == ValueKind::Bytes) return hexBytes(fieldBytes(img, f, r), f.width);
    return valueTextOf(f, r, readField(img, f, r), names);
}

std::string valueTextOf(const Field& f, int r, std::int64_t v, const ImageNames& names) {
    const SaveImage& img = names.image();
    using V = ValueKind;
    switch (f.value) {
    case V::Number: return num(v);
    // The low 32 bits are read as signed, so 0xFFFFFFFF shows as -1.
    case V::Money: return num(std::int32_t(std::uint32_t(v)));
    // A value at or past the count becomes -1, which personNumbered shows as "none".
    case V::Person: return names.personNumbered(int(v < kPersonCount ? v : -1));
    case V::Corps: return names.corps(int(v < kCorpsCount ? v : -1));
    case V::Force: return names.force(int(v < kForceCount ? v : -1));
    case V::City: return pick(names::Cities, kCityCount, v, kNone, names);
    case V::CityUnknown: return pick(names::Cities, kCityCount, v, "未知", names);
    // The +1 skips the list's first entry, so v = 0 reads the second. Title, Country, CorpsPolicy
    // and Facility work the same way.
    case V::TroopKind: return pick(names::TroopKinds + 1, 14, v, kNone, names);
    case V::Weapons: return weapons(v, names);
    case V::Appearance: return pick(names::Appearance, 4, v, "否", names);
    case V::LifeState: return pick(names::LifeStates, 4, v, "不登场", names);
    case V::Rank: return pick(names::PersonRanks, 5, v, "其它", names);
    case V::Gender: return pick(names::Genders, 2, v, "--", names);
    case V::Title: return pick(names::SovereignTitles + 1, 8, v, kNone, names);
    case V::Country: return pick(names::CountryNames + 1, 42, v, kNone, names);
    case V::Wandering: return pick(names::WanderingFlag, 2, v, "--", names);
    // 255 is the only value read as "no".
    case V::Exists: return names.word(v == 255 ? "否" : "是");
    case V::CorpsPolicy: return pick(names::CorpsPolicies + 1, 9, v, kNone, names);
    case V::CorpsTarget: return corpsTarget(img, r, v, names);
    case V::CityPolicy: return pick(names::CityPolicies, 3, v, "委任", names);
    case V::CitySize: return pick(names::CitySizes, 4, v, "--", names);
    case V::TreasureKind: return pick(names::TreasureKinds, 26, v, kNone, names);
    case V::Facility: return pick(names::FortFacilities + 1, 5, v, kNone, names);
    case V::Bit:
    case V::YesNo: return names.word(v ? "是" : "否");
    case V::Date: {
        // The same in either script, and read back by the batch terms.
        const GameDate d = dateFromCounter(std::int32_t(v), img.StartYear, img.StartMonth, img.StartDay);
        return std::to_string(d.year) + "年" + std::to_string(d.month) + "月" + std::to_string(d.day) + "日";
    }
    case V::Name:
    case V::Bytes: break;
    }
    // Name and Bytes reach here only when valueTextOf is called directly, and then show as a
    // number.
    return num(v);
}
