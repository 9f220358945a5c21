#pragma once
// Which Chinese the programs speak, 简体 or 繁體, and the catalogue behind it.
// Both programs choose alike: --lang, else the choice made in the window's
// menu (remembered in the user's settings), else the system's locale.
// The header is free of Qt so the console program's sources stay so.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/Chinese.h"

namespace lang {

// zh_TW, zh_HK, zh_MO (any zh_Hant too) → Traditional; anything else → Simplified.
text::Script scriptOfLocale(std::string_view name);
// The value of --lang: "zh_TW" or "zh_CN"; nullopt for anything else.
inline std::optional<text::Script> scriptOfOption(std::string_view value) {
    if (value == "zh_TW") return text::Script::Traditional;
    if (value == "zh_CN") return text::Script::Simplified;
    return std::nullopt;
}
// Whether `arg` (followed by `next`, null at the end) is the option
// "--lang VALUE" or "--lang=VALUE": how many arguments it takes (0: it is
// another argument), with its value in `value` ("" when none follows).
inline std::size_t langOptionAt(std::string_view arg, const std::string* next, std::string& value) {
    constexpr std::string_view joined = "--lang=";
    if (arg.substr(0, joined.size()) == joined) {
        value = std::string(arg.substr(joined.size()));
        return 1;
    }
    if (arg != "--lang") return 0;
    value = next ? *next : std::string();
    return next ? 2 : 1;
}
// "zh_TW" or "zh_CN": how --lang and the settings name a script.
inline const char* localeName(text::Script script) {
    return script == text::Script::Traditional ? "zh_TW" : "zh_CN";
}

// The system's locale (QLocale::system()).
text::Script systemScript();
// The choice made in the window's menu, when one was made.
std::optional<text::Script> rememberedScript();
// False when the settings could not be written.
bool rememberScript(text::Script script);

// --lang, else the remembered choice, else the system's.
text::Script chosenScript(std::optional<text::Script> fromOption);

// Makes everything speak `script`: the names shown, the plain C++ layers'
// texts, and, once a QCoreApplication exists, the programs' own texts and
// Qt's. Call again after the application object is made.
void apply(text::Script script);

}  // namespace lang
