#pragma once
// Simplified and Traditional characters. The game keeps every name in
// Simplified form; a player who reads Traditional sees the built-in names and
// the names a save holds converted, and may type either form. The tables are
// made from OpenCC's when the program is built, so nothing here needs OpenCC.

#include <string>
#include <string_view>

namespace text {

enum class Script : unsigned char { Simplified, Traditional };

// The script names are shown in; Simplified until set at start-up.
void setShownScript(Script script);
Script shownScript();

// A built-in name or word (person, city, treasure, site, kind, field label)
// or a name read from a save, as the player reads it now: itself under
// Simplified; under Traditional the built-in table's form for a whole
// built-in word, else character by character.
std::string shown(std::string_view utf8);

// Character by character, whatever the script shown; text that is no valid
// UTF-8 is returned unchanged.
std::string toSimplified(std::string_view utf8);
// A whole built-in word by its table entry (phrases converted as OpenCC
// does), anything else character by character.
std::string toTraditional(std::string_view utf8);

// True when `utf8` holds a character only Simplified text uses (发, 们; not
// 干 or 后, which Traditional text writes too): text a Traditional reader
// should not be shown.
bool hasSimplifiedOnly(std::string_view utf8);

}  // namespace text
