#pragma once
// The names the editor shows for stored numbers. All strings are UTF-8 and
// exact, including the odd spellings some controls carry (trailing blanks,
// 会籍). Entry k of a list is the thing numbered k unless noted.

#include <string>
#include <vector>

namespace names {

extern const char* const PersonRoster[832];   // built-in names, 650..759 are 新1..新110
extern const char* const Cities[50];
extern const char* const Treasures[200];
extern const char* const TreasureKinds[26];
extern const char* const Forts[69];
extern const char* const FortFacilities[6];   // 无, 阵, 砦, 城塞, 关, 石兵
extern const char* const TroopKinds[15];      // 无, then the 14 kinds
extern const char* const PersonRanks[6];      // ... 其它
extern const char* const Appearance[5];       // 是, 是1, 是2, 是3, 否
extern const char* const LifeStates[5];
extern const char* const Genders[2];
extern const char* const SovereignTitles[9];  // 无 first
extern const char* const CountryNames[43];    // 无 first
extern const char* const WanderingFlag[2];
extern const char* const CorpsPolicies[10];   // 无 first; "州攻略  " keeps its blanks
extern const char* const CityPolicies[4];
extern const char* const CitySizes[4];
extern const char* const Provinces[17];
extern const char* const Regions[6];
extern const char* const SkillNames[6][8];    // [byte][bit from the top], "" where unnamed
extern const char* const WeaponNames[7];      // 冲车 ... 斗舰, bits 0..6

// The entries of each carrier control, exactly as it holds them.
std::vector<std::string> curCityEntries();      // 50 cities, 未知
std::vector<std::string> homeCityEntries();     // 49 is "交趾 ", then 未知
std::vector<std::string> cityAimEntries();      // 45 "会籍", 49 "交趾 ", then 无
std::vector<std::string> outCastCityEntries();  // 未知, then 50 cities ending "交趾 "

}  // namespace names
