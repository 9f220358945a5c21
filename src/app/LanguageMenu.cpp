/*
 * Builds a 语言 menu with one checkable action per script, all in one exclusive group. Triggering an
 * action remembers that script through lang::rememberScript and asks whether to restart now. If
 * the window then closes, a detached copy of the program starts with --lang and the save that was
 * open. Each time the menu opens, the checks are set again from text::shownScript, so they keep
 * marking the running language rather than the one just chosen.
 */
#include "app/LanguageMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>

#include "lang/Language.h"
#include "widgets/PageCommon.h"

namespace {

// A text of the menu's table (marked QT_TRANSLATE_NOOP) as the player reads it.
QString said(const char* source) { return QCoreApplication::translate("LanguageMenu", source); }

// Choosing the language already shown does nothing. When the setting cannot be written, the player
// is told and the restart question is never asked, because a new run could not pick up the choice.
void choose(QMainWindow* window, text::Script script, const std::function<QString()>& openSave) {
    if (script == text::shownScript()) return;
    if (!lang::rememberScript(script)) {
        QMessageBox::warning(window, ui::appTitle(),
                             QCoreApplication::translate("LanguageMenu", "无法保存语言的选择：设置无法写入。"));
        return;
    }
    const auto answer = QMessageBox::question(
        window, ui::appTitle(),
        QCoreApplication::translate("LanguageMenu", "存档修改器重新启动后改用所选的语言。现在重新启动吗？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer != QMessageBox::Yes) return;
    // The window asks about unsaved changes as on any close; a close the
    // player cancels is no restart.
    const QString save = openSave();
    // The save's path is asked for before the close, while the window still holds it. close()
    // returns false when the player cancels the unsaved-changes question, and then no second copy
    // starts.
    if (!window->close()) return;
    // Example: choosing Traditional with a save open starts the program with --lang, that script's
    // locale name and the save's path as the last argument. With no save open, the path is left
    // off.
    QStringList args{QStringLiteral("--lang"), QString::fromLatin1(lang::localeName(script))};
    if (!save.isEmpty()) args << save;
    QProcess::startDetached(QCoreApplication::applicationFilePath(), args);
}

}  // namespace

void addLanguageMenu(QMainWindow* window, std::function<QString()> openSave) {
    QMenu* menu = window->menuBar()->addMenu(QCoreApplication::translate("LanguageMenu", "语言(&L)"));
    menu->setObjectName(QStringLiteral("Menu_Language"));
    auto* group = new QActionGroup(menu);
    // Each row pairs an action's object name with its untranslated label and its script. The
    // aboutToShow handler tells the actions apart by these object names.
    const struct {
        const char* name;
        const char* text;
        text::Script script;
    } choices[] = {{"Menu_LangSimplified", QT_TRANSLATE_NOOP("LanguageMenu", "简体中文"), text::Script::Simplified},
                   {"Menu_LangTraditional", QT_TRANSLATE_NOOP("LanguageMenu", "繁体中文"), text::Script::Traditional}};
    for (const auto& c : choices) {
        QAction* a = menu->addAction(said(c.text));
        a->setObjectName(QString::fromLatin1(c.name));
        a->setCheckable(true);
        a->setChecked(c.script == text::shownScript());
        group->addAction(a);
        const text::Script script = c.script;
        QObject::connect(a, &QAction::triggered, window, [window, script, openSave] {
            choose(window, script, openSave);
            // The mark stays on the language shown until the restart.
        });
    }
    // The exclusive group moves the check to whichever action was clicked, so this resets it on
    // each opening. It relies on exactly two choices: an action is checked when being the
    // Traditional one matches whether Traditional is shown.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [group] {
        for (QAction* a : group->actions())
            a->setChecked((a->objectName() == QLatin1String("Menu_LangTraditional")) ==
                          (text::shownScript() == text::Script::Traditional));
    });
}
