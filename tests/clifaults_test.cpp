// The console program's writes under injected faults. A fault cannot be
// injected into the program run on its own, so its commands run here, in
// this process, with file operations that fail on demand; what they say on
// standard error and the bytes of every file are checked.
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "cli/CliCommon.h"
#include "cli/PortraitCommands.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "portrait_colours.h"
#include "support/FaultyFileOps.h"
#include "widgets/FsPath.h"

using testing_support::FaultyFileOps;
using Op = FaultyFileOps::Op;
using Fault = FaultyFileOps::Fault;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

struct Ran {
    int status = -1;
    QString err;
};

// One command line of velmedit-cli (without the program's name).
Ran run(const std::vector<fs::path>& args) {
    std::ostringstream err;
    std::streambuf* old = std::cerr.rdbuf(err.rdbuf());
    Ran r;
    r.status = args.front() == "card" ? cli::runCard(args) : cli::runPortrait(args);
    std::cerr.rdbuf(old);
    r.err = QString::fromStdString(err.str());
    return r;
}

}  // namespace

class CliFaultsTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    fs::path folder_, save_, archive_, card_;

    Bytes bytesOf(const fs::path& p) const { return fixtures::ReadBytes(p); }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        folder_ = toFsPath(dir_.path()) / QTest::currentTestFunction();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        save_ = folder_ / "Save001.tnh";
        archive_ = folder_ / "grpfaces.tnh";
        card_ = folder_ / "face.tnhcard";
        QVERIFY(fixtures::WriteBytes(save_, fixtures::BuildDemoSave()));
        QVERIFY(fixtures::WriteBytes(archive_, Archive()));
    }

    // The card's face went into the archive; then the save could not be
    // written: the face is put back and the message says so.
    void aSaveThatCannotBeWrittenPutsTheFaceBack_data() {
        QTest::addColumn<bool>("putBackFails");
        QTest::newRow("put back") << false;
        QTest::newRow("cannot be put back") << true;
    }
    void aSaveThatCannotBeWrittenPutsTheFaceBack() {
        QFETCH(bool, putBackFails);
        QCOMPARE(run({"card", "export", save_, "17", card_, "--archive", archive_}).status, 0);
        const Bytes save = bytesOf(save_);
        Ran r;
        {
            FaultyFileOps ops;
            // On paths that start with the save's: the .bak's copy, then the save itself.
            ops.failAt(Op::Write, 2, Fault::Fail, save_.string());
            // On paths that start with the archive's: the .orig, the write, putting back.
            if (putBackFails) ops.failAt(Op::Replace, 3, Fault::Fail, archive_.string());
            r = run({"card", "import", save_, "700", card_, "--archive", archive_, "--portrait", "1300"});
            QVERIFY(ops.firstIndex("write " + save_.string() + " FAILED") >= 0);
        }
        QCOMPARE(r.status, 2);
        QCOMPARE(bytesOf(save_), save);
        QCOMPARE(bytesOf(fs::path(save_) += ".bak"), save);
        QCOMPARE(bytesOf(fs::path(archive_) += ".orig"), Archive());
        const QString name = QString::fromStdString(save_.string()), archive = QString::fromStdString(archive_.string());
        QVERIFY2(r.err.contains(name + ": write failed; the save as it was is in " + name + ".bak"), qPrintable(r.err));
        if (!putBackFails) {
            QCOMPARE(bytesOf(archive_), Archive());
            QVERIFY2(r.err.contains("; portrait 1300, written into " + archive + ", was put back as before"),
                     qPrintable(r.err));
        } else {
            // Portrait 1300 holds person 17's face, as the message says.
            auto img = std::make_unique<SaveImage>();
            loadImageFromBytes(save.data(), *img);
            QCOMPARE(slotColours(bytesOf(archive_), 1300), slotColours(Archive(), std::min<int>(img->Face[17], 1594)));
            QVERIFY2(r.err.contains("; portrait 1300 of " + archive + " holds the new pictures: putting the archive back failed"),
                     qPrintable(r.err));
            QVERIFY2(r.err.contains("portrait restore"), qPrintable(r.err));
        }
        QVERIFY(!r.err.contains("holds the card's face"));
    }

    void anExportWhoseFolderCannotBeSyncedSaysSo() {
        const fs::path png = folder_ / "face.png";
        Ran r;
        {
            FaultyFileOps ops;
            ops.failAt(Op::SyncDir, 1);
            r = run({"portrait", "export", archive_, "131", png});
        }
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("face.png: written, but its folder could not be synced"), qPrintable(r.err));
        QVERIFY(!r.err.contains("cannot be written"));
        QCOMPARE(QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32),
                 slotColours(Archive(), 131));
        {
            FaultyFileOps ops;
            ops.failAt(Op::SyncDir, 1);
            r = run({"card", "export", save_, "17", card_});
        }
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("face.tnhcard: written, but its folder could not be synced"), qPrintable(r.err));
        QVERIFY(fs::is_regular_file(card_));
    }

    void aFailedRestoreOfAllNamesNoPortrait() {
        QCOMPARE(run({"card", "export", save_, "17", card_, "--archive", archive_}).status, 0);
        QCOMPARE(run({"card", "import", save_, "700", card_, "--archive", archive_, "--portrait", "1300"}).status, 0);
        Ran r;
        {
            FaultyFileOps ops;
            ops.failAt(Op::Write, 1, Fault::Corrupt);
            r = run({"portrait", "restore", archive_, "--all"});
        }
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("restored, it reads back other than its untouched copy"), qPrintable(r.err));
        QVERIFY(!r.err.contains("portrait 0"));
        QCOMPARE(bytesOf(fs::path(archive_) += ".orig"), Archive());
        QCOMPARE(run({"portrait", "restore", archive_, "--all"}).status, 0);
        QCOMPARE(bytesOf(archive_), Archive());
    }
};

QTEST_MAIN(CliFaultsTest)
#include "clifaults_test.moc"
