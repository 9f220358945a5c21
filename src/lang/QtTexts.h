#pragma once
// Qt's own texts (standard buttons, the file dialog, the text boxes' menus):
// Debian's qt6-translations-l10n, or the translations folder shipped beside
// the program.

#include <QLocale>

class QTranslator;

namespace lang {

// qtbase's translation for `locale`, loaded and not installed (the caller
// owns it); null when no file is found.
QTranslator* loadQtTexts(const QLocale& locale);

}  // namespace lang
