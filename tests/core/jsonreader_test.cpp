// The JSON reader every format reads through: what it refuses before the
// program walks a value (nesting deeper than the format's limit, a key given
// twice), where it says the place is, and that no input makes it recurse or
// take time beyond its length.
#include <chrono>
#include <iterator>
#include <string>

#include "json/JsonReader.h"
#include "support/CoreTest.h"

namespace {

std::string nested(std::size_t depth, const std::string& inner = "") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

struct Read {
    bool ok;
    json::Refusal refusal;
    json::Value value;
};

Read readWith(const std::string& text, int depth, const char* nameKey = nullptr) {
    Read r;
    r.ok = json::read(text, json::Limits{depth, nameKey}, r.value, r.refusal);
    return r;
}

}  // namespace

TEST_CASE("nesting up to the format's limit is read, one level more is refused at its bracket") {
    const Read four = readWith(R"({"a": [[[1]]]})", 4);
    REQUIRE(four.ok);
    CHECK(four.value["a"][0][0][0] == 1);

    const Read five = readWith("{\"a\": [[[\n  [1]]]]}", 4);
    CHECK_FALSE(five.ok);
    CHECK(five.value.is_null());
    CHECK(five.refusal.fault == json::Fault::TooDeep);
    CHECK(five.refusal.line == 2);
    CHECK(five.refusal.column == 3);
    CHECK(five.refusal.path == "a[0][0][0]");
}

TEST_CASE("a document nested hundreds of thousands deep is refused without recursing") {
    // Each of these once ended the programs: dump() of the deep value in a
    // message, and the copy of a deep member when its object grew.
    const std::string deep = nested(300000);
    for (const std::string& text : {deep, R"({"format": )" + deep + R"(, "version": 1})",
                                    R"({"Skills": )" + nested(300000, R"("农业")") + "}",
                                    [] {
                                        std::string objects;
                                        for (int i = 0; i < 300000; ++i) objects += R"({"a": )";
                                        return objects + "1";  // and never closed
                                    }()}) {
        const Read r = readWith(text, 4);
        CHECK_FALSE(r.ok);
        CHECK(r.refusal.fault == json::Fault::TooDeep);
        CHECK(r.refusal.line == 1);
    }
}

TEST_CASE("a key given twice in one object is refused with its place, at any depth") {
    struct Row {
        const char* text;
        const char* path;
        const char* key;
        std::size_t line, column;
    };
    const Row rows[] = {
        {R"({"persons": [], "game": {}, "persons": []})", "", "persons", 1, 29},
        {"{\"persons\": [{\"id\": 17, \"Tongshuai\": 88,\n  \"id\": 18}]}", "persons[0] (id 17)", "id", 2, 3},
        {R"({"persons": [{"id": 17}, {"id": 18, "a": {"b": 1, "b": 2}}]})", "persons[1] (id 18): a", "b", 1, 51},
        // The column counts characters, a byte-order mark none; an escaped quote ends no key.
        {"\xEF\xBB\xBF{\"名字\": 1, \"名字\": 2}", "", "名字", 1, 11},
        {R"({"a\"b": 1, "a\"b": 2})", "", "a\"b", 1, 13},
    };
    for (const Row& row : rows) {
        CAPTURE(row.text);
        const Read r = readWith(row.text, 6, "id");
        CHECK_FALSE(r.ok);
        CHECK(r.refusal.fault == json::Fault::KeyTwice);
        CHECK(r.refusal.key == row.key);
        CHECK(r.refusal.path == row.path);
        CHECK(r.refusal.line == row.line);
        CHECK(r.refusal.column == row.column);
    }
    // The same key in two objects is no fault; nor is a key that only looks alike.
    CHECK(readWith(R"([{"a": 1, "b": 2}, {"a": 1, "b": 2}, {"A": 1, "a ": 2, "a": 3}])", 2).ok);
}

TEST_CASE("text that is no JSON is refused with the parser's words and the place") {
    const Read r = readWith("{\"a\": 1,\n \"b\": tru}", 2);
    CHECK_FALSE(r.ok);
    CHECK(r.refusal.fault == json::Fault::NotJson);
    CHECK(r.refusal.line == 2);
    CHECK(r.refusal.detail.find("syntax error") != std::string::npos);
    CHECK_FALSE(readWith("", 2).ok);
    CHECK_FALSE(readWith("{} {}", 2).ok);
}

TEST_CASE("members keep their order, and an object of many keys takes time in proportion") {
    std::string text = "{";
    constexpr int kKeys = 200000;
    for (int i = 0; i < kKeys; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    const auto start = std::chrono::steady_clock::now();
    const Read r = readWith(text, 1);
    const auto took = std::chrono::steady_clock::now() - start;
    REQUIRE(r.ok);
    REQUIRE(r.value.size() == std::size_t(kKeys));
    CHECK(r.value.begin().key() == "k0");
    CHECK(std::prev(r.value.end()).key() == "k199999");
    CHECK(r.value["k123456"] == 123456);
    // A search for each key among those before it would take minutes.
    CHECK(took < std::chrono::seconds(10));
    // The last key given again is found among them all.
    text.back() = ',';
    text += "\"k123\":0}";
    const Read twice = readWith(text, 1);
    CHECK(twice.refusal.fault == json::Fault::KeyTwice);
    CHECK(twice.refusal.key == "k123");
}

TEST_CASE("a stream's handler sees the events once checked, and may stop the read") {
    struct Counter : nlohmann::json_sax<json::Value> {
        int keys = 0, stopAt = -1;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool key(string_t&) override { return ++keys != stopAt; }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
    };
    json::Refusal refusal;
    Counter all;
    CHECK(json::stream(R"({"a": 1, "b": {"c": 2}})", json::Limits{2}, all, refusal));
    CHECK(all.keys == 3);
    CHECK(refusal.fault == json::Fault::None);

    Counter stopping;
    stopping.stopAt = 2;
    CHECK_FALSE(json::stream(R"({"a": 1, "b": {"c": 2}})", json::Limits{2}, stopping, refusal));
    CHECK(refusal.fault == json::Fault::Stopped);

    // The key given twice never reaches the handler.
    Counter checked;
    CHECK_FALSE(json::stream(R"({"a": 1, "a": 2})", json::Limits{2}, checked, refusal));
    CHECK(checked.keys == 1);
    CHECK(refusal.fault == json::Fault::KeyTwice);
}

TEST_CASE("a value in short is cut at a character") {
    CHECK(json::brief(json::Value("abc")) == "\"abc\"");
    const std::string cut = json::brief(json::Value(std::string(30, 'a') + "汉字汉字汉字"), 40);
    CHECK(cut.size() <= 40);
    CHECK(cut.substr(cut.size() - 3) == "...");
    CHECK(cut.find("\xE6\xB1") == cut.rfind("\xE6\xB1"));  // no character cut in two
}
