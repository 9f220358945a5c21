// Group-box titles are drawn whole: on the player page and the person page,
// every title's glyphs lie inside its box with blank rows above them, as
// tall as the same text drawn freely. Under Wine this program runs on the
// windows platform with FreeType and the Vista style, as the player's copy
// does; there the Vista style once clipped the titles to a label shorter
// than their line.
// With VELMEDIT_SHOTS=FOLDER set, the pages and boxes are saved there as PNG.
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QtTest>

#include "app/Application.h"
#include "app/Saveeditor.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// The rows of `image` (within `columns`, down to `lastRow`) that hold ink:
// a pixel much darker than the box's background.
QList<int> InkRows(const QImage& image, const QColor& background, int left, int right, int lastRow) {
    QList<int> rows;
    const int ground = qGray(background.rgb());
    for (int y = 0; y <= qMin(lastRow, image.height() - 1); ++y)
        for (int x = qMax(0, left); x <= qMin(right, image.width() - 1); ++x)
            if (ground - qGray(image.pixel(x, y)) > 96) {
                rows << y;
                break;
            }
    return rows;
}

QStyleOptionGroupBox TitleOption(const QGroupBox* box) {
    QStyleOptionGroupBox opt;
    opt.initFrom(box);
    opt.text = box->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = Qt::Alignment(box->alignment());
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    return opt;
}

}  // namespace

class GroupBoxTitleTest : public QObject {
    Q_OBJECT
private slots:
    void titlesDrawnWhole_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("player page") << 0;
        QTest::newRow("person page") << 2;
    }
    void titlesDrawnWhole() {
        QFETCH(int, page);
        if (runningUnderWine()) QCOMPARE(QGuiApplication::platformName(), QStringLiteral("windows"));
        auto w = OpenDemo();
        auto* pages = Find<QTabWidget>(w.get(), "PageControl");
        pages->setCurrentIndex(page);
        // Laid out without being shown (showing it would open the about box).
        w->resize(w->sizeHint());
        const QString shots = qEnvironmentVariable("VELMEDIT_SHOTS");
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            w->grab().save(QStringLiteral("%1/page%2.png").arg(shots).arg(page));
        }
        const QImage window = w->grab().toImage();
        int checked = 0;
        const QList<QGroupBox*> boxes = pages->widget(page)->findChildren<QGroupBox*>();
        for (QGroupBox* box : boxes) {
            if (box->title().isEmpty() || !box->isVisibleTo(w.get())) continue;
            const QStyleOptionGroupBox opt = TitleOption(box);
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
            const QFontMetrics fm(box->font());
            const int textWidth = fm.horizontalAdvance(box->title());
            const QColor ground = box->palette().color(box->backgroundRole());
            // The box as the window draws it, around it what the window draws.
            const QPoint at = box->mapTo(w.get(), QPoint(0, 0));
            const QImage drawn = window.copy(QRect(at, box->size()));

            // The same title drawn freely, in the same font, far from any edge.
            QImage alone(textWidth + 8, fm.height() * 3, QImage::Format_RGB32);
            alone.fill(ground);
            {
                QPainter p(&alone);
                p.setFont(box->font());
                p.setPen(box->palette().color(QPalette::WindowText));
                p.drawText(4, fm.height() + fm.ascent(), box->title());
            }
            const QList<int> aloneRows = InkRows(alone, ground, 0, alone.width() - 1, alone.height() - 1);
            // In the box: the title's columns, down to the label's bottom.
            const QList<int> rows = InkRows(drawn, ground, label.left(), label.left() + textWidth, label.bottom() + 4);
            const QString what = QStringLiteral("%1 \"%2\": label %3,%4 %5x%6, font height %7, ink rows %8..%9 "
                                                "(%10 rows; drawn freely %11 rows)")
                                     .arg(box->objectName(), box->title())
                                     .arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())
                                     .arg(QStringLiteral("%1 (ascent %2, descent %3, tight %4..%5, line %6)")
                                              .arg(fm.height()).arg(fm.ascent()).arg(fm.descent())
                                              .arg(fm.tightBoundingRect(box->title()).top())
                                              .arg(fm.tightBoundingRect(box->title()).bottom())
                                              .arg(fm.boundingRect(box->title()).height()))
                                     .arg(rows.isEmpty() ? -1 : rows.first()).arg(rows.isEmpty() ? -1 : rows.last())
                                     .arg(rows.isEmpty() ? 0 : rows.last() - rows.first() + 1)
                                     .arg(aloneRows.isEmpty() ? 0 : aloneRows.last() - aloneRows.first() + 1);
            qInfo("%s", qPrintable(what));
            if (!shots.isEmpty()) drawn.save(QStringLiteral("%1/page%2-%3.png").arg(shots).arg(page).arg(box->objectName()));
            QVERIFY2(!aloneRows.isEmpty() && !rows.isEmpty(), qPrintable(what));
            // Blank rows above the glyphs: nothing of them lies beyond the box's top.
            QVERIFY2(rows.first() >= 1, qPrintable(what));
            // As tall as drawn freely (a row of anti-aliasing either way).
            QVERIFY2(rows.last() - rows.first() + 1 >= aloneRows.last() - aloneRows.first(), qPrintable(what));
            ++checked;
        }
        QVERIFY(checked >= 3);
    }
};

int main(int argc, char** argv) {
    // The player's copy under Wine: the windows platform and its style.
    if (runningUnderWine()) qputenv("QT_QPA_PLATFORM", "windows");
    chooseFontEngine();
    QApplication app(argc, argv);
    configureApplication(app);
    GroupBoxTitleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "groupboxtitle_test.moc"
