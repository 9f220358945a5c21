// Officer cards: what a card holds, what it refuses, and what an import
// changes (the person's own values only).
#include <cstring>
#include <memory>
#include <string>

#include "cards/core/OfficerCard.h"
#include "fixtures/SaveBuilder.h"
#include "names/PersonNames.h"
#include "report/SaveDiff.h"
#include "save/FieldCatalog.h"
#include "save/SaveFile.h"
#include "support/CoreTest.h"
#include "text/Jislib.h"

using namespace cards;

namespace {

// Each call loads the code table, then a fresh image from the fixture save bytes, and fails the
// test unless the load is Ok. The caller owns the returned image and may edit it without touching
// any other test's copy.
std::unique_ptr<SaveImage> demo() {
    LoadCodeTable();
    auto img = std::make_unique<SaveImage>();
    REQUIRE(loadImageFromFileBytes(fixtures::BuildDemoSave(), *img) == SaveIoStatus::Ok);
    return img;
}

// Only face and faceNumber are set. The number defaults to -1 for the choices that carry none,
// such as Keep and CardNumber below.
ImportChoices face(FaceChoice choice, int number = -1) {
    ImportChoices c;
    c.face = choice;
    c.faceNumber = number;
    return c;
}

// Puts one extra key into an otherwise valid version-1 card, so each refusal row below tests that
// key alone. The caller passes the key and value already written as JSON.
std::string withKey(const std::string& keyAndValue) {
    return R"({"format": "velmedit-card", "version": 1, "name": "张三", )" + keyAndValue + "}";
}

// The catalogue names of the fields that differ between two images, all of person p.
std::vector<std::string> changedFields(const SaveImage& a, const SaveImage& b, int p) {
    std::vector<std::string> out;
    // The CHECKs make any difference outside person p's record fail the test. A caller that needs
    // only that guarantee can drop the returned names.
    for (const Difference& d : diffImages(a, b)) {
        CHECK(d.field->kind == RecordKind::Person);
        CHECK(d.record == p);
        out.push_back(d.field->name);
    }
    return out;
}

}  // namespace

TEST_CASE("a card holds the person's own values, and reads back as written") {
    auto img = demo();
    for (int p : {17, 655, 770}) {
        CAPTURE(p);
        const OfficerCard card = cardOfPerson(*img, p);
        const std::string text = writeCard(card);
        OfficerCard back;
        std::string message;
        REQUIRE(readCard(text, back, message) == CardStatus::Ok);
        CHECK(message.empty());
        CHECK(writeCard(back) == text);  // the same card gives the same bytes
        // As an editor such as Notepad saves it again: with a byte-order mark.
        OfficerCard marked;
        // The three leading bytes must be accepted and must not reappear when the card is written
        // again.
        REQUIRE(readCard("\xEF\xBB\xBF" + text, marked, message) == CardStatus::Ok);
        CHECK(writeCard(marked) == text);
        CHECK(back.name == names::listedPersonName(*img, p));
        // Of the three persons, only 655 lies in the range whose records hold their own name
        // fields.
        CHECK(back.hasNames == (p == 655));
        // 760..831 have no abilities, death year or skills in their records.
        CHECK((back.number("Tongshuai") != nullptr) == (p < 760));
        CHECK((back.number("DeadYear") != nullptr) == (p < 760));
        CHECK(back.hasSkills == (p < 760));
        // The face is required here, since the dereference below would otherwise be undefined.
        REQUIRE(back.face());
        CHECK(*back.face() == img->Face[p]);
        // Nothing of the campaign: no place, corps, relations or standing.
        for (const char* key : {"CurCity", "HomeCity", "Group", "Father", "Mother", "Family", "Another", "Brother",
                                "Enemy", "Degree", "Live", "Zhongcheng", "Gongji", "Shengwang", "Shiguan", "Enter",
                                "Friend", "Bingshu"})
            CHECK(text.find('"' + std::string(key) + '"') == std::string::npos);
    }
}

// Each row gives the text, the status readCard must return, and a fragment the message must
// contain. Range errors name the field's own bounds, for example 0..255 for an ability and
// 0..65535 for Face. Keys tied to one campaign are refused rather than ignored.
TEST_CASE("a card that cannot be taken is refused, saying what is wrong") {
    struct Row {
        std::string text;
        CardStatus status;
        const char* says;
    };
    // This is one byte past kMaxCardBytes and only spaces, so it is refused as TooLarge, not as
    // bad JSON.
    const std::string big(kMaxCardBytes + 1, ' ');
    // Nesting is limited to four levels, with the card object as the first. "[[[[" inside a key is
    // five levels and is refused as NotACard before values are read, with the line and column
    // where the limit is crossed. "[[[" is four levels, so it is read and refused as BadValue for
    // not being a skill.
    const Row rows[] = {
        {"", CardStatus::NotACard, "不是武将卡"},
        {"PNG\x89 not json", CardStatus::NotACard, "不是武将卡"},
        {"[1, 2]", CardStatus::NotACard, "不是武将卡"},
        {R"({"name": "张三"})", CardStatus::NotACard, "不是武将卡"},
        {R"({"format": "velmedit-save", "version": 1, "name": "张三"})", CardStatus::UnknownFormat, "velmedit-save"},
        {R"({"format": "velmedit-card", "version": 2, "name": "张三"})", CardStatus::NewerVersion,
         "这张武将卡由较新的版本制作"},
        {R"({"format": "velmedit-card", "version": "1", "name": "张三"})", CardStatus::BadValue, "version"},
        {R"({"format": "velmedit-card", "version": 0, "name": "张三"})", CardStatus::BadValue, "version"},
        {R"({"format": "velmedit-card", "version": 1})", CardStatus::BadValue, "没有名字"},
        {withKey(R"("Tongshuai": 256)"), CardStatus::BadValue, "“统率”（Tongshuai）为 256，超出了它的范围 0～255"},
        {withKey(R"("Tongshuai": -1)"), CardStatus::BadValue, "超出了它的范围"},
        {withKey(R"("Face": 65536)"), CardStatus::BadValue, "超出了它的范围 0～65535"},
        {withKey(R"("BornYear": 18446744073709551615)"), CardStatus::BadValue, "超出了它的范围"},
        {withKey(R"("Wuli": "80")"), CardStatus::BadValue, "应为整数"},
        {withKey(R"("Wuli": 8.5)"), CardStatus::BadValue, "应为整数"},
        {withKey(R"("Wuli": 80, "Wuli": 90)"), CardStatus::BadValue, "“Wuli”出现了两次"},
        {withKey(R"("Father": 3)"), CardStatus::BadValue, "属于某一局游戏"},
        {withKey(R"("CurCity": 3)"), CardStatus::BadValue, "属于某一局游戏"},
        {withKey(R"("Degree": 0)"), CardStatus::BadValue, "属于某一局游戏"},
        {withKey(R"("Strength": 3)"), CardStatus::BadValue, "不认识的项目“Strength”"},
        {withKey(R"("Skills": ["农业", "飞行"])"), CardStatus::BadValue, "不是游戏的特技"},
        {withKey(R"("Skills": "农业")"), CardStatus::BadValue, "特技名的列表"},
        {withKey(R"("Xing": 3)"), CardStatus::BadValue, "“姓”（Xing）应为文字"},
        {withKey(R"("FacePicture": "not base64!")"), CardStatus::BadPicture, "头像图片"},
        {withKey(R"("FacePicture": "R0lGODlhAQABAAAAACw=")"), CardStatus::BadPicture, "PNG"},  // a GIF
        {big, CardStatus::TooLarge, "大于 1 MB"},
        // Nested deeper than a card can be: refused before it is read, however deep.
        {withKey(R"("Skills": )" + std::string(300000, '[') + std::string(300000, ']')), CardStatus::NotACard,
         "第 1 行第 70 列处数组和对象嵌套超过 4 层"},
        {R"({"format": )" + std::string(300000, '[') + std::string(300000, ']') + R"(, "version": 1, "name": "张三"})",
         CardStatus::NotACard, "嵌套超过 4 层"},
        {withKey(R"("Skills": [[[["农业"]]]])"), CardStatus::NotACard, "嵌套超过 4 层"},
        {withKey(R"("Skills": [[["农业"]]])"), CardStatus::BadValue, "特技 [[\"农业\"]] 不是游戏的特技"},
        {"{\"format\": \"velmedit-card\",\n \"version\": 1,\n \"version\": 1, \"name\": \"张三\"}", CardStatus::BadValue,
         "武将卡中的项目“version”出现了两次（第 3 行第 2 列）"},
        {withKey(R"("Skills": [{"a": 1, "a": 2}])"), CardStatus::BadValue, "武将卡中“Skills[0]”里的项目“a”出现了两次"},
    };
    for (const Row& r : rows) {
        // The text is cut to 120 characters so that the 600000-bracket rows do not flood the
        // failure output.
        CAPTURE(r.text.substr(0, 120));
        OfficerCard card;
        std::string message;
        CHECK(readCard(r.text, card, message) == r.status);
        // Only a fragment of the message is matched, so the wording around it can change.
        CHECK(message.find(r.says) != std::string::npos);
    }
}

TEST_CASE("an import gives the person the card's own values and changes nothing else") {
    auto from = demo();
    auto target = demo();
    // Another campaign: the target person has other values, a place and relations.
    const int p = 120;
    // Person 120 is given values that differ from the card, a city and a father. The import must
    // then visibly overwrite the card's fields and leave the campaign fields as they were.
    target->Tongshuai[p] = 1;
    target->Skills[p][5] = 0xFC;  // unnamed bits the card does not speak of
    target->CurCity[p] = 7;
    target->Father[p] = 3;
    const OfficerCard card = cardOfPerson(*from, 17);
    auto after = std::make_unique<SaveImage>(*target);
    std::vector<SkippedItem> skipped;
    std::string refusal;
    // CardNumber writes the face number carried by the card.
    REQUIRE(applyCard(card, p, face(FaceChoice::CardNumber), *after, skipped, refusal));
    CHECK(refusal.empty());
    REQUIRE(skipped.size() == 1);  // the name: built into the game for 0..649
    CHECK(skipped[0].label == "名字");
    CHECK(after->Tongshuai[p] == from->Tongshuai[17]);
    CHECK(after->Face[p] == from->Face[17]);
    CHECK(after->CurCity[p] == 7);
    CHECK(after->Father[p] == 3);
    // The card writes only the low two bits of skill byte 5, and the target's high six bits (0xFC)
    // survive. For example, a source byte ending in binary 01 gives 0xFD.
    CHECK(after->Skills[p][5] == (0xFC | (from->Skills[17][5] & 0x03)));
    // Skill bytes 0..4 are copied whole from the source.
    for (int b = 0; b < 5; ++b) CHECK(after->Skills[p][b] == from->Skills[17][b]);
    changedFields(*target, *after, p);  // every change is person p's

    // The card of the person now is the card imported, name apart.
    OfficerCard again = cardOfPerson(*after, p);
    again.name = card.name;
    CHECK(writeCard(again) == writeCard(card));

    // In the Keep case the face stays at the target's value. In the Number case the given 1200 is
    // written whatever the card holds.
    SUBCASE("the face kept") {
        auto kept = std::make_unique<SaveImage>(*target);
        REQUIRE(applyCard(card, p, face(FaceChoice::Keep), *kept, skipped, refusal));
        CHECK(kept->Face[p] == target->Face[p]);
        auto written = std::make_unique<SaveImage>(*target);
        REQUIRE(applyCard(card, p, face(FaceChoice::Number, 1200), *written, skipped, refusal));
        CHECK(written->Face[p] == 1200);
    }
}

TEST_CASE("names: a whole name is cut in two for a person who stores names, compound surnames kept whole") {
    // splitName keeps a two-character compound surname together. Otherwise it cuts after the first
    // character, or after the first letter for Latin text. A single character gives an empty given
    // name.
    CHECK(splitName("曹操") == std::pair<std::string, std::string>{"曹", "操"});
    CHECK(splitName("诸葛亮") == std::pair<std::string, std::string>{"诸葛", "亮"});
    CHECK(splitName("夏侯惇") == std::pair<std::string, std::string>{"夏侯", "惇"});
    CHECK(splitName("司马懿") == std::pair<std::string, std::string>{"司马", "懿"});
    CHECK(splitName("张飞") == std::pair<std::string, std::string>{"张", "飞"});
    CHECK(splitName("马超") == std::pair<std::string, std::string>{"马", "超"});
    CHECK(splitName("Liu") == std::pair<std::string, std::string>{"L", "iu"});
    CHECK(splitName("貂") == std::pair<std::string, std::string>{"貂", ""});

    auto img = demo();
    OfficerCard card;
    card.name = "诸葛亮";
    // Person 700 lies in 650..759 and stores its own names, so the name is written, not skipped.
    const int p = 700;
    auto after = std::make_unique<SaveImage>(*img);
    std::vector<SkippedItem> skipped;
    std::string refusal;
    // With default choices and a card without separate names, the whole name is split by splitName
    // and the third name field is cleared.
    REQUIRE(applyCard(card, p, {}, *after, skipped, refusal));
    CHECK(skipped.empty());
    CHECK(names::decodeName(names::nameField(*after, p, 0)) == "诸葛");
    CHECK(names::decodeName(names::nameField(*after, p, 1)) == "亮");
    CHECK(names::decodeName(names::nameField(*after, p, 2)).empty());  // no 字 of another person stays

    // Corrected in the preview.
    ImportChoices corrected;
    // Explicit names in the choices replace the split and also fill the third field.
    corrected.names = std::array<std::string, 3>{"诸葛", "亮", "孔明"};
    REQUIRE(applyCard(card, p, corrected, *after, skipped, refusal));
    CHECK(names::decodeName(names::nameField(*after, p, 2)) == "孔明");
}

TEST_CASE("a name the game cannot keep refuses the import with the name service's message") {
    auto img = demo();
    const int p = 700;
    // The three surnames are five letters, three characters and a character with no game code.
    // Each makes applyCard return false with the name service's text. The byte comparison of the
    // whole image shows nothing was written before the refusal.
    for (const char* xing : {"ABCDE", "欧阳修", "丂"}) {
        CAPTURE(xing);
        OfficerCard card;
        card.name = "X";
        card.hasNames = true;
        card.names = {xing, "明", ""};
        card.numbers = {{"Tongshuai", 99}};
        auto after = std::make_unique<SaveImage>(*img);
        std::vector<SkippedItem> skipped;
        std::string refusal;
        CHECK_FALSE(applyCard(card, p, {}, *after, skipped, refusal));
        CHECK(refusal.find("最多只能保存两个汉字（或四个字母）") != std::string::npos);
        CHECK(std::memcmp(after.get(), img.get(), sizeof(SaveImage)) == 0);
    }
    // Onto a person whose name is built in, the name is only skipped.
    OfficerCard card;
    card.name = "欧阳修明";
    card.hasNames = true;
    card.names = {"ABCDE", "明", ""};
    auto after = std::make_unique<SaveImage>(*img);
    std::vector<SkippedItem> skipped;
    std::string refusal;
    // Person 5 lies in 0..649, so the unstorable name is skipped and the import still succeeds.
    CHECK(applyCard(card, 5, {}, *after, skipped, refusal));
}

TEST_CASE("onto persons 760..831 the fields their records lack are skipped, with the reason") {
    auto img = demo();
    const OfficerCard card = cardOfPerson(*img, 17);
    const int p = 770;
    auto after = std::make_unique<SaveImage>(*img);
    std::vector<SkippedItem> skipped;
    std::string refusal;
    // Card 17 is written onto person 770, whose record lacks abilities, death year and skills.
    REQUIRE(applyCard(card, p, {}, *after, skipped, refusal));
    std::vector<std::string> labels;
    for (const SkippedItem& s : skipped) labels.push_back(s.label);
    // The skipped items come in a fixed order: the name first, then the five abilities, the death
    // year and the skills.
    CHECK(labels == std::vector<std::string>{"名字", "统率", "武力", "智力", "政治", "魅力", "卒年", "特技"});
    CHECK(skipped[1].reason == "武将 760～831 的存档记录中没有这一项");
    CHECK(after->Tongshuai[p] == img->Tongshuai[p]);  // no slot the file lacks takes a value
    const auto changed = changedFields(*img, *after, p);
    // Only these person fields may take values from the card onto person 770.
    for (const std::string& f : changed)
        CHECK((f == "Story" || f == "Xiangxing" || f == "EnterYear" || f == "BornYear" || f == "Gender"));
}

TEST_CASE("base64 of the picture") {
    const std::uint8_t bytes[] = {0x89, 'P', 'N', 'G', 0, 0xFF, 7};
    // Every prefix length from 0 to 7 bytes is tested, covering each of the three remainders
    // modulo 3 and so every padding form.
    for (std::size_t n = 0; n <= sizeof bytes; ++n) {
        const std::string text = toBase64(bytes, n);
        std::vector<std::uint8_t> back;
        REQUIRE(fromBase64(text, back));
        CHECK(back == std::vector<std::uint8_t>(bytes, bytes + n));
    }
    std::vector<std::uint8_t> out;
    // The refused forms are a lone character, padding inside the data, too much padding, padding
    // alone, a newline, data after padding and non-ASCII text. The "\0" row ends at the NUL as a C
    // string, so only "Q" is passed.
    for (const char* bad : {"A", "AB=C", "A===", "====", "AB\nC", "QQ==QQ==", "Q\0==", "éé=="}) {
        CAPTURE(bad);
        CHECK_FALSE(fromBase64(bad, out));
    }
}
