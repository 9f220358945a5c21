// velmedit-cli card: a person carried from one save to another as an officer
// card, face and all; refusals that leave the save and the archive as they were.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <map>

#include "png_claim.h"
#include "portrait_colours.h"
#include "widgets/FsPath.h"
#include "cli_run.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "portraits/core/PortraitData.h"

namespace {

using cli_run::Run;
using cli_run::RunCli;
using Bytes = std::vector<std::uint8_t>;

// Built on the first call and kept for the whole run: every test writes this exact archive and
// compares against it.
const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

// Reads through toFsPath, the same conversion the writes in init use.
Bytes bytesOf(const QString& path) { return fixtures::ReadBytes(toFsPath(path)); }

// Returns an empty object when the file cannot be opened or is not a JSON object, so a missing
// card fails the comparisons that follow.
QJsonObject cardAt(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// JSON written with ' for ": easier to read in a table of cases.
QByteArray j(const char* text) { return QByteArray(text).replace('\'', '"'); }

// Encodes the image as PNG, then Base64, the form a card's FacePicture field takes in these tests.
QString png64(const QImage& img) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

}  // namespace

class CliCardTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Reset by init before each test: the portrait archive and two saves, with person 700 of
    // saveB_ changed.
    QString archive_, saveA_, saveB_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // Every file of the folder with its bytes.
    std::map<QString, Bytes> files() const {
        std::map<QString, Bytes> out;
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) out[name] = bytesOf(path(name));
        return out;
    }
    void writeCard(const QString& name, const QByteArray& text) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    // Runs before each test, so each one starts from the same files whatever the previous test
    // left.
    void init() {
        QVERIFY(dir_.isValid());
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(path(name));
        // File removal above does not enter folders, so the backups folder is removed here.
        QDir(path("velmedit-backups")).removeRecursively();
        archive_ = path("grpfaces.tnh");
        saveA_ = path("Save001.tnh");
        saveB_ = path("Save002.tnh");
        QVERIFY(fixtures::WriteBytes(toFsPath(archive_), Archive()));
        QVERIFY(fixtures::WriteBytes(toFsPath(saveA_), fixtures::BuildDemoSave()));
        // Another campaign: person 700 has values of its own.
        QVERIFY(fixtures::WriteBytes(toFsPath(saveB_), fixtures::BuildDemoSave()));
        // Gives person 700 values unlike the demo save, so an import shows an old value (统率 3) and
        // a place (所在城市 9) that must stay.
        const Run set = RunCli({"set", saveB_, "persons", "序号=700", "统率=3 武力=4 所在城市=9"});
        QVERIFY2(set.exitCode == 0, qPrintable(set.err));
        // set leaves a .bak and backups behind; removing them keeps files() snapshots to the three
        // files and lets tests check that no backup folder appears.
        QFile::remove(saveB_ + ".bak");
        QDir(path("velmedit-backups")).removeRecursively();
    }

    void aPersonGoesToAnotherSaveFaceAndAll() {
        const QString card = path("李明.tnhcard");
        // Export takes the save, a person number, the card path and the archive the face picture
        // is read from.
        Run r = RunCli({"card", "export", saveA_, "655", card, "--archive", archive_});
        QCOMPARE(r.exitCode, 0);
        const QJsonObject exported = cardAt(card);
        QCOMPARE(exported.value("format").toString(), QStringLiteral("velmedit-card"));
        QCOMPARE(exported.value("name").toString(), QStringLiteral("李明"));
        QVERIFY(exported.contains("FacePicture"));
        const int face = exported.value("Face").toInt();

        const Bytes before = bytesOf(saveB_);
        // --portrait names the archive slot the card's face is written into; the person then uses
        // that slot as Face, as the export below confirms.
        r = RunCli({"card", "import", saveB_, "700", card, "--archive", archive_, "--portrait", "1300"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Printed as set prints: the person's fields, old and new.
        QVERIFY2(r.out.contains(QStringLiteral("武将 700.李明\t统率\t3\t")), qPrintable(r.out));
        QVERIFY(r.out.contains(QStringLiteral("\t头像\t")));
        // Written as set writes: the .bak holds the save as it was.
        QCOMPARE(bytesOf(saveB_ + ".bak"), before);
        // Only person 700 changed, and not its place.
        const Run diff = RunCli({"diff", saveB_ + ".bak", saveB_});
        QCOMPARE(diff.exitCode, 1);
        // SkipEmptyParts drops the empty string after the final newline. Every changed line must
        // be person 700's, and the place set to 9 in init must not be among them.
        for (const QString& line : diff.out.split('\n', Qt::SkipEmptyParts)) {
            QVERIFY2(line.startsWith(QStringLiteral("武将 700.")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("所在城市")), qPrintable(line));
        }
        // The face went into portrait 1300; the untouched archive is kept.
        QCOMPARE(slotColours(bytesOf(archive_), 1300), slotColours(Archive(), face));
        // .orig holds the archive as it was before the import wrote slot 1300.
        QCOMPARE(bytesOf(archive_ + ".orig"), Archive());

        // Exported again, it is the same card, but for the portrait it now uses.
        r = RunCli({"card", "export", saveB_, "700", path("again.tnhcard"), "--archive", archive_});
        QCOMPARE(r.exitCode, 0);
        QJsonObject again = cardAt(path("again.tnhcard"));
        QCOMPARE(again.value("Face").toInt(), 1300);
        // Face is the only field expected to differ. With the exported value put back, both cards
        // must be equal in every field, picture included.
        again.insert("Face", face);
        QCOMPARE(again, exported);
    }

    void dryRunWritesNothing() {
        Run r = RunCli({"card", "export", saveA_, "17", path("c.tnhcard"), "--archive", archive_});
        QCOMPARE(r.exitCode, 0);
        const auto before = files();
        // --dry-run comes before the save path here.
        r = RunCli({"card", "import", "--dry-run", saveB_, "700", path("c.tnhcard"), "--archive", archive_,
                    "--portrait", "1300"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("武将 700.")));
        // The changes were printed, but no file in the folder changed and no backup folder was
        // made.
        QCOMPARE(files(), before);
        QVERIFY(!QDir(path("velmedit-backups")).exists());
    }

    void refusalsChangeNoByte_data() {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("says");
        // head has no closing brace; each row appends its field and the brace.
        const QByteArray head = j("{'format': 'velmedit-card', 'version': 1, 'name': '张三'");
        // Bytes that are not JSON at all.
        QTest::newRow("not a card") << QByteArray("\x89PNG this is no card") << QStringList() << "不是武将卡";
        QTest::newRow("another format") << QByteArray(j("{'format': 'velmedit-save', 'version': 1, 'name': '张三'}"))
                                        << QStringList() << "velmedit-save";
        QTest::newRow("newer version") << QByteArray(j("{'format': 'velmedit-card', 'version': 7, 'name': '张三'}"))
                                       << QStringList() << "这张武将卡由较新的版本制作";
        QTest::newRow("out of range") << head + j(", 'Wuli': 300}") << QStringList() << "超出了它的范围 0～255";
        QTest::newRow("campaign field") << head + j(", 'Father': 3}") << QStringList() << "属于某一局游戏";
        QTest::newRow("damaged picture")
            << head + j(", 'FacePicture': '") + QByteArray("\x89PNG\r\n\x1a\n broken").toBase64() + "\"}"
            << QStringList() << "头像图片已损坏";
        QTest::newRow("picture of another size")
            << head + j(", 'FacePicture': '") + png64(QImage(10, 10, QImage::Format_RGB32)).toLatin1() + "\"}"
            << QStringList() << "64 × 80";
        // The surname and given-name fields together hold more than the message says a save can
        // store.
        QTest::newRow("name too long") << j("{'format': 'velmedit-card', 'version': 1, 'name': 'ABCDEF',"
                                         " 'Xing': 'ABCDE', 'Ming': 'F', 'Zi': ''}")
                                       << QStringList() << "最多只能保存两个汉字（或四个字母）";
        const QByteArray withPicture =
            head + j(", 'FacePicture': '") + png64(QImage(64, 80, QImage::Format_RGB32)).toLatin1() + "\"}";
        // Nested deeper than a card can be, a key twice: refused before the card is read, with the place.
        const QByteArray deep = QByteArray(300000, '[') + QByteArray(300000, ']');
        QTest::newRow("nested too deep") << head + j(", 'Skills': ") + deep + "}" << QStringList() << "嵌套超过 4 层";
        QTest::newRow("deep, then another key")
            << j("{'format': ") + deep + j(", 'version': 1, 'name': '张三'}") << QStringList() << "嵌套超过 4 层";
        QTest::newRow("key twice") << j("{'format': 'velmedit-card',\n 'name': '张三',\n 'name': '李四', 'version': 1}")
                                   << QStringList() << "项目“name”出现了两次（第 3 行第 2 列）";
        // A face whose header claims a large picture: refused by its size before it is decoded.
        for (const int side : {8000, 60000})
            QTest::newRow(qPrintable(QStringLiteral("face claiming %1 pixels").arg(side)))
                << head + j(", 'FacePicture': '") + pngClaiming(side, side).toBase64() + "\"}"
                << QStringList{"--archive", "grpfaces.tnh", "--portrait", "1300"}
                << QStringLiteral("武将卡中的头像图片是 %1 × %1 像素，应为 64 × 80 的 PNG 图片。").arg(side);
        QTest::newRow("a gap") << withPicture << QStringList{"--archive", "grpfaces.tnh", "--portrait", "130"}
                               << "no picture of its own";
        QTest::newRow("portrait beyond") << withPicture << QStringList{"--archive", "grpfaces.tnh", "--portrait", "1595"}
                                         << "not a portrait number";
        QTest::newRow("portrait without archive") << withPicture << QStringList{"--portrait", "1300"} << "go together";
        QTest::newRow("no picture to write") << head + "}" << QStringList{"--archive", "grpfaces.tnh", "--portrait", "1300"}
                                             << "no face picture";
        // says is empty, and contains("") is always true, so this row checks only status 2, a
        // non-empty message and unchanged files.
        QTest::newRow("archive too short")
            << withPicture << QStringList{"--archive", "short.tnh", "--portrait", "1300"} << "";
    }
    void refusalsChangeNoByte() {
        QFETCH(QByteArray, card);
        QFETCH(QStringList, extra);
        QFETCH(QString, says);
        writeCard("card.tnhcard", card);
        // short.tnh, the first 100000 bytes of the archive, is written for every row so it is part
        // of the before snapshot.
        QVERIFY(fixtures::WriteBytes(toFsPath(path("short.tnh")), Bytes(Archive().begin(), Archive().begin() + 100000)));
        for (QString& a : extra)
            if (a.endsWith(".tnh")) a = path(a);
        const auto before = files();
        const Run r = RunCli(QStringList{"card", "import", saveB_, "700", path("card.tnhcard")} + extra);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QVERIFY(!r.err.isEmpty());
        // The save, archive, card and short archive are unchanged byte for byte, and no .bak or
        // .orig has appeared.
        QCOMPARE(files(), before);
        QVERIFY(!QDir(path("velmedit-backups")).exists());
    }

    // Where the .bak should go there is a folder: the backup fails before the
    // archive is touched, so neither file changes, and the message says so.
    void aBackupThatCannotBeWrittenWritesNothing() {
        const QString card = path("face.tnhcard");
        QCOMPARE(RunCli({"card", "export", saveA_, "17", card, "--archive", archive_}).exitCode, 0);
        // A folder with the backup's name makes writing the backup fail.
        QVERIFY(QDir().mkdir(saveB_ + ".bak"));
        // files() lists plain files only, so the .bak folder is not in the snapshot; a file
        // written in its place would appear as a change.
        const auto before = files();
        const Run r = RunCli({"card", "import", saveB_, "700", card, "--archive", archive_, "--portrait", "1300"});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, QStringLiteral("velmedit-cli: %1: cannot write the backup %1.bak; nothing written\n").arg(saveB_));
        QCOMPARE(r.out, QString());
        QCOMPARE(files(), before);  // the save and the archive byte for byte, and no .orig
        QVERIFY(!QFile::exists(archive_ + ".orig"));
        QVERIFY(QFileInfo(saveB_ + ".bak").isDir());
        QVERIFY(!QDir(path("velmedit-backups")).exists());
        // init removes files and the backups folder but not this one, so it is removed here for
        // later tests that write a .bak.
        QDir().rmdir(saveB_ + ".bak");
    }

    void argumentsThatDoNotFit() {
        const auto before = files();
        // The cases: person number 832, an argument that is not a number, import without a card, a
        // card that does not exist, and an archive that does not exist.
        for (const QStringList& args : {QStringList{"card", "export", saveA_, "832", path("x.tnhcard")},
                                        QStringList{"card", "export", saveA_, "abc", path("x.tnhcard")},
                                        QStringList{"card", "import", saveB_, "700"},
                                        QStringList{"card", "import", saveB_, "700", path("none.tnhcard")},
                                        QStringList{"card", "export", saveA_, "17", path("x.tnhcard"), "--archive",
                                                    path("missing.tnh")}}) {
            const Run r = RunCli(args);
            QVERIFY2(r.exitCode == 2, qPrintable(args.join(' ')));
            QVERIFY(!r.err.isEmpty());
        }
        // No case may leave a card or any other file behind.
        QCOMPARE(files(), before);
    }
};

QTEST_MAIN(CliCardTest)
#include "clicard_test.moc"
