#include "app/Options.h"

#include <QSettings>

QVariant ReadOption(const QString& key, const QVariant& fallback) { return QSettings().value(key, fallback); }

bool WriteOption(const QString& key, const QVariant& value) {
    QSettings settings;
    settings.setValue(key, value);
    settings.sync();
    return settings.status() == QSettings::NoError;
}
