// The main window shell: captions, menu, pages, and the open/save workflow.
#include <QAction>
#include <QTabWidget>
#include <QtTest>

#include "app/Saveeditor.h"
#include "support/TestSupport.h"

using namespace testing_support;

// Builds the main window without showing it and checks its caption, all eight pages in tab order,
// and the shortcuts or texts of five menu actions.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void pagesAndMenu() {
        auto w = MakeMainWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("天衡录 存档修改器 V0.8.3--听涛文化论坛--墨羽生"));
        auto* pc = Find<QTabWidget>(w.get(), "PageControl");
        QCOMPARE(pc->count(), 8);
        // Tab order does not follow the numbers in the object names, so names[i] and captions[i]
        // pair by position: index 0 holds TabSheet7 and index 1 holds TabSheet1.
        const QStringList names{"TabSheet7", "TabSheet1", "TabSheet2", "TabSheet6",
                                "TabSheet4", "TabSheet5", "TabSheet8", "TabSheet3"};
        const QStringList captions{" 玩家武将修改 ", "   武将查找   ", "   武将修改   ", "  宝物修改  ",
                                   "  城市修改   ", "势力&&军团", "部队&&军势", "  地域修改  "};
        // Both lists hold eight entries to match count(), so adding or moving a page means editing
        // both lists.
        for (int i = 0; i < 8; ++i) {
            QCOMPARE(pc->widget(i)->objectName(), names[i]);
            QCOMPARE(pc->tabText(i), captions[i]);
        }
        QCOMPARE(pc->currentIndex(), 0);
        QCOMPARE(Find<QAction>(w.get(), "Menu_Open")->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(Find<QAction>(w.get(), "R1")->text(), QStringLiteral("重新载入(&R)"));
        QCOMPARE(Find<QAction>(w.get(), "Menu_Save")->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(Find<QAction>(w.get(), "Menu_Help")->shortcut(), QKeySequence("Ctrl+H"));
        QCOMPARE(Find<QAction>(w.get(), "I1")->text(), QStringLiteral("设置安装目录(&I)"));
    }
};

QTEST_MAIN(ShellTest)
#include "shell_test.moc"
