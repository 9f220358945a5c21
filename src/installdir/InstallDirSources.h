#pragma once
// Where the installation directory can come from: the registry (elsewhere the
// Wine registry of the user), the settings file velmedit.ini, and the folder
// tree of the dialog. Everything platform-bound sits behind InstallDirSources
// so that the rest is shared; tests substitute their own sources.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class InstallDirSources {
public:
    virtual ~InstallDirSources() = default;

    // The registry value "InstallInfo" under HKCU\Software\Ostra\Tenhe\Install,
    // read without creating the key. False when the key does not exist; true
    // with an empty `dir` when only the value is missing.
    virtual bool readRegistry(QString& dir) const;
    // Folders that may hold the settings file, in the order they are read and
    // tried for writing: beside the executable, then the user's configuration
    // folder.
    virtual QStringList settingsFolders() const;
    // Where the folder tree starts; empty for the whole computer.
    virtual QString folderTreeRoot() const;

    // The sources in use: the system's, unless substituted.
    static const InstallDirSources& current();
    // Uses `sources` (not owned) from now on; nullptr goes back to the system's.
    static void substitute(const InstallDirSources* sources);
};

inline constexpr char kSettingsFileName[] = "velmedit.ini";
inline constexpr int kSettingsLineMax = 254;
// Enough bytes for 254 characters in any encoding the file may use.
inline constexpr int kSettingsReadMax = kSettingsLineMax * 4 + 4;

// The directory a settings file's bytes name: its first line, UTF-8 or the
// local 8-bit code of an older file, at most 254 characters.
QString settingsLineFromBytes(QByteArray bytes);

// The first line (at most 254 characters) of the first settings file that
// names a folder; empty when there is none.
QString readSettingsFile(const InstallDirSources& sources);
// Writes `dir` (no line end) to the first settings folder that can be written.
// False when none can.
bool writeSettingsFile(const InstallDirSources& sources, const QString& dir);

// Joins `components` onto `base`, taking at each step an existing entry whose
// name differs only in letter case when the exact name is missing (the game
// comes from a system whose file names ignore case). Missing parts are kept
// as given. No separator is doubled after a base ending in '/' or '\'.
// The result has the system's own separators throughout.
QString resolvePathIgnoringCase(const QString& base, const QStringList& components);

// Wine, for systems without the Windows registry.
// Wine's user.reg of a long-used prefix runs to a few MiB; a larger file is not read.
inline constexpr std::uint64_t kWineRegistryMax = std::uint64_t(256) << 20;
// $WINEPREFIX, else ~/.wine.
QString winePrefix();
// Looks up value `name` of key `key` (relative to the file's root, as
// "Software\Ostra\Tenhe\Install") in the text of a Wine registry file such as
// user.reg. False when the key is not there; true with an empty `value` when
// the key is there but not the string value.
bool findWineRegistryValue(const QByteArray& regFile, const QString& key, const QString& name,
                           QString& value);
// Turns a "C:\..." path into a path of this system through the prefix's
// dosdevices (drive C: falls back to drive_c). Empty when it cannot be mapped.
QString mapWinePath(const QString& prefix, const QString& dosPath);
