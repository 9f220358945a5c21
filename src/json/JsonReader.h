#pragma once
// The one way JSON from outside is read (officer cards, patches, and any
// format to come). A document is refused before any of the program's code
// walks it when arrays and objects nest deeper than its format needs, or
// when an object gives one key twice (a parsed document would keep one of
// the two values, which is not what the writer said). The parse itself and
// the freeing of a value do not recurse; every later walk over an accepted
// value (dump() in a message, a copy, the format's own reading) is bounded by
// the format's depth.
//
// Each format gives its Limits and says a Refusal in its own words and
// language; a Refusal names the place by line and column and by path.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace json {

using Value = nlohmann::ordered_json;

struct Limits {
    // Arrays and objects inside one another: a document that is one object
    // of plain values is 1 deep, an array in that object 2.
    int maxDepth = 1;
    // The member that names an object in a path ("persons[3] (id 17)"), or
    // none.
    const char* nameKey = nullptr;
};

enum class Fault : std::uint8_t {
    None,
    NotJson,   // not well-formed JSON; `detail` has the parser's words
    TooDeep,   // nested deeper than Limits::maxDepth
    KeyTwice,  // `key` given twice in one object
    Stopped,   // a stream's handler stopped it (not a fault of the text)
};

struct Refusal {
    Fault fault = Fault::None;
    // 1-based, the column in characters: the bracket that went too deep,
    // the opening quote of the key given the second time, the character
    // the parser stopped at.
    std::size_t line = 0, column = 0;
    // The place as the patch names places: "persons[3] (id 17): Tongshuai",
    // "game: Money[0][0]"; empty for the document itself.
    std::string path;
    std::string key;     // KeyTwice: the key, as written
    std::string detail;  // NotJson: what the parser says
};

// Reads `text` whole. False with `out` null and `refusal` filled for a text
// that is no JSON, nests too deep or gives a key twice.
bool read(std::string_view text, const Limits& limits, Value& out, Refusal& refusal);

// A value in short, for a message: compact JSON (invalid UTF-8 replaced), cut
// at a character to at most `max` bytes with "..." at the end. Only for
// values read through here, whose depth is bounded.
std::string brief(const Value& v, std::size_t max = 40);

// ---- streaming ------------------------------------------------------------------
// stream() hands the SAX events of `text` to `handler` (the interface of
// nlohmann::json_sax<Value>, virtual or not) as they come, after the same
// checks: the handler never sees a level beyond the limit or a key twice.
// A handler that returns false stops the read (Fault::Stopped).
template <class Handler>
bool stream(std::string_view text, const Limits& limits, Handler& handler, Refusal& refusal);

namespace detail {

// The checks, shared by every handler: depth, keys once per object, and the
// path of the place for a refusal.
class Checks {
public:
    Checks(std::string_view text, const Limits& limits, Refusal& refusal);

    // Every SAX event counts (events_), so that a refusal can be found again.
    bool open(bool array) {
        ++events_;
        element();
        if (++depth_ > limits_.maxDepth) return refuse(Fault::TooDeep);
        if (std::size_t(depth_) > frames_.size()) frames_.emplace_back();
        frames_[std::size_t(depth_ - 1)].begin(array);
        return true;
    }
    void close() {
        ++events_;
        if (depth_ > 0) --depth_;
    }
    bool key(const std::string& k);
    // A value that is no array or object; a number or text may name its object.
    template <class T>
    void scalar(const T& v) {
        ++events_;
        if (depth_ == 0) return;
        Frame& f = frames_[std::size_t(depth_ - 1)];
        if (f.array) ++f.index;
        else if (f.atName) name(f, v);
    }
    // `read` bytes read when the parser stopped.
    bool notJson(const char* what, std::size_t read);
    bool stopped() { return refuse(Fault::Stopped); }
    bool refused() const { return refusal_.fault != Fault::None; }
    // Line and column of a refusal found by the checks (a second pass).
    void locate();

private:
    struct Frame {
        bool array = false;
        bool atName = false;  // the key met last is the naming member
        long index = -1;      // arrays: the element met last
        std::string name;     // objects: the naming member's value
        // Objects: the keys met, one after another; key i ends at ends[i].
        std::string keys;
        std::vector<std::size_t> ends;
        // A hash table of the keys, at most half full: generation << 32 | i + 1.
        std::vector<std::uint64_t> slots;
        std::uint32_t generation = 0;
        void begin(bool isArray);
        std::string_view keyAt(std::size_t i) const {
            const std::size_t from = i ? ends[i - 1] : 0;
            return std::string_view(keys).substr(from, ends[i] - from);
        }
    };

    void element() {
        if (depth_ > 0 && frames_[std::size_t(depth_ - 1)].array) ++frames_[std::size_t(depth_ - 1)].index;
    }
    static void name(Frame& f, std::int64_t v) { f.name = std::to_string(v); }
    static void name(Frame& f, std::uint64_t v) { f.name = std::to_string(v); }
    static void name(Frame& f, const std::string& v) { f.name = brief(Value(v)); }
    template <class T>
    static void name(Frame&, const T&) {}
    bool refuse(Fault fault, const std::string& key = {});
    std::string path() const;

    std::string_view text_;
    const Limits limits_;
    const std::string_view nameKey_;
    Refusal& refusal_;
    std::size_t events_ = 0;
    std::size_t refusedEvent_ = 0;  // the event refused (1-based)
    int depth_ = 0;
    std::vector<Frame> frames_;
};

template <class Handler>
class Filter {
public:
    using number_integer_t = Value::number_integer_t;
    using number_unsigned_t = Value::number_unsigned_t;
    using number_float_t = Value::number_float_t;
    using string_t = Value::string_t;
    using binary_t = Value::binary_t;

    Filter(Checks& checks, Handler& handler) : c_(checks), h_(handler) {}

    bool null() {
        c_.scalar(nullptr);
        return pass(h_.null());
    }
    bool boolean(bool v) {
        c_.scalar(v);
        return pass(h_.boolean(v));
    }
    bool number_integer(number_integer_t v) {
        c_.scalar(std::int64_t(v));
        return pass(h_.number_integer(v));
    }
    bool number_unsigned(number_unsigned_t v) {
        c_.scalar(std::uint64_t(v));
        return pass(h_.number_unsigned(v));
    }
    bool number_float(number_float_t v, const string_t& s) {
        c_.scalar(v);
        return pass(h_.number_float(v, s));
    }
    bool string(string_t& v) {
        c_.scalar(v);
        return pass(h_.string(v));
    }
    bool binary(binary_t& v) {
        c_.scalar(v);
        return pass(h_.binary(v));
    }
    bool start_object(std::size_t n) { return c_.open(false) && pass(h_.start_object(n)); }
    bool start_array(std::size_t n) { return c_.open(true) && pass(h_.start_array(n)); }
    bool end_object() {
        c_.close();
        return pass(h_.end_object());
    }
    bool end_array() {
        c_.close();
        return pass(h_.end_array());
    }
    bool key(string_t& k) { return c_.key(k) && pass(h_.key(k)); }
    bool parse_error(std::size_t read, const std::string&, const nlohmann::detail::exception& e) {
        return c_.notJson(e.what(), read);
    }

private:
    bool pass(bool go) { return go || c_.stopped(); }

    Checks& c_;
    Handler& h_;
};

}  // namespace detail

template <class Handler>
bool stream(std::string_view text, const Limits& limits, Handler& handler, Refusal& refusal) {
    refusal = Refusal{};
    detail::Checks checks(text, limits, refusal);
    detail::Filter<Handler> filter(checks, handler);
    bool ok = false;
    try {
        ok = Value::sax_parse(text.data(), text.data() + text.size(), &filter);
    } catch (const Value::exception& e) {
        checks.notJson(e.what(), 0);
        ok = false;
    }
    if (!ok && !checks.refused()) checks.stopped();
    if (refusal.fault == Fault::TooDeep || refusal.fault == Fault::KeyTwice) checks.locate();
    return ok;
}

}  // namespace json
