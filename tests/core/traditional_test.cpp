// Text written in Traditional: batch terms and typed names act as the same
// text in Simplified, whatever script is shown; the dump stays in the game's
// words while the differences are shown converted.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "batch/BatchTerms.h"
#include "fixtures/SaveBuilder.h"
#include "names/NameLists.h"
#include "names/PersonNames.h"
#include "report/SaveDiff.h"
#include "report/SaveDump.h"
#include "save/SaveFile.h"
#include "support/CoreTest.h"
#include "text/Chinese.h"
#include "text/Jislib.h"
#include "text/Translate.h"

using names::NameFit;

namespace {

std::unique_ptr<SaveImage> Campaign() {
    LoadCodeTable();
    const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
    auto img = std::make_unique<SaveImage>();
    loadImageFromBytes(bytes.data(), *img);
    img->Father[4] = 17;
    img->ForceHost[1] = 0;  // serving force 0, so that 从属于=无 changes it
    REQUIRE(names::encodeName("张", img->Xing[1]) == NameFit::Ok);  // person 651
    return img;
}

// The script shown (and a catalogue) for one test; Simplified and none again after it.
struct ShownScript {
    explicit ShownScript(text::Script s, text::Catalogue c = nullptr) {
        text::setShownScript(s);
        text::setCatalogue(c);
    }
    ~ShownScript() {
        text::setShownScript(text::Script::Simplified);
        text::setCatalogue(nullptr);
    }
};

// The image after the terms, or nullptr with `error` when they are refused.
std::unique_ptr<SaveImage> Edited(const SaveImage& img, const std::string& kind, const std::string& where,
                                  const std::string& set, std::vector<int>& chosen, std::string& error) {
    RecordKind k{};
    if (!parseRecordKind(kind, k)) {
        error = "kind " + kind;
        return nullptr;
    }
    BatchTerms terms;
    if (!parseBatchTerms(k, where, set, img, terms, error)) return nullptr;
    chosen = matchRecords(terms, img);
    auto after = std::make_unique<SaveImage>(img);
    applyBatch(terms, chosen, *after);
    return after;
}

const std::uint8_t* Bytes(const SaveImage& img) { return reinterpret_cast<const std::uint8_t*>(&img); }

}  // namespace

TEST_CASE("batch terms in Traditional make the edits of the same terms in Simplified") {
    const auto img = Campaign();
    struct Row {
        const char* kind;
        const char* where;
        const char* set;
        const char* kindT;
        const char* whereT;
        const char* setT;
    };
    const Row rows[] = {
        {"武将", "序号=17", "统率=120", "武將", "序號=17", "統率=120"},
        {"武将", "所属势力=袁绍 序号<19", "忠诚=100", "武將", "所屬勢力=袁紹 序號<19", "忠誠=100"},
        {"武将", "父亲=17.袁绍", "性别=女 生死=死亡", "武將", "父親=17.袁紹", "性別=女 生死=死亡"},
        {"武将", "序号<10", "父亲=17.袁绍", "武將", "序號<10", "父親=17.袁紹"},
        {"武将", "序号<3", "特技·回复=是", "武將", "序號<3", "特技·回復=是"},
        // Names: compared and stored as the game keeps them.
        {"武将", "姓=张", "名=飞", "武將", "姓=張", "名=飛"},
        {"武将", "序号=652", "姓=诸葛 名=亮", "武將", "序號=652", "姓=諸葛 名=亮"},
        // Words whose Traditional form does not go back character by
        // character: 从属于 reads 從屬於, 坐标X 座標X.
        {"势力", "序号=1", "从属于=无", "勢力", "序號=1", "從屬於=無"},
        {"部队", "序号<5", "坐标X=5", "部隊", "序號<5", "座標X=5"},
        {"部队", "序号<5", "坐标X=5", "部隊", "序號<5", "坐標X=5"},
        {"城市", "序号=0", "都市方针=委任 目标都市=北平", "城市", "序號=0", "都市方針=委任 目標都市=北平"},
        {"军团", "序号<3", "方针=待机", "軍團", "序號<3", "方針=待機"},
    };
    for (const text::Script script : {text::Script::Simplified, text::Script::Traditional}) {
        const ShownScript shown(script);
        for (const Row& r : rows) {
            CAPTURE(int(script));
            CAPTURE(std::string(r.setT));
            std::vector<int> chosen, chosenT;
            std::string error, errorT;
            const auto after = Edited(*img, r.kind, r.where, r.set, chosen, error);
            const auto afterT = Edited(*img, r.kindT, r.whereT, r.setT, chosenT, errorT);
            REQUIRE_MESSAGE(after, error);
            REQUIRE_MESSAGE(afterT, errorT);
            CHECK_FALSE(chosen.empty());
            CHECK(chosenT == chosen);
            CHECK(countDifferences(*img, *after) > 0);
            CHECK(std::memcmp(Bytes(*afterT), Bytes(*after), sizeof(SaveImage)) == 0);
        }
    }
}

TEST_CASE("names with characters outside GB2312 are still taken as the sources write them") {
    const auto img = Campaign();
    // 綝 reads 𬘭 made Simplified; the built-in name keeps 綝.
    int k = -1;
    for (int i = 0; i < kPersonCount; ++i)
        if (std::string(names::PersonRoster[i]) == "孙綝") k = i;
    REQUIRE(k >= 0);
    std::vector<int> chosen, chosenT;
    std::string error, errorT;
    const auto after = Edited(*img, "武将", "序号<3", "父亲=" + std::to_string(k) + ".孙綝", chosen, error);
    const auto afterT = Edited(*img, "武將", "序號<3", "父親=" + std::to_string(k) + ".孫綝", chosenT, errorT);
    REQUIRE_MESSAGE(after, error);
    REQUIRE_MESSAGE(afterT, errorT);
    CHECK(after->Father[0] == k);
    CHECK(std::memcmp(Bytes(*afterT), Bytes(*after), sizeof(SaveImage)) == 0);
    // A typed name whose Simplified form has no code is kept as typed, as before.
    std::uint8_t asWritten[kNameFieldSize] = {}, typed[kNameFieldSize] = {};
    if (names::encodeNameAsWritten("綝", asWritten) == NameFit::Ok) {
        CHECK(names::encodeName("綝", typed) == NameFit::Ok);
        CHECK(std::memcmp(typed, asWritten, kNameFieldSize) == 0);
    }
}

TEST_CASE("a refused term in Traditional is quoted as written") {
    const auto img = Campaign();
    struct Row {
        const char* set;
        const char* message;
    };
    const Row rows[] = {
        {"統帥=1", "无法识别：統帥=1"},
        {"統率=300", "超出范围：統率=300（可取 -128..255）"},
        {"生死=活著", "无法识别：生死=活著"},
        {"姓=諸葛亮孔明", "姓=諸葛亮孔明：“姓”太长：最多只能保存两个汉字（或四个字母）。"},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.set));
        BatchTerms terms;
        std::string error;
        CHECK_FALSE(parseBatchTerms(RecordKind::Person, "", r.set, *img, terms, error));
        CHECK(error == r.message);
    }
}

TEST_CASE("a name typed in Traditional is stored as its Simplified bytes") {
    LoadCodeTable();
    struct Row {
        const char* typed;
        const char* stored;  // what the field reads back
    };
    const Row rows[] = {
        {"張", "张"},
        {"諸葛", "诸葛"},
        {"張A", "张A"},
        {"张", "张"},
        // Characters of GB2312 are Simplified text too: left as typed.
        {"乾", "乾"},
        {"著", "著"},
        {"乾著", "乾著"},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.typed));
        std::uint8_t typed[kNameFieldSize] = {9, 9, 9, 9, 9};
        std::uint8_t simplified[kNameFieldSize] = {};
        REQUIRE(names::encodeName(r.typed, typed) == NameFit::Ok);
        REQUIRE(names::encodeNameAsWritten(r.stored, simplified) == NameFit::Ok);
        CHECK(std::memcmp(typed, simplified, kNameFieldSize) == 0);
        CHECK(names::decodeName(typed) == r.stored);
        // Typed over another name, the same.
        const std::uint8_t other[kNameFieldSize] = {'A', 'B', 0, 0, 0};
        std::uint8_t over[kNameFieldSize] = {};
        CHECK(names::encodeTypedName(r.typed, other, over) == NameFit::Ok);
        CHECK(std::memcmp(over, simplified, kNameFieldSize) == 0);
    }
    // The limits are those of the text stored.
    std::uint8_t out[kNameFieldSize] = {9, 9, 9, 9, 9};
    CHECK(names::encodeName("諸葛亮", out) == NameFit::TooLong);
    CHECK(out[0] == 9);
}

TEST_CASE("a name left alone keeps its bytes, as it reads or as it is shown") {
    LoadCodeTable();
    // A name written in Traditional by some other program, where the game has a code for it.
    std::uint8_t held[kNameFieldSize] = {};
    if (names::encodeNameAsWritten("張", held) != NameFit::Ok) return;
    REQUIRE(names::decodeName(held) == "張");
    for (const text::Script script : {text::Script::Simplified, text::Script::Traditional}) {
        const ShownScript shown(script);
        std::uint8_t out[kNameFieldSize] = {};
        CHECK(names::encodeTypedName("張", held, out) == NameFit::Ok);
        CHECK(std::memcmp(out, held, kNameFieldSize) == 0);
        // Typed anew, it is stored as the game keeps it.
        CHECK(names::encodeTypedName("張A", held, out) == NameFit::Ok);
        CHECK(names::decodeName(out) == "张A");
    }
    // A Simplified name shown in Traditional and left alone stays Simplified.
    std::uint8_t simple[kNameFieldSize] = {};
    REQUIRE(names::encodeName("张", simple) == NameFit::Ok);
    const ShownScript shown(text::Script::Traditional);
    std::uint8_t out[kNameFieldSize] = {};
    CHECK(names::encodeTypedName(text::shown("张"), simple, out) == NameFit::Ok);
    CHECK(std::memcmp(out, simple, kNameFieldSize) == 0);
    // The dump and patches store names as written: this one is text.
    CHECK(names::nameIsText(held));
}

TEST_CASE("the differences are shown in Traditional, the dump stays in the game's words") {
    const auto img = Campaign();
    auto after = std::make_unique<SaveImage>(*img);
    after->Tongshuai[17] = 99;

    std::ostringstream simplified;
    dumpJson(*img, simplified);
    {
        const ShownScript shown(text::Script::Simplified);
        const auto rows = describeDifferences(*img, *after);
        REQUIRE(rows.size() == 1);
        CHECK(rows[0].recordText == "武将 17.袁绍");
        CHECK(rows[0].label == "统率");
    }
    // The kinds through the catalogue, the names and labels through text::shown.
    const ShownScript shown(text::Script::Traditional, [](const char* s) -> const char* {
        return std::strcmp(s, "武将") == 0 ? "武將" : nullptr;
    });
    const auto rows = describeDifferences(*img, *after);
    REQUIRE(rows.size() == 1);
    CHECK(rows[0].recordText == "武將 17.袁紹");
    CHECK(rows[0].label == "統率");
    std::ostringstream traditional;
    dumpJson(*img, traditional);
    CHECK(traditional.str() == simplified.str());
    CHECK(simplified.str().find("\"record\":\"武将 17.袁绍\"") != std::string::npos);
}

TEST_CASE("the conversions: built-in words whole, other text character by character") {
    struct Case {
        const char* simplified;
        const char* traditional;
    } const cases[] = {
        {"袁绍", "袁紹"},          // a built-in name, from the word table
        {"统率", "統率"},          // a field's label
        {"天衡录 存档修改器", "天衡錄 存檔修改器"},  // no table entry: by characters
        {"Save001.tnh 17", "Save001.tnh 17"},  // nothing to convert
        {"", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.simplified);
        CHECK(text::toTraditional(c.simplified) == c.traditional);
        CHECK(text::toSimplified(c.traditional) == c.simplified);
    }
    // A GB2312 character is Simplified already, whatever tw2s would make of it.
    CHECK(text::toSimplified("乾坤 著名") == "乾坤 著名");
    // Not UTF-8: left as it is, never cut.
    const std::string broken = std::string("袁") + "\xE7\xBB";
    CHECK(text::toSimplified(broken) == broken);
    CHECK(text::toTraditional(broken) == broken);
    CHECK_FALSE(text::hasSimplifiedOnly(broken.substr(0, 3)));

    // shown() follows the script chosen.
    CHECK(text::shown("袁绍") == "袁绍");
    {
        ShownScript tw(text::Script::Traditional);
        CHECK(text::shown("袁绍") == "袁紹");
    }
    CHECK(text::shown("袁绍") == "袁绍");
}

TEST_CASE("Simplified-only characters are those Traditional text never writes") {
    CHECK(text::hasSimplifiedOnly("发"));
    CHECK(text::hasSimplifiedOnly("存档"));
    CHECK_FALSE(text::hasSimplifiedOnly("存檔"));
    CHECK_FALSE(text::hasSimplifiedOnly("若干 皇后"));  // 干 and 后 are written in Traditional too
    CHECK_FALSE(text::hasSimplifiedOnly("ASCII 123"));
}

TEST_CASE("the plain layers' texts go through the catalogue set, and back to the sources without one") {
    static const auto catalogue = [](const char* source) -> const char* {
        return std::strcmp(source, "无") == 0 ? "無" : nullptr;
    };
    CHECK(std::strcmp(text::tr("无"), "无") == 0);
    ShownScript tw(text::Script::Traditional, catalogue);
    CHECK(std::strcmp(text::tr("无"), "無") == 0);
    CHECK(std::strcmp(text::tr("其它"), "其它") == 0);  // none in the catalogue: the source
}
