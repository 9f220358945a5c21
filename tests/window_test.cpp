// The main window as a player meets it: it grows and remembers its place,
// long person lists can be searched by typing, lists show their whole text,
// captions are the program's own and Qt's own texts are Chinese.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileInfo>
#include <QTranslator>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeView>
#include <QIcon>

#include "app/Application.h"
#include "app/Saveeditor.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"
#include "installdir/InstallDirSources.h"
#include "installdir/Installdir.h"
#include "save/SaveFile.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {


// Lays out every page at the window's present size.
void layOutAllPages(TForm_Main* w) {
    QTabWidget* pc = w->pageControl();
    const int current = pc->currentIndex();
    for (int i = 0; i < pc->count(); ++i) {
        pc->setCurrentIndex(i);
        QCoreApplication::processEvents();
    }
    pc->setCurrentIndex(current);
    QCoreApplication::processEvents();
}

// Typing as an input method delivers Chinese text.
void typeText(QComboBox* combo, const QString& text) {
    // The commit string goes straight to the combo's line edit, as an input method would send it;
    // key clicks cannot produce characters such as 袁 from key codes.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(combo->lineEdit(), &commit);
}

// Reads the completer's completion model, which holds only the entries the popup shows, in its row
// order, taking column 0 of each row.
QStringList popupEntries(QComboBox* combo) {
    QStringList out;
    QAbstractItemModel* m = combo->completer()->completionModel();
    for (int r = 0; r < m->rowCount(); ++r) out << m->index(r, 0).data().toString();
    return out;
}

// Loads the file from disk into a fresh SaveImage and returns a copy of it; if loading fails,
// qFatal stops the whole test program instead of failing one test.
SaveImage reread(const QString& path) {
    auto img = std::make_unique<SaveImage>();
    if (loadSaveImage(ToPath(path), *img) != SaveIoStatus::Ok) qFatal("cannot reread %s", qPrintable(path));
    return *img;
}

// An unopenable or missing file gives an empty QByteArray, so it compares like an empty file.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class WindowTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot; the application set-up made here, including Qt's
    // translations, stays in force for all later tests.
    void initTestCase() {
        PrepareGameFolder();
        // The program's own set-up: style, names, Qt's translations.
        configureApplication(*qApp);
    }

    // ---- a window that can grow ------------------------------------------

    void windowGrowsAndListsWithIt() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(w->maximumSize().width() > w->minimumSize().width());
        QVERIFY(w->maximumSize().height() > w->minimumSize().height());
        // The window's minimum must be at least 592×447.
        QVERIFY(w->minimumWidth() >= 592 && w->minimumHeight() >= 447);
        // It opens at its minimum: the size it always had.
        QCOMPARE(w->size(), w->minimumSize());
        // Laying out every page before measuring means the sizes recorded below are real laid-out
        // sizes for each page, not the sizes of pages never shown.
        layOutAllPages(w.get());

        // Lists and views that must grow in both width and height when the window grows.
        const char* const lists[] = {"ListView_Prsn", "ListView_Item", "ListView_City", "ListBox_Force",
                                     "ListBox_ForceRelation", "ListBox_Group", "ListView_ArmyCity",
                                     "ListView_ArmyOutCast", "ListView_Army", "ListView_Fort"};
        // Edit boxes and drop-down lists that must keep exactly their size when the window grows.
        const char* const boxes[] = {"Edit_STongshuai", "Edit_MTongshuai", "Edit_ItemAdd", "Edit_CityMoney",
                                     "Edit_OutCastMoney", "Edit_ArmyX", "Edit_FortDef", "Edit_Money",
                                     "ComboBox_CurPrsn", "ComboBox_Father", "ComboBox_MGroup"};
        // listBefore[i] belongs to lists[i] and boxBefore[i] to boxes[i]; the loops below rely on
        // that order.
        QList<QSize> listBefore, boxBefore;
        for (const char* n : lists) listBefore << Find<QWidget>(w.get(), n)->size();
        for (const char* n : boxes) boxBefore << Find<QWidget>(w.get(), n)->size();

        // Grows the window by 300×200 and lays out every page again, since the pages were measured
        // one at a time while each was current.
        w->resize(w->size() + QSize(300, 200));
        layOutAllPages(w.get());
        for (int i = 0; i < int(std::size(lists)); ++i) {
            const QSize now = Find<QWidget>(w.get(), lists[i])->size();
            // The widget's name is the failure message, so a failing check names the list that did
            // not grow.
            QVERIFY2(now.width() > listBefore[i].width() && now.height() > listBefore[i].height(), lists[i]);
        }
        for (int i = 0; i < int(std::size(boxes)); ++i)
            QVERIFY2(Find<QWidget>(w.get(), boxes[i])->size() == boxBefore[i], boxes[i]);

        // Maximising works, and the window never goes below its minimum.
        w->showMaximized();
        QTRY_VERIFY(w->isMaximized());
        w->showNormal();
        // 300×200 lies below the minimum in both directions; the resize is clamped to the minimum
        // size, which is what the next line checks.
        w->resize(300, 200);
        QCOMPARE(w->size(), w->minimumSize());
    }

    // At 150 % on a 1280×900 screen the window fits with a title bar (45)
    // and a task bar (60) to spare.
    void minimumFitsSmallScreenAtLargeScale() {
        auto w = MakeMainWindow();
        // Multiplying a QSize by 1.5 scales and rounds each side: a 600×450 minimum would give
        // 900×675, which must fit within 1264 wide and 795 high.
        const QSize atScale = w->minimumSize() * 1.5;
        QVERIFY2(atScale.width() <= 1280 - 16 && atScale.height() <= 900 - 45 - 60,
                 qPrintable(QStringLiteral("%1x%2").arg(atScale.width()).arg(atScale.height())));
    }

    void sizePositionStateAndPageRemembered() {
        // The settings file lives in a temporary folder that is removed at the end of the test, so
        // the test never reads or writes the user's own settings.
        QTemporaryDir dir;
        QSettings settings(dir.path() + "/user.conf", QSettings::IniFormat);
        // The ini file beside the executable, checked at the end of the test.
        const QString ini = QCoreApplication::applicationDirPath() + "/velmedit.ini";
        QSize size;
        {
            // Each block destroys its window before the next one is made, so a restored window can
            // only get its size, page and state from the settings file.
            auto w = MakeMainWindow();
            ShowMainWindow(w.get());
            // A size and position away from the defaults, so a restore that did nothing would be
            // caught.
            w->resize(w->minimumSize() + QSize(120, 80));
            w->move(40, 30);
            w->pageControl()->setCurrentIndex(TForm_Main::CityTab);
            QCoreApplication::processEvents();
            // The size is read after events are processed, so it is the size the window really
            // took.
            size = w->size();
            w->SaveWindowSettings(settings);
        }
        {
            auto w = MakeMainWindow();
            // Restore is called before the window is shown, and must still bring back the size and
            // the city page.
            w->RestoreWindowSettings(settings);
            QCOMPARE(w->size(), size);
            QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::CityTab));
            QVERIFY(!w->isMaximized());
        }
        {
            auto w = MakeMainWindow();
            ShowMainWindow(w.get());
            // A maximised window is saved next; the following block checks that restoring brings
            // back the maximised state.
            w->showMaximized();
            QTRY_VERIFY(w->isMaximized());
            w->SaveWindowSettings(settings);
        }
        {
            auto w = MakeMainWindow();
            w->RestoreWindowSettings(settings);
            QVERIFY(w->isMaximized());
        }
        // Nothing of this goes into velmedit.ini: it stays one line naming the
        // game folder (other test programs rewrite it meanwhile, so its bytes
        // are not compared).
        const QByteArray iniNow = readAll(ini);
        // The ini file must have no line break and no geometry or page keys, that is, none of the
        // window settings.
        QVERIFY(!iniNow.contains('\n') && !iniNow.contains("geometry") && !iniNow.contains("page="));
        // Read as a path, the ini file's whole content must name an existing folder.
        QVERIFY(QFileInfo(QString::fromUtf8(iniNow)).isDir());
        // The window settings went to user.conf instead.
        QVERIFY(readAll(dir.path() + "/user.conf").contains("geometry"));
    }

    // Settings from a bigger screen or of another version never shrink the
    // window below its minimum nor choose a page that does not exist.
    void badSettingsIgnored() {
        QTemporaryDir dir;
        QSettings settings(dir.path() + "/user.conf", QSettings::IniFormat);
        // Bytes that are no geometry and a page number past the last tab; restoring must ignore
        // both, leaving the minimum size and PlayerTab.
        settings.setValue("window/geometry", QByteArray("not a geometry"));
        settings.setValue("window/page", 99);
        auto w = MakeMainWindow();
        w->RestoreWindowSettings(settings);
        QCOMPARE(w->size(), w->minimumSize());
        QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::PlayerTab));
    }

    // ---- captions and Qt's texts -------------------------------------------

    void captionsExactlyTheirOwn() {
        // No display name: the platform would append it to every caption.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        // The display name must not contain 存档修改器, the words the window title contains.
        QVERIFY(!QGuiApplication::applicationDisplayName().contains(QStringLiteral("存档修改器")));
        auto w = MakeMainWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("天衡录 存档修改器 V0.8.3--听涛文化论坛--墨羽生"));
        // While the answerer lives it records the title and text of every message box shown and
        // answers it.
        BoxAnswerer answer;
        // A message given its own title shows that title; the one below has none and gets the
        // default caption seen in the comparison.
        ui::showMessage(w.get(), QStringLiteral("请选择两个势力"), QStringLiteral("交换势力"));
        ui::showMessage(w.get(), QStringLiteral("无效时间"));
        QCOMPARE(answer.log.titles, QStringList({QStringLiteral("交换势力"), QStringLiteral("天衡录 存档修改器")}));
        // The install-directory dialog has its own caption, not the main window's.
        TForm_InstallDir dialog(w.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选择天衡录的安装目录"));
    }

    // Each row gives a system locale and the qtbase file expected for it; English and German
    // systems get the simplified Chinese file like a zh_CN system, and only zh_TW gets the
    // traditional one.
    void qtTextsInChinese_data() {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("file");
        QTest::newRow("English system") << "en_US" << "qtbase_zh_CN.qm";
        QTest::newRow("German system") << "de_DE" << "qtbase_zh_CN.qm";
        QTest::newRow("Simplified Chinese") << "zh_CN" << "qtbase_zh_CN.qm";
        QTest::newRow("Traditional Chinese") << "zh_TW" << "qtbase_zh_TW.qm";
    }

    void qtTextsInChinese() {
        QFETCH(QString, system);
        QFETCH(QString, file);
        // A null translator means no Qt translation file was found; the message names the package
        // that supplies it on Debian.
        QTranslator* translator = installQtTranslations(*qApp, QLocale(system));
        QVERIFY2(translator, "Qt's translations are missing (Debian: qt6-translations-l10n)");
        QCOMPARE(QFileInfo(translator->filePath()).fileName(), file);
        // The translator installed by this row is removed and deleted, so it does not stay
        // installed while later rows and tests run.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }

    // ---- finding a person in a long list -----------------------------------

    void choosersSearchable_data() {
        // Each row names a chooser, the rows its list opens with, and its entry count; the
        // relative, owner and leader choosers hold one entry more than the two player choosers.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("entries");
        QTest::newRow("player") << "ComboBox_Player" << 25 << 832;
        QTest::newRow("current person") << "ComboBox_CurPrsn" << 25 << 832;
        for (const char* n : {"ComboBox_Family", "ComboBox_Father", "ComboBox_Mother", "ComboBox_Another",
                              "ComboBox_Brother", "ComboBox_Enemy"})
            QTest::newRow(n) << n << 25 << 833;
        QTest::newRow("owner") << "ComboBox_ItemOwner" << 20 << 833;
        for (const char* n : {"ComboBox_CityMayor", "ComboBox_ArmyLeader", "ComboBox_ForceKing", "ComboBox_GroupLeader"})
            QTest::newRow(n) << n << 20 << 833;
    }

    void choosersSearchable() {
        QFETCH(QString, name);
        QFETCH(int, rows);
        QFETCH(int, entries);
        auto w = OpenDemo();
        // QVERIFY catches a name with no matching combo before it is used.
        auto* combo = w->findChild<QComboBox*>(name);
        QVERIFY(combo);
        QCOMPARE(combo->count(), entries);
        QCOMPARE(combo->maxVisibleItems(), rows);
        QVERIFY(combo->isEditable());
        // NoInsert keeps typed text from ever being added as a new entry.
        QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
        QVERIFY(combo->completer());
        // MatchContains matches typed text anywhere in an entry, so "20" also finds "120." and
        // "200.".
        QCOMPARE(combo->completer()->filterMode(), Qt::MatchContains);
        QCOMPARE(combo->completer()->maxVisibleItems(), rows);
        // Entries and indexes are those of a plain drop-down list.
        combo->setCurrentIndex(17);
        QCOMPARE(combo->currentText(), QStringLiteral("17.袁绍"));
        combo->setCurrentIndex(-1);
        QCOMPARE(combo->currentText(), QString());
    }

    // Every other drop-down list opens with no more than 25 rows.
    void longListsOpenWithFewRows() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        // Every combo in the window, skipping those not visible relative to the window.
        for (QComboBox* combo : w->findChildren<QComboBox*>()) {
            if (!combo->isVisibleTo(w.get())) continue;
            QVERIFY2(combo->maxVisibleItems() <= 25, qPrintable(combo->objectName()));
        }
        // The style opens the list with its rows, not as high as the screen.
        w->pageControl()->setCurrentIndex(TForm_Main::CityTab);
        auto* aim = Find<QComboBox>(w.get(), "ComboBox_CityAim");
        QVERIFY(aim->count() > 40);
        aim->showPopup();
        QTRY_VERIFY(aim->view()->isVisible());
        // The rows shown are the viewport height divided by the height of row 0: a 500-pixel
        // viewport with 20-pixel rows shows 25; one row fewer than the maximum is accepted.
        const int rowHeight = aim->view()->sizeHintForRow(0);
        const int shown = aim->view()->viewport()->height() / rowHeight;
        QVERIFY2(shown <= aim->maxVisibleItems(), qPrintable(QString::number(shown)));
        QVERIFY(shown >= aim->maxVisibleItems() - 1);
        aim->hidePopup();
    }

    // On the treasure page: a name fragment narrows the owners to those whose
    // entry contains it; Enter takes the first, and the confirm stores it.
    void ownerChosenByNameFragment() {
        // OpenDemo fills path with the save file it opened, read back at the end.
        QString path;
        auto w = OpenDemo(&path);
        ShowMainWindow(w.get());
        w->pageControl()->setCurrentIndex(TForm_Main::ItemTab);
        auto* owner = Find<QComboBox>(w.get(), "ComboBox_ItemOwner");
        const int before = owner->currentIndex();
        owner->setFocus();
        // Selecting all first makes the typed text replace the current entry instead of adding to
        // it.
        owner->lineEdit()->selectAll();
        typeText(owner, QStringLiteral("袁"));
        QTRY_VERIFY(owner->completer()->popup()->isVisible());
        const QStringList shown = popupEntries(owner);
        QVERIFY(shown.contains(QStringLiteral("17.袁绍")));
        // Fewer than all 833 entries shows that the typed fragment filtered the list.
        QVERIFY(shown.size() < 833);
        for (const QString& e : shown) QVERIFY2(e.contains(QStringLiteral("袁")), qPrintable(e));
        QCOMPARE(owner->currentIndex(), before);  // typing alone changes nothing
        // Enter on the popup takes its first row; chosen is that entry's index in the full list.
        QTest::keyClick(owner->completer()->popup(), Qt::Key_Return);
        const int chosen = owner->findText(shown.first());
        QCOMPARE(owner->currentIndex(), chosen);
        QCOMPARE(owner->currentText(), shown.first());
        // The confirm button writes the choice into the image; WriteSaveFile and a fresh load show
        // it reached the file.
        QTest::mouseClick(Find<QPushButton>(w.get(), "Btn_MConfirm3"), Qt::LeftButton);
        QCOMPARE(int(w->image().ItemOwner[0]), chosen);
        w->WriteSaveFile();
        QCOMPARE(int(reread(path).ItemOwner[0]), chosen);
    }

    // On the player page: the number "20" finds person 20 first (and 120,
    // 200 … after it); a click or Enter chooses, and the confirm stores it.
    void playerChosenByNumber() {
        QString path;
        auto w = OpenDemo(&path);
        ShowMainWindow(w.get());
        auto* player = Find<QComboBox>(w.get(), "ComboBox_Player");
        QVERIFY(player->currentIndex() != 20);
        player->setFocus();
        player->lineEdit()->selectAll();
        // Digits are plain keys, so key clicks can type them, unlike the Chinese text above.
        QTest::keyClicks(player, QStringLiteral("20"));
        QTRY_VERIFY(player->completer()->popup()->isVisible());
        const QStringList shown = popupEntries(player);
        // The completion model keeps the list's order, so "20." comes before "120." and "200.".
        QCOMPARE(shown.first(), QStringLiteral("20.") + w->PersonName(20));
        QVERIFY(shown.contains(QStringLiteral("120.") + w->PersonName(120)));
        for (const QString& e : shown) QVERIFY2(e.contains(QStringLiteral("20")), qPrintable(e));
        // A click on an entry chooses it.
        QAbstractItemView* popup = player->completer()->popup();
        // Scrolling to the second row first keeps its visual rectangle inside the viewport, where
        // the click lands.
        const QModelIndex second = popup->model()->index(1, 0);
        popup->scrollTo(second);
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(second).center());
        QCOMPARE(player->currentText(), shown[1]);
        // The state's ChosenPlayer follows the combo as soon as an entry is chosen, before any
        // confirm.
        QCOMPARE(w->state().ChosenPlayer, player->currentIndex());
        // Typing again, Enter takes the first match.
        player->lineEdit()->selectAll();
        QTest::keyClicks(player, QStringLiteral("20"));
        QTRY_VERIFY(player->completer()->popup()->isVisible());
        QTest::keyClick(player->completer()->popup(), Qt::Key_Return);
        QCOMPARE(player->currentIndex(), 20);
        QCOMPARE(w->state().ChosenPlayer, 20);
        // Btn_Confirm writes the chosen player into the image, which the file then holds after
        // saving.
        QTest::mouseClick(Find<QPushButton>(w.get(), "Btn_Confirm"), Qt::LeftButton);
        QCOMPARE(int(w->image().Player), 20);
        w->WriteSaveFile();
        QCOMPARE(int(reread(path).Player), 20);
    }

    // Text that names no entry is never stored: Enter, Esc or leaving the box
    // puts the previous choice back, and the confirm stores that.
    void unlistedTextNeverStored_data() {
        // 0 presses Enter, 1 presses Esc, 2 moves the focus to another box.
        QTest::addColumn<int>("how");
        QTest::newRow("Enter") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("leaving the box") << 2;
    }

    void unlistedTextNeverStored() {
        QFETCH(int, how);
        QString path;
        auto w = OpenDemo(&path);
        ShowMainWindow(w.get());
        w->pageControl()->setCurrentIndex(TForm_Main::PersonTab);
        auto* father = Find<QComboBox>(w.get(), "ComboBox_Father");
        const int before = father->currentIndex();
        const QString beforeText = father->currentText();
        // The father value the image holds for the current person, which must survive the test
        // unchanged.
        const std::uint16_t stored = w->image().Father[w->state().CurrentPerson];
        father->setFocus();
        father->lineEdit()->selectAll();
        QTest::keyClicks(father, QStringLiteral("zzz"));
        QCOMPARE(father->currentText(), QStringLiteral("zzz"));
        // "zzz" matches no entry, so no popup opens.
        QVERIFY(!father->completer()->popup()->isVisible());  // nothing matches
        if (how == 0) QTest::keyClick(father, Qt::Key_Return);
        else if (how == 1) QTest::keyClick(father, Qt::Key_Escape);
        else Find<QLineEdit>(w.get(), "Edit_MTongshuai")->setFocus();
        // QTRY_COMPARE retries until the text comes back or the timeout passes.
        QTRY_COMPARE(father->currentText(), beforeText);
        QCOMPARE(father->currentIndex(), before);
        // The count stays 833 and "zzz" is not found, so the typed text was never added as an
        // entry.
        QCOMPARE(father->count(), 833);
        QCOMPARE(father->findText(QStringLiteral("zzz")), -1);
        // Confirming after the text is put back stores the earlier value, in the image and in the
        // file.
        QTest::mouseClick(Find<QPushButton>(w.get(), "Btn_MConfirm"), Qt::LeftButton);
        QCOMPARE(w->image().Father[w->state().CurrentPerson], stored);
        w->WriteSaveFile();
        QCOMPARE(reread(path).Father[w->state().CurrentPerson], stored);
    }

    // Esc while the matches are shown closes them and restores the choice.
    void escapeRestoresPreviousChoice() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        w->pageControl()->setCurrentIndex(TForm_Main::CityTab);
        auto* mayor = Find<QComboBox>(w.get(), "ComboBox_CityMayor");
        const int before = mayor->currentIndex();
        const QString beforeText = mayor->currentText();
        mayor->setFocus();
        mayor->lineEdit()->selectAll();
        // Typed as an input method would, since 王 cannot be sent as key clicks.
        typeText(mayor, QStringLiteral("王"));
        QTRY_VERIFY(mayor->completer()->popup()->isVisible());
        // Esc goes to the popup, which holds the keyboard while it is open.
        QTest::keyClick(mayor->completer()->popup(), Qt::Key_Escape);
        QVERIFY(!mayor->completer()->popup()->isVisible());
        QCOMPARE(mayor->currentText(), beforeText);
        QCOMPARE(mayor->currentIndex(), before);
    }

    // ---- lists that show their text -----------------------------------------

    void reportColumnsFitTheirContent() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        for (const char* name : {"ListView_Prsn", "ListView_Item", "ListView_City", "ListView_ArmyCity",
                                 "ListView_ArmyOutCast", "ListView_Army", "ListView_Fort"}) {
            // The report lists that must show every cell's whole text.
            auto* list = Find<ReportList>(w.get(), name);
            const QFontMetrics fm = list->fontMetrics();
            QAbstractItemModel* m = list->model();
            QVERIFY(m->rowCount() > 0);
            for (int c = 0; c < m->columnCount(); ++c) {
                // Each column starts at its header's width in the header's font, and then takes
                // the widest cell in the list's font.
                int widest = list->header()->fontMetrics().horizontalAdvance(m->headerData(c, Qt::Horizontal).toString());
                for (int r = 0; r < m->rowCount(); ++r)
                    widest = std::max(widest, fm.horizontalAdvance(m->index(r, c).data().toString()));
                // The column must be strictly wider than its widest text.
                QVERIFY2(list->columnWidth(c) > widest, qPrintable(QStringLiteral("%1 column %2").arg(name).arg(c)));
            }
        }
        // The corps column of the search page, cut off before.
        auto* prsn = Find<ReportList>(w.get(), "ListView_Prsn");
        // Column 14 must be the 军团 column; its text must be wider than 60 pixels and still fit.
        QCOMPARE(prsn->model()->headerData(14, Qt::Horizontal).toString(), QStringLiteral("军团"));
        int widest = 0;
        for (int r = 0; r < prsn->rowCount(); ++r)
            widest = std::max(widest, prsn->fontMetrics().horizontalAdvance(prsn->cell(r, 14)));
        QVERIFY(widest > 60);
        QVERIFY(prsn->columnWidth(14) > widest);
    }

    void colourSwapListsCarryCaptions() {
        auto w = OpenDemo();
        auto* first = Find<QLabel>(w.get(), "Label_Force1");
        auto* second = Find<QLabel>(w.get(), "Label_Force2");
        QCOMPARE(first->text(), QStringLiteral("势力一"));
        QCOMPARE(second->text(), QStringLiteral("势力二"));
        // Each label's buddy is its drop-down list, so the label's mnemonic moves the focus to
        // that list.
        QCOMPARE(first->buddy(), Find<QWidget>(w.get(), "ComboBox_Force1"));
        QCOMPARE(second->buddy(), Find<QWidget>(w.get(), "ComboBox_Force2"));
    }

    // The install-directory dialog opens at the folder in use, selected and
    // in view, with folder icons and a line saying what to choose.
    void installDirDialogShowsFolderInUse() {
        QTemporaryDir work;
        // Enough neighbours that the folder is out of view unless scrolled to.
        for (int i = 0; i < 60; ++i) QDir(work.path()).mkpath(QStringLiteral("a%1").arg(i, 2, 10, QChar('0')));
        // Named to sort after all the a folders, so it starts out of view.
        const QString game = work.path() + "/zz_game";
        QDir().mkpath(game + "/grp");
        // Sources with no registry entry and one settings folder, so the dialog can only take the
        // game folder from the ini file written below.
        struct Sources : InstallDirSources {
            QStringList folders;
            bool readRegistry(QString&) const override { return false; }
            QStringList settingsFolders() const override { return folders; }
        } sources;
        sources.folders = {work.path() + "/cfg"};
        QDir().mkpath(work.path() + "/cfg");
        QFile ini(work.path() + "/cfg/velmedit.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The ini file holds only the game folder's path, in native separators.
        ini.write(QDir::toNativeSeparators(game).toUtf8());
        ini.close();

        TForm_InstallDir dialog(sources, nullptr);
        QCOMPARE(Find<QLabel>(&dialog, "Label_InstallDirHint")->text(),
                 QStringLiteral("请选择天衡录的安装目录（包含 grp 文件夹）"));
        QVERIFY(dialog.maximumSize().height() > dialog.minimumSize().height());  // can be made larger
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeView* tree = dialog.folderTree();
        QFileSystemModel* model = dialog.folderModel();
        // The current index must be the game folder from the ini file, compared in native
        // separators.
        QCOMPARE(QDir::toNativeSeparators(model->filePath(tree->currentIndex())), QDir::toNativeSeparators(game));
        QVERIFY(tree->selectionModel()->isSelected(tree->currentIndex()));
        // In view once the folders around it have been read.
        QTRY_VERIFY(model->rowCount(tree->currentIndex().parent()) >= 61);
        // Retried until the current folder's rectangle lies inside the viewport.
        QTRY_VERIFY(tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())));
        QVERIFY(!model->data(tree->currentIndex(), Qt::DecorationRole).value<QIcon>().isNull());
    }

    void messageBoxButtonsInChinese() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel |
                            QMessageBox::Save | QMessageBox::Discard);
        // Qt's button texts come from the translations installed in initTestCase.
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("是(&Y)"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("否(&N)"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
        QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("保存"));
        QCOMPARE(box.button(QMessageBox::Discard)->text(), QStringLiteral("丢弃"));
    }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
