// velmedit-cli portrait: pictures into the game's portrait archive and out of
// it, the bytes of every file checked, and refusals that change nothing.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <map>

#include "picture_files.h"
#include "png_claim.h"
#include "portrait_colours.h"
#include "widgets/FsPath.h"
#include "cli_run.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "portraits/core/PortraitData.h"
#include "portraits/core/PortraitWrite.h"

namespace {

using cli_run::Run;
using cli_run::RunCli;
using Bytes = std::vector<std::uint8_t>;

// Built once and kept for the whole run; the archive written into the folder and every later check
// compare against it.
const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

Bytes bytesOf(const QString& path) { return fixtures::ReadBytes(toFsPath(path)); }

// A picture of exactly `colours` colours.
QImage fewColours(int w, int h, int colours) {
    // Each pixel's colour index c runs from 0 to colours-1. Its red is c, its green 255-c and its
    // blue (c*37)&0xFF. For up to 256 colours, each c has a red of its own, so different indexes
    // give different colours.
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = (x * 7 + y * 13) % colours;
            img.setPixel(x, y, qRgb(c, 255 - c, (c * 37) & 0xFF));
        }
    return img;
}

}  // namespace

// init rebuilds a folder laid out as 天衡录/grp before each test, with only grpfaces.tnh in it.
// files() looks at that folder alone, so pictures the tests write into the root of dir_ are not
// counted.
class CliPortraitTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString folder_, archive_, orig_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // The files of the game's folder with their bytes.
    std::map<QString, Bytes> files() const {
        std::map<QString, Bytes> out;
        for (const QString& name : QDir(folder_).entryList(QDir::Files)) out[name] = bytesOf(folder_ + "/" + name);
        return out;
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        // Removed and made again, so an .orig or a changed archive from the last test does not
        // carry over.
        folder_ = path(QStringLiteral("天衡录/grp"));
        QDir(folder_).removeRecursively();
        QVERIFY(QDir().mkpath(folder_));
        archive_ = folder_ + "/grpfaces.tnh";
        // Where the first write keeps the untouched archive.
        orig_ = archive_ + ".orig";
        QVERIFY(fixtures::WriteBytes(toFsPath(archive_), Archive()));
    }

    void exportGivesTheSlotsPixelsInItsOwnColours() {
        const QString out = path("face.png");
        const Run r = RunCli({"portrait", "export", archive_, "131", out});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const QImage png(out);
        QCOMPARE(png.size(), QSize(64, 80));
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32), slotColours(Archive(), 131));
        // Exporting leaves the folder as it was: the archive is unchanged and no .orig is made.
        QCOMPARE(files(), (std::map<QString, Bytes>{{"grpfaces.tnh", Archive()}}));
    }

    void aPictureOfFewColoursGoesInExactly() {
        const QString in = path("few.png");
        const QImage picture = fewColours(64, 80, 200);
        QVERIFY(picture.save(in));
        const Run r = RunCli({"portrait", "import", archive_, "131", in});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        // 200 colours fit in the slot, so the picture goes in without being reduced.
        QVERIFY2(r.out.contains("200 colours, exactly as the picture"), qPrintable(r.out));
        const Bytes after = bytesOf(archive_);
        QCOMPARE(slotColours(after, 131), picture);
        // Only that slot's bytes changed; the untouched archive is the .orig.
        const std::size_t at = std::size_t(portraitOffset(130));
        QVERIFY(std::equal(after.begin(), after.begin() + std::ptrdiff_t(at), Archive().begin()));
        QVERIFY(std::equal(after.begin() + std::ptrdiff_t(at + 6144), after.end(), Archive().begin() + std::ptrdiff_t(at + 6144)));
        // The first import kept the archive as it was in the .orig file.
        QCOMPARE(bytesOf(orig_), Archive());

        // Exported again, it is the picture.
        QCOMPARE(RunCli({"portrait", "export", archive_, "131", path("back.png")}).exitCode, 0);
        QCOMPARE(QImage(path("back.png")).convertToFormat(QImage::Format_RGB32), picture);

        // Restored one by one, or all at once.
        const Run one = RunCli({"portrait", "restore", archive_, "131"});
        QCOMPARE(one.exitCode, 0);
        QCOMPARE(bytesOf(archive_), Archive());
        QVERIFY(picture.save(in));
        QCOMPARE(RunCli({"portrait", "import", archive_, "1", in}).exitCode, 0);
        QVERIFY(bytesOf(archive_) != Archive());
        const Run all = RunCli({"portrait", "restore", archive_, "--all"});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(bytesOf(archive_), Archive());
        QCOMPARE(bytesOf(orig_), Archive());
    }

    void aPhotographIsCroppedAndReduced() {
        // A smooth JPEG wider than a portrait: the largest centred frame.
        QImage photo(400, 300, QImage::Format_RGB32);
        QPainter p(&photo);
        QLinearGradient sky(0, 0, 400, 300);
        sky.setColorAt(0, QColor(30, 60, 160));
        sky.setColorAt(1, QColor(250, 200, 120));
        p.fillRect(photo.rect(), sky);
        QRadialGradient face(200, 140, 90);
        face.setColorAt(0, QColor(240, 200, 170));
        face.setColorAt(1, QColor(120, 70, 50));
        p.setBrush(face);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(200, 140), 80, 100);
        p.end();
        const QString in = path("photo.jpg");
        // Saved as JPEG at quality 92, so the file also carries JPEG loss.
        QVERIFY(photo.save(in, "JPEG", 92));
        const Run r = RunCli({"portrait", "import", archive_, "767", in});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        // A picture of more colours is reduced to 256, and the output reports the quality as PSNR.
        QVERIFY2(r.out.contains("256 colours") && r.out.contains("dB PSNR"), qPrintable(r.out));
        // Takes the number between "colours, " and " dB". For example, "... 256 colours, 35.2 dB
        // PSNR" gives 35.2.
        const double db = r.out.section("colours, ", 1).section(" dB", 0, 0).toDouble();
        // 32 dB is the least quality accepted for this photograph.
        QVERIFY2(db >= 32, qPrintable(r.out));

        // A crop of the left half of a picture red on the left, blue on the
        // right is all red.
        QImage halves(200, 100, QImage::Format_RGB32);
        halves.fill(Qt::blue);
        QPainter(&halves).fillRect(0, 0, 100, 100, Qt::red);
        QVERIFY(halves.save(path("halves.bmp")));
        // The crop 0,0,80,100 lies within the red left half (x from 0 to 99). It has the 64:80
        // shape scaled by 1.25, so the slot comes out all red.
        QCOMPARE(RunCli({"portrait", "import", archive_, "5", path("halves.bmp"), "--crop", "0,0,80,100"}).exitCode, 0);
        QImage red(64, 80, QImage::Format_RGB32);
        red.fill(Qt::red);
        QCOMPARE(slotColours(bytesOf(archive_), 5), red);
    }

    void aLosslessWebpGoesInAsItsPngDoes() {
        const QImage photo = photoLike(300, 200);
        const QByteArray webp = losslessWebp(photo);
        // An empty result means the installed Qt WebP plugin cannot write lossless WebP; the
        // message says which package to look to.
        QVERIFY2(!webp.isEmpty(), "Qt's WebP plugin (qt6-image-formats-plugins) writes no lossless WebP");
        QVERIFY(photo.save(path("photo.png")));
        {
            QFile f(path("photo.webp"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(webp) == webp.size());
        }
        // The same picture goes into slot 767 from PNG and into slot 768 from lossless WebP. Both
        // decode to the same pixels, so the slots must hold the same bytes.
        QCOMPARE(RunCli({"portrait", "import", archive_, "767", path("photo.png")}).exitCode, 0);
        const Run r = RunCli({"portrait", "import", archive_, "768", path("photo.webp")});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const Bytes after = bytesOf(archive_);
        // Copies the 6144 bytes of portrait n from the archive as written.
        const auto slot = [&](int n) {
            const auto at = after.begin() + std::ptrdiff_t(portraitOffset(PortraitSlot(n)));
            return Bytes(at, at + 6144);
        };
        QCOMPARE(slot(768), slot(767));
        // Slot 767 must differ from the pristine archive, so the equality above cannot come from
        // two untouched slots.
        QVERIFY(slot(767) != Bytes(Archive().begin() + std::ptrdiff_t(portraitOffset(PortraitSlot(767))),
                                   Archive().begin() + std::ptrdiff_t(portraitOffset(PortraitSlot(767)) + 6144)));
    }

    void aDryRunWritesNothing() {
        QVERIFY(fewColours(64, 80, 10).save(path("ten.bmp")));
        const Run r = RunCli({"portrait", "import", "--dry-run", archive_, "131", path("ten.bmp")});
        QCOMPARE(r.exitCode, 0);
        // A dry run reports that nothing was written, and the folder below is checked to be as it
        // was.
        QVERIFY2(r.out.contains("not written"), qPrintable(r.out));
        QCOMPARE(files(), (std::map<QString, Bytes>{{"grpfaces.tnh", Archive()}}));
    }

    void refusalsChangeNoByte() {
        QVERIFY(fewColours(64, 80, 10).save(path("ok.png")));
        // One pixel wider than the 8000 limit.
        QVERIFY(fewColours(8001, 2, 10).save(path("wide.png")));
        {
            QFile junk(path("junk.png"));
            QVERIFY(junk.open(QIODevice::WriteOnly));
            // A PNG signature followed by text, with no picture in it.
            junk.write("\x89PNG\r\n\x1a\nnot really a picture");
        }
        {
            // A few bytes whose header claims 60000 x 60000: refused by that, before 14 GB are made.
            QFile claim(path("claim.png"));
            QVERIFY(claim.open(QIODevice::WriteOnly));
            // The file holds only a header naming that size, which is enough to be refused on the
            // size alone.
            claim.write(pngClaiming(60000, 60000));
        }
        {
            QFile big(path("big.png"));
            QVERIFY(big.open(QIODevice::WriteOnly));
            // One byte over 50 MiB.
            QVERIFY(big.resize((50ll << 20) + 1));
        }
        // Phones' HEIC and the web's AVIF, known by their contents whatever their names.
        for (const auto& [name, bytes] :
             {std::pair{"phone.jpg", isoMediaPicture("heic", "mif1heic")}, std::pair{"web.png", isoMediaPicture("avif", "mif1avifmiaf")},
              std::pair{"still.heif", isoMediaPicture("mif1", "mif1miaf")}, std::pair{"web2.webp", isoMediaPicture("mif1", "mif1avif")}}) {
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        // One byte short of the full archive, so the last portrait does not fit.
        Bytes shortArchive(Archive().begin(), Archive().end() - 1);
        QVERIFY(fixtures::WriteBytes(toFsPath(path("short.tnh")), shortArchive));

        struct Row {
            QStringList args;
            QString told;
        };
        const QString ok = path("ok.png");
        // Each row must exit with code 2, print the given text and leave the folder exactly as it
        // was. Valid portrait numbers run from 0 to 1594. Portraits 130 and 677 show the pictures
        // of 131 and 678. The 10,10,64,80 crop ends at 74,90, outside the 64 by 80 picture.
        const QList<Row> rows = {
            {{"import", archive_, "130", ok}, "no picture of its own; the game shows portrait 131"},
            {{"import", archive_, "1595", ok}, "not a number from 0 to 1594"},
            {{"import", archive_, "-1", ok}, "not a number from 0 to 1594"},
            {{"import", archive_, "x1", ok}, "not a portrait number"},
            {{"export", archive_, "677", path("o.png")}, "the game shows portrait 678"},
            {{"import", archive_, "1", path("junk.png")}, "not a picture that can be read"},
            {{"import", archive_, "1", path("wide.png")}, "wider or higher than 8000 pixels"},
            {{"import", archive_, "1", path("claim.png")}, "wider or higher than 8000 pixels"},
            {{"import", archive_, "1", path("big.png")}, "larger than 50 MB"},
            {{"import", archive_, "1", path("phone.jpg")}, "a HEIC photograph (as phones take them), which is not read: save it as JPEG or PNG first"},
            {{"import", archive_, "1", path("still.heif")}, "a HEIC photograph"},
            {{"import", archive_, "1", path("web.png")}, "an AVIF picture (as web pages carry them), which is not read: save it as JPEG or PNG first"},
            {{"import", archive_, "1", path("web2.webp")}, "an AVIF picture"},
            {{"import", archive_, "1", path("none.png")}, "no such file"},
            {{"import", archive_, "1", ok, "--crop", "10,10,64,80"}, "does not lie inside"},
            {{"import", archive_, "1", ok, "--crop", "1,2,3"}, "--crop takes X,Y,W,H"},
            {{"restore", archive_, "1"}, "no untouched copy"},
            {{"restore", archive_, "--all"}, "no untouched copy"},
        };
        for (const Row& row : rows) {
            const Run r = RunCli(QStringList{"portrait"} + row.args);
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.contains(row.told), qPrintable(row.args.join(' ') + ": " + r.err));
            QCOMPARE(files(), (std::map<QString, Bytes>{{"grpfaces.tnh", Archive()}}));
        }
        // Portrait 1594 is refused in the short archive. Neither the file nor its missing .orig
        // changes.
        const Run tooShort = RunCli({"portrait", "import", path("short.tnh"), "1594", ok});
        QCOMPARE(tooShort.exitCode, 2);
        QVERIFY2(tooShort.err.contains("too short to hold portrait 1594"), qPrintable(tooShort.err));
        QCOMPARE(bytesOf(path("short.tnh")), shortArchive);
        QVERIFY(!QFile::exists(path("short.tnh.orig")));
        // An unknown portrait subcommand is refused the same way.
        QCOMPARE(RunCli({"portrait", "frobnicate", archive_}).exitCode, 2);

        // Over the size limit: too large, not held by the game.
        QVERIFY(QFile::copy(archive_, path("large.tnh")));
        // One byte over kPortraitArchiveMaxBytes, which the error calls 64 MiB.
        QVERIFY(QFile::resize(path("large.tnh"), qint64(kPortraitArchiveMaxBytes) + 1));
        const Run large = RunCli({"portrait", "import", path("large.tnh"), "131", ok});
        QCOMPARE(large.exitCode, 2);
        QVERIFY2(large.err.endsWith("large.tnh: larger than 64 MiB, not the game's portrait archive; nothing written\n"),
                 qPrintable(large.err));
        QVERIFY(!QFile::exists(path("large.tnh.orig")));
        // The refusal left the file at its size and made no .orig.
        QCOMPARE(QFileInfo(path("large.tnh")).size(), qint64(kPortraitArchiveMaxBytes) + 1);
        // large.tnh sits in the root of dir_, which init does not clear, so it is removed here.
        QFile::remove(path("large.tnh"));
    }
};

QTEST_GUILESS_MAIN(CliPortraitTest)
#include "cliportrait_test.moc"
