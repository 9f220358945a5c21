#pragma once
// What the person page's files share: the tables of its number boxes, its
// relation choosers and its name boxes.

#include <cstdint>

#include "document/EditorState.h"
#include "save/SaveImage.h"
#include "widgets/FieldBinding.h"

namespace personpage {

using U16Field = std::uint16_t (SaveImage::*)[kPersonCount];

// The sixteen number boxes in the order the confirm checks and stores them,
// and the private troops' three.
inline const ui::Binding kNumberBindings[16] = {
    {"Story", "Edit_MStory", nullptr},         {"Face", "Edit_MFace", nullptr},
    {"EnterYear", "Edit_MEnterYear", nullptr}, {"BornYear", "Edit_MBornYear", nullptr},
    {"DeadYear", "Edit_MDeadYear", nullptr},   {"Friend", "Edit_MFriend", "Label82"},
    {"Tongshuai", "Edit_MTongshuai", nullptr}, {"Wuli", "Edit_MWuli", nullptr},
    {"Zhili", "Edit_MZhili", nullptr},         {"Zhengzhi", "Edit_MZhengzhi", nullptr},
    {"Meili", "Edit_MMeili", nullptr},         {"Xiangxing", "Edit_MXiangxing", nullptr},
    {"Zhongcheng", "Edit_MZhongcheng", nullptr}, {"Gongji", "Edit_MGongji", nullptr},
    {"Shengwang", "Edit_MShengwang", nullptr}, {"Shiguan", "Edit_MShiguan", nullptr},
};
inline const ui::Binding kTroopBindings[3] = {
    {"Bingshu", "Edit_Bingshu", "Label26"},
    {"Jingyan", "Edit_Jingyan", "Label27"},
    {"Shiqi", "Edit_Shiqi", "Label28"},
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
