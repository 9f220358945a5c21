#pragma once
// The editor's own options, remembered between runs in the same place as the
// window's size and the recent saves (QSettings: the registry on Windows, the
// user's configuration folder elsewhere). velmedit.ini holds only the game's
// folder, as the game's other tools expect.

#include <QString>
#include <QVariant>

inline constexpr char kOptionReviewBeforeSave[] = "options/ReviewBeforeSave";

QVariant readOption(const QString& key, const QVariant& fallback);
// False when the settings could not be written.
bool writeOption(const QString& key, const QVariant& value);
