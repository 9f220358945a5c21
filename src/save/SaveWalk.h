/*
 * Maps where each block of the save file lies, and which bytes of each record belong to which
 * SaveImage member, as template walks shared by a reader policy and a writer policy. Every walk
 * seeks to its block's absolute offset, steps through fixed-size records by fields and skips, and
 * finishes with end(), which asserts that the bytes stepped equal the stride times the count.
 * BufferReader decodes little-endian values from the file's bytes into the image. BufferWriter
 * encodes them into a buffer that already holds the file, so skipped and load-only bytes keep
 * their values. walkSave runs every block.
 */
#pragma once
// The block table of the save file, written once. Each block is one walk over
// an I/O policy, so load and save visit exactly the same positions:
//   io.seek(offset)       go to a block's absolute offset
//   io.skip(n)            n bytes the editor does not know
//   io.field(member)      one value at the member's width, little-endian;
//                         a byte array member is copied as a raw row
//   io.loadOnly(member)   like field on load; skipped on save
//   io.bytes(ptr, n)      a raw byte row
//   io.end(offset)        where the block must end (checked by the policy)
// The walks take the image as a template parameter so that a writer can walk
// a const image and a reader a mutable one.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "save/SaveImage.h"

namespace savewalk {

// Absolute block offsets and record strides in bytes; each walk below must step exactly one stride
// per record or its end() check fails.
constexpr std::size_t kDateOffset = 18;
constexpr std::size_t kElapsedOffset = 75;
constexpr std::size_t kForceOffset = 1024, kForceStride = 66;
constexpr std::size_t kCorpsOffset = 4324, kCorpsStride = 11;
constexpr std::size_t kPrivateOffset = 4874, kPrivateStride = 12;
constexpr std::size_t kTroopOffset = 18218, kTroopStride = 14;
constexpr std::size_t kCityOffset = 49718, kCityStride = 184;
constexpr std::size_t kFortOffset = 58918, kFortStride = 11;
constexpr std::size_t kPersonOffset = 59677, kPersonStride = 87;
constexpr std::size_t kNewPersonOffset = 116227, kNewPersonStride = 285;
constexpr std::size_t kShortPersonOffset = 147577, kShortPersonStride = 31;
constexpr std::size_t kUnitOffset = 190577, kUnitStride = 66;
constexpr std::size_t kItemOffset = 270437, kItemStride = 12;
constexpr std::size_t kPlayerOffset = 272837, kPlayerSize = 93;
constexpr std::size_t kFriendOffset = 273140;
constexpr std::size_t kSpyOffset = 274311, kSpySize = 100;
// Persons 760..831 live in the short block: 832 - 760 = 72.
constexpr std::size_t kShortPersonCount = kPersonCount - kMainPersonCount;

// The 650 records of 87 bytes end where the 285-byte records begin (59677 + 87 x 650 = 116227),
// and those 110 end at the short block (116227 + 285 x 110 = 147577).
static_assert(kPersonOffset + kPersonStride * kNewPersonFirst == kNewPersonOffset);
static_assert(kNewPersonOffset + kNewPersonStride * kNewPersonCount == kShortPersonOffset);

template <class Io, class Img>
void walkHeader(Io& io, Img& img) {
    // The date is load-only, so a save never writes it; 2 + 1 + 1 bytes fill the 4 that end()
    // expects.
    io.seek(kDateOffset);
    io.loadOnly(img.StartYear);
    io.loadOnly(img.StartMonth);
    io.loadOnly(img.StartDay);
    io.end(kDateOffset + 4);
    io.seek(kElapsedOffset);
    io.field(img.ElapsedTime);
    io.end(kElapsedOffset + 4);
}

template <class Io, class Img>
void walkForces(Io& io, Img& img) {
    io.seek(kForceOffset);
    for (int f = 0; f < kForceCount; ++f) {
        // Per force: 1 skipped + 6 one-byte fields + 1 skipped + 7 ally bytes + 50 relation bytes
        // + 1 skipped = 66.
        io.skip(1);
        io.field(img.ForceNo[f]);
        io.field(img.ForceDegree[f]);
        io.field(img.ForceName[f]);
        io.field(img.ForceHost[f]);
        io.field(img.ForceOutCast[f]);
        io.field(img.ForceMark[f]);
        io.skip(1);
        io.field(img.AllyMask[f]);
        io.field(img.Relation[f]);
        io.skip(1);
    }
    io.end(kForceOffset + kForceStride * kForceCount);
}

template <class Io, class Img>
void walkCorps(Io& io, Img& img) {
    io.seek(kCorpsOffset);
    // 1 + 1 + 1 + 2 (leader) + 1 + 1 + 4 skipped = 11 bytes per corps.
    for (int c = 0; c < kCorpsCount; ++c) {
        io.skip(1);
        io.field(img.GroupForce[c]);
        io.field(img.GroupNo[c]);
        io.field(img.GroupLeader[c]);
        io.field(img.GroupGuide[c]);
        io.field(img.GroupAim[c]);
        io.skip(4);
    }
    io.end(kCorpsOffset + kCorpsStride * kCorpsCount);
}

template <class Io, class Img>
void walkPrivateTroops(Io& io, Img& img) {
    io.seek(kPrivateOffset);
    // One record per person: 2 + 1 + 2 + 2 + 1 + 1 + 3 = 12 bytes.
    for (int p = 0; p < kPersonCount; ++p) {
        io.skip(2);
        io.field(img.Bingzhong[p]);
        io.field(img.Bingshu[p]);
        io.field(img.Jingyan[p]);
        io.field(img.Shiqi[p]);
        io.field(img.Weapons[p]);
        io.skip(3);
    }
    io.end(kPrivateOffset + kPrivateStride * kPersonCount);
}

template <class Io, class Img>
void walkTroops(Io& io, Img& img) {
    io.seek(kTroopOffset);
    // 2 + 2 (signed owner) + 1 + 2 + 2 + 1 + 1 + 3 = 14 bytes per troop.
    for (int t = 0; t < kTroopCount; ++t) {
        io.skip(2);
        io.field(img.ArmyOwner[t]);
        io.field(img.ArmyBingzhong[t]);
        io.field(img.ArmyBingshu[t]);
        io.field(img.ArmyJingyan[t]);
        io.field(img.ArmyShiqi[t]);
        io.field(img.ArmyWeapons[t]);
        io.skip(3);
    }
    io.end(kTroopOffset + kTroopStride * kTroopCount);
}

template <class Io, class Img>
void walkCities(Io& io, Img& img) {
    io.seek(kCityOffset);
    // With the 3-byte gap after CityPol, the fields take 40 bytes, and the 144 skipped bytes bring
    // each city to 184.
    for (int c = 0; c < kCityCount; ++c) {
        io.skip(1);
        io.field(img.CitySize[c]);
        io.field(img.CityGroup[c]);
        io.field(img.CityMayor[c]);
        io.field(img.CityPop[c]);
        io.field(img.CityMoney[c]);
        io.field(img.CityFood[c]);
        io.field(img.CityAgr[c]);
        io.field(img.CityCom[c]);
        io.field(img.CityTec[c]);
        io.field(img.CityDef[c]);
        io.field(img.CityMaxDef[c]);
        io.field(img.CityPol[c]);
        io.skip(3);
        io.field(img.CityGui[c]);
        io.field(img.CityAim[c]);
        io.field(img.CityAAim[c]);
        io.field(img.CityCAim[c]);
        io.field(img.CityTAim[c]);
        io.field(img.CityDAim[c]);
        io.skip(144);
    }
    io.end(kCityOffset + kCityStride * kCityCount);
}

template <class Io, class Img>
void walkForts(Io& io, Img& img) {
    io.seek(kFortOffset);
    // 1 + 1 + 1 + 2 + 2 + 4 = 11 bytes per fort.
    for (int k = 0; k < kFortCount; ++k) {
        io.skip(1);
        io.field(img.FortSort[k]);
        io.field(img.FortGroup[k]);
        io.field(img.FortDef[k]);
        io.field(img.FortMaxDef[k]);
        io.skip(4);
    }
    io.end(kFortOffset + kFortStride * kFortCount);
}

// Persons 0..649 have 87-byte records, 650..759 285-byte ones with their own
// names; the first 66 bytes are the same in both.
template <class Io, class Img>
void walkPersons(Io& io, Img& img) {
    io.seek(kPersonOffset);
    // Covers persons 0..759 in one pass; only the record tail after Skills depends on the person
    // number.
    for (int p = 0; p < kMainPersonCount; ++p) {
        io.skip(2);
        io.field(img.Group[p]);
        io.field(img.CurCity[p]);
        io.field(img.Enter[p]);
        io.field(img.HomeCity[p]);
        io.field(img.Story[p]);
        io.field(img.Face[p]);
        io.field(img.Gender[p]);
        io.field(img.EnterYear[p]);
        io.field(img.BornYear[p]);
        io.field(img.DeadYear[p]);
        io.skip(1);
        io.field(img.Live[p]);
        io.field(img.Degree[p]);
        io.field(img.Family[p]);
        io.field(img.Father[p]);
        io.field(img.Mother[p]);
        io.field(img.Another[p]);
        io.field(img.Shiguan[p]);
        io.skip(2);
        io.field(img.Zhongcheng[p]);
        io.field(img.Gongji[p]);
        io.field(img.Shengwang[p]);
        io.field(img.Tongshuai[p]);
        io.field(img.Wuli[p]);
        io.field(img.Zhili[p]);
        io.field(img.Zhengzhi[p]);
        io.field(img.Meili[p]);
        io.field(img.Xiangxing[p]);
        io.skip(1);
        io.field(img.Brother[p]);
        io.field(img.Enemy[p]);
        io.loadOnly(img.Misc12[p]);  // the game's own bytes: the file keeps them
        io.field(img.Skills[p]);
        // Both branches start at byte 66 of the record: 66 + 21 = 87, and 66 + 40 + 3 x 5 + 11 +
        // 153 = 285, matching the two strides.
        if (p < kNewPersonFirst) {
            io.skip(21);
        } else {
            // Rows of the name and tail arrays count from 0, so person 650 uses row 0 and person
            // 759 uses row 109.
            const int n = p - kNewPersonFirst;
            io.skip(40);
            io.field(img.Xing[n]);
            io.field(img.Ming[n]);
            io.field(img.Zi[n]);
            io.field(img.Tail11[n]);
            io.field(img.Tail153[n]);
        }
    }
    // This is a valid end for both record kinds because the static_asserts above tie them to
    // kShortPersonOffset.
    io.end(kShortPersonOffset);
}

// Persons 760..831: a subset of the fields, Face before Story.
template <class Io, class Img>
void walkShortPersons(Io& io, Img& img) {
    io.seek(kShortPersonOffset);
    // 2 skipped + 22 bytes of fields + 7 skipped = 31 per record; the block ends at 147577 + 31 x
    // 72 = 149809.
    for (int p = kMainPersonCount; p < kPersonCount; ++p) {
        io.skip(2);
        io.field(img.CurCity[p]);
        io.field(img.Enter[p]);
        io.field(img.HomeCity[p]);
        io.field(img.Face[p]);
        io.field(img.Story[p]);
        io.field(img.Gender[p]);
        io.field(img.EnterYear[p]);
        io.field(img.BornYear[p]);
        io.field(img.Live[p]);
        io.field(img.Family[p]);
        io.field(img.Father[p]);
        io.field(img.Mother[p]);
        io.field(img.Another[p]);
        io.field(img.Xiangxing[p]);
        io.skip(7);
    }
    io.end(kShortPersonOffset + kShortPersonStride * kShortPersonCount);
}

template <class Io, class Img>
void walkUnits(Io& io, Img& img) {
    io.seek(kUnitOffset);
    // Slot p is person p's unit: 2 + 2 + 1 + 4 + 4 + 39 skipped + four 2-byte coordinates + 6 = 66
    // bytes.
    for (int p = 0; p < kPersonCount; ++p) {
        io.skip(2);
        io.field(img.ArmyLeader[p]);
        io.field(img.ArmyCity[p]);
        io.field(img.ArmyMoney[p]);
        io.field(img.ArmyFood[p]);
        io.skip(39);
        io.field(img.ArmyStartX[p]);
        io.field(img.ArmyStartY[p]);
        io.field(img.ArmyX[p]);
        io.field(img.ArmyY[p]);
        io.skip(6);
    }
    io.end(kUnitOffset + kUnitStride * kPersonCount);
}

template <class Io, class Img>
void walkItems(Io& io, Img& img) {
    io.seek(kItemOffset);
    // ItemImage sits after 4 skipped bytes: 1 + 1 + 1 + 1 + 2 + 4 + 2 = 12 per item.
    for (int k = 0; k < kItemCount; ++k) {
        io.skip(1);
        io.field(img.ItemSort[k]);
        io.field(img.ItemAdd[k]);
        io.field(img.ItemValue[k]);
        io.field(img.ItemOwner[k]);
        io.skip(4);
        io.field(img.ItemImage[k]);
    }
    io.end(kItemOffset + kItemStride * kItemCount);
}

template <class Io, class Img>
void walkPlayer(Io& io, Img& img) {
    io.seek(kPlayerOffset);
    // The 13 Exp values are split around the battle counters, 8 before and 5 after; with the gaps,
    // the block totals 93 bytes.
    io.field(img.Player);
    io.field(img.Money);
    io.skip(8);
    io.field(img.ChenQing);
    for (int i = 0; i < 8; ++i) io.field(img.Exp[i]);
    io.field(img.BatHuishu);
    io.field(img.BatShengli);
    io.field(img.BatLiansheng);
    io.skip(8);
    io.field(img.FitHuishu);
    io.field(img.FitShengli);
    io.field(img.FitLiansheng);
    io.skip(4);
    io.field(img.QurHuishu);
    io.field(img.QurShengli);
    io.field(img.QurLiansheng);
    io.skip(4);
    for (int i = 8; i < 13; ++i) io.field(img.Exp[i]);
    io.end(kPlayerOffset + kPlayerSize);
}

template <class Io, class Img>
void walkFriends(Io& io, Img& img) {
    io.seek(kFriendOffset);
    // Friend is a byte array, so field copies all 832 bytes as one raw row.
    io.field(img.Friend);
    io.end(kFriendOffset + kPersonCount);
}

// Every block, in ascending file order. The spy block is not part of the walk:
// it is never read, and the save writes it only on request.
template <class Io, class Img>
void walkSave(Io& io, Img& img) {
    // Each walk seeks to its own absolute offset, so no block's position depends on the block
    // before it.
    walkHeader(io, img);
    walkForces(io, img);
    walkCorps(io, img);
    walkPrivateTroops(io, img);
    walkTroops(io, img);
    walkCities(io, img);
    walkForts(io, img);
    walkPersons(io, img);
    walkShortPersons(io, img);
    walkUnits(io, img);
    walkItems(io, img);
    walkPlayer(io, img);
    walkFriends(io, img);
}

// Reads fields out of a buffer of at least kSpyOffset bytes.
class BufferReader {
public:
    explicit BufferReader(const std::uint8_t* data) : data_(data) {}
    // The caller must supply a buffer that covers every offset the walk reaches; seek and skip
    // only move pos_.
    void seek(std::size_t offset) { pos_ = offset; }
    void skip(std::size_t n) { pos_ += n; }
    // The assert compiles away under NDEBUG, so release builds do not check block lengths.
    void end([[maybe_unused]] std::size_t offset) const { assert(pos_ == offset); }
    void bytes(std::uint8_t* dst, std::size_t n) {
        std::memcpy(dst, data_ + pos_, n);
        pos_ += n;
    }
    template <class T>
    void field(T& value) {
        // Byte arrays go through bytes(); wider element types are refused at compile time, since
        // they would need per-element byte order.
        if constexpr (std::is_array_v<T>) {
            static_assert(sizeof(value[0]) == 1, "only byte rows are copied raw");
            bytes(reinterpret_cast<std::uint8_t*>(value), sizeof(T));
        } else {
            using U = std::make_unsigned_t<T>;
            U v = 0;
            // Assembles little-endian: bytes 34 12 give 0x1234 for a uint16_t, and for an int16_t,
            // FF FF gives 0xFFFF, which becomes -1 on two's-complement targets.
            for (std::size_t i = 0; i < sizeof(T); ++i) v = U(v | U(U(data_[pos_ + i]) << (8 * i)));
            value = static_cast<T>(v);
            pos_ += sizeof(T);
        }
    }
    template <class T>
    void loadOnly(T& value) { field(value); }

private:
    const std::uint8_t* data_;
    std::size_t pos_ = 0;
};

// Writes fields into a buffer holding the file's bytes; skipped bytes keep theirs.
class BufferWriter {
public:
    explicit BufferWriter(std::uint8_t* data) : data_(data) {}
    void seek(std::size_t offset) { pos_ = offset; }
    void skip(std::size_t n) { pos_ += n; }
    void end([[maybe_unused]] std::size_t offset) const { assert(pos_ == offset); }
    void bytes(const std::uint8_t* src, std::size_t n) {
        std::memcpy(data_ + pos_, src, n);
        pos_ += n;
    }
    template <class T>
    void field(const T& value) {
        if constexpr (std::is_array_v<T>) {
            static_assert(sizeof(value[0]) == 1, "only byte rows are copied raw");
            bytes(reinterpret_cast<const std::uint8_t*>(value), sizeof(T));
        } else {
            using U = std::make_unsigned_t<T>;
            // Converting through the unsigned type keeps the two's-complement bits: int16_t -1
            // becomes 0xFFFF and is stored as FF FF, low byte first.
            const U v = static_cast<U>(value);
            for (std::size_t i = 0; i < sizeof(T); ++i) data_[pos_ + i] = std::uint8_t(v >> (8 * i));
            pos_ += sizeof(T);
        }
    }
    template <class T>
    void loadOnly(const T&) { pos_ += sizeof(T); }

private:
    std::uint8_t* data_;
    std::size_t pos_ = 0;
};

}  // namespace savewalk
