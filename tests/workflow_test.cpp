// Open, reload and save as the player drives them, including every way a
// file can be refused or a save can fail.
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QtTest>

#include "app/Saveeditor.h"
#include "pages/PlayerPage.h"
#include "pages/CityPage.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// Every caption is this prefix followed by the file name of the open save.
const QString kCaptionPrefix = QStringLiteral("天衡录 存档修改器 V0.8--听涛文化论坛--墨羽生    当前存档：");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// On failure QVERIFY records it and returns from this helper only, and the caller carries on.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Rejects whatever file dialog comes up.
void rejectDialogs(BoxAnswerer& answerer) {
    // Rejects any dialog that comes up, so a file dialog behaves as if the player cancelled it.
    answerer.onDialog = [](QWidget* w) {
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    };
}

}  // namespace

class WorkflowTest : public QObject {
    Q_OBJECT
private slots:
    void openSetsCaptionAndPage() {
        auto w = MakeMainWindow();
        auto* pc = Find<QTabWidget>(w.get(), "PageControl");
        // Page 3 is made current before opening; the open must leave it in front.
        pc->setCurrentIndex(3);
        const QString path = WriteDemoSave(QStringLiteral("Save007.tnh"));
        w->OpenSaveFile(path);
        QCOMPARE(w->windowTitle(), kCaptionPrefix + QStringLiteral("Save007.tnh"));
        QCOMPARE(w->state().SavePath, path);
        QCOMPARE(pc->currentIndex(), 3);  // open leaves the page in front
        // After opening, the current person is the player stored in the save.
        QCOMPARE(w->state().CurrentPerson, int(w->image().Player));
    }

    void saveRightAfterLoadChangesNoByte() {
        QString path;
        auto w = OpenDemo(&path);
        const QByteArray before = readAll(path);
        BoxAnswerer answer;
        w->WriteSaveFile();
        // No message box may come up; if one does, its texts are the failure message.
        QVERIFY2(answer.log.texts.isEmpty(), qPrintable(answer.log.texts.join('|')));
        QCOMPARE(readAll(path), before);
        // The backup holds the file as it was before the save, here the same bytes.
        QCOMPARE(readAll(path + ".bak"), before);
        QVERIFY(w->statusBar()->currentMessage().contains(QStringLiteral("Save001.tnh.bak")));
    }

    void saveWritesConfirmedChangeAndBackupHoldsOldFile() {
        QString path;
        auto w = OpenDemo(&path);
        const QByteArray before = readAll(path);
        w->image().Tongshuai[17] = 120;
        w->WriteSaveFile();
        const QByteArray after = readAll(path);
        QCOMPARE(after.size(), before.size());
        // The offset works out to 59677 + 87·17 + 37 = 61193; that byte must now hold 120 and the
        // file keeps its size.
        QCOMPARE(uchar(after[59677 + 87 * 17 + 37]), uchar(120));
        QCOMPARE(readAll(path + ".bak"), before);
        // A second save: the backup now holds the result of the first.
        w->image().Tongshuai[17] = 121;
        w->WriteSaveFile();
        // After the second save the backup holds the first save's result, not the original file.
        QCOMPARE(readAll(path + ".bak"), after);
    }

    void reloadDiscardsUnsavedChangesAndShowsPageZero() {
        QString path;
        auto w = OpenDemo(&path);
        const auto stored = w->image().Tongshuai[17];
        w->image().Tongshuai[17] = stored + 1;
        w->image().SpyFlag = true;
        // The pages show the image: nothing typed is unconfirmed.
        w->RefreshAllPages();
        w->playerPage()->FillPlayerPage();
        Find<QTabWidget>(w.get(), "PageControl")->setCurrentIndex(4);
        // Discard answers the question the reload asks about unsaved changes.
        BoxAnswerer answer(QMessageBox::Discard);  // the reload asks first
        w->R1Click();
        QCOMPARE(answer.log.texts, QStringList{QStringLiteral("当前存档有尚未保存的修改，是否保存？")});
        QCOMPARE(w->image().Tongshuai[17], stored);
        QVERIFY(!w->image().SpyFlag);
        // After the reload the image holds the stored values again and page 0 is in front.
        QCOMPARE(Find<QTabWidget>(w.get(), "PageControl")->currentIndex(), 0);
    }

    // Values typed and not confirmed are work too: the question before a
    // reload names their pages, with or without unsaved changes.
    void unconfirmedValuesNamedBeforeTheyAreLost_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("reloaded");
        // The two pages named, one per line, as the question shows them.
        const QString pages = QStringLiteral("武将修改 页还有未确认的修改\n城市修改 页还有未确认的修改");
        QTest::newRow("only unconfirmed, given up")
            << false << int(QMessageBox::Discard) << pages + QStringLiteral("\n是否放弃这些修改？") << true;
        QTest::newRow("only unconfirmed, kept")
            << false << int(QMessageBox::Cancel) << pages + QStringLiteral("\n是否放弃这些修改？") << false;
        QTest::newRow("with unsaved changes")
            << true << int(QMessageBox::Discard)
            << QStringLiteral("当前存档有尚未保存的修改，是否保存？\n") + pages << true;
    }
    void unconfirmedValuesNamedBeforeTheyAreLost() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, reloaded);
        QString path;
        auto w = OpenDemo(&path);
        QVERIFY(w->pagesWithUnconfirmedEdits().isEmpty());
        auto* leadership = Find<QLineEdit>(w.get(), "Edit_MTongshuai");
        const QString shown = leadership->text();
        // Adding one modulo 256 keeps the value a byte: 255 becomes 0.
        leadership->setText(QString::number((shown.toInt() + 1) % 256));
        Find<QLineEdit>(w.get(), "Edit_CityPop")->setText(QStringLiteral("-1"));
        // Makes a confirmed but unsaved change through the document, so the question also begins
        // with the unsaved-changes line.
        if (modified) w->document().edit(QStringLiteral("x"), QString(), [&] { return bool(++w->image().Wuli[3]); });
        BoxAnswerer answerer{QMessageBox::StandardButton(answer)};
        w->R1Click();
        QCOMPARE(answerer.log.texts, QStringList{question});
        // The typed value is gone exactly when the reload went ahead.
        QCOMPARE(leadership->text() == shown, reloaded);
        // Typed back to what the record holds, nothing is lost and nothing asked.
        if (!reloaded) {
            leadership->setText(shown);
            // Cancelling the city page drops its typed value; the person box was typed back to
            // what it held, so no page has unconfirmed edits.
            w->cityPage()->Btn_MCancel4Click();
            QVERIFY(w->pagesWithUnconfirmedEdits().isEmpty());
        }
    }

    // Ctrl+Z in a box with nothing of its own to undo takes back the
    // document's last step; with typing of its own, the typing first.
    void undoKeysInABoxReachTheDocument() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        w->ShowPage(TForm_Main::PersonTab);
        auto* leadership = Find<QLineEdit>(w.get(), "Edit_MTongshuai");
        const auto stored = w->image().Tongshuai[17];
        leadership->setText(QString::number((stored + 1) % 256));
        // Confirming makes a document step that Ctrl+Z can take back.
        Find<QPushButton>(w.get(), "Btn_MConfirm")->click();
        QCOMPARE(int(w->image().Tongshuai[17]), (stored + 1) % 256);
        leadership->setFocus();
        // qWaitFor waits until the box really has the focus before keys are sent to it.
        QVERIFY(QTest::qWaitFor([&] { return leadership->hasFocus(); }));
        // The box has no undo of its own, so Ctrl+Z must reach the document.
        QVERIFY(!leadership->isUndoAvailable());
        QTest::keyClick(leadership, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->image().Tongshuai[17], stored);
        QCOMPARE(leadership->text(), QString::number(stored));
        // Ctrl+Y does the document step again.
        QTest::keyClick(leadership, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(int(w->image().Tongshuai[17]), (stored + 1) % 256);
        // The box's own typing is undone first, the document left alone.
        QTest::keyClick(leadership, Qt::Key_End);
        // Appends a 9, giving the box undo of its own.
        QTest::keyClicks(leadership, QStringLiteral("9"));
        QVERIFY(leadership->isUndoAvailable());
        QTest::keyClick(leadership, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(leadership->text(), QString::number((stored + 1) % 256));
        QCOMPARE(int(w->image().Tongshuai[17]), (stored + 1) % 256);
    }

    void refusedOpenChangesNothing_data() {
        QTest::addColumn<int>("size");  // -1: missing file
        QTest::newRow("missing") << -1;
        QTest::newRow("empty") << 0;
        // A file one byte shorter than kSaveMinSize must be refused.
        QTest::newRow("one byte short") << int(kSaveMinSize - 1);
    }
    void refusedOpenChangesNothing() {
        QFETCH(int, size);
        QString good;
        auto w = OpenDemo(&good);
        // A confirmed, unsaved change made through the document; the caption ends with "*".
        w->document().edit(QStringLiteral("确认修改"), QStringLiteral("武将 3"), [&] {
            w->image().Tongshuai[3] = 77;  // a confirmed, unsaved change
            return true;
        });
        const QString caption = w->windowTitle();
        QVERIFY(caption.endsWith(QStringLiteral("Save001.tnh*")));
        // The refused path is Save003.tnh in the folder where Save002.tnh was written; the missing
        // row never writes it.
        const QString bad = QDir(QFileInfo(WriteDemoSave(QStringLiteral("Save002.tnh"))).path())
                                .filePath(QStringLiteral("Save003.tnh"));
        if (size >= 0) writeAll(bad, readAll(good).left(size));
        {
            BoxAnswerer answer;
            w->OpenSaveFile(bad);
            // Exactly one box, naming the refused file.
            QCOMPARE(answer.log.texts.size(), 1);
            QVERIFY(answer.log.texts[0].contains(QStringLiteral("Save003.tnh")));
        }
        QCOMPARE(w->state().SavePath, good);
        QCOMPARE(w->windowTitle(), caption);
        QCOMPARE(int(w->image().Tongshuai[3]), 77);
        // A later save still goes to the file loaded before.
        w->WriteSaveFile();
        // The save goes to the earlier file: offset 59677 + 87·3 + 37 = 59975 holds 77.
        QCOMPARE(uchar(readAll(good)[59677 + 87 * 3 + 37]), uchar(77));
        // The refused file keeps its length; opening it did not write to it.
        if (size >= 0) QCOMPARE(readAll(bad).size(), size);
    }

    void saveRefusedWhenFileGoneOrShort_data() {
        QTest::addColumn<bool>("remove");
        QTest::newRow("removed") << true;
        QTest::newRow("truncated") << false;
    }
    void saveRefusedWhenFileGoneOrShort() {
        QFETCH(bool, remove);
        QString path;
        auto w = OpenDemo(&path);
        // The first 1000 bytes, written back in place of the file in the truncated row.
        const QByteArray shortBytes = readAll(path).left(1000);
        if (remove) QVERIFY(QFile::remove(path));
        else writeAll(path, shortBytes);
        w->image().Tongshuai[0] = 5;
        BoxAnswerer answer;
        w->WriteSaveFile();
        QCOMPARE(answer.log.texts.size(), 1);
        // A refused save makes no backup and leaves the file as it was, or still gone.
        QVERIFY(!QFile::exists(path + ".bak"));
        QCOMPARE(QFile::exists(path), !remove);
        if (!remove) QCOMPARE(readAll(path), shortBytes);
    }

    void failedBackupAsksBeforeSaving() {
        QString path;
        auto w = OpenDemo(&path);
        const QByteArray before = readAll(path);
        // A folder with something in it stands where the backup file would be written, so the
        // backup cannot be made.
        QVERIFY(QDir().mkpath(path + ".bak/blocker"));  // a folder where the backup would go
        w->image().Tongshuai[17] = 99;
        {
            BoxAnswerer no(QMessageBox::No);
            w->WriteSaveFile();
            QCOMPARE(no.log.texts.size(), 1);
            QVERIFY(no.log.texts[0].contains(QStringLiteral(".bak")));
        }
        // Answering No leaves the file untouched; answering Yes below saves without the backup.
        QCOMPARE(readAll(path), before);
        {
            BoxAnswerer yes(QMessageBox::Yes);
            w->WriteSaveFile();
            QCOMPARE(yes.log.texts.size(), 1);
        }
        // Offset 61193 holds 99 after the save answered with Yes.
        QCOMPARE(uchar(readAll(path)[59677 + 87 * 17 + 37]), uchar(99));
    }

    void noFileLoaded() {
        auto w = MakeMainWindow();
        BoxAnswerer answer;
        rejectDialogs(answer);
        w->WriteSaveFile();
        w->R1Click();
        // Saving and reloading with no file open each give the same message.
        QCOMPARE(answer.log.texts, QStringList({QStringLiteral("请先打开一个存档文件！"),
                                                QStringLiteral("请先打开一个存档文件！")}));
        QVERIFY(w->state().SavePath.isEmpty());
        // The cancelled open dialog still rewrites the caption, with no file name.
        QCOMPARE(w->windowTitle(), kCaptionPrefix);
        QCOMPARE(Find<QTabWidget>(w.get(), "PageControl")->currentIndex(), 0);
    }

    void cancelledOpenKeepsFileAndRewritesCaption() {
        QString path;
        auto w = OpenDemo(&path);
        BoxAnswerer answer;
        rejectDialogs(answer);
        // Cancelling the open dialog keeps the loaded file and writes its name back into the
        // caption.
        w->Menu_OpenClick();
        QCOMPARE(w->state().SavePath, path);
        QCOMPARE(w->windowTitle(), kCaptionPrefix + QStringLiteral("Save001.tnh"));
    }

    void captionTakesPartAfterLastSeparator() {
        auto w = MakeMainWindow();
        const QString path = WriteDemoSave(QStringLiteral("Save009.tnh"));
        // Opened by its native path, the caption still shows only the part after the last
        // separator.
        w->OpenSaveFile(QDir::toNativeSeparators(path));
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("：Save009.tnh")));
    }
};

QTEST_MAIN(WorkflowTest)
#include "workflow_test.moc"
