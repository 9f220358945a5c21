#include "batch/SavePatch.h"

#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "batch/FieldEdit.h"
#include "save/FieldCatalog.h"
#include "text/NameEncode.h"

namespace {

using Json = nlohmann::ordered_json;

struct Fault {
    std::string where;
};

// The values a field's number may be given as: what a page takes, and what
// the dump prints (which, for money kept unsigned, is the stored number).
ValueRange numberRange(const Field& f) {
    const ValueRange accepted = AcceptedRange(f);
    const int bits = 8 * f.width;
    const ValueRange raw = f.isSigned
                               ? ValueRange{-(std::int64_t(1) << (bits - 1)), (std::int64_t(1) << (bits - 1)) - 1}
                               : ValueRange{0, (std::int64_t(1) << bits) - 1};
    return {std::min(accepted.min, raw.min), std::max(accepted.max, raw.max)};
}

std::string show(const Json& v) {
    std::string s = v.dump(-1, ' ', false, Json::error_handler_t::replace);
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

class Patcher {
public:
    explicit Patcher(SaveImage& img) : img_(img) {
        for (const Field& f : FieldCatalog()) byName_[f.kind][f.name] = &f;
    }

    void kind(RecordKind k, const Json& v) {
        const std::string place = KindName(k);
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
                id->get<std::int64_t>() >= RecordCount(k))
                throw Fault{at + ": id " + show(*id) + " names no record (0.." + std::to_string(RecordCount(k) - 1) +
                            ")"};
            const int r = int(id->get<std::int64_t>());
            record(k, r, rec, at + " (id " + std::to_string(r) + ")");
        }
    }

    PatchOutcome outcome;

private:
    void record(RecordKind k, int r, const Json& rec, const std::string& at) {
        const auto& fields = byName_[k];
        for (const auto& [key, value] : rec.items()) {
            if (k != RecordKind::Game && (key == "id" || key == "record")) {
                if (key == "record" && !value.is_string()) throw Fault{at + ": \"record\" is not text"};
                continue;
            }
            const auto it = fields.find(key);
            if (it == fields.end() || it->second->storage == Storage::EditorOnly)
                throw Fault{at + ": unknown field \"" + key + "\""};
            const Field& f = *it->second;
            if (!HoldsRecord(f, r)) throw Fault{at + ": " + key + ": this record has no such field"};
            store(f, r, value, at + ": " + key);
        }
    }

    void store(const Field& f, int r, const Json& v, const std::string& at) {
        // The new bytes go into a copy of the field first, to be compared.
        std::uint8_t want[256];
        const std::uint8_t* now = FieldBytes(img_, f, r);
        if (f.value == ValueKind::Name && v.is_string()) {
            const std::string text = v.get<std::string>();
            if (!EncodeName(text, want, f.width))
                throw Fault{at + ": " + show(v) + " cannot be written in " + std::to_string(f.width) +
                            " bytes of game text"};
            put(f, r, want, at);
            return;
        }
        if (f.value == ValueKind::Name || f.value == ValueKind::Bytes) {
            if (!v.is_array() || v.size() != f.width)
                throw Fault{at + ": " + show(v) + " is not " + (f.value == ValueKind::Name ? "text or " : "") +
                            "an array of " + std::to_string(f.width) + " bytes"};
            for (std::size_t i = 0; i < f.width; ++i) {
                if (!v[i].is_number_integer() || v[i].get<std::int64_t>() < 0 || v[i].get<std::int64_t>() > 255)
                    throw Fault{at + "[" + std::to_string(i) + "]: " + show(v[i]) + " is not a byte (0..255)"};
                want[i] = std::uint8_t(v[i].get<std::int64_t>());
            }
            put(f, r, want, at);
            return;
        }
        std::int64_t n = 0;
        if (f.value == ValueKind::Bit) {
            if (v.is_boolean()) n = v.get<bool>();
            else if (v.is_number_integer() && (v.get<std::int64_t>() == 0 || v.get<std::int64_t>() == 1)) n = v.get<std::int64_t>();
            else throw Fault{at + ": " + show(v) + " is not true or false"};
        } else {
            if (!v.is_number_integer()) throw Fault{at + ": " + show(v) + " is not a whole number"};
            const bool isUnsigned = v.is_number_unsigned();
            if (isUnsigned && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
                throw Fault{at + ": " + show(v) + " is out of range"};
            n = v.get<std::int64_t>();
            if (f.mask) {
                if (n < 0 || n > 255 || (n & ~std::int64_t(f.mask)) != 0)
                    throw Fault{at + ": " + show(v) + " uses bits the field does not have (mask " +
                                std::to_string(f.mask) + ")"};
            } else {
                const ValueRange range = numberRange(f);
                if (!range.contains(n))
                    throw Fault{at + ": " + show(v) + " is out of range " + std::to_string(range.min) + ".." +
                                std::to_string(range.max)};
            }
        }
        if (f.storage != Storage::Written) {
            // Not written by a save: the file keeps its bytes whatever the image says.
            SaveImage& probe = scratch();
            std::memcpy(FieldBytesMut(probe, f, r), now, f.width);
            if (SetFieldValue(probe, f, r, n)) note(at);
            return;
        }
        SetFieldValue(img_, f, r, n);
    }

    void put(const Field& f, int r, const std::uint8_t* bytes, const std::string& at) {
        std::uint8_t* now = FieldBytesMut(img_, f, r);
        if (f.storage != Storage::Written) {
            if (std::memcmp(now, bytes, f.width) != 0) note(at);
            return;
        }
        std::memcpy(now, bytes, f.width);
    }

    void note(const std::string& at) {
        if (outcome.notWritten++ == 0) outcome.firstNotWritten = at;
    }

    static std::uint8_t* FieldBytesMut(SaveImage& img, const Field& f, int r) {
        return const_cast<std::uint8_t*>(FieldBytes(img, f, r));
    }

    SaveImage& scratch() {
        if (!scratch_) scratch_ = std::make_unique<SaveImage>();
        return *scratch_;
    }

    SaveImage& img_;
    std::unique_ptr<SaveImage> scratch_;
    std::unordered_map<RecordKind, std::unordered_map<std::string, const Field*>> byName_;
};

}  // namespace

bool ApplyJsonPatch(std::string_view json, SaveImage& img, std::string& error, PatchOutcome* outcome) {
    Json root;
    try {
        root = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        error = std::string("not JSON: ") + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = "the patch is not a JSON object";
        return false;
    }
    auto work = std::make_unique<SaveImage>();
    std::memcpy(work.get(), &img, sizeof(SaveImage));
    Patcher patcher(*work);
    try {
        for (const auto& [key, value] : root.items()) {
            RecordKind kind{};
            bool known = false;
            for (int k = 0; k < kRecordKindCount && !known; ++k)
                if (key == KindName(RecordKind(k))) {
                    kind = RecordKind(k);
                    known = true;
                }
            if (!known) throw Fault{"unknown key \"" + key + "\""};
            patcher.kind(kind, value);
        }
    } catch (const Fault& f) {
        error = f.where;
        return false;
    } catch (const Json::exception& e) {
        error = e.what();
        return false;
    }
    std::memcpy(&img, work.get(), sizeof(SaveImage));
    if (outcome) *outcome = patcher.outcome;
    return true;
}
