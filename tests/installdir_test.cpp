// Finding the installation directory: the registry (here the Wine registry of
// a made-up prefix), the settings file and its fallback folder, the folder
// dialog, the archive path, and the main window's menu command.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "app/Saveeditor.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "installdir/InstallDirSources.h"
#include "installdir/Installdir.h"
#include "portraits/PortraitArchive.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// The key's section line in user.reg syntax, where each backslash of the key path is written
// twice. Rows append value lines after it, and userRegWith places the result between other keys.
const QByteArray kInstallKeyHeader = R"([Software\\Ostra\\Tenhe\\Install] 1700000000)";

// Sources under test control: the Wine registry of $WINEPREFIX (as the
// system's sources read it where there is no Windows registry), settings
// folders and the tree's root in temporary folders.
class TestSources : public InstallDirSources {
public:
    // Settings folders in the order they are tried. In these tests the first stands for the one
    // beside the executable, named exe, and a chosen folder is written to the first folder that
    // can be written.
    QStringList folders;
    // Root of the dialog's folder tree, kept inside a temporary folder so tests can create and
    // select folders under it.
    QString treeRoot;
    bool readRegistry(QString& dir) const override {
#ifdef _WIN32
        // Same reading as elsewhere, so the order of the sources is tested here too.
        dir.clear();
        QFile reg(winePrefix() + "/user.reg");
        // No user.reg: the registry gives nothing, and the settings file is tried next.
        if (!reg.open(QIODevice::ReadOnly)) return false;
        QString value;
        // False when the key itself is missing. A key without a string InstallInfo yields true and
        // an empty value.
        if (!findWineRegistryValue(reg.readAll(), "Software\\Ostra\\Tenhe\\Install", "InstallInfo", value))
            return false;
        // A key with no usable value still returns true with dir empty, which ends the lookup.
        // startupLookupOrder's key-only row expects an empty result and no dialog.
        if (!value.isEmpty()) dir = mapWinePath(winePrefix(), value);
        return true;
#else
        return InstallDirSources::readRegistry(dir);
#endif
    }
    QStringList settingsFolders() const override { return folders; }
    QString folderTreeRoot() const override { return treeRoot; }
};

// Makes the parent folders first. Returns false when the file cannot be opened, as below the plain
// file of unwritableFolder, or when fewer bytes are written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// "<missing>" stands for a file that could not be opened, so tests can check that nothing was
// written.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// canonicalFilePath resolves links and returns an empty string for a path that does not exist.
// This lets expected and actual paths compare equal even through links in the temporary folder's
// path.
QString canonical(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

// A temporary Wine prefix: drive_c with a game folder, dosdevices/c: linking
// to it, and the user's registry with the given text.
struct WinePrefixDir {
    QTemporaryDir dir;
    // qgetenv gives a null array when WINEPREFIX is unset, and the destructor uses that to unset
    // it again rather than set it to empty.
    QByteArray oldPrefix = qgetenv("WINEPREFIX");
    explicit WinePrefixDir(const QByteArray& userReg = QByteArray(), bool dosdevices = true) {
        QDir(dir.path()).mkpath("drive_c/Games/Tenhe/grp");
        if (dosdevices) {
            QDir(dir.path()).mkpath("dosdevices");
            // A relative target, so c: resolves to this prefix's drive_c wherever the temporary
            // folder is.
            QFile::link("../drive_c", dir.path() + "/dosdevices/c:");
        }
        // A null userReg leaves no user.reg at all, unlike an empty array, which writes an empty
        // file.
        if (!userReg.isNull()) writeFile(dir.path() + "/user.reg", userReg);
        // Process-wide: every source reading WINEPREFIX during the test sees this prefix until the
        // destructor restores the old value.
        qputenv("WINEPREFIX", dir.path().toLocal8Bit());
    }
    ~WinePrefixDir() {
        if (oldPrefix.isNull()) qunsetenv("WINEPREFIX");
        else qputenv("WINEPREFIX", oldPrefix);
    }
    // Canonical, so it compares equal with paths mapWinePath resolved through the dosdevices link.
    QString game() const { return canonical(dir.path() + "/drive_c/Games/Tenhe"); }
};

// Builds a whole user.reg around the given lines: an unrelated key before them, and after them
// another key with its own InstallInfo. A reader that matched the value name outside its key would
// therefore return C:\Wrong.
QByteArray userRegWith(const QByteArray& installLines) {
    return "WINE REGISTRY Version 2\n;; All keys relative to \\\\User\\\\S-1-5-21-0-0-0-1000\n\n#arch=win64\n\n"
           "[Software\\\\Wine] 1700000000\n#time=1d9\n\"Version\"=\"win10\"\n\n" +
           installLines + "\n[Software\\\\Zzz] 1700000000\n\"InstallInfo\"=\"C:\\\\Wrong\"\n";
}

// Substitutes the sources for one test.
struct SourcesGuard {
    // The destructor passes nullptr, ending the substitution even when a failed check leaves the
    // test early.
    explicit SourcesGuard(const InstallDirSources* s) { InstallDirSources::substitute(s); }
    ~SourcesGuard() { InstallDirSources::substitute(nullptr); }
};

// Selects `path` in the dialog's folder tree as the user would.
void selectFolder(TForm_InstallDir* dialog, const QString& path) {
    // Fails the check when the path is outside the tree's root or not yet known to the model.
    // QVERIFY then returns only from this helper, not from the test.
    QTreeView* tree = Find<QTreeView>(dialog, "ShellTreeView_InstallDir");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    const QModelIndex index = model->index(path);
    QVERIFY(index.isValid());
    tree->setCurrentIndex(index);
}

// The folder the dialog's tree has selected, as a path of this system.
QString selectedFolder(TForm_InstallDir* dialog) {
    QTreeView* tree = Find<QTreeView>(dialog, "ShellTreeView_InstallDir");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    // Empty when nothing is selected; otherwise canonical, so it compares with canonical() of the
    // expected folder.
    return tree->currentIndex().isValid() ? canonical(model->filePath(tree->currentIndex())) : QString();
}

// A demo save at `path` (its folders made).
QString writeSave(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    fixtures::WriteBytes(ToPath(path), fixtures::BuildDemoSave());
    return path;
}

// A game folder: grp/grpfaces.tnh (synthetic), its names in `grp` and `archive`.
void makeGame(const QString& folder, const QString& grp = "grp", const QString& archive = "grpfaces.tnh") {
    // The name arguments let a game use other letter cases, as Other Game does with
    // GRP/GrpFaces.TNH.
    QDir().mkpath(folder + '/' + grp);
    QVERIFY(fixtures::WritePortraitArchive(ToPath(folder + '/' + grp + '/' + archive)));
}

// A path that can never be created, not even by root: below a plain file.
QString unwritableFolder(const QTemporaryDir& tmp) {
    // Two calls in one test give the same path, so a second unwritable folder needs a suffix, as
    // okWritesSettingsFile adds 2.
    writeFile(tmp.path() + "/plain-file", "x");
    return tmp.path() + "/plain-file/settings";
}

}  // namespace

class InstallDirTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGameFolder(); }

    void startupLookupOrder_data() {
        QTest::addColumn<QByteArray>("userReg");  // null: no user.reg at all
        QTest::addColumn<bool>("settingsFile");
        QTest::addColumn<QString>("expected");  // "game", "settings", "" or "picked"
        QTest::addColumn<bool>("dialogShown");
        const QByteArray value = kInstallKeyHeader + "\n\"InstallInfo\"=\"C:\\\\Games\\\\Tenhe\"\n";
        const QByteArray keyOnly = kInstallKeyHeader + "\n\"Other\"=\"x\"\n";
        // A registry value wins over a settings file. A key without its value ends the lookup with
        // nothing and no dialog. Only without the key, or without user.reg, is the settings file
        // read, and with neither source the dialog asks.
        QTest::newRow("registry value beats settings file") << userRegWith(value) << true << "game" << false;
        QTest::newRow("registry value, no settings file") << userRegWith(value) << false << "game" << false;
        QTest::newRow("key without value: empty, no dialog") << userRegWith(keyOnly) << true << "" << false;
        QTest::newRow("no key, settings file") << userRegWith("") << true << "settings" << false;
        QTest::newRow("no user.reg, settings file") << QByteArray() << true << "settings" << false;
        QTest::newRow("neither: dialog, folder picked") << userRegWith("") << false << "picked" << true;
        QTest::newRow("neither, no user.reg: dialog") << QByteArray() << false << "picked" << true;
    }
    void startupLookupOrder() {
        QFETCH(QByteArray, userReg);
        QFETCH(bool, settingsFile);
        QFETCH(QString, expected);
        QFETCH(bool, dialogShown);
        WinePrefixDir prefix(userReg);
        QTemporaryDir work;
        QDir(work.path()).mkpath("fromSettings");
        QDir(work.path()).mkpath("picked");
        TestSources sources;
        // Settings are looked for beside exe first, then in config. Only exe ever gets a file
        // here, and the picked folder is written there.
        sources.folders = {work.path() + "/exe", work.path() + "/config"};
        sources.treeRoot = work.path();
        // The settings file holds the folder as its bytes, with no line end.
        if (settingsFile) writeFile(work.path() + "/exe/velmedit.ini", (work.path() + "/fromSettings").toUtf8());
        SourcesGuard guard(&sources);

        bool shown = false;
        BoxAnswerer answerer;
        answerer.onDialog = [&](QWidget* w) {
            auto* dialog = qobject_cast<TForm_InstallDir*>(w);
            // shown keeps the hook from handling the dialog a second time.
            if (!dialog || shown) return;
            shown = true;
            QCOMPARE(dialog->windowTitle(), QStringLiteral("选择天衡录的安装目录"));
            selectFolder(dialog, work.path() + "/picked");
            Find<QPushButton>(dialog, "Btn_Ok")->click();
        };
        // Runs the whole lookup with no parent window, showing the dialog only when the registry
        // and the settings file give nothing.
        const QString dir = lookupInstallDirAtStartup(nullptr);
        QCOMPARE(shown, dialogShown);
        QVERIFY(answerer.log.texts.isEmpty());
        // The registry value C:\Games\Tenhe maps through dosdevices/c: to the prefix's
        // drive_c/Games/Tenhe, in native separators.
        if (expected == "game") QCOMPARE(dir, QDir::toNativeSeparators(prefix.game()));
        else if (expected == "settings") QCOMPARE(dir, work.path() + "/fromSettings");
        else if (expected == "picked") {
            QCOMPARE(dir, QDir::toNativeSeparators(work.path() + "/picked"));
            // The picked folder is stored in the first settings folder, byte for byte the returned
            // path.
            QCOMPARE(readFile(work.path() + "/exe/velmedit.ini"), dir.toUtf8());
        } else QCOMPARE(dir, QString());
    }

    // The main window opens the archive found through the Wine registry, even
    // when the folder and file names differ in case from "grp\grpfaces.tnh".
    void mainWindowOpensArchiveFromRegistry() {
        // Lower-case drive and folder names plus a trailing backslash must still reach the game
        // folder in drive_c.
        WinePrefixDir prefix(userRegWith(kInstallKeyHeader + "\n\"InstallInfo\"=\"c:\\\\games\\\\TENHE\\\\\"\n"));
        QDir(prefix.game()).rename("grp", "GRP");
        // The folder's name as it is now: Wine keeps "grp" on a rename that changes only case.
        QString folder;
        for (const QString& e : QDir(prefix.game()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (e.compare(QLatin1String("grp"), Qt::CaseInsensitive) == 0) folder = e;
        // Written through the upper-case name. The expected path below uses the folder's real
        // name, found above, with the file name as written.
        QVERIFY(fixtures::WritePortraitArchive(ToPath(prefix.game() + "/GRP/GrpFaces.TNH")));
        QTemporaryDir work;
        TestSources sources;
        sources.folders = {work.path()};
        SourcesGuard guard(&sources);
        // Constructing the main window runs the startup lookup and opens the archive it finds.
        TForm_Main w;
        QVERIFY(w.portraitArchive());
        QCOMPARE(w.portraitArchive()->path(), QDir::toNativeSeparators(prefix.game() + '/' + folder + "/GrpFaces.TNH"));
    }

    void wineRegistryValue_data() {
        QTest::addColumn<QByteArray>("installLines");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << kInstallKeyHeader + "\n#time=1d9\n\"InstallInfo\"=\"C:\\\\Games\\\\Tenhe\"\n"
                               << true << "C:\\Games\\Tenhe";
        // The key path and the value name match in any case.
        QTest::newRow("names ignore case")
            << QByteArray(R"([SOFTWARE\\ostra\\TENHE\\install] 1)" "\n" R"("installinfo"="D:\\T")") << true << "D:\\T";
        QTest::newRow("CRLF line ends") << kInstallKeyHeader + "\r\n\"InstallInfo\"=\"C:\\\\T\"\r\n" << true
                                        << "C:\\T";
        // Wine writes characters above 127 as \x escapes, four digits when a hex digit follows.
        QTest::newRow("non-ASCII escapes")
            << kInstallKeyHeader + "\n\"InstallInfo\"=\"C:\\\\\\x6e38\\x620f\\\\\\x5929\\x8861\\x5f551\"\n" << true
            << QStringLiteral("C:\\游戏\\天衡录1");
        QTest::newRow("quotes and C escapes") << kInstallKeyHeader + "\n\"InstallInfo\"=\"C:\\\\a\\\"b\\tc\"\n"
                                              << true << "C:\\a\"b\tc";
        // The str(2): prefix marks an expandable string, and its text is read like a plain one.
        QTest::newRow("expandable string") << kInstallKeyHeader + "\n\"InstallInfo\"=str(2):\"C:\\\\T\"\n" << true
                                           << "C:\\T";
        // The value ends at the escaped NUL.
        QTest::newRow("embedded NUL ends it") << kInstallKeyHeader + "\n\"InstallInfo\"=\"C:\\\\T\\0junk\"\n"
                                              << true << "C:\\T";
        // A dword value: the key is there, so found is true, but the value is empty.
        QTest::newRow("not a string") << kInstallKeyHeader + "\n\"InstallInfo\"=dword:00000001\n" << true << "";
        QTest::newRow("key without the value") << kInstallKeyHeader + "\n\"Path\"=\"C:\\\\T\"\n" << true << "";
        QTest::newRow("empty key") << kInstallKeyHeader + "\n" << true << "";
        // A value under a subkey does not count, because the key must match whole, so found is
        // false.
        QTest::newRow("sub key only")
            << QByteArray(R"([Software\\Ostra\\Tenhe\\Install\\Sub] 1)" "\n\"InstallInfo\"=\"C:\\\\T\"\n") << false
            << "";
        QTest::newRow("no key") << QByteArray() << false << "";
    }
    void wineRegistryValue() {
        QFETCH(QByteArray, installLines);
        QFETCH(bool, found);
        QFETCH(QString, value);
        // A marker, so each row also proves the value is set, and emptied even when the key is
        // missing.
        QString got = "untouched";
        QCOMPARE(findWineRegistryValue(userRegWith(installLines), "Software\\Ostra\\Tenhe\\Install", "InstallInfo",
                                       got),
                 found);
        QCOMPARE(got, value);
    }

    void mapWinePath_data() {
        QTest::addColumn<bool>("dosdevices");
        QTest::addColumn<QString>("dosPath");
        QTest::addColumn<QString>("expected");  // relative to the prefix; "" for none
        QTest::newRow("C: through dosdevices") << true << "C:\\Games\\Tenhe" << "drive_c/Games/Tenhe";
        QTest::newRow("letters in other case") << true << "c:\\GAMES\\tenhe\\" << "drive_c/Games/Tenhe";
        QTest::newRow("forward slashes") << true << "C:/Games/Tenhe" << "drive_c/Games/Tenhe";
        QTest::newRow("missing part kept") << true << "C:\\Games\\Nope\\X" << "drive_c/Games/Nope/X";
        QTest::newRow("drive root") << true << "C:\\" << "drive_c";
        QTest::newRow("other drive") << true << "D:\\Tenhe" << "cdrom/Tenhe";
        QTest::newRow("unknown drive") << true << "E:\\Tenhe" << "";
        QTest::newRow("no dosdevices: drive_c") << false << "C:\\Games\\Tenhe" << "drive_c/Games/Tenhe";
        QTest::newRow("no dosdevices: D:") << false << "D:\\Tenhe" << "";
        QTest::newRow("network path") << true << "\\\\server\\share" << "";
        QTest::newRow("drive-relative") << true << "C:Games" << "";
        QTest::newRow("empty") << true << "" << "";
    }
    void mapWinePath() {
        QFETCH(bool, dosdevices);
        QFETCH(QString, dosPath);
        QFETCH(QString, expected);
#ifdef _WIN32
        if (dosdevices) QSKIP("dosdevices needs symbolic links");
#endif
        WinePrefixDir prefix(QByteArray(), dosdevices);
        // D: is linked to cdrom, while E: has no link, so E:\Tenhe maps to nothing.
        QDir(prefix.dir.path()).mkpath("cdrom/Tenhe");
        if (dosdevices) QFile::link("../cdrom", prefix.dir.path() + "/dosdevices/d:");
        // Canonical, because the mapped path is resolved through the links.
        const QString root = canonical(prefix.dir.path());
        // The leading :: calls the global mapWinePath, not this slot of the same name.
        QCOMPARE(::mapWinePath(prefix.dir.path(), dosPath),
                 expected.isEmpty() ? QString() : QDir::toNativeSeparators(root + '/' + expected));
    }

    void archivePath_data() {
        QTest::addColumn<QString>("folder");    // made under the game dir
        QTest::addColumn<QString>("file");      // made in it
        QTest::addColumn<bool>("trailingSeparator");
        QTest::addColumn<QString>("expected");  // relative to the game dir
        // The archive is found whatever the case of folder and file. When it is missing, the
        // default lower-case grp/grpfaces.tnh is still returned, and only opening it fails.
        QTest::newRow("exact") << "grp" << "grpfaces.tnh" << false << "grp/grpfaces.tnh";
        QTest::newRow("dir ends in separator: not doubled") << "grp" << "grpfaces.tnh" << true
                                                             << "grp/grpfaces.tnh";
        QTest::newRow("upper case") << "GRP" << "GRPFACES.TNH" << false << "GRP/GRPFACES.TNH";
        QTest::newRow("mixed case") << "Grp" << "GrpFaces.tnh" << true << "Grp/GrpFaces.tnh";
        QTest::newRow("missing file") << "grp" << "" << false << "grp/grpfaces.tnh";
        QTest::newRow("missing folder") << "" << "" << false << "grp/grpfaces.tnh";
    }
    void archivePath() {
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QFETCH(bool, trailingSeparator);
        QFETCH(QString, expected);
        QTemporaryDir game;
        if (!folder.isEmpty()) QDir(game.path()).mkpath(folder);
        if (!file.isEmpty())
            QVERIFY(fixtures::WritePortraitArchive(ToPath(game.path() + '/' + folder + '/' + file)));
        QString dir = QDir::toNativeSeparators(game.path());
        // A trailing separator must not be doubled in the result.
        if (trailingSeparator) dir += QDir::separator();
        const QString path = archivePathFor(dir);
        QCOMPARE(path, QDir::toNativeSeparators(game.path() + '/' + expected));
        const auto archive = PortraitArchive::Open(path);
        // Open succeeds only where a file was written.
        QCOMPARE(bool(archive), !file.isEmpty());
    }

    void archivePathRules() {
        // Only an empty directory gives no path. Existence is not checked, and a drive root's
        // separator is not doubled.
        QCOMPARE(archivePathFor(QString()), QString());  // no directory, no archive
#ifdef _WIN32
        QCOMPARE(archivePathFor("Q:\\"), QStringLiteral("Q:\\grp\\grpfaces.tnh"));
        QCOMPARE(archivePathFor("Q:\\Game"), QStringLiteral("Q:\\Game\\grp\\grpfaces.tnh"));
#else
        QCOMPARE(archivePathFor("/nonexistent/"), QStringLiteral("/nonexistent/grp/grpfaces.tnh"));
        QCOMPARE(archivePathFor("/nonexistent"), QStringLiteral("/nonexistent/grp/grpfaces.tnh"));
#endif
    }

    void settingsFileReading_data() {
        QTest::addColumn<QByteArray>("besideExe");  // null: no file
        QTest::addColumn<QByteArray>("inConfig");
        QTest::addColumn<QString>("expected");
        const QByteArray longLine(300, 'a');
        // Only the first line counts, CRLF included, and the file beside exe wins over the one in
        // config.
        QTest::newRow("first line only") << QByteArray("/games/tenhe\r\nsecond") << QByteArray("/other")
                                         << "/games/tenhe";
        QTest::newRow("at most 254 characters") << longLine << QByteArray() << QString(254, 'a');
        // The limit counts characters, not bytes: 300 copies of one Chinese character are 900
        // bytes of UTF-8, yet the result is 254 characters.
        QTest::newRow("254 Chinese characters") << QString(300, QChar(0x5929)).toUtf8() << QByteArray()
                                                << QString(254, QChar(0x5929));
        QTest::newRow("fallback folder") << QByteArray() << QByteArray("/from/config") << "/from/config";
        // An empty file beside exe falls through to the configuration folder, as if it were
        // missing.
        QTest::newRow("empty file beside exe") << QByteArray("") << QByteArray("/from/config") << "/from/config";
        QTest::newRow("none") << QByteArray() << QByteArray() << "";
    }
    void settingsFileReading() {
        QFETCH(QByteArray, besideExe);
        QFETCH(QByteArray, inConfig);
        QFETCH(QString, expected);
        QTemporaryDir work;
        TestSources sources;
        sources.folders = {work.path() + "/exe", work.path() + "/config"};
        if (!besideExe.isNull()) writeFile(work.path() + "/exe/velmedit.ini", besideExe);
        if (!inConfig.isNull()) writeFile(work.path() + "/config/velmedit.ini", inConfig);
        QCOMPARE(readSettingsFile(sources), expected);
        // The dialog starts with the same choice the settings file gives.
        TForm_InstallDir dialog(sources, nullptr);
        QCOMPARE(dialog.ChosenDir, expected);
    }

    void dialogLayout() {
        QTemporaryDir work;
        TestSources sources;
        sources.folders = {work.path()};
        TForm_InstallDir dialog(sources, nullptr);
        QCOMPARE(dialog.objectName(), QStringLiteral("Form_InstallDir"));
        // At least the size it always had; larger so long folder names fit, and resizable.
        QCOMPARE(dialog.minimumSize(), QSize(265, 302));
        QVERIFY(dialog.width() >= 265 && dialog.height() >= 302);
        QVERIFY(dialog.maximumSize().width() > dialog.minimumSize().width());
        QCOMPARE(Find<QPushButton>(&dialog, "Btn_Ok")->text(), QStringLiteral("确  定"));
        QCOMPARE(Find<QPushButton>(&dialog, "Btn_Cancel")->text(), QStringLiteral("取 消"));
        auto* model = qobject_cast<QFileSystemModel*>(Find<QTreeView>(&dialog, "ShellTreeView_InstallDir")->model());
        QVERIFY(model);
        // The tree lists folders only.
        QVERIFY(!(model->filter() & QDir::Files));
        // There is no settings file in the folder, so there is no initial choice.
        QCOMPARE(dialog.ChosenDir, QString());
    }

    // OK writes the chosen folder, with no line end, to the first settings
    // folder that can be written; only when none can, the message appears.
    void okWritesSettingsFile_data() {
        QTest::addColumn<bool>("exeWritable");
        QTest::addColumn<bool>("configWritable");
        QTest::newRow("beside the executable") << true << true;
        QTest::newRow("configuration folder") << false << true;
        QTest::newRow("neither") << false << false;
    }
    void okWritesSettingsFile() {
        QFETCH(bool, exeWritable);
        QFETCH(bool, configWritable);
        QTemporaryDir work;
        QDir(work.path()).mkpath(QStringLiteral("游戏/天衡录"));
        const QString chosen = work.path() + QStringLiteral("/游戏/天衡录");
        // Both unwritable paths lie below one plain file; the second appends 2 to be a different
        // path.
        const QString exe = exeWritable ? work.path() + "/exe" : unwritableFolder(work);
        const QString config = configWritable ? work.path() + "/cfg/velmedit" : unwritableFolder(work) + "2";
        // The exe folder exists either way so the old choice can be written into it. In rows where
        // exe is not writable, that folder is not among the sources.
        QDir().mkpath(work.path() + "/exe");
        TestSources sources;
        sources.folders = {exe, config};
        sources.treeRoot = work.path();
        // An old choice that the first row must replace.
        writeFile(work.path() + "/exe/velmedit.ini", "/old/choice");

        TForm_InstallDir dialog(sources, nullptr);
        selectFolder(&dialog, chosen);
        BoxAnswerer answerer;
        // A zero-delay shot clicks OK once exec's event loop is running.
        QTimer::singleShot(0, &dialog, [&] { Find<QPushButton>(&dialog, "Btn_Ok")->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.ChosenDir, QDir::toNativeSeparators(chosen));
        if (exeWritable) {
            QCOMPARE(readFile(exe + "/velmedit.ini"), QDir::toNativeSeparators(chosen).toUtf8());
            QVERIFY(answerer.log.texts.isEmpty());
        } else if (configWritable) {
            QCOMPARE(readFile(config + "/velmedit.ini"), QDir::toNativeSeparators(chosen).toUtf8());
            QVERIFY(answerer.log.texts.isEmpty());
            // Read back through the fallback.
            QCOMPARE(readSettingsFile(sources), QDir::toNativeSeparators(chosen));
        } else {
            // A message appears only when no settings folder is writable, and the dialog is still
            // accepted.
            QCOMPARE(answerer.log.texts, QStringList{QStringLiteral("无法创建配置文件")});
        }
    }

    // Cancel and Esc empty the choice; closing by the title bar keeps what the
    // settings file gave. None of them writes the settings file.
    void cancelEscAndClose_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("取 消") << "cancel" << false;
        QTest::newRow("Esc") << "esc" << false;
        QTest::newRow("title bar") << "close" << true;
    }
    void cancelEscAndClose() {
        QFETCH(QString, how);
        QFETCH(bool, keeps);
        QTemporaryDir work;
        TestSources sources;
        sources.folders = {work.path()};
        sources.treeRoot = work.path();
        // The settings file names the work folder, so the dialog opens with it as ChosenDir.
        writeFile(work.path() + "/velmedit.ini", work.path().toUtf8());
        TForm_InstallDir dialog(sources, nullptr);
        QCOMPARE(dialog.ChosenDir, work.path());
        // Runs inside exec's event loop.
        QTimer::singleShot(0, &dialog, [&] {
            if (how == "cancel") Find<QPushButton>(&dialog, "Btn_Cancel")->click();
            else if (how == "esc") QTest::keyClick(dialog.folderTree(), Qt::Key_Escape);
            else dialog.close();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(dialog.ChosenDir, keeps ? work.path() : QString());
        // The settings file is unchanged in every case.
        QCOMPARE(readFile(work.path() + "/velmedit.ini"), work.path().toUtf8());
    }

    // The remembered folder is gone, so nothing is selected: OK keeps the
    // remembered choice and leaves the settings file alone.
    void okWithNothingSelectedKeepsTheChoice() {
        QTemporaryDir work;
        TestSources sources;
        sources.folders = {work.path()};
        sources.treeRoot = work.path();
        writeFile(work.path() + "/velmedit.ini", "/gone/game");
        TForm_InstallDir dialog(sources, nullptr);
        // The remembered folder does not exist, so the tree selects nothing.
        QVERIFY(!dialog.folderTree()->currentIndex().isValid());
        // Called directly, without exec.
        dialog.Btn_OkClick();
        QCOMPARE(dialog.ChosenDir, QStringLiteral("/gone/game"));
        QCOMPARE(readFile(work.path() + "/velmedit.ini"), QByteArray("/gone/game"));
    }

    void rightClickSelects() {
        QTemporaryDir work;
        QDir(work.path()).mkpath("a");
        QDir(work.path()).mkpath("b");
        TestSources sources;
        sources.folders = {work.path()};
        sources.treeRoot = work.path();
        TForm_InstallDir dialog(sources, nullptr);
        dialog.show();
        // visualRect needs the dialog shown and laid out. QTRY_VERIFY also waits for
        // QFileSystemModel, which fills in folders in the background.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeView* tree = dialog.folderTree();
        const QModelIndex b = dialog.folderModel()->index(work.path() + "/b");
        QTRY_VERIFY(tree->visualRect(b).isValid());
        // A right click must make b current, so that OK takes b.
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(b).center());
        QCOMPARE(tree->currentIndex(), b);
        dialog.Btn_OkClick();
        QCOMPARE(dialog.ChosenDir, QDir::toNativeSeparators(work.path() + "/b"));
    }

    // A save opened at start from the game's folder (or a folder inside it)
    // names the game when nothing else does: stored as if chosen, said in
    // the status bar, and no question. Elsewhere the question comes, opened
    // at the save's folder.
    void aSaveAtStartNamesTheGame_data() {
        QTest::addColumn<QString>("save");   // below the work folder
        QTest::addColumn<QString>("game");   // the folder found; empty: the question
        QTest::addColumn<QByteArray>("userReg");
        const QByteArray noKey = userRegWith("");
        const QByteArray keyOnly = userRegWith(kInstallKeyHeader + "\n\"Other\"=\"x\"\n");
        // A save in the game folder, or one folder below it, names the game; two levels below, or
        // elsewhere, brings the question. Names match in any case. A registry key with no value
        // does not stop the save from naming the game, although at startup that key yields
        // nothing.
        QTest::newRow("in the game folder") << "game/Save001.tnh" << "game" << noKey;
        QTest::newRow("in a folder inside it") << "game/save/Save001.tnh" << "game" << noKey;
        QTest::newRow("names in other case") << "Other Game/SAVE001.TNH" << "Other Game" << noKey;
        QTest::newRow("no user.reg at all") << "game/Save001.tnh" << "game" << QByteArray();
        QTest::newRow("registry key without the value") << "game/Save001.tnh" << "game" << keyOnly;
        QTest::newRow("two folders down: asked") << "game/a/b/Save001.tnh" << "" << noKey;
        QTest::newRow("elsewhere: asked") << "saves/Save001.tnh" << "" << noKey;
    }
    void aSaveAtStartNamesTheGame() {
        QFETCH(QString, save);
        QFETCH(QString, game);
        QFETCH(QByteArray, userReg);
        WinePrefixDir prefix(userReg);
        QTemporaryDir work;
        makeGame(work.path() + "/game");
        makeGame(work.path() + "/Other Game", "GRP", "GrpFaces.TNH");
        // Makes the folders and returns the save's path.
        const QString savePath = writeSave(work.path() + '/' + save);
        TestSources sources;
        sources.folders = {work.path() + "/exe"};
        sources.treeRoot = work.path();
        SourcesGuard guard(&sources);

        // Stays as this marker unless the dialog appears.
        QString askedAt = "<not asked>";
        BoxAnswerer answerer;
        answerer.onDialog = [&](QWidget* d) {
            if (auto* dialog = qobject_cast<TForm_InstallDir*>(d)) {
                askedAt = selectedFolder(dialog);
                Find<QPushButton>(dialog, "Btn_Cancel")->click();
            }
        };
        TForm_Main w(savePath);
        QVERIFY(answerer.log.texts.isEmpty());
        if (game.isEmpty()) {
            // The question opens at the save's folder.
            QCOMPARE(askedAt, canonical(QFileInfo(savePath).absolutePath()));
            QVERIFY(!w.portraitArchive());
            // Cancel stores nothing and opens no archive.
            QCOMPARE(readFile(work.path() + "/exe/velmedit.ini"), QByteArray("<missing>"));
            QCOMPARE(w.statusBar()->currentMessage(), QString());
        } else {
            QCOMPARE(askedAt, QStringLiteral("<not asked>"));
            const QString dir = QDir::toNativeSeparators(work.path() + '/' + game);
            QVERIFY(w.portraitArchive());
            QCOMPARE(QFileInfo(w.portraitArchive()->path()).canonicalPath(),
                     canonical(work.path() + '/' + game + (game == "game" ? "/grp" : "/GRP")));
            QCOMPARE(readFile(work.path() + "/exe/velmedit.ini"), dir.toUtf8());  // as if chosen
            QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("存档在天衡录的安装目录中，以后从这里读取头像：") + dir);
        }
    }

    // A save opened later names the game when it is still not known, and
    // never overrides a folder that is; the menu's question starts at the
    // open save's folder when no folder is remembered.
    void aSaveOpenedLaterNamesTheGame() {
        WinePrefixDir prefix(userRegWith(""));
        QTemporaryDir work;
        makeGame(work.path() + "/game");
        makeGame(work.path() + "/other");
        const QString elsewhere = writeSave(work.path() + "/saves/Save002.tnh");
        const QString inGame = writeSave(work.path() + "/game/save/Save001.tnh");
        const QString inOther = writeSave(work.path() + "/other/Save003.tnh");
        TestSources sources;
        sources.folders = {work.path() + "/exe"};
        sources.treeRoot = work.path();
        SourcesGuard guard(&sources);
        const QString ini = work.path() + "/exe/velmedit.ini";

        QStringList askedAt;
        BoxAnswerer answerer;
        answerer.onDialog = [&](QWidget* d) {
            if (auto* dialog = qobject_cast<TForm_InstallDir*>(d)) {
                askedAt << selectedFolder(dialog);
                Find<QPushButton>(dialog, "Btn_Cancel")->click();
            }
        };
        // With no registry value and no settings file, the main window asks at startup, and Cancel
        // leaves no archive.
        TForm_Main w;
        QCOMPARE(askedAt.size(), 1);  // no save: the question as before
        QVERIFY(!w.portraitArchive());

        // A save without the game around it: nothing found, nothing asked.
        w.OpenSaveFile(elsewhere);
        QCOMPARE(w.document().state().SavePath, elsewhere);
        QVERIFY(!w.portraitArchive());
        QCOMPARE(readFile(ini), QByteArray("<missing>"));
        QCOMPARE(askedAt.size(), 1);
        // 设置安装目录 then starts at the open save's folder.
        Find<QAction>(&w, "I1")->trigger();
        QCOMPARE(askedAt.size(), 2);
        QCOMPARE(askedAt[1], canonical(work.path() + "/saves"));
        // Cancel from the menu command gives this warning.
        QCOMPARE(answerer.log.texts, QStringList{QStringLiteral("无法定位安装路径,可能无法显示头像!")});

        // A save in a folder inside the game's: found, stored, said.
        w.OpenSaveFile(inGame);
        const QString game = QDir::toNativeSeparators(work.path() + "/game");
        QVERIFY(w.portraitArchive());
        QCOMPARE(w.portraitArchive()->path(), QDir::toNativeSeparators(work.path() + "/game/grp/grpfaces.tnh"));
        QCOMPARE(readFile(ini), game.toUtf8());
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("存档在天衡录的安装目录中，以后从这里读取头像：") + game);

        // Known now: another game's save changes nothing.
        w.statusBar()->clearMessage();
        // other also holds an archive, but once a folder is known its save changes neither the
        // archive, the settings file nor the status bar.
        w.OpenSaveFile(inOther);
        QCOMPARE(w.portraitArchive()->path(), QDir::toNativeSeparators(work.path() + "/game/grp/grpfaces.tnh"));
        QCOMPARE(readFile(ini), game.toUtf8());
        QCOMPARE(w.statusBar()->currentMessage(), QString());
        // The menu's question starts at the remembered folder, not the save's.
        Find<QAction>(&w, "I1")->trigger();
        QCOMPARE(askedAt.size(), 3);
        QCOMPARE(askedAt[2], canonical(work.path() + "/game"));
    }

    // A remembered folder found, a settings file that cannot be written: the
    // folder serves this run, and the status bar says it will not be kept.
    void aFoundFolderThatCannotBeStored() {
        WinePrefixDir prefix(userRegWith(""));
        QTemporaryDir work;
        makeGame(work.path() + "/game");
        const QString save = writeSave(work.path() + "/game/Save001.tnh");
        TestSources sources;
        // The only settings folder lies below a plain file, so storing the choice fails.
        sources.folders = {unwritableFolder(work)};
        sources.treeRoot = work.path();
        SourcesGuard guard(&sources);
        BoxAnswerer answerer;
        bool asked = false;
        answerer.onDialog = [&](QWidget* d) {
            if (auto* dialog = qobject_cast<TForm_InstallDir*>(d)) {
                asked = true;
                Find<QPushButton>(dialog, "Btn_Cancel")->click();
            }
        };
        TForm_Main w(save);
        QVERIFY(!asked);
        QVERIFY(answerer.log.texts.isEmpty());
        // The found folder serves this run even though it could not be kept.
        QVERIFY(w.portraitArchive());
        QVERIFY2(w.statusBar()->currentMessage().contains(QStringLiteral("无法写入配置文件")),
                 qPrintable(w.statusBar()->currentMessage()));
    }

    // The menu command: Cancel gives the message and leaves no archive open;
    // a folder with the archive opens it.
    void menuCommand() {
        QTemporaryDir work;
        QDir(work.path()).mkpath("game/grp");
        QVERIFY(fixtures::WritePortraitArchive(ToPath(work.path() + "/game/grp/grpfaces.tnh")));
        WinePrefixDir prefix(userRegWith(""));
        TestSources sources;
        sources.folders = {work.path() + "/exe"};
        sources.treeRoot = work.path();
        // The settings file names game, so startup opens its archive.
        writeFile(work.path() + "/exe/velmedit.ini", (work.path() + "/game").toUtf8());
        SourcesGuard guard(&sources);
        TForm_Main w;
        QVERIFY(w.portraitArchive());

        {
            BoxAnswerer answerer;
            // Cancel closes the archive that was open and shows the warning.
            answerer.onDialog = [](QWidget* d) {
                if (auto* dialog = qobject_cast<TForm_InstallDir*>(d)) Find<QPushButton>(dialog, "Btn_Cancel")->click();
            };
            Find<QAction>(&w, "I1")->trigger();
            QCOMPARE(answerer.log.texts, QStringList{QStringLiteral("无法定位安装路径,可能无法显示头像!")});
            QVERIFY(!w.portraitArchive());
        }
        {
            BoxAnswerer answerer;
            answerer.onDialog = [&](QWidget* d) {
                auto* dialog = qobject_cast<TForm_InstallDir*>(d);
                if (!dialog) return;
                QCOMPARE(dialog->ChosenDir, work.path() + "/game");  // the settings file's choice
                selectFolder(dialog, work.path() + "/game");
                // OK on game opens the archive there again.
                Find<QPushButton>(dialog, "Btn_Ok")->click();
            };
            Find<QAction>(&w, "I1")->trigger();
            QVERIFY(answerer.log.texts.isEmpty());
            QVERIFY(w.portraitArchive());
            QCOMPARE(w.portraitArchive()->path(), QDir::toNativeSeparators(work.path() + "/game/grp/grpfaces.tnh"));
        }
    }
};

QTEST_MAIN(InstallDirTest)
#include "installdir_test.moc"
