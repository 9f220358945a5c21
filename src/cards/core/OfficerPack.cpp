/*
 * Reads and writes officer packs, which are JSON objects holding a name and an array of cards, and
 * imports a pack into a save. readPack checks the outer object itself and hands each card to
 * readCardValue, so cards in a pack obey the same rules as single card files; writePack embeds
 * writeCard's text, indented. Import takes two steps: planPack picks a target person and,
 * optionally, a portrait number for each card, and applyPack stores the cards. Both run the plan
 * through checkPlan, because a caller may supply or change it, and applyPack works on a copy of
 * the image that replaces the original only when every card has gone in.
 */
#include "cards/core/OfficerPack.h"

#include <algorithm>
#include <memory>
#include <set>

#include "cards/core/CardJson.h"
#include "json/JsonReader.h"
#include "portraits/core/PortraitData.h"
#include "portraits/core/PortraitWrite.h"
#include "text/Chinese.h"
#include "text/Translate.h"

namespace cards {

namespace {

using Json = json::Value;

std::string lineAndColumn(const json::Refusal& r) {
    return text::tr("第 ") + std::to_string(r.line) + text::tr(" 行第 ") + std::to_string(r.column) + text::tr(" 列");
}

// The same three cases as a card's refusal, worded for a pack, with kMaxPackDepth as the nesting
// limit.
std::string refusalText(const json::Refusal& r) {
    switch (r.fault) {
    case json::Fault::KeyTwice:
        return text::tr("武将包中") + (r.path.empty() ? std::string() : "“" + r.path + text::tr("”里")) + text::tr("的项目“") +
               r.key + text::tr("”出现了两次（") + lineAndColumn(r) + "）。";
    case json::Fault::TooDeep:
        return text::tr("这个文件不是武将包：") + lineAndColumn(r) + text::tr("处数组和对象嵌套超过 ") +
               std::to_string(kMaxPackDepth) + text::tr(" 层（武将包是包本身、武将卡列表和其中的武将卡）。");
    default: return text::tr("这个文件不是武将包（不是 JSON 文本，或已损坏：") + lineAndColumn(r) + "）。";
    }
}

// A best-effort name for a card that failed to read, taken straight from its JSON; it is empty
// without a string name, so the label then shows only the number.
std::string nameOfCardValue(const Json& card) {
    if (card.is_object() && card.contains("name") && card["name"].is_string()) return card["name"].get<std::string>();
    return {};
}

// Positions are shown counting from 1: i = 0 gives "第 1 张", followed by the name through
// text::shown when there is one.
std::string cardLabel(std::size_t i, const std::string& name) {
    return text::tr("第 ") + std::to_string(i + 1) + text::tr(" 张") +
           (name.empty() ? std::string() : "（" + text::shown(name) + "）");
}


}  // namespace

// An index past the last card gives the number without a name.
std::string packCardName(const OfficerPack& pack, std::size_t i) {
    return cardLabel(i, i < pack.cards.size() ? pack.cards[i].name : std::string());
}

PackStatus readPack(std::string_view text, OfficerPack& out, std::string& message) {
    out = OfficerPack{};
    if (text.size() > kMaxPackBytes) {
        // The limit is shown in whole MiB, rounded down by the shift.
        message = text::tr("这个文件大于 ") + std::to_string(kMaxPackBytes >> 20) + text::tr(" MB，不是武将包。");
        return PackStatus::TooLarge;
    }
    Json doc;
    json::Refusal refusal;
    if (!json::read(text, json::Limits{kMaxPackDepth, "name"}, doc, refusal)) {
        message = refusalText(refusal);
        // The same mapping as readCard: a repeated key is BadValue, and any other refusal means
        // the text is not a pack.
        return refusal.fault == json::Fault::KeyTwice ? PackStatus::BadValue : PackStatus::NotAPack;
    }
    if (!doc.is_object() || !doc.contains("format")) {
        message = text::tr("这个文件不是武将包（没有 \"format\": \"velmedit-pack\"）。");
        return PackStatus::NotAPack;
    }
    const Json& format = doc["format"];
    if (!format.is_string() || format.get<std::string>() != kPackFormatName) {
        message = text::tr("这个文件不是武将包：它的格式是 ") + json::brief(format) +
                  text::tr("，武将包的格式是 \"velmedit-pack\"。");
        return PackStatus::UnknownFormat;
    }
    const Json* version = doc.contains("version") ? &doc["version"] : nullptr;
    if (!version || !version->is_number_integer() || version->get<std::int64_t>() < 1) {
        message = text::tr("武将包的版本（version）缺失或无效，应为正整数。");
        return PackStatus::BadValue;
    }
    if (version->get<std::int64_t>() > kPackFormatVersion) {
        message = text::tr("这个武将包由较新的版本制作（格式版本 ") + std::to_string(version->get<std::int64_t>()) +
                  text::tr("），本程序只能读取版本 ") + std::to_string(kPackFormatVersion) +
                  text::tr(" 的武将包。请使用新版本的修改器。");
        return PackStatus::NewerVersion;
    }
    // Unknown top-level keys are refused before name and cards are looked at, so a misspelt key
    // reports itself rather than a missing field.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key != "format" && key != "version" && key != "name" && key != "cards") {
            message = text::tr("武将包中有不认识的项目“") + key + "”。";
            return PackStatus::BadValue;
        }
    }
    // Any string passes here, the empty one included; a card's name, by contrast, must not be
    // empty.
    if (!doc.contains("name") || !doc["name"].is_string()) {
        message = text::tr("武将包的名字（name）应为文字。");
        return PackStatus::BadValue;
    }
    out.name = doc["name"].get<std::string>();
    if (!doc.contains("cards") || !doc["cards"].is_array()) {
        message = text::tr("武将包的武将卡列表（cards）缺失，或不是数组。");
        return PackStatus::BadValue;
    }
    const Json& cards = doc["cards"];
    if (cards.empty()) {
        message = text::tr("武将包中没有武将卡。");
        return PackStatus::BadValue;
    }
    // The count is bounded by kMaxPackCards before any card is read.
    if (cards.size() > kMaxPackCards) {
        message = text::tr("武将包中有 ") + std::to_string(cards.size()) + text::tr(" 张武将卡，最多 ") +
                  std::to_string(kMaxPackCards) + text::tr(" 张（存档中的武将数）。");
        return PackStatus::BadValue;
    }
    out.cards.resize(cards.size());
    // Cards are read into place in order. The first card that fails clears out.cards and is named
    // by its 1-based position and, when readable, its name, followed by readCardValue's message;
    // out.name stays set.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        std::string why;
        if (readCardValue(cards[i], out.cards[i], why) != CardStatus::Ok) {
            message = text::tr("武将包中的") + cardLabel(i, nameOfCardValue(cards[i])) + text::tr("武将卡不能导入：") + why;
            out.cards.clear();
            return PackStatus::BadCard;
        }
    }
    return PackStatus::Ok;
}

// The outer keys are written by hand in a fixed order; the name is dumped with the replace
// handler, as writeCard does.
std::string writePack(const OfficerPack& pack) {
    std::string text = "{\n  \"format\": " + Json(kPackFormatName).dump() +
                       ",\n  \"version\": " + std::to_string(kPackFormatVersion) +
                       ",\n  \"name\": " + Json(pack.name).dump(-1, ' ', false, Json::error_handler_t::replace) +
                       ",\n  \"cards\": [";
    for (std::size_t i = 0; i < pack.cards.size(); ++i) {
        std::string card = writeCard(pack.cards[i]);
        // writeCard ends with a newline, which is dropped so that the card's closing brace sits
        // directly before the comma or the closing bracket.
        if (!card.empty() && card.back() == '\n') card.pop_back();
        // Indented under "cards"; the card's own text stays as writeCard makes it.
        std::string indented = "\n    ";
        // Every line after the first gets four more spaces, so a card's "  \"format\"" line
        // becomes "      \"format\"" inside the list.
        for (const char c : card) {
            indented += c;
            if (c == '\n') indented += "    ";
        }
        text += (i ? "," : "") + indented;
    }
    return text + "\n  ]\n}\n";
}

// A new-person slot counts as free when the first byte of both 姓 and 名 is zero; the result lists
// person numbers in ascending order.
std::vector<int> freeNewPersonSlots(const SaveImage& img) {
    std::vector<int> free;
    for (int n = 0; n < kNewPersonCount; ++n)
        if (img.Xing[n][0] == 0 && img.Ming[n][0] == 0) free.push_back(kNewPersonFirst + n);
    return free;
}

bool checkPlan(const OfficerPack& pack, const PackPlan& plan, std::string& message) {
    const std::size_t n = pack.cards.size();
    // Both vectors need one entry per card; the message reports the shorter of the two.
    if (plan.persons.size() != n || plan.portraits.size() != n) {
        message = text::tr("武将包有 ") + std::to_string(n) + text::tr(" 张武将卡，但只给出了 ") +
                  std::to_string(std::min(plan.persons.size(), plan.portraits.size())) + text::tr(" 个目标。");
        return false;
    }
    std::set<int> persons, portraits;
    for (std::size_t i = 0; i < n; ++i) {
        const int p = plan.persons[i];
        if (p < 0 || p >= kPersonCount) {
            message = packCardName(pack, i) + text::tr("的目标 ") + std::to_string(p) + text::tr(" 不是武将序号（0～") +
                      std::to_string(kPersonCount - 1) + "）。";
            return false;
        }
        // Each person takes at most one card. On a repeat, the message names the first card aimed
        // at p, found by searching the plan from its start.
        if (!persons.insert(p).second) {
            const auto first = std::size_t(std::find(plan.persons.begin(), plan.persons.end(), p) - plan.persons.begin());
            message = packCardName(pack, first) + text::tr("和") + packCardName(pack, i) + text::tr("都要导入到武将 ") +
                      std::to_string(p) + text::tr("，一名武将只能导入一张武将卡。");
            return false;
        }
        const int face = plan.portraits[i];
        // A negative portrait means the card's face is not written, so it needs no further check.
        if (face < 0) continue;
        // The last portrait is every Face above it too: never one pack face's alone.
        if (checkPortraitNumber(face) != PortraitWriteStatus::Ok || face == kLastPortraitNumber) {
            message = packCardName(pack, i) + text::tr("的头像不能写入头像 ") + std::to_string(face) +
                      (face == kLastPortraitNumber ? text::tr("（它也是所有更大头像编号显示的图片）。")
                                                   : text::tr("（没有自己的图片）。"));
            return false;
        }
        // A portrait can only be written from a card that has a picture.
        if (pack.cards[i].picture.empty()) {
            message = packCardName(pack, i) + text::tr("没有头像图片，不能写入头像 ") + std::to_string(face) + "。";
            return false;
        }
        // Two cards may not write the same portrait.
        if (!portraits.insert(face).second) {
            message = text::tr("两张武将卡的头像都要写入头像 ") + std::to_string(face) + "。";
            return false;
        }
    }
    return true;
}

bool planPack(const OfficerPack& pack, const SaveImage& img, const std::vector<int>* targets, bool writeFaces,
              PackPlan& out, std::string& message) {
    // out is reset so that a failed plan leaves an empty plan behind.
    out = PackPlan{};
    const std::size_t n = pack.cards.size();
    // Given targets are taken in order, one per card, and checked later by checkPlan; without
    // targets, the first n free new-person slots are used, lowest numbers first.
    if (targets) {
        if (targets->size() != n) {
            message = text::tr("武将包有 ") + std::to_string(n) + text::tr(" 张武将卡，选中的目标武将有 ") +
                      std::to_string(targets->size()) + text::tr(" 名，两者应一样多。");
            return false;
        }
        out.persons = *targets;
    } else {
        const std::vector<int> free = freeNewPersonSlots(img);
        if (free.size() < n) {
            message = text::tr("武将包有 ") + std::to_string(n) + text::tr(" 名武将，存档中只有 ") +
                      std::to_string(free.size()) + text::tr(" 个空的新武将位置（650～759 中没有姓名的武将）。");
            return false;
        }
        out.persons.assign(free.begin(), free.begin() + std::ptrdiff_t(n));
    }
    // -1 for every card means no portrait is written unless writeFaces assigns one.
    out.portraits.assign(n, -1);
    if (writeFaces) {
        // Only cards with a picture need a portrait, and unusedPortraits is asked for that many,
        // given the Face numbers now in the save. For example, with three cards where the second
        // has no picture, cards 0 and 2 take unused[0] and unused[1].
        std::size_t pictures = 0;
        for (const OfficerCard& card : pack.cards) pictures += card.picture.empty() ? 0 : 1;
        const std::vector<int> faces(std::begin(img.Face), std::end(img.Face));
        const std::vector<int> unused = unusedPortraits(faces, int(pictures));
        if (unused.size() < pictures) {
            message = text::tr("武将包中有 ") + std::to_string(pictures) + text::tr(" 张头像图片，头像库中只有 ") +
                      std::to_string(unused.size()) + text::tr(" 个没有武将使用的头像。");
            return false;
        }
        std::size_t next = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (!pack.cards[i].picture.empty()) out.portraits[i] = unused[next++];
    }
    // The finished plan goes through the same checks as a caller's, which catches bad or repeated
    // targets.
    return checkPlan(pack, out, message);
}

bool applyPack(const OfficerPack& pack, const PackPlan& plan, SaveImage& img,
               std::vector<std::vector<SkippedItem>>& skipped, std::string& refusal) {
    // The plan is checked again because it may come from a caller or have been changed after
    // planPack.
    if (!checkPlan(pack, plan, refusal)) return false;
    // Into a copy: a card refused halfway leaves the image as it was.
    auto work = std::make_unique<SaveImage>(img);
    // There is one list of skipped items per card, in card order; on failure, the lists for cards
    // before the refused one stay filled.
    skipped.assign(pack.cards.size(), {});
    for (std::size_t i = 0; i < pack.cards.size(); ++i) {
        ImportChoices choices;
        // With a planned portrait, the face becomes that number; otherwise the default choice
        // keeps the person's face.
        if (plan.portraits[i] >= 0) {
            choices.face = FaceChoice::Number;
            choices.faceNumber = plan.portraits[i];
        }
        std::string why;
        // A refusal names the card and its target person and then adds applyCard's message.
        if (!applyCard(pack.cards[i], plan.persons[i], choices, *work, skipped[i], why)) {
            refusal = packCardName(pack, i) + text::tr("不能导入到武将 ") + std::to_string(plan.persons[i]) + "：" + why;
            return false;
        }
    }
    // The whole image is copied back only after every card has succeeded.
    img = *work;
    return true;
}

}  // namespace cards
