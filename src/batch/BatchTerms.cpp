/*
 * Turns typed batch terms into BatchTerm values and applies them. splitTerms cuts the text at
 * blanks, and Parser resolves each term's field, operator and value against the save's names in
 * both scripts. matchRecords keeps the records that meet every condition, and applyBatch writes
 * the changes to them. Conditions compare in fieldNumber's terms; Add and Sub are clamped to what
 * the field can hold.
 */
#include "batch/BatchTerms.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/TextArgs.h"
#include "batch/FieldEdit.h"
#include "names/PersonNames.h"
#include "save/ForceOps.h"
#include "report/SaveDiff.h"
#include "text/Chinese.h"
#include "text/Translate.h"

namespace {

// A change adds at most this much: enough to go from any value to any other.
constexpr std::int64_t kMaxStep = std::int64_t(1) << 33;

struct OpText {
    std::string_view text;
    TermOp op;
};
// Longer spellings first, so that "<=" is not read as "<".
constexpr OpText kOps[] = {{"≠", TermOp::Ne}, {"≤", TermOp::Le}, {"≥", TermOp::Ge}, {"!=", TermOp::Ne},
                           {"<=", TermOp::Le}, {">=", TermOp::Ge}, {"=", TermOp::Eq},  {"<", TermOp::Lt},
                           {">", TermOp::Gt},  {"+", TermOp::Add}, {"-", TermOp::Sub}};

// Runs of blanks never produce empty terms. The ideographic space is three bytes in UTF-8, hence
// the step of 3.
std::vector<std::string> splitTerms(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (std::size_t i = 0; i < s.size();) {
        // Blanks: space, tab, and the ideographic space of Chinese input.
        if (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r') {
            ++i;
        } else if (s.compare(i, 3, "\u3000") == 0) {
            i += 3;
        } else {
            // The continue skips the flush below, so only a blank ends the current term.
            cur += s[i++];
            continue;
        }
        if (!cur.empty()) out.push_back(std::move(cur));
        cur.clear();
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

// Only unmasked number, money and date fields take + and -; a field with a mask is excluded.
bool isNumbers(const Field& f) {
    return !f.mask && (f.value == ValueKind::Number || f.value == ValueKind::Money || f.value == ValueKind::Date);
}

// Terms are written in either script: the labels, values and names are
// compared as written and made Simplified (text::toSimplified) with the
// words the game keeps (some built-in names hold characters outside GB2312,
// 孙綝), or as written with their Traditional forms (which not every
// character goes back from alone: 於 of 从属于). Messages quote the term as
// written.
class Parser {
public:
    Parser(RecordKind kind, const SaveImage& img)
        : kind_(kind), names_(img, Wording::Source), traditional_(names_, Wording::Traditional) {
        // Both label lists follow fieldsOf order, so findField can index them with the same
        // position as the field list.
        for (const Field& f : fieldsOf(kind)) {
            labels_.push_back(fieldLabelText(f, names_));
            traditionalLabels_.push_back(fieldLabelText(f, traditional_));
        }
    }

    // false with `error` set when the term is not taken.
    bool parse(const std::string& text, bool change, BatchTerm& t, std::string& error) {
        t.text = text;
        const std::string unknown = withArgs(text::tr("无法识别：%1"), {text});
        std::size_t at = std::string::npos;
        std::string_view opText;
        // The search starts at 1 so that FIELD is never empty, and it stops at the first position
        // where any operator matches. In "武力=-5", '=' is found before '-', which leaves "-5" as
        // the value; at a '<' followed by '=', "<=" wins because kOps lists it first.
        for (std::size_t i = 1; i < text.size() && at == std::string::npos; ++i)
            for (const OpText& o : kOps)
                if (text.compare(i, o.text.size(), o.text) == 0) {
                    at = i;
                    opText = o.text;
                    t.op = o.op;
                    break;
                }
        // An empty value such as "统率=" is refused like an unknown term.
        if (at == std::string::npos || at + opText.size() >= text.size()) return fail(error, unknown);
        const std::string fieldTyped = text.substr(0, at);
        const std::string valueTyped = text.substr(at + opText.size());
        const std::string fieldText = text::toSimplified(fieldTyped);
        const std::string valueText = text::toSimplified(valueTyped);
        // In changes, "=" becomes Set, and only =, + and - are taken; in conditions, + and - are
        // refused.
        if (change) {
            if (t.op == TermOp::Eq) t.op = TermOp::Set;
            else if (t.op != TermOp::Add && t.op != TermOp::Sub) return fail(error, unknown);
        } else if (t.op == TermOp::Add || t.op == TermOp::Sub) {
            return fail(error, unknown);
        }

        // The derived fields: conditions only.
        if (fieldText == "序号" || (kind_ == RecordKind::Person && fieldText == "所属势力")) {
            if (change) return fail(error, unknown);
            t.source = fieldText == "序号" ? BatchTerm::Source::Number : BatchTerm::Source::Force;
            // A number is taken as a force or record number without checking that it exists; "无"
            // gives -1, the same as forceOfPerson's none.
            if (const auto n = parseInteger(valueText)) {
                t.value = *n;
                return true;
            }
            if (t.source == BatchTerm::Source::Force) {
                if (valueText == "无") {
                    t.value = -1;
                    return true;
                }
                // Only existing forces count, and the lowest number wins. Names are tried as typed
                // and made Simplified first, then the typed text against each force's Traditional
                // name.
                for (int f = 0; f < kForceCount; ++f)
                    if (forceExists(names_.image(), f) && (names_.force(f) == valueTyped || names_.force(f) == valueText)) {
                        t.value = f;
                        return true;
                    }
                for (int f = 0; f < kForceCount; ++f)
                    if (forceExists(names_.image(), f) && traditional_.force(f) == valueTyped) {
                        t.value = f;
                        return true;
                    }
            }
            return fail(error, unknown);
        }

        const Field* field = findField(fieldTyped, fieldText);
        if (!field) return fail(error, unknown);
        t.source = BatchTerm::Source::Field;
        t.field = field;
        const Field& f = *field;
        if (f.value == ValueKind::Bytes) return fail(error, unknown);
        // Only fields with Written storage can be changed.
        if (change && f.storage != Storage::Written) return fail(error, unknown);
        if (f.value == ValueKind::Name) {
            // A name takes only Set in changes, and only = or ≠ in conditions.
            if (change ? t.op != TermOp::Set : t.op != TermOp::Eq && t.op != TermOp::Ne) return fail(error, unknown);
            // Compared made Simplified, as the game keeps names.
            t.name = valueText;
            if (change) {
                // The limit and the words of the person page.
                const names::NameFit fit = names::encodeName(valueTyped, t.nameBytes);
                if (fit != names::NameFit::Ok) return fail(error, text + "：" + names::nameRefusal(fit, f.label));
            }
            return true;
        }
        if ((t.op == TermOp::Add || t.op == TermOp::Sub)) {
            if (!isNumbers(f)) return fail(error, unknown);
            const auto n = parseInteger(valueText);
            // The step must be non-negative and written without its own sign: in "统率++5" the value
            // is "+5", and in "统率+-5" it is -5; both are refused. Steps are capped at kMaxStep.
            if (!n || *n < 0 || valueText[0] == '+') return fail(error, unknown);
            t.value = std::min(*n, kMaxStep);
            return true;
        }
        if (const auto n = parseInteger(valueText)) {
            t.value = *n;
            // Only changes are range-checked; a condition may compare with any number. The message
            // shows 0..1 for a bit, 0..mask for a masked field, and otherwise acceptedRange.
            if (change && !settable(f, *n)) {
                const ValueRange r = f.value == ValueKind::Bit ? ValueRange{0, 1}
                                     : f.mask                  ? ValueRange{0, f.mask}
                                                               : acceptedRange(f);
                return fail(error, withArgs(text::tr("超出范围：%1（可取 %2..%3）"),
                                            {text, std::to_string(r.min), std::to_string(r.max)}));
            }
            return true;
        }
        // Text that is not a number is read the way the field shows its value, with the save's
        // names.
        const auto v = valueFromText(f, f.first, valueTyped, names_);
        if (!v) return fail(error, unknown);
        // A money value keeps only its low 32 bits read as signed, so 4294967295 becomes -1.
        t.value = f.value == ValueKind::Money ? std::int64_t(std::int32_t(std::uint32_t(*v))) : *v;
        return true;
    }

private:
    static bool fail(std::string& error, std::string message) {
        error = std::move(message);
        return false;
    }

    // What a page's confirm would take for the field.
    static bool settable(const Field& f, std::int64_t v) {
        if (f.value == ValueKind::Bit) return v == 0 || v == 1;
        // A masked value must fit in a byte and set no bit outside the mask: with mask 12, only 0,
        // 4, 8 and 12 pass.
        if (f.mask) return v >= 0 && v <= 255 && (v & ~std::int64_t(f.mask)) == 0;
        return acceptedRange(f).contains(v);
    }

    // `typed` as written, `text` made Simplified.
    const Field* findField(const std::string& typed, const std::string& text) const {
        const auto fields = fieldsOf(kind_);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const Field& f = fields[i];
            // A field matches by its catalogue name, or by its label as typed, made Simplified or
            // in Traditional; the first field in list order wins.
            if (text == f.name || typed == labels_[i] || text == labels_[i] || typed == traditionalLabels_[i]) return &f;
            // "友好·5" for the force whatever its name.
            if (f.target >= 0) {
                // The number after "·" is the field's target index, taken as it is, not looked up
                // through a force name.
                const std::string number = "·" + std::to_string(f.target);
                if (typed == f.label + number || text == f.label + number || typed == traditional_.word(f.label) + number)
                    return &f;
            }
        }
        return nullptr;
    }

    RecordKind kind_;
    ImageNames names_;        // the words the game keeps
    ImageNames traditional_;  // the same in Traditional
    std::vector<std::string> labels_, traditionalLabels_;
};

// Set, Add and Sub never reach here from a condition; the default gives false.
bool compare(std::int64_t a, TermOp op, std::int64_t b) {
    switch (op) {
    case TermOp::Eq: return a == b;
    case TermOp::Ne: return a != b;
    case TermOp::Lt: return a < b;
    case TermOp::Le: return a <= b;
    case TermOp::Gt: return a > b;
    case TermOp::Ge: return a >= b;
    default: return false;
    }
}

bool meets(const BatchTerm& t, const SaveImage& img, int r) {
    switch (t.source) {
    // 序号 compares the record's own index.
    case BatchTerm::Source::Number: return compare(r, t.op, t.value);
    case BatchTerm::Source::Force: {
        const int f = forceOfPerson(img, r);
        // Serving no force is neither more nor less than a force.
        if (f < 0 && t.op != TermOp::Eq && t.op != TermOp::Ne) return false;
        return compare(f, t.op, t.value);
    }
    case BatchTerm::Source::Field: break;
    }
    const Field& f = *t.field;
    // A record the field does not cover fails every condition, ≠ included.
    if (!holdsRecord(f, r)) return false;
    if (f.value == ValueKind::Name) {
        // The stored name is decoded and made Simplified before it is compared with the term's
        // Simplified text.
        const bool same = text::toSimplified(names::decodeName(fieldBytes(img, f, r))) == t.name;
        return t.op == TermOp::Eq ? same : !same;
    }
    return compare(fieldNumber(img, f, r), t.op, t.value);
}

}  // namespace

// Tries the Simplified label, the catalogue name, the shown label and the Traditional label, in
// that order; the first kind that matches wins.
bool parseRecordKind(const std::string& text, RecordKind& kind) {
    // In either script, or as the catalogue shows it.
    const std::string simplified = text::toSimplified(text);
    for (int k = 0; k < kRecordKindCount; ++k) {
        const auto kk = RecordKind(k);
        if (simplified == kindLabel(kk) || text == kindName(kk) || text == shownKindLabel(kk) ||
            text == text::toTraditional(kindLabel(kk))) {
            kind = kk;
            return true;
        }
    }
    return false;
}

bool parseBatchTerms(RecordKind kind, const std::string& where, const std::string& set, const SaveImage& img,
                     BatchTerms& out, std::string& error) {
    // `out` is reset first, and parsing stops at the first term refused, conditions before
    // changes, so a failure leaves partial lists behind. One Parser builds the labels for all
    // terms.
    out = BatchTerms{};
    out.kind = kind;
    Parser parser(kind, img);
    for (const std::string& text : splitTerms(where)) {
        BatchTerm t;
        if (!parser.parse(text, false, t, error)) return false;
        out.where.push_back(std::move(t));
    }
    for (const std::string& text : splitTerms(set)) {
        BatchTerm t;
        if (!parser.parse(text, true, t, error)) return false;
        out.set.push_back(std::move(t));
    }
    return true;
}

int forceOfPerson(const SaveImage& img, int p) {
    // An index outside the main persons, a missing corps or a force number not below kForceCount
    // each give -1.
    if (p < 0 || p >= kMainPersonCount) return -1;
    const int c = img.Group[p];
    if (!corpsExists(img, c)) return -1;
    const int f = img.GroupForce[c];
    return f < kForceCount ? f : -1;
}

std::vector<int> matchRecords(const BatchTerms& terms, const SaveImage& img) {
    std::vector<int> out;
    const int n = recordCount(terms.kind);
    // Records are visited in ascending order, so the result is sorted; an empty condition list
    // matches every record of the kind.
    for (int r = 0; r < n; ++r) {
        bool all = true;
        for (const BatchTerm& t : terms.where)
            if (!meets(t, img, r)) {
                all = false;
                break;
            }
        if (all) out.push_back(r);
    }
    return out;
}

int applyBatch(const BatchTerms& terms, const std::vector<int>& records, SaveImage& img) {
    int changed = 0;
    // A record counts once, however many of its fields change.
    for (const int r : records) {
        bool any = false;
        for (const BatchTerm& t : terms.set) {
            const Field& f = *t.field;
            if (!holdsRecord(f, r)) continue;
            if (f.value == ValueKind::Name) {
                auto* p = const_cast<std::uint8_t*>(fieldBytes(img, f, r));
                // A name is compared before it is copied, so an unchanged name does not mark the
                // record as changed.
                if (std::memcmp(p, t.nameBytes, f.width) != 0) {
                    std::memcpy(p, t.nameBytes, f.width);
                    any = true;
                }
                continue;
            }
            std::int64_t v = t.value;
            if (t.op == TermOp::Add || t.op == TermOp::Sub) {
                // Stops at the ends of what the field holds instead of wrapping.
                const ValueRange held = heldRange(f);
                const std::int64_t now = fieldNumber(img, f, r);
                // A field held as 0..255 that stands at 250 becomes 255 with "+10".
                v = std::clamp(t.op == TermOp::Add ? now + t.value : now - t.value, held.min, held.max);
            }
            any |= writeField(img, f, r, v);
        }
        changed += any;
    }
    return changed;
}
