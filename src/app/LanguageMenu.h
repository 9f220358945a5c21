#pragma once
// 语言: the menu that chooses between 简体中文 and 繁體中文. The choice is
// remembered for both programs; the window takes it when it starts again,
// which the player may do at once (the open save is opened again).

#include <functional>

#include <QString>

class QMainWindow;

// Adds the menu to `window`'s menu bar. `openSave` gives the save open now
// ("" when none), to open again after a restart.
void addLanguageMenu(QMainWindow* window, std::function<QString()> openSave);
