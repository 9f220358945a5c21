#include "about/ProgramInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/Version.h"

// The icon lives in a static library: its resource is registered by hand.
static void initIconResource() { Q_INIT_RESOURCE(velmedit_icon); }

QIcon programIcon() {
    // The icon files live in a static library's resources, which must be registered before the
    // :/icons paths resolve.
    initIconResource();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/velmedit-%1.png").arg(size), QSize(size, size));
    return icon;
}

QString versionLine(const QString& program) {
    return program + QLatin1Char(' ') + QString::fromLatin1(programVersion());
}

QString licensesLocation() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/licenses");
    // Native separators make the path show with backslashes on Windows.
    if (QFileInfo(beside).isDir()) return QDir::toNativeSeparators(beside);
    return QStringLiteral("/usr/share/doc/velmedit/copyright");
}

QString versionText() {
    return QCoreApplication::translate("ProgramInfo", "velmedit %1（Qt %2）")
        .arg(QString::fromLatin1(programVersion()), QString::fromLatin1(qVersion()));
}

QString licensesText() {
#ifdef _WIN32
    // The zip carries Qt's and MinGW's DLLs, and their licences with them.
    return QCoreApplication::translate("ProgramInfo",
                                       "本程序依 GNU GPL 3.0 或更高版本发布；随附的 Qt 依 LGPL 3.0，MinGW-w64 运行库依 GCC "
                                       "运行库例外与 winpthreads 的许可。许可证全文见：%1")
        .arg(licensesLocation());
#else
    return QCoreApplication::translate("ProgramInfo", "本程序依 GNU GPL 3.0 或更高版本发布。许可证见：%1")
        .arg(licensesLocation());
#endif
}
