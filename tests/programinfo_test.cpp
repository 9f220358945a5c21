// What the programs say about themselves: one version number (set once in
// the build) printed by both programs' --version and shown in the about box,
// the icon on every window, the licences named; on Windows, the icon and the
// version information in both programs' resources, read back as Windows
// reads them.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QtTest>

#include "about/Help.h"
#include "about/ProgramInfo.h"
#include "app/Application.h"
#include "app/Saveeditor.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run RunProgram(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000)) qFatal("%s did not finish", qPrintable(program));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

const QString kVersion = QStringLiteral(VELMEDIT_EXPECTED_VERSION);

}  // namespace

class ProgramInfoTest : public QObject {
    Q_OBJECT
private slots:
    void versionOption_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("velmedit") << QStringLiteral(VELMEDIT_GUI) << ("velmedit " + kVersion.toLatin1() + "\n");
        QTest::newRow("velmedit-cli") << QStringLiteral(VELMEDIT_CLI)
                                      << ("velmedit-cli " + kVersion.toLatin1() + "\n");
    }
    // One line, exit 0, no display needed and nothing on standard error.
    void versionOption() {
        QFETCH(QString, program);
        QFETCH(QByteArray, line);
        const Run run = RunProgram(program, {QStringLiteral("--version")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, line);
#ifndef _WIN32
        // (Under Wine the loader may note a drive it cannot read on stderr.)
        QCOMPARE(run.err, QByteArray());
#endif
    }

    void iconInEverySize() {
        const QIcon icon = programIcon();
        QVERIFY(!icon.isNull());
        for (int size : {16, 24, 32, 48, 64, 256}) {
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.size(), QSize(size, size));
            // Drawn, not blank: some pixels opaque, the corners transparent.
            QVERIFY2(qAlpha(image.pixel(size / 2, size / 2)) == 255, qPrintable(QString::number(size)));
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        }
    }

    // The main window and a dialog show the program's icon in their title bars.
    void windowsShowTheIcon() {
        auto w = OpenDemo();
        const QImage expected = programIcon().pixmap(32, 32).toImage();
        QCOMPARE(w->windowIcon().pixmap(32, 32).toImage(), expected);
        TForm_Help about(w.get());
        QCOMPARE(about.windowIcon().pixmap(32, 32).toImage(), expected);
        QDialog other;
        QCOMPARE(other.windowIcon().pixmap(32, 32).toImage(), expected);
    }

    void aboutBoxNamesVersionAndLicences() {
        TForm_Help box;
        const QString version = Find<QLabel>(&box, "Label_Version")->text();
        QVERIFY2(version.startsWith(QStringLiteral("velmedit ") + kVersion), qPrintable(version));
        QVERIFY2(version.contains(QString::fromLatin1(qVersion())), qPrintable(version));
        const QString licences = Find<QLabel>(&box, "Label_Licenses")->text();
        QVERIFY2(licences.contains(QStringLiteral("GPL 3.0")), qPrintable(licences));
        QVERIFY2(licences.contains(licensesLocation()), qPrintable(licences));
#ifdef _WIN32
        QVERIFY2(licences.contains(QStringLiteral("LGPL 3.0")) && licences.contains(QStringLiteral("MinGW-w64")),
                 qPrintable(licences));
#endif
        // The box still fits its content.
        QVERIFY(box.height() >= box.sizeHint().height());
    }

#ifdef _WIN32
    void windowsResources_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name");
        QTest::newRow("velmedit") << QStringLiteral(VELMEDIT_GUI) << QStringLiteral("velmedit");
        QTest::newRow("velmedit-cli") << QStringLiteral(VELMEDIT_CLI) << QStringLiteral("velmedit-cli");
    }
    void windowsResources() {
        QFETCH(QString, program);
        QFETCH(QString, name);
        const Run run = RunProgram(QStringLiteral(VELMEDIT_RESOURCE_INFO), {program});
        QCOMPARE(run.exitCode, 0);
        const QString out = QString::fromUtf8(run.out);
        for (const QString& line :
             {QStringLiteral("IconSizes=16 24 32 48 64 256"), QStringLiteral("ProductName=天衡录存档修改器"),
              QStringLiteral("ProductVersion=") + kVersion, QStringLiteral("FileVersion=") + kVersion,
              QStringLiteral("FileVersionNumber=") + kVersion + QStringLiteral(".0"),
              QStringLiteral("OriginalFilename=") + name + QStringLiteral(".exe")})
            QVERIFY2(out.split(QLatin1Char('\n')).contains(line), qPrintable(line + QStringLiteral(" in\n") + out));
        QVERIFY2(out.contains(QStringLiteral("LegalCopyright=Copyright")), qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("FileDescription=天衡录存档修改器")), qPrintable(out));
    }
#endif
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    configureApplication(app);
    ProgramInfoTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "programinfo_test.moc"
