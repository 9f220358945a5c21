// velmedit-cli set and apply as a script runs them: what they print, their
// exit status, the bytes of the save, its .bak and its history afterwards,
// and the refusals that leave every file as it was.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "cli_run.h"
#include "fixtures/SaveBuilder.h"
#include "save/BackupHistory.h"
#include "save/SaveFile.h"
#include "text/Jislib.h"

namespace {

using cli_run::Run;
using cli_run::RunCli;

// Returns the whole file, or an empty array when it cannot be opened, so a missing file such as an
// absent .bak compares equal to empty bytes and not to the demo save.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return only from this helper, so a failed open or short write is recorded
// as a failure while the calling slot goes on with a file that may be empty.
void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Copies the vector's bytes one for one, so a byte image built by storeImageToBytes can be
// compared directly with what Bytes() reads from disk.
QByteArray ToQt(const std::vector<std::uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }

}  // namespace

// Each slot runs velmedit-cli through RunCli against its own copy of the demo save, in its own
// subfolder of one temporary directory, then checks standard output, standard error, the exit
// status and the files' bytes.
class CliEditTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The demo save, built once in initTestCase; every fresh save starts as these bytes, and every
    // "nothing written" check compares against them.
    QByteArray demo_;

    // The temporary directory lives as long as the test object, so every folder made by one slot
    // is still there for the slots after it.
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A fresh folder with the demo save in it, nothing else.
    QString freshSave(const QString& folder) {
        // mkpath also makes missing parents. Each test or data row passes a folder name of its
        // own, because hasBackups looks at the whole folder and would otherwise see backups left
        // by an earlier run.
        QDir(dir_.path()).mkpath(folder);
        const QString save = path(folder + "/Save001.tnh");
        Write(save, demo_);
        return save;
    }
    // True when either kind of backup exists: the .bak beside the save, or the history folder
    // named kBackupFolderName in the save's folder.
    static bool hasBackups(const QString& save) {
        return QFile::exists(save + ".bak") || QDir(QFileInfo(save).dir().filePath(kBackupFolderName)).exists();
    }

private slots:
    // Runs once before any slot: the code table is loaded before the demo save is built, and demo_
    // is filled here for all slots.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        LoadCodeTable();
        demo_ = ToQt(fixtures::BuildDemoSave());
    }

    // The example of the help text: the changes printed as diff prints them,
    // the file patched, the file as it was in the .bak and in the history.
    void setWritesAsTheEditorSaves() {
        // The WHERE selects persons 17 and 18. 统率+300 is clamped rather than refused: whatever
        // person 17's Tongshuai was, the printed new value is 255.
        const QString save = freshSave("set");
        const Run r = RunCli({"set", save, QStringLiteral("武将"), QStringLiteral("所属势力=1 序号<19"),
                              QStringLiteral("忠诚=99 统率+300")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        // The expected save is the demo loaded into a SaveImage, given the same two edits and
        // stored back, so the whole file is compared rather than the two fields alone.
        std::vector<std::uint8_t> bytes(demo_.begin(), demo_.end());
        auto img = std::make_unique<SaveImage>();
        loadImageFromBytes(bytes.data(), *img);
        // Read before the loop below overwrites them, because the printed lines carry the old
        // values.
        const int before17 = img->Zhongcheng[17], before18 = img->Zhongcheng[18];
        const QStringList lines = r.out.split('\n');
        // Four printed lines, each ending in a newline, split into five pieces with an empty last
        // one. Each person gives a 统率 line and then a 忠诚 line: "kind id.name, field, old, new",
        // separated by tabs.
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("武将 17.袁绍\t统率\t%1\t255").arg(img->Tongshuai[17]));
        QCOMPARE(lines[1], QStringLiteral("武将 17.袁绍\t忠诚\t%1\t99").arg(before17));
        // Only the end of person 18's 忠诚 line is pinned, so the name printed for 18 is not
        // checked.
        QVERIFY(lines[3].endsWith(QStringLiteral("\t忠诚\t%1\t99").arg(before18)));
        for (int p : {17, 18}) {
            img->Zhongcheng[p] = 99;
            img->Tongshuai[p] = 255;
        }
        storeImageToBytes(*img, bytes.data());
        QCOMPARE(Bytes(save), ToQt(bytes));
        // The .bak holds the save exactly as it was before the edit.
        QCOMPARE(Bytes(save + ".bak"), demo_);
        const std::vector<BackupEntry> history = listBackups(testing_path(save));
        // listBackups counts both the .bak and the history copy, and each must hold the demo
        // bytes.
        QCOMPARE(int(history.size()), 2);  // the .bak and one history copy
        // The path goes through UTF-16 so that non-ASCII folder names survive the round trip.
        for (const BackupEntry& e : history) QCOMPARE(Bytes(QString::fromStdU16String(e.path.u16string())), demo_);
    }

    // Covers both commands: --dry-run goes right after the command name, and the kind may be given
    // as "persons" while field names stay in Chinese.
    void dryRunPrintsAndWritesNothing() {
        const QString save = freshSave("dry");
        const Run wet = RunCli({"set", "--dry-run", save, "persons", QStringLiteral("序号=17"), QStringLiteral("忠诚=1")});
        QCOMPARE(wet.exitCode, 0);
        QVERIFY(wet.out.startsWith(QStringLiteral("武将 17.袁绍\t忠诚\t")));
        QCOMPARE(Bytes(save), demo_);
        QVERIFY(!hasBackups(save));
        QFile patch(path("dry/p.json"));
        QVERIFY(patch.open(QIODevice::WriteOnly));
        patch.write(R"({"persons":[{"id":17,"Tongshuai":88}]})");
        patch.close();
        const Run apply = RunCli({"apply", "--dry-run", save, patch.fileName()});
        QCOMPARE(apply.exitCode, 0);
        // Worked example: person 17's Tongshuai is 38 in the demo and 88 in the patch, so the dry
        // run prints "38, 88" and writes nothing.
        QVERIFY(apply.out.startsWith(QStringLiteral("武将 17.袁绍\t统率\t38\t88\n")));
        QCOMPARE(Bytes(save), demo_);
        QVERIFY(!hasBackups(save));
    }

    // A batch or a patch that changes no byte writes nothing, not even a backup.
    void nothingChangedNothingWritten() {
        const QString save = freshSave("same");
        // 序号>900 matches no person, so the batch changes no byte: exit 0 and no output.
        const Run none = RunCli({"set", save, QStringLiteral("武将"), QStringLiteral("序号>900"), QStringLiteral("忠诚=1")});
        QCOMPARE(none.exitCode, 0);
        QCOMPARE(none.out, QString());
        // The save's own dump changes nothing in it.
        const Run dump = RunCli({"dump", save});
        QCOMPARE(dump.exitCode, 0);
        Write(path("same/own.json"), dump.out.toUtf8());
        const Run apply = RunCli({"apply", save, path("same/own.json")});
        QCOMPARE(apply.err, QString());
        QCOMPARE(apply.exitCode, 0);
        QCOMPARE(apply.out, QString());
        QCOMPARE(Bytes(save), demo_);
        QVERIFY(!hasBackups(save));
    }

    // Two campaigns that differ in many fields the save writes: names, byte
    // rows, bits, money, signed fields. A's dump applied to B makes B A.
    void dumpThenApplyMakesTheOtherSave() {
        // a stays the demo save; b is written below as a copy changed across many kinds of field.
        const QString a = freshSave("round");
        std::vector<std::uint8_t> bytes(demo_.begin(), demo_.end());
        auto img = std::make_unique<SaveImage>();
        loadImageFromBytes(bytes.data(), *img);
        // The edits below cover one field of each kind the text names: a byte field, flipped bits
        // in byte rows, an unsigned value near its top, negative signed values, a relation byte
        // and raw name bytes.
        img->Tongshuai[17] = 1;
        img->Skills[5][0] ^= 0x81;
        img->Skills[5][5] ^= 0xFC;
        img->CityMoney[3] = 0xFFFFFFF0u;
        img->ArmyLeader[2] = -7;
        img->Money = -12;
        img->AllyMask[4][6] ^= 0xFF;
        img->Relation[2][7] = 200;
        img->ElapsedTime = 1;
        const std::uint8_t odd[5] = {0xB0, 0x00, 0x41, 0xFF, 0x01};  // bytes after the end, a broken character
        std::memcpy(img->Xing[3], odd, 5);
        const std::uint8_t zhang[5] = {0, 0, 0, 0, 0};
        std::memcpy(img->Ming[10], zhang, 5);
        const std::uint8_t five[5] = {'A', 'B', 'C', 'D', 'E'};  // no end mark: no typed name gives it
        std::memcpy(img->Ming[5], five, 5);
        img->Tail153[7][100] ^= 0x5A;
        storeImageToBytes(*img, bytes.data());
        const QString b = path("round/Save002.tnh");
        Write(b, ToQt(bytes));
        QVERIFY(Bytes(a) != Bytes(b));

        const Run dump = RunCli({"dump", a});
        QCOMPARE(dump.exitCode, 0);
        Write(path("round/a.json"), dump.out.toUtf8());
        // Applying a's dump onto b must turn b into a byte for byte, including the odd name bytes,
        // so b's own values cannot survive anywhere.
        const Run apply = RunCli({"apply", b, path("round/a.json")});
        QCOMPARE(apply.err, QString());
        QCOMPARE(apply.exitCode, 0);
        QVERIFY(apply.out.contains(QStringLiteral("武将 17.袁绍\t统率\t1\t")));
        QCOMPARE(Bytes(b), Bytes(a));
        // b's .bak keeps b's bytes from before the apply.
        QCOMPARE(Bytes(b + ".bak"), ToQt(bytes));
        // The other way round too: B's dump makes A into B.
        Write(b, ToQt(bytes));
        const Run dumpB = RunCli({"dump", b});
        // Such a name is dumped as its bytes, which apply takes back as they are.
        QVERIFY(dumpB.out.contains(QStringLiteral(R"("id":655,)")));
        // 65..69 are the ASCII codes of the five letters written into Ming[5], dumped as numbers
        // because they have no end mark.
        QVERIFY(dumpB.out.contains(QStringLiteral(R"("Ming":[65,66,67,68,69])")));
        Write(path("round/b.json"), dumpB.out.toUtf8());
        QCOMPARE(RunCli({"apply", a, path("round/b.json")}).exitCode, 0);
        QCOMPARE(Bytes(a), ToQt(bytes));
    }

    // A patch is read as it streams by only in the dump's own shape; in any
    // other it reads as a whole document does: "id" after the fields, one
    // record in two entries (in the order written), the same key in two objects.
    void shapesOtherThanTheDumps_data() {
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QList<int>>("tongshuai");  // persons 17 and 18 afterwards; -1: as in the demo
        // The extra "record" key is accepted here. Only Tongshuai of person 17 changes, and the id
        // is taken even though it comes last.
        QTest::newRow("id last") << QByteArray(R"({"persons":[{"Tongshuai":88,"record":"x","id":17}]})")
                                 << QList<int>{88, -1};
        // Two entries for person 17: the later one, 88, is what ends up in the save.
        QTest::newRow("one record twice")
            << QByteArray(R"({"persons":[{"id":17,"Tongshuai":1},{"Tongshuai":88,"id":17}]})") << QList<int>{88, -1};
        QTest::newRow("a key in two objects")
            << QByteArray(R"({"persons":[{"Tongshuai":7,"id":17},{"id":18,"Tongshuai":9}]})")
            << QList<int>{7, 9};
    }
    void shapesOtherThanTheDumps() {
        QFETCH(QByteArray, patch);
        QFETCH(QList<int>, tongshuai);
        // Each row gets its own folder: the tag "id last", for example, gives "shape-id-last".
        const QString folder = QStringLiteral("shape-%1").arg(QTest::currentDataTag()).replace(' ', '-');
        const QString save = freshSave(folder);
        Write(path(folder + "/patch.json"), patch);
        const Run r = RunCli({"apply", save, path(folder + "/patch.json")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        std::vector<std::uint8_t> bytes(demo_.begin(), demo_.end());
        auto want = std::make_unique<SaveImage>();
        loadImageFromBytes(bytes.data(), *want);
        // Persons whose column value is -1 keep their demo value, so any other change made by the
        // patch fails the comparison.
        if (tongshuai[0] >= 0) want->Tongshuai[17] = std::uint8_t(tongshuai[0]);
        if (tongshuai[1] >= 0) want->Tongshuai[18] = std::uint8_t(tongshuai[1]);
        storeImageToBytes(*want, bytes.data());
        QCOMPARE(Bytes(save), ToQt(bytes));
    }

    // Anything not taken: status 2, the place named on standard error,
    // nothing printed, and no byte of any file touched.
    void refusals_data() {
        // SAVE, PATCH and MISSING are replaced in refusals() with this row's files.
        QTest::addColumn<QStringList>("args");  // SAVE and PATCH stand for the files
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown field") << QStringList{"set", "SAVE", QStringLiteral("武将"), "", QStringLiteral("统帅=1")}
                                       << QByteArray() << QStringLiteral("velmedit-cli: 无法识别：统帅=1\n");
        QTest::newRow("condition") << QStringList{"set", "SAVE", "persons", QStringLiteral("统率+1"), QStringLiteral("忠诚=1")}
                                   << QByteArray() << QStringLiteral("velmedit-cli: 无法识别：统率+1\n");
        QTest::newRow("range") << QStringList{"set", "SAVE", "persons", "", QStringLiteral("统率=256")} << QByteArray()
                               << QStringLiteral("velmedit-cli: 超出范围：统率=256（可取 -128..255）\n");
        QTest::newRow("kind") << QStringList{"set", "SAVE", "heroes", "", QStringLiteral("统率=1")} << QByteArray()
                              << QStringLiteral("velmedit-cli: unknown kind \"heroes\"");
        // The first entry is valid, but the second entry's 300 makes the whole patch refused, so
        // even person 17's 88 must not reach the save.
        QTest::newRow("one bad entry")
            << QStringList{"apply", "SAVE", "PATCH"}
            << QByteArray(R"({"persons":[{"id":17,"Tongshuai":88},{"id":18,"Tongshuai":300}]})")
            << QStringLiteral(": persons[1] (id 18): Tongshuai: 300 is out of range -128..255\n");
        QTest::newRow("unknown key") << QStringList{"apply", "SAVE", "PATCH"}
                                     << QByteArray(R"({"persons":[{"id":17,"Tongshui":88}]})")
                                     << QStringLiteral(": persons[0] (id 17): unknown field \"Tongshui\"\n");
        // 50 is one past the last city id, 0..49.
        QTest::newRow("no such record") << QStringList{"apply", "SAVE", "PATCH"}
                                        << QByteArray(R"({"cities":[{"id":50,"CityPop":1}]})")
                                        << QStringLiteral(": cities[0]: id 50 names no record (0..49)\n");
        // Person 800 exists but holds no Tongshuai field, which is reported separately from an
        // unknown field name.
        QTest::newRow("field not held") << QStringList{"apply", "SAVE", "PATCH"}
                                        << QByteArray(R"({"persons":[{"id":800,"Tongshuai":1}]})")
                                        << QStringLiteral(": persons[0] (id 800): Tongshuai: this record has no such field\n");
        QTest::newRow("wrong type") << QStringList{"apply", "SAVE", "PATCH"}
                                    << QByteArray(R"({"game":{"Money":"5"}})")
                                    << QStringLiteral(": game: Money: \"5\" is not a whole number\n");
        // A name as the person page takes it: at most four bytes, each character one the game keeps.
        QTest::newRow("name") << QStringList{"apply", "SAVE", "PATCH"}
                              << QByteArray(R"({"persons":[{"id":650,"Xing":"诸葛孔明"}]})")
                              << QStringLiteral(": persons[0] (id 650): Xing: \"诸葛孔明\": “姓”太长：最多只能保存两个汉字（或四个字母）。\n");
        QTest::newRow("five letters") << QStringList{"apply", "SAVE", "PATCH"}
                                      << QByteArray(R"({"persons":[{"id":651,"Ming":"ABCDE"}]})")
                                      << QStringLiteral(": persons[0] (id 651): Ming: \"ABCDE\": “名”太长：最多只能保存两个汉字（或四个字母）。\n");
        QTest::newRow("no game code") << QStringList{"apply", "SAVE", "PATCH"}
                                      << QByteArray(R"({"persons":[{"id":651,"Zi":"丂"}]})")
                                      << QStringLiteral(": persons[0] (id 651): Zi: \"丂\": “字”含有无法保存的字符：最多只能保存两个汉字（或四个字母）。\n");
        // set gives the same length refusal as apply, prefixed with the SET term as it was typed.
        QTest::newRow("set five letters")
            << QStringList{"set", "SAVE", "persons", QStringLiteral("序号=651"), QStringLiteral("名=ABCDE")} << QByteArray()
            << QStringLiteral("velmedit-cli: 名=ABCDE：“名”太长：最多只能保存两个汉字（或四个字母）。\n");
        // A key twice in one object, at any depth: a whole document would keep one value and drop the other.
        QTest::newRow("kind twice")
            << QStringList{"apply", "SAVE", "PATCH"}
            << QByteArray(R"({"persons":[{"id":17,"Tongshuai":1}],"game":{},"persons":[{"id":18,"Tongshuai":2}]})")
            << QStringLiteral(": the key \"persons\" is given twice\n");
        QTest::newRow("id twice") << QStringList{"apply", "SAVE", "PATCH"}
                                  << QByteArray(R"({"persons":[{"id":17,"Tongshuai":88,"id":18}]})")
                                  << QStringLiteral(": persons[0] (id 17): the key \"id\" is given twice\n");
        QTest::newRow("field twice")
            << QStringList{"apply", "SAVE", "PATCH"}
            << QByteArray(R"({"persons":[{"id":17,"Wuli":1},{"id":18,"Tongshuai":300,"Tongshuai":88}]})")
            << QStringLiteral(": persons[1] (id 18): the key \"Tongshuai\" is given twice\n");
        QTest::newRow("game field twice") << QStringList{"apply", "SAVE", "PATCH"}
                                          << QByteArray(R"({"game":{"Money":1,"Money":2}})")
                                          << QStringLiteral(": game: the key \"Money\" is given twice\n");
        QTest::newRow("twice deeper")
            << QStringList{"apply", "SAVE", "PATCH"}
            << QByteArray(R"({"persons":[{"id":17,"Tongshuai":{"a":1,"a":2},"Tongshuai":7}]})")
            << QStringLiteral(": persons[0] (id 17): Tongshuai: the key \"a\" is given twice\n");
        QTest::newRow("twice, line and column")
            << QStringList{"apply", "SAVE", "PATCH"} << QByteArray("{\"persons\":[{\"id\":17,\n \"Tongshuai\":88,\n \"id\":18}]}")
            << QStringLiteral(": line 3, column 2: persons[0] (id 17): the key \"id\" is given twice\n");
        // Nested deeper than a patch can be: refused before it is read, however deep.
        const QByteArray deep = QByteArray(300000, '[') + QByteArray(300000, ']');
        QTest::newRow("nested too deep")
            << QStringList{"apply", "SAVE", "PATCH"} << QByteArray(R"({"game":{"Money":)") + deep + "}}"
            << QStringLiteral(": line 1, column 22: game: Money[0][0][0][0]: arrays and objects nested more than 6 deep");
        // The same count in the second row: the brackets start at column 34, and column 37 is the
        // seventh level, after three [0] indices.
        QTest::newRow("deep, then another key")
            << QStringList{"apply", "SAVE", "PATCH"}
            << QByteArray(R"({"persons":[{"id":17,"Tongshuai":)") + deep + R"(,"Wuli":1}]})"
            << QStringLiteral(": line 1, column 37: persons[0] (id 17): Tongshuai[0][0][0]: arrays and objects nested more than 6 deep");
        QTest::newRow("not json") << QStringList{"apply", "SAVE", "PATCH"} << QByteArray(R"({"persons":[)")
                                  << QStringLiteral(": not JSON: ");
        // MISSING names a file that is never created; the empty PATCH file written for this row is
        // not on the command line.
        QTest::newRow("no patch") << QStringList{"apply", "SAVE", "MISSING"} << QByteArray()
                                  << QStringLiteral("missing.json: no such file\n");
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, patch);
        QFETCH(QString, message);
        const QString folder = QStringLiteral("refuse-%1").arg(QTest::currentDataTag()).replace(' ', '-');
        const QString save = freshSave(folder);
        const QString patchFile = path(folder + "/patch.json");
        Write(patchFile, patch);
        args.replaceInStrings(QRegularExpression("^SAVE$"), save);
        args.replaceInStrings(QRegularExpression("^PATCH$"), patchFile);
        args.replaceInStrings(QRegularExpression("^MISSING$"), path(folder + "/missing.json"));
        // Every row runs twice, the second time with --dry-run inserted right after the command
        // name, and both runs must refuse in the same way and leave every file untouched.
        for (const bool dry : {false, true}) {
            QStringList run = args;
            if (dry) run.insert(1, "--dry-run");
            const Run r = RunCli(run);
            QCOMPARE(r.exitCode, 2);
            QCOMPARE(r.out, QString());
            QVERIFY2(r.err.contains(message), qPrintable(r.err));
            QCOMPARE(Bytes(save), demo_);
            QCOMPARE(Bytes(patchFile), patch);
            QVERIFY(!hasBackups(save));
        }
    }

    // Output into a pipe nobody reads any more (| head that has ended): the
    // edit that was written is no failure (0), one that was not stays 2; the
    // program is never ended by the signal such a write raises.
    void closedOutput_data() {
        QTest::addColumn<QStringList>("args");  // SAVE and PATCH stand for the files
        QTest::addColumn<QByteArray>("patch");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("written");
        QTest::newRow("set") << QStringList{"set", "SAVE", "persons", QStringLiteral("序号<700"), QStringLiteral("忠诚=7")}
                             << QByteArray() << 0 << true;
        QTest::newRow("apply") << QStringList{"apply", "SAVE", "PATCH"}
                               << QByteArray(R"({"persons":[{"id":17,"Tongshuai":88}]})") << 0 << true;
        // A dry run's whole result is its output, so when that output cannot be written the status
        // stays 2.
        QTest::newRow("dry run") << QStringList{"set", "--dry-run", "SAVE", "persons", "", QStringLiteral("忠诚=7")}
                                 << QByteArray() << 2 << false;
        QTest::newRow("refused") << QStringList{"apply", "SAVE", "PATCH"}
                                 << QByteArray(R"({"game":{"Money":1,"Money":2}})") << 2 << false;
    }
    void closedOutput() {
#ifdef Q_OS_UNIX
        QFETCH(QStringList, args);
        QFETCH(QByteArray, patch);
        QFETCH(int, exitCode);
        QFETCH(bool, written);
        const QString folder = QStringLiteral("closed-%1").arg(QTest::currentDataTag()).replace(' ', '-');
        const QString save = freshSave(folder);
        Write(path(folder + "/patch.json"), patch);
        args.replaceInStrings(QRegularExpression("^SAVE$"), save);
        args.replaceInStrings(QRegularExpression("^PATCH$"), path(folder + "/patch.json"));
        // The read end is closed before the child starts, so the child's first write to standard
        // output finds a pipe with no reader.
        int ends[2];
        QCOMPARE(::pipe(ends), 0);
        ::close(ends[0]);  // the reader is gone before the first byte
        QProcess p;
        // The modifier runs in the child before exec, so the child's standard output becomes the
        // pipe's write end; standard error still comes back through QProcess.
        p.setChildProcessModifier([w = ends[1]] { ::dup2(w, STDOUT_FILENO); });
        p.start(QStringLiteral(VELMEDIT_CLI), args);
        // Allows 30 seconds; if the child blocks, waitForFinished returns false and the check
        // fails.
        QVERIFY(p.waitForFinished(30000));
        ::close(ends[1]);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // NormalExit shows that the child was not ended by the signal a write to a closed pipe
        // raises.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == exitCode, qPrintable(err));
        // "written" must agree on both counts: the save changed and a backup exists.
        QCOMPARE(Bytes(save) != demo_, written);
        QCOMPARE(hasBackups(save), written);
        if (written) QVERIFY2(err.contains(QStringLiteral("is written all the same")), qPrintable(err));
#else
        QSKIP("a pipe's closed end raises no signal here");
#endif
    }

    // set needs exactly four arguments after its name (FILE KIND WHERE SET), and apply needs two
    // (FILE and the patch). Each row gives one too few or one too many, and --dry-run does not
    // count.
    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("set three") << QStringList{"set", "a", "persons", ""};
        QTest::newRow("set five") << QStringList{"set", "a", "persons", "", "", ""};
        QTest::newRow("apply one") << QStringList{"apply", "a"};
        QTest::newRow("dry run only") << QStringList{"apply", "--dry-run", "a"};
    }
    void usage() {
        QFETCH(QStringList, args);
        const Run r = RunCli(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY(r.err.contains(QStringLiteral("velmedit-cli set [--dry-run] FILE KIND WHERE SET\n")));
    }

private:
    // Converts through UTF-16 so that paths with non-ASCII characters reach listBackups unchanged.
    static std::filesystem::path testing_path(const QString& s) { return std::filesystem::path(s.toStdU16String()); }
};

// QTEST_GUILESS_MAIN starts a core application without a GUI.
QTEST_GUILESS_MAIN(CliEditTest)
#include "cliedit_test.moc"
