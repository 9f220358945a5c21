// The save file engine: every field at its position and width, nothing else
// moved, and files that cannot be trusted refused without touching anything.
// The field map below is written out independently of the editor's walk.
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "save/SaveWalk.h"
#include "text/Jislib.h"

// Registers SaveIoStatus with Qt's meta-type system, so the data-driven slots can use it as a
// QTest column and read it back with QFETCH.
Q_DECLARE_METATYPE(SaveIoStatus)

namespace {

using Bytes = std::vector<std::uint8_t>;

// A Field is one value of a record: width bytes, little-endian, at byte rel of the record. get and
// set take the entity number of the record and reach the matching SaveImage member.
struct Field {
    int rel;
    int width;
    // The walk test expects read-only fields marked 2, not 1. The save test changes them in the
    // image but still expects their bytes in the file to stay as they were.
    bool written;  // false: read on load, never written
    // Returns the member's value widened to 32 bits without sign extension, so it can be compared
    // directly with readLe.
    std::function<std::uint32_t(const SaveImage&, int)> get;
    std::function<void(SaveImage&, int, std::uint32_t)> set;
};
using Fields = std::vector<Field>;

// A Block is count records, each stride bytes long, starting at absolute offset. Record i belongs
// to entity first + i.
struct Block {
    const char* name;
    std::size_t offset;
    int count;
    int stride;
    int first;  // entity number of record 0
    Fields fields;
};

// Converts through the unsigned type of the same size. A signed 16-bit -1 therefore becomes
// 0xFFFF, as readLe would return, rather than 0xFFFFFFFF.
template <class T>
std::uint32_t raw(T v) { return std::uint32_t(std::make_unsigned_t<T>(v)); }
// Truncates to T's width through its unsigned type. For example, 0x1FFFF stored into a 16-bit
// member becomes 0xFFFF.
template <class T>
T cooked(std::uint32_t v) { return T(std::make_unsigned_t<T>(v)); }

// Element e - base of an array member.
template <class T, std::size_t N>
Fields A(T (SaveImage::*m)[N], int rel, int base = 0) {
    // The width comes from sizeof(T). base turns the entity number into an array index: with base
    // 650, entity 700 uses element 50.
    return {{rel, int(sizeof(T)), true,
             [=](const SaveImage& img, int e) { return raw((img.*m)[e - base]); },
             [=](SaveImage& img, int e, std::uint32_t v) { (img.*m)[e - base] = cooked<T>(v); }}};
}
// A byte row of an array member, one field per byte.
template <std::size_t N, std::size_t M>
Fields Row(std::uint8_t (SaveImage::*m)[N][M], int rel, int base = 0, bool written = true) {
    // Produces M one-byte fields at rel, rel+1, …, rel+M-1. Every byte of the row is checked and
    // changed on its own, so a byte that is shifted or swapped is caught.
    Fields out;
    for (int k = 0; k < int(M); ++k)
        out.push_back({rel + k, 1, written,
                       [=](const SaveImage& img, int e) { return raw((img.*m)[e - base][k]); },
                       [=](SaveImage& img, int e, std::uint32_t v) { (img.*m)[e - base][k] = std::uint8_t(v); }});
    return out;
}
// Field of a scalar member. The entity number is ignored because the block has a single record.
template <class T>
Fields S(T SaveImage::*m, int rel, bool written = true) {
    return {{rel, int(sizeof(T)), written, [=](const SaveImage& img, int) { return raw(img.*m); },
             [=](SaveImage& img, int, std::uint32_t v) { img.*m = cooked<T>(v); }}};
}
// Element i of Exp as a 2-byte field. The index is fixed rather than taken from the entity,
// because the Exp slots are scattered through the player record.
Fields ExpAt(int i, int rel) {
    return {{rel, 2, true, [=](const SaveImage& img, int) { return raw(img.Exp[i]); },
             [=](SaveImage& img, int, std::uint32_t v) { img.Exp[i] = std::uint16_t(v); }}};
}
// Joins field lists in the order given. Order matters only for the sequence of values the save
// test draws.
Fields cat(std::initializer_list<Fields> parts) {
    Fields out;
    for (const Fields& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Bytes +0..+65, the same in the 87- and 285-byte person records.
Fields personCore() {
    using I = SaveImage;
    // Shared by both person blocks. Both use base 0, so a person's Group lives at Group[entity]
    // whichever block holds it. Misc12 is marked read-only.
    return cat({A(&I::Group, 2), A(&I::CurCity, 3), A(&I::Enter, 4), A(&I::HomeCity, 5), A(&I::Story, 6),
                A(&I::Face, 8), A(&I::Gender, 10), A(&I::EnterYear, 11), A(&I::BornYear, 13),
                A(&I::DeadYear, 15), A(&I::Live, 18), A(&I::Degree, 19), A(&I::Family, 20), A(&I::Father, 22),
                A(&I::Mother, 24), A(&I::Another, 26), A(&I::Shiguan, 28), A(&I::Zhongcheng, 32),
                A(&I::Gongji, 33), A(&I::Shengwang, 35), A(&I::Tongshuai, 37), A(&I::Wuli, 38),
                A(&I::Zhili, 39), A(&I::Zhengzhi, 40), A(&I::Meili, 41), A(&I::Xiangxing, 42),
                A(&I::Brother, 44), A(&I::Enemy, 46), Row(&I::Misc12, 48, 0, false), Row(&I::Skills, 60)});
}

// Built once and kept for the whole run. Many blocks abut exactly, for example forces 1024 + 50·66
// = 4324 = corps, and persons 59677 + 650·87 = 116227 = new persons. Entity numbers run 0–649,
// 650–759 and 760–831 across the three person blocks, 832 in all.
const std::vector<Block>& fieldMap() {
    using I = SaveImage;
    static const std::vector<Block> blocks = {
        {"date", 18, 1, 4, 0, cat({S(&I::StartYear, 0, false), S(&I::StartMonth, 2, false), S(&I::StartDay, 3, false)})},
        {"elapsed", 75, 1, 4, 0, S(&I::ElapsedTime, 0)},
        {"forces", 1024, 50, 66, 0,
         cat({A(&I::ForceNo, 1), A(&I::ForceDegree, 2), A(&I::ForceName, 3), A(&I::ForceHost, 4),
              A(&I::ForceOutCast, 5), A(&I::ForceMark, 6), Row(&I::AllyMask, 8), Row(&I::Relation, 15)})},
        {"corps", 4324, 50, 11, 0,
         cat({A(&I::GroupForce, 1), A(&I::GroupNo, 2), A(&I::GroupLeader, 3), A(&I::GroupGuide, 5),
              A(&I::GroupAim, 6)})},
        {"private troops", 4874, 832, 12, 0,
         cat({A(&I::Bingzhong, 2), A(&I::Bingshu, 3), A(&I::Jingyan, 5), A(&I::Shiqi, 7), A(&I::Weapons, 8)})},
        {"troops", 18218, 2250, 14, 0,
         cat({A(&I::ArmyOwner, 2), A(&I::ArmyBingzhong, 4), A(&I::ArmyBingshu, 5), A(&I::ArmyJingyan, 7),
              A(&I::ArmyShiqi, 9), A(&I::ArmyWeapons, 10)})},
        {"cities", 49718, 50, 184, 0,
         cat({A(&I::CitySize, 1), A(&I::CityGroup, 2), A(&I::CityMayor, 3), A(&I::CityPop, 5),
              A(&I::CityMoney, 7), A(&I::CityFood, 11), A(&I::CityAgr, 15), A(&I::CityCom, 17),
              A(&I::CityTec, 19), A(&I::CityDef, 21), A(&I::CityMaxDef, 23), A(&I::CityPol, 25),
              A(&I::CityGui, 29), A(&I::CityAim, 30), A(&I::CityAAim, 32), A(&I::CityCAim, 34),
              A(&I::CityTAim, 36), A(&I::CityDAim, 38)})},
        {"forts", 58918, 69, 11, 0,
         cat({A(&I::FortSort, 1), A(&I::FortGroup, 2), A(&I::FortDef, 3), A(&I::FortMaxDef, 5)})},
        {"persons", 59677, 650, 87, 0, personCore()},
        {"new persons", 116227, 110, 285, 650,
         cat({personCore(), Row(&I::Xing, 106, 650), Row(&I::Ming, 111, 650), Row(&I::Zi, 116, 650),
              Row(&I::Tail11, 121, 650), Row(&I::Tail153, 132, 650)})},
        {"short persons", 147577, 72, 31, 760,
         cat({A(&I::CurCity, 2), A(&I::Enter, 3), A(&I::HomeCity, 4), A(&I::Face, 5), A(&I::Story, 7),
              A(&I::Gender, 9), A(&I::EnterYear, 10), A(&I::BornYear, 12), A(&I::Live, 14), A(&I::Family, 15),
              A(&I::Father, 17), A(&I::Mother, 19), A(&I::Another, 21), A(&I::Xiangxing, 23)})},
        {"units", 190577, 832, 66, 0,
         cat({A(&I::ArmyLeader, 2), A(&I::ArmyCity, 4), A(&I::ArmyMoney, 5), A(&I::ArmyFood, 9),
              A(&I::ArmyStartX, 52), A(&I::ArmyStartY, 54), A(&I::ArmyX, 56), A(&I::ArmyY, 58)})},
        {"items", 270437, 200, 12, 0,
         cat({A(&I::ItemSort, 1), A(&I::ItemAdd, 2), A(&I::ItemValue, 3), A(&I::ItemOwner, 4),
              A(&I::ItemImage, 10)})},
        {"player", 272837, 1, 93, 0,
         cat({S(&I::Player, 0), S(&I::Money, 2), S(&I::ChenQing, 14), ExpAt(0, 15), ExpAt(1, 17), ExpAt(2, 19),
              ExpAt(3, 21), ExpAt(4, 23), ExpAt(5, 25), ExpAt(6, 27), ExpAt(7, 29), S(&I::BatHuishu, 31),
              S(&I::BatShengli, 35), S(&I::BatLiansheng, 39), S(&I::FitHuishu, 51), S(&I::FitShengli, 55),
              S(&I::FitLiansheng, 59), S(&I::QurHuishu, 67), S(&I::QurShengli, 71), S(&I::QurLiansheng, 75),
              ExpAt(8, 83), ExpAt(9, 85), ExpAt(10, 87), ExpAt(11, 89), ExpAt(12, 91)})},
        {"friends", 273140, 832, 1, 0, A(&I::Friend, 0)},
    };
    return blocks;
}

// Calls fn(block, record's entity number, field, absolute offset) for every field of the map.
template <class Fn>
void forEachField(Fn fn) {
    // Absolute offset = block offset + record index × stride + field offset. For Tongshuai of
    // person 17 that is 59677 + 17·87 + 37 = 61193.
    for (const Block& b : fieldMap())
        for (int i = 0; i < b.count; ++i)
            for (const Field& f : b.fields) fn(b, b.first + i, f, b.offset + std::size_t(i) * b.stride + f.rel);
}

// Reads width bytes, lowest first. The bytes 0x34 0x12 with width 2 give 0x1234. Callers stay
// within widths 1–4.
std::uint32_t readLe(const Bytes& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i) v |= std::uint32_t(b[at + i]) << (8 * i);
    return v;
}
// Stores the low width bytes of v, lowest first. Higher bits are dropped.
void writeLe(Bytes& b, std::size_t at, int width, std::uint32_t v) {
    for (int i = 0; i < width; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}
// Width 4 is special-cased because shifting 1u by 32 is undefined. Width 2 gives (1 << 16) - 1 =
// 0xFFFF.
std::uint32_t mask(int width) { return width == 4 ? 0xFFFFFFFFu : (1u << (8 * width)) - 1; }

// A linear congruential sequence, so the same seed always gives the same bytes and any failure can
// be repeated. Each byte comes from the top 8 bits of the state, whose low bits repeat quickly.
Bytes noiseBytes(std::size_t n, std::uint32_t seed) {
    Bytes b(n);
    std::uint32_t x = seed;
    for (auto& c : b) {
        x = x * 1664525u + 1013904223u;
        c = std::uint8_t(x >> 24);
    }
    return b;
}

// The offset of the first difference, or -1.
long firstDifference(const Bytes& a, const Bytes& b) {
    // When the sizes differ, this returns the length of the shorter one, so a truncated or grown
    // file counts as a difference even if its common prefix matches.
    if (a.size() != b.size()) return long(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return long(i);
    return -1;
}

// Records which bytes the editor's walk visits, and whether its blocks end where they should.
struct Probe {
    // One entry per byte of the minimum-size save. Bytes the walk never touches stay 0.
    Bytes map = Bytes(std::size_t(kSaveMinSize), 0);  // 0 untouched, 1 field, 2 read only
    // Cursor advanced by skip and mark. seek jumps to a block's absolute start.
    std::size_t pos = 0;
    QStringList errors;
    void seek(std::size_t o) { pos = o; }
    void skip(std::size_t n) { pos += n; }
    // Called by the walk at each block's expected end. It reports a block whose fields add up to a
    // different length than its records.
    void end(std::size_t o) {
        if (pos != o) errors << QStringLiteral("block ends at %1, not %2").arg(pos).arg(o);
    }
    // Marks n bytes from pos and moves pos past them. A byte already marked, or one beyond the
    // map, is reported as an error instead of being overwritten.
    void mark(std::size_t n, std::uint8_t kind) {
        for (std::size_t i = 0; i < n; ++i, ++pos) {
            if (pos >= map.size() || map[pos]) errors << QStringLiteral("byte %1 visited twice or outside").arg(pos);
            else map[pos] = kind;
        }
    }
    // The width comes from the member's own type, so a member whose size differs from the map's
    // width shows up as a mismatch.
    template <class T>
    void field(T&) { mark(sizeof(T), 1); }
    template <class T>
    void loadOnly(T&) { mark(sizeof(T), 2); }
    void bytes(std::uint8_t*, std::size_t n) { mark(n, 1); }
};

// Loads a fresh image straight from memory, without going through a file.
std::unique_ptr<SaveImage> imageOf(const Bytes& b) {
    auto img = std::make_unique<SaveImage>();
    loadImageFromBytes(b.data(), *img);
    return img;
}

// Compares every byte of the object, padding included. This is reliable only because the reference
// copy in refusedLoadLeavesImageUntouched is made with memcpy.
bool sameImage(const SaveImage& a, const SaveImage& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

// All files are created inside dir_, one temporary folder shared by every slot and data row, so
// each row clears its file name before use.
class SaveTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::filesystem::path path(const char* name) const { return std::filesystem::path(dir_.path().toStdString()) / name; }

private slots:
    // Walks a zeroed image with the Probe and builds the expected map from fieldMap alone. The two
    // must agree byte for byte: same positions, same widths, same written or read-only kind, and
    // no extra bytes.
    void walkVisitsExactlyTheFieldMap() {
        Probe probe;
        auto img = std::make_unique<SaveImage>();
        savewalk::walkSave(probe, *img);
        // Only the first five walk errors are printed.
        QVERIFY2(probe.errors.isEmpty(), qPrintable(probe.errors.mid(0, 5).join('\n')));
        Bytes expected(std::size_t(kSaveMinSize), 0);
        forEachField([&](const Block&, int, const Field& f, std::size_t at) {
            for (int i = 0; i < f.width; ++i) expected[at + i] = f.written ? 1 : 2;
        });
        const long diff = firstDifference(probe.map, expected);
        QVERIFY2(diff < 0, qPrintable(QStringLiteral("walk and map differ at byte %1").arg(diff)));
    }

    // With noise in every byte, a field read from the wrong offset, width or byte order almost
    // surely differs from readLe at its mapped position.
    void loadReadsEveryFieldAtItsPositionAndWidth() {
        const Bytes bytes = noiseBytes(std::size_t(kSaveMinSize), 7);
        auto img = std::make_unique<SaveImage>();
        // Set beforehand so the test proves that loading clears the flag rather than leaving it as
        // it was.
        img->SpyFlag = true;
        loadImageFromBytes(bytes.data(), *img);
        QVERIFY(!img->SpyFlag);
        forEachField([&](const Block& b, int e, const Field& f, std::size_t at) {
            if (f.get(*img, e) != readLe(bytes, at, f.width))
                QFAIL(qPrintable(QStringLiteral("%1: entity %2, byte %3").arg(b.name).arg(e).arg(at)));
        });
    }

    // Every field gets a new value; only the bytes of the written fields may change.
    void saveWritesEveryFieldAtItsPositionAndNothingElse() {
        // Starts from the demo save on disk, then changes every mapped field through the image.
        const auto file = path("Save010.tnh");
        const Bytes before = fixtures::BuildDemoSave();
        QVERIFY(fixtures::WriteBytes(file, before));
        auto img = std::make_unique<SaveImage>();
        QCOMPARE(loadSaveImage(file, *img), SaveIoStatus::Ok);
        Bytes expected = before;
        // Advances a multiplicative sequence per field, so each field gets a different value.
        std::uint32_t n = 0x9E3779B9u;
        forEachField([&](const Block&, int e, const Field& f, std::size_t at) {
            n = n * 2654435761u + 12345u;
            std::uint32_t v = (n ^ (n >> 13)) & mask(f.width);
            // Makes sure every field really changes. For example, a 1-byte field already holding
            // 0x5A would get 0xA5 instead. The expected file thus differs at each written field.
            if (v == readLe(before, at, f.width)) v = ~v & mask(f.width);
            f.set(*img, e, v);
            // Read-only fields are set in the image but left alone in expected, so writing them
            // would show as an unexpected byte.
            if (f.written) writeLe(expected, at, f.width, v);
        });
        QCOMPARE(writeSaveImage(file, *img, false), SaveIoStatus::Ok);
        const Bytes after = fixtures::ReadBytes(file);
        const long diff = firstDifference(after, expected);
        QVERIFY2(diff < 0, qPrintable(QStringLiteral("unexpected byte at %1").arg(diff)));
    }

    // Runs once with the structured demo save and once with pure noise.
    void saveRightAfterLoadChangesNoByte_data() {
        QTest::addColumn<bool>("demo");
        QTest::newRow("demo campaign") << true;
        QTest::newRow("noise") << false;
    }
    void saveRightAfterLoadChangesNoByte() {
        QFETCH(bool, demo);
        const auto file = path("Save011.tnh");
        // The 33 extra noise bytes lie beyond the mapped region, so load-then-save must also keep
        // bytes after the last block.
        const Bytes before = demo ? fixtures::BuildDemoSave() : noiseBytes(std::size_t(kSaveMinSize) + 33, 99);
        QVERIFY(fixtures::WriteBytes(file, before));
        auto img = std::make_unique<SaveImage>();
        QCOMPARE(loadSaveImage(file, *img), SaveIoStatus::Ok);
        QCOMPARE(writeSaveImage(file, *img), SaveIoStatus::Ok);
        // -1L because firstDifference returns long.
        QCOMPARE(firstDifference(fixtures::ReadBytes(file), before), -1L);
    }

    // Literal positions at the edges of the person blocks.
    void personBlockEdges() {
        // Each case changes one member in the image and names the absolute bytes where the change
        // must appear.
        struct Case {
            const char* what;
            std::size_t at;
            int width;
            std::function<void(SaveImage&)> change;
        };
        // The positions are computed by hand: Skills[649][5] is 59677 + 649·87 + 65 = 116205, and
        // Tail153 of entity 759 is 116227 + 109·285 + 152 = 147576, one byte before the
        // short-person block. The Xing literal copies 4 characters plus its terminating zero.
        const Case cases[] = {
            {"last byte of person 649's skills", 116205, 1, [](SaveImage& i) { i.Skills[649][5] ^= 0xFF; }},
            {"Group of person 650 (first 285-byte record)", 116229, 1, [](SaveImage& i) { i.Group[650] ^= 0xFF; }},
            {"Xing of person 700", 116227 + 285 * 50 + 106, 5,
             [](SaveImage& i) { std::memcpy(i.Xing[50], "\x88\xA0\x88\xA1", 5); }},
            {"last byte of person 759's Tail153", 147576, 1, [](SaveImage& i) { i.Tail153[109][152] ^= 0xFF; }},
            {"Face of person 760", 147582, 2, [](SaveImage& i) { i.Face[760] ^= 0xFFFF; }},
            {"Story of person 760", 147584, 2, [](SaveImage& i) { i.Story[760] ^= 0xFFFF; }},
            {"Xiangxing of person 831", 147577 + 31 * 71 + 23, 1, [](SaveImage& i) { i.Xiangxing[831] ^= 0xFF; }},
        };
        // The same demo bytes are reused as the base for every case, and each case loads its own
        // image.
        const Bytes before = fixtures::BuildDemoSave();
        for (const Case& c : cases) {
            auto img = imageOf(before);
            c.change(*img);
            Bytes after = before;
            storeImageToBytes(*img, after.data());
            // Outside the case's bytes nothing may change. Inside, a 1-byte field must change. A
            // wider field is checked as a whole after the loop.
            for (std::size_t i = 0; i < after.size(); ++i) {
                const bool inside = i >= c.at && i < c.at + std::size_t(c.width);
                if (inside ? after[i] == before[i] && c.width == 1 : after[i] != before[i])
                    QFAIL(qPrintable(QStringLiteral("%1: byte %2").arg(c.what).arg(i)));
            }
            // At least one byte of a wider field must differ. A multi-byte value can legitimately
            // keep some of its bytes.
            QVERIFY2(std::memcmp(after.data() + c.at, before.data() + c.at, std::size_t(c.width)) != 0, c.what);
        }
    }

    // The spy block is written only when SpyFlag is set.
    void spyBlockOnlyWhenFlagged_data() {
        QTest::addColumn<bool>("flag");
        QTest::newRow("clear") << false;
        QTest::newRow("set") << true;
    }
    // With the flag clear, storing an unchanged image must leave every byte alone. With the flag
    // set, the only changes are 50 bytes of 3 at 274311 followed by 50 bytes of 255 at 274361.
    void spyBlockOnlyWhenFlagged() {
        QFETCH(bool, flag);
        const Bytes before = fixtures::BuildDemoSave();
        auto img = imageOf(before);
        img->SpyFlag = flag;
        Bytes after = before;
        storeImageToBytes(*img, after.data());
        Bytes expected = before;
        if (flag) {
            std::fill_n(expected.begin() + 274311, 50, std::uint8_t(3));
            std::fill_n(expected.begin() + 274361, 50, std::uint8_t(255));
        }
        QCOMPARE(firstDifference(after, expected), -1L);
    }

    // The size column doubles as a selector: -1 means no file at all, -2 means a folder with the
    // save's name, and 0 or more means the demo save cut to that many bytes.
    void refusedLoadLeavesImageUntouched_data() {
        QTest::addColumn<int>("size");  // -1 missing, -2 a folder
        QTest::addColumn<SaveIoStatus>("status");
        QTest::newRow("missing") << -1 << SaveIoStatus::NotFound;
        QTest::newRow("folder") << -2 << SaveIoStatus::NotRegular;
        QTest::newRow("empty") << 0 << SaveIoStatus::TooShort;
        // One byte below the minimum is the largest size that must still be refused.
        QTest::newRow("one byte short") << int(kSaveMinSize - 1) << SaveIoStatus::TooShort;
    }
    // The image starts full of noise with SpyFlag set. Its byte copy is taken first, so any
    // partial load, or any clearing of the flag, shows up as a difference.
    void refusedLoadLeavesImageUntouched() {
        QFETCH(int, size);
        QFETCH(SaveIoStatus, status);
        // The folder row uses its own name, so a directory left behind cannot affect the file
        // rows.
        const auto file = path(size == -2 ? "folder.tnh" : "Save012.tnh");
        // Removes whatever an earlier row left under this name, since rows share dir_.
        std::filesystem::remove_all(file);
        if (size == -2) std::filesystem::create_directory(file);
        if (size >= 0) {
            Bytes b = fixtures::BuildDemoSave();
            b.resize(std::size_t(size));
            QVERIFY(fixtures::WriteBytes(file, b));
        }
        auto img = imageOf(noiseBytes(std::size_t(kSaveMinSize), 3));
        img->SpyFlag = true;
        auto copy = std::make_unique<SaveImage>();
        std::memcpy(static_cast<void*>(copy.get()), img.get(), sizeof(SaveImage));
        // The read-side check must return the same status that the load then reports.
        QCOMPARE(checkSaveFile(file, false), status);
        QCOMPARE(loadSaveImage(file, *img), status);
        QVERIFY(sameImage(*img, *copy));
    }

    // Same rows as the load test, this time checked for writing.
    void refusedWriteWritesNothing_data() {
        QTest::addColumn<int>("size");  // -1 missing, -2 a folder
        QTest::addColumn<SaveIoStatus>("status");
        QTest::newRow("missing") << -1 << SaveIoStatus::NotFound;
        QTest::newRow("folder") << -2 << SaveIoStatus::NotRegular;
        QTest::newRow("empty") << 0 << SaveIoStatus::TooShort;
        QTest::newRow("one byte short") << int(kSaveMinSize - 1) << SaveIoStatus::TooShort;
    }
    // A refused write must neither create a missing file nor change a short one.
    void refusedWriteWritesNothing() {
        QFETCH(int, size);
        QFETCH(SaveIoStatus, status);
        const auto file = path(size == -2 ? "folder2.tnh" : "Save013.tnh");
        std::filesystem::remove_all(file);
        if (size == -2) std::filesystem::create_directory(file);
        Bytes before;
        if (size >= 0) {
            before = fixtures::BuildDemoSave();
            before.resize(std::size_t(size));
            QVERIFY(fixtures::WriteBytes(file, before));
        }
        auto img = imageOf(noiseBytes(std::size_t(kSaveMinSize), 5));
        img->SpyFlag = true;
        // true asks for the write-side check. Its status must match what writeSaveImage returns.
        QCOMPARE(checkSaveFile(file, true), status);
        QCOMPARE(writeSaveImage(file, *img), status);
        // The write must not create a file where none existed.
        if (size == -1) QVERIFY(!std::filesystem::exists(file));
        // A too-short file keeps its exact bytes and size.
        if (size >= 0) QCOMPARE(firstDifference(fixtures::ReadBytes(file), before), -1L);
    }

    // The file is cut to exactly the minimum size, and the spy block's 255 run ends on its last
    // byte. Writing must fill up to the end without adding any bytes.
    void writeNeverGrowsTheFile() {
        const auto file = path("Save014.tnh");
        Bytes b = fixtures::BuildDemoSave();
        b.resize(std::size_t(kSaveMinSize));
        QVERIFY(fixtures::WriteBytes(file, b));
        auto img = imageOf(b);
        img->SpyFlag = true;  // the last block reaches the very end
        QCOMPARE(writeSaveImage(file, *img), SaveIoStatus::Ok);
        QCOMPARE(std::int64_t(std::filesystem::file_size(file)), kSaveMinSize);
        QCOMPARE(fixtures::ReadBytes(file).back(), std::uint8_t(255));
    }

    // The backup name appends .bak to the save's file name. With no save present, the backup fails
    // and creates nothing. An existing 10-byte backup must be replaced entirely by the save's
    // content.
    void backupCopiesAndOverwrites() {
        const auto file = path("Save015.tnh");
        const auto backup = backupPathFor(file);
        QCOMPARE(backup.filename().string(), std::string("Save015.tnh.bak"));
        std::filesystem::remove(file);
        QVERIFY(!backupSaveFile(file));  // nothing to copy
        QVERIFY(!std::filesystem::exists(backup));
        QVERIFY(fixtures::WriteBytes(backup, Bytes(10, 1)));
        const Bytes content = fixtures::BuildDemoSave();
        QVERIFY(fixtures::WriteBytes(file, content));
        QVERIFY(backupSaveFile(file));
        QCOMPARE(firstDifference(fixtures::ReadBytes(backup), content), -1L);
    }

    // What the other tests and the demo rely on.
    void demoCampaignIsCoherent() {
        // The demo save is the minimum size plus a tail of filler bytes. Building it twice must
        // give identical bytes.
        const Bytes bytes = fixtures::BuildDemoSave();
        QCOMPARE(bytes.size(), std::size_t(kSaveMinSize) + fixtures::kDemoTailSize);
        QCOMPARE(firstDifference(bytes, fixtures::BuildDemoSave()), -1L);
        // Each tail byte must equal the filler byte for its position, which is what the noise-free
        // round trip relies on.
        for (std::size_t i = std::size_t(kSaveMinSize); i < bytes.size(); ++i) QCOMPARE(bytes[i], fixtures::FillerByte(i));
        auto img = imageOf(bytes);
        QCOMPARE(int(img->Player), fixtures::kDemoPlayer);
        QCOMPARE(img->ElapsedTime, fixtures::kDemoElapsedTime);
        // Force 2 is unused (ForceMark 255), so the loop below skips it.
        QCOMPARE(int(img->ForceMark[2]), 255);
        int forces = 0;
        // For each live force, the corps search runs downward so that first ends at the
        // lowest-numbered corps with GroupNo 1. That corps' leader must have Degree 0.
        for (int f = 0; f < kForceCount; ++f) {
            if (img->ForceMark[f] == 255) continue;
            ++forces;
            int first = -1;
            for (int c = kCorpsCount - 1; c >= 0; --c)
                if (img->GroupForce[c] == f && img->GroupNo[c] == 1) first = c;
            QVERIFY2(first >= 0, qPrintable(QString::number(f)));
            QCOMPARE(int(img->Degree[img->GroupLeader[first]]), 0);
        }
        // Eight forces in use.
        QCOMPARE(forces, 8);
        // Each live corps' leader belongs to that corps. Its Degree is 0 for corps number 1 and 1
        // otherwise.
        for (int c = 0; c < kCorpsCount; ++c) {
            if (img->GroupForce[c] == 255) continue;
            const int leader = img->GroupLeader[c];
            QCOMPARE(int(img->Group[leader]), c);
            QCOMPARE(int(img->Degree[leader]), img->GroupNo[c] == 1 ? 0 : 1);
        }
        // An unowned city (CityGroup 255) has mayor 65535. An owned city's mayor is in the owning
        // corps, is present in that city, and has Degree at most 2.
        for (int c = 0; c < kCityCount; ++c) {
            const int mayor = img->CityMayor[c];
            if (img->CityGroup[c] == 255) {
                QCOMPARE(mayor, 65535);
                continue;
            }
            QCOMPARE(int(img->Group[mayor]), int(img->CityGroup[c]));
            QCOMPARE(int(img->CurCity[mayor]), c);
            QVERIFY(img->Degree[mayor] <= 2);
        }
        // A main person with Degree 4 has no corps (Group 255). Every other one is in a live
        // corps.
        for (int p = 0; p < kMainPersonCount; ++p) {
            if (img->Degree[p] == 4) QCOMPARE(int(img->Group[p]), 255);
            else QVERIFY(img->Group[p] < kCorpsCount && img->GroupForce[img->Group[p]] != 255);
        }
        int units = 0;
        // A person counts as leading a unit when ArmyLeader points to themselves. Each such unit
        // must own at least one troop with a kind set, among troop numbers 1000 and up.
        for (int p = 0; p < kPersonCount; ++p) {
            if (img->ArmyLeader[p] != p) continue;
            ++units;
            int troops = 0;
            for (int t = 1000; t < kTroopCount; ++t) troops += img->ArmyOwner[t] == p && img->ArmyBingzhong[t] != 255;
            QVERIFY2(troops > 0, qPrintable(QString::number(p)));
        }
        // Seven self-led units. Person 5 serves in person 4's unit rather than leading one.
        QCOMPARE(units, 7);
        QCOMPARE(int(img->ArmyLeader[5]), 4);
        // New person 650 is 诸葛亮, courtesy name 孔明, stored in game text.
        char xing[6] = {}, zi[6] = {};
        // Copies 5 bytes into 6-byte zeroed buffers, so FromGameText always sees a terminating
        // zero.
        std::memcpy(xing, img->Xing[0], 5);
        std::memcpy(zi, img->Zi[0], 5);
        QCOMPARE(QByteArray(FromGameText(xing)), QByteArray("\xD6\xEE\xB8\xF0"));
        QCOMPARE(QByteArray(FromGameText(zi)), QByteArray("\xBF\xD7\xC3\xF7"));
        // Entity 710, which is Xing[60] because of the 650 base, has an empty surname.
        QCOMPARE(int(img->Xing[60][0]), 0);
    }
};

// Generates main, which runs every private slot of SaveTest in order, each data-driven slot once
// per row.
QTEST_MAIN(SaveTest)
#include "save_test.moc"
