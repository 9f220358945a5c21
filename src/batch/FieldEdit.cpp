#include "batch/FieldEdit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "save/Calendar.h"
#include "save/ForceOps.h"
#include "text/Chinese.h"

namespace {

// "186年4月15日" -> year, month, day.
bool parseDate(const std::string& text, std::int64_t& y, std::int64_t& m, std::int64_t& d) {
    const std::string marks[3] = {"年", "月", "日"};
    std::int64_t* parts[3] = {&y, &m, &d};
    std::size_t p = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = text.find(marks[i], p);
        if (at == std::string::npos) return false;
        const auto n = parseInteger(std::string_view(text).substr(p, at - p));
        if (!n || *n < INT32_MIN || *n > INT32_MAX) return false;
        *parts[i] = *n;
        p = at + marks[i].size();
    }
    return p == text.size();
}

// The stored value whose text in `names` is `text`, compared as it is.
std::optional<std::int64_t> valueIn(const Field& f, int record, const std::string& text, const ImageNames& names) {
    using V = ValueKind;
    switch (f.value) {
    case V::Number:
    case V::Money:
    case V::Name:
    case V::Bytes: return std::nullopt;
    case V::Bit:
    case V::YesNo:
        if (text == names.word("是")) return 1;
        if (text == names.word("否")) return 0;
        return std::nullopt;
    case V::Date: {
        std::int64_t y = 0, m = 0, d = 0;
        if (!parseDate(text, y, m, d)) return std::nullopt;
        const SaveImage& img = names.image();
        const std::int32_t counter =
            counterFromDate(std::int32_t(y), std::int32_t(m), std::int32_t(d), img.StartYear, img.StartMonth, img.StartDay);
        // Only a date that reads back as written (no 13月, no 31日).
        if (valueTextOf(f, record, counter, names) != text) return std::nullopt;
        return counter;
    }
    case V::CorpsTarget:
        // What a target means hangs on each corps's policy: only 无 reads the same for all.
        if (text == names.word("无")) return 255;
        return std::nullopt;
    default: break;
    }
    const ValueRange held = heldRange(f);
    // The pages store "nobody", "none", "no" with all bits set.
    const std::int64_t allBits = f.isSigned ? -1 : held.max;
    if (valueTextOf(f, record, allBits, names) == text) return allBits;
    if (f.value == V::Person) {
        // "17.袁绍": the number must name that person.
        const std::size_t dot = text.find('.');
        if (dot == std::string::npos) return std::nullopt;
        const auto k = parseInteger(std::string_view(text).substr(0, dot));
        if (!k || *k < 0 || *k >= kPersonCount || names.personNumbered(int(*k)) != text) return std::nullopt;
        return *k;
    }
    // Every list the pages offer is shorter than this.
    const std::int64_t last = std::min<std::int64_t>(held.max, 1023);
    for (std::int64_t v = std::max<std::int64_t>(held.min, 0); v <= last; ++v)
        if (valueTextOf(f, record, v, names) == text) return v;
    return std::nullopt;
}

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::int64_t fieldNumber(const SaveImage& img, const Field& f, int record) {
    const std::int64_t v = readField(img, f, record);
    if (f.value == ValueKind::Bit) return v != 0;
    if (f.value == ValueKind::Money) return std::int32_t(std::uint32_t(v));
    return v;
}

std::optional<std::int64_t> valueFromText(const Field& f, int record, const std::string& text,
                                          const ImageNames& names) {
    // Written in either script: against the words the game keeps as it is
    // (some built-in names hold characters outside GB2312, 孙綝) and made
    // Simplified; else against the Traditional words (a character such as 於
    // of 从属于 does not go back alone).
    if (isAscii(text)) {
        if (names.wording() == Wording::Source) return valueIn(f, record, text, names);
        return valueIn(f, record, text, ImageNames(names, Wording::Source));
    }
    const std::string simplified = text::toSimplified(text);
    const auto inSource = [&](const ImageNames& source) -> std::optional<std::int64_t> {
        if (const auto v = valueIn(f, record, text, source)) return v;
        if (simplified != text) return valueIn(f, record, simplified, source);
        return std::nullopt;
    };
    const auto v = names.wording() == Wording::Source ? inSource(names) : inSource(ImageNames(names, Wording::Source));
    if (v) return v;
    return valueIn(f, record, text, ImageNames(names, Wording::Traditional));
}

std::vector<std::string> valueTexts(const Field& f, const ImageNames& names) {
    using V = ValueKind;
    switch (f.value) {
    case V::Number:
    case V::Money:
    case V::Name:
    case V::Bytes:
    case V::Date: return {};
    case V::CorpsTarget: return {names.word("无")};
    case V::Bit:
    case V::YesNo: return {names.word("是"), names.word("否")};
    default: break;
    }
    const ValueRange held = heldRange(f);
    const std::int64_t last = std::min<std::int64_t>(held.max, f.value == V::Person ? kPersonCount - 1 : 1023);
    std::vector<std::string> out;
    auto add = [&](std::string text) {
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
    };
    for (std::int64_t v = std::max<std::int64_t>(held.min, 0); v <= last; ++v) add(valueTextOf(f, f.first, v, names));
    add(valueTextOf(f, f.first, f.isSigned ? -1 : held.max, names));
    // "--" stands for a force or corps that is gone: no value to choose.
    out.erase(std::remove(out.begin(), out.end(), std::string("--")), out.end());
    return out;
}
