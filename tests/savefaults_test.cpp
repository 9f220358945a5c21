// Load, backup and save under the faults a disk or a system can produce:
// failing reads, writes, syncs and renames, a file changed between check and
// use, FIFOs, link loops and huge files where a save was expected. Each
// checks the bytes of every file involved and what the player is told.
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstring>
#include <future>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/Saveeditor.h"
#include "fixtures/SaveBuilder.h"
#include "installdir/InstallDirSources.h"
#include "portraits/PortraitArchive.h"
#include "base/FileOps.h"
#include "save/SaveFile.h"
#include "support/FaultyFileOps.h"
#include "support/TestSupport.h"

Q_DECLARE_METATYPE(SaveIoStatus)

using namespace testing_support;
using Op = FaultyFileOps::Op;
using Fault = FaultyFileOps::Fault;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTongshuai17 = 59677 + 87 * 17 + 37;

Bytes bytesOf(const fs::path& p) { return fixtures::ReadBytes(p); }

// Names in a folder, to see that no temporary file was left behind.
QStringList entries(const fs::path& dir) {
    QStringList names;
    for (const auto& e : fs::directory_iterator(dir)) names << QString::fromStdString(e.path().filename().string());
    names.sort();
    return names;
}

#ifndef _WIN32
// Runs fn on another thread; false when it has not returned within a few
// seconds (an open that waits on a FIFO). The hung thread is left behind.
bool returnsPromptly(std::function<void()> fn) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(fn));
    auto done = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    return done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}
#endif

// A save folder with the demo save, and its old backup holding other bytes.
struct SaveFolder {
    QTemporaryDir dir;
    fs::path save, bak;
    Bytes content = fixtures::BuildDemoSave();
    Bytes oldBackup = Bytes(5000, 0x5A);
    SaveFolder() {
        save = ToPath(dir.path()) / "Save001.tnh";
        bak = backupPathFor(save);
        fixtures::WriteBytes(save, content);
        fixtures::WriteBytes(bak, oldBackup);
    }
};

}  // namespace

class SaveFaultsTest : public QObject {
    Q_OBJECT
private slots:
    // ---- the backup ------------------------------------------------------

    // Every failure before the rename keeps the older backup whole and leaves
    // no temporary file; the save itself is not touched.
    void failedBackupKeepsOlderBackup_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("fault");
        QTest::newRow("create fails") << int(Op::CreateNew) << int(Fault::Fail);
        QTest::newRow("write fails part way") << int(Op::Write) << int(Fault::Half);
        QTest::newRow("write fails") << int(Op::Write) << int(Fault::Fail);
        QTest::newRow("sync fails") << int(Op::Sync) << int(Fault::Fail);
        QTest::newRow("close fails") << int(Op::Close) << int(Fault::Fail);
        QTest::newRow("rename fails") << int(Op::Replace) << int(Fault::Fail);
    }
    void failedBackupKeepsOlderBackup() {
        QFETCH(int, op);
        QFETCH(int, fault);
        SaveFolder f;
        const QStringList before = entries(f.save.parent_path());
        FaultyFileOps faults;
        faults.failAt(Op(op), 1, Fault(fault), ".bak");
        SaveWriter writer(f.save);
        QCOMPARE(writer.open(), SaveIoStatus::Ok);
        QVERIFY(!writer.writeBackup());
        QCOMPARE(bytesOf(f.bak), f.oldBackup);
        QCOMPARE(bytesOf(f.save), f.content);
        QCOMPARE(entries(f.save.parent_path()), before);
    }

    void backupReplacesALinkAndNeverWritesItsTarget() {
#ifdef _WIN32
        QSKIP("symbolic links need privileges on Windows");
#else
        SaveFolder f;
        QTemporaryDir elsewhere;
        const fs::path victim = ToPath(elsewhere.path()) / "victim.txt";
        const Bytes victimBytes(64, 'v');
        fixtures::WriteBytes(victim, victimBytes);
        fs::remove(f.bak);
        fs::create_symlink(victim, f.bak);
        QVERIFY(backupSaveFile(f.save));
        QCOMPARE(bytesOf(victim), victimBytes);
        QVERIFY(!fs::is_symlink(f.bak));
        QCOMPARE(bytesOf(f.bak), f.content);
#endif
    }

    // The backup's data and its rename reach the disk before the first byte
    // of the save is written.
    void backupIsDurableBeforeTheSaveIsWritten() {
        SaveFolder f;
        FaultyFileOps faults;
        auto img = std::make_unique<SaveImage>();
        QCOMPARE(loadSaveImage(f.save, *img), SaveIoStatus::Ok);
        img->Tongshuai[17] ^= 1;
        SaveWriter writer(f.save);
        QCOMPARE(writer.open(), SaveIoStatus::Ok);
        QVERIFY(writer.writeBackup());
        QCOMPARE(writer.commit(*img), SaveIoStatus::Ok);
        const std::string save = f.save.string();
        const int tempSync = faults.firstIndex("sync " + save + ".bak.tmp");
        const int rename = faults.firstIndex("replace " + f.bak.string());
        const int dirSync = faults.firstIndex("syncdir " + f.save.parent_path().string());
        const auto exact = std::find(faults.log.begin(), faults.log.end(), "write " + save);
        const int firstSaveWrite = exact == faults.log.end() ? -1 : int(exact - faults.log.begin());
        QVERIFY(tempSync >= 0 && rename > tempSync && dirSync > rename);
        QVERIFY2(firstSaveWrite > dirSync, faults.log.empty() ? "" : faults.log.back().c_str());
        QCOMPARE(bytesOf(f.bak), f.content);
        QCOMPARE(bytesOf(f.save)[kTongshuai17], std::uint8_t(img->Tongshuai[17]));
    }

    // ---- the write and its verification ----------------------------------

    void writeFaultsAreFailedSaves_data() {
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("fault");
        QTest::addColumn<SaveIoStatus>("status");
        QTest::newRow("write fails part way") << int(Op::Write) << int(Fault::Half) << SaveIoStatus::WriteFailed;
        QTest::newRow("sync fails") << int(Op::Sync) << int(Fault::Fail) << SaveIoStatus::WriteFailed;
        QTest::newRow("close fails") << int(Op::Close) << int(Fault::Fail) << SaveIoStatus::WriteFailed;
        QTest::newRow("disk writes other bytes") << int(Op::Write) << int(Fault::Corrupt) << SaveIoStatus::VerifyFailed;
        QTest::newRow("read back fails") << int(Op::Read) << int(Fault::Half) << SaveIoStatus::VerifyFailed;
    }
    void writeFaultsAreFailedSaves() {
        QFETCH(int, op);
        QFETCH(int, fault);
        QFETCH(SaveIoStatus, status);
        SaveFolder f;
        auto img = std::make_unique<SaveImage>();
        QCOMPARE(loadSaveImage(f.save, *img), SaveIoStatus::Ok);
        img->Tongshuai[17] ^= 1;
        FaultyFileOps faults;
        // On the save's name: the backup's temporary file writes, syncs and
        // closes first; reads are open's, the check that the file is
        // unchanged, then the read-back.
        faults.failAt(Op(op), Op(op) == Op::Read ? 3 : 2, Fault(fault), f.save.filename().string());
        SaveWriter writer(f.save);
        QCOMPARE(writer.open(), SaveIoStatus::Ok);
        QVERIFY(writer.writeBackup());
        QCOMPARE(writer.commit(*img), status);
        QCOMPARE(bytesOf(f.bak), f.content);
    }

    // Another program writes the file while the backup question is open:
    // nothing of the editor's is written over it.
    void fileChangedBetweenReadAndWriteIsNotOverwritten() {
        SaveFolder f;
        auto img = std::make_unique<SaveImage>();
        QCOMPARE(loadSaveImage(f.save, *img), SaveIoStatus::Ok);
        img->Tongshuai[17] ^= 1;
        SaveWriter writer(f.save);
        QCOMPARE(writer.open(), SaveIoStatus::Ok);
        Bytes theirs = f.content;
        theirs[100] ^= 0x33;
        {
            QFile other(QString::fromStdString(f.save.string()));
            QVERIFY(other.open(QIODevice::ReadWrite));
            QVERIFY(other.write(reinterpret_cast<const char*>(theirs.data()), qint64(theirs.size())) ==
                    qint64(theirs.size()));
        }
        QCOMPARE(writer.commit(*img), SaveIoStatus::Changed);
        QCOMPARE(bytesOf(f.save), theirs);
    }

    // ---- reads --------------------------------------------------------------

    void failedReadLeavesImageUntouched_data() {
        QTest::addColumn<int>("fault");  // 0 a failing read, 1 half a read, 2 cut between check and read
        QTest::newRow("read fails") << 0;
        QTest::newRow("short read") << 1;
        QTest::newRow("cut between check and read") << 2;
    }
    void failedReadLeavesImageUntouched() {
        QFETCH(int, fault);
        SaveFolder f;
        auto img = std::make_unique<SaveImage>();
        img->Tongshuai[0] = 201;
        FaultyFileOps faults;
        if (fault == 2) {
            faults.before = [&](Op op, const fs::path& p) {
                if (op == Op::Read && p == f.save) fs::resize_file(f.save, 1000);
            };
        } else {
            faults.failAt(Op::Read, 1, fault == 0 ? Fault::Fail : Fault::Half);
        }
        QCOMPARE(loadSaveImage(f.save, *img), SaveIoStatus::ReadFailed);
        QCOMPARE(int(img->Tongshuai[0]), 201);
    }

    // ---- what is not a save ---------------------------------------------

    void oddFilesAreRefusedWithoutWaiting_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<SaveIoStatus>("status");
        QTest::newRow("FIFO") << "fifo" << SaveIoStatus::NotRegular;
        QTest::newRow("folder") << "folder" << SaveIoStatus::NotRegular;
        QTest::newRow("link loop") << "loop" << SaveIoStatus::LinkLoop;
        QTest::newRow("dangling link") << "dangling" << SaveIoStatus::NotFound;
        QTest::newRow("64 MiB + 1") << "huge" << SaveIoStatus::TooLarge;
        QTest::newRow("exactly 64 MiB") << "limit" << SaveIoStatus::Ok;
    }
    void oddFilesAreRefusedWithoutWaiting() {
#ifdef _WIN32
        QSKIP("FIFOs and links are POSIX here");
#else
        QFETCH(QString, kind);
        QFETCH(SaveIoStatus, status);
        QTemporaryDir dir;
        const fs::path p = ToPath(dir.path()) / "Save001.tnh";
        if (kind == "fifo") QCOMPARE(::mkfifo(p.c_str(), 0600), 0);
        if (kind == "folder") fs::create_directory(p);
        if (kind == "loop") {
            fs::create_symlink("Save002.tnh", p);
            fs::create_symlink("Save001.tnh", p.parent_path() / "Save002.tnh");
        }
        if (kind == "dangling") fs::create_symlink("nowhere.tnh", p);
        if (kind == "huge" || kind == "limit") {
            fixtures::WriteBytes(p, fixtures::BuildDemoSave());
            fs::resize_file(p, std::uintmax_t(kSaveMaxSize) + (kind == "huge" ? 1 : 0));  // sparse
        }
        auto img = std::make_unique<SaveImage>();
        img->Tongshuai[0] = 202;
        const SaveImage* target = img.get();
        SaveIoStatus check{}, load{}, write{};
        QVERIFY(returnsPromptly([&] {
            check = checkSaveFile(p, false);
            if (status != SaveIoStatus::Ok) load = loadSaveImage(p, *img);
            write = checkSaveFile(p, true);
        }));
        QCOMPARE(check, status);
        QCOMPARE(write, status);
        if (status != SaveIoStatus::Ok) {
            QCOMPARE(load, status);
            QCOMPARE(int(target->Tongshuai[0]), 202);
        }
#endif
    }

    // Start-up reads the settings file and opens the portrait archive; a FIFO
    // in either place counts as missing, and choosing a folder writes no FIFO.
    void fifoSettingsAndArchiveCountAsMissing() {
#ifdef _WIN32
        QSKIP("FIFOs are POSIX");
#else
        QTemporaryDir dir;
        struct Folder : InstallDirSources {
            QString path;
            QStringList settingsFolders() const override { return {path}; }
        } sources;
        sources.path = dir.path();
        const fs::path ini = ToPath(dir.path()) / kSettingsFileName;
        const fs::path archive = ToPath(dir.path()) / "grpfaces.tnh";
        QCOMPARE(::mkfifo(ini.c_str(), 0600), 0);
        QCOMPARE(::mkfifo(archive.c_str(), 0600), 0);
        QString read = QStringLiteral("x");
        bool written = true;
        bool opened = true;
        QVERIFY(returnsPromptly([&] {
            read = readSettingsFile(sources);
            written = writeSettingsFile(sources, QStringLiteral("/games/tenhe"));
            opened = PortraitArchive::Open(dir.path() + QStringLiteral("/grpfaces.tnh")) != nullptr;
        }));
        QVERIFY(read.isEmpty());
        QVERIFY(!written);
        QVERIFY(!opened);
        // A regular settings file is still read and written.
        fs::remove(ini);
        QVERIFY(writeSettingsFile(sources, QStringLiteral("/games/tenhe")));
        QCOMPARE(readSettingsFile(sources), QStringLiteral("/games/tenhe"));
#endif
    }

    // ---- the running editor ----------------------------------------------

    // A read that fails after the check passed changes nothing: not the
    // path, the caption, the image or the state; the next save goes to the
    // file loaded before.
    void failedReadInTheEditorChangesNothing_data() {
        QTest::addColumn<bool>("reload");
        QTest::newRow("open another file") << false;
        QTest::newRow("reload") << true;
    }
    void failedReadInTheEditorChangesNothing() {
        QFETCH(bool, reload);
        QString good;
        auto w = OpenDemo(&good);
        w->image().Tongshuai[17] = 99;  // a confirmed, unsaved change
        w->state().CurrentItem = 7;
        w->ShowPage(TForm_Main::CityTab);
        const QString caption = w->windowTitle();
        const QString other = WriteDemoSave(QStringLiteral("Save002.tnh"));
        const Bytes otherBytes = bytesOf(ToPath(other));
        {
            FaultyFileOps faults;
            faults.failAt(Op::Read, 1);
            // The reload command first asks about the unsaved change: it goes ahead.
            BoxAnswerer answer(QMessageBox::Discard);
            if (reload) w->R1Click();
            else w->OpenSaveFile(other);
            QCOMPARE(answer.log.texts.size(), reload ? 2 : 1);
            QVERIFY(answer.log.texts.last().contains(QStringLiteral("读取文件时出错")));
        }
        QCOMPARE(w->state().SavePath, good);
        // Still the file loaded before (marked as changed, as it is).
        QVERIFY(w->windowTitle().startsWith(caption));
        QVERIFY(!w->windowTitle().contains(QStringLiteral("Save002")));
        QCOMPARE(int(w->image().Tongshuai[17]), 99);
        QCOMPARE(w->state().CurrentItem, 7);
        QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::CityTab));
        {
            BoxAnswerer answer;
            w->WriteSaveFile();
            QVERIFY(answer.log.texts.isEmpty());
        }
        QCOMPARE(bytesOf(ToPath(good))[kTongshuai17], std::uint8_t(99));
        QCOMPARE(bytesOf(ToPath(other)), otherBytes);
        QVERIFY(!QFile::exists(other + ".bak"));
    }

    // A backup that fails part way asks (default No); the older backup stays whole either way.
    void failedBackupInTheEditorAsksAndKeepsOlderBackup() {
        QString path;
        auto w = OpenDemo(&path);
        const Bytes original = bytesOf(ToPath(path));
        const Bytes oldBackup(3000, 0x42);
        fixtures::WriteBytes(ToPath(path + ".bak"), oldBackup);
        w->image().Tongshuai[17] = 98;
        for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
            FaultyFileOps faults;
            faults.failAt(Op::Write, 1, Fault::Half, ".bak");
            BoxAnswerer box(answer);
            w->WriteSaveFile();
            QCOMPARE(box.log.texts.size(), 1);
            QVERIFY(box.log.texts[0].contains(QStringLiteral("无法创建备份文件")));
            QCOMPARE(bytesOf(ToPath(path + ".bak")), oldBackup);
            QCOMPARE(bytesOf(ToPath(path))[kTongshuai17], answer == QMessageBox::No ? original[kTongshuai17] : 98);
        }
        QCOMPARE(entries(ToPath(QFileInfo(path).path())),
                 QStringList({QStringLiteral("Save001.tnh"), QStringLiteral("Save001.tnh.bak"),
                              QStringLiteral("velmedit-backups")}));
    }

    // Bytes that read back wrong are a failed save, never a success.
    void mismatchAfterWriteIsAFailedSave() {
        QString path;
        auto w = OpenDemo(&path);
        const Bytes original = bytesOf(ToPath(path));
        w->image().Tongshuai[17] = 97;
        FaultyFileOps faults;
        // The first writes are the backup's and the history copy's.
        faults.failAt(Op::Write, 3, Fault::Corrupt, "Save001.tnh");
        BoxAnswerer box;
        w->WriteSaveFile();
        QCOMPARE(box.log.texts.size(), 1);
        QVERIFY(box.log.texts[0].contains(QStringLiteral("保存失败")));
        QVERIFY(box.log.texts[0].contains(QDir::toNativeSeparators(path) + QStringLiteral(".bak")));
        QCOMPARE(bytesOf(ToPath(path + ".bak")), original);
        QVERIFY(!w->statusBar()->currentMessage().contains(QStringLiteral("已保存")));
    }

    // What the player reads for each file that is not a save.
    void refusedFilesSayWhy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("FIFO") << "fifo" << QStringLiteral("不是普通文件");
        QTest::newRow("link loop") << "loop" << QStringLiteral("符号链接构成了循环");
        QTest::newRow("huge") << "huge" << QStringLiteral("超过了 64 MiB");
    }
    void refusedFilesSayWhy() {
#ifdef _WIN32
        QSKIP("FIFOs and links are POSIX here");
#else
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QString good;
        auto w = OpenDemo(&good);
        QTemporaryDir dir;
        const fs::path p = ToPath(dir.path()) / "Save009.tnh";
        if (kind == "fifo") QCOMPARE(::mkfifo(p.c_str(), 0600), 0);
        if (kind == "loop") fs::create_symlink("Save009.tnh", p);
        if (kind == "huge") {
            fixtures::WriteBytes(p, fixtures::BuildDemoSave());
            fs::resize_file(p, std::uintmax_t(kSaveMaxSize) * 2);
        }
        BoxAnswerer box;
        w->OpenSaveFile(QString::fromStdString(p.string()));
        QCOMPARE(box.log.texts.size(), 1);
        QVERIFY2(box.log.texts[0].contains(says), qPrintable(box.log.texts[0]));
        QVERIFY(!box.log.texts[0].contains(QStringLiteral("文件不存在")));
        QCOMPARE(w->state().SavePath, good);
#endif
    }
};

QTEST_MAIN(SaveFaultsTest)
#include "savefaults_test.moc"
