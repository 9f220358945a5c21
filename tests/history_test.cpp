// The backup history beside a save: copies named by time, written safely,
// the newest 20 kept; listing, restoring, and the question before writing
// over a file another program has changed since it was loaded.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <ctime>

#include "app/RestoreDialog.h"
#include "app/Saveeditor.h"
#include "fixtures/SaveBuilder.h"
#include "save/BackupHistory.h"
#include "save/SaveFile.h"
#include "support/FaultyFileOps.h"
#include "support/TestSupport.h"

using namespace testing_support;
using Op = FaultyFileOps::Op;
using Fault = FaultyFileOps::Fault;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

// The demo save's offset of the byte that image().Tongshuai[17] is stored in.
// editorAsksWhenHistoryFails sets that field to 52 and then reads 52 back here from the saved
// file. Changing only this byte makes saves that differ in exactly one editor field, and
// restoreListShowsEachBackup adds 87 to reach the same field one entry on.
constexpr std::size_t kTongshuai17 = 59677 + 87 * 17 + 37;

// 2026-12-13 02:15:00 local time, and `s` seconds later.
std::time_t at(int s) {
    // Filled from local calendar fields rather than a fixed epoch value, so the stamps in backup
    // names match the expected strings in any time zone. tm_year counts from 1900 and tm_mon from
    // 0. tm_isdst = -1 lets mktime decide whether daylight saving applies, instead of shifting the
    // result by an hour.
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 11;
    tm.tm_mday = 13;
    tm.tm_hour = 2;
    tm.tm_min = 15;
    tm.tm_isdst = -1;
    return std::mktime(&tm) + s;
}

// Sorted names of the files in one folder, compared before and after a failed write to prove
// nothing was left behind. The error_code overload makes an unreadable folder give a short or
// empty list instead of throwing.
QStringList names(const fs::path& dir) {
    QStringList out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out << QString::fromStdString(e.path().filename().string());
    out.sort();
    return out;
}

// A full demo save whose only difference from the others is the tag byte, so each history copy can
// be identified by its content. In newestTwentyKeptOldestRemovedFirst the tag equals the loop
// index, which is how the oldest survivor is checked.
Bytes tagged(std::uint8_t tag) {
    Bytes b = fixtures::BuildDemoSave();
    b[kTongshuai17] = tag;
    return b;
}

}  // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    // Copies are named after the save plus a stamp from the given time. Two copies at at(0) must
    // not collide: the second takes the same stamp with a -2 suffix. at(61) is one minute and one
    // second later and gets a plain new stamp. Every copy lives in a backups folder beside the
    // save and holds exactly the bytes it was given.
    void namesByTimeUniqueWithinASecond() {
        QTemporaryDir dir;
        const fs::path save = ToPath(dir.path()) / "Save001.tnh";
        const Bytes a = tagged(1), b = tagged(2), c = tagged(3);
        const fs::path pa = addToHistory(save, a.data(), a.size(), at(0));
        const fs::path pb = addToHistory(save, b.data(), b.size(), at(0));
        const fs::path pc = addToHistory(save, c.data(), c.size(), at(61));
        QCOMPARE(QString::fromStdString(pa.filename().string()), QStringLiteral("Save001.tnh.20261213-021500.bak"));
        QCOMPARE(QString::fromStdString(pb.filename().string()), QStringLiteral("Save001.tnh.20261213-021500-2.bak"));
        QCOMPARE(QString::fromStdString(pc.filename().string()), QStringLiteral("Save001.tnh.20261213-021601.bak"));
        QCOMPARE(pa.parent_path(), ToPath(dir.path()) / "velmedit-backups");
        QCOMPARE(fixtures::ReadBytes(pa), a);
        QCOMPARE(fixtures::ReadBytes(pb), b);
        // Newest first; another save's copies and stray files are not listed.
        const Bytes other = tagged(9);
        addToHistory(ToPath(dir.path()) / "Save002.tnh", other.data(), other.size(), at(5));
        fixtures::WriteBytes(pa.parent_path() / "Save001.tnh.notes.bak", Bytes(3, 1));
        // The plain .bak beside the save is listed together with the copies, but with history
        // false.
        fixtures::WriteBytes(backupPathFor(save), b);
        const auto list = listBackups(save);
        // Four entries: the .bak and the three Save001 copies. The Save002 copy and the notes file
        // are left out.
        QCOMPARE(int(list.size()), 4);
        QCOMPARE(list[0].path, backupPathFor(save));  // written just now
        QVERIFY(!list[0].history);
        QCOMPARE(list[1].path, pc);
        QCOMPARE(list[2].path, pb);
        QCOMPARE(list[3].path, pa);
        // A copy's time is the at(0) it was added with, even though the file itself was written
        // moments ago. Its size is the save's byte count.
        QCOMPARE(list[3].time, at(0));
        QCOMPARE(list[3].size, std::uint64_t(a.size()));
    }

    // 23 copies ten seconds apart against a limit of kBackupHistoryKeep. 23 - 20 = 3 are pruned,
    // and they are the three oldest, at(0), at(10) and at(20), so the list runs from at(220) down
    // to at(30).
    void newestTwentyKeptOldestRemovedFirst() {
        QTemporaryDir dir;
        const fs::path save = ToPath(dir.path()) / "Save001.tnh";
        for (int i = 0; i < 23; ++i) {
            const Bytes b = tagged(std::uint8_t(i));
            // An empty path is how addToHistory reports a failed copy, so each of the 23 adds must
            // succeed, including those that prune.
            QVERIFY(!addToHistory(save, b.data(), b.size(), at(i * 10)).empty());
        }
        const auto list = listBackups(save);
        QCOMPARE(int(list.size()), kBackupHistoryKeep);
        QCOMPARE(list.front().time, at(220));
        QCOMPARE(list.back().time, at(30));  // 0, 10 and 20 went first
        // The content check ties the oldest remaining entry to the copy written with tag 3, not
        // just to a name with the right stamp.
        QCOMPARE(fixtures::ReadBytes(list.back().path)[kTongshuai17], std::uint8_t(3));
    }

    // Written like the .bak: a failure leaves neither a fragment nor a
    // temporary file, and the older copies stand.
    void failedCopyLeavesNoFragment_data() {
        // Each row injects one fault into the first call of one operation during the second copy:
        // a write that stops halfway, a failing sync, or a failing rename of the finished
        // temporary file onto the copy's name.
        QTest::addColumn<int>("op");
        QTest::addColumn<int>("fault");
        QTest::newRow("write part way") << int(Op::Write) << int(Fault::Half);
        QTest::newRow("sync") << int(Op::Sync) << int(Fault::Fail);
        QTest::newRow("rename") << int(Op::Replace) << int(Fault::Fail);
    }
    void failedCopyLeavesNoFragment() {
        QFETCH(int, op);
        QFETCH(int, fault);
        QTemporaryDir dir;
        const fs::path save = ToPath(dir.path()) / "Save001.tnh";
        const Bytes first = tagged(1);
        const fs::path kept = addToHistory(save, first.data(), first.size(), at(0));
        const QStringList before = names(kept.parent_path());
        // The faults object is created after the first copy, so that copy was written normally.
        // failAt's count of 1 makes the first matching call after this point fail.
        FaultyFileOps faults;
        faults.failAt(Op(op), 1, Fault(fault));
        const Bytes second = tagged(2);
        // The failed copy reports an empty path. The folder must then list exactly the names it
        // had before, and the first copy's bytes must be intact.
        QVERIFY(addToHistory(save, second.data(), second.size(), at(1)).empty());
        QCOMPARE(names(kept.parent_path()), before);
        QCOMPARE(fixtures::ReadBytes(kept), first);
    }

    void historyFolderThatIsALinkIsNotUsed() {
#ifdef _WIN32
        QSKIP("symbolic links need privileges on Windows");
#else
        QTemporaryDir dir, elsewhere;
        const fs::path save = ToPath(dir.path()) / "Save001.tnh";
        // The backups folder's name is taken by a link to another temporary folder. addToHistory
        // must report failure instead of writing through the link, so the link's target stays
        // empty.
        fs::create_directory_symlink(ToPath(elsewhere.path()), ToPath(dir.path()) / "velmedit-backups");
        const Bytes b = tagged(1);
        QVERIFY(addToHistory(save, b.data(), b.size(), at(0)).empty());
        QVERIFY(names(ToPath(elsewhere.path())).isEmpty());
#endif
    }

    // Restores the at(0) copy over a save that now holds current. The save ends up with old's
    // bytes, and current is first kept as a history copy stamped with the restore time at(5). That
    // makes two copies, newest first, so list[0] holds current.
    void restoreKeepsTheCurrentFileFirst() {
        QTemporaryDir dir;
        const fs::path save = ToPath(dir.path()) / "Save001.tnh";
        const Bytes old = tagged(10), current = tagged(20);
        const fs::path copy = addToHistory(save, old.data(), old.size(), at(0));
        fixtures::WriteBytes(save, current);
        QCOMPARE(restoreBackup(save, copy, at(5)), RestoreStatus::Ok);
        QCOMPARE(fixtures::ReadBytes(save), old);
        const auto list = listBackups(save);
        QCOMPARE(int(list.size()), 2);
        QCOMPARE(fixtures::ReadBytes(list[0].path), current);
        QCOMPARE(list[0].time, at(5));
    }

    void failedRestoreChangesNothing_data() {
        QTest::addColumn<int>("op");  // -1: the backup is no save
        QTest::newRow("backup too short") << -1;
        // CreateNew failing at its first call stops restoreBackup from keeping the current file.
        // It reports this as HistoryFailed and does not go on to replace the save.
        QTest::newRow("current file cannot be kept") << int(Op::CreateNew);
        QTest::newRow("save cannot be replaced") << int(Op::Replace);
    }
    void failedRestoreChangesNothing() {
        QFETCH(int, op);
        QTemporaryDir dir;
        const fs::path save = ToPath(dir.path()) / "Save001.tnh";
        const fs::path backup = ToPath(dir.path()) / "Save001.tnh.bak";
        const Bytes current = tagged(20);
        fixtures::WriteBytes(save, current);
        // 100 bytes of ones is too short to be a save, so restoreBackup reports BackupUnreadable.
        fixtures::WriteBytes(backup, op < 0 ? Bytes(100, 1) : tagged(10));
        FaultyFileOps faults;
        // The second replace is the save's; the first keeps the current file.
        if (op >= 0) faults.failAt(Op(op), Op(op) == Op::Replace ? 2 : 1);
        // Whichever step fails, the save must still hold current afterwards. The save is replaced
        // only once the backup has been read and the current file kept.
        const RestoreStatus expected = op < 0                           ? RestoreStatus::BackupUnreadable
                                       : Op(op) == Op::CreateNew ? RestoreStatus::HistoryFailed
                                                                       : RestoreStatus::WriteFailed;
        QCOMPARE(restoreBackup(save, backup, at(0)), expected);
        QCOMPARE(fixtures::ReadBytes(save), current);
    }

    // changedOnDisk compares content, not times. Moving the modification time an hour ahead
    // reports no change. tagged(2) has the same size and likely the same second, so only the
    // content can show that it changed.
    void fingerprintSeesOtherContentNotATouch() {
        QTemporaryDir dir;
        const fs::path save = ToPath(dir.path()) / "Save001.tnh";
        const Bytes b = tagged(1);
        fixtures::WriteBytes(save, b);
        const FileFingerprint fp = fingerprintOf(save);
        QVERIFY(fp.known);
        QVERIFY(!changedOnDisk(fp, save));
        fs::last_write_time(save, fs::last_write_time(save) + std::chrono::hours(1));
        QVERIFY(!changedOnDisk(fp, save));
        fixtures::WriteBytes(save, tagged(2));  // same size, same second as likely as not
        QVERIFY(changedOnDisk(fp, save));
        fs::remove(save);  // the save reports a missing file itself
        QVERIFY(!changedOnDisk(fp, save));
        // A default-constructed fingerprint reports no change against the file.
        QVERIFY(!changedOnDisk(FileFingerprint{}, save));
    }

    // ---- in the editor -------------------------------------------------------

    // Each save keeps the file as it was before it, beside the .bak.
    void editorSaveKeepsHistory() {
        QString path;
        // OpenDemo fills path with where the demo save was written. first is the file after the
        // first save, which the second save must copy into the history.
        auto w = OpenDemo(&path);
        const Bytes original = fixtures::ReadBytes(ToPath(path));
        // A BoxAnswerer built without an answer records every message box shown, so an empty log
        // means neither save asked anything.
        BoxAnswerer box;
        w->image().Tongshuai[17] = 50;
        w->Menu_SaveClick();
        const Bytes first = fixtures::ReadBytes(ToPath(path));
        w->image().Tongshuai[17] = 51;
        w->Menu_SaveClick();
        QVERIFY2(box.log.texts.isEmpty(), qPrintable(box.log.texts.join('|')));
        const auto list = listBackups(ToPath(path));
        QCOMPARE(int(list.size()), 3);  // the .bak and two copies
        QList<Bytes> history;
        for (const auto& e : list)
            if (e.history) history << fixtures::ReadBytes(e.path);
        // listBackups runs newest first. history[0] is the copy the second save made, holding
        // first; history[1] is the copy the first save made, holding original.
        QCOMPARE(history.size(), 2);
        QCOMPARE(history[0], first);
        QCOMPARE(history[1], original);
    }

    void editorAsksWhenHistoryFails() {
        QString path;
        auto w = OpenDemo(&path);
        const Bytes original = fixtures::ReadBytes(ToPath(path));
        // A file where the folder would go.
        QFile blocker(QFileInfo(path).dir().filePath(QStringLiteral("velmedit-backups")));
        // With a plain file where the folder would go, addToHistory cannot create the folder. Each
        // save's history copy therefore fails, and the editor asks before writing.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        w->image().Tongshuai[17] = 52;
        {
            // Answering No must show exactly one message, naming the backup history, and leave the
            // save untouched.
            BoxAnswerer no(QMessageBox::No);
            w->Menu_SaveClick();
            QCOMPARE(no.log.texts.size(), 1);
            QVERIFY(no.log.texts[0].contains(QStringLiteral("备份历史")));
        }
        QCOMPARE(fixtures::ReadBytes(ToPath(path)), original);
        {
            // Answering Yes writes the save without a history copy, so the field's 52 then sits at
            // kTongshuai17 in the file.
            BoxAnswerer yes(QMessageBox::Yes);
            w->Menu_SaveClick();
        }
        QCOMPARE(fixtures::ReadBytes(ToPath(path))[kTongshuai17], std::uint8_t(52));
    }

    // The game saved over the file after it was loaded: each answer.
    void newerOnDiskQuestion_data() {
        // Save overwrites the file, Discard reloads it into the editor, and Cancel leaves both the
        // file and the editor as they are.
        QTest::addColumn<int>("answer");
        QTest::newRow("覆盖") << int(QMessageBox::Save);
        QTest::newRow("重新载入") << int(QMessageBox::Discard);
        QTest::newRow("取消") << int(QMessageBox::Cancel);
    }
    void newerOnDiskQuestion() {
        QFETCH(int, answer);
        QString path;
        auto w = OpenDemo(&path);
        // The other program sets the same field to 77 and also flips a byte, so an overwrite can
        // be checked for keeping it.
        Bytes theirs = fixtures::ReadBytes(ToPath(path));
        theirs[kTongshuai17] = 77;
        theirs[200000] ^= 0x55;  // a byte the editor does not know
        fixtures::WriteBytes(ToPath(path), theirs);
        w->image().Tongshuai[17] = 53;
        {
            BoxAnswerer box{QMessageBox::StandardButton(answer)};
            w->Menu_SaveClick();
            // The question about the other program's change is the only message; no separate box
            // appears for the history copy.
            QCOMPARE(box.log.texts.value(0), QStringLiteral("存档文件在载入后已被其它程序修改。"));
            QCOMPARE(box.log.texts.size(), 1);
        }
        const Bytes now = fixtures::ReadBytes(ToPath(path));
        // Overwrite puts in the editor's 53 yet keeps the other program's byte at 200000. The .bak
        // holds the other program's whole file, the version that was overwritten.
        if (answer == QMessageBox::Save) {
            QCOMPARE(now[kTongshuai17], std::uint8_t(53));
            QCOMPARE(now[200000], theirs[200000]);
            QCOMPARE(fixtures::ReadBytes(ToPath(path + ".bak")), theirs);
        } else {
            // Reload and Cancel both leave the file as the other program wrote it. Reload brings
            // its 77 into the editor; Cancel keeps the unsaved 53.
            QCOMPARE(now, theirs);
            QCOMPARE(int(w->image().Tongshuai[17]), answer == QMessageBox::Discard ? 77 : 53);
        }
        // Once saved or reloaded, the file is the editor's again: no question.
        if (answer != QMessageBox::Cancel) {
            BoxAnswerer box;
            w->Menu_SaveClick();
            QVERIFY(box.log.texts.isEmpty());
        }
    }

    // 恢复备份's list: newest first, with time, size and how many fields
    // differ from what the editor holds (an unsaved edit included, as 采用所选
    // writes there); a double-click shows those differences, and closing the
    // list without choosing changes nothing.
    void restoreListShowsEachBackup() {
        QString path;
        auto w = OpenDemo(&path);
        const fs::path save = ToPath(path);
        const Bytes onDisk = fixtures::ReadBytes(save);
        Bytes older = onDisk, newer = onDisk;
        // XOR with a non-zero value always changes the byte. older therefore differs from the file
        // in two fields, and newer only in the one the editor is about to hold.
        older[kTongshuai17] = std::uint8_t(onDisk[kTongshuai17] ^ 0x21);
        older[kTongshuai17 + 87] = std::uint8_t(onDisk[kTongshuai17 + 87] ^ 0x21);  // person 18 too
        newer[kTongshuai17] = std::uint8_t(onDisk[kTongshuai17] ^ 0x22);
        // One minute apart, so newer comes first in the list.
        addToHistory(save, older.data(), older.size(), at(0));
        addToHistory(save, newer.data(), newer.size(), at(60));
        // Unsaved: the editor now holds what the newer backup holds.
        w->document().edit(QStringLiteral("修改"), QString(), [&w, &newer] {
            w->image().Tongshuai[17] = newer[kTongshuai17];
            return true;
        });

        QList<QStringList> rows;
        // Stays -1 unless the comparison dialog is seen.
        int shownDifferences = -1;
        BoxAnswerer answer;
        // The hook runs for each dialog the editor shows, and it sees the restore list again once
        // the comparison has closed. By then rows is filled, so it cancels the list and
        // Menu_RestoreClick returns with nothing chosen.
        answer.onDialog = [&](QWidget* d) {
            if (auto* restore = qobject_cast<TForm_Restore*>(d)) {
                if (!rows.isEmpty()) {
                    restore->findChild<QPushButton*>(QStringLiteral("Btn_RestoreCancel"))->click();
                    return;
                }
                auto* list = restore->findChild<QTreeWidget*>(QStringLiteral("ListView_Restore"));
                for (int r = 0; r < list->topLevelItemCount(); ++r) {
                    QStringList row;
                    // Four columns, which the checks below read as time, size, count of differing
                    // fields, and path relative to the save's folder.
                    for (int c = 0; c < 4; ++c) row << list->topLevelItem(r)->text(c);
                    rows << row;
                }
                // Opens the comparison, which this same hook reads and closes;
                // outside this slot, as a timer does not fire inside its own.
                QTimer::singleShot(0, list, [list] { emit list->itemDoubleClicked(list->topLevelItem(1), 0); });
            } else if (d->objectName() == QLatin1String("Form_Changes")) {
                // Counts the comparison's rows, then rejects it so control returns to the restore
                // list.
                shownDifferences = d->findChild<QAbstractItemView*>(QStringLiteral("ListView_Changes"))->model()->rowCount();
                qobject_cast<QDialog*>(d)->reject();
            }
        };
        w->Menu_RestoreClick();

        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0], QStringLiteral("2026-12-13 02:16:00"));
        QCOMPARE(rows[1][0], QStringLiteral("2026-12-13 02:15:00"));
        QCOMPARE(rows[0][1], QString::number(onDisk.size()));
        // Row 0 is newer: its field equals what the editor holds after the unsaved edit, so it
        // shows 0. Row 1 is older: field 17 holds onDisk^0x21 against the editor's onDisk^0x22,
        // and field 18 also differs, so it shows 2. The double-click on row 1 shows those two as
        // two rows.
        QCOMPARE(rows[0][2], QStringLiteral("0"));  // the file differs, the editor does not
        QCOMPARE(rows[1][2], QStringLiteral("2"));
        QCOMPARE(rows[1][3], QStringLiteral("velmedit-backups/Save001.tnh.20261213-021500.bak"));
        QCOMPARE(shownDifferences, 2);
        QVERIFY(answer.log.texts.isEmpty());
        // Closing the list without choosing writes nothing and adds no history copy.
        QCOMPARE(fixtures::ReadBytes(save), onDisk);
        QCOMPARE(int(listBackups(save).size()), 2);
    }

    // 恢复备份: the oldest history copy chosen in the list, then each answer
    // to "restore?" and, with unsaved edits, to the question before losing them.
    void editorRestore_data() {
        QTest::addColumn<int>("restoreAnswer");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("unsavedAnswer");
        QTest::addColumn<bool>("restored");
        QTest::newRow("yes") << int(QMessageBox::Yes) << false << 0 << true;
        QTest::newRow("no") << int(QMessageBox::No) << false << 0 << false;
        QTest::newRow("modified, 不保存") << int(QMessageBox::Yes) << true << int(QMessageBox::Discard) << true;
        QTest::newRow("modified, 取消") << int(QMessageBox::Yes) << true << int(QMessageBox::Cancel) << false;
    }
    void editorRestore() {
        QFETCH(int, restoreAnswer);
        QFETCH(bool, modified);
        QFETCH(int, unsavedAnswer);
        QFETCH(bool, restored);
        QString path;
        auto w = OpenDemo(&path);
        const Bytes original = fixtures::ReadBytes(ToPath(path));
        {
            BoxAnswerer box;
            w->image().Tongshuai[17] = 50;
            w->Menu_SaveClick();
            w->image().Tongshuai[17] = 51;
            w->Menu_SaveClick();
        }
        const Bytes beforeRestore = fixtures::ReadBytes(ToPath(path));
        // An unsaved edit to 60 makes the editor ask before throwing it away.
        if (modified)
            w->document().edit(QStringLiteral("修改"), QString(), [&w] {
                w->image().Tongshuai[17] = 60;
                return true;
            });
        w->document().showImageAgain();  // the pages show what was stored, as after any edit
        QStringList asked;
        int listed = 0;
        // A repeating timer answers whatever modal widget is active every 10 ms. This is needed
        // because the restore list and each message box run their own event loops inside
        // Menu_RestoreClick.
        QTimer answer;
        answer.setInterval(10);
        connect(&answer, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activeModalWidget();
            if (auto* restore = qobject_cast<TForm_Restore*>(m)) {
                auto* list = restore->findChild<QTreeWidget*>(QStringLiteral("ListView_Restore"));
                listed = list->topLevelItemCount();
                list->setCurrentItem(list->topLevelItem(listed - 1));  // the oldest: the file as first loaded
                restore->findChild<QPushButton*>(QStringLiteral("Btn_Restore"))->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(m)) {
                asked << box->text();
                // The question about unsaved edits is the only box with a Discard button; any
                // other box gets the restore answer.
                const bool unsaved = box->button(QMessageBox::Discard) != nullptr;
                box->button(QMessageBox::StandardButton(unsaved ? unsavedAnswer : restoreAnswer))->click();
            }
        });
        answer.start();
        w->Menu_RestoreClick();
        answer.stop();
        QCOMPARE(listed, 3);  // the .bak and two history copies
        QVERIFY(asked.value(0).startsWith(QStringLiteral("用备份")));
        // Two questions appear only when the restore was accepted with unsaved edits. A No ends
        // the restore before the unsaved question comes, and without edits that question never
        // comes.
        QCOMPARE(asked.size(), modified && restoreAnswer == QMessageBox::Yes ? 2 : 1);
        const auto after = listBackups(ToPath(path));
        if (restored) {
            // Restored: the file holds original again, the editor shows it, and the document
            // counts as unmodified.
            QCOMPARE(fixtures::ReadBytes(ToPath(path)), original);
            QCOMPARE(int(w->image().Tongshuai[17]), int(original[kTongshuai17]));
            QVERIFY(!w->document().isModified());
            // The file as it was before the restore is kept in the history.
            QCOMPARE(int(after.size()), 4);
            QVERIFY(std::any_of(after.begin(), after.end(), [&](const BackupEntry& e) {
                return e.history && fixtures::ReadBytes(e.path) == beforeRestore;
            }));
        } else {
            // Nothing restored: the file and the three entries are as before. The editor keeps 60
            // if it was edited, otherwise the 51 from the second save.
            QCOMPARE(fixtures::ReadBytes(ToPath(path)), beforeRestore);
            QCOMPARE(int(after.size()), 3);
            QCOMPARE(int(w->image().Tongshuai[17]), modified ? 60 : 51);
        }
    }
};

QTEST_MAIN(HistoryTest)
#include "history_test.moc"
