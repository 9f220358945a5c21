// Drawing portraits out of the archive, and the portrait picker: paging, GO,
// the last page and its built-in picture, choosing, hovering, no archive.
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "picker/Pic.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

// Looks up grid cell k (1 to 21) by its object name; only Label1 to Label21 are numbers, since
// Label22 is the GO caption and Label23 the hover frame.
QLabel* cell(QWidget* pic, int k) { return Find<QLabel>(pic, QStringLiteral("Image%1").arg(k).toLatin1()); }
QLabel* number(QWidget* pic, int k) { return Find<QLabel>(pic, QStringLiteral("Label%1").arg(k).toLatin1()); }
void press(QWidget* pic, const char* button) { Find<QPushButton>(pic, button)->click(); }

// Types the text into Edit1 and presses Button1, the GO button, so the picker parses the text
// itself.
void go(QWidget* pic, const QString& text) {
    Find<QLineEdit>(pic, "Edit1")->setText(text);
    press(pic, "Button1");
}

// A synthetic move at local point (10, 10) with no buttons held, sent straight to the widget, so
// no real cursor has to move; it reaches the widget's handlers only when the picker has been
// shown.
void moveMouseOver(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), w->mapToGlobal(QPointF(10, 10)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Portrait n drawn straight from the archive's bytes: index bytes row by row,
// colours blue, green, red from the slot's palette, the fourth byte unused.
QImage expectedPortrait(const std::vector<std::uint8_t>& archive, int n) {
    // The index bytes come first, 64 × 80 = 5120 of them, so the palette starts at offset 5120
    // within the slot, with 4 bytes per entry.
    const size_t at = size_t(portraitOffset(PortraitSlot(n)));
    QImage img(64, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 64; ++x) {
            // Each index byte picks a 4-byte palette entry, whose bytes are read in reverse as
            // red, green, blue.
            const size_t p = at + 5120 + 4 * size_t(archive[at + size_t(64 * y + x)]);
            img.setPixel(x, y, qRgb(archive[p + 2], archive[p + 1], archive[p]));
        }
    return img;
}

// Converted to RGB32 so that it compares equal to expectedPortrait's image, whatever format the
// pixmap holds.
QImage shownImage(const QLabel* label) { return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

class PickerTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // The built archive's bytes, kept for drawing expected portraits and for making altered
    // copies.
    std::vector<std::uint8_t> bytes_;
    // Opened once in initTestCase and shared by every test that needs the full archive.
    std::unique_ptr<PortraitArchive> archive_;

    // Files go into dir_, which QTemporaryDir removes when the test object is destroyed.
    QString writeArchive(const QString& name, const std::vector<std::uint8_t>& bytes) {
        const QString path = dir_.path() + '/' + name;
        fixtures::WriteBytes(ToPath(path), bytes);
        return path;
    }

private slots:
    void initTestCase() {
        bytes_ = fixtures::BuildPortraitArchive();
        // The archive ends exactly at the offset of the first slot past the last, so it holds
        // every slot and nothing more.
        QCOMPARE(bytes_.size(), size_t(portraitOffset(kPortraitSlots)));
        archive_ = PortraitArchive::Open(writeArchive("grpfaces.tnh", bytes_));
        QVERIFY(archive_);
    }

    // ---- drawing ------------------------------------------------------------

    void drawPortrait_data() {
        QTest::addColumn<int>("n");
        // Numbers at the two ends and around 130, where the slot of a number and the number itself
        // start to differ.
        for (int n : {0, 129, 130, 131, 678, 767, 1593, 1594}) QTest::addRow("%d", n) << n;
    }
    void drawPortrait() {
        QFETCH(int, n);
        QLabel label;
        // DrawPortrait reports success; its result is checked against the archive's raw bytes.
        QVERIFY(DrawPortrait(archive_.get(), n, &label));
        QCOMPARE(label.pixmap().size(), QSize(64, 80));  // not stretched to the control
        QCOMPARE(shownImage(&label), expectedPortrait(bytes_, n));
    }

    // The fourth byte of a palette entry carries no colour (nor transparency).
    void fourthPaletteByteIgnored() {
        std::vector<std::uint8_t> marked = bytes_;
        const size_t palette = size_t(portraitOffset(PortraitSlot(131))) + 5120;
        // Every one of the 256 entries of slot 131's palette gets a different fourth byte (i * 37
        // + 1, never zero for i < 256), so any use of it as colour or alpha would change the
        // image.
        for (size_t i = 0; i < 256; ++i) marked[palette + 4 * i + 3] = std::uint8_t(i * 37 + 1);
        const auto archive = PortraitArchive::Open(writeArchive("marked.tnh", marked));
        QVERIFY(archive);
        const QImage img = archive->Portrait(131);
        QCOMPARE(img.convertToFormat(QImage::Format_RGB32), expectedPortrait(bytes_, 131));
        QVERIFY(!img.hasAlphaChannel());
        // Pixel alpha stays opaque even though the fourth byte was made nonzero.
        QCOMPARE(qAlpha(img.pixel(0, 0)), 255);
    }

    // A portrait whose bytes lie beyond the end of the archive is not drawn,
    // and the control keeps what it showed; one wholly inside still is.
    void portraitBeyondTheEnd() {
        // Slot 10 needs 5120 index bytes plus 1024 palette bytes, 6144 in all, but only 6000
        // follow its offset.
        const std::vector<std::uint8_t> shortFile(bytes_.begin(), bytes_.begin() + portraitOffset(10) + 6000);
        const auto archive = PortraitArchive::Open(writeArchive("short.tnh", shortFile));
        QVERIFY(archive);
        QLabel label;
        QPixmap before(64, 80);
        before.fill(Qt::red);
        label.setPixmap(before);
        QVERIFY(!DrawPortrait(archive.get(), 10, &label));
        QVERIFY(!DrawPortrait(archive.get(), 1594, &label));
        // Both failed draws left the red pixmap in place.
        QCOMPARE(label.pixmap().toImage(), before.toImage());
        QVERIFY(DrawPortrait(archive.get(), 9, &label));
        QCOMPARE(shownImage(&label), expectedPortrait(bytes_, 9));
    }

    void noArchive() {
        // An empty path and a missing file both give no archive.
        QVERIFY(!PortraitArchive::Open(QString()));
        QVERIFY(!PortraitArchive::Open(dir_.path() + "/missing.tnh"));
        QLabel label(QStringLiteral("keep"));
        // With no archive, drawing fails and the label keeps its text.
        QVERIFY(!DrawPortrait(nullptr, 5, &label));
        QCOMPARE(label.text(), QStringLiteral("keep"));
    }

    // ---- the picker ---------------------------------------------------------

    void layout() {
        TfrmPic pic(archive_.get());
        // The archive's own commands take a strip of two rows below the grid's panel.
        QCOMPARE(pic.size(), QSize(513, 358 + 64));
        QVERIFY(pic.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Find<QWidget>(&pic, "Panel1")->geometry(), QRect(0, 0, 513, 358));
        // Columns step by 72 pixels; the row tops are not evenly spaced, and each number sits 85
        // pixels below its row's top.
        const int lefts[] = {8, 80, 152, 224, 296, 368, 440}, tops[] = {8, 112, 224}, numberTops[] = {93, 197, 309};
        for (int k = 1; k <= 21; ++k) {
            QCOMPARE(cell(&pic, k)->geometry(), QRect(lefts[(k - 1) % 7], tops[(k - 1) / 7], 64, 80));
            QCOMPARE(number(&pic, k)->y(), numberTops[(k - 1) / 7]);
        }
        // The hover frame is 10 pixels larger than a cell both ways, so it rings a cell with 5
        // pixels on each side.
        auto* frame = Find<QLabel>(&pic, "Label23");
        QCOMPARE(frame->size(), QSize(74, 90));
        QVERIFY(frame->isHidden());
        // Beneath the cells.
        const QObjectList& siblings = frame->parent()->children();
        // Earlier siblings are painted first, so the frame lies under the cells.
        QVERIFY(siblings.indexOf(frame) < siblings.indexOf(cell(&pic, 1)));
        auto* egg = Find<QLabel>(&pic, "imgEgg");
        QVERIFY(egg->isHidden());
        QCOMPARE(egg->pixmap().size(), QSize(64, 80));
        const QStringList captions{"GO", "取消", "上一页", "下一页", "首页", "尾页", "新武将"};
        for (int b = 1; b <= 7; ++b)
            QCOMPARE(Find<QPushButton>(&pic, QStringLiteral("Button%1").arg(b).toLatin1())->text(), captions[b - 1]);
        QCOMPARE(Find<QLabel>(&pic, "Label22")->text(), QStringLiteral("转到"));
        // -1 means nothing chosen yet.
        QCOMPARE(pic.ChosenSlot, -1);
    }

    void firstPage() {
        TfrmPic pic(archive_.get());
        QCOMPARE(pic.PageStart, 0);
        for (int k = 1; k <= 21; ++k) {
            QCOMPARE(number(&pic, k)->text(), QString::number(k - 1));
            QCOMPARE(shownImage(cell(&pic, k)), expectedPortrait(bytes_, k - 1));
        }
    }

    // Button presses in order, then the page shown.
    void paging_data() {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("pageStart");
        // Pages are 21 slots long; PageStart is a slot, not a portrait number.
        QTest::newRow("下一页") << QStringList{"Button4"} << 21;
        // Going back from the first page stays at 0.
        QTest::newRow("上一页 on the first page") << QStringList{"Button3"} << 0;
        QTest::newRow("下一页, 上一页") << QStringList{"Button4", "Button4", "Button3"} << 21;
        QTest::newRow("尾页") << QStringList{"Button6"} << 1533;
        // The last page starts at 1533 (73 × 21), and 下一页 there does nothing.
        QTest::newRow("下一页 on the last page") << QStringList{"Button6", "Button4"} << 1533;
        // 1533 − 21 = 1512.
        QTest::newRow("上一页 from the last page") << QStringList{"Button6", "Button3"} << 1512;
        QTest::newRow("1512, 下一页") << QStringList{"Button6", "Button3", "Button4"} << 1533;
        // 新武将 jumps straight to the page starting at slot 714.
        QTest::newRow("新武将") << QStringList{"Button7"} << 714;
        QTest::newRow("首页") << QStringList{"Button6", "Button5"} << 0;
    }
    void paging() {
        QFETCH(QStringList, buttons);
        QFETCH(int, pageStart);
        TfrmPic pic(archive_.get());
        for (const QString& b : buttons) press(&pic, b.toLatin1());
        QCOMPARE(pic.PageStart, pageStart);
        // The first cell's label is the portrait number of the page's first slot, not the slot
        // itself.
        QCOMPARE(number(&pic, 1)->text(), QString::number(PortraitNumber(pageStart)));
        QCOMPARE(shownImage(cell(&pic, 1)), expectedPortrait(bytes_, PortraitNumber(pageStart)));
    }

    // GO from page 21: the page holding the typed number's slot, or nothing.
    void goToNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageStart");
        QTest::newRow("131") << "131" << 126;
        QTest::newRow("130 (a gap)") << "130" << 126;
        QTest::newRow("767") << "767" << 714;
        QTest::newRow("1593") << "1593" << 1533;
        // Rejected numbers leave the picker on the page it was on, 21, rather than moving.
        QTest::newRow("1594: nothing") << "1594" << 21;
        QTest::newRow("9999: nothing") << "9999" << 21;
        QTest::newRow("huge: nothing") << "99999999999999" << 21;
        QTest::newRow("negative: nothing") << "-5" << 21;
        // Only the leading digits count, and a leading plus sign is accepted.
        QTest::newRow("leading number") << "131abc" << 126;
        QTest::newRow("plus sign") << "+200" << 189;
        // Text with no number, or none at all, is taken as 0 and goes to the first page.
        QTest::newRow("no number: 0") << "abc" << 0;
        QTest::newRow("empty: 0") << "" << 0;
    }
    void goToNumber() {
        QFETCH(QString, text);
        QFETCH(int, pageStart);
        TfrmPic pic(archive_.get());
        press(&pic, "Button4");
        go(&pic, text);
        QCOMPARE(pic.PageStart, pageStart);
    }

    void goShowsNumbersAcrossGaps() {
        TfrmPic pic(archive_.get());
        go(&pic, "131");
        QCOMPARE(number(&pic, 1)->text(), QStringLiteral("126"));
        QCOMPARE(number(&pic, 4)->text(), QStringLiteral("129"));
        // Cell 5 holds slot 130, and number 130 is skipped, so it shows 131.
        QCOMPARE(number(&pic, 5)->text(), QStringLiteral("131"));  // slot 130
        QCOMPARE(number(&pic, 7)->text(), QStringLiteral("134"));  // 133 is a gap too
        QCOMPARE(shownImage(cell(&pic, 5)), expectedPortrait(bytes_, 131));
    }

    void lastPage() {
        TfrmPic pic(archive_.get());
        // isVisible needs a shown window; without show() every child would read as not visible.
        pic.show();
        press(&pic, "Button6");
        auto* egg = Find<QLabel>(&pic, "imgEgg");
        for (int k = 1; k <= 8; ++k) {
            QVERIFY(cell(&pic, k)->isVisible());
            // The last page has 8 portraits, slots 1533 to 1540, numbered 1586 to 1593.
            QCOMPARE(number(&pic, k)->text(), QString::number(1585 + k));
        }
        QVERIFY(egg->isVisible());
        // The built-in picture takes the place of cell 9, whose number is hidden.
        QCOMPARE(egg->pos(), cell(&pic, 9)->pos());
        QVERIFY(number(&pic, 9)->isHidden());
        for (int k = 10; k <= 21; ++k) {
            QVERIFY(cell(&pic, k)->isHidden());
            QVERIFY(number(&pic, k)->isHidden());
        }
        // Leaving the last page brings every cell back and puts the picture away.
        press(&pic, "Button5");
        QVERIFY(egg->isHidden());
        for (int k = 1; k <= 21; ++k) {
            QVERIFY(cell(&pic, k)->isVisible());
            QVERIFY(number(&pic, k)->isVisible());
        }
    }

    // The built-in picture has no number to choose: a protest, the picker stays.
    void eggProtests() {
        TfrmPic pic(archive_.get());
        pic.show();
        press(&pic, "Button6");
        // Made after paging, so the log holds only the box raised by the click.
        BoxAnswerer answerer;
        QTest::mouseClick(Find<QLabel>(&pic, "imgEgg"), Qt::LeftButton);
        QCOMPARE(answerer.log.texts, QStringList{QStringLiteral("不要点了！没看到我没有编号吗？")});
        QCOMPARE(answerer.log.titles, QStringList{QStringLiteral("抗议")});
        QVERIFY(pic.isVisible());
        QCOMPARE(pic.ChosenSlot, -1);
        // The protest neither closes the picker, sets a choice nor changes the page.
        QCOMPARE(pic.PageStart, 1533);
    }

    void chooseCell_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("slot");
        QTest::newRow("first page, cell 1") << "" << 1 << 0;
        QTest::newRow("first page, cell 21") << "" << 21 << 20;
        QTest::newRow("新武将, cell 1") << "Button7" << 1 << 714;
        // Cell 8 of the last page is slot 1533 + 7 = 1540.
        QTest::newRow("last page, cell 8") << "Button6" << 8 << 1540;
    }
    void chooseCell() {
        QFETCH(QString, button);
        QFETCH(int, cell);
        QFETCH(int, slot);
        TfrmPic pic(archive_.get());
        if (!button.isEmpty()) press(&pic, button.toLatin1());
        // exec blocks in its own event loop, so the click is queued to run inside it; ::cell is
        // needed because the local int cell hides the helper.
        QTimer::singleShot(0, &pic, [&] { QTest::mouseClick(::cell(&pic, cell), Qt::LeftButton); });
        QCOMPARE(pic.exec(), int(QDialog::Accepted));
        QCOMPARE(pic.ChosenSlot, slot);
        // The chosen slot maps back to the number the clicked cell displayed.
        QCOMPARE(PortraitNumber(pic.ChosenSlot), number(&pic, cell)->text().toInt());
    }

    void cancelOrClose_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("取消") << "cancel";
        QTest::newRow("window system") << "close";
        QTest::newRow("Esc") << "esc";
    }
    void cancelOrClose() {
        QFETCH(QString, how);
        TfrmPic pic(archive_.get());
        // Each of the three ways runs inside exec's loop, and each must reject with no choice
        // made.
        QTimer::singleShot(0, &pic, [&] {
            if (how == "cancel") press(&pic, "Button2");
            else if (how == "esc") QTest::keyClick(&pic, Qt::Key_Escape);
            else pic.close();
        });
        QCOMPARE(pic.exec(), int(QDialog::Rejected));
        QCOMPARE(pic.ChosenSlot, -1);
    }

    void hoverFrame() {
        TfrmPic pic(archive_.get());
        pic.show();
        auto* frame = Find<QLabel>(&pic, "Label23");
        moveMouseOver(cell(&pic, 10));
        QVERIFY(frame->isVisible());
        // Frame offset by (5, 5) so it centres on the 64 × 80 cell.
        QCOMPARE(frame->pos(), cell(&pic, 10)->pos() - QPoint(5, 5));
        moveMouseOver(frame);
        // Moving onto the frame itself puts it away, though it lies beneath the cells.
        QVERIFY(frame->isHidden());
        moveMouseOver(cell(&pic, 3));
        press(&pic, "Button4");  // paging puts it away
        QVERIFY(frame->isHidden());
        press(&pic, "Button6");
        moveMouseOver(Find<QLabel>(&pic, "imgEgg"));
        // The built-in picture gets the frame too, at cell 9's position.
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->pos(), cell(&pic, 9)->pos() - QPoint(5, 5));
    }

    // Without an archive nothing is drawn, yet a cell still names its slot.
    void withoutArchive() {
        TfrmPic pic(nullptr);
        for (int k = 1; k <= 21; ++k) {
            QVERIFY(cell(&pic, k)->pixmap().isNull());
            // Without an archive every label reads 0.
            QCOMPARE(number(&pic, k)->text(), QStringLiteral("0"));
        }
        QTimer::singleShot(0, &pic, [&] { QTest::mouseClick(cell(&pic, 7), Qt::LeftButton); });
        QCOMPARE(pic.exec(), int(QDialog::Accepted));
        // Clicking cell 7 of page 0 still gives slot 6, page start plus cell index minus one,
        // whatever the labels read.
        QCOMPARE(pic.ChosenSlot, 6);
    }
};

// QTEST_MAIN creates the QApplication that the widgets, dialogs and events need.
QTEST_MAIN(PickerTest)
#include "picker_test.moc"
