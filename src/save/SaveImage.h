#pragma once
// Every field the editor knows of one save file, one array per field, indexed
// by the entity number of its table. Element types carry the stored width and
// signedness, so storing a typed number keeps exactly the bits the file keeps.

#include <cstdint>

constexpr int kPersonCount = 832;   // PersonId 0..831
// "No person": the 无 entry after the persons in every chooser, a unit slot
// that names nobody, a treasure without owner.
constexpr int kNoPerson = kPersonCount;
constexpr int kMainPersonCount = 760;
constexpr int kNewPersonFirst = 650;
constexpr int kNewPersonCount = 110;
constexpr int kForceCount = 50;
constexpr int kCorpsCount = 50;
constexpr int kCityCount = 50;
constexpr int kTroopCount = 2250;
constexpr int kItemCount = 200;
constexpr int kFortCount = 69;
constexpr int kNameFieldSize = 5;

struct SaveImage {
    // Game state: header date (18, never written), time counter (75), player block (272837)
    std::uint16_t StartYear = 0;
    std::uint8_t StartMonth = 0;
    std::uint8_t StartDay = 0;
    std::int32_t ElapsedTime = 0;
    std::uint16_t Player = 0;
    std::int32_t Money = 0;
    std::uint8_t ChenQing = 0;
    std::uint16_t Exp[13] = {};
    std::int32_t BatHuishu = 0, BatShengli = 0, BatLiansheng = 0;
    std::int32_t FitHuishu = 0, FitShengli = 0, FitLiansheng = 0;
    std::int32_t QurHuishu = 0, QurShengli = 0, QurLiansheng = 0;
    // Not read from the file; asks the save to write the spy block.
    bool SpyFlag = false;

    // Forces (1024, 50 x 66)
    std::uint8_t ForceNo[kForceCount] = {};
    std::uint8_t ForceDegree[kForceCount] = {};
    std::uint8_t ForceName[kForceCount] = {};
    std::uint8_t ForceHost[kForceCount] = {};
    std::uint8_t ForceOutCast[kForceCount] = {};
    std::uint8_t ForceMark[kForceCount] = {};
    std::uint8_t AllyMask[kForceCount][7] = {};
    std::uint8_t Relation[kForceCount][kForceCount] = {};

    // Corps (4324, 50 x 11)
    std::uint8_t GroupForce[kCorpsCount] = {};
    std::uint8_t GroupNo[kCorpsCount] = {};
    std::uint16_t GroupLeader[kCorpsCount] = {};
    std::uint8_t GroupGuide[kCorpsCount] = {};
    std::uint8_t GroupAim[kCorpsCount] = {};

    // Private troops (4874, 832 x 12)
    std::uint8_t Bingzhong[kPersonCount] = {};
    std::uint16_t Bingshu[kPersonCount] = {};
    std::uint16_t Jingyan[kPersonCount] = {};
    std::uint8_t Shiqi[kPersonCount] = {};
    std::uint8_t Weapons[kPersonCount] = {};

    // Troops (18218, 2250 x 14)
    std::int16_t ArmyOwner[kTroopCount] = {};
    std::uint8_t ArmyBingzhong[kTroopCount] = {};
    std::uint16_t ArmyBingshu[kTroopCount] = {};
    std::uint16_t ArmyJingyan[kTroopCount] = {};
    std::uint8_t ArmyShiqi[kTroopCount] = {};
    std::uint8_t ArmyWeapons[kTroopCount] = {};

    // Cities (49718, 50 x 184)
    std::uint8_t CitySize[kCityCount] = {};
    std::uint8_t CityGroup[kCityCount] = {};
    std::uint16_t CityMayor[kCityCount] = {};
    std::uint16_t CityPop[kCityCount] = {};
    std::uint32_t CityMoney[kCityCount] = {};
    std::uint32_t CityFood[kCityCount] = {};
    std::uint16_t CityAgr[kCityCount] = {};
    std::uint16_t CityCom[kCityCount] = {};
    std::uint16_t CityTec[kCityCount] = {};
    std::uint16_t CityDef[kCityCount] = {};
    std::uint16_t CityMaxDef[kCityCount] = {};
    std::uint8_t CityPol[kCityCount] = {};
    std::uint8_t CityGui[kCityCount] = {};
    std::uint16_t CityAim[kCityCount] = {};
    std::uint16_t CityAAim[kCityCount] = {};
    std::uint16_t CityCAim[kCityCount] = {};
    std::uint16_t CityTAim[kCityCount] = {};
    std::uint16_t CityDAim[kCityCount] = {};

    // Forts (58918, 69 x 11)
    std::uint8_t FortSort[kFortCount] = {};
    std::uint8_t FortGroup[kFortCount] = {};
    std::uint16_t FortDef[kFortCount] = {};
    std::uint16_t FortMaxDef[kFortCount] = {};

    // Persons (59677: 650 x 87 then 110 x 285; 147577: 72 x 31 for 760..831)
    std::uint8_t Group[kPersonCount] = {};
    std::uint8_t CurCity[kPersonCount] = {};
    std::uint8_t Enter[kPersonCount] = {};
    std::uint8_t HomeCity[kPersonCount] = {};
    std::uint16_t Story[kPersonCount] = {};
    std::uint16_t Face[kPersonCount] = {};
    std::uint8_t Gender[kPersonCount] = {};
    std::uint16_t EnterYear[kPersonCount] = {};
    std::uint16_t BornYear[kPersonCount] = {};
    std::uint16_t DeadYear[kPersonCount] = {};
    std::uint8_t Live[kPersonCount] = {};
    std::uint8_t Degree[kPersonCount] = {};
    std::uint16_t Family[kPersonCount] = {};
    std::uint16_t Father[kPersonCount] = {};
    std::uint16_t Mother[kPersonCount] = {};
    std::uint16_t Another[kPersonCount] = {};
    std::uint16_t Shiguan[kPersonCount] = {};
    std::uint8_t Zhongcheng[kPersonCount] = {};
    std::uint16_t Gongji[kPersonCount] = {};
    std::uint16_t Shengwang[kPersonCount] = {};
    std::uint8_t Tongshuai[kPersonCount] = {};
    std::uint8_t Wuli[kPersonCount] = {};
    std::uint8_t Zhili[kPersonCount] = {};
    std::uint8_t Zhengzhi[kPersonCount] = {};
    std::uint8_t Meili[kPersonCount] = {};
    std::uint8_t Xiangxing[kPersonCount] = {};
    std::uint16_t Brother[kPersonCount] = {};
    std::uint16_t Enemy[kPersonCount] = {};
    std::uint8_t Misc12[kPersonCount][12] = {};
    std::uint8_t Skills[kPersonCount][6] = {};
    // Persons 650..759 only, indexed by PersonId - 650
    std::uint8_t Xing[kNewPersonCount][kNameFieldSize] = {};
    std::uint8_t Ming[kNewPersonCount][kNameFieldSize] = {};
    std::uint8_t Zi[kNewPersonCount][kNameFieldSize] = {};
    std::uint8_t Tail11[kNewPersonCount][11] = {};
    std::uint8_t Tail153[kNewPersonCount][153] = {};

    // Field units (190577, 832 x 66), slot p belongs to PersonId p
    std::int16_t ArmyLeader[kPersonCount] = {};
    std::uint8_t ArmyCity[kPersonCount] = {};
    std::uint32_t ArmyMoney[kPersonCount] = {};
    std::uint32_t ArmyFood[kPersonCount] = {};
    std::uint16_t ArmyStartX[kPersonCount] = {};
    std::uint16_t ArmyStartY[kPersonCount] = {};
    std::uint16_t ArmyX[kPersonCount] = {};
    std::uint16_t ArmyY[kPersonCount] = {};

    // Treasures (270437, 200 x 12)
    std::uint8_t ItemSort[kItemCount] = {};
    std::uint8_t ItemAdd[kItemCount] = {};
    std::uint8_t ItemValue[kItemCount] = {};
    std::uint16_t ItemOwner[kItemCount] = {};
    std::uint16_t ItemImage[kItemCount] = {};

    // Closeness (273140, one byte per person)
    std::uint8_t Friend[kPersonCount] = {};
};
