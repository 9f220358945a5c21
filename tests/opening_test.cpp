// Opening a save the usual ways (command line, a drop, the recent list, the
// open dialog's folder), the look-up line of the search page, and the names
// captions give the new persons after a load.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>

#include "about/Help.h"
#include "app/Saveeditor.h"
#include "document/SaveDocument.h"
#include "save/ForceOps.h"
#include "support/TestSupport.h"
#include "widgets/ReportList.h"

using namespace testing_support;

namespace {

const QString kQuestion = QStringLiteral("当前存档有尚未保存的修改，是否保存？");

void clearRecent() { QSettings().remove(QStringLiteral("recent")); }


// An edit the player made and has not saved.
void modify(TForm_Main* w) {
    w->document().edit(QStringLiteral("修改"), QString(), [w] {
        w->image().Money += 1;
        return true;
    });
    w->document().showImageAgain();  // the pages show what was stored, as after any edit
    QVERIFY(w->document().isModified());
}

// Drags `path` over a text box of the window and drops it there.
bool dropOn(QWidget* target, const QString& path) {
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path)});
    mime.setText(path);  // file managers add the path as text: it must not land in the box
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

QStringList recentTexts(TForm_Main* w) {
    QStringList out;
    for (QAction* a : Find<QMenu>(w, "Menu_Recent")->actions()) out << a->text();
    return out;
}

QAction* recentEntry(TForm_Main* w, const QString& path) {
    for (QAction* a : Find<QMenu>(w, "Menu_Recent")->actions())
        if (a->data().toString() == path) return a;
    return nullptr;
}

}  // namespace

class OpeningTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareGameFolder(); }
    void init() { clearRecent(); }

    // velmedit FILE: the about box first, then the save, as if chosen in the dialog.
    void commandLineFileOpensAfterAboutBox() {
        auto w = MakeMainWindow();
        const QString path = WriteDemoSave(QStringLiteral("Save004.tnh"));
        w->OpenAtStartup(path);
        QCOMPARE(w->state().SavePath, QString());
        bool aboutFirst = false;
        {
            BoxAnswerer answer;
            answer.onDialog = [&](QWidget* d) {
                if (qobject_cast<TForm_Help*>(d)) aboutFirst = w->state().SavePath.isEmpty();
                if (auto* dialog = qobject_cast<QDialog*>(d)) dialog->reject();
            };
            w->show();
            QTRY_COMPARE(w->state().SavePath, path);
            QVERIFY(answer.log.texts.isEmpty());
        }
        QVERIFY(aboutFirst);
        QVERIFY(w->windowTitle().endsWith(QStringLiteral("当前存档：Save004.tnh")));
        QCOMPARE(int(w->image().Player), 17);
        QCOMPARE(w->RecentFiles(), QStringList{path});
    }

    // A save dropped on the window (here on a text box) opens it; with
    // unsaved changes the question comes first and Cancel keeps everything.
    void dropOpensSave() {
        QString first;
        auto w = OpenDemo(&first);
        ShowMainWindow(w.get());
        const QString second = WriteDemoSave(QStringLiteral("Save002.tnh"));
        auto* money = Find<QLineEdit>(w.get(), "Edit_Money");
        const QString moneyText = money->text();
        modify(w.get());
        {
            BoxAnswerer cancel(QMessageBox::Cancel);
            QVERIFY(dropOn(money, second));
            QTRY_COMPARE(cancel.log.texts, QStringList{kQuestion});
        }
        QCOMPARE(w->state().SavePath, first);
        QVERIFY(w->document().isModified());
        {
            BoxAnswerer discard(QMessageBox::Discard);
            QVERIFY(dropOn(money, second));
            QTRY_COMPARE(w->state().SavePath, second);
            QCOMPARE(discard.log.texts, QStringList{kQuestion});
        }
        QVERIFY(!w->document().isModified());
        QCOMPARE(money->text(), moneyText);  // the path was not pasted into the box
        QCOMPARE(w->RecentFiles().first(), second);
    }

    // Opening a save starts the search's value criteria afresh, as the
    // person page's boxes: a criterion typed for the last campaign would
    // silently filter the new one's list at the next search.
    void openingEmptiesSearchCriteria() {
        auto w = OpenDemo();
        const char* const criteria[] = {"Edit_STongshuai", "Edit_SWuli", "Edit_SZhili",
                                        "Edit_SZhengzhi", "Edit_SMeili", "Edit_SShengwang"};
        for (const char* name : criteria) Find<QLineEdit>(w.get(), name)->setText(QStringLiteral("50"));
        Find<QLineEdit>(w.get(), "Edit_SName")->setText(QStringLiteral("袁"));
        w->OpenSaveFile(WriteDemoSave(QStringLiteral("Save002.tnh")));
        for (const char* name : criteria) QVERIFY2(Find<QLineEdit>(w.get(), name)->text().isEmpty(), name);
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_SName")->text(), QStringLiteral("袁"));
    }

    // The last 8 saves opened or saved, newest first; one chosen again moves up.
    void recentListOrder() {
        auto w = MakeMainWindow();
        QVERIFY(!Find<QMenu>(w.get(), "Menu_Recent")->isEnabled());
        QCOMPARE(Find<QMenu>(w.get(), "Menu_Recent")->title(), QStringLiteral("最近打开(&J)"));
        QStringList paths;
        for (int i = 1; i <= 9; ++i) {
            paths << WriteDemoSave(QStringLiteral("Save%1.tnh").arg(i, 3, 10, QChar('0')));
            w->OpenSaveFile(paths.last());
        }
        QStringList expected;
        for (int i = 8; i >= 1; --i) expected << paths[i];
        QCOMPARE(w->RecentFiles(), expected);
        const QStringList texts = recentTexts(w.get());
        QCOMPARE(texts.size(), 8);
        QCOMPARE(texts.first(), QStringLiteral("&1 ") + QDir::toNativeSeparators(paths[8]));
        // Reopening one and saving another bring each to the front.
        w->OpenSaveFile(paths[3]);
        QCOMPARE(w->RecentFiles().first(), paths[3]);
        QCOMPARE(w->RecentFiles().size(), 8);
        QCOMPARE(w->RecentFiles().count(paths[3]), 1);
        // Another window (a later run) reads the same list.
        auto later = MakeMainWindow();
        QCOMPARE(later->RecentFiles(), w->RecentFiles());
        QCOMPARE(recentTexts(later.get()).size(), 8);
    }

    // An entry opens its save after the question; one whose file is gone is
    // taken off the list with a message and nothing else changes.
    void recentEntryOpensOrIsRemoved() {
        QString a;
        auto w = OpenDemo(&a);
        const QString b = WriteDemoSave(QStringLiteral("Save005.tnh"));
        const QString gone = WriteDemoSave(QStringLiteral("Save006.tnh"));
        w->OpenSaveFile(gone);
        w->OpenSaveFile(b);
        QCOMPARE(w->RecentFiles(), QStringList({b, gone, a}));
        modify(w.get());
        {
            BoxAnswerer cancel(QMessageBox::Cancel);
            recentEntry(w.get(), a)->trigger();
            QCOMPARE(cancel.log.texts, QStringList{kQuestion});
        }
        QCOMPARE(w->state().SavePath, b);
        {
            BoxAnswerer discard(QMessageBox::Discard);
            recentEntry(w.get(), a)->trigger();
            QCOMPARE(discard.log.texts, QStringList{kQuestion});
        }
        QCOMPARE(w->state().SavePath, a);
        QCOMPARE(w->RecentFiles(), QStringList({a, b, gone}));

        QVERIFY(QFile::remove(gone));
        {
            BoxAnswerer ok;
            recentEntry(w.get(), gone)->trigger();
            QCOMPARE(ok.log.texts.size(), 1);
            QVERIFY(ok.log.texts.first().startsWith(QStringLiteral("找不到存档文件：")));
            QVERIFY(ok.log.texts.first().contains(QDir::toNativeSeparators(gone)));
        }
        QCOMPARE(w->state().SavePath, a);
        QCOMPARE(w->RecentFiles(), QStringList({a, b}));
        QVERIFY(!recentEntry(w.get(), gone));
        // A save written moves to the front too.
        w->OpenSaveFile(b);
        w->OpenSaveFile(a);
        w->document().state().SavePath = b;
        QVERIFY(w->WriteSaveFile());
        QCOMPARE(w->RecentFiles().first(), b);
    }

    // The open dialog starts in the folder of the last save, else in the game's folder.
    void openDialogStartFolder() {
        auto w = MakeMainWindow();
        QString seen;
        auto look = [&] {
            BoxAnswerer answer;
            answer.onDialog = [&](QWidget* d) {
                if (auto* dialog = qobject_cast<QFileDialog*>(d)) {
                    seen = dialog->directory().absolutePath();
                    dialog->reject();
                }
            };
            w->Menu_OpenClick();
        };
        look();
        // The game folder the window found (test programs share velmedit.ini, so any of theirs).
        QVERIFY2(QFileInfo(seen + "/grp/grpfaces.tnh").isFile(), qPrintable(seen));
        const QString save = WriteDemoSave(QStringLiteral("Save007.tnh"));
        w->OpenSaveFile(save);
        look();
        QCOMPARE(QFileInfo(seen).canonicalFilePath(), QFileInfo(QFileInfo(save).absolutePath()).canonicalFilePath());
    }

    // While a purple label waits, the search page says for which field; Esc
    // ends the look-up and goes back, the field unchanged.
    void lookupSaysWhatItIsFor() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        w->ShowPage(TForm_Main::PersonTab);
        auto* father = Find<QComboBox>(w.get(), "ComboBox_Father");
        const int before = father->currentIndex();
        auto* hint = Find<QLabel>(w.get(), "Label_Lookup");
        QVERIFY(!hint->isVisible());
        QTest::mouseDClick(Find<QLabel>(w.get(), "Label_Father"), Qt::LeftButton);
        QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::SearchTab));
        QVERIFY(hint->isVisible());
        QCOMPARE(hint->text(), QStringLiteral("正在为 父亲 选择武将：双击一行，Esc 取消"));
        auto* list = Find<ReportList>(w.get(), "ListView_Prsn");
        list->setFocus();
        list->selectRow(3);
        QTest::keyClick(list, Qt::Key_Escape);
        QCOMPARE(w->state().LookupMode, 0);
        QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::PersonTab));
        QCOMPARE(father->currentIndex(), before);
        w->ShowPage(TForm_Main::SearchTab);
        QVERIFY(!hint->isVisible());
        // Another label names its own field.
        w->ShowPage(TForm_Main::ItemTab);
        QTest::mouseDClick(Find<QLabel>(w.get(), "Label_ItemOwner"), Qt::LeftButton);
        QCOMPARE(hint->text(), QStringLiteral("正在为 拥有者 选择武将：双击一行，Esc 取消"));
    }

    // After a load the captions name persons 650..759 as the save does, as
    // the search list and the choosers do; before a load, the built-in names.
    void captionsUseTheSaveNames() {
        auto fresh = MakeMainWindow();
        QCOMPARE(fresh->document().PersonName(650), QStringLiteral("新1"));
        auto w = OpenDemo();
        SaveImage& img = w->image();
        QCOMPARE(w->PersonName(650), QStringLiteral("诸葛亮"));
        // Person 650 leads the first corps of force 0 and a second corps, and governs city 0.
        int first = -1, other = -1;
        for (int c = 0; c < 50; ++c) {
            if (!corpsExists(img, c) || img.GroupForce[c] != img.GroupForce[firstCorpsOf(img, c)]) continue;
            if (img.GroupNo[c] == 1 && first < 0) first = c;
        }
        QVERIFY(first >= 0);
        for (int c = 0; c < 50; ++c)
            if (corpsExists(img, c) && c != first && firstCorpsOf(img, c) == first) other = c;
        QVERIFY(other >= 0);
        img.GroupLeader[first] = 650;
        img.GroupLeader[other] = 651;
        img.CityMayor[0] = 650;
        w->RefreshAllPages();
        const QString name650 = w->PersonName(650), name651 = w->PersonName(651);
        QCOMPARE(w->document().CorpsRowText(first), name650 + QStringLiteral("=1="));
        QCOMPARE(w->document().CorpsRowText(other),
                 name650 + '=' + QString::number(img.GroupNo[other]) + '=' + name651);
        auto* forces = Find<QListWidget>(w.get(), "ListBox_Force");
        QVERIFY(!forces->findItems(name650, Qt::MatchExactly).isEmpty());
        auto* corps = Find<QListWidget>(w.get(), "ListBox_Group");
        QVERIFY(!corps->findItems(name650 + QStringLiteral("=1="), Qt::MatchExactly).isEmpty());
        auto* cities = Find<ReportList>(w.get(), "ListView_City");
        QCOMPARE(cities->cell(cities->rowOfCaption(0), 4), name650);
        auto* units = Find<ReportList>(w.get(), "ListView_ArmyOutCast");
        QCOMPARE(units->cell(units->rowOfCaption(650), 1), name650);
        for (const QString& text : {QStringLiteral("新1"), QStringLiteral("新2")}) {
            QVERIFY(forces->findItems(text, Qt::MatchContains).isEmpty());
            QVERIFY(corps->findItems(text, Qt::MatchContains).isEmpty());
        }
    }
};

QTEST_MAIN(OpeningTest)
#include "opening_test.moc"
