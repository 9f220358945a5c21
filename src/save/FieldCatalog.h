#pragma once
// Every stored field of the save, once: the record kind it belongs to, the
// records that hold it, its name, the label the pages show for it and how its
// value reads to a player. The change list and the console program's diff
// and dump all walk this one table; a test holds it against the load/save
// walk bit by bit, so nothing that reaches the file can be missing from it.
//
// A field is one value of one record. Most are a whole SaveImage member
// element; a member whose element holds several things the pages show apart
// gives one field each: Exp[i], Relation[g], the bits of AllyMask and Skills.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "save/SaveImage.h"

enum class RecordKind : std::uint8_t { Person, Force, Corps, City, Troop, Unit, Item, Fort, Game };
constexpr int kRecordKindCount = 9;

// What a stored number means to a player.
enum class ValueKind : std::uint8_t {
    Number,        // as stored, signed where the field is
    Money,         // 32 bits shown as a signed number, as the pages show money
    Person,        // PersonId, "17.袁绍"; 832 and above (or below 0) is 无
    Corps,         // CorpsId as the corps lists name it; 50 and above is 无
    Force,         // ForceId as the force lists name it (its sovereign); 50 and above is 无
    City,          // CityId; 50 and above is 无
    CityUnknown,   // CityId; 50 and above is 未知
    TroopKind,     // 步兵 ... 青州兵; others 无
    Weapons,       // the siege-engine bits, 冲车、井阑 ...
    Appearance,    // 是 是1 是2 是3, others 否
    LifeState,     // 未成年 ... 死亡, others 不登场
    Rank,          // 君主 ... 在野, others 其它
    Gender,        // 男 女
    Title,         // 皇帝 ... 州刺史, others 无
    Country,       // 魏 ... 倭, others 无
    Wandering,     // 0 否, 1 是
    Exists,        // 255 否, any other 是
    CorpsPolicy,   // 地方攻略 ... 委任, others 无
    CorpsTarget,   // region, province, city or force, after the corps's policy
    CityPolicy,    // 都市攻略 内政向上 待机, others 委任
    CitySize,      // 小 中 大 巨
    TreasureKind,  // 名马 ... 玉玺, others 无
    Facility,      // 阵 砦 城塞 关 石兵, others 无
    Bit,           // one bit: 是/否
    Date,          // the time counter as the player page's date, "186年4月15日"
    Name,          // a 5-byte game-text name
    Bytes,         // a raw byte row, in hex
    YesNo,         // an editor flag: 是/否
};

enum class Storage : std::uint8_t {
    Written,     // loaded and written back
    LoadOnly,    // loaded, never written (the file keeps its bytes)
    EditorOnly,  // not in the file: a request the save carries out (the spy block)
};

struct Field {
    RecordKind kind;
    const char* name;    // catalogue name: the member, with the element or bit where it has several
    const char* member;  // the SaveImage member it lives in
    const char* label;   // as the pages show it (UTF-8); a group prefix where the page groups it
    ValueKind value;
    Storage storage;
    int first, last;     // the records that hold it, inclusive
    // Record r lies at offset + (r - first) * stride bytes into a SaveImage,
    // `width` bytes wide; `mask` picks the bits of a one-byte field (0 = all).
    std::uint32_t offset;
    std::uint32_t stride;
    std::uint16_t width;
    std::uint8_t mask;
    bool isSigned;
    std::int8_t target;  // Relation and AllyMask: the other force; -1 otherwise
    // The last record with a slot in the image: past `last` where the image
    // keeps slots the file lacks (the abilities of persons 760..831).
    int lastSlot;
};

std::span<const Field> fieldCatalog();
// Fields of one kind, in catalogue order (a slice of fieldCatalog()).
std::span<const Field> fieldsOf(RecordKind kind);
// Records of a kind: 0 .. recordCount(kind) - 1.
int recordCount(RecordKind kind);
const char* kindLabel(RecordKind kind);    // 武将, 势力, ... 游戏 (as written in terms; the sources' words)
const char* shownKindLabel(RecordKind kind);  // the same word as the player reads it (the catalogue's)
const char* kindName(RecordKind kind);     // persons, forces, ... game (for JSON)
const Field* findField(const std::string& name);

// Marks, by kind and record, the records whose catalogued fields hold bytes
// offset .. offset+length-1 of a SaveImage (bytes no field holds are
// skipped): what a change of those bytes changed.
using RecordMarks = std::array<std::vector<bool>, kRecordKindCount>;
void markRecordsInBytes(std::size_t offset, std::size_t length, RecordMarks& marks);

inline bool holdsRecord(const Field& f, int record) { return record >= f.first && record <= f.last; }
// The stored value of a field of up to 4 bytes (masked, sign-extended where signed).
std::int64_t readField(const SaveImage& img, const Field& f, int record);
// The bytes of a field in the image (for Name and Bytes fields).
const std::uint8_t* fieldBytes(const SaveImage& img, const Field& f, int record);
bool sameValue(const SaveImage& a, const SaveImage& b, const Field& f, int record);

struct ValueRange {
    std::int64_t min, max;
    bool contains(std::int64_t v) const { return v >= min && v <= max; }
};
// What a typed number may be for a field of n bytes: -2^(8n-1) .. 2^(8n)-1,
// a negative number standing for its two's complement (-1 is "all bits
// set"); money keeps its signed 32-bit range. A number outside is refused,
// never wrapped.
ValueRange acceptedRange(const Field& f);
// The values readField gives for the field: where adding to it stops.
ValueRange heldRange(const Field& f);
// Whether a typed number may be stored in the field of this record: a whole
// field of up to 4 bytes that the record holds, the number in acceptedRange.
bool fitsField(const Field& f, int record, std::int64_t v);
// The one way a value goes into the image: a field of up to 4 bytes takes
// the low bits of `v` at its width (its two's complement: -1 sets every
// bit); a field of some bits of a byte takes only its bits, a single bit set
// by any nonzero value. Nothing is written for a record the field lacks or
// a name or byte row. True when a byte changed.
bool writeField(SaveImage& img, const Field& f, int record, std::int64_t v);
// The field's bytes (only its bits, for a field of some bits of a byte; the
// whole row of a name or byte row) from another image. True when a byte changed.
bool copyField(SaveImage& to, const SaveImage& from, const Field& f, int record);
