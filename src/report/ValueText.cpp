#include "report/ValueText.h"

#include <cstdio>
#include <cstring>

#include "names/NameLists.h"
#include "names/PersonNames.h"
#include "save/Calendar.h"
#include "save/ForceOps.h"
#include "save/Troops.h"

namespace {

const std::string kEmpty;
const char* const kNone = "无";

std::string num(std::int64_t v) { return std::to_string(v); }

// Entry v of a list of n, or `other` beyond it.
std::string pick(const char* const* list, std::int64_t n, std::int64_t v, const char* other) {
    return v >= 0 && v < n ? list[v] : other;
}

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

std::string weapons(std::int64_t v) {
    std::string out;
    for (int bit = 0; bit < 7; ++bit) {
        if (!(v & (1 << bit))) continue;
        if (!out.empty()) out += "、";
        out += names::WeaponNames[bit];
    }
    // Bit 7 means nothing to the pages, but it is stored.
    if (v & 0x80) out += out.empty() ? "其它" : "、其它";
    return out.empty() ? kNone : out;
}

std::string corpsTarget(const SaveImage& img, int c, std::int64_t aim, const ImageNames& names) {
    if (aim == 255) return kNone;
    switch (img.GroupGuide[c]) {
    case 0: return pick(names::Regions, 6, aim, "--");
    case 1: return pick(names::Provinces, 17, aim, "--");
    case 2:
    case 6: return pick(names::Cities, kCityCount, aim, "--");
    case 3: {
        // The target list of 势力攻略 is the force list: aim is a row of it.
        const int f = forceAtPosition(img, int(aim));
        return f == kNoForce ? std::string("--") : names.force(f);
    }
    default: return num(aim);
    }
}

}  // namespace

ImageNames::ImageNames(const SaveImage& img) : img_(img) {
    for (int k = 0; k < kPersonCount; ++k) persons_[std::size_t(k)] = names::listedPersonName(img, k);
}

const std::string& ImageNames::person(int k) const {
    return k >= 0 && k < kPersonCount ? persons_[std::size_t(k)] : kEmpty;
}

std::string ImageNames::personNumbered(int k) const {
    if (k < 0 || k >= kPersonCount) return kNone;
    return std::to_string(k) + '.' + persons_[std::size_t(k)];
}

std::string ImageNames::force(int f) const {
    if (f < 0 || f >= kForceCount) return kNone;
    if (!forceExists(img_, f)) return "--";
    const int k = Sovereign(img_, f);
    return k >= 0 && k < kPersonCount ? names::PersonRoster[k] : kNone;
}

std::string ImageNames::corps(int c) const {
    if (c < 0 || c >= kCorpsCount) return kNone;
    if (!corpsExists(img_, c)) return "--";
    auto builtIn = [](int k) -> std::string { return k >= 0 && k < kPersonCount ? names::PersonRoster[k] : kNone; };
    const int first = firstCorpsOf(img_, c);
    const std::string sovereign = first < 0 ? std::string(kNone) : builtIn(img_.GroupLeader[first]);
    if (img_.GroupNo[c] == 1) return sovereign + "=1=";
    return sovereign + '=' + std::to_string(img_.GroupNo[c]) + '=' + builtIn(img_.GroupLeader[c]);
}

std::string recordText(RecordKind kind, int r, const ImageNames& names) {
    std::string out = kindLabel(kind);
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
    case RecordKind::City: return out + '.' + names::Cities[r];
    case RecordKind::Troop:
        return garrisonCity(r) >= 0 ? out + '(' + names::Cities[garrisonCity(r)] + ')' : out;
    case RecordKind::Item: return out + '.' + names::Treasures[r];
    case RecordKind::Fort: return out + '.' + names::Forts[r];
    case RecordKind::Game: break;
    }
    return out;
}

std::string fieldLabelText(const Field& f, const ImageNames& names) {
    if (f.target < 0) return f.label;
    const std::string force = names.force(f.target);
    return std::string(f.label) + "·" + std::to_string(f.target) + (force == "--" ? "" : "." + force);
}

std::string rawText(const Field& f, int record, const SaveImage& img) {
    if (f.value == ValueKind::Name || f.value == ValueKind::Bytes) return hexBytes(fieldBytes(img, f, record), f.width);
    return num(readField(img, f, record));
}

std::string valueText(const Field& f, int r, const ImageNames& names) {
    const SaveImage& img = names.image();
    if (f.value == ValueKind::Name) return names::decodeName(fieldBytes(img, f, r));
    if (f.value == ValueKind::Bytes) return hexBytes(fieldBytes(img, f, r), f.width);
    return valueTextOf(f, r, readField(img, f, r), names);
}

std::string valueTextOf(const Field& f, int r, std::int64_t v, const ImageNames& names) {
    const SaveImage& img = names.image();
    using V = ValueKind;
    switch (f.value) {
    case V::Number: return num(v);
    case V::Money: return num(std::int32_t(std::uint32_t(v)));
    case V::Person: return names.personNumbered(int(v < kPersonCount ? v : -1));
    case V::Corps: return names.corps(int(v < kCorpsCount ? v : -1));
    case V::Force: return names.force(int(v < kForceCount ? v : -1));
    case V::City: return pick(names::Cities, kCityCount, v, kNone);
    case V::CityUnknown: return pick(names::Cities, kCityCount, v, "未知");
    case V::TroopKind: return pick(names::TroopKinds + 1, 14, v, kNone);
    case V::Weapons: return weapons(v);
    case V::Appearance: return pick(names::Appearance, 4, v, "否");
    case V::LifeState: return pick(names::LifeStates, 4, v, "不登场");
    case V::Rank: return pick(names::PersonRanks, 5, v, "其它");
    case V::Gender: return pick(names::Genders, 2, v, "--");
    case V::Title: return pick(names::SovereignTitles + 1, 8, v, kNone);
    case V::Country: return pick(names::CountryNames + 1, 42, v, kNone);
    case V::Wandering: return pick(names::WanderingFlag, 2, v, "--");
    case V::Exists: return v == 255 ? "否" : "是";
    case V::CorpsPolicy: return pick(names::CorpsPolicies + 1, 9, v, kNone);
    case V::CorpsTarget: return corpsTarget(img, r, v, names);
    case V::CityPolicy: return pick(names::CityPolicies, 3, v, "委任");
    case V::CitySize: return pick(names::CitySizes, 4, v, "--");
    case V::TreasureKind: return pick(names::TreasureKinds, 26, v, kNone);
    case V::Facility: return pick(names::FortFacilities + 1, 5, v, kNone);
    case V::Bit:
    case V::YesNo: return v ? "是" : "否";
    case V::Date: {
        const GameDate d = dateFromCounter(std::int32_t(v), img.StartYear, img.StartMonth, img.StartDay);
        return std::to_string(d.year) + "年" + std::to_string(d.month) + "月" + std::to_string(d.day) + "日";
    }
    case V::Name:
    case V::Bytes: break;
    }
    return num(v);
}
