// Pictures from outside the file dialog: pasted (Ctrl+V, 粘贴图片) and
// dropped on the picker, each through the checks a picture file meets; the
// number the import offers; the selection the picker opens with; the file
// dialog's formats. The bytes written into the archive are checked.
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "picker/ImportPic.h"
#include "picker/Pic.h"
#include "png_claim.h"
#include "portrait_colours.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"
#include "support/TestSupport.h"
#include "widgets/FsPath.h"

using namespace testing_support;

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

// A picture of the portrait's size and few colours: written as it is, so the
// slot's colours show which picture reached it.
QImage stripes(QColor a, QColor b) {
    QImage img(64, 80, QImage::Format_RGB32);
    img.fill(a);
    QPainter p(&img);
    for (int y = 0; y < 80; y += 8) p.fillRect(0, y, 64, 4, b);
    return img;
}

QByteArray pngOf(const QImage& img) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

QMimeData* mimeWith(const QString& format, const QByteArray& bytes) {
    auto* mime = new QMimeData;
    mime->setData(format, bytes);
    return mime;
}

// Clicks a button once the answering timer's handler has returned.
void clickLater(QWidget* root, const char* name) {
    QTimer::singleShot(0, Find<QPushButton>(root, name), &QPushButton::click);
}

QLabel* cellOf(TfrmPic* pic, int n) {
    return Find<QLabel>(pic, QStringLiteral("Image%1").arg(PortraitSlot(n) - pic->PageStart + 1).toLatin1().constData());
}

// The selection's mark: shown around the cell of `n`.
bool markedAround(TfrmPic* pic, QWidget* cell) {
    auto* mark = Find<QLabel>(pic, "Label_Selection");
    return !mark->isHidden() && mark->geometry().center() == cell->geometry().center() &&
           mark->width() > cell->width() && mark->height() > cell->height();
}

// What an import dialog showed.
struct Offer {
    bool opened = false;
    QString number;     // Edit_PicNumber
    QSize frame;        // the crop frame: the whole of a picture of the portrait's shape
};

}  // namespace

class PickerPasteTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString archivePath_;
    std::unique_ptr<PortraitArchive> archive_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    Bytes archiveBytes() const { return fixtures::ReadBytes(toFsPath(archivePath_)); }

    // Runs `start` with boxes answered; an import dialog that opens is read,
    // then written (`write`) or cancelled. A drop's dialogs come after it has
    // ended: then waits for an import or a message (`later`).
    void run(Offer& offer, const std::function<void()>& start, bool write, BoxLog* log = nullptr, bool later = false) {
        BoxAnswerer answerer;
        answerer.onDialog = [&](QWidget* w) {
            if (w->objectName() != "Form_ImportPic") return;
            auto* d = qobject_cast<QDialog*>(w);
            if (offer.opened) {  // still open after a write: it failed
                d->reject();
                return;
            }
            offer.opened = true;
            offer.number = Find<QLineEdit>(d, "Edit_PicNumber")->text();
            offer.frame = Find<CropView>(d, "View_Crop")->frame().size();
            if (write) clickLater(d, "Btn_WritePic");
            else d->reject();
        };
        start();
        if (later) QTRY_VERIFY(offer.opened || !answerer.log.texts.isEmpty());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        if (log) *log = answerer.log;
    }

    void drop(QWidget* target, const QMimeData& mime) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);  // never a move: the source keeps its file
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
    }

private slots:
    void initTestCase() {
        PrepareGameFolder();
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void init() {
        QVERIFY(dir_.isValid());
        QDir(path("grp")).removeRecursively();
        QVERIFY(QDir().mkpath(path("grp")));
        archivePath_ = path("grp/grpfaces.tnh");
        QVERIFY(fixtures::WriteBytes(toFsPath(archivePath_), Archive()));
        archive_ = PortraitArchive::Open(archivePath_);
        QVERIFY(archive_);
        QGuiApplication::clipboard()->clear();
    }
    void cleanup() {
        archive_.reset();
        QGuiApplication::clipboard()->clear();
    }

    // The clipboard's picture, however it is held and however it is pasted,
    // goes into the import with the selected portrait offered, and is written.
    void pasteImports_data() {
        QTest::addColumn<QString>("held");  // image: a decoded picture; png: its bytes; file: a file's address
        QTest::addColumn<QString>("how");   // button, ctrl+v on the picker, ctrl+v in the 转到 box
        for (const char* held : {"image", "png", "file"})
            for (const char* how : {"button", "ctrl+v", "ctrl+v in box"})
                QTest::addRow("%s, %s", held, how) << QString::fromLatin1(held) << QString::fromLatin1(how);
    }
    void pasteImports() {
        QFETCH(QString, held);
        QFETCH(QString, how);
        const QImage picture = stripes(Qt::darkGreen, Qt::yellow);
        if (held == "image") {
            QGuiApplication::clipboard()->setImage(picture);
        } else if (held == "png") {
            QGuiApplication::clipboard()->setMimeData(mimeWith("image/png", pngOf(picture)));
        } else {
            QVERIFY(picture.save(path("copied.png")));
            auto* mime = new QMimeData;
            mime->setUrls({QUrl::fromLocalFile(path("copied.png"))});
            mime->setText(path("copied.png"));  // as file managers add
            QGuiApplication::clipboard()->setMimeData(mime);
        }
        TfrmPic pic(archive_.get());
        pic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pic));
        pic.selectPortrait(767);
        auto* box = Find<QLineEdit>(&pic, "Edit1");
        Offer offer;
        run(offer,
            [&] {
                if (how == "button") Find<QPushButton>(&pic, "Btn_PastePic")->click();
                else if (how == "ctrl+v") QTest::keyClick(&pic, Qt::Key_V, Qt::ControlModifier);
                else QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
            },
            true);
        QVERIFY(offer.opened);
        QCOMPARE(offer.number, QStringLiteral("767"));
        QCOMPARE(offer.frame, QSize(64, 80));
        QCOMPARE(slotColours(archiveBytes(), 767), picture);
        QCOMPARE(box->text(), QStringLiteral("767"));  // the box keeps the number, no pasted text
        QVERIFY(markedAround(&pic, cellOf(&pic, 767)));
        QCOMPARE(shownPixmap(cellOf(&pic, 767)), picture);
    }

    // Plain text on the clipboard: Ctrl+V in the 转到 box pastes it there, as
    // before; elsewhere it is no picture and the player is told.
    void textIsPastedIntoTheBox() {
        QGuiApplication::clipboard()->setText(QStringLiteral("131"));
        TfrmPic pic(archive_.get());
        pic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pic));
        auto* box = Find<QLineEdit>(&pic, "Edit1");
        BoxLog log;
        Offer inBox, outside;
        run(inBox, [&] { QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier); }, false, &log);
        QVERIFY(!inBox.opened);
        QCOMPARE(log.texts, QStringList());
        QCOMPARE(box->text(), QStringLiteral("131"));
        run(outside, [&] { Find<QPushButton>(&pic, "Btn_PastePic")->click(); }, false, &log);
        QVERIFY(!outside.opened);
        QCOMPARE(log.texts, QStringList{QStringLiteral("剪贴板中没有图片。\n\n请先复制一张图片或一个图片文件，再粘贴。")});
    }

    // A drop of a picture file, of a picture's bytes, of a decoded picture:
    // the same import; dropped on a cell, it reaches the picker.
    void dropImports_data() {
        QTest::addColumn<QString>("held");
        QTest::newRow("file") << "file";
        QTest::newRow("png bytes") << "png";
        QTest::newRow("jpeg bytes beside a remote address") << "jpeg";
        QTest::newRow("decoded picture") << "image";
    }
    void dropImports() {
        QFETCH(QString, held);
        QImage picture = stripes(Qt::red, Qt::blue);
        QMimeData mime;
        if (held == "file") {
            QVERIFY(picture.save(path("dropped.bmp")));
            mime.setUrls({QUrl::fromLocalFile(path("dropped.bmp"))});
        } else if (held == "png") {
            mime.setData("image/png", pngOf(picture));
        } else if (held == "jpeg") {
            // As a browser drags a picture: its address and its bytes.
            picture = QImage(64, 80, QImage::Format_RGB32);
            picture.fill(Qt::white);
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(picture.save(&buffer, "JPEG", 100));
            mime.setUrls({QUrl("https://example.com/face.jpg")});
            mime.setData("image/jpeg", jpeg);
        } else {
            mime.setImageData(picture);
        }
        TfrmPic pic(archive_.get());
        pic.setPortraitUsers({{0, {QStringLiteral("曹操")}}, {1, {QStringLiteral("曹丕")}}});
        Offer offer;
        run(offer, [&] { drop(cellOf(&pic, 5), mime); }, true, nullptr, true);
        QVERIFY(offer.opened);
        // Nothing selected: the first portrait no person uses.
        QCOMPARE(offer.number, QStringLiteral("2"));
        QCOMPARE(offer.frame, QSize(64, 80));
        QCOMPARE(slotColours(archiveBytes(), 2), picture);
        QCOMPARE(Find<QLineEdit>(&pic, "Edit1")->text(), QStringLiteral("2"));
    }

    // Nothing usable, too large a picture, an address on the net: the player
    // is told, no import opens and no byte of the archive changes.
    void refusals_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("told");  // the message's start
        const QString nothingPasted = QStringLiteral("剪贴板中没有图片。");
        const QString nothingDropped = QStringLiteral("拖入的内容中没有图片，也没有图片文件。");
        const QString tooLarge = QStringLiteral("图片大于 8000 × 8000 像素，不能导入：\n");
        const QString remote = QStringLiteral("编辑器不从网上下载图片：\nhttps://example.com/face.png\n");
        for (const char* carrier : {"paste", "drop"}) {
            const bool pasted = QByteArray(carrier) == "paste";
            QTest::addRow("%s: empty", carrier) << QStringLiteral("%1 empty").arg(carrier) << (pasted ? nothingPasted : nothingDropped);
            QTest::addRow("%s: text", carrier) << QStringLiteral("%1 text").arg(carrier) << (pasted ? nothingPasted : nothingDropped);
            QTest::addRow("%s: png claiming 60000 x 60000", carrier)
                << QStringLiteral("%1 claim").arg(carrier)
                << tooLarge + (pasted ? QStringLiteral("剪贴板中的图片") : QStringLiteral("拖入的图片"));
            QTest::addRow("%s: file claiming 60000 x 60000", carrier) << QStringLiteral("%1 claimfile").arg(carrier) << tooLarge;
            QTest::addRow("%s: decoded, 8001 wide", carrier)
                << QStringLiteral("%1 wide").arg(carrier)
                << tooLarge + (pasted ? QStringLiteral("剪贴板中的图片") : QStringLiteral("拖入的图片"));
            QTest::addRow("%s: damaged bytes", carrier) << QStringLiteral("%1 damaged").arg(carrier) << QString();
            QTest::addRow("%s: remote address", carrier) << QStringLiteral("%1 remote").arg(carrier) << remote;
            QTest::addRow("%s: remote address as text", carrier) << QStringLiteral("%1 remotetext").arg(carrier) << remote;
        }
    }
    void refusals() {
        QFETCH(QString, content);
        QFETCH(QString, told);
        const QString carrier = content.section(' ', 0, 0), kind = content.section(' ', 1);
        QFile claim(path("claim.png"));
        QVERIFY(claim.open(QIODevice::WriteOnly));
        claim.write(pngClaiming(60000, 60000));
        claim.close();
        auto* mime = new QMimeData;
        if (kind == "text") mime->setText(QStringLiteral("曹操"));
        else if (kind == "claim") mime->setData("image/png", pngClaiming(60000, 60000));
        else if (kind == "claimfile") mime->setUrls({QUrl::fromLocalFile(path("claim.png"))});
        else if (kind == "wide") mime->setImageData(QImage(8001, 2, QImage::Format_RGB32));
        else if (kind == "damaged") mime->setData("image/png", QByteArray("\x89PNG\r\n\x1a\n not a picture"));
        else if (kind == "remote") mime->setUrls({QUrl("https://example.com/face.png")});
        else if (kind == "remotetext") mime->setText(QStringLiteral(" https://example.com/face.png\n"));
        std::unique_ptr<QMimeData> dropped;
        if (carrier == "paste") QGuiApplication::clipboard()->setMimeData(mime);
        else dropped.reset(mime);

        TfrmPic pic(archive_.get());
        pic.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pic));
        BoxLog log;
        Offer offer;
        run(offer,
            [&] {
                if (carrier == "paste") QTest::keyClick(&pic, Qt::Key_V, Qt::ControlModifier);
                else drop(&pic, *dropped);
            },
            false, &log, carrier == "drop");
        QVERIFY(!offer.opened);
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].startsWith(told), qPrintable(log.texts[0]));
        QCOMPARE(archiveBytes(), Archive());
    }

    // Offered: the selected portrait when no person uses it, else the first
    // one no person uses; never a gap number nor the last one.
    void importOffers_data() {
        QTest::addColumn<QString>("selected");  // the 转到 box
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<QString>("offered");
        QTest::newRow("selected, unused") << "131" << QList<int>{0, 1} << "131";
        QTest::newRow("selected, used") << "131" << QList<int>{131} << "0";
        QTest::newRow("selected and the first ones used") << "5" << QList<int>{0, 1, 5, 3} << "2";
        QTest::newRow("a gap") << "130" << QList<int>{} << "0";
        QTest::newRow("the last one") << "1594" << QList<int>{} << "0";
        QTest::newRow("past the last") << "1600" << QList<int>{0} << "1";
        QTest::newRow("nothing selected") << "" << QList<int>{0, 2} << "1";
        QTest::newRow("no number") << "abc" << QList<int>{} << "0";
        QTest::newRow("leading number") << "767 " << QList<int>{} << "767";
        QTest::newRow("first free past gaps") << "" << [] {
            QList<int> used;
            for (int n = 0; n <= 129; ++n) used << n;
            return used;
        }() << "131";
    }
    void importOffers() {
        QFETCH(QString, selected);
        QFETCH(QList<int>, used);
        QFETCH(QString, offered);
        QGuiApplication::clipboard()->setImage(stripes(Qt::black, Qt::white));
        TfrmPic pic(archive_.get());
        QMap<int, QStringList> users;
        for (int n : used) users[n] << QStringLiteral("武将%1").arg(n);
        pic.setPortraitUsers(users);
        Find<QLineEdit>(&pic, "Edit1")->setText(selected);
        Offer offer;
        run(offer, [&] { Find<QPushButton>(&pic, "Btn_PastePic")->click(); }, false);
        QVERIFY(offer.opened);
        QCOMPARE(offer.number, offered);
        QCOMPARE(pic.importNumber(), offered.toInt());
        QCOMPARE(archiveBytes(), Archive());
    }

    // The picker opens where it is told, with that portrait selected; the
    // mark follows the 转到 box and the page, and a click still chooses.
    void selectionFollowsTheBox() {
        TfrmPic pic(archive_.get());
        auto* box = Find<QLineEdit>(&pic, "Edit1");
        auto* mark = Find<QLabel>(&pic, "Label_Selection");
        QVERIFY(mark->isHidden());
        // Beneath the cells and the hover frame.
        const QObjectList& siblings = mark->parent()->children();
        QVERIFY(siblings.indexOf(mark) < siblings.indexOf(Find<QLabel>(&pic, "Label23")));
        QVERIFY(siblings.indexOf(mark) < siblings.indexOf(Find<QLabel>(&pic, "Image1")));

        struct Row {
            int face;
            QString box;
            int pageStart;
        };
        const Row rows[] = {
            {767, "767", 714}, {130, "131", 126},  // a gap: the picture it shows
            {0, "0", 0},       {1593, "1593", 1533}, {2000, "1594", 1533},  // above the last: the last one
        };
        for (const Row& r : rows) {
            pic.selectPortrait(r.face);
            QCOMPARE(box->text(), r.box);
            QCOMPARE(pic.PageStart, r.pageStart);
            QWidget* cell = r.box == "1594" ? Find<QWidget>(&pic, "imgEgg") : cellOf(&pic, r.box.toInt());
            QVERIFY2(markedAround(&pic, cell), qPrintable(r.box));
        }
        pic.selectPortrait(767);
        // Typing another number on the page moves the mark; one off the page hides it until GO.
        box->setText("770");
        QVERIFY(markedAround(&pic, cellOf(&pic, 770)));
        box->setText("5");
        QVERIFY(mark->isHidden());
        Find<QPushButton>(&pic, "Button1")->click();
        QCOMPARE(pic.PageStart, 0);
        QVERIFY(markedAround(&pic, cellOf(&pic, 5)));
        Find<QPushButton>(&pic, "Button4")->click();
        QVERIFY(mark->isHidden());
        Find<QPushButton>(&pic, "Button3")->click();
        QVERIFY(markedAround(&pic, cellOf(&pic, 5)));
        box->clear();
        QVERIFY(mark->isHidden());
        // 只看未使用的 hides a used cell, and its mark with it.
        pic.setPortraitUsers({{5, {QStringLiteral("曹操")}}});
        box->setText("5");
        Find<QCheckBox>(&pic, "CB_UnusedOnly")->setChecked(true);
        QVERIFY(mark->isHidden());
        Find<QCheckBox>(&pic, "CB_UnusedOnly")->setChecked(false);
        QVERIFY(markedAround(&pic, cellOf(&pic, 5)));
        // A click chooses and closes, as ever.
        pic.selectPortrait(767);
        QTimer::singleShot(0, &pic, [&] { QTest::mouseClick(cellOf(&pic, 770), Qt::LeftButton); });
        QCOMPARE(pic.exec(), int(QDialog::Accepted));
        QCOMPARE(pic.ChosenSlot, PortraitSlot(770));
    }

    // Without an archive nothing moves: a cell still names its slot.
    void selectionWithoutArchive() {
        TfrmPic pic(nullptr);
        pic.selectPortrait(767);
        QCOMPARE(pic.PageStart, 0);
        QCOMPARE(Find<QLineEdit>(&pic, "Edit1")->text(), QStringLiteral("767"));
        QVERIFY(Find<QLabel>(&pic, "Label_Selection")->isHidden());
        QVERIFY(!Find<QPushButton>(&pic, "Btn_PastePic")->isEnabled());
    }

    // The file dialog lists every format the program reads.
    void fileDialogListsEveryReadableFormat() {
        TfrmPic pic(archive_.get());
        QStringList filters;
        BoxAnswerer answerer;
        answerer.onDialog = [&](QWidget* w) {
            if (auto* fd = qobject_cast<QFileDialog*>(w); fd && w->objectName() == "OpenPicDialog") {
                filters = fd->nameFilters();
                fd->reject();
            }
        };
        pic.Btn_ImportPicClick();
        QCOMPARE(filters.size(), 2);
        QVERIFY2(filters[0].startsWith(QStringLiteral("图片 (*.png *.jpg *.jpeg *.bmp *.gif")), qPrintable(filters[0]));
        QCOMPARE(filters[1], QStringLiteral("所有文件 (*)"));
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            QVERIFY2(filters[0].contains(QStringLiteral("*.%1").arg(QString::fromLatin1(format).toLower())), format.constData());
    }

    // Every command of the strip fits in it, on two rows, each wide enough
    // for its caption and none over another.
    void theStripHoldsEveryCommand() {
        TfrmPic pic(archive_.get());
        auto* strip = Find<QWidget>(&pic, "Panel2");
        QCOMPARE(strip->geometry(), QRect(0, 358, 513, pic.height() - 358));
        QCOMPARE(Find<QPushButton>(&pic, "Btn_PastePic")->text(), QStringLiteral("粘贴图片"));
        QList<QWidget*> controls;
        for (const char* name : {"Btn_ImportPic", "Btn_PastePic", "Btn_RestorePic", "Btn_RestoreAll", "Btn_ExportPic",
                                 "Btn_ExportAll"}) {
            auto* b = Find<QPushButton>(&pic, name);
            QCOMPARE(b->parentWidget(), strip);
            QVERIFY2(b->width() >= b->sizeHint().width(), name);
            controls << b;
        }
        controls << Find<QCheckBox>(&pic, "CB_UnusedOnly");
        for (QWidget* c : controls) {
            QVERIFY2(strip->rect().contains(c->geometry()), qPrintable(c->objectName()));
            for (QWidget* other : controls)
                if (other != c) QVERIFY2(!c->geometry().intersects(other->geometry()), qPrintable(c->objectName()));
        }
        QVERIFY(Find<QCheckBox>(&pic, "CB_UnusedOnly")->width() >= Find<QCheckBox>(&pic, "CB_UnusedOnly")->sizeHint().width());
    }

private:
    static QImage shownPixmap(QLabel* label) { return label->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }
};

QTEST_MAIN(PickerPasteTest)
#include "pickerpaste_test.moc"
