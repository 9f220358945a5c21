#pragma once
// The editor's own options, remembered between runs in velmedit-options.ini,
// kept where velmedit.ini is kept: beside the executable, else in the user's
// configuration folder. (velmedit.ini itself holds only the game's folder.)

#include <QString>
#include <QVariant>

inline constexpr char kOptionsFileName[] = "velmedit-options.ini";
inline constexpr char kOptionReviewBeforeSave[] = "ReviewBeforeSave";

QVariant ReadOption(const QString& key, const QVariant& fallback);
// False when no settings folder can be written.
bool WriteOption(const QString& key, const QVariant& value);
