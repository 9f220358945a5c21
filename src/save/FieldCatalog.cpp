/*
 * Builds, on first use, one table of every field in a SaveImage that can be shown or written. Each
 * entry holds its record kind, the byte offset of its first record, the stride between records,
 * its width, bit mask and signedness, and how its value reads. The PER, PER_NEW and SCALAR macros
 * pass member types and offsetof values to Builder. build then records where each kind's run of
 * fields begins, so fieldsOf can hand out a slice. readField, writeField, sameValue and copyField
 * all locate their bytes through fieldBytes using those same numbers. recordOfByte turns the table
 * around, from byte offsets back to records, for markRecordsInBytes.
 */
#include "save/FieldCatalog.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <type_traits>
#include <vector>

#include "text/Translate.h"

namespace {

constexpr int kLastPerson = kPersonCount - 1;
constexpr int kLastMain = kMainPersonCount - 1;
// This is the person number of the last added person; PER_NEW fields cover kNewPersonFirst through
// this one.
constexpr int kLastNew = kNewPersonFirst + kNewPersonCount - 1;

// Kind k's fields are fields[begin[k]] up to but not including fields[begin[k+1]]. The extra last
// slot holds the table's size.
struct Catalog {
    std::vector<Field> fields;
    std::array<std::size_t, kRecordKindCount + 1> begin{};
};

// Generated names (Exp[3], Relation[12] ...) live as long as the table.
const char* keep(std::string s) {
    // A deque does not move its elements on push_back, so each c_str() handed out stays valid for
    // as long as the static pool exists.
    static std::deque<std::string> pool;
    pool.push_back(std::move(s));
    return pool.back().c_str();
}

class Builder {
public:
    std::vector<Field> fields;

    // One value per record of an array member indexed by record - `arrayBase`.
    template <class Member>
    void per(RecordKind k, const char* name, const char* label, ValueKind v, int first, int last,
             std::size_t memberOffset, int arrayBase = 0, Storage s = Storage::Written) {
        using Row = std::remove_extent_t<Member>;
        using Elem = std::remove_all_extents_t<Member>;
        // Row is one record's element and Elem is the scalar inside it. The offset points at
        // record `first`. Example: PER_NEW passes arrayBase = first = kNewPersonFirst, so it adds
        // zero rows and lands on element 0. A Row that is itself an array is a byte row and is
        // never signed. The final value is the last index the member's array reaches.
        fields.push_back({k, name, name, label, v, s, first, last,
                          std::uint32_t(memberOffset + std::size_t(first - arrayBase) * sizeof(Row)),
                          std::uint32_t(sizeof(Row)), std::uint16_t(sizeof(Row)), 0,
                          !std::is_array_v<Row> && std::is_signed_v<Elem>, -1,
                          arrayBase + int(std::extent_v<Member>) - 1});
    }

    // Part of a record's row: `width` bytes at `partOffset` into the row,
    // or the `mask` bits of one byte.
    void part(RecordKind k, const char* name, const char* member, const char* label, ValueKind v,
              int first, int last, std::size_t memberOffset, std::size_t rowSize, std::size_t partOffset,
              std::uint16_t width, std::uint8_t mask, int target = -1) {
        // Part arrays are indexed from record 0, so the first record's row is first * rowSize.
        // Parts are always unsigned, and `target` is kept in 8 bits.
        fields.push_back({k, name, member, label, v, Storage::Written, first, last,
                          std::uint32_t(memberOffset + std::size_t(first) * rowSize + partOffset),
                          std::uint32_t(rowSize), width, mask, false, std::int8_t(target), last});
    }

    template <class T>
    void scalar(const char* name, const char* member, const char* label, ValueKind v, std::size_t offset,
                Storage s = Storage::Written) {
        // A game value has one record, 0, so its stride is 0.
        fields.push_back({RecordKind::Game, name, member, label, v, s, 0, 0, std::uint32_t(offset), 0,
                          std::uint16_t(sizeof(T)), 0, std::is_signed_v<T>, -1, 0});
    }
};

// #M turns the member into its name; the same text serves as the field name and as the member.
#define PER(kind, M, first, last, label, value) \
    b.per<decltype(SaveImage::M)>(RecordKind::kind, #M, label, value, first, last, offsetof(SaveImage, M))
#define PER_NEW(M, label, value, storage)                                                              \
    b.per<decltype(SaveImage::M)>(RecordKind::Person, #M, label, value, kNewPersonFirst, kLastNew, \
                                  offsetof(SaveImage, M), kNewPersonFirst, storage)
// __VA_OPT__ adds the comma only when a Storage is given, so SCALAR works both with and without
// one.
#define SCALAR(M, label, value, ...) \
    b.scalar<decltype(SaveImage::M)>(#M, #M, label, value, offsetof(SaveImage, M) __VA_OPT__(, ) __VA_ARGS__)

// Fields must be added grouped by kind, in RecordKind order, because the begin scan at the end
// only moves forward.
Catalog build() {
    using V = ValueKind;
    Builder b;

    // ---- persons, in the order of the person page ----
    PER_NEW(Xing, "姓", V::Name, Storage::Written);
    PER_NEW(Ming, "名", V::Name, Storage::Written);
    PER_NEW(Zi, "字", V::Name, Storage::Written);
    PER(Person, Story, 0, kLastPerson, "列传", V::Number);
    PER(Person, Face, 0, kLastPerson, "头像", V::Number);
    // Fields that end at kLastMain cover the main persons only; records after that do not hold
    // them.
    PER(Person, Tongshuai, 0, kLastMain, "统率", V::Number);
    PER(Person, Wuli, 0, kLastMain, "武力", V::Number);
    PER(Person, Zhili, 0, kLastMain, "智力", V::Number);
    PER(Person, Zhengzhi, 0, kLastMain, "政治", V::Number);
    PER(Person, Meili, 0, kLastMain, "魅力", V::Number);
    PER(Person, Xiangxing, 0, kLastPerson, "相性", V::Number);
    PER(Person, Shengwang, 0, kLastMain, "声望", V::Number);
    PER(Person, EnterYear, 0, kLastPerson, "登场", V::Number);
    PER(Person, BornYear, 0, kLastPerson, "生年", V::Number);
    PER(Person, DeadYear, 0, kLastMain, "卒年", V::Number);
    PER(Person, Enter, 0, kLastPerson, "出场", V::Appearance);
    PER(Person, Live, 0, kLastPerson, "生死", V::LifeState);
    PER(Person, Gender, 0, kLastPerson, "性别", V::Gender);
    PER(Person, Group, 0, kLastMain, "所属军团", V::Corps);
    PER(Person, CurCity, 0, kLastPerson, "所在城市", V::CityUnknown);
    PER(Person, HomeCity, 0, kLastPerson, "自宅城市", V::CityUnknown);
    PER(Person, Degree, 0, kLastMain, "身份", V::Rank);
    PER(Person, Gongji, 0, kLastMain, "功绩", V::Number);
    PER(Person, Shiguan, 0, kLastMain, "仕官起始", V::Number);
    PER(Person, Zhongcheng, 0, kLastMain, "忠诚", V::Number);
    PER(Person, Family, 0, kLastPerson, "家族", V::Person);
    PER(Person, Father, 0, kLastPerson, "父亲", V::Person);
    PER(Person, Mother, 0, kLastPerson, "母亲", V::Person);
    PER(Person, Another, 0, kLastPerson, "配偶", V::Person);
    PER(Person, Brother, 0, kLastMain, "兄弟", V::Person);
    PER(Person, Enemy, 0, kLastMain, "仇人", V::Person);
    PER(Person, Friend, 0, kLastPerson, "亲密度", V::Number);
    {
        // Each row is one byte of Skills. The column gives the mask 0x80 >> column. Example:
        // [0][7] "农业" gets mask 0x01 and the name "Skills.S07"; [5][6] "仙人" gets 0x02. Byte 5's
        // remaining bits make up 0xFC.
        static const char* const kSkillNames[6][8] = {
            {"突击", "训练", "征兵", "治安", "修改", "技术", "商业", "农业"},
            {"足止", "同讨", "隐密", "奇袭", "鼓舞", "镇静", "一齐", "火矢"},
            {"气炎", "气合", "回复", "石阵", "地理", "天文", "混乱", "引诱"},
            {"扬足", "反论", "抗弁", "威压", "螺旋", "三段", "弹返", "受返"},
            {"酒豪", "间谍", "提督", "名士", "军师", "面骂", "挑拨", "论破"},
            {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "仙人", "医者"}};
        const std::size_t row = sizeof(SaveImage::Skills[0]);
        for (int byte = 0; byte < 6; ++byte)
            for (int bit = 7; bit >= 0; --bit) {  // the page's order: lowest bit first
                if (!kSkillNames[byte][bit]) continue;
                // The generated name joins the byte and the column, so each skill has its own name
                // for findField.
                b.part(RecordKind::Person, keep("Skills.S" + std::to_string(byte) + std::to_string(bit)), "Skills",
                       keep(std::string("特技·") + kSkillNames[byte][bit]), V::Bit, 0, kLastMain,
                       offsetof(SaveImage, Skills), row, std::size_t(byte), 1, std::uint8_t(0x80 >> bit));
            }
        // Byte 5's six unnamed bits still reach the file.
        b.part(RecordKind::Person, "Skills.rest", "Skills", "特技·其它位", V::Number, 0, kLastMain,
               offsetof(SaveImage, Skills), row, 5, 1, 0xFC);
    }
    PER(Person, Bingzhong, 0, kLastPerson, "私兵·兵种", V::TroopKind);
    PER(Person, Bingshu, 0, kLastPerson, "私兵·数量", V::Number);
    PER(Person, Jingyan, 0, kLastPerson, "私兵·经验", V::Number);
    PER(Person, Shiqi, 0, kLastPerson, "私兵·士气", V::Number);
    PER(Person, Weapons, 0, kLastPerson, "私兵·兵器", V::Weapons);
    // Misc12 is not a new-person member, so it uses arrayBase 0 and covers the main persons.
    b.per<decltype(SaveImage::Misc12)>(RecordKind::Person, "Misc12", "未显示数据(12字节)", V::Bytes, 0, kLastMain,
                                       offsetof(SaveImage, Misc12), 0, Storage::LoadOnly);
    PER_NEW(Tail11, "未显示数据(11字节)", V::Bytes, Storage::Written);
    PER_NEW(Tail153, "未显示数据(153字节)", V::Bytes, Storage::Written);

    // ---- forces ----
    const int lastForce = kForceCount - 1;
    PER(Force, ForceDegree, 0, lastForce, "官位", V::Title);
    PER(Force, ForceName, 0, lastForce, "国号", V::Country);
    PER(Force, ForceHost, 0, lastForce, "从属于", V::Force);
    PER(Force, ForceOutCast, 0, lastForce, "放浪", V::Wandering);
    PER(Force, ForceMark, 0, lastForce, "存在", V::Exists);
    PER(Force, ForceNo, 0, lastForce, "编号", V::Number);
    // A force's row has one byte for each force g, and target g records which force the byte is
    // about. Example: Relation[3] for force 5 is at offsetof(Relation) + 5 * row size + 3.
    for (int g = 0; g < kForceCount; ++g)
        b.part(RecordKind::Force, keep("Relation[" + std::to_string(g) + "]"), "Relation", "友好", V::Number, 0,
               lastForce, offsetof(SaveImage, Relation), sizeof(SaveImage::Relation[0]), std::size_t(g), 1, 0, g);
    // Force g is bit g % 8 of byte g / 8. Example: g = 10 is byte 1, mask 0x04.
    for (int g = 0; g < kForceCount; ++g)
        b.part(RecordKind::Force, keep("AllyMask[" + std::to_string(g) + "]"), "AllyMask", "同盟", V::Bit, 0,
               lastForce, offsetof(SaveImage, AllyMask), sizeof(SaveImage::AllyMask[0]), std::size_t(g / 8), 1,
               std::uint8_t(1u << (g % 8)), g);
    // Bits 50..55 stand for no force, but the file keeps them.
    b.part(RecordKind::Force, "AllyMask.rest", "AllyMask", "同盟·其它位", V::Number, 0, lastForce,
           offsetof(SaveImage, AllyMask), sizeof(SaveImage::AllyMask[0]), 6, 1, 0xFC);

    // ---- corps ----
    const int lastCorps = kCorpsCount - 1;
    PER(Corps, GroupForce, 0, lastCorps, "所属", V::Force);
    PER(Corps, GroupLeader, 0, lastCorps, "军团长", V::Person);
    PER(Corps, GroupGuide, 0, lastCorps, "方针", V::CorpsPolicy);
    PER(Corps, GroupAim, 0, lastCorps, "目标", V::CorpsTarget);
    PER(Corps, GroupNo, 0, lastCorps, "军团序号", V::Number);

    // ---- cities ----
    const int lastCity = kCityCount - 1;
    PER(City, CityMoney, 0, lastCity, "金钱", V::Money);
    PER(City, CityFood, 0, lastCity, "兵粮", V::Money);
    PER(City, CityAgr, 0, lastCity, "农业", V::Number);
    PER(City, CityCom, 0, lastCity, "商业", V::Number);
    PER(City, CityTec, 0, lastCity, "技术", V::Number);
    PER(City, CityDef, 0, lastCity, "防御", V::Number);
    PER(City, CityMaxDef, 0, lastCity, "防御上限", V::Number);
    PER(City, CityPol, 0, lastCity, "治安", V::Number);
    PER(City, CityPop, 0, lastCity, "人口(百)", V::Number);
    PER(City, CitySize, 0, lastCity, "规模", V::CitySize);
    PER(City, CityGroup, 0, lastCity, "军团", V::Corps);
    PER(City, CityMayor, 0, lastCity, "太守", V::Person);
    PER(City, CityGui, 0, lastCity, "都市方针", V::CityPolicy);
    PER(City, CityAim, 0, lastCity, "目标都市", V::City);
    PER(City, CityAAim, 0, lastCity, "农业目标", V::Number);
    PER(City, CityCAim, 0, lastCity, "商业目标", V::Number);
    PER(City, CityTAim, 0, lastCity, "技术目标", V::Number);
    PER(City, CityDAim, 0, lastCity, "防御目标", V::Number);

    // ---- troops ----
    const int lastTroop = kTroopCount - 1;
    PER(Troop, ArmyBingzhong, 0, lastTroop, "兵种", V::TroopKind);
    PER(Troop, ArmyBingshu, 0, lastTroop, "兵数", V::Number);
    PER(Troop, ArmyShiqi, 0, lastTroop, "士气", V::Number);
    PER(Troop, ArmyJingyan, 0, lastTroop, "经验", V::Number);
    PER(Troop, ArmyWeapons, 0, lastTroop, "兵器", V::Weapons);
    PER(Troop, ArmyOwner, 0, lastTroop, "所属将领", V::Person);

    // ---- field units ----
    PER(Unit, ArmyLeader, 0, kLastPerson, "将领", V::Person);
    PER(Unit, ArmyX, 0, kLastPerson, "坐标X", V::Number);
    PER(Unit, ArmyY, 0, kLastPerson, "坐标Y", V::Number);
    PER(Unit, ArmyStartX, 0, kLastPerson, "出发X", V::Number);
    PER(Unit, ArmyMoney, 0, kLastPerson, "金钱", V::Money);
    PER(Unit, ArmyFood, 0, kLastPerson, "兵粮", V::Money);
    PER(Unit, ArmyStartY, 0, kLastPerson, "出发Y", V::Number);
    PER(Unit, ArmyCity, 0, kLastPerson, "城市", V::CityUnknown);

    // ---- treasures ----
    const int lastItem = kItemCount - 1;
    PER(Item, ItemImage, 0, lastItem, "图像", V::Number);
    PER(Item, ItemSort, 0, lastItem, "种类", V::TreasureKind);
    PER(Item, ItemAdd, 0, lastItem, "增加能力", V::Number);
    PER(Item, ItemValue, 0, lastItem, "价值", V::Number);
    PER(Item, ItemOwner, 0, lastItem, "拥有者", V::Person);

    // ---- forts ----
    const int lastFort = kFortCount - 1;
    PER(Fort, FortGroup, 0, lastFort, "所属", V::Corps);
    PER(Fort, FortSort, 0, lastFort, "设施", V::Facility);
    PER(Fort, FortDef, 0, lastFort, "防御", V::Number);
    PER(Fort, FortMaxDef, 0, lastFort, "最大防御", V::Number);

    // ---- the game state, in the order of the player page ----
    SCALAR(Player, "武将", V::Person);
    SCALAR(Money, "金钱", V::Number);
    SCALAR(ChenQing, "陈情", V::Number);
    SCALAR(ElapsedTime, "时间", V::Date);
    {
        static const char* const kExp[13] = {"农业", "商业", "修改", "计谋", "谍报", "技术", "治安",
                                              "仙术", "酒盛", "弓兵", "步兵", "骑兵", "水战"};
        // Each entry is read as a uint16_t at Exp plus i elements, so every experience value has
        // its own field.
        for (int i = 0; i < 13; ++i)
            b.scalar<std::uint16_t>(keep("Exp[" + std::to_string(i) + "]"), "Exp",
                                    keep(std::string("经验·") + kExp[i]), V::Number,
                                    offsetof(SaveImage, Exp) + sizeof(SaveImage::Exp[0]) * std::size_t(i));
    }
    SCALAR(BatHuishu, "战斗·回数", V::Number);
    SCALAR(BatShengli, "战斗·胜利", V::Number);
    SCALAR(BatLiansheng, "战斗·连胜", V::Number);
    SCALAR(FitHuishu, "一骑·回数", V::Number);
    SCALAR(FitShengli, "一骑·胜利", V::Number);
    SCALAR(FitLiansheng, "一骑·连胜", V::Number);
    SCALAR(QurHuishu, "舌战·回数", V::Number);
    SCALAR(QurShengli, "舌战·胜利", V::Number);
    SCALAR(QurLiansheng, "舌战·连胜", V::Number);
    SCALAR(SpyFlag, "所有城市置入间谍", V::YesNo, Storage::EditorOnly);
    SCALAR(StartYear, "剧本开始·年", V::Number, Storage::LoadOnly);
    SCALAR(StartMonth, "剧本开始·月", V::Number, Storage::LoadOnly);
    SCALAR(StartDay, "剧本开始·日", V::Number, Storage::LoadOnly);

    Catalog c;
    c.fields = std::move(b.fields);
    // Kinds were added in order; note where each one starts.
    std::size_t i = 0;
    // A kind with no fields gets an empty slice. A field placed outside its kind's run would cut
    // the runs short.
    for (int k = 0; k < kRecordKindCount; ++k) {
        c.begin[std::size_t(k)] = i;
        while (i < c.fields.size() && int(c.fields[i].kind) == k) ++i;
    }
    c.begin[kRecordKindCount] = c.fields.size();
    return c;
}

#undef PER
#undef PER_NEW
#undef SCALAR

const Catalog& catalog() {
    // The table is built once, on the first call; a function-local static is initialised only
    // once, even with several threads.
    static const Catalog c = build();
    return c;
}

}  // namespace

std::span<const Field> fieldCatalog() { return catalog().fields; }

// The slice follows build order, which is the order of the kind's page.
std::span<const Field> fieldsOf(RecordKind kind) {
    const Catalog& c = catalog();
    const auto k = std::size_t(kind);
    return std::span<const Field>(c.fields).subspan(c.begin[k], c.begin[k + 1] - c.begin[k]);
}

int recordCount(RecordKind kind) {
    switch (kind) {
    case RecordKind::Person: return kPersonCount;
    case RecordKind::Force: return kForceCount;
    case RecordKind::Corps: return kCorpsCount;
    case RecordKind::City: return kCityCount;
    case RecordKind::Troop: return kTroopCount;
    case RecordKind::Unit: return kPersonCount;
    case RecordKind::Item: return kItemCount;
    case RecordKind::Fort: return kFortCount;
    case RecordKind::Game: return 1;
    }
    // This is reached only for a value outside the enum; it gives 0 records.
    return 0;
}

const char* kindLabel(RecordKind kind) {
    // QT_TRANSLATE_NOOP marks each label for extraction under the context "text" and returns it
    // unchanged; shownKindLabel translates it. The array is indexed by enum value, so its order
    // must match RecordKind.
    static const char* const kLabels[kRecordKindCount] = {
        QT_TRANSLATE_NOOP("text", "武将"), QT_TRANSLATE_NOOP("text", "势力"), QT_TRANSLATE_NOOP("text", "军团"),
        QT_TRANSLATE_NOOP("text", "城市"), QT_TRANSLATE_NOOP("text", "军势"), QT_TRANSLATE_NOOP("text", "部队"),
        QT_TRANSLATE_NOOP("text", "宝物"), QT_TRANSLATE_NOOP("text", "地域"), QT_TRANSLATE_NOOP("text", "游戏")};
    return kLabels[std::size_t(kind)];
}

const char* shownKindLabel(RecordKind kind) { return text::tr(kindLabel(kind)); }

const char* kindName(RecordKind kind) {
    static const char* const kNames[kRecordKindCount] = {"persons", "forces", "corps", "cities", "troops",
                                                         "units",   "items",  "forts", "game"};
    return kNames[std::size_t(kind)];
}

const Field* findField(const std::string& name) {
    // A linear search over all fields, generated names included. It returns the first field with
    // that name, or nullptr.
    for (const Field& f : fieldCatalog())
        if (name == f.name) return &f;
    return nullptr;
}

const std::uint8_t* fieldBytes(const SaveImage& img, const Field& f, int record) {
    // There is no range check here: callers keep record within first..last, as holdsRecord checks.
    // Example: for a PER_NEW field, record kNewPersonFirst is at offset itself.
    return reinterpret_cast<const std::uint8_t*>(&img) + f.offset + std::size_t(record - f.first) * f.stride;
}

std::int64_t readField(const SaveImage& img, const Field& f, int record) {
    const std::uint8_t* p = fieldBytes(img, f, record);
    switch (f.width) {
    case 1: {
        // The mask is applied in place and the bits are not shifted down. Example: AllyMask.rest
        // reads a multiple of 4 from 0 to 0xFC.
        const std::uint8_t v = f.mask ? std::uint8_t(p[0] & f.mask) : p[0];
        return f.isSigned ? std::int64_t(std::int8_t(v)) : std::int64_t(v);
    }
    case 2: {
        std::uint16_t v;
        // memcpy reads from any alignment and in the machine's byte order. Widths other than 1, 2
        // and 4 (byte rows) read as 0.
        std::memcpy(&v, p, 2);
        return f.isSigned ? std::int64_t(std::int16_t(v)) : std::int64_t(v);
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return f.isSigned ? std::int64_t(std::int32_t(v)) : std::int64_t(v);
    }
    default:
        return 0;
    }
}

bool sameValue(const SaveImage& a, const SaveImage& b, const Field& f, int record) {
    const std::uint8_t* pa = fieldBytes(a, f, record);
    const std::uint8_t* pb = fieldBytes(b, f, record);
    // A masked field compares only its own bits. Any other field, byte rows included, compares all
    // width bytes.
    if (f.mask) return ((pa[0] ^ pb[0]) & f.mask) == 0;
    return std::memcmp(pa, pb, f.width) == 0;
}

ValueRange acceptedRange(const Field& f) {
    // This is what may be entered, from the signed minimum to the unsigned maximum, so the same
    // bits can be typed either way. Example: a 1-byte field accepts -128..255, and both -1 and 255
    // store 0xFF.
    if (f.value == ValueKind::Money || (f.width == 4 && f.isSigned)) return {INT32_MIN, INT32_MAX};
    const int bits = 8 * f.width;
    return {-(std::int64_t(1) << (bits - 1)), (std::int64_t(1) << bits) - 1};
}

ValueRange heldRange(const Field& f) {
    // This is what a read can give back. Example: an unsigned 1-byte field gives 0..255, and a
    // signed 2-byte field gives -32768..32767.
    if (f.mask) return {0, f.mask};
    if (f.value == ValueKind::Money) return {INT32_MIN, INT32_MAX};
    const int bits = 8 * f.width;
    if (f.isSigned) return {-(std::int64_t(1) << (bits - 1)), (std::int64_t(1) << (bits - 1)) - 1};
    return {0, (std::int64_t(1) << bits) - 1};
}

bool fitsField(const Field& f, int record, std::int64_t v) {
    // Masked fields and byte rows never fit here, whatever the value.
    return !f.mask && (f.width == 1 || f.width == 2 || f.width == 4) && holdsRecord(f, record) &&
           acceptedRange(f).contains(v);
}

bool writeField(SaveImage& img, const Field& f, int record, std::int64_t v) {
    if (!holdsRecord(f, record)) return false;
    auto* p = const_cast<std::uint8_t*>(fieldBytes(img, f, record));
    if (f.mask) {
        // A Bit field sets every mask bit for any nonzero v. Other masked fields take v & mask in
        // place, unshifted, leaving the byte's other bits as they were.
        const std::uint8_t bits = f.value == ValueKind::Bit ? (v ? f.mask : 0) : std::uint8_t(v & f.mask);
        const auto now = std::uint8_t((p[0] & ~f.mask) | bits);
        const bool changed = now != p[0];
        p[0] = now;
        return changed;
    }
    // The image holds numbers in the machine's order: store through the same types readField reads.
    const auto u = static_cast<std::uint64_t>(v);
    std::uint8_t native[4];
    switch (f.width) {
    case 1: native[0] = std::uint8_t(u); break;
    case 2: {
        const auto x = std::uint16_t(u);
        std::memcpy(native, &x, 2);
        break;
    }
    case 4: {
        const auto x = std::uint32_t(u);
        std::memcpy(native, &x, 4);
        break;
    }
    default: return false;
    }
    // The return value says whether the bytes changed, not just whether the write happened.
    const bool changed = std::memcmp(p, native, f.width) != 0;
    std::memcpy(p, native, f.width);
    return changed;
}

bool copyField(SaveImage& to, const SaveImage& from, const Field& f, int record) {
    if (!holdsRecord(f, record)) return false;
    // Numbers and masked bits go through readField and writeField, so only the masked bits of the
    // target byte change.
    if (f.mask || f.width <= 4) return writeField(to, f, record, readField(from, f, record));
    auto* p = const_cast<std::uint8_t*>(fieldBytes(to, f, record));
    const std::uint8_t* q = fieldBytes(from, f, record);
    const bool changed = std::memcmp(p, q, f.width) != 0;
    // Byte rows are copied raw. memmove also allows `to` and `from` to be the same image.
    std::memmove(p, q, f.width);
    return changed;
}

namespace {

// For each byte of a SaveImage, the record whose field holds it: kind in the
// high half, record in the low half; kNoRecord where no field does.
constexpr std::uint32_t kNoRecord = 0xFFFFFFFFu;

const std::vector<std::uint32_t>& recordOfByte() {
    static const std::vector<std::uint32_t> table = [] {
        // Each byte starts as kNoRecord. A field's bytes get kind << 16 | record, which assumes
        // record numbers below 65536. Where fields share a byte, as skill bits do, the later
        // field's entry stays.
        std::vector<std::uint32_t> t(sizeof(SaveImage), kNoRecord);
        for (const Field& f : fieldCatalog())
            for (int r = f.first; r <= f.last; ++r) {
                const std::size_t at = f.offset + std::size_t(r - f.first) * f.stride;
                // A field that would reach past the image is cut off at its end.
                for (std::size_t i = 0; i < f.width && at + i < t.size(); ++i)
                    t[at + i] = std::uint32_t(f.kind) << 16 | std::uint32_t(r);
            }
        return t;
    }();
    return table;
}

}  // namespace

void markRecordsInBytes(std::size_t offset, std::size_t length, RecordMarks& marks) {
    const std::vector<std::uint32_t>& table = recordOfByte();
    // The range is clipped to the image's size. Bytes that no field covers are skipped.
    const std::size_t end = std::min(table.size(), offset + length);
    for (std::size_t i = offset; i < end; ++i) {
        const std::uint32_t v = table[i];
        if (v == kNoRecord) continue;
        std::vector<bool>& kind = marks[v >> 16];
        // A kind's vector is sized to recordCount the first time one of its records is marked.
        // Example: a change inside city 3's CityMoney sets marks[City][3].
        if (kind.empty()) kind.resize(std::size_t(recordCount(RecordKind(v >> 16))));
        const std::size_t r = v & 0xFFFF;
        if (r < kind.size()) kind[r] = true;
    }
}
