/*
 * Finds the game's installation directory from the system's sources: on Windows the registry;
 * elsewhere the user.reg of the Wine prefix, parsed as text. After that comes a one-line settings
 * file, beside the executable or in the configuration folder. current() hands out the system's
 * sources unless substitute() has installed others. Wine paths become host paths through the
 * prefix's dosdevices, and resolvePathIgnoringCase matches each component to its spelling on disk.
 * The first regular file with a non-empty first line is read, and the first folder that takes the
 * bytes is written.
 */
#include "installdir/InstallDirSources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <filesystem>
#include <vector>

#include "base/FileOps.h"

#include "installdir/core/InstallRegistry.h"
#include "widgets/FsPath.h"

namespace {

// Not owned; while null, current() returns the system's static instance.
const InstallDirSources* substituted = nullptr;

bool endsWithSeparator(const QString& path) {
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// Returns -1 for any non-hex character, which ends a \x run.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// Reads an escaped Wine registry string from text[pos] up to the unescaped
// `end`, as Wine writes them: \\ \" \] C escapes, \xHHHH, octal.
bool readEscaped(const QString& text, qsizetype& pos, QChar end, QString& out) {
    // Trace: text `a\"b"`, pos 0, end '"' gives out `a"b` and leaves pos just past the closing
    // quote. False when the text ends before `end` or right after a backslash.
    out.clear();
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (c == end) return true;
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (pos >= text.size()) return false;
        const QChar e = text[pos++];
        switch (e.unicode()) {
        case 'a': out += QChar(0x07); break;
        case 'b': out += QChar(0x08); break;
        case 't': out += QChar(0x09); break;
        case 'n': out += QChar(0x0A); break;
        case 'v': out += QChar(0x0B); break;
        case 'f': out += QChar(0x0C); break;
        case 'r': out += QChar(0x0D); break;
        case 'e': out += QChar(0x1B); break;
        case 'x': {
            char16_t v = 0;
            int digits = 0;
            int d = 0;
            // Takes at most four hex digits: "\x41z" gives 'A' and leaves 'z' for the next pass;
            // "\xg" has no digit and keeps a literal 'x'.
            while (digits < 4 && pos < text.size() && (d = hexDigit(text[pos])) >= 0) {
                v = char16_t(v * 16 + d);
                ++pos;
                ++digits;
            }
            if (digits == 0) out += QLatin1Char('x');
            else out += QChar(v);
            break;
        }
        default:
            if (e >= QLatin1Char('0') && e <= QLatin1Char('7')) {
                char16_t v = char16_t(e.unicode() - '0');
                // Up to three octal digits, counting the first: "\101" is 1*64+0*8+1 = 65, 'A';
                // "\18" gives char 1 and leaves '8'.
                for (int digits = 1; digits < 3 && pos < text.size() && text[pos] >= QLatin1Char('0') &&
                                     text[pos] <= QLatin1Char('7');
                     ++digits)
                    v = char16_t(v * 8 + (text[pos++].unicode() - '0'));
                out += QChar(v);
            } else {
                out += e;
            }
        }
    }
    return false;
}

// A settings file's text: UTF-8, or the local 8-bit code of an older file.
QString decodeSettings(const QByteArray& bytes) {
    // A decoder object rather than fromUtf8, so hasError can report invalid UTF-8 anywhere in the
    // buffer; the whole buffer is then decoded again as local 8-bit.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLocal8Bit(bytes);
    return text;
}

}  // namespace

// ---- the system's sources -----------------------------------------------

bool InstallDirSources::readRegistry(QString& dir) const {
    dir.clear();
#ifdef _WIN32
    std::u16string value;
    const RegistryLookup found = readInstallInfo(value);
    // Any lookup result other than NoKey counts as the key found, with `dir` taken from the value
    // returned.
    if (found == RegistryLookup::NoKey) return false;
    dir = QString::fromStdU16String(value);
    return true;
#else
    const QString prefix = winePrefix();
    if (prefix.isEmpty()) return false;
    // Read only when it is a regular file, like every file read at start-up.
    std::vector<std::uint8_t> raw;
    // Any status other than Ok, including a file over kWineRegistryMax, is treated as no key.
    if (readWholeFile(toFsPath(prefix + QStringLiteral("/user.reg")), kWineRegistryMax, raw) != ReadStatus::Ok)
        return false;
    QString value;
    if (!findWineRegistryValue(QByteArray(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size())), QString::fromUtf16(kInstallKey), QString::fromUtf16(kInstallValue),
                               value))
        return false;
    // A path that cannot be mapped leaves `dir` empty but still returns true, like a missing
    // value.
    if (!value.isEmpty()) dir = mapWinePath(prefix, value);
    return true;
#endif
}

QStringList InstallDirSources::settingsFolders() const {
    QStringList folders;
    folders << QCoreApplication::applicationDirPath();
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Compared after cleaning, so the same folder is never listed twice.
    if (!config.isEmpty() && QDir::cleanPath(config) != QDir::cleanPath(folders.first())) folders << config;
    return folders;
}

// Empty: the dialog's tree covers the whole computer.
QString InstallDirSources::folderTreeRoot() const { return QString(); }

const InstallDirSources& InstallDirSources::current() {
    // Built once, on the first call.
    static const InstallDirSources system;
    return substituted ? *substituted : system;
}

void InstallDirSources::substitute(const InstallDirSources* sources) { substituted = sources; }

// ---- settings file ------------------------------------------------------

QString settingsLineFromBytes(QByteArray bytes) {
    // Capped before decoding; then only the first line is kept, with the CR of a CRLF end removed.
    // Example: "D:\Game\r\nx" gives "D:\Game".
    bytes.truncate(kSettingsReadMax);
    const qsizetype eol = bytes.indexOf('\n');
    if (eol >= 0) bytes.truncate(eol);
    if (bytes.endsWith('\r')) bytes.chop(1);
    // The limit is applied after decoding, so it counts characters, not bytes.
    return decodeSettings(bytes).left(kSettingsLineMax);
}

QString readSettingsFile(const InstallDirSources& sources) {
    for (const QString& folder : sources.settingsFolders()) {
        // Only a regular file is read: a FIFO in its place would wait forever.
        std::vector<std::uint8_t> raw;
        if (readFileStart(toFsPath(folder + QLatin1Char('/') + QLatin1String(kSettingsFileName)),
                          std::size_t(kSettingsReadMax), raw) != ReadStatus::Ok)
            continue;
        const QString line =
            settingsLineFromBytes(QByteArray(reinterpret_cast<const char*>(raw.data()), qsizetype(raw.size())));
        // An empty file beside the executable does not hide a choice kept in
        // the configuration folder.
        if (!line.isEmpty()) return line;
    }
    return QString();
}

bool writeSettingsFile(const InstallDirSources& sources, const QString& dir) {
    const QByteArray bytes = dir.toUtf8();
    FileOps& ops = FileOps::current();
    for (const QString& folder : sources.settingsFolders()) {
        if (!QDir().mkpath(folder)) continue;
        std::FILE* f = ops.openForOverwrite(toFsPath(folder + QLatin1Char('/') + QLatin1String(kSettingsFileName)));
        if (!f) continue;
        bool ok = bytes.isEmpty() || ops.write(f, bytes.constData(), std::size_t(bytes.size())) == std::size_t(bytes.size());
        // Flush and close run even after a short write, so the handle is always closed; a folder
        // that fails any step hands over to the next.
        ok = ops.flush(f) && ok;
        ok = ops.close(f) && ok;
        if (ok) return true;
    }
    return false;
}

// ---- paths --------------------------------------------------------------

QString resolvePathIgnoringCase(const QString& base, const QStringList& components) {
    QString path = base;
    // `exists` stays true only while every prefix so far is a directory; after a missing
    // component, later ones are not listed and are kept as given.
    bool exists = QFileInfo(base).isDir();
    for (const QString& wanted : components) {
        if (wanted.isEmpty()) continue;
        QString name = wanted;
        if (exists) {
            // The name as it is on disk, also where the system ignores case
            // (Windows) and the wanted spelling would open it anyway.
            const QStringList entries = QDir(path).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            // An exact match wins; otherwise the first case-insensitive match in name order.
            // Example: "GRP" with an entry "grp" gives "grp".
            if (!entries.contains(wanted)) {
                for (const QString& entry : entries) {
                    if (entry.compare(wanted, Qt::CaseInsensitive) == 0) {
                        name = entry;
                        break;
                    }
                }
            }
        }
        // Example: base "C:/" plus "grp" gives "C:/grp", not "C:\/grp".
        if (!path.isEmpty() && !endsWithSeparator(path)) path += QDir::separator();
        path += name;
        exists = exists && QFileInfo(path).isDir();
    }
    // One kind of separator: a base read as "C:/..." joined with "\\grp"
    // would otherwise show both.
    return QDir::toNativeSeparators(path);
}

// ---- Wine ---------------------------------------------------------------

QString winePrefix() {
    const QString env = qEnvironmentVariable("WINEPREFIX");
    if (!env.isEmpty()) return env;
    const QString home = QDir::homePath();
    // With no home folder the prefix is empty, and readRegistry reports no key.
    return home.isEmpty() ? QString() : home + QStringLiteral("/.wine");
}

bool findWineRegistryValue(const QByteArray& regFile, const QString& key, const QString& name, QString& value) {
    value.clear();
    const QString text = QString::fromUtf8(regFile);
    bool inKey = false, found = false;
    for (QStringView view : QStringView(text).split(QLatin1Char('\n'))) {
        QString line = view.toString();
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.startsWith(QLatin1Char('['))) {
            // Returns true with an empty value: the key's section held no matching string.
            if (found) break;  // past our key
            qsizetype pos = 1;
            QString section;
            // The section name is read with escapes and compared case-insensitively; an
            // unterminated header counts as another key.
            inKey = readEscaped(line, pos, QLatin1Char(']'), section) &&
                    section.compare(key, Qt::CaseInsensitive) == 0;
            found = inKey;
            continue;
        }
        if (!inKey || !line.startsWith(QLatin1Char('"'))) continue;
        qsizetype pos = 1;
        QString valueName;
        if (!readEscaped(line, pos, QLatin1Char('"'), valueName)) continue;
        if (valueName.compare(name, Qt::CaseInsensitive) != 0) continue;
        // Only the exact form "name"= is accepted, with no space before '='.
        if (pos >= line.size() || line[pos] != QLatin1Char('=')) continue;
        QStringView data = QStringView(line).mid(pos + 1);
        // REG_SZ is written bare, REG_EXPAND_SZ as str(2):"..."; other kinds are no string.
        if (data.startsWith(u"str(2):")) data = data.mid(7);
        // Hex, dword and other kinds: the key counts as found and `value` stays empty.
        if (!data.startsWith(QLatin1Char('"'))) return true;
        const QString rest = data.mid(1).toString();
        qsizetype at = 0;
        QString s;
        if (readEscaped(rest, at, QLatin1Char('"'), s)) {
            // The string is cut at its first NUL character, which a "\0" escape can produce.
            const qsizetype nul = s.indexOf(QChar(0));
            value = nul >= 0 ? s.left(nul) : s;
        }
        // An unterminated string also returns true, with an empty value.
        return true;
    }
    return found;
}

QString mapWinePath(const QString& prefix, const QString& dosPath) {
    // Needs an ASCII drive letter and a colon; "C:" alone maps to the drive's root.
    if (prefix.isEmpty() || dosPath.size() < 2 || dosPath[1] != QLatin1Char(':') || !dosPath[0].isLetter() ||
        dosPath[0].unicode() > 127)
        return QString();
    if (dosPath.size() > 2 && dosPath[2] != QLatin1Char('\\') && dosPath[2] != QLatin1Char('/'))
        return QString();  // drive-relative, nothing to anchor it to
    // The drive name is lowercased to match the dosdevices entry, and canonicalFilePath follows
    // that link to its target.
    const QString drive = dosPath.left(2).toLower();
    QString root;
    const QFileInfo device(prefix + QStringLiteral("/dosdevices/") + drive);
    if (device.isDir()) root = device.canonicalFilePath();
    else if (drive == QLatin1String("c:") && QFileInfo(prefix + QStringLiteral("/drive_c")).isDir())
        root = QFileInfo(prefix + QStringLiteral("/drive_c")).canonicalFilePath();
    if (root.isEmpty()) return QString();
    // Splits on either separator and drops empty parts: "\Games\\X" gives "Games" and "X".
    const QStringList parts = dosPath.mid(2).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    return resolvePathIgnoringCase(root, parts);
}
