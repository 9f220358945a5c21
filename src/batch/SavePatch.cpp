/*
 * Applies a JSON patch to a save image on a heap copy, so `img` changes only when every value in
 * the patch is taken. A streaming SAX reader goes first: it walks a small state machine over the
 * tokens and hands each value to a Patcher as it arrives. It gives up (false) at anything outside
 * the plain shape, and the patch is then parsed whole and walked with Patcher::kind, which throws
 * Fault with a message naming the place. Patcher finds fields by kind and name, checks each value
 * against the field's kind, mask or range, and writes it. Fields a save never writes are only
 * compared, and differences are counted in its outcome.
 */
#include "batch/SavePatch.h"

#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "batch/FieldEdit.h"
#include "json/JsonReader.h"
#include "names/PersonNames.h"
#include "save/FieldCatalog.h"

namespace {

using Json = json::Value;

// Shared by json::stream and json::read, so both paths refuse the same nesting depth.
const json::Limits kPatchJson{kMaxPatchDepth, "id"};

// Thrown by Patcher with the whole message. applyJsonPatch turns it into `error`, and StreamReader
// turns it into false so that the whole read repeats the work and reports it.
struct Fault {
    std::string where;
};

// The values a field's number may be given as: what a page takes, and what
// the dump prints (which, for money kept unsigned, is the stored number).
ValueRange numberRange(const Field& f) {
    // The union of what a page accepts and what the stored width can hold. For example, a 1-byte
    // unsigned field whose accepted range were -128..127 would take -128..255.
    const ValueRange accepted = acceptedRange(f);
    const int bits = 8 * f.width;
    const ValueRange raw = f.isSigned
                               ? ValueRange{-(std::int64_t(1) << (bits - 1)), (std::int64_t(1) << (bits - 1)) - 1}
                               : ValueRange{0, (std::int64_t(1) << bits) - 1};
    return {std::min(accepted.min, raw.min), std::max(accepted.max, raw.max)};
}

std::string show(const Json& v) { return json::brief(v); }

// Checks and stores values into one image. Its members are used by both readers, and its field
// lookup and outcome are shared by them.
class Patcher {
public:
    explicit Patcher(SaveImage& img) : img_(img) {
        // One name-to-field map per record kind. If a name appears twice for one kind, the later
        // catalogue entry replaces the earlier.
        for (const Field& f : fieldCatalog()) byName_[std::size_t(f.kind)][f.name] = &f;
    }

    // "game" is a single object stored as record 0. Every other kind is an array of objects, each
    // needing an integer "id" in 0..recordCount-1 that picks the record, whatever its place in the
    // array.
    void kind(RecordKind k, const Json& v) {
        const std::string place = kindName(k);
        if (k == RecordKind::Game) {
            if (!v.is_object()) throw Fault{place + ": an object was expected"};
            record(k, 0, v, place);
            return;
        }
        if (!v.is_array()) throw Fault{place + ": an array of records was expected"};
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Json& rec = v[i];
            std::string at = place + "[" + std::to_string(i) + "]";
            if (!rec.is_object()) throw Fault{at + ": an object was expected"};
            const auto id = rec.find("id");
            if (id == rec.end()) throw Fault{at + ": no \"id\""};
            if (!id->is_number_integer() || id->get<std::int64_t>() < 0 ||
                id->get<std::int64_t>() >= recordCount(k))
                throw Fault{at + ": id " + show(*id) + " names no record (0.." + std::to_string(recordCount(k) - 1) +
                            ")"};
            // The place text carries both the array index and the id, as in "persons[3] (id 17)".
            const int r = int(id->get<std::int64_t>());
            record(k, r, rec, at + " (id " + std::to_string(r) + ")");
        }
    }

    // Public so applyJsonPatch can copy it out once the whole patch has been taken.
    PatchOutcome outcome;

    // The field `key` names in a record of kind `k`; nullptr for none.
    const Field* field(RecordKind k, const std::string& key) {
        const auto& fields = byName_[std::size_t(k)];
        const auto it = fields.find(key);
        // Editor-only fields are treated as unknown keys, so a patch cannot reach them.
        return it == fields.end() || it->second->storage == Storage::EditorOnly ? nullptr : it->second;
    }

    // `record` and `key` name the place; the name is made only for a message.
    void store(const Field& f, int r, const Json& v, const std::string& record, const std::string& key) {
        // Built lazily so the string concatenation happens only when a Fault is raised.
        const auto place = [&] { return record + ": " + key; };
        // The new bytes go into a copy of the field first, to be compared.
        std::uint8_t want[256];
        // The field's current bytes, used below to seed the probe for fields the save does not
        // write.
        const std::uint8_t* now = fieldBytes(img_, f, r);
        if (f.value == ValueKind::Name && v.is_string()) {
            // The limit and the words of the person page; the dump's byte rows stay the way to any other bytes.
            // A format: the name is stored as written, in whichever script (as the dump wrote it).
            std::uint8_t name[kNameFieldSize];
            const names::NameFit fit = names::encodeNameAsWritten(v.get<std::string>(), name);
            if (fit != names::NameFit::Ok) throw Fault{place() + ": " + show(v) + ": " + names::nameRefusal(fit, f.label)};
            put(f, r, name, place);
            return;
        }
        if (f.value == ValueKind::Name || f.value == ValueKind::Bytes) {
            // A byte row must have exactly the field's width: shorter or longer arrays are refused
            // alike.
            if (!v.is_array() || v.size() != f.width)
                throw Fault{place() + ": " + show(v) + " is not " + (f.value == ValueKind::Name ? "text or " : "") +
                            "an array of " + std::to_string(f.width) + " bytes"};
            for (std::size_t i = 0; i < f.width; ++i) {
                if (!v[i].is_number_integer() || v[i].get<std::int64_t>() < 0 || v[i].get<std::int64_t>() > 255)
                    throw Fault{place() + "[" + std::to_string(i) + "]: " + show(v[i]) + " is not a byte (0..255)"};
                want[i] = std::uint8_t(v[i].get<std::int64_t>());
            }
            put(f, r, want, place);
            return;
        }
        std::int64_t n = 0;
        // A bit takes true/false or the integers 0 and 1. Anything else, such as 2 or "yes", is
        // refused.
        if (f.value == ValueKind::Bit) {
            if (v.is_boolean()) n = v.get<bool>();
            else if (v.is_number_integer() && (v.get<std::int64_t>() == 0 || v.get<std::int64_t>() == 1)) n = v.get<std::int64_t>();
            else throw Fault{place() + ": " + show(v) + " is not true or false"};
        } else {
            if (!v.is_number_integer()) throw Fault{place() + ": " + show(v) + " is not a whole number"};
            const bool isUnsigned = v.is_number_unsigned();
            // Refused before get<int64_t>, which would otherwise turn an unsigned value above
            // INT64_MAX into a negative number.
            if (isUnsigned && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                throw Fault{place() + ": " + show(v) + " is out of range"};
            n = v.get<std::int64_t>();
            // A masked field takes only a byte that uses the mask's bits. With mask 12, the values
            // 0, 4, 8 and 12 pass, while 2 or 16 is refused.
            if (f.mask) {
                if (n < 0 || n > 255 || (n & ~std::int64_t(f.mask)) != 0)
                    throw Fault{place() + ": " + show(v) + " uses bits the field does not have (mask " +
                                std::to_string(f.mask) + ")"};
            } else {
                const ValueRange range = numberRange(f);
                if (!range.contains(n))
                    throw Fault{place() + ": " + show(v) + " is out of range " + std::to_string(range.min) + ".." +
                                std::to_string(range.max)};
            }
        }
        // Writes into a scratch image holding a copy of the current bytes, so the real image is
        // untouched. A true return from writeField there is counted as a difference.
        if (f.storage != Storage::Written) {
            // Not written by a save: the file keeps its bytes whatever the image says.
            SaveImage& probe = scratch();
            std::memcpy(FieldBytesMut(probe, f, r), now, f.width);
            if (writeField(probe, f, r, n)) note(place());
            return;
        }
        // Written fields go straight into the working image.
        writeField(img_, f, r, n);
    }

private:
    // "id" was already consumed by kind(), so it and the dump's "record" caption are skipped for
    // non-game kinds. In the game object both are looked up as ordinary fields.
    void record(RecordKind k, int r, const Json& rec, const std::string& at) {
        for (const auto& [key, value] : rec.items()) {
            if (k != RecordKind::Game && (key == "id" || key == "record")) {
                if (key == "record" && !value.is_string()) throw Fault{at + ": \"record\" is not text"};
                continue;
            }
            const Field* f = field(k, key);
            if (!f) throw Fault{at + ": unknown field \"" + key + "\""};
            // Some fields exist only for part of a kind's records; holdsRecord rules out the rest.
            if (!holdsRecord(*f, r)) throw Fault{at + ": " + key + ": this record has no such field"};
            store(*f, r, value, at, key);
        }
    }

    // Raw bytes for names and byte rows. Fields that are not written are compared byte by byte and
    // only noted, never copied.
    template <class Place>
    void put(const Field& f, int r, const std::uint8_t* bytes, const Place& place) {
        std::uint8_t* now = FieldBytesMut(img_, f, r);
        if (f.storage != Storage::Written) {
            if (std::memcmp(now, bytes, f.width) != 0) note(place());
            return;
        }
        std::memcpy(now, bytes, f.width);
    }

    void note(const std::string& at) {
        // Counts every difference but keeps only the first place, for the message.
        if (outcome.notWritten++ == 0) outcome.firstNotWritten = at;
    }

    static std::uint8_t* FieldBytesMut(SaveImage& img, const Field& f, int r) {
        return const_cast<std::uint8_t*>(fieldBytes(img, f, r));
    }

    // Allocated on the first unwritten field and reused. Each probe overwrites only the bytes of
    // the field being checked.
    SaveImage& scratch() {
        if (!scratch_) scratch_ = std::make_unique<SaveImage>();
        return *scratch_;
    }

    SaveImage& img_;
    std::unique_ptr<SaveImage> scratch_;
    std::array<std::unordered_map<std::string, const Field*>, kRecordKindCount> byName_;
};

// Linear search over the kinds by their printed name; `kind` is set only on a match.
bool kindNamed(const std::string& name, RecordKind& kind) {
    for (int k = 0; k < kRecordKindCount; ++k)
        if (name == kindName(RecordKind(k))) {
            kind = RecordKind(k);
            return true;
        }
    return false;
}

// Reads a patch as it streams by, storing each value as it comes, without
// the whole document in memory (a dump is some 90 000 values). It takes
// only the plain shape: records with their "id" first, every value taken
// (the reader has refused a key given twice before it comes here). Anything
// else makes it stop (false), and the patch is then read whole, which names
// what is wrong or reads it as it is meant.
class StreamReader final : public nlohmann::json_sax<Json> {
public:
    explicit StreamReader(Patcher& patcher) : patcher_(patcher) {}
    bool done() const { return at_ == At::Done; }

    // null and floats are outside the dump's shape. Returning false hands the patch to the whole
    // read, which names the fault.
    bool null() override { return false; }
    bool boolean(bool v) override { return value(Json(v)); }
    bool number_integer(number_integer_t v) override { return value(Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return value(Json(v)); }
    bool number_float(number_float_t, const string_t&) override { return false; }
    bool string(string_t& v) override { return value(Json(std::move(v))); }
    bool binary(binary_t&) override { return false; }

    // The first object is the root. Under "game" the object is the record itself, with no id.
    // Otherwise an object is accepted only inside a kind's array, and each one advances index_ by
    // one.
    bool start_object(std::size_t) override {
        if (at_ == At::Start) {
            at_ = At::Root;
            return true;
        }
        if (at_ == At::KindValue && kind_ == RecordKind::Game) {
            beginRecord();
            awaitingId_ = false;
            place_ = kindName(kind_);
            return true;
        }
        if (at_ != At::Records) return false;
        ++index_;
        beginRecord();
        return true;
    }
    // At the root, a key must name a kind. Inside a record, "id" must come first; after it, any
    // unknown field or field this record lacks stops the stream, so the whole read can report it.
    bool key(string_t& k) override {
        if (at_ == At::Root) {
            if (!kindNamed(k, kind_)) return false;
            at_ = At::KindValue;
            return true;
        }
        if (at_ != At::Record) return false;
        if (awaitingId_) {
            if (k != "id") return false;
            at_ = At::Id;
            return true;
        }
        if (kind_ != RecordKind::Game && k == "record") {
            at_ = At::Caption;
            return true;
        }
        field_ = patcher_.field(kind_, k);
        if (!field_ || !holdsRecord(*field_, record_)) return false;
        key_ = std::move(k);
        at_ = At::Value;
        return true;
    }
    // A record closed before its id was seen is left to the whole read to refuse.
    bool end_object() override {
        if (at_ == At::Root) {
            at_ = At::Done;
            return true;
        }
        if (at_ != At::Record || awaitingId_) return false;
        at_ = kind_ == RecordKind::Game ? At::Root : At::Records;
        return true;
    }
    // A kind's array resets index_ to -1, so its first object gets index 0. An array under a field
    // starts collecting a byte row.
    bool start_array(std::size_t) override {
        if (at_ == At::KindValue && kind_ != RecordKind::Game) {
            at_ = At::Records;
            index_ = -1;
            return true;
        }
        if (at_ != At::Value) return false;
        bytes_ = Json::array();
        at_ = At::Bytes;
        return true;
    }
    // The collected row is stored as a single value, the same way the whole read would store it.
    bool end_array() override {
        if (at_ == At::Records) {
            at_ = At::Root;
            return true;
        }
        if (at_ != At::Bytes) return false;
        at_ = At::Value;
        return value(std::move(bytes_));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    enum class At { Start, Root, KindValue, Records, Record, Id, Caption, Value, Bytes, Done };

    void beginRecord() {
        at_ = At::Record;
        awaitingId_ = true;
        record_ = 0;
    }

    bool value(Json v) {
        switch (at_) {
        // An id out of range stops the stream rather than failing, so the whole read produces the
        // message with its range.
        case At::Id: {
            if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() >= recordCount(kind_))
                return false;
            record_ = int(v.get<std::int64_t>());
            awaitingId_ = false;
            // Same place format as Patcher::kind, so a store made here and one made by the whole
            // read name the place alike.
            place_ = std::string(kindName(kind_)) + "[" + std::to_string(index_) + "] (id " + std::to_string(record_) + ")";
            at_ = At::Record;
            return true;
        }
        case At::Caption:
            at_ = At::Record;
            return v.is_string();
        // A Fault leaves earlier stores in the working image. That image is thrown away when the
        // streaming attempt ends.
        case At::Value:
            try {
                patcher_.store(*field_, record_, v, place_, key_);
            } catch (const Fault&) {
                return false;
            }
            at_ = At::Record;
            return true;
        case At::Bytes:
            // A row longer than its field is refused whole, once read as a whole patch.
            if (!v.is_number_integer() || bytes_.size() >= field_->width) return false;
            bytes_.push_back(std::move(v));
            return true;
        default: return false;
        }
    }

    Patcher& patcher_;
    At at_ = At::Start;
    RecordKind kind_ = RecordKind::Game;
    // Starts at -1 so that the first record opened in the array becomes 0.
    long index_ = -1;           // the record's place in its kind's array
    int record_ = 0;
    bool awaitingId_ = false;
    std::string place_, key_;
    const Field* field_ = nullptr;
    Json bytes_;
};

// What the reader refused, in the patch's words.
std::string refusalText(const json::Refusal& r) {
    std::string at = "line " + std::to_string(r.line) + ", column " + std::to_string(r.column) + ": ";
    if (r.fault == json::Fault::NotJson) return "not JSON: " + r.detail;
    if (!r.path.empty()) at += r.path + ": ";
    if (r.fault == json::Fault::KeyTwice) return at + "the key " + show(Json(r.key)) + " is given twice";
    return at + "arrays and objects nested more than " + std::to_string(kMaxPatchDepth) +
           " deep (a patch needs 4: the patch, a kind's records, a record, a byte row)";
}

}  // namespace

bool applyJsonPatch(std::string_view json, SaveImage& img, std::string& error, PatchOutcome* outcome) {
    json::Refusal refusal;
    {
        // The working copy lives inside this block, so after a failed stream it and the Patcher's
        // notes are dropped before the whole read starts.
        auto work = std::make_unique<SaveImage>();
        std::memcpy(work.get(), &img, sizeof(SaveImage));
        Patcher patcher(*work);
        StreamReader reader(patcher);
        // Success needs both a clean stream and the root object closed (Done). The state machine
        // can stop early on trailing tokens without either being true.
        if (json::stream(json, kPatchJson, reader, refusal) && reader.done()) {
            std::memcpy(&img, work.get(), sizeof(SaveImage));
            if (outcome) *outcome = patcher.outcome;
            return true;
        }
    }
    // Not in the dump's plain shape: read whole, once no key is given twice
    // and nothing nests deeper than a patch can.
    const bool textFault = refusal.fault == json::Fault::NotJson || refusal.fault == json::Fault::TooDeep ||
                           refusal.fault == json::Fault::KeyTwice;
    Json root;
    if (textFault || !json::read(json, kPatchJson, root, refusal)) {
        error = refusalText(refusal);
        return false;
    }
    if (!root.is_object()) {
        error = "the patch is not a JSON object";
        return false;
    }
    // A fresh copy of the untouched image, free of anything the stream stored.
    auto work = std::make_unique<SaveImage>();
    std::memcpy(work.get(), &img, sizeof(SaveImage));
    Patcher patcher(*work);
    try {
        for (const auto& [key, value] : root.items()) {
            RecordKind kind{};
            if (!kindNamed(key, kind)) throw Fault{"unknown key \"" + key + "\""};
            patcher.kind(kind, value);
        }
    } catch (const Fault& f) {
        error = f.where;
        return false;
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    // Reached only when every kind was taken, keeping the all-or-nothing rule.
    std::memcpy(&img, work.get(), sizeof(SaveImage));
    if (outcome) *outcome = patcher.outcome;
    return true;
}
