#include "json/JsonReader.h"

#include <cstring>
#include <iterator>
#include <random>

namespace json {
namespace detail {

namespace {

// A character iterator whose place can be seen from outside: a refusal is
// located by a second pass up to the event refused, so that the first pass
// reads through plain pointers.
class Cursor {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;
    Cursor(const char* p, const char** at) : p_(p), at_(at) {}
    const char& operator*() const { return *p_; }
    Cursor& operator++() {
        *at_ = ++p_;
        return *this;
    }
    Cursor operator++(int) {
        Cursor old = *this;
        ++*this;
        return old;
    }
    bool operator==(const Cursor& o) const { return p_ == o.p_; }
    bool operator!=(const Cursor& o) const { return p_ != o.p_; }

private:
    const char* p_;
    const char** at_;
};

// Line and column (1-based, the column in characters) of the byte at `at`;
// the byte-order mark before the first line takes no column.
void lineAndColumn(std::string_view text, std::size_t at, std::size_t& line, std::size_t& column) {
    line = 1;
    column = 1;
    std::size_t i = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    for (; i < at && i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            ++column;
        }
    }
}

// The opening quote of the string whose closing quote is at `close`.
std::size_t openingQuote(std::string_view text, std::size_t close) {
    for (std::size_t i = close; i-- > 0;) {
        if (text[i] != '"') continue;
        std::size_t slashes = 0;
        while (slashes < i && text[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return i;
    }
    return close;
}

// Keys are hashed with a seed of the process's own, so that no file can be
// made whose keys all fall on one place of the table.
inline std::uint64_t keyHash(std::string_view k) {
    static const std::uint64_t seed = []() -> std::uint64_t {
        // A system without a source of entropy still reads JSON.
        try {
            std::random_device device;
            return (std::uint64_t(device()) << 32 | device()) | 1;
        } catch (...) {
            return 0x2545F4914F6CDD1Dull;
        }
    }();
    constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = seed ^ (k.size() * kMix);
    const char* p = k.data();
    std::size_t n = k.size();
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * kMix;
        h ^= h >> 29;
    }
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ w) * kMix;
    return h ^ (h >> 32);
}

}  // namespace

Checks::Checks(std::string_view text, const Limits& limits, Refusal& refusal)
    : text_(text), limits_(limits), nameKey_(limits.nameKey ? limits.nameKey : ""), refusal_(refusal) {
    frames_.reserve(std::size_t(limits.maxDepth > 0 ? limits.maxDepth : 0));
}

void Checks::Frame::begin(bool isArray) {
    array = isArray;
    atName = false;
    index = -1;
    name.clear();
    keys.clear();
    ends.clear();
    if (!array && ++generation == 0) {
        // Once in 2^32 objects: old marks could pass for new ones.
        std::fill(slots.begin(), slots.end(), 0);
        generation = 1;
    }
}

bool Checks::key(const std::string& k) {
    ++events_;
    Frame& f = frames_[std::size_t(depth_ - 1)];
    const std::size_t count = f.ends.size();
    if (2 * (count + 1) > f.slots.size()) {
        f.slots.assign(f.slots.empty() ? 32 : 2 * f.slots.size(), 0);
        const std::size_t mask = f.slots.size() - 1;
        for (std::size_t i = 0; i < count; ++i) {
            std::size_t s = keyHash(f.keyAt(i)) & mask;
            while (f.slots[s]) s = (s + 1) & mask;
            f.slots[s] = std::uint64_t(f.generation) << 32 | (i + 1);
        }
    }
    const std::size_t mask = f.slots.size() - 1;
    std::size_t s = keyHash(k) & mask;
    for (;; s = (s + 1) & mask) {
        const std::uint64_t slot = f.slots[s];
        if (std::uint32_t(slot >> 32) != f.generation) break;
        if (f.keyAt(std::size_t(std::uint32_t(slot)) - 1) == k) return refuse(Fault::KeyTwice, k);
    }
    f.slots[s] = std::uint64_t(f.generation) << 32 | (count + 1);
    f.keys.append(k);
    f.ends.push_back(f.keys.size());
    f.atName = !nameKey_.empty() && k == nameKey_;
    return true;
}

bool Checks::notJson(const char* what, std::size_t read) {
    if (refusal_.fault != Fault::None) return false;
    refuse(Fault::NotJson, what);
    lineAndColumn(text_, read > 0 ? read - 1 : 0, refusal_.line, refusal_.column);
    return false;
}

bool Checks::refuse(Fault fault, const std::string& text) {
    if (refusal_.fault != Fault::None) return false;
    refusal_.fault = fault;
    refusedEvent_ = events_;
    if (fault == Fault::KeyTwice) refusal_.key = text;
    if (fault == Fault::NotJson) refusal_.detail = text;
    refusal_.path = path();
    return false;
}

namespace {

// Counts the events of a second pass and stops at the one refused.
class Locator {
public:
    using number_integer_t = Value::number_integer_t;
    using number_unsigned_t = Value::number_unsigned_t;
    using number_float_t = Value::number_float_t;
    using string_t = Value::string_t;
    using binary_t = Value::binary_t;
    explicit Locator(std::size_t stopAt) : left_(stopAt) {}
    bool null() { return next(); }
    bool boolean(bool) { return next(); }
    bool number_integer(number_integer_t) { return next(); }
    bool number_unsigned(number_unsigned_t) { return next(); }
    bool number_float(number_float_t, const string_t&) { return next(); }
    bool string(string_t&) { return next(); }
    bool binary(binary_t&) { return next(); }
    bool start_object(std::size_t) { return next(); }
    bool start_array(std::size_t) { return next(); }
    bool end_object() { return next(); }
    bool end_array() { return next(); }
    bool key(string_t&) { return next(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    bool next() { return --left_ > 0; }
    std::size_t left_;
};

}  // namespace

void Checks::locate() {
    const char* at = text_.data();
    Locator locator(refusedEvent_);
    try {
        Value::sax_parse(Cursor(text_.data(), &at), Cursor(text_.data() + text_.size(), &at), &locator);
    } catch (const Value::exception&) {
    }
    std::size_t last = std::size_t(at - text_.data());
    if (last > 0) --last;  // the character read last: a bracket, a key's closing quote
    if (refusal_.fault == Fault::KeyTwice) last = openingQuote(text_, last);
    lineAndColumn(text_, last, refusal_.line, refusal_.column);
}

// "persons[3] (id 17): Tongshuai" for the level open now.
std::string Checks::path() const {
    std::string at;
    const std::size_t open = std::min(std::size_t(depth_), frames_.size());
    for (std::size_t i = 0; i < open; ++i) {
        const Frame& f = frames_[i];
        if (i > 0 && !f.array && !f.name.empty()) at.append(" (").append(nameKey_).append(" ").append(f.name).append(")");
        if (i + 1 >= open && !(refusal_.fault == Fault::TooDeep && i + 1 == open)) break;
        // The member or element the next level (or the refused bracket) is in.
        if (f.array) {
            at.append("[").append(std::to_string(f.index)).append("]");
        } else if (!f.ends.empty()) {
            if (!at.empty()) at.append(": ");
            at.append(f.keyAt(f.ends.size() - 1));
        }
    }
    return at;
}

}  // namespace detail

namespace {

// Builds the value as nlohmann's own builder does, but puts each member at
// the end of its object without looking for its key first: the checks have
// seen every key once, and a search would make an object of n keys cost n².
class Builder {
public:
    using number_integer_t = Value::number_integer_t;
    using number_unsigned_t = Value::number_unsigned_t;
    using number_float_t = Value::number_float_t;
    using string_t = Value::string_t;
    using binary_t = Value::binary_t;

    explicit Builder(Value& root) : root_(root) {}
    bool null() { return put(Value(nullptr)); }
    bool boolean(bool v) { return put(Value(v)); }
    bool number_integer(number_integer_t v) { return put(Value(v)); }
    bool number_unsigned(number_unsigned_t v) { return put(Value(v)); }
    bool number_float(number_float_t v, const string_t&) { return put(Value(v)); }
    bool string(string_t& v) { return put(Value(std::move(v))); }
    bool binary(binary_t& v) { return put(Value::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(Value::object()); }
    bool start_array(std::size_t) { return open(Value::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(string_t& k) {
        key_ = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    Value& place(Value&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return root_;
        }
        Value& in = *open_.back();
        if (in.is_array()) {
            auto& elements = in.get_ref<Value::array_t&>();
            elements.push_back(std::move(v));
            return elements.back();
        }
        auto& members = static_cast<Value::object_t::Container&>(in.get_ref<Value::object_t&>());
        members.emplace_back(std::move(key_), std::move(v));
        return members.back().second;
    }
    bool put(Value&& v) {
        place(std::move(v));
        return true;
    }
    bool open(Value&& v) {
        open_.push_back(&place(std::move(v)));
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Value& root_;
    std::vector<Value*> open_;  // the arrays and objects open, innermost last
    std::string key_;
};

}  // namespace

bool read(std::string_view text, const Limits& limits, Value& out, Refusal& refusal) {
    Value doc;
    Builder builder(doc);
    if (!stream(text, limits, builder, refusal)) {
        out = Value();
        return false;
    }
    out = std::move(doc);
    return true;
}

std::string brief(const Value& v, std::size_t max) {
    std::string s = v.dump(-1, ' ', false, Value::error_handler_t::replace);
    if (s.size() <= max) return s;
    std::size_t cut = max >= 3 ? max - 3 : 0;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    return s.substr(0, cut) + "...";
}

}  // namespace json
