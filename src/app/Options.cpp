/*
 * Reads and writes one option at a time in the application's default QSettings store.
 */
#include "app/Options.h"

#include <QSettings>

QVariant readOption(const QString& key, const QVariant& fallback) { return QSettings().value(key, fallback); }

bool writeOption(const QString& key, const QVariant& value) {
    QSettings settings;
    settings.setValue(key, value);
    // sync() writes now, so status() reports whether the value reached storage.
    settings.sync();
    return settings.status() == QSettings::NoError;
}
