#pragma once
// What the person page's files share: the tables of its number boxes, its
// relation choosers and its name boxes.

#include <cstdint>

#include "document/EditorState.h"
#include "save/SaveImage.h"

namespace personpage {

using U8Field = std::uint8_t (SaveImage::*)[kPersonCount];
using U16Field = std::uint16_t (SaveImage::*)[kPersonCount];

// The sixteen number edits in the order the confirm stores them, with the
// catalogue field each one holds.
struct NumberEdit {
    const char* name;
    const char* field;
    U8Field u8;
    U16Field u16;
};
inline const NumberEdit kNumberEdits[16] = {
    {"Edit_MStory", "Story", nullptr, &SaveImage::Story},
    {"Edit_MFace", "Face", nullptr, &SaveImage::Face},
    {"Edit_MEnterYear", "EnterYear", nullptr, &SaveImage::EnterYear},
    {"Edit_MBornYear", "BornYear", nullptr, &SaveImage::BornYear},
    {"Edit_MDeadYear", "DeadYear", nullptr, &SaveImage::DeadYear},
    {"Edit_MFriend", "Friend", &SaveImage::Friend, nullptr},
    {"Edit_MTongshuai", "Tongshuai", &SaveImage::Tongshuai, nullptr},
    {"Edit_MWuli", "Wuli", &SaveImage::Wuli, nullptr},
    {"Edit_MZhili", "Zhili", &SaveImage::Zhili, nullptr},
    {"Edit_MZhengzhi", "Zhengzhi", &SaveImage::Zhengzhi, nullptr},
    {"Edit_MMeili", "Meili", &SaveImage::Meili, nullptr},
    {"Edit_MXiangxing", "Xiangxing", &SaveImage::Xiangxing, nullptr},
    {"Edit_MZhongcheng", "Zhongcheng", &SaveImage::Zhongcheng, nullptr},
    {"Edit_MGongji", "Gongji", nullptr, &SaveImage::Gongji},
    {"Edit_MShengwang", "Shengwang", nullptr, &SaveImage::Shengwang},
    {"Edit_MShiguan", "Shiguan", nullptr, &SaveImage::Shiguan},
};

struct Relation {
    const char* label;
    const char* combo;
    const char* field;  // catalogue name
    U16Field member;
    PersonLookup lookupMode;
};
inline const Relation kRelations[6] = {
    {"Label_Family", "ComboBox_Family", "Family", &SaveImage::Family, PersonLookup::Family},
    {"Label_Father", "ComboBox_Father", "Father", &SaveImage::Father, PersonLookup::Father},
    {"Label_Mother", "ComboBox_Mother", "Mother", &SaveImage::Mother, PersonLookup::Mother},
    {"Label_Another", "ComboBox_Another", "Another", &SaveImage::Another, PersonLookup::Spouse},
    {"Label_Brother", "ComboBox_Brother", "Brother", &SaveImage::Brother, PersonLookup::Brother},
    {"Label_Enemy", "ComboBox_Enemy", "Enemy", &SaveImage::Enemy, PersonLookup::Enemy},
};

inline const char* const kNameEdits[3] = {"Edit_Xing", "Edit_Ming", "Edit_Zi"};
inline const char* const kNameLabels[3][2] = {{"Label80", "姓"}, {"Label108", "名"}, {"Label24", "字"}};

// Bytes 0..4 use all eight bits, byte 5 only its two lowest.
inline bool skillExists(int b, int k) { return b < 5 || k >= 6; }

}  // namespace personpage
