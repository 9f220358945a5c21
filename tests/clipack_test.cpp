// velmedit-cli pack: a cast of officers carried from one save to another in
// one file, faces and all; refusals that leave the save and the archive as
// they were.
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <set>

#include "cli_run.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "portrait_colours.h"
#include "portraits/core/PortraitData.h"
#include "widgets/FsPath.h"

namespace {

using cli_run::Run;
using cli_run::RunCli;
using Bytes = std::vector<std::uint8_t>;

// Built once, on the first call, and kept for the whole run; every file the tests write is
// compared against these bytes.
const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

Bytes bytesOf(const QString& path) { return fixtures::ReadBytes(toFsPath(path)); }

// An unreadable file or text that is not a JSON object gives an empty object, so the comparisons
// fail instead of the test crashing.
QJsonObject jsonAt(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Lets the test JSON be written with single quotes: every ' becomes ". So no text in it can hold
// an apostrophe.
QByteArray j(const char* text) { return QByteArray(text).replace('\'', '"'); }

}  // namespace

// init empties the folder and writes three files before each test: the portrait archive and two
// identical demo saves, A and B. files() takes a snapshot of them so that a refusal can be checked
// to have changed no byte.
class CliPackTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString archive_, saveA_, saveB_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    std::map<QString, Bytes> files() const {
        std::map<QString, Bytes> out;
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) out[name] = bytesOf(path(name));
        return out;
    }
    void write(const QString& name, const QByteArray& text) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // The free new-person slots of save B, as the pack lands on them.
    QList<int> freeSlots() {
        // The dump is read as JSON; its persons array gives each person's id, names and face.
        const Run r = RunCli({"dump", saveB_});
        const QJsonArray persons = QJsonDocument::fromJson(r.out.toUtf8()).object().value("persons").toArray();
        QList<int> free;
        for (const QJsonValue& v : persons) {
            const QJsonObject p = v.toObject();
            const int id = p.value("id").toInt();
            // A slot counts as free when its id is from 650 to 759 and both names are empty. That
            // allows at most 110 free slots.
            if (id >= 650 && id < 760 && p.value("Xing").toString().isEmpty() && p.value("Ming").toString().isEmpty())
                free << id;
        }
        return free;
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        // dir_ lives as long as the test object, so files and backups left by the previous test
        // are cleared here.
        for (const QString& name : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(path(name));
        QDir(path("velmedit-backups")).removeRecursively();
        archive_ = path("grpfaces.tnh");
        saveA_ = path("Save001.tnh");
        saveB_ = path("Save002.tnh");
        QVERIFY(fixtures::WriteBytes(toFsPath(archive_), Archive()));
        QVERIFY(fixtures::WriteBytes(toFsPath(saveA_), fixtures::BuildDemoSave()));
        QVERIFY(fixtures::WriteBytes(toFsPath(saveB_), fixtures::BuildDemoSave()));
    }

    void threeOfficersGoToTheFreeSlotsFacesAndAll() {
        const QString pack = path("三人.tnhpack");
        // The two terms together select officers 17 to 19; the printed list shows all three by id
        // and name.
        Run r = RunCli({"pack", "export", saveA_, pack, "序号>=17 序号<=19", "--archive", archive_});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("17.袁绍 18.阎象 19.袁谭")), qPrintable(r.out));
        // Each card exactly as card export writes it.
        const QJsonObject exported = jsonAt(pack);
        QCOMPARE(exported.value("format").toString(), QStringLiteral("velmedit-pack"));
        QCOMPARE(exported.value("version").toInt(), 1);
        // The pack's name is the file name without its suffix.
        QCOMPARE(exported.value("name").toString(), QStringLiteral("三人"));
        const QJsonArray cards = exported.value("cards").toArray();
        QCOMPARE(cards.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString card = path(QStringLiteral("c%1.tnhcard").arg(i));
            // Each card is exported on its own and must equal the pack's card at the same index,
            // so the pack holds the cards in id order.
            QCOMPARE(RunCli({"card", "export", saveA_, QString::number(17 + i), card, "--archive", archive_}).exitCode, 0);
            QCOMPARE(cards[i].toObject(), jsonAt(card));
        }

        const QList<int> free = freeSlots();
        // The import below needs a free slot for each of the three cards.
        QVERIFY(free.size() >= 3);
        const Bytes before = bytesOf(saveB_);
        r = RunCli({"pack", "import", saveB_, pack, "--archive", archive_});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(QStringLiteral("武将 %1.袁绍\t").arg(free[0])), qPrintable(r.out));
        // The import keeps the save as it was in a .bak file next to it.
        QCOMPARE(bytesOf(saveB_ + ".bak"), before);
        // Only the three slots changed.
        const Run diff = RunCli({"diff", saveB_ + ".bak", saveB_});
        QCOMPARE(diff.exitCode, 1);
        std::set<QString> changed;
        // The text before the first tab is the record's label, such as "武将 650.袁绍". A set of
        // labels shows which persons changed, whatever fields changed.
        for (const QString& line : diff.out.split('\n', Qt::SkipEmptyParts)) changed.insert(line.section('\t', 0, 0));
        QCOMPARE(changed, (std::set<QString>{QStringLiteral("武将 %1.袁绍").arg(free[0]), QStringLiteral("武将 %1.阎象").arg(free[1]),
                                             QStringLiteral("武将 %1.袁谭").arg(free[2])}));
        // Their values as the cards say, their faces in portraits no one used.
        const QJsonArray persons = QJsonDocument::fromJson(RunCli({"dump", saveB_}).out.toUtf8()).object().value("persons").toArray();
        std::set<int> usedBefore;
        // The picture numbers of the faces every person had before the import.
        for (const QJsonValue& v : QJsonDocument::fromJson(RunCli({"dump", saveB_ + ".bak"}).out.toUtf8())
                                       .object().value("persons").toArray())
            usedBefore.insert(pictureNumber(v.toObject().value("Face").toInt()));
        std::set<int> newFaces;
        for (int i = 0; i < 3; ++i) {
            QJsonObject person;
            for (const QJsonValue& v : persons)
                if (v.toObject().value("id").toInt() == free[i]) person = v.toObject();
            const QJsonObject card = cards[i].toObject();
            for (const char* key : {"Tongshuai", "Wuli", "Zhili", "Zhengzhi", "Meili", "BornYear", "DeadYear"})
                QCOMPARE(person.value(key), card.value(key));
            const int face = person.value("Face").toInt();
            // A new face must be one that no person used before.
            QVERIFY(!usedBefore.count(face));
            // When pictureNumber gives back the face itself, that face has a picture of its own
            // and does not share another's.
            QCOMPARE(pictureNumber(face), face);  // a picture of its own
            newFaces.insert(face);
            // The pixels written into the archive at the new face must match the card's face in
            // the pristine archive.
            QCOMPARE(slotColours(bytesOf(archive_), face), slotColours(Archive(), card.value("Face").toInt()));
        }
        // Three different faces: no two imported officers share a portrait.
        QCOMPARE(int(newFaces.size()), 3);
        // The .orig file keeps the archive as it was before the first write.
        QCOMPARE(bytesOf(archive_ + ".orig"), Archive());
    }

    void ontoChosenPersonsAndADryRun() {
        const QString pack = path("p.tnhpack");
        QCOMPARE(RunCli({"pack", "export", saveA_, pack, "序号>=17 序号<=18"}).exitCode, 0);
        // Without --archive, export puts no FacePicture in the cards.
        QVERIFY(!jsonAt(pack).value("cards").toArray()[0].toObject().contains("FacePicture"));
        const auto before = files();
        // --onto names the persons to overwrite (700 and 701) in place of the free slots. The dry
        // run prints what it would do and changes no file.
        Run r = RunCli({"pack", "import", "--dry-run", saveB_, pack, "--onto", "序号>=700 序号<=701"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("武将 700.")) && r.out.contains(QStringLiteral("武将 701.")));
        QCOMPARE(files(), before);
        r = RunCli({"pack", "import", saveB_, pack, "--onto", "序号>=700 序号<=701"});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        // Without --archive no face changes.
        QVERIFY2(!r.out.contains(QStringLiteral("\t头像\t")), qPrintable(r.out));
        // The archive stays byte for byte as it was.
        QCOMPARE(bytesOf(archive_), Archive());
    }

    // Each row gives a pack file's bytes, any extra arguments and a piece of the expected error
    // text.
    void refusalsChangeNoByte_data() {
        QTest::addColumn<QByteArray>("pack");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("says");
        const QByteArray head = j("{'format': 'velmedit-pack', 'version': 1, 'name': 'x', 'cards': [");
        const QByteArray card = j("{'format': 'velmedit-card', 'version': 1, 'name': '张三'}");
        // A single card given as a pack: the error names the format the file does have.
        QTest::newRow("not a pack") << card << QStringList() << "它的格式是 \"velmedit-card\"";
        // A zip signature followed by text, which is not JSON at all.
        QTest::newRow("not json") << QByteArray("PK\x03\x04 a zip") << QStringList() << "不是武将包";
        QTest::newRow("newer version") << j("{'format': 'velmedit-pack', 'version': 2, 'name': 'x', 'cards': []}")
                                       << QStringList() << "这个武将包由较新的版本制作";
        // The second card, with Wuli 300, is refused. The first card would go in, but the whole
        // import is refused, and the error names the card by its place and name.
        QTest::newRow("a card refused")
            << head + card + "," + j("{'format': 'velmedit-card', 'version': 1, 'name': '李四', 'Wuli': 300}]}")
            << QStringList() << "第 2 张（李四）武将卡不能导入：";
        // A face whose data starts with the PNG signature but holds no readable picture.
        QTest::newRow("a damaged face")
            << head + card + "," + j("{'format': 'velmedit-card', 'version': 1, 'name': '李四', 'FacePicture': '") +
                   QByteArray("\x89PNG\r\n\x1a\n broken").toBase64() + "\"}]}"
            << QStringList() << "第 2 张（李四）武将卡不能导入：武将卡中的头像图片已损坏";
        QByteArray many = head;
        // 111 cards are one more than the 110 ids from 650 to 759 could ever hold.
        for (int i = 0; i < 111; ++i) many += (i ? "," : "") + card;
        QTest::newRow("more cards than free slots") << many + "]}" << QStringList() << "个空的新武将位置";
        // Two cards but one chosen person: the counts must match.
        QTest::newRow("fewer persons chosen than cards") << head + card + "," + card + "]}"
                                                 << QStringList{"--onto", "序号=700"} << "应一样多";
        // A term the parser does not take; the error quotes it as given.
        QTest::newRow("onto a term not understood") << head + card + "]}" << QStringList{"--onto", "统帅=1"}
                                                    << "无法识别：统帅=1";
    }
    void refusalsChangeNoByte() {
        QFETCH(QByteArray, pack);
        QFETCH(QStringList, extra);
        QFETCH(QString, says);
        write("pack.tnhpack", pack);
        const auto before = files();
        // --archive is always given, so the face checks can run too.
        const Run r = RunCli(QStringList{"pack", "import", saveB_, path("pack.tnhpack"), "--archive", archive_} + extra);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        QCOMPARE(files(), before);
        // A refused import must not even create the backup folder.
        QVERIFY(!QDir(path("velmedit-backups")).exists());
    }

    void moreFacesThanUnusedPortraits() {
        // Every person shows a picture of their own, each another: 709 are left (the last never counts).
        QByteArray patch = "{\"persons\": [";
        // Sets persons 0 to 831 each to the face PortraitNumber(p).
        for (int p = 0; p < 832; ++p)
            patch += (p ? "," : "") + QStringLiteral("{\"id\": %1, \"Face\": %2}").arg(p).arg(PortraitNumber(p)).toUtf8();
        write("faces.json", patch + "]}");
        // The patch is applied first. Its .bak and backups are then removed, so the snapshot below
        // holds only the state the refused import must keep.
        QVERIFY(RunCli({"apply", saveB_, path("faces.json")}).exitCode == 0);
        QFile::remove(saveB_ + ".bak");
        QDir(path("velmedit-backups")).removeRecursively();
        // A card for every person, each with a face.
        QImage face(64, 80, QImage::Format_RGB32);
        face.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        face.save(&buffer, "PNG");
        const QByteArray card = j("{'format': 'velmedit-card', 'version': 1, 'name': '张三', 'FacePicture': '") +
                                png.toBase64() + "\"}";
        QByteArray pack = j("{'format': 'velmedit-pack', 'version': 1, 'name': 'x', 'cards': [");
        for (int i = 0; i < 832; ++i) pack += (i ? "," : "") + card;
        write("all.tnhpack", pack + "]}");
        const auto before = files();
        // "序号<832" chooses all 832 persons, so there is a place for every card and only the count
        // of faces can fail.
        const Run r = RunCli({"pack", "import", saveB_, path("all.tnhpack"), "--archive", archive_, "--onto", "序号<832"});
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(QStringLiteral("武将包中有 832 张头像图片，头像库中只有 709 个没有武将使用的头像")), qPrintable(r.err));
        QCOMPARE(files(), before);
    }

    void argumentsThatDoNotFit() {
        const auto before = files();
        // Each must be refused with exit code 2: no selection, a selection that matches nobody
        // (900), a term not understood, a missing archive file, no pack argument, a missing pack
        // file, and --onto with no value.
        for (const QStringList& args :
             {QStringList{"pack", "export", saveA_, path("x.tnhpack")},
              QStringList{"pack", "export", saveA_, path("x.tnhpack"), "序号>=900"},
              QStringList{"pack", "export", saveA_, path("x.tnhpack"), "统帅=1"},
              QStringList{"pack", "export", saveA_, path("x.tnhpack"), "序号=17", "--archive", path("missing.tnh")},
              QStringList{"pack", "import", saveB_}, QStringList{"pack", "import", saveB_, path("none.tnhpack")},
              QStringList{"pack", "import", saveB_, path("none.tnhpack"), "--onto"}}) {
            const Run r = RunCli(args);
            QVERIFY2(r.exitCode == 2, qPrintable(args.join(' ')));
            QVERIFY(!r.err.isEmpty());
        }
        // Not one of these refusals touched a file.
        QCOMPARE(files(), before);
    }
};

QTEST_MAIN(CliPackTest)
#include "clipack_test.moc"
