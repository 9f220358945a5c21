// The window from the keyboard: pages change with Ctrl+PgDown/PgUp and
// Ctrl+1…8 wherever the focus is, Tab walks each page as it reads, and
// every box has a name a screen reader can say.
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "app/BatchDialog.h"
#include "app/ChangesDialog.h"
#include "app/Saveeditor.h"
#include "cards/CardImport.h"
#include "cards/PackDialogs.h"
#include "document/SaveDocument.h"
#include "picker/ImportPic.h"
#include "picker/Pic.h"
#include "support/TestSupport.h"
#include "widgets/ClickLabel.h"

using namespace testing_support;

namespace {

// What a player types into or chooses from.
bool isInput(const QWidget* w) {
    // The parts of a chooser, a number box or a list (its edit, its popup,
    // its header) belong to that control.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return false;
    if (auto* check = qobject_cast<const QCheckBox*>(w)) return check->text().isEmpty();
    if (auto* image = qobject_cast<const ClickLabel*>(w)) return image->text().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

// The group box a control sits in, else its page.
const QWidget* groupOf(const QWidget* w, const QWidget* page) {
    for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<const QGroupBox*>(p)) return p;
    return page;
}

QRect placeOf(const QWidget* w, const QWidget* page) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); }

QString nameOf(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The controls Tab reaches on `page`, from `first` until the focus leaves it.
QList<QWidget*> tabWalk(QWidget* page, QWidget* first) {
    QList<QWidget*> walk;
    QWidget* at = first;
    while (at && page->isAncestorOf(at) && !walk.contains(at) && walk.size() < 400) {
        walk.append(at);
        QTest::keyClick(at, Qt::Key_Tab);
        at = QApplication::focusWidget();
    }
    return walk;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareGameFolder(); }

    void pageKeys_data() {
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        const int down = int(Qt::Key_PageDown), up = int(Qt::Key_PageUp);
        QTest::newRow("next from a box deep in a page") << int(TForm_Main::PersonTab) << "Edit_MTongshuai" << down
                                                         << int(TForm_Main::ItemTab);
        QTest::newRow("previous from a box") << int(TForm_Main::PersonTab) << "Edit_MTongshuai" << up
                                             << int(TForm_Main::SearchTab);
        QTest::newRow("next from a searchable chooser") << int(TForm_Main::PersonTab) << "ComboBox_CurPrsn" << down
                                                        << int(TForm_Main::ItemTab);
        QTest::newRow("previous from a drop-down list") << int(TForm_Main::ItemTab) << "ComboBox_ItemSort" << up
                                                         << int(TForm_Main::PersonTab);
        QTest::newRow("next from a report list") << int(TForm_Main::SearchTab) << "ListView_Prsn" << down
                                                 << int(TForm_Main::PersonTab);
        QTest::newRow("previous from a list box") << int(TForm_Main::ForceTab) << "ListBox_Force" << up
                                                  << int(TForm_Main::CityTab);
        QTest::newRow("next wraps to the first") << int(TForm_Main::FortTab) << "ListView_Fort" << down << int(TForm_Main::PlayerTab);
        QTest::newRow("previous wraps to the last") << int(TForm_Main::PlayerTab) << "ComboBox_Player" << up << int(TForm_Main::FortTab);
        for (int page = 0; page < 8; ++page) {
            const int key = int(Qt::Key_1) + page;
            QTest::addRow("Ctrl+%d from a box", page + 1) << int(TForm_Main::PersonTab) << "Edit_MTongshuai" << key << page;
            QTest::addRow("Ctrl+%d from a drop-down list", page + 1)
                << int(TForm_Main::ItemTab) << "ComboBox_ItemSort" << key << page;
            QTest::addRow("Ctrl+%d from a report list", page + 1)
                << int(TForm_Main::SearchTab) << "ListView_Prsn" << key << page;
        }
    }

    void pageKeys() {
        QFETCH(int, startPage);
        QFETCH(QString, control);
        QFETCH(int, key);
        QFETCH(int, expected);
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        QTabWidget* pages = w->pageControl();
        w->ShowPage(startPage);
        auto* from = Find<QWidget>(w.get(), control.toLatin1().constData());
        from->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(from->hasFocus() || from->isAncestorOf(QApplication::focusWidget()));
        auto* combo = qobject_cast<QComboBox*>(from);
        const int choice = combo ? combo->currentIndex() : -1;

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);

        QCOMPARE(pages->currentIndex(), expected);
        // The key changed the page, not the control it was pressed in.
        if (combo) QCOMPARE(combo->currentIndex(), choice);
        QVERIFY(!w->document().isModified());
        // The keyboard goes on on the new page.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY2(pages->currentWidget()->isAncestorOf(focus), qPrintable(nameOf(focus)));
    }

    void focusLandsOnFirstControl() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        Find<QLineEdit>(w.get(), "Edit_MTongshuai")->setFocus();
        // Ctrl+1: the player page, whose first control is the player's chooser.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::PlayerTab));
        QWidget* focus = QApplication::focusWidget();
        auto* player = Find<QComboBox>(w.get(), "ComboBox_Player");
        QVERIFY2(focus == player || player->isAncestorOf(focus), qPrintable(nameOf(focus)));
    }

    // Tab from a page's first control visits every control on it once, group
    // by group, and within a group row by row, left to right.
    void tabWalksReadingOrder_data() {
        QTest::addColumn<int>("page");
        for (int page = 0; page < 8; ++page) QTest::addRow("page %d", page + 1) << page;
    }

    void tabWalksReadingOrder() {
        QFETCH(int, page);
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        QWidget* sheet = w->pageControl()->widget(page);
        w->ShowPage(page);
        QList<QWidget*> reachable;
        for (QWidget* c : sheet->findChildren<QWidget*>())
            if ((c->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && c->isVisible() && c->isEnabled() && !c->focusProxy() &&
                !qobject_cast<QGroupBox*>(c))
                reachable.append(c);
        QVERIFY(!reachable.isEmpty());
        // The walk starts where the page's key leaves the focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key(Qt::Key_1 + page),
                        Qt::ControlModifier);
        QWidget* first = QApplication::focusWidget();
        QVERIFY(first && sheet->isAncestorOf(first));
        const QList<QWidget*> walk = tabWalk(sheet, first);
        QStringList names;
        for (QWidget* c : walk) names << nameOf(c);
        for (QWidget* c : reachable)
            QVERIFY2(walk.contains(c) || c->isAncestorOf(walk.value(0)) || [&] {
                for (QWidget* v : walk) if (c->isAncestorOf(v) || v->isAncestorOf(c) || c->focusProxy() == v) return true;
                return false;
            }(), qPrintable(nameOf(c) + QStringLiteral(" not reached: ") + names.join(QLatin1Char(' '))));

        QList<const QWidget*> groupsDone;
        for (int i = 1; i < walk.size(); ++i) {
            const QWidget* g = groupOf(walk[i], sheet);
            const QWidget* prevGroup = groupOf(walk[i - 1], sheet);
            if (g != prevGroup) {
                // A group box is walked whole: once left, never come back to.
                QVERIFY2(g == sheet || !groupsDone.contains(g), qPrintable(nameOf(walk[i]) + QStringLiteral(" returns to ") +
                                                             nameOf(g) + QStringLiteral(": ") + names.join(QLatin1Char(' '))));
                groupsDone.append(prevGroup);
                continue;
            }
            const QRect a = placeOf(walk[i - 1], sheet), b = placeOf(walk[i], sheet);
            const int half = std::max(1, std::min(a.height(), b.height()) / 2);
            const bool sameRow = std::abs(b.top() - a.top()) < half;
            const bool below = b.top() >= a.top() + half;
            QVERIFY2(below || (sameRow && b.left() > a.left()),
                     qPrintable(nameOf(walk[i - 1]) + QStringLiteral(" → ") + nameOf(walk[i]) + QStringLiteral(": ") +
                                names.join(QLatin1Char(' '))));
        }
    }

    // Every box, chooser and list of every page has an accessible name.
    void everyInputHasAName() {
        auto w = MakeMainWindow();
        QStringList nameless;
        QTabWidget* pages = w->pageControl();
        for (int i = 0; i < pages->count(); ++i)
            for (QWidget* c : pages->widget(i)->findChildren<QWidget*>())
                if (isInput(c) && !c->isHidden() && c->accessibleName().trimmed().isEmpty()) nameless << nameOf(c);
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char(' '))));
    }

    // The dialogs of the edit menu name their boxes and lists too.
    void dialogInputsHaveNames() {
        auto w = OpenDemo();
        TForm_Batch batch(w->document(), w.get());
        TForm_Changes changes(w->image(), w->image(), TForm_Changes::Mode::View, QString(), w.get());
        QStringList nameless;
        for (QDialog* d : {static_cast<QDialog*>(&batch), static_cast<QDialog*>(&changes)})
            for (QWidget* c : d->findChildren<QWidget*>())
                if (isInput(c) && !c->isHidden() && c->accessibleName().trimmed().isEmpty()) nameless << nameOf(c);
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char(' '))));
        QCOMPARE(Find<QLineEdit>(&batch, "Edit_BatchWhere")->accessibleName(), QStringLiteral("条件"));
    }

    // A name is its label's text without the colon; where the label alone
    // repeats on the page, the group's title comes first; a list alone in
    // its group takes the group's title.
    void namesFromLabels_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("a person's number") << "Edit_MTongshuai" << QStringLiteral("统率");
        QTest::newRow("a chooser") << "ComboBox_MGroup" << QStringLiteral("所属军团");
        QTest::newRow("a label with a colon") << "Edit_Money" << QStringLiteral("金钱");
        QTest::newRow("repeated in each group") << "Edit_BatHuishu" << QStringLiteral("战斗 回数");
        QTest::newRow("repeated, another group") << "Edit_QurLiansheng" << QStringLiteral("舌战 连胜");
        QTest::newRow("a list alone in its group") << "ListView_Item" << QStringLiteral("宝物");
        QTest::newRow("a list box alone in its group") << "ListBox_Force" << QStringLiteral("势力");
        QTest::newRow("a label made its buddy before") << "ComboBox_Force2" << QStringLiteral("势力二");
        QTest::newRow("one caption over three boxes") << "Edit_Month" << QStringLiteral("时间 月");
        QTest::newRow("the portrait that opens the picker") << "Image_Face" << QStringLiteral("选择头像");
    }

    void namesFromLabels() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        auto w = MakeMainWindow();
        QCOMPARE(Find<QWidget>(w.get(), control.toLatin1().constData())->accessibleName(), name);
    }

    // The label beside a box becomes its buddy, unless its text has an '&'
    // (a buddy would turn it into an access-key mark and change the label).
    void labelsBecomeBuddies() {
        auto w = MakeMainWindow();
        auto* money = Find<QLineEdit>(w.get(), "Edit_Money");
        QCOMPARE(Find<QLabel>(w.get(), "Label34")->buddy(), money);
        for (QLabel* l : w->pageControl()->findChildren<QLabel*>())
            if (l->buddy()) QVERIFY2(!l->text().contains(QLatin1Char('&')), qPrintable(nameOf(l)));
    }

    // The portrait takes the focus on the way and opens the picker with
    // Space or Enter, as a button does.
    void thePortraitOpensThePickerFromTheKeyboard() {
        auto w = OpenDemo();
        ShowMainWindow(w.get());
        w->ShowPage(TForm_Main::PersonTab);
        auto* face = Find<ClickLabel>(w.get(), "Image_Face");
        QCOMPARE(face->focusPolicy(), Qt::StrongFocus);
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
            w->activateWindow();  // back from the picker of the last round
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            face->setFocus();
            QVERIFY2(QTest::qWaitFor([&] { return face->hasFocus(); }),
                     qPrintable(QStringLiteral("visible %1 enabled %2 focus %3").arg(face->isVisible()).arg(face->isEnabled())
                                    .arg(QApplication::focusWidget() ? nameOf(QApplication::focusWidget()) : QString())));
            int pickers = 0;
            BoxAnswerer answer;
            answer.onDialog = [&](QWidget* d) {
                if (qobject_cast<TfrmPic*>(d)) ++pickers;
                qobject_cast<QDialog*>(d)->reject();
            };
            QTest::keyClick(face, key);
            QCOMPARE(pickers, 1);
        }
    }

    // The boxes of the picker, the crop, the card and the pack dialogs have names too.
    void everyDialogInputHasAName() {
        auto w = OpenDemo();
        QImage picture(120, 150, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<TfrmPic>(nullptr, w.get()));
        dialogs.push_back(std::make_unique<TForm_ImportPic>(picture, 1000, nullptr, QMap<int, QStringList>{}, w.get()));
        dialogs.push_back(std::make_unique<TForm_ExportPack>(w->document(), w.get()));
        cards::CardFile card;
        card.card = cards::cardOfPerson(w->document().image(), 17);
        dialogs.push_back(std::make_unique<TForm_ImportCard>(w->document(), 700, card, w.get()));
        cards::PackFile pack;
        pack.pack.name = "x";
        pack.pack.cards.push_back(cards::cardOfPerson(w->document().image(), 17));
        pack.faces.emplace_back();
        dialogs.push_back(std::make_unique<TForm_ImportPack>(w->document(), pack, w.get()));
        QStringList nameless;
        for (const auto& d : dialogs)
            for (QWidget* c : d->findChildren<QWidget*>())
                // The picker's pictures are for the mouse: 转到 takes a number from the keyboard.
                if (isInput(c) && c->focusPolicy() != Qt::NoFocus && !c->isHidden() && c->accessibleName().trimmed().isEmpty())
                    nameless << d->objectName() + QLatin1Char('/') + nameOf(c);
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
