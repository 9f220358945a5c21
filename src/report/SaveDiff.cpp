#include "report/SaveDiff.h"

#include <array>

std::vector<Difference> diffImages(const SaveImage& a, const SaveImage& b, bool editorFields) {
    // Two passes, field by field so that each array is read in memory order
    // (record by record would jump between the arrays at every step): the
    // first counts the differences of each record, the second puts each one
    // at its place, grouped by record in the catalogue's order. The result
    // is allocated once, at its size.
    std::array<std::vector<std::uint32_t>, kRecordKindCount> start;
    std::size_t total = 0;
    for (int k = 0; k < kRecordKindCount; ++k) {
        const auto kind = RecordKind(k);
        std::vector<std::uint32_t>& at = start[std::size_t(k)];
        at.assign(std::size_t(recordCount(kind)) + 1, 0);
        for (const Field& f : fieldsOf(kind)) {
            if (f.storage == Storage::EditorOnly && !editorFields) continue;
            for (int r = f.first; r <= f.last; ++r) at[std::size_t(r) + 1] += !sameValue(a, b, f, r);
        }
        at[0] = std::uint32_t(total);
        for (std::size_t r = 1; r < at.size(); ++r) at[r] += at[r - 1];
        total = at.back();
    }
    std::vector<Difference> out(total);
    for (int k = 0; k < kRecordKindCount; ++k) {
        std::vector<std::uint32_t>& at = start[std::size_t(k)];
        for (const Field& f : fieldsOf(RecordKind(k))) {
            if (f.storage == Storage::EditorOnly && !editorFields) continue;
            for (int r = f.first; r <= f.last; ++r)
                if (!sameValue(a, b, f, r)) out[at[std::size_t(r)]++] = {&f, r};
        }
    }
    return out;
}

std::size_t countDifferences(const SaveImage& a, const SaveImage& b, bool editorFields) {
    std::size_t n = 0;
    for (const Field& f : fieldCatalog()) {
        if (f.storage == Storage::EditorOnly && !editorFields) continue;
        for (int r = f.first; r <= f.last; ++r) n += !sameValue(a, b, f, r);
    }
    return n;
}

DifferenceDescriber::DifferenceDescriber(const SaveImage& a, const SaveImage& b) : namesA_(a), namesB_(b) {}

std::string DifferenceDescriber::recordText(RecordKind kind, int record) const {
    // A force or corps gone from `b` is still named as `a` knew it.
    const bool gone = (kind == RecordKind::Force && namesB_.force(record) == "--") ||
                      (kind == RecordKind::Corps && namesB_.corps(record) == "--");
    return ::recordText(kind, record, gone ? namesA_ : namesB_);
}

void DifferenceDescriber::describe(const Difference& d, DifferenceText& t) {
    const Field& f = *d.field;
    if (f.kind != lastKind_ || d.record != lastRecord_) {
        recordText_ = recordText(f.kind, d.record);
        lastKind_ = f.kind;
        lastRecord_ = d.record;
    }
    t.kind = f.kind;
    t.record = d.record;
    t.field = &f;
    t.recordText = recordText_;
    t.label = label(f);
    t.before = valueText(f, d.record, namesA_);
    t.after = valueText(f, d.record, namesB_);
    if (t.before == t.after) {
        t.before += '(' + rawText(f, d.record, namesA_.image()) + ')';
        t.after += '(' + rawText(f, d.record, namesB_.image()) + ')';
    }
}

std::vector<DifferenceText> describeDifferences(const SaveImage& a, const SaveImage& b,
                                                const std::vector<Difference>& diffs) {
    DifferenceDescriber describer(a, b);
    std::vector<DifferenceText> out(diffs.size());
    for (std::size_t i = 0; i < diffs.size(); ++i) describer.describe(diffs[i], out[i]);
    return out;
}

std::vector<DifferenceText> describeDifferences(const SaveImage& a, const SaveImage& b) {
    return describeDifferences(a, b, diffImages(a, b));
}
