#pragma once
// The one way a typed person name (persons 650..759: 姓, 名, 字) becomes the
// bytes of its field and back, and how the lists name a person. The person
// page, the batch terms, patches, the dump and the console program all go
// through here, so a name one of them takes is a name every one takes.
//
// A name field is kNameFieldSize (5) bytes of game text read up to a zero:
// the text itself takes at most 4 bytes (two Chinese characters or four
// letters), which leaves the fifth for the end mark.

#include <cstdint>
#include <string>
#include <string_view>

#include "save/SaveImage.h"

namespace names {

constexpr int kNameTextMax = kNameFieldSize - 1;

// The fields' labels, as the page and the catalogue name them: 姓, 名, 字.
inline const char* const kNameFieldLabels[3] = {"姓", "名", "字"};

enum class NameFit : std::uint8_t {
    Ok,
    TooLong,  // more than 4 bytes of GB text
    NoCode,   // a character the game cannot keep: no GB code, no game code
              // (it would read back as another), a zero, or malformed UTF-8
};

// A typed name -> the field's bytes: the text made Simplified
// (text::toSimplified: a name may be typed in Traditional; characters of
// GB2312 stay as typed), then as encodeNameAsWritten; where that is refused,
// the text as typed (a character whose Simplified form has no code).
NameFit encodeName(std::string_view text, std::uint8_t (&out)[kNameFieldSize]);

// UTF-8 text as it is -> the field's bytes: GB text, then game text, zero
// padded to the 5 bytes. Only text that decodeName gives back exactly is
// taken. On anything but Ok, `out` is left as it was. A refused text that is
// too long and holds a character without a code counts as NoCode. For a
// name read from a file format (a patch), which stores what it says.
NameFit encodeNameAsWritten(std::string_view text, std::uint8_t (&out)[kNameFieldSize]);

// A name typed for a field that holds `stored` now: as encodeName, except
// for text equal to decodeName(stored), or to that as it is shown
// (text::shown): that name left alone is stored as it reads, unconverted,
// and where that is refused the stored bytes are kept (Ok, `out` = stored):
// a name the player left alone is never refused nor converted, whatever an
// older program wrote there.
NameFit encodeTypedName(std::string_view text, const std::uint8_t* stored, std::uint8_t (&out)[kNameFieldSize]);

// What the player is told when a name is refused; `label` is the field's
// label (姓, 名, 字), shown as the catalogue's words are. Under Simplified
// and without a catalogue, exactly:
//   TooLong: “名”太长：最多只能保存两个汉字（或四个字母）。
//   NoCode:  “名”含有无法保存的字符：最多只能保存两个汉字（或四个字母）。
// "" for Ok.
std::string nameRefusal(NameFit fit, std::string_view label);

// A stored name field as UTF-8: its bytes up to the first zero (at most 5),
// game text -> GB text -> UTF-8; a byte that starts no character reads U+FFFD.
std::string decodeName(const std::uint8_t* field);

// True when `field` is exactly what its text gives back: encodeNameAsWritten
// of decodeName(field) is these 5 bytes. Such a name can be shown and written
// as text (the dump does); any other field only as its bytes.
bool nameIsText(const std::uint8_t* field);

// Name field `which` (0 姓, 1 名, 2 字) of person p; nullptr when p is not a
// person with typed names (650..759) or `which` is not 0..2.
const std::uint8_t* nameField(const SaveImage& img, int p, int which);

// How the lists show person k: the built-in name, except for 650..759,
// whose name is 姓 followed by 名 as the save holds them, or "新N" (N = k - 650)
// when both are empty. "" when k is not a person (0..831).
std::string listedPersonName(const SaveImage& img, int k);

}  // namespace names
