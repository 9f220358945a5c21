// Number boxes draw their values. Under Wine the windows platform's default
// font engine left every line edit looking empty; the program asks for
// FreeType there. This program runs on the windows platform when it runs
// under Wine, as the player's copy does.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QtTest>

#include "app/Application.h"
#include "app/Saveeditor.h"
#include "pages/PersonPage.h"
#include "support/TestSupport.h"

using namespace testing_support;

class FontEngineTest : public QObject {
    Q_OBJECT
private slots:
    void platformChoice_data() {
        QTest::addColumn<QByteArray>("requested");
        QTest::addColumn<bool>("underWine");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("not Wine, unset") << QByteArray() << false << QByteArray();
        QTest::newRow("not Wine, windows") << QByteArray("windows") << false << QByteArray("windows");
        QTest::newRow("Wine, unset") << QByteArray() << true << QByteArray("windows:fontengine=freetype");
        QTest::newRow("Wine, windows") << QByteArray("windows") << true << QByteArray("windows:fontengine=freetype");
        QTest::newRow("Wine, other options") << QByteArray("windows:darkmode=1") << true
                                             << QByteArray("windows:darkmode=1:fontengine=freetype");
        QTest::newRow("Wine, engine chosen") << QByteArray("windows:fontengine=native") << true
                                             << QByteArray("windows:fontengine=native");
        QTest::newRow("Wine, offscreen") << QByteArray("offscreen") << true << QByteArray("offscreen");
    }
    void platformChoice() {
        QFETCH(QByteArray, requested);
        QFETCH(bool, underWine);
        QTEST(platformWithFontEngine(requested, underWine), "chosen");
    }

    // A filled number box of the person page looks different from the same box empty.
    void filledBoxShowsItsValue() {
        if (runningUnderWine()) QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        auto w = OpenDemo();
        w->state().CurrentPerson = 17;
        w->personPage()->FillPersonPage();
        auto* box = Find<QLineEdit>(w.get(), "Edit_MTongshuai");
        QVERIFY(!box->text().isEmpty());
        const QImage filled = box->grab().toImage();
        const QString value = box->text();
        box->clear();
        const QImage empty = box->grab().toImage();
        QVERIFY2(filled != empty, qPrintable(QStringLiteral("%1 draws like an empty box").arg(value)));
    }
};

int main(int argc, char** argv) {
    if (runningUnderWine()) qputenv("QT_QPA_PLATFORM", "windows");
    chooseFontEngine();
    QApplication app(argc, argv);
    configureApplication(app);
    FontEngineTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fontengine_test.moc"
