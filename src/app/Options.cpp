#include "app/Options.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "portraits/InstallDirSources.h"

namespace {

QString optionsIn(const QString& folder) { return folder + QLatin1Char('/') + QLatin1String(kOptionsFileName); }

}  // namespace

QVariant ReadOption(const QString& key, const QVariant& fallback) {
    for (const QString& folder : InstallDirSources::Current().SettingsFolders()) {
        const QString file = optionsIn(folder);
        if (!QFileInfo::exists(file)) continue;
        QSettings settings(file, QSettings::IniFormat);
        if (settings.contains(key)) return settings.value(key, fallback);
    }
    return fallback;
}

bool WriteOption(const QString& key, const QVariant& value) {
    for (const QString& folder : InstallDirSources::Current().SettingsFolders()) {
        if (!QDir().mkpath(folder)) continue;
        const QString file = optionsIn(folder);
        if (QFileInfo::exists(file) ? !QFileInfo(file).isWritable() : !QFileInfo(folder).isWritable()) continue;
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(key, value);
        settings.sync();
        if (settings.status() == QSettings::NoError) return true;
    }
    return false;
}
