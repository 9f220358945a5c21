// The about box: its content, dismissal by click and by key, the link
// labels' hover looks, and the links opening the guide that ships with it.
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QtTest>

#include "about/Help.h"
#include "app/Saveeditor.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// The five labels that behave as links: the hover test expects every one of them to lose its
// underline, and the click test expects each to open the same guide.
const char* const kLinks[] = {"Label26", "Label27", "Label28", "Label12", "Label13"};

// Label colours are read from the WindowText role of the palette, since that is what a label
// paints its text with.
QColor TextColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

// Opens the box as a window of its own and waits until it can take input.
void ShowBox(TForm_Help& box) {
    // A failing QVERIFY here returns from this helper only; the calling test then carries on,
    // already marked failed.
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
}

// A point of the box that no child covers.
QPoint Background(TForm_Help& box) {
    // Scans a grid every 3 pixels from (2, 2) and takes the first point that has no child under
    // it; starting at 2 means a found point is never the null QPoint returned when the box is
    // covered everywhere.
    for (int y = 2; y < box.height(); y += 3)
        for (int x = 2; x < box.width(); x += 3)
            if (!box.childAt(x, y)) return {x, y};
    return {};
}

}  // namespace

class AboutTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every other slot, so each box in each test reports to opened_ instead of
    // opening a browser.
    void initTestCase() {
        // No browser in the tests: remember what would have been opened.
        TForm_Help::setUrlOpener([this](const QUrl& url) { opened_ << url; });
    }

    void content() {
        // The box is never shown here; titles, fonts, colours and pixmaps can be read without it.
        TForm_Help box;
        QCOMPARE(box.windowTitle(), QStringLiteral("关于--天衡录存档修改器V0.8.3--作者：墨羽生"));
        QCOMPARE(box.font().pixelSize(), 12);
        auto* title = Find<QLabel>(&box, "Label6");
        QCOMPARE(title->text(), QStringLiteral("--== 天衡录 存档修改器 V0.8.3 ==--"));
        QCOMPARE(TextColour(title), QColor(128, 0, 128));
        QCOMPARE(title->font().family(), QStringLiteral("楷体_GB2312"));
        QCOMPARE(title->font().pixelSize(), 24);
        QVERIFY(title->font().bold());

        const QList<std::pair<const char*, QString>> texts{
            {"Label25", "本修改器由"}, {"Label26", "听涛文化论坛"}, {"Label29", "友情提供"},
            {"Label28", "天衡录 专区"}, {"Label30", "同时推出可以用中文输入、可显示头像版"},
            {"Label1", "简体&繁体版"}, {"Label35", "。。。单击或安任意键进入修改。。。"},
            {"Label31", "最新更新："}, {"Label4", "进化版，改善了界面，完成了大部分功能"},
            {"Label14", "近期预定更新："}, {"Label24", "增加易用性，剩下的看看大家的要求吧"},
            {"Label15", "鸣谢："}, {"Label16", "帮助整理物品、城市、人名等数据的"}, {"Label17", ""},
            {"Label18", "两位网友"}, {"Label5", "更新版本下载以及建议、Bug的提出"}, {"Label19", "请到"},
            {"Label32", "作者："}, {"Label33", "墨羽生"}, {"Label34", "2004年7月18日"}};
        // Each pair names a label and the exact text it must show; Label17 must be empty.
        for (const auto& [name, text] : texts) QCOMPARE(Find<QLabel>(&box, name)->text(), text);
        // Our own texts where the links named an outside forum; no addresses anywhere.
        for (const char* name : {"Label27", "Label12", "Label13"}) {
            // These three link labels only need some text, of any kind, with no web address in it.
            const QString text = Find<QLabel>(&box, name)->text();
            QVERIFY(!text.isEmpty());
            QVERIFY(!text.contains(QStringLiteral("http")) && !text.contains(QStringLiteral("www")));
        }
        QCOMPARE(TextColour(Find<QLabel>(&box, "Label35")), QColor(128, 128, 128));
        QCOMPARE(TextColour(Find<QLabel>(&box, "Label4")), QColor(255, 0, 0));
        QCOMPARE(TextColour(Find<QLabel>(&box, "Label33")), QColor(128, 0, 128));

        // Two square pictures of our own, different from each other.
        QImage first, second;
        // The ternary stores the first picture's image in `first` and the second one's in
        // `second`, so the two can be compared.
        for (const char* name : {"Image1", "Image2"}) {
            auto* image = Find<QLabel>(&box, name);
            QCOMPARE(image->size(), QSize(113, 113));
            QVERIFY(!image->pixmap().isNull());
            QCOMPARE(image->pixmap().size(), QSize(113, 113));
            (first.isNull() ? first : second) = image->pixmap().toImage();
        }
        QVERIFY(first != second);
    }

    // One row per link label: its colour and font pixel size while the mouse is not over it.
    void linkLooks_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("pixels");
        QTest::newRow("Label26") << "Label26" << QColor(0, 255, 0) << 48;
        QTest::newRow("Label27") << "Label27" << QColor(0, 0, 255) << 24;
        QTest::newRow("Label28") << "Label28" << QColor(255, 0, 0) << 35;
        QTest::newRow("Label12") << "Label12" << QColor(255, 0, 0) << 16;
        QTest::newRow("Label13") << "Label13" << QColor(0, 0, 255) << 11;
    }
    void linkLooks() {
        QFETCH(QString, name);
        QFETCH(QColor, colour);
        QFETCH(int, pixels);
        TForm_Help box;
        auto* l = box.findChild<QLabel*>(name);
        // The label is checked for null before it is used.
        QVERIFY(l);
        QCOMPARE(TextColour(l), colour);
        QCOMPARE(l->font().pixelSize(), pixels);
        QVERIFY(l->font().bold());
        // A link is bold and not underlined until the mouse reaches it.
        QVERIFY(!l->font().underline());
    }

    void hoverUnderlinesUntilBackground() {
        TForm_Help box;
        ShowBox(box);
        auto* forum = Find<QLabel>(&box, "Label26");
        auto* guide = Find<QLabel>(&box, "Label27");
        // Hover looks follow mouse events, so QTRY_VERIFY polls until the underline appears or its
        // default timeout runs out.
        QTest::mouseMove(forum, forum->rect().center());
        QTRY_VERIFY(forum->font().underline());
        QVERIFY(forum->font().bold());
        QCOMPARE(TextColour(forum), QColor(0, 255, 0));
        // Straight onto another link: both stay underlined.
        QTest::mouseMove(guide, guide->rect().center());
        QTRY_VERIFY(guide->font().underline());
        QVERIFY(forum->font().underline());
        // Across the background: all five back to bold without underline.
        const QPoint background = Background(box);
        // Without a bare point there is nothing to move across, and the rest of the test would
        // mean nothing.
        QVERIFY(!background.isNull());
        QTest::mouseMove(&box, background);
        // The test waits on one link only, then expects all five to have been reset together.
        QTRY_VERIFY(!forum->font().underline());
        for (const char* name : kLinks) {
            QVERIFY(!Find<QLabel>(&box, name)->font().underline());
            QVERIFY(Find<QLabel>(&box, name)->font().bold());
        }
        QCOMPARE(TextColour(guide), QColor(0, 0, 255));
        QVERIFY(box.isVisible());
    }

    // opened_ is shared by every test, so it is cleared before this one counts five URLs, one per
    // link.
    void linkOpensGuide() {
        opened_.clear();
        TForm_Help box;
        ShowBox(box);
        for (const char* name : kLinks) QTest::mouseClick(Find<QLabel>(&box, name), Qt::LeftButton);
        // A link opens the guide and leaves the box open.
        QVERIFY(box.isVisible());
        QCOMPARE(opened_.size(), 5);
        for (const QUrl& url : opened_) QCOMPARE(url, opened_.first());
        // The guide must be a local file that can be read, with these phrases in its HTML;
        // QVERIFY2 names any phrase it lacks.
        QVERIFY(opened_.first().isLocalFile());
        QFile guide(opened_.first().toLocalFile());
        QVERIFY(guide.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(guide.readAll());
        for (const char* words : {"确认修改", "保存存档", ".bak", "紫色", "设置安装目录", "velmedit.ini"})
            QVERIFY2(html.contains(QString::fromUtf8(words)), words);
    }

    // Left clicks on the background or on Label35, and printable keys or Enter, close the box;
    // Shift alone, F5, a right click and a click on a link leave it open.
    void dismissal_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("closes");
        QTest::newRow("click background") << "background" << true;
        QTest::newRow("click Label35") << "Label35" << true;
        QTest::newRow("letter key") << "key a" << true;
        QTest::newRow("space") << "key space" << true;
        QTest::newRow("enter") << "key enter" << true;
        QTest::newRow("shift alone") << "key shift" << false;
        QTest::newRow("F5") << "key f5" << false;
        QTest::newRow("right click") << "right" << false;
        QTest::newRow("click a link") << "Label28" << false;
    }
    void dismissal() {
        QFETCH(QString, action);
        QFETCH(bool, closes);
        TForm_Help box;
        ShowBox(box);
        if (action == "background") QTest::mouseClick(&box, Qt::LeftButton, {}, Background(box));
        else if (action == "right") QTest::mouseClick(&box, Qt::RightButton, {}, Background(box));
        else if (action == "key a") QTest::keyClick(&box, Qt::Key_A);
        else if (action == "key space") QTest::keyClick(&box, Qt::Key_Space);
        else if (action == "key enter") QTest::keyClick(&box, Qt::Key_Return);
        else if (action == "key shift") QTest::keyClick(&box, Qt::Key_Shift);
        else if (action == "key f5") QTest::keyClick(&box, Qt::Key_F5);
        else QTest::mouseClick(box.findChild<QLabel*>(action), Qt::LeftButton);
        // Visibility is checked at once, with no wait, so the box must close while it handles the
        // event itself.
        QCOMPARE(box.isVisible(), !closes);
    }

    // From the menu: modal, and a typed character ends it.
    void menuShowsModalBox() {
        // The zero-delay timer can only fire inside an event loop, so Menu_HelpClick must block in
        // one while the box is shown; otherwise `seen` would still be false.
        auto w = MakeMainWindow();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            // A modal widget that is not the about box leaves `seen` false, and the test then
            // fails.
            auto* box = qobject_cast<TForm_Help*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = box->parent() == w.get();
            QTest::keyClick(box, 'x');
        });
        w->Menu_HelpClick();
        QVERIFY(seen);
        QVERIFY(!QApplication::activeModalWidget());
        // Once closed, the box is no longer among the main window's children.
        QVERIFY(w->findChildren<TForm_Help*>().isEmpty());
    }

private:
    // Collects every URL the box hands to the opener installed in initTestCase, across all tests.
    QList<QUrl> opened_;
};

// Creates the application object and runs every private slot of AboutTest in order.
QTEST_MAIN(AboutTest)
#include "about_test.moc"
