// velmedit-cli as a player's script runs it: its output, its exit status,
// and what it says when a file is no save.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstring>

#include "cli_run.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "text/Jislib.h"

namespace {

using cli_run::Run;
using cli_run::RunCli;

}  // namespace

class CliTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // a_ holds the demo save as built; b_ holds the same campaign with three edits, so a diff
    // between them has exactly three lines to print.
    QString a_, b_;

    // Every file a test writes goes into dir_, which QTemporaryDir deletes when the test object
    // goes away.
    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Loads the code table into this process before codeTableGb, codeTableGame and ToGameText
        // are used by the tests below.
        LoadCodeTable();
        a_ = path("Save001.tnh");
        b_ = path("Save002.tnh");
        std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        QVERIFY(fixtures::WriteBytes(a_.toStdString(), bytes));
        // The same campaign with a few edits made through the image.
        auto img = std::make_unique<SaveImage>();
        loadImageFromBytes(bytes.data(), *img);
        // Three kinds of edit: a person's field, a city's mayor that refers to a person, and a
        // game-wide value made negative. The diff and dump tests can then check each kind and a
        // signed value.
        img->Tongshuai[17] = 120;
        img->CityMayor[0] = 17;
        img->Money = -5;
        storeImageToBytes(*img, bytes.data());
        QVERIFY(fixtures::WriteBytes(b_.toStdString(), bytes));
    }

    void diffPrintsOneLineADifference() {
        const Run r = RunCli({"diff", a_, b_});
        // Status 1 means the saves differ, 0 means they are the same, and 2 is used for errors and
        // usage.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QString());
        // The output ends in a newline, so splitting leaves an empty last element, which is the
        // QString() at the end of the expected list.
        const QStringList lines = r.out.split('\n');
        // Each line is tab-separated: the record as kind, index and name, then the field, the old
        // value and the new value. A field that refers to a person prints it as index.name, as the
        // mayor going from 144 to 17 shows.
        QCOMPARE(lines, (QStringList{QStringLiteral("武将 17.袁绍\t统率\t38\t120"),
                                     QStringLiteral("城市 0.襄平\t太守\t144.纪灵\t17.袁绍"),
                                     QStringLiteral("游戏\t金钱\t12345\t-5"), QString()}));
        // The other way round, the values change places.
        const Run back = RunCli({"diff", b_, a_});
        QCOMPARE(back.exitCode, 1);
        QVERIFY(back.out.startsWith(QStringLiteral("武将 17.袁绍\t统率\t120\t38\n")));
    }

    void diffOfTheSameCampaignIsEmpty() {
        const Run r = RunCli({"diff", a_, a_});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, QString());
    }

    void dumpIsJson() {
        const Run r = RunCli({"dump", b_});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QJsonParseError e;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &e);
        QVERIFY2(e.error == QJsonParseError::NoError, qPrintable(e.errorString()));
        const QJsonObject root = doc.object();
        // QJsonObject::keys() returns the keys sorted, so this asserts exactly these nine
        // top-level sections and no others.
        QCOMPARE(root.keys(), (QStringList{"cities", "corps", "forces", "forts", "game", "items", "persons", "troops",
                                           "units"}));
        // Arrays are indexed by record number: element 17 is person 17, the one b_ edited.
        QCOMPARE(root["persons"].toArray()[17].toObject()["Tongshuai"].toInt(), 120);
        QCOMPARE(root["cities"].toArray()[0].toObject()["CityMayor"].toInt(), 17);
        QCOMPARE(root["game"].toObject()["Money"].toInt(), -5);
    }

    // Anything that is not a readable save: status 2, a message naming the
    // file on standard error, nothing on standard output.
    void badFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        const QString shortFile = path("short.tnh");
        QFile f(shortFile);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'x'));
        f.close();
        QTest::newRow("missing") << path("none.tnh") << "no such file";
        QTest::newRow("short") << shortFile << "too short to be a save file";
        // The folder's own path exists but is not a file.
        QTest::newRow("folder") << dir_.path() << "cannot be opened";
#ifndef _WIN32
        // Windows has no FIFO a path can name.
        const QString fifo = path("fifo.tnh");
        // Creating the FIFO must succeed (0). Opening an unwritten FIFO for reading blocks, so the
        // tool has to refuse it before RunCli's 30-second wait ends in qFatal.
        QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        QTest::newRow("fifo") << fifo << "cannot be opened";
#endif
    }
    void badFiles() {
        QFETCH(QString, file);
        QFETCH(QString, message);
        // Each bad file is tried as the second diff argument, as the first, and as dump's only
        // argument, so every argument position reports the same message.
        for (const QStringList& args : {QStringList{"diff", a_, file}, QStringList{"diff", file, a_},
                                         QStringList{"dump", file}}) {
            const Run r = RunCli(args);
            QCOMPARE(r.exitCode, 2);
            QCOMPARE(r.out, QString());
            // All of standard error must match: the program name, the path exactly as given, the
            // message and one newline.
            QCOMPARE(r.err, QStringLiteral("velmedit-cli: %1: %2\n").arg(file, message));
        }
    }

    // A player's own codetable.bin beside the program decodes the names of
    // new persons as the editor beside it does; one of another size is named
    // on standard error and the built-in table is used.
    void codeTableBesideTheProgram_data() {
        QTest::addColumn<int>("tableSize");  // 0: no file
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("warning");
        QTest::newRow("none") << 0 << QStringLiteral("张") << QString();
        // By the warning below, kCodeTableBytes is 28800, so two bytes short gives 28798.
        QTest::newRow("player's own") << int(kCodeTableBytes) << QStringLiteral("李") << QString();
        QTest::newRow("wrong size") << int(kCodeTableBytes - 2) << QStringLiteral("张")
                                    << QStringLiteral("has 28798 bytes, not 28800; using the built-in code table\n");
    }
    void codeTableBesideTheProgram() {
        QFETCH(int, tableSize);
        QFETCH(QString, surname);
        QFETCH(QString, warning);
        QTemporaryDir bin;
        // The CLI is copied into a fresh folder so a codetable.bin can sit beside this copy
        // without touching the built program's folder. With no file there, the copy uses its
        // built-in table.
        const QString cli = bin.filePath(QFileInfo(QStringLiteral(VELMEDIT_CLI)).fileName());
        QVERIFY(QFile::copy(QStringLiteral(VELMEDIT_CLI), cli));
        if (tableSize > 0) {
            // The built-in table with the game code of 张 read as 李.
            QByteArray t(int(kCodeTableBytes), '\0');
            int zhang = -1;
            for (int i = 0; i < int(kCodeTableEntries); ++i) {
                const std::uint16_t gb = codeTableGb(std::size_t(i)), game = codeTableGame(std::size_t(i));
                // The file layout written here: entry i's GB value as two little-endian bytes at
                // 2*i, and its game value the same way at 14400 + 2*i.
                t[2 * i] = char(gb & 0xFF), t[2 * i + 1] = char(gb >> 8);
                t[14400 + 2 * i] = char(game & 0xFF), t[14400 + 2 * i + 1] = char(game >> 8);
                // Only the first entry with this GB value is rewritten.
                if (gb == 0xC5D5 && zhang < 0) zhang = i;
            }
            QVERIFY(zhang >= 0);
            t[2 * zhang] = char(0xC0), t[2 * zhang + 1] = char(0xEE);
            QFile f(bin.filePath(QStringLiteral("codetable.bin")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // left() writes the whole table for the player's own row and drops the last two bytes
            // for the wrong-size row.
            f.write(t.left(tableSize));
            f.close();
        }
        // Person 650 surnamed 张 in the game's code.
        std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        auto img = std::make_unique<SaveImage>();
        loadImageFromBytes(bytes.data(), *img);
        // Past the two given bytes the array is zero-filled. ToGameText changes it in place before
        // it is copied into the save's surname field.
        char name[kNameFieldSize] = "\xD5\xC5";
        ToGameText(name);
        std::memcpy(img->Xing[0], name, sizeof name);
        storeImageToBytes(*img, bytes.data());
        const QString c = path("Save003.tnh");
        QVERIFY(fixtures::WriteBytes(c.toStdString(), bytes));

        QProcess p;
        p.start(cli, {"diff", a_, c});
        // QProcess is used directly because RunCli always starts the built path, not this copy.
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // Standard error is empty exactly when no warning is expected; when one is, standard error
        // must end with it.
        QCOMPARE(err.isEmpty(), warning.isEmpty());
        QVERIFY2(err.endsWith(warning), qPrintable(err));
        QString after;
        for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
            const QStringList cols = line.split('\t');
            // Only a four-column line whose field is the surname counts, and its fourth column is
            // the new value. If no such line appears, after stays empty and the compare fails.
            if (cols.size() == 4 && cols[1] == QStringLiteral("姓")) after = cols[3];
        }
        QCOMPARE(after, surname);
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        // Each row is an unknown command or a wrong argument count; all must give status 2 and the
        // usage text on standard error.
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown") << QStringList{"merge", a_, b_};
        QTest::newRow("diff one") << QStringList{"diff", a_};
        QTest::newRow("diff three") << QStringList{"diff", a_, b_, a_};
        QTest::newRow("dump two") << QStringList{"dump", a_, b_};
    }
    void usage() {
        QFETCH(QStringList, args);
        const Run r = RunCli(args);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QVERIFY(r.err.startsWith(QStringLiteral("usage: velmedit-cli diff A.tnh B.tnh\n")));
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication; these tests run processes and read files,
// with no widgets.
QTEST_GUILESS_MAIN(CliTest)
#include "cli_test.moc"
