#include "app/DifferenceRows.h"

#include <algorithm>
#include <numeric>

#include "widgets/PageCommon.h"

namespace {

QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Texts sort after every number (a mixed column's rule); numbers are kept
// clear of them.
constexpr qint64 kTextBase = qint64(1) << 62;
qint64 clampNumber(qint64 v) { return std::clamp(v, -kTextBase + 1, kTextBase - 1); }

// Values that read as the number stored: no text is needed to sort them.
bool readsAsNumber(ValueKind k) { return k == ValueKind::Number || k == ValueKind::Money; }
qint64 numberShown(const Field& f, std::int64_t v) {
    return f.value == ValueKind::Money ? qint64(std::int32_t(std::uint32_t(v))) : v;
}
// Values whose text follows from the stored number and the image alone: the
// text is made once per number, however many rows hold it.
bool textPerNumber(ValueKind k) {
    return !readsAsNumber(k) && k != ValueKind::Name && k != ValueKind::Bytes && k != ValueKind::CorpsTarget;
}

int digitCount(qint64 v) {
    unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    int n = 1;
    for (; m >= 10; m /= 10) ++n;
    return n;
}
std::uint64_t shapeBit(qint64 v) { return std::uint64_t(1) << (2 * digitCount(v) + (v < 0)); }

// Ranks of GBK sort keys (bytes compared unsigned, the shorter first); equal
// keys share a rank.
std::vector<qint64> ranksOf(const std::vector<QByteArray>& keys) {
    std::vector<int> at(keys.size());
    std::iota(at.begin(), at.end(), 0);
    std::sort(at.begin(), at.end(), [&](int x, int y) { return keys[size_t(x)] < keys[size_t(y)]; });
    std::vector<qint64> rank(keys.size());
    qint64 r = 0;
    for (size_t i = 0; i < at.size(); ++i) {
        if (i > 0 && keys[size_t(at[i])] != keys[size_t(at[i - 1])]) ++r;
        rank[size_t(at[i])] = r;
    }
    return rank;
}


}  // namespace

DifferenceRows::DifferenceRows(const SaveImage& before, const SaveImage& after, std::vector<Difference> diffs)
    : before_(std::make_unique<SaveImage>(before)),
      after_(std::make_unique<SaveImage>(after)),
      diffs_(std::move(diffs)),
      describer_(*before_, *after_) {
    small_.assign(size_t(kValueKinds) * 2 * kSmallValues, -1);
    readValues();
}

DifferenceRows::~DifferenceRows() = default;

std::int32_t DifferenceRows::addText(std::string utf8) {
    Text t;
    t.utf8 = std::move(utf8);
    texts_.push_back(std::move(t));
    return std::int32_t(texts_.size() - 1);
}

std::int32_t DifferenceRows::sharedText(int side, const Field& f, int record, std::int64_t stored) {
    const auto made = [&] {
        return addText(valueTextOf(f, record, stored, side ? describer_.after() : describer_.before()));
    };
    // Most such fields are one byte or a bit: their texts sit in a table.
    if (stored >= 0 && stored < kSmallValues) {
        std::int32_t& at = small_[(size_t(f.value) * 2 + size_t(side)) * kSmallValues + size_t(stored)];
        if (at < 0) at = made();
        return at;
    }
    // A stored value of up to four bytes lies in -2^31 .. 2^32 - 1.
    const std::uint64_t key = (std::uint64_t(f.value) << 35) | (std::uint64_t(side) << 34) |
                              std::uint64_t(stored + (std::int64_t(1) << 31));
    auto [at, added] = memo_.try_emplace(key, 0);
    if (added) at->second = made();
    return at->second;
}

// What each value cell holds, without making the texts of numbers; the
// texts of the other values are made once each.
void DifferenceRows::readValues() {
    const size_t n = diffs_.size();
    for (Side& s : sides_) {
        s.num.assign(n, 0);
        s.text.assign(n, -1);
    }
    DifferenceText t;
    for (size_t i = 0; i < n; ++i) {
        const Field& f = *diffs_[i].field;
        const int r = diffs_[i].record;
        if (readsAsNumber(f.value)) {
            const qint64 a = numberShown(f, readField(*before_, f, r)), b = numberShown(f, readField(*after_, f, r));
            if (a != b) {
                sides_[0].num[i] = a;
                sides_[1].num[i] = b;
                sides_[0].numberShapes |= shapeBit(a);
                sides_[1].numberShapes |= shapeBit(b);
                continue;
            }
        } else if (textPerNumber(f.value)) {
            const std::int32_t a = sharedText(0, f, r, readField(*before_, f, r));
            const std::int32_t b = sharedText(1, f, r, readField(*after_, f, r));
            if (a != b && texts_[size_t(a)].utf8 != texts_[size_t(b)].utf8) {
                sides_[0].text[i] = a;
                sides_[1].text[i] = b;
                continue;
            }
        }
        // Names, bytes, a corps's target, and values that read alike (the
        // describer adds the stored values to those).
        describer_.describe(diffs_[i], t);
        sides_[0].text[i] = addText(std::move(t.before));
        sides_[1].text[i] = addText(std::move(t.after));
    }
}

const DifferenceRows::Text& DifferenceRows::keyed(std::int32_t text) {
    Text& t = texts_[size_t(text)];
    if (!t.keyed) {
        const QString q = u8(t.utf8);
        t.num = q.toLongLong(&t.isNum);
        if (!t.isNum) t.gbk = ui::gbkSortKey(q);
        t.keyed = true;
    }
    return t;
}

QString DifferenceRows::cell(int row, int column) const {
    if (row < 0 || row >= count() || column < 0 || column > 3) return {};
    if (row != shown_) {
        DifferenceText t;
        describer_.describe(diffs_[size_t(row)], t);
        cells_ = {u8(t.recordText), u8(t.label), u8(t.before), u8(t.after)};
        shown_ = row;
    }
    return cells_[size_t(column)];
}

const std::vector<qint64>& DifferenceRows::sortKeys(int column) {
    std::vector<qint64>& keys = keys_[size_t(std::clamp(column, 0, 3))];
    const size_t n = diffs_.size();
    if (keys.size() == n) return keys;
    keys.resize(n);
    std::vector<QByteArray> gbk;
    if (column <= 1) {
        // 对象 and 项目: one text per record (its rows come together) or per field.
        std::unordered_map<const Field*, qint64> labels;
        for (size_t i = 0; i < n; ++i) {
            const Difference& d = diffs_[i];
            if (column == 0) {
                if (i == 0 || d.field->kind != diffs_[i - 1].field->kind || d.record != diffs_[i - 1].record)
                    gbk.push_back(ui::gbkSortKey(u8(describer_.recordText(d.field->kind, d.record))));
                keys[i] = qint64(gbk.size() - 1);
            } else {
                auto [at, added] = labels.try_emplace(d.field, qint64(gbk.size()));
                if (added) gbk.push_back(ui::gbkSortKey(u8(describer_.label(*d.field))));
                keys[i] = at->second;
            }
        }
        const std::vector<qint64> rank = ranksOf(gbk);
        for (qint64& k : keys) k = rank[size_t(k)];
        return keys;
    }
    // 原值 and 新值: numbers as numbers, first; other texts by their GBK bytes.
    const Side& side = sides_[size_t(std::min(column, 3) - 2)];
    std::vector<std::int32_t> textRank(texts_.size(), -1);
    for (size_t i = 0; i < n; ++i) {
        const std::int32_t t = side.text[i];
        if (t < 0 || textRank[size_t(t)] >= 0) continue;
        const Text& x = keyed(t);
        if (x.isNum) continue;
        textRank[size_t(t)] = std::int32_t(gbk.size());
        gbk.push_back(x.gbk);
    }
    const std::vector<qint64> rank = ranksOf(gbk);
    for (size_t i = 0; i < n; ++i) {
        const std::int32_t t = side.text[i];
        if (t < 0) keys[i] = clampNumber(side.num[i]);
        else if (texts_[size_t(t)].isNum) keys[i] = clampNumber(texts_[size_t(t)].num);
        else keys[i] = kTextBase + rank[size_t(textRank[size_t(t)])];
    }
    return keys;
}

QStringList DifferenceRows::widthCandidates(int column) {
    QStringList out;
    const size_t n = diffs_.size();
    if (column <= 1) {
        const Field* const catalogue = fieldCatalog().data();
        std::vector<bool> labelled(fieldCatalog().size());
        for (size_t i = 0; i < n; ++i) {
            const Difference& d = diffs_[i];
            if (column == 0 && (i == 0 || d.field->kind != diffs_[i - 1].field->kind || d.record != diffs_[i - 1].record))
                out << u8(describer_.recordText(d.field->kind, d.record));
            if (column == 1 && !labelled[size_t(d.field - catalogue)]) {
                labelled[size_t(d.field - catalogue)] = true;
                out << u8(describer_.label(*d.field));
            }
        }
        return out;
    }
    if (column > 3) return out;
    const Side& side = sides_[size_t(column - 2)];
    // Numbers by their shape: a sign and so many digits.
    for (int bit = 0; bit < 64; ++bit)
        if (side.numberShapes >> bit & 1)
            out << (bit & 1 ? QStringLiteral("-") : QString()) + QString(bit / 2, ReportSource::kAnyDigit);
    // The texts made: one per value shared by its rows, one per row of bytes,
    // names and values that read alike (a few thousand at most).
    std::vector<bool> seen(texts_.size());
    for (size_t i = 0; i < n; ++i) {
        const std::int32_t t = side.text[i];
        if (t < 0 || seen[size_t(t)]) continue;
        seen[size_t(t)] = true;
        out << u8(texts_[size_t(t)].utf8);
    }
    return out;
}
