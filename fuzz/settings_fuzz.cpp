// The settings file reader, and the Wine registry reader used where there is
// no Windows registry, on any bytes.
#include <QByteArray>
#include <QString>

#include "FuzzCheck.h"
#include "installdir/InstallDirSources.h"

// The settings file is cut to its first line; user.reg is read up to this.
FUZZ_MAX_LEN(kWineRegistryMax)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString line = settingsLineFromBytes(bytes);
    FUZZ_CHECK(line.size() <= kSettingsLineMax);
    FUZZ_CHECK(!line.contains(QLatin1Char('\n')));

    QString value;
    const bool found = findWineRegistryValue(bytes, QStringLiteral("Software\\Ostra\\Tenhe\\Install"),
                                             QStringLiteral("InstallInfo"), value);
    if (!found) FUZZ_CHECK(value.isEmpty());
    FUZZ_CHECK(!value.contains(QChar(0)));
    // Whatever the registry holds is mapped, or refused, without harm.
    (void)mapWinePath(QStringLiteral("/nonexistent-prefix"), value);
    return 0;
}
