#pragma once
// Differences between two images, field by field through the catalogue, as
// readable rows. Plain C++: the change list of the window and the console
// program share it.

#include <cstddef>
#include <string>
#include <vector>

#include "report/ValueText.h"

// One field of one record whose value differs.
struct Difference {
    const Field* field;
    int record;
};

// Every difference, grouped by record: kinds in catalogue order, records
// ascending, fields in catalogue order. Fields that are not in the file (the
// spy request) count only with `editorFields`.
std::vector<Difference> diffImages(const SaveImage& a, const SaveImage& b, bool editorFields = true);
// How many fields differ between two saves' contents (no texts are made).
std::size_t countDifferences(const SaveImage& a, const SaveImage& b, bool editorFields = false);

struct DifferenceText {
    RecordKind kind;
    int record;
    const Field* field;
    std::string recordText;  // named from `b` (from `a` when `b` no longer names it)
    std::string label;
    std::string before;      // in `a`'s terms
    std::string after;       // in `b`'s terms
};
// Turns differences into readable rows one at a time (what a long list or a
// stream wants); the names of both images are made once.
class DifferenceDescriber {
public:
    DifferenceDescriber(const SaveImage& a, const SaveImage& b);
    // Rows of the same record in a row share the record's text.
    void describe(const Difference& d, DifferenceText& out);
    // The parts of a row, for lists that make them one at a time.
    std::string recordText(RecordKind kind, int record) const;
    std::string label(const Field& f) const { return fieldLabelText(f, namesB_); }
    const ImageNames& before() const { return namesA_; }
    const ImageNames& after() const { return namesB_; }

private:
    ImageNames namesA_, namesB_;
    RecordKind lastKind_ = RecordKind::Game;
    int lastRecord_ = -1;
    std::string recordText_;
};

// Readable rows, in the words shown (Wording::Shown); where both values
// would read alike, the stored values are added in brackets so that no row
// reads as no change.
std::vector<DifferenceText> describeDifferences(const SaveImage& a, const SaveImage& b,
                                                const std::vector<Difference>& diffs);
std::vector<DifferenceText> describeDifferences(const SaveImage& a, const SaveImage& b);
