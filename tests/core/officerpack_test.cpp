// Officer packs: a pack holds its cards as card files hold them, refuses
// whole what a card import would refuse, and lands on the free new-person
// slots with its faces in portraits no one uses.
#include <cstring>
#include <memory>
#include <string>

#include "cards/core/OfficerPack.h"
#include "fixtures/SaveBuilder.h"
#include "json/JsonReader.h"
#include "portraits/core/PortraitData.h"
#include "report/SaveDiff.h"
#include "save/FieldCatalog.h"
#include "save/SaveFile.h"
#include "support/CoreTest.h"
#include "text/Jislib.h"

using namespace cards;

namespace {

std::unique_ptr<SaveImage> demo() {
    LoadCodeTable();
    auto img = std::make_unique<SaveImage>();
    REQUIRE(loadImageFromFileBytes(fixtures::BuildDemoSave(), *img) == SaveIoStatus::Ok);
    return img;
}

// Each card gets nine picture bytes: the PNG signature followed by the person number truncated to
// one byte. The pictures of different persons therefore differ.
OfficerPack packOf(const SaveImage& img, std::initializer_list<int> persons, bool pictures = true) {
    OfficerPack pack;
    pack.name = "三袁";
    for (const int p : persons) {
        pack.cards.push_back(cardOfPerson(img, p));
        if (pictures) pack.cards.back().picture = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, std::uint8_t(p)};
    }
    return pack;
}

// A minimal valid card. It is used both as a pack entry and as a document that is not a pack.
const std::string kCard = R"({"format": "velmedit-card", "version": 1, "name": "张三"})";

// The default head is a valid version-1 pack. The cards text is placed inside the array as given,
// so an empty string gives an empty array.
std::string packWith(const std::string& cards, const std::string& head = R"("format": "velmedit-pack", "version": 1, "name": "x")") {
    return "{" + head + R"(, "cards": [)" + cards + "]}";
}

}  // namespace

TEST_CASE("a pack holds each card exactly as a card file does, and reads back as written") {
    auto img = demo();
    const OfficerPack pack = packOf(*img, {17, 655, 770});
    const std::string text = writePack(pack);
    json::Value doc;
    json::Refusal refusal;
    // The pack is parsed with the pack depth limit, and each card's own text with the card limit.
    // Each entry must then equal the card file's JSON value and list its keys in the same order.
    REQUIRE(json::read(text, json::Limits{kMaxPackDepth}, doc, refusal));
    CHECK(doc["format"] == "velmedit-pack");
    CHECK(doc["version"] == 1);
    CHECK(doc["name"] == "三袁");
    REQUIRE(doc["cards"].size() == 3);
    for (std::size_t i = 0; i < 3; ++i) {
        json::Value card;
        REQUIRE(json::read(writeCard(pack.cards[i]), json::Limits{kMaxCardDepth}, card, refusal));
        CHECK(doc["cards"][i] == card);
        // The same keys in the same order.
        std::vector<std::string> keys, cardKeys;
        for (auto it = doc["cards"][i].begin(); it != doc["cards"][i].end(); ++it) keys.push_back(it.key());
        for (auto it = card.begin(); it != card.end(); ++it) cardKeys.push_back(it.key());
        CHECK(keys == cardKeys);
    }
    OfficerPack back;
    std::string message;
    // readPack followed by writePack must reproduce the pack text exactly.
    REQUIRE(readPack(text, back, message) == PackStatus::Ok);
    CHECK(back.name == pack.name);
    REQUIRE(back.cards.size() == 3);
    for (std::size_t i = 0; i < 3; ++i) CHECK(writeCard(back.cards[i]) == writeCard(pack.cards[i]));
    CHECK(writePack(back) == text);
}

TEST_CASE("a pack that cannot be taken is refused whole, saying what is wrong and which card") {
    struct Row {
        std::string text;
        PackStatus status;
        std::string told;
    };
    // The arrays nest one level past kMaxPackDepth, which is refused as NotAPack before any field
    // is looked at.
    const std::string deep = std::string(kMaxPackDepth + 1, '[') + std::string(kMaxPackDepth + 1, ']');
    const std::string tooMany = [] {
        std::string cards;
        // The loop runs from 0 up to and including kMaxPackCards, so it makes one card more than
        // the maximum. Commas go only between cards.
        for (std::size_t i = 0; i <= kMaxPackCards; ++i) cards += (i ? "," : "") + kCard;
        return packWith(cards);
    }();
    // A bad card is reported with its 1-based position and the card's name when it has one. The
    // entry [1] has no name, so only its position is given.
    const Row rows[] = {
        {"not json", PackStatus::NotAPack, "不是 JSON 文本"},
        {deep, PackStatus::NotAPack, "嵌套超过 6 层"},
        {R"({"version": 1})", PackStatus::NotAPack, "没有 \"format\": \"velmedit-pack\""},
        {kCard, PackStatus::UnknownFormat, "它的格式是 \"velmedit-card\""},
        {packWith(kCard, R"("format": "velmedit-pack", "version": 2, "name": "x")"), PackStatus::NewerVersion,
         "较新的版本制作（格式版本 2）"},
        {packWith(kCard, R"("format": "velmedit-pack", "version": 1, "name": 5)"), PackStatus::BadValue, "名字（name）应为文字"},
        {packWith(kCard, R"("format": "velmedit-pack", "version": 1, "name": "x", "name": "y")"), PackStatus::BadValue,
         "“name”出现了两次"},
        {packWith(kCard, R"("format": "velmedit-pack", "version": 1, "name": "x", "extra": 1)"), PackStatus::BadValue,
         "不认识的项目“extra”"},
        {R"({"format": "velmedit-pack", "version": 1, "name": "x", "cards": {}})", PackStatus::BadValue, "不是数组"},
        {packWith(""), PackStatus::BadValue, "没有武将卡"},
        {tooMany, PackStatus::BadValue, "最多 832 张"},
        {packWith(kCard + R"(, {"format": "velmedit-card", "version": 1, "name": "李四", "Wuli": 300})"),
         PackStatus::BadCard, "武将包中的第 2 张（李四）武将卡不能导入："},
        {packWith(kCard + R"(, {"format": "velmedit-card", "version": 9, "name": "李四"})"), PackStatus::BadCard,
         "第 2 张（李四）武将卡不能导入：这张武将卡由较新的版本制作"},
        {packWith(R"({"format": "velmedit-card", "version": 1, "name": "王五", "FacePicture": "!!"})"),
         PackStatus::BadCard, "第 1 张（王五）"},
        {packWith(R"([1])"), PackStatus::BadCard, "第 1 张武将卡不能导入"},
    };
    for (const Row& row : rows) {
        CAPTURE(row.told);
        OfficerPack pack;
        std::string message;
        CHECK(readPack(row.text, pack, message) == row.status);
        CHECK_MESSAGE(message.find(row.told) != std::string::npos, message);
        // Refusal is whole: no card is kept, even when the cards before the bad one were valid.
        CHECK(pack.cards.empty());
    }
    OfficerPack pack;
    std::string message;
    // The size limit is tested outside the table, using one byte past kMaxPackBytes.
    CHECK(readPack(std::string(kMaxPackBytes + 1, ' '), pack, message) == PackStatus::TooLarge);
}

TEST_CASE("the default plan takes the free new-person slots in order and unused portraits, never a gap") {
    auto img = demo();
    // Xing and Ming are indexed from 0 at kNewPersonFirst, so person p uses row p -
    // kNewPersonFirst. A slot counts as free here only when both first bytes are zero.
    const std::vector<int> free = freeNewPersonSlots(*img);
    REQUIRE(free.size() >= 3);
    for (const int p : free) {
        CHECK(p >= kNewPersonFirst);
        CHECK(p < kNewPersonFirst + kNewPersonCount);
        CHECK(img->Xing[p - kNewPersonFirst][0] == 0);
        CHECK(img->Ming[p - kNewPersonFirst][0] == 0);
    }
    // Card 2 carries no picture: its person keeps the face, no portrait is taken for it.
    OfficerPack pack = packOf(*img, {17, 18, 19});
    pack.cards[1].picture.clear();
    PackPlan plan;
    std::string message;
    // With no target list, the plan takes the first free slots in order. A card without a picture
    // gets portrait -1 and uses none of the unused portraits, so the third card receives
    // unused[1].
    REQUIRE(planPack(pack, *img, nullptr, true, plan, message));
    CHECK(plan.persons == std::vector<int>(free.begin(), free.begin() + 3));
    const std::vector<int> faces(std::begin(img->Face), std::end(img->Face));
    const std::vector<int> unused = unusedPortraits(faces, 2);
    CHECK(plan.portraits == std::vector<int>{unused[0], -1, unused[1]});
    for (const int n : unused) CHECK(hasOwnPortrait(n));

    // Without faces written, no portrait; onto given persons, those.
    REQUIRE(planPack(pack, *img, nullptr, false, plan, message));
    CHECK(plan.portraits == std::vector<int>{-1, -1, -1});
    const std::vector<int> onto = {700, 20, 810};
    REQUIRE(planPack(pack, *img, &onto, false, plan, message));
    CHECK(plan.persons == onto);
}

TEST_CASE("a pack that cannot land is refused, and the image keeps every byte") {
    auto img = demo();
    const auto before = std::make_unique<SaveImage>(*img);
    PackPlan plan;
    std::string message;

    // More cards than free slots.
    for (int n = 0; n < kNewPersonCount; ++n)
        if (img->Xing[n][0] == 0 && img->Ming[n][0] == 0 && n % 10 != 3) img->Xing[n][0] = 0xB0, img->Xing[n][1] = 0xA1;
    const std::size_t freeLeft = freeNewPersonSlots(*img).size();
    OfficerPack pack = packOf(*img, {17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28});
    REQUIRE(pack.cards.size() > freeLeft);
    CHECK_FALSE(planPack(pack, *img, nullptr, false, plan, message));
    CHECK(message.find("存档中只有 " + std::to_string(freeLeft) + " 个空的新武将位置") != std::string::npos);
    *img = *before;

    // More faces than unused portraits: every person shows a portrait of
    // their own, and the pack has one face more than are left.
    for (int p = 0; p < kPersonCount; ++p) img->Face[p] = std::uint16_t(PortraitNumber(p));
    const std::vector<int> faces(std::begin(img->Face), std::end(img->Face));
    const std::vector<int> left = unusedPortraits(faces, 10000);
    CHECK_FALSE(left.empty());
    OfficerPack big = packOf(*img, {17});
    big.cards.assign(left.size() + 1, big.cards.front());
    std::vector<int> targets;
    // The targets are distinct persons 0..n-1, so only the portrait count can fail.
    for (std::size_t i = 0; i < big.cards.size(); ++i) targets.push_back(int(i));
    CHECK_FALSE(planPack(big, *img, &targets, true, plan, message));
    CHECK(message.find("头像库中只有 " + std::to_string(left.size()) + " 个没有武将使用的头像") != std::string::npos);
    *img = *before;

    // Two cards on one person, a target out of range, a gap portrait: refused before anything is stored.
    pack = packOf(*img, {17, 18});
    const std::vector<int> twice = {700, 700};
    CHECK_FALSE(planPack(pack, *img, &twice, false, plan, message));
    // Cards are named by 1-based position and card name, and the message states the
    // one-card-per-person rule.
    CHECK(message == "第 1 张（袁绍）和第 2 张（阎象）都要导入到武将 700，一名武将只能导入一张武将卡。");
    std::vector<std::vector<SkippedItem>> skipped;
    // applyPack repeats the checks itself: a duplicate person, person 832 past the last index, and
    // portrait 130.
    CHECK_FALSE(applyPack(pack, PackPlan{{700, 700}, {-1, -1}}, *img, skipped, message));
    CHECK_FALSE(applyPack(pack, PackPlan{{700, 832}, {-1, -1}}, *img, skipped, message));
    CHECK(message.find("不是武将序号") != std::string::npos);
    CHECK_FALSE(applyPack(pack, PackPlan{{700, 701}, {130, -1}}, *img, skipped, message));
    CHECK(message.find("头像 130（没有自己的图片）") != std::string::npos);
    // A name the game cannot keep, on the second card: the first is not stored either.
    pack.cards[1].hasNames = true;
    // A 40-letter given name cannot be stored, so the whole pack is refused. The empty diff below
    // shows that none of this block's refused calls changed the image.
    pack.cards[1].names = {"阎", std::string(40, 'x'), ""};
    CHECK_FALSE(applyPack(pack, PackPlan{{700, 701}, {-1, -1}}, *img, skipped, message));
    CHECK(message.find("第 2 张（阎象）不能导入到武将 701：") == 0);
    CHECK(diffImages(*before, *img).empty());
}

TEST_CASE("an import puts each card on its person, its face to its portrait, and changes no one else") {
    auto img = demo();
    const auto before = std::make_unique<SaveImage>(*img);
    const OfficerPack pack = packOf(*img, {17, 18, 19});
    PackPlan plan;
    std::string message;
    // The plan comes from planPack with faces written. The checks then cover each planned person's
    // face and every card number read back through the field catalogue.
    REQUIRE(planPack(pack, *img, nullptr, true, plan, message));
    std::vector<std::vector<SkippedItem>> skipped;
    REQUIRE(applyPack(pack, plan, *img, skipped, message));
    for (std::size_t i = 0; i < 3; ++i) {
        const int p = plan.persons[i];
        CHECK(img->Face[p] == plan.portraits[i]);
        CHECK(skipped[i].empty());
        for (const auto& [key, v] : pack.cards[i].numbers) {
            // Face is left out because the plan writes the chosen portrait in its place.
            if (key == "Face") continue;
            CHECK(readField(*img, *findField(key), p) == v);
        }
    }
    // Every difference must be a person record among the planned persons.
    for (const Difference& d : diffImages(*before, *img)) {
        CHECK(d.field->kind == RecordKind::Person);
        CHECK(std::find(plan.persons.begin(), plan.persons.end(), d.record) != plan.persons.end());
    }
}
