// 查看修改, 保存前查看修改 and 与其它存档比较: the list of changes in the words of
// the pages, driven through the menu as a player drives it.
#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QtTest>

#include <functional>

#include "app/ChangesDialog.h"
#include "app/Options.h"
#include "app/Saveeditor.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "support/TestSupport.h"
#include "widgets/ReportList.h"

using namespace testing_support;

namespace {

using Rows = QList<QStringList>;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Rows rowsOf(ReportList* list) {
    Rows out;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c) row << list->model()->index(r, c).data(Qt::DisplayRole).toString();
        out << row;
    }
    return out;
}

// What the changes list showed when it came up: its caption and rows.
struct Seen {
    bool shown = false;
    QString title;
    QStringList headers;
    Rows rows;
    QStringList buttons;
};

// Runs `trigger`; the changes list that comes up is read, then handed to
// `act` (which closes it); message boxes are answered with Ok.
Seen withChangesList(const std::function<void()>& trigger, const std::function<void(QDialog*, ReportList*)>& act) {
    Seen seen;
    BoxAnswerer answer;
    answer.onDialog = [&](QWidget* w) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || d->objectName() != QLatin1String("Form_Changes") || seen.shown) return;
        seen.shown = true;
        seen.title = d->windowTitle();
        auto* list = d->findChild<ReportList*>(QStringLiteral("ListView_Changes"));
        if (!list) qFatal("no ListView_Changes");
        for (int c = 0; c < list->model()->columnCount(); ++c)
            seen.headers << list->model()->headerData(c, Qt::Horizontal).toString();
        seen.rows = rowsOf(list);
        for (auto* b : d->findChildren<QPushButton*>()) seen.buttons << b->text();
        act(d, list);
    };
    trigger();
    return seen;
}

void closeList(QDialog* d, ReportList*) { d->reject(); }

QAction* action(TForm_Main* w, const char* name) { return Find<QAction>(w, name); }

// Edits on three pages, each confirmed.
void editSeveralPages(TForm_Main* w) {
    Find<QLineEdit>(w, "Edit_MTongshuai")->setText("120");  // person 17, the player
    Find<QPushButton>(w, "Btn_MConfirm")->click();
    Find<QLineEdit>(w, "Edit_CityMoney")->setText("-1");  // city 0
    Find<QPushButton>(w, "Btn_MConfirm4")->click();
    Find<QLineEdit>(w, "Edit_Money")->setText("777");  // the player page
    Find<QLineEdit>(w, "Edit_Day")->setText("20");
    Find<QPushButton>(w, "Btn_Confirm")->click();
}

// The player page's typed day becomes a new time counter, listed as dates.
const Rows kEdits{
    {"武将 17.袁绍", "统率", "38", "120"},
    {"城市 0.襄平", "金钱", "1000", "-1"},
    {"游戏", "金钱", "12345", "777"},
    {"游戏", "时间", "186年4月15日", "186年4月20日"},
};

int fixtureWuli17() {
    auto img = std::make_unique<SaveImage>();
    const auto bytes = fixtures::BuildDemoSave();
    loadImageFromBytes(bytes.data(), *img);
    return img->Wuli[17];
}

// The demo campaign and a copy with every `every`-th byte changed: each
// inverted when every byte is, else one bit of each.
std::pair<std::unique_ptr<SaveImage>, std::unique_ptr<SaveImage>> demoAndChanged(int every) {
    auto a = std::make_unique<SaveImage>();
    const auto bytes = fixtures::BuildDemoSave();
    loadImageFromBytes(bytes.data(), *a);
    auto b = std::make_unique<SaveImage>(*a);
    auto* p = reinterpret_cast<std::uint8_t*>(b.get());
    for (std::size_t i = 0; i < sizeof(SaveImage); i += std::size_t(every))
        p[i] = every == 1 ? std::uint8_t(~p[i]) : std::uint8_t(p[i] ^ (1 << (i % 3)));
    return {std::move(a), std::move(b)};
}

// Test mode first, so that the user's own settings are never touched.
void forgetOptions() {
    PrepareGameFolder();
    QSettings().remove(QLatin1String(kOptionReviewBeforeSave));
}

}  // namespace

class ChangesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { forgetOptions(); }
    void cleanupTestCase() { forgetOptions(); }

    void menus() {
        auto w = MakeMainWindow();
        QStringList menus;
        for (QAction* a : w->menuBar()->actions()) menus << a->text();
        QCOMPARE(menus.mid(0, 3), (QStringList{"文件(&F)", "编辑(&E)", "目录(&D)"}));
        QAction* changes = action(w.get(), "Menu_Changes");
        QCOMPARE(changes->text(), QStringLiteral("查看修改(&V)…"));
        QCOMPARE(changes->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
        QVERIFY(Find<QMenu>(w.get(), "Menu_Edit")->actions().contains(changes));
        QMenu* file = Find<QMenu>(w.get(), "Menu_File");
        QAction* review = action(w.get(), "Menu_ReviewBeforeSave");
        QCOMPARE(review->text(), QStringLiteral("保存前查看修改"));
        QVERIFY(review->isCheckable());
        QVERIFY(!review->isChecked());  // off until the player turns it on
        QVERIFY(file->actions().contains(review));
        QAction* compare = action(w.get(), "Menu_Compare");
        QCOMPARE(compare->text(), QStringLiteral("与其它存档比较(&C)…"));
        QVERIFY(file->actions().contains(compare));
    }

    // Edits on several pages, each named as its page names it; nothing after a save.
    void changesAfterEditsAndAfterSave() {
        QString path;
        auto w = OpenDemo(&path);
        Seen none = withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); }, closeList);
        QVERIFY(none.shown);
        QCOMPARE(none.title, QStringLiteral("查看修改（0 处修改）"));
        QCOMPARE(none.rows, Rows{});
        QCOMPARE(none.headers, (QStringList{"对象", "项目", "原值", "新值"}));
        QCOMPARE(none.buttons, QStringList{"关闭"});

        editSeveralPages(w.get());
        Seen seen = withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); }, closeList);
        QCOMPARE(seen.rows, kEdits);
        QCOMPARE(seen.title, QStringLiteral("查看修改（4 处修改）"));

        {
            BoxAnswerer answer;
            action(w.get(), "Menu_Save")->trigger();
        }
        QCOMPARE(uchar(readAll(path)[59677 + 87 * 17 + 37]), uchar(120));
        Seen saved = withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); }, closeList);
        QCOMPARE(saved.rows, Rows{});
        // Reloading throws the changes away, and the list says so.
        editSeveralPages(w.get());
        w->R1Click();
        QCOMPARE(withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); }, closeList).rows, Rows{});
    }

    // Undo takes a change off the list, redo puts it back.
    void changesAfterUndo() {
        auto w = OpenDemo();
        editSeveralPages(w.get());
        auto list = [&] {
            return withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); }, closeList).rows;
        };
        action(w.get(), "Menu_Undo")->trigger();  // the player page's confirm
        QCOMPARE(list(), (Rows{kEdits[0], kEdits[1]}));
        action(w.get(), "Menu_Undo")->trigger();
        action(w.get(), "Menu_Undo")->trigger();
        QCOMPARE(list(), Rows{});
        action(w.get(), "Menu_Redo")->trigger();
        QCOMPARE(list(), Rows{kEdits[0]});
    }

    // With every stored byte changed (some 90 000 rows) the columns are still
    // as wide as their widest text: the list measures only what might be wider.
    void columnsFitEveryChange() {
        PrepareGameFolder();
        const auto [a, b] = demoAndChanged(1);
        TForm_Changes dialog(*a, *b, TForm_Changes::Mode::View);
        auto* list = Find<ReportList>(&dialog, "ListView_Changes");
        QVERIFY(list->rowCount() > 80000);
        const QFontMetrics fm = list->fontMetrics();
        for (int c = 0; c < 3; ++c) {  // the last column stretches
            int widest = 0;
            for (int r = 0; r < list->rowCount(); ++r)
                widest = std::max(widest, fm.horizontalAdvance(list->cell(r, c)));
            QVERIFY2(list->columnWidth(c) > widest, qPrintable(QStringLiteral("column %1").arg(c)));
        }
    }

    // Grouped by record as the diff gives them; a click on a header sorts.
    void sorting() {
        auto w = OpenDemo();
        editSeveralPages(w.get());
        Rows byValue, byValueDown, byObject;
        withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); },
                        [&](QDialog* d, ReportList* list) {
                            QVERIFY(list->header()->isVisible());
                            QVERIFY(list->header()->sectionsClickable());
                            list->header()->sectionClicked(2);  // 原值, first click: descending
                            byValueDown = rowsOf(list);
                            list->header()->sectionClicked(2);
                            byValue = rowsOf(list);
                            list->header()->sectionClicked(0);
                            byObject = rowsOf(list);
                            d->reject();
                        });
        // Numbers compare as numbers and come before the other texts.
        QCOMPARE(byValue, (Rows{kEdits[0], kEdits[1], kEdits[2], kEdits[3]}));
        QCOMPARE(byValueDown, (Rows{kEdits[3], kEdits[2], kEdits[1], kEdits[0]}));
        // Text by its GB bytes: 城 (B3C7) < 武 (CEE4) < 游 (D3CE); equal cells
        // keep the order of the record.
        QCOMPARE(byObject, (Rows{kEdits[1], kEdits[0], kEdits[2], kEdits[3]}));
    }

    // A list of every change makes its texts only for the rows shown, yet
    // sorts as the list of those texts does: numbers as numbers and before
    // the other texts, texts by their GB bytes, equal cells in the diff's
    // order; each column both ways. Its columns are as wide as the texts
    // need. A double-click after the sorts still names the row's record.
    void sortsAsItsTexts_data() {
        QTest::addColumn<int>("every");  // the bytes changed: every n-th, 1 for all
        QTest::newRow("every byte") << 1;
        QTest::newRow("a scattering of small changes") << 5;
    }
    void sortsAsItsTexts() {
        QFETCH(int, every);
        PrepareGameFolder();
        const auto [a, b] = demoAndChanged(every);
        TForm_Changes dialog(*a, *b, TForm_Changes::Mode::View);
        auto* list = Find<ReportList>(&dialog, "ListView_Changes");
        QVERIFY(list->rowCount() > (every == 1 ? 80000 : 5000));

        ReportList texts;
        using K = ReportList::Kind;
        texts.setTextCaptions(true);
        texts.setColumns({"对象", "项目", "原值", "新值"}, {K::Text, K::Text, K::Mixed, K::Mixed});
        std::vector<QStringList> rows;
        for (int r = 0; r < list->rowCount(); ++r)
            rows.push_back({list->cell(r, 0), list->cell(r, 1), list->cell(r, 2), list->cell(r, 3)});
        texts.setColumnWidths({150, 130, 150, 150});
        texts.setRows(std::move(rows));
        // As wide as the texts make a list: measured from few of them, not wider.
        for (int c = 0; c < 4; ++c)
            QVERIFY2(qAbs(list->columnWidth(c) - texts.columnWidth(c)) <= 1,
                     qPrintable(QStringLiteral("column %1: %2 instead of %3")
                                    .arg(c)
                                    .arg(list->columnWidth(c))
                                    .arg(texts.columnWidth(c))));

        for (const int column : {2, 2, 0, 0, 3, 1, 1, 3}) {
            emit list->header()->sectionClicked(column);
            emit texts.header()->sectionClicked(column);
            QCOMPARE(list->sortAscending(), texts.sortAscending());
            for (int r = 0; r < list->rowCount(); ++r)
                if (list->givenRow(r) != texts.givenRow(r))
                    QFAIL(qPrintable(QStringLiteral("column %1 %2, row %3: %4 | %5 instead of %6 | %7")
                                         .arg(column)
                                         .arg(list->sortAscending() ? "ascending" : "descending")
                                         .arg(r)
                                         .arg(list->cell(r, 0), list->cell(r, column), texts.cell(r, 0),
                                              texts.cell(r, column))));
        }
        const int row = list->rowCount() / 3;
        emit list->rowDoubleClicked(row);
        QVERIFY(dialog.recordChosen());
        const QString record = list->cell(row, 0);
        QVERIFY2(dialog.chosenKind() == RecordKind::Game
                     ? record == QStringLiteral("游戏")
                     : record.startsWith(QString::fromUtf8(kindLabel(dialog.chosenKind())) + ' ' +
                                         QString::number(dialog.chosenRecord())),
                 qPrintable(record));
    }

    // A double-click shows the record on its page.
    void doubleClickShowsTheRecord_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("page");
        QTest::newRow("person") << 0 << int(TForm_Main::PersonTab);
        QTest::newRow("city") << 1 << int(TForm_Main::CityTab);
        QTest::newRow("game") << 2 << int(TForm_Main::PlayerTab);
    }
    void doubleClickShowsTheRecord() {
        QFETCH(int, row);
        auto w = OpenDemo();
        editSeveralPages(w.get());
        // Somewhere else first: city 5 on the city page, person 3 on the person page.
        auto* cities = Find<ReportList>(w.get(), "ListView_City");
        cities->selectRow(cities->rowOfCaption(5), true);
        w->document().selectPerson(3);
        w->ShowPage(TForm_Main::FortTab);
        bool closedByClick = false;
        withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); },
                        [&](QDialog* d, ReportList* list) {
                            // A double-click as the mouse makes it: press, release, double-click.
                            const QPoint at = list->visualRect(list->model()->index(row, 1)).center();
                            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
                            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
                            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                            closedByClick = !d->isVisible();
                            if (!closedByClick) d->reject();
                        });
        QVERIFY(closedByClick);
        QTEST(Find<QTabWidget>(w.get(), "PageControl")->currentIndex(), "page");
        if (row == 0) {
            QCOMPARE(w->state().CurrentPerson, 17);
            QCOMPARE(Find<QLineEdit>(w.get(), "Edit_MTongshuai")->text(), QStringLiteral("120"));
        }
        if (row == 1) {
            QCOMPARE(cities->captionOf(cities->selectedRow()), 0);
            QCOMPARE(Find<QLineEdit>(w.get(), "Edit_CityMoney")->text(), QStringLiteral("-1"));
        }
        // The field's box takes the focus with its text selected.
        {
            const char* const boxes[] = {"Edit_MTongshuai", "Edit_CityMoney", "Edit_Money"};
            auto* box = Find<QLineEdit>(w.get(), boxes[row]);
            QCOMPARE(w->focusWidget(), static_cast<QWidget*>(box));
            QCOMPARE(box->selectedText(), box->text());
        }
    }

    // The troop's and the field unit's boxes take the focus after a jump as
    // the other pages' do, with the record the row names shown.
    void jumpReachesTheArmyBoxes() {
        auto w = OpenDemo();
        auto* cities = Find<ReportList>(w.get(), "ListView_ArmyCity");
        cities->selectRow(cities->rowOfCaption(0), true);
        const int troop = w->state().CurrentTroop;
        Find<QLineEdit>(w.get(), "Edit_ArmyJingyan")->setText("77");
        Find<QPushButton>(w.get(), "Btn_MConfirm5")->click();
        cities->selectRow(cities->rowOfCaption(5), true);  // another garrison shown
        w->ShowPage(TForm_Main::FortTab);
        const Seen seen = withChangesList([&] { action(w.get(), "Menu_Changes")->trigger(); },
                                          [&](QDialog* d, ReportList* list) {
                                              const QPoint at = list->visualRect(list->model()->index(0, 1)).center();
                                              QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
                                              QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
                                              QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
                                              if (d->isVisible()) d->reject();
                                          });
        QCOMPARE(seen.rows.size(), 1);
        QCOMPARE(seen.rows[0][1], QStringLiteral("经验"));
        QCOMPARE(Find<QTabWidget>(w.get(), "PageControl")->currentIndex(), int(TForm_Main::ArmyTab));
        QCOMPARE(w->state().CurrentTroop, troop);
        auto* box = Find<QLineEdit>(w.get(), "Edit_ArmyJingyan");
        QCOMPARE(box->text(), QStringLiteral("77"));
        QCOMPARE(w->focusWidget(), static_cast<QWidget*>(box));
        QCOMPARE(box->selectedText(), box->text());
    }

    // With the option on, a save shows the list first: 取消 writes nothing,
    // 保存 writes; the option outlives the window.
    void reviewBeforeSave() {
        QString path;
        auto w = OpenDemo(&path);
        const QByteArray original = readAll(path);
        action(w.get(), "Menu_ReviewBeforeSave")->trigger();
        QVERIFY(action(w.get(), "Menu_ReviewBeforeSave")->isChecked());
        editSeveralPages(w.get());

        Seen cancelled = withChangesList([&] { action(w.get(), "Menu_Save")->trigger(); },
                                         [](QDialog* d, ReportList*) {
                                             Find<QPushButton>(d, "Btn_ChangesCancel")->click();
                                         });
        QVERIFY(cancelled.shown);
        QCOMPARE(cancelled.title, QStringLiteral("保存前查看修改（4 处修改）"));
        QCOMPARE(cancelled.rows, kEdits);
        QCOMPARE(cancelled.buttons, (QStringList{"保存", "取消"}));
        QCOMPARE(readAll(path), original);
        QVERIFY(!QFile::exists(path + ".bak"));

        Seen saved = withChangesList([&] { action(w.get(), "Menu_Save")->trigger(); },
                                     [](QDialog* d, ReportList*) {
                                         Find<QPushButton>(d, "Btn_ChangesSave")->click();
                                     });
        QVERIFY(saved.shown);
        const QByteArray now = readAll(path);
        QCOMPARE(uchar(now[59677 + 87 * 17 + 37]), uchar(120));
        QCOMPARE(readAll(path + ".bak"), original);

        // Remembered: a new window starts with it on; turned off, it stays off.
        auto again = MakeMainWindow();
        QVERIFY(action(again.get(), "Menu_ReviewBeforeSave")->isChecked());
        action(again.get(), "Menu_ReviewBeforeSave")->trigger();
        auto third = MakeMainWindow();
        QVERIFY(!action(third.get(), "Menu_ReviewBeforeSave")->isChecked());

        // Off: a save asks nothing.
        action(w.get(), "Menu_ReviewBeforeSave")->trigger();
        QVERIFY(!action(w.get(), "Menu_ReviewBeforeSave")->isChecked());
        w->image().Tongshuai[17] = 121;
        Seen noList = withChangesList([&] { action(w.get(), "Menu_Save")->trigger(); }, closeList);
        QVERIFY(!noList.shown);
        QCOMPARE(uchar(readAll(path)[59677 + 87 * 17 + 37]), uchar(121));
    }

    // 保存 in the question before closing or opening another file saves as
    // 保存 does: with the option on the list comes first, and its 取消 keeps
    // both the file and the edits (the close or open does not happen).
    void reviewBeforeSaveFromTheUnsavedQuestion() {
        QString path;
        auto w = OpenDemo(&path);
        const QByteArray original = readAll(path);
        action(w.get(), "Menu_ReviewBeforeSave")->trigger();
        editSeveralPages(w.get());
        for (const char* button : {"Btn_ChangesCancel", "Btn_ChangesSave"}) {
            QStringList asked;
            Rows listed;
            BoxAnswerer answer(QMessageBox::Save);
            answer.onDialog = [&](QWidget* d) {
                if (d->objectName() != QLatin1String("Form_Changes")) return;
                listed = rowsOf(Find<ReportList>(d, "ListView_Changes"));
                Find<QPushButton>(d, button)->click();
            };
            const bool goOn = w->maybeSave();
            asked = answer.log.texts;
            QCOMPARE(asked, QStringList{QStringLiteral("当前存档有尚未保存的修改，是否保存？")});
            QCOMPARE(listed, kEdits);
            const bool saved = QByteArray(button) == "Btn_ChangesSave";
            QCOMPARE(goOn, saved);
            QCOMPARE(w->document().isModified(), !saved);
            if (saved)
                QCOMPARE(uchar(readAll(path)[59677 + 87 * 17 + 37]), uchar(120));
            else
                QCOMPARE(readAll(path), original);
        }
    }

    // Another save against the image now: picked in the file dialog, its
    // values first; the .bak after a save holds the values before it.
    void compareWithAnotherSave() {
        QString path;
        auto w = OpenDemo(&path);
        editSeveralPages(w.get());
        {
            BoxAnswerer answer;
            action(w.get(), "Menu_Save")->trigger();
        }
        w->image().Wuli[17] = 99;

        Seen seen;
        {
            BoxAnswerer answer;
            answer.onDialog = [&](QWidget* d) {
                if (auto* fd = qobject_cast<QFileDialog*>(d)) {
                    QCOMPARE(fd->objectName(), QStringLiteral("CompareDialog"));
                    // Typed into the name box: selectFile() leaves the box alone
                    // while it has the focus, which depends on when the window
                    // happened to become active.
                    Find<QLineEdit>(fd, "fileNameEdit")->setText(path + ".bak");
                    QMetaObject::invokeMethod(fd, "accept");
                } else if (d->objectName() == QLatin1String("Form_Changes") && !seen.shown) {
                    seen.shown = true;
                    seen.title = d->windowTitle();
                    seen.rows = rowsOf(d->findChild<ReportList*>(QStringLiteral("ListView_Changes")));
                    static_cast<QDialog*>(d)->reject();
                }
            };
            action(w.get(), "Menu_Compare")->trigger();
        }
        QVERIFY(seen.shown);
        const QStringList wuli{"武将 17.袁绍", "武力", QString::number(fixtureWuli17()), "99"};
        QCOMPARE(seen.rows, (Rows{kEdits[0], wuli, kEdits[1], kEdits[2], kEdits[3]}));
        QCOMPARE(seen.title, QStringLiteral("与 Save001.tnh.bak 比较（5 处不同）"));
        // The file itself differs from the image now by the one unsaved edit.
        Seen file = withChangesList([&] { w->CompareWithFile(path); }, closeList);
        QCOMPARE(file.rows, (Rows{wuli}));
    }

    void compareWithABadFile() {
        auto w = OpenDemo();
        const QString missing = QDir::tempPath() + "/velmedit-no-such-save.tnh";
        BoxAnswerer answer;
        w->CompareWithFile(missing);
        QCOMPARE(answer.log.texts.size(), 1);
        QVERIFY(answer.log.texts[0].startsWith(QStringLiteral("无法读取存档文件：")));
        QVERIFY(answer.log.texts[0].contains(QStringLiteral("文件不存在。")));
        // Without a save open there is nothing to compare with.
        auto empty = MakeMainWindow();
        action(empty.get(), "Menu_Compare")->trigger();
        QCOMPARE(answer.log.texts.last(), QStringLiteral("请先打开一个存档文件！"));
    }
};

QTEST_MAIN(ChangesTest)
#include "changes_test.moc"
