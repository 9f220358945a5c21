// The batch terms: which records the conditions choose, what the changes
// store, and every term that is refused with its message.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "batch/BatchTerms.h"
#include "batch/FieldEdit.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "support/CoreTest.h"
#include "text/Jislib.h"

namespace {

// The demo campaign with persons 0..9 set up for the cases below.
std::unique_ptr<SaveImage> Campaign() {
    LoadCodeTable();
    const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
    auto img = std::make_unique<SaveImage>();
    loadImageFromBytes(bytes.data(), *img);
    const std::uint8_t tongshuai[10] = {250, 5, 59, 60, 61, 100, 0, 255, 30, 90};
    for (int p = 0; p < 10; ++p) {
        img->Tongshuai[p] = tongshuai[p];
        img->Gender[p] = p == 5 || p == 6;
        img->Live[p] = p == 3 ? 3 : 2;  // 3 死亡, the others 正常
        img->Father[p] = 65535;
        img->Bingzhong[p] = 1;
        img->Skills[p][0] = 0;
    }
    img->Father[4] = 17;
    img->Skills[2][0] = 0x80;  // 特技·突击
    return img;
}

std::vector<int> Chosen(const SaveImage& img, RecordKind kind, const std::string& where) {
    BatchTerms terms;
    std::string error;
    REQUIRE_MESSAGE(parseBatchTerms(kind, where, "", img, terms, error), error);
    return matchRecords(terms, img);
}

}  // namespace

TEST_CASE("conditions choose the records that meet them all") {
    const auto img = Campaign();
    struct Row {
        const char* where;
        std::vector<int> records;
    };
    const Row rows[] = {
        {"序号<3", {0, 1, 2}},
        {"序号<=1", {0, 1}},
        {"序号≤1", {0, 1}},
        {"序号>=830", {830, 831}},
        {"序号≥830", {830, 831}},
        {"序号>829", {830, 831}},
        {"序号=7", {7}},
        {"序号!=0 序号<3", {1, 2}},
        {"序号≠0\u3000序号<3", {1, 2}},  // the ideographic blank separates too
        {"统率<60 序号<10", {1, 2, 6, 8}},
        {"Tongshuai<60 序号<10", {1, 2, 6, 8}},  // the catalogue name
        {"统率>=60 统率<=61 序号<10", {3, 4}},
        {"性别=女 序号<10", {5, 6}},
        {"性别=1 序号<10", {5, 6}},
        {"生死=正常 统率<60 序号<10", {1, 2, 6, 8}},
        {"生死=死亡 序号<10", {3}},
        {"父亲=无 序号<10", {0, 1, 2, 3, 5, 6, 7, 8, 9}},
        {"父亲=17.袁绍 序号<10", {4}},
        {"父亲=17 序号<10", {4}},
        {"特技·突击=是 序号<10", {2}},
        {"私兵·兵种=重步兵 序号<3", {0, 1, 2}},
        // Persons 760.. hold no abilities: no condition on one chooses them.
        {"统率>=0 序号>=758", {758, 759}},
        {"统率<0 序号>=758", {}},
        // The force of the person's corps: force 1 is 袁绍's (persons 17..39).
        {"所属势力=1 序号<20", {17, 18, 19}},
        {"所属势力=袁绍 序号<19", {17, 18}},
        {"所属势力=无 序号>=125 序号<=141", {130, 131, 132, 133, 134, 135, 136, 137, 138, 139}},
        {"所属势力<1 序号>=125 序号<=141", {}},  // no force is no number
        {"所属势力≠0 序号>=15 序号<18", {17}},
        {"姓=诸葛", {650, 670}},
        {"姓≠诸葛 序号>=650 序号<652", {651}},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.where));
        CHECK(Chosen(*img, RecordKind::Person, r.where) == r.records);
    }
    CHECK(Chosen(*img, RecordKind::Person, "").size() == std::size_t(kPersonCount));  // no condition: every record
    CHECK(Chosen(*img, RecordKind::City, "序号>=48").size() == 2);
}

TEST_CASE("changes store as a page's confirm does, adding stops at the field's ends") {
    struct Row {
        RecordKind kind;
        const char* where;
        const char* set;
        const char* field;
        int record;
        std::int64_t value;  // fieldNumber after the change
    };
    const Row rows[] = {
        {RecordKind::Person, "序号=9", "忠诚=100", "Zhongcheng", 9, 100},
        {RecordKind::Person, "序号=0", "统率+10", "Tongshuai", 0, 255},     // 250 + 10 stops at 255
        {RecordKind::Person, "序号=1", "统率-10", "Tongshuai", 1, 0},       // 5 - 10 stops at 0
        {RecordKind::Person, "序号=2", "统率+1", "Tongshuai", 2, 60},
        {RecordKind::Person, "序号=2", "统率=-1", "Tongshuai", 2, 255},     // -1 is all bits set
        {RecordKind::Person, "序号=2", "统率=100 统率+10", "Tongshuai", 2, 110},  // in the order written
        {RecordKind::Person, "序号=1", "私兵·兵种=无", "Bingzhong", 1, 255},  // 无 as the page stores it
        {RecordKind::Person, "序号=1", "私兵·兵种=青州兵", "Bingzhong", 1, 13},
        {RecordKind::Person, "序号=1", "特技·突击=是", "Skills.S00", 1, 1},
        {RecordKind::Person, "序号=2", "特技·突击=0", "Skills.S00", 2, 0},
        {RecordKind::Person, "序号=1", "父亲=17.袁绍", "Father", 1, 17},
        {RecordKind::Person, "序号=4", "父亲=无", "Father", 4, 65535},
        {RecordKind::Person, "序号=1", "生死=死亡", "Live", 1, 3},
        {RecordKind::Person, "序号=1", "性别=女", "Gender", 1, 1},
        {RecordKind::Person, "序号=1", "Zhongcheng=7", "Zhongcheng", 1, 7},
        {RecordKind::City, "序号=0", "金钱=-1", "CityMoney", 0, -1},
        {RecordKind::City, "序号=0", "金钱-3000000000", "CityMoney", 0, INT32_MIN},
        {RecordKind::City, "序号=0", "人口(百)+70000", "CityPop", 0, 65535},
        {RecordKind::Game, "", "金钱+100", "Money", 0, 12445},
        {RecordKind::Game, "", "时间=186年5月1日", "ElapsedTime", 0, 6720},
        {RecordKind::Force, "序号=0", "友好·1.袁绍=90", "Relation[1]", 0, 90},
        {RecordKind::Force, "序号=0", "友好·1=80", "Relation[1]", 0, 80},
        {RecordKind::Force, "序号=0", "同盟·3=是", "AllyMask[3]", 0, 1},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.set));
        auto img = Campaign();
        BatchTerms terms;
        std::string error;
        REQUIRE_MESSAGE(parseBatchTerms(r.kind, r.where, r.set, *img, terms, error), error);
        const std::vector<int> chosen = matchRecords(terms, *img);
        REQUIRE(chosen == std::vector<int>{r.record});
        const Field* f = findField(r.field);
        REQUIRE(f != nullptr);
        applyBatch(terms, chosen, *img);
        CHECK(fieldNumber(*img, *f, r.record) == r.value);
    }
}

TEST_CASE("a batch changes only the fields and records it names, and counts the records changed") {
    const auto img = Campaign();
    auto after = std::make_unique<SaveImage>(*img);
    BatchTerms terms;
    std::string error;
    // 758 and 759 hold 统率; 760 .. 831 do not and are not changed by it.
    REQUIRE(parseBatchTerms(RecordKind::Person, "序号>=758", "统率=99 忠诚=1", *img, terms, error));
    const std::vector<int> chosen = matchRecords(terms, *img);
    CHECK(chosen.size() == 74);
    CHECK(applyBatch(terms, chosen, *after) == 2);
    const std::vector<Difference> diffs = diffImages(*img, *after);
    REQUIRE(diffs.size() == 4);
    for (const Difference& d : diffs) {
        CHECK((d.record == 758 || d.record == 759));
        CHECK((std::string(d.field->name) == "Tongshuai" || std::string(d.field->name) == "Zhongcheng"));
    }
    // What is already so changes nothing.
    auto again = std::make_unique<SaveImage>(*after);
    CHECK(applyBatch(terms, chosen, *again) == 0);
    CHECK(std::memcmp(again.get(), after.get(), sizeof(SaveImage)) == 0);

    // A name stored as game text and read back.
    REQUIRE(parseBatchTerms(RecordKind::Person, "序号=651", "姓=张", *img, terms, error));
    applyBatch(terms, matchRecords(terms, *img), *after);
    CHECK(valueText(*findField("Xing"), 651, ImageNames(*after)) == "张");
    // Four letters fill the field up to its end mark.
    REQUIRE(parseBatchTerms(RecordKind::Person, "序号=651", "名=ABCD", *img, terms, error));
    applyBatch(terms, matchRecords(terms, *img), *after);
    const std::uint8_t abcd[kNameFieldSize] = {'A', 'B', 'C', 'D', 0};
    CHECK(std::memcmp(after->Ming[1], abcd, kNameFieldSize) == 0);
}

TEST_CASE("terms not understood are named and nothing is taken") {
    const auto img = Campaign();
    struct Row {
        RecordKind kind;
        const char* where;
        const char* set;
        const char* message;
    };
    const Row rows[] = {
        {RecordKind::Person, "", "统帅=1", "无法识别：统帅=1"},                 // no such field
        {RecordKind::Person, "统帅<1", "", "无法识别：统帅<1"},
        {RecordKind::Person, "", "序号=1", "无法识别：序号=1"},                 // derived: conditions only
        {RecordKind::Person, "", "所属势力=1", "无法识别：所属势力=1"},
        {RecordKind::City, "所属势力=1", "", "无法识别：所属势力=1"},           // persons only
        {RecordKind::Person, "统率+1", "", "无法识别：统率+1"},                 // not a condition
        {RecordKind::Person, "", "统率<1", "无法识别：统率<1"},                 // not a change
        {RecordKind::Person, "", "统率>=1", "无法识别：统率>=1"},
        {RecordKind::Person, "", "生死+1", "无法识别：生死+1"},                 // adds only to numbers
        {RecordKind::Person, "", "统率+-1", "无法识别：统率+-1"},
        {RecordKind::Person, "", "统率=abc", "无法识别：统率=abc"},             // neither number nor text
        {RecordKind::Person, "", "生死=活着", "无法识别：生死=活着"},
        {RecordKind::Person, "", "父亲=18.袁绍", "无法识别：父亲=18.袁绍"},     // number and name disagree
        {RecordKind::Person, "所属势力=没有这人", "", "无法识别：所属势力=没有这人"},
        {RecordKind::Person, "统率=", "", "无法识别：统率="},
        {RecordKind::Person, "=5", "", "无法识别：=5"},
        {RecordKind::Person, "统率", "", "无法识别：统率"},
        {RecordKind::Person, "", "未显示数据(12字节)=1", "无法识别：未显示数据(12字节)=1"},  // a byte row
        {RecordKind::Person, "", "姓+1", "无法识别：姓+1"},
        // Names: the limit and the words of the person page.
        {RecordKind::Person, "", "姓=诸葛亮孔明", "姓=诸葛亮孔明：“姓”太长：最多只能保存两个汉字（或四个字母）。"},
        {RecordKind::Person, "", "Ming=ABCDE", "Ming=ABCDE：“名”太长：最多只能保存两个汉字（或四个字母）。"},
        {RecordKind::Person, "", "字=丂", "字=丂：“字”含有无法保存的字符：最多只能保存两个汉字（或四个字母）。"},
        {RecordKind::Game, "", "剧本开始·年=190", "无法识别：剧本开始·年=190"},  // the save never writes it
        {RecordKind::Game, "", "所有城市置入间谍=是", "无法识别：所有城市置入间谍=是"},
        {RecordKind::Corps, "", "目标=幽州", "无法识别：目标=幽州"},            // its meaning hangs on the policy
        {RecordKind::Person, "", "统率=300", "超出范围：统率=300（可取 -128..255）"},
        {RecordKind::Person, "", "统率=-129", "超出范围：统率=-129（可取 -128..255）"},
        {RecordKind::Person, "", "特技·突击=2", "超出范围：特技·突击=2（可取 0..1）"},
        {RecordKind::Game, "", "金钱=2147483648", "超出范围：金钱=2147483648（可取 -2147483648..2147483647）"},
        {RecordKind::Person, "", "特技·其它位=1", "超出范围：特技·其它位=1（可取 0..252）"},
        // The first term not taken is named, after terms that were.
        {RecordKind::Person, "序号<3", "忠诚=100 统帅=1 武力=1", "无法识别：统帅=1"},
    };
    for (const Row& r : rows) {
        CAPTURE(std::string(r.where));
        CAPTURE(std::string(r.set));
        BatchTerms terms;
        std::string error;
        CHECK_FALSE(parseBatchTerms(r.kind, r.where, r.set, *img, terms, error));
        CHECK(error == r.message);
    }
}

TEST_CASE("kinds by their label or their JSON name") {
    RecordKind k{};
    CHECK((parseRecordKind("武将", k) && k == RecordKind::Person));
    CHECK((parseRecordKind("persons", k) && k == RecordKind::Person));
    CHECK((parseRecordKind("地域", k) && k == RecordKind::Fort));
    CHECK((parseRecordKind("units", k) && k == RecordKind::Unit));
    CHECK_FALSE(parseRecordKind("person", k));
    CHECK_FALSE(parseRecordKind("", k));
}

// 序号 is the record's own number in every kind; a field has a word of its own
// (the corps' number in its force is 军团序号), so one word means one thing.
TEST_CASE("the words of the terms name one thing each") {
    for (int k = 0; k < kRecordKindCount; ++k)
        for (const Field& f : fieldsOf(RecordKind(k))) {
            CAPTURE(f.name);
            CHECK(std::string(f.label) != "序号");
            if (RecordKind(k) == RecordKind::Person) CHECK(std::string(f.label) != "所属势力");
        }
    auto img = Campaign();
    std::vector<int> second;
    for (int c = 0; c < kCorpsCount; ++c)
        if (img->GroupNo[c] == 2) second.push_back(c);
    REQUIRE(!second.empty());
    CHECK(Chosen(*img, RecordKind::Corps, "军团序号=2") == second);
    CHECK(Chosen(*img, RecordKind::Corps, "序号=" + std::to_string(second[0])) == std::vector<int>{second[0]});
    BatchTerms terms;
    std::string error;
    REQUIRE_MESSAGE(parseBatchTerms(RecordKind::Corps, "序号=" + std::to_string(second[0]), "军团序号=3", *img, terms,
                                    error),
                    error);
    applyBatch(terms, matchRecords(terms, *img), *img);
    CHECK(img->GroupNo[second[0]] == 3);
}
