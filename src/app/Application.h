#pragma once
// The application object: anything thrown out of a handler is shown in the
// error box and the window stays usable.

#include <QApplication>
#include <QLocale>

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    static void showException(const QString& message);
};

// What the program sets up on its application object: its names for the
// user's settings, and Qt's own texts (standard buttons, file dialog, the
// text boxes' context menus) in Chinese. Windows keep exactly their own
// captions: no display name is appended to them.
void configureApplication(QApplication& app);
// Installs Qt's translations for `locale` when it is Chinese, else for
// Simplified Chinese. Returns the translator installed (owned by `app`), or
// null when no translation file was found.
class QTranslator;
QTranslator* installQtTranslations(QApplication& app, const QLocale& locale);

// Under Wine, the windows platform's default font engine draws no text in
// line edits (every number box looks empty); FreeType draws it. Given the
// platform asked for (QT_QPA_PLATFORM, empty when unset), returns the one to
// use: the windows platform with FreeType under Wine, else what was asked.
QByteArray platformWithFontEngine(const QByteArray& requested, bool underWine);
// True when this Windows program runs under Wine (ntdll exports wine_get_version).
bool runningUnderWine();
// Sets QT_QPA_PLATFORM for this system; call before the application object is made.
void chooseFontEngine();

// Loads the code table: the built-in one, or a player's own codetable.bin
// beside the executable.
void loadProgramCodeTable();
