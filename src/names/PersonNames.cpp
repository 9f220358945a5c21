#include "names/PersonNames.h"

#include <cstring>
#include <vector>

#include "base/TextArgs.h"
#include "names/NameLists.h"
#include "text/Chinese.h"
#include "text/GbkText.h"
#include "text/Jislib.h"
#include "text/Translate.h"

namespace names {

NameFit encodeNameAsWritten(std::string_view text, std::uint8_t (&out)[kNameFieldSize]) {
    bool coded = false;
    const std::string gb = utf8ToGbk(text.data(), text.size(), &coded);
    if (!coded || gb.find('\0') != std::string::npos) return NameFit::NoCode;
    // The whole text in game text, so that a character without a game code is
    // named as such even in a text that is also too long.
    std::vector<char> game(gb.begin(), gb.end());
    game.push_back('\0');
    ToGameText(game.data());
    std::vector<char> back(game);
    FromGameText(back.data());
    if (gbkToUtf8(back.data(), gb.size()) != text) return NameFit::NoCode;
    if (gb.size() > std::size_t(kNameTextMax)) return NameFit::TooLong;
    std::memset(out, 0, kNameFieldSize);
    std::memcpy(out, game.data(), gb.size());
    return NameFit::Ok;
}

NameFit encodeName(std::string_view text, std::uint8_t (&out)[kNameFieldSize]) {
    // The game keeps names in Simplified form: a name typed in Traditional
    // is stored as such (characters of GB2312, 乾 and 著, stay as typed).
    const std::string simplified = text::toSimplified(text);
    const NameFit fit = encodeNameAsWritten(simplified, out);
    // A character whose Simplified form the game cannot keep (綝 -> 𬘭) is
    // kept as typed, as it always was: no name taken before is refused.
    if (fit != NameFit::Ok && simplified != text) return encodeNameAsWritten(text, out);
    return fit;
}

NameFit encodeTypedName(std::string_view text, const std::uint8_t* stored, std::uint8_t (&out)[kNameFieldSize]) {
    // Left alone, as it reads or as a Traditional reader is shown it: no
    // conversion and no refusal changes the name the field holds.
    const std::string held = decodeName(stored);
    if (text == held || text == text::shown(held)) {
        if (encodeNameAsWritten(held, out) != NameFit::Ok) std::memcpy(out, stored, kNameFieldSize);
        return NameFit::Ok;
    }
    return encodeName(text, out);
}

std::string nameRefusal(NameFit fit, std::string_view label) {
    if (fit == NameFit::Ok) return {};
    const std::string shownLabel = text::shown(label);
    return withArgs(fit == NameFit::TooLong ? text::tr("“%1”太长：最多只能保存两个汉字（或四个字母）。")
                                            : text::tr("“%1”含有无法保存的字符：最多只能保存两个汉字（或四个字母）。"),
                    {shownLabel});
}

std::string decodeName(const std::uint8_t* field) { return gameTextToUtf8(field, kNameFieldSize); }

bool nameIsText(const std::uint8_t* field) {
    std::uint8_t back[kNameFieldSize];
    return encodeNameAsWritten(decodeName(field), back) == NameFit::Ok && std::memcmp(back, field, kNameFieldSize) == 0;
}

const std::uint8_t* nameField(const SaveImage& img, int p, int which) {
    if (p < kNewPersonFirst || p >= kNewPersonFirst + kNewPersonCount) return nullptr;
    const int i = p - kNewPersonFirst;
    switch (which) {
    case 0: return img.Xing[i];
    case 1: return img.Ming[i];
    case 2: return img.Zi[i];
    default: return nullptr;
    }
}

std::string listedPersonName(const SaveImage& img, int k) {
    if (k < 0 || k >= kPersonCount) return {};
    if (k < kNewPersonFirst || k >= kNewPersonFirst + kNewPersonCount) return PersonRoster[k];
    std::string name = decodeName(nameField(img, k, 0)) + decodeName(nameField(img, k, 1));
    return name.empty() ? "新" + std::to_string(k - kNewPersonFirst) : name;
}

}  // namespace names
