#pragma once
// The rows of a list of differences (对象, 项目, 原值, 新值) for a ReportList:
// a list of every field of a campaign has some 90 000 rows, so the texts of
// a row are made only when it is shown, and a column's sort keys when it is
// first sorted on. The texts and their order are those of DifferenceDescriber
// and of ReportList's text and mixed columns.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "report/SaveDiff.h"
#include "widgets/ReportList.h"

class DifferenceRows : public ReportSource {
public:
    // Keeps copies of both images: the texts are made from them later.
    DifferenceRows(const SaveImage& before, const SaveImage& after, std::vector<Difference> diffs);
    ~DifferenceRows() override;

    const std::vector<Difference>& differences() const { return diffs_; }

    int count() const override { return int(diffs_.size()); }
    QString cell(int row, int column) const override;
    const std::vector<qint64>& sortKeys(int column) override;
    QStringList widthCandidates(int column) override;

private:
    // A value cell is a number (`text` < 0) or one of texts_.
    struct Text {
        std::string utf8;
        bool keyed = false;  // isNum, num and gbk made
        bool isNum = false;
        qint64 num = 0;
        QByteArray gbk;
    };
    struct Side {
        std::vector<qint64> num;
        std::vector<std::int32_t> text;
        std::uint64_t numberShapes = 0;  // bit 2n: an n-digit number; bit 2n+1: a negative one
    };
    void readValues();
    std::int32_t sharedText(int side, const Field& f, int record, std::int64_t stored);
    std::int32_t addText(std::string utf8);
    const Text& keyed(std::int32_t text);

    std::unique_ptr<SaveImage> before_, after_;
    std::vector<Difference> diffs_;
    mutable DifferenceDescriber describer_;
    mutable int shown_ = -1;
    mutable std::array<QString, 4> cells_;
    std::array<Side, 2> sides_;
    std::vector<Text> texts_;
    // The shared texts: stored values 0..255 by (value kind, side, value), others by a map.
    static constexpr int kSmallValues = 256;
    static constexpr int kValueKinds = int(ValueKind::YesNo) + 1;
    std::vector<std::int32_t> small_;
    std::unordered_map<std::uint64_t, std::int32_t> memo_;
    std::array<std::vector<qint64>, 4> keys_;
};
