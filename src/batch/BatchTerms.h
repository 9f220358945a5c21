#pragma once
// The terms of a batch edit, in the pages' own words: conditions that choose
// records of one kind ("所属势力=3 生死=正常 统率<60") and changes made to
// each ("忠诚=100 统率+10"). A term is FIELD OP VALUE without blanks; terms
// are separated by blanks. FIELD is a label as the changes list shows it for
// that kind, or the catalogue name; 序号 (the record's number) and, for
// persons, 所属势力 (the force of the person's corps) serve conditions only.
// No field is labelled with either word (the corps' own number is 军团序号).
// Labels, values, names and kinds may be written in Simplified or
// Traditional, whatever script is shown: 武將 序號=17 統率=120 is 武将
// 序号=17 统率=120. Shared by the batch dialog and the console program's set.

#include <cstdint>
#include <string>
#include <vector>

#include "save/FieldCatalog.h"
#include "save/SaveImage.h"

enum class TermOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge, Set, Add, Sub };

struct BatchTerm {
    enum class Source : std::uint8_t { Field, Number, Force };
    std::string text;               // as written, for messages
    Source source = Source::Field;
    const Field* field = nullptr;   // Source::Field
    TermOp op = TermOp::Eq;
    std::int64_t value = 0;         // in fieldNumber's terms; -1 for 无 of 所属势力
    std::string name;               // names: the text compared with, made Simplified
    std::uint8_t nameBytes[kNameFieldSize] = {};  // names: what a set stores
};

struct BatchTerms {
    RecordKind kind = RecordKind::Person;
    std::vector<BatchTerm> where;
    std::vector<BatchTerm> set;
};

// A kind as written: 武将 (or 武將) or persons, 城市 or cities ...; false when unknown.
bool parseRecordKind(const std::string& text, RecordKind& kind);

// Reads both lists of terms against `img` (its names give the labels and
// texts). On failure `error` names the first term not taken as written, e.g.
// "无法识别：统帅=1", and `out` is unusable.
bool parseBatchTerms(RecordKind kind, const std::string& where, const std::string& set, const SaveImage& img,
                     BatchTerms& out, std::string& error);

// The records of the kind that meet every condition, ascending.
std::vector<int> matchRecords(const BatchTerms& terms, const SaveImage& img);
// Makes the changes to the given records; how many records changed in some byte.
int applyBatch(const BatchTerms& terms, const std::vector<int>& records, SaveImage& img);

// The force person p serves through the corps (-1: none).
int forceOfPerson(const SaveImage& img, int p);
