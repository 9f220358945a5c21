/*
 * Chooses which Chinese script the program shows and installs the matching translations.
 * chosenScript takes the --lang value first, then the script saved in the settings, then the
 * system locale. apply hands the script to the text layer, along with a lookup for the plain C++
 * texts when it is Traditional, and swaps the Qt translators. A single built-in catalogue, loaded
 * once, serves both plainText and the installed translator; the qtbase translator is loaded again
 * on each call and owned here. Nothing is installed before a QCoreApplication exists, so apply has
 * to run again once one does.
 */
#include "lang/Language.h"
#include "lang/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMutex>
#include <QSettings>
#include <QTranslator>
#include <string>
#include <unordered_map>

#include "text/Translate.h"

// The built-in catalogue's bytes and length, handed as they are to QTranslator::load in
// ownCatalogue.
extern const unsigned char kTraditionalCatalogue[];
extern const std::size_t kTraditionalCatalogueSize;

namespace lang {

namespace {

// rememberedScript and rememberScript both open QSettings with these names, so the value written
// is the value read back.
const char kOrganization[] = "velmedit";
const char kApplication[] = "velmedit";
const char kSettingKey[] = "options/Language";

// The program's catalogue, loaded once; Qt's own texts for the script.
QTranslator* g_own = nullptr;
// g_own points at the static catalogue and is never deleted; g_qt is owned here and deleted when
// it is replaced.
QTranslator* g_qt = nullptr;

QTranslator& ownCatalogue() {
    // A function-local static runs this lambda once, even across threads, and the translator is
    // never freed, so every caller shares one catalogue.
    static QTranslator* t = [] {
        auto* made = new QTranslator;
        if (!made->load(kTraditionalCatalogue, int(kTraditionalCatalogueSize)))
            qWarning("velmedit: the Traditional Chinese catalogue built in could not be read");
        return made;
    }();
    return *t;
}

// The plain C++ layers' texts (context "text"), kept as UTF-8 for as long as
// the program runs.
const char* plainText(const char* source) {
    // Returned pointers point into the map's values. unordered_map nodes do not move on rehash and
    // nothing is erased, so each pointer stays valid while the map grows. An empty translation is
    // not stored: it gives nullptr every time, and the caller keeps its own text.
    static QMutex mutex;
    static std::unordered_map<std::string, std::string> made;
    QMutexLocker lock(&mutex);
    const auto found = made.find(source);
    if (found != made.end()) return found->second.c_str();
    const QString t = ownCatalogue().translate("text", source);
    if (t.isEmpty()) return nullptr;
    return made.emplace(source, t.toStdString()).first->second.c_str();
}

// Traditional asks Qt for Chinese in the Traditional script for Taiwan; anything else asks for
// Simplified for China.
QLocale qtLocale(text::Script script) {
    return script == text::Script::Traditional ? QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan)
                                               : QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
}

// Before an application object exists this does nothing. The old translators are removed first;
// the catalogue is only detached, because it is the shared static one.
void installTranslators(text::Script script) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    if (g_own) {
        QCoreApplication::removeTranslator(g_own);
        g_own = nullptr;
    }
    if (g_qt) {
        QCoreApplication::removeTranslator(g_qt);
        delete g_qt;
        g_qt = nullptr;
    }
    // Qt's texts are loaded for both scripts. The program's own catalogue goes in only for
    // Traditional, because the program's source texts are already Simplified.
    g_qt = loadQtTexts(qtLocale(script));
    if (g_qt) QCoreApplication::installTranslator(g_qt);
    if (script == text::Script::Traditional) {
        g_own = &ownCatalogue();
        QCoreApplication::installTranslator(g_own);
    }
}

}  // namespace

// The first folder whose qtbase file loads wins: Qt's translations path, then "translations"
// beside the executable. A translator that fails to load is deleted before the next folder is
// tried.
QTranslator* loadQtTexts(const QLocale& locale) {
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        auto* t = new QTranslator;
        if (t->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) return t;
        delete t;
    }
    return nullptr;
}

// Any language but Chinese, such as "en_US", gives Simplified. For Chinese without the Traditional
// script, the territory decides: "zh_TW" gives Traditional.
text::Script scriptOfLocale(std::string_view name) {
    const QLocale l(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (l.language() != QLocale::Chinese) return text::Script::Simplified;
    if (l.script() == QLocale::TraditionalChineseScript) return text::Script::Traditional;
    const auto t = l.territory();
    return t == QLocale::Taiwan || t == QLocale::HongKong || t == QLocale::Macao ? text::Script::Traditional
                                                                                    : text::Script::Simplified;
}

// A non-Chinese system gives Simplified. For Chinese, either the locale's name or its script can
// make it Traditional.
text::Script systemScript() {
    const QLocale l = QLocale::system();
    if (l.language() != QLocale::Chinese) return text::Script::Simplified;
    return scriptOfLocale(l.name().toStdString()) == text::Script::Traditional ||
                   l.script() == QLocale::TraditionalChineseScript
               ? text::Script::Traditional
               : text::Script::Simplified;
}

// A missing or unrecognised stored value reads as an empty string, which scriptOfOption turns into
// nullopt.
std::optional<text::Script> rememberedScript() {
    const QSettings settings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication));
    return scriptOfOption(settings.value(QString::fromLatin1(kSettingKey)).toString().toStdString());
}

// sync forces the write, so status() reports whether writing failed.
bool rememberScript(text::Script script) {
    QSettings settings(QString::fromLatin1(kOrganization), QString::fromLatin1(kApplication));
    settings.setValue(QString::fromLatin1(kSettingKey), QString::fromLatin1(localeName(script)));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

text::Script chosenScript(std::optional<text::Script> fromOption) {
    if (fromOption) return *fromOption;
    if (const auto remembered = rememberedScript()) return *remembered;
    return systemScript();
}

// The text layer is set first, so it takes effect even before the application object exists.
void apply(text::Script script) {
    text::setShownScript(script);
    text::setCatalogue(script == text::Script::Traditional ? &plainText : nullptr);
    installTranslators(script);
}

}  // namespace lang
