// The picker's archive commands through their controls: a picture imported
// with a crop, the used-portrait question, refusals, restore, export of one
// portrait and of all with 取消. The bytes of the archive are checked.
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include "picture_files.h"
#include "portrait_colours.h"
#include "widgets/FsPath.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "app/Saveeditor.h"
#include "document/SaveDocument.h"
#include "pages/PersonPage.h"
#include "picker/ImportPic.h"
#include "picker/Pic.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"
#include "portraits/core/PortraitWrite.h"
#include "support/FaultyFileOps.h"
#include "support/TestSupport.h"

using namespace testing_support;

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

QImage filled(QColor c, int w = 64, int h = 80) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

QImage rgb(const QImage& img) { return img.convertToFormat(QImage::Format_RGB32); }
QImage shown(QWidget* root, const char* name) { return rgb(Find<QLabel>(root, name)->pixmap().toImage()); }

// Answers a file dialog with `path`, choosing `filter` when given. Typed
// into the name box: selectFile() leaves the box alone while it has the
// focus, which depends on when the window became active.
void chooseFile(QWidget* w, const QString& path, const QString& filter = {}) {
    auto* fd = qobject_cast<QFileDialog*>(w);
    QVERIFY(fd);
    if (!filter.isEmpty()) fd->selectNameFilter(filter);
    Find<QLineEdit>(fd, "fileNameEdit")->setText(path);
    QMetaObject::invokeMethod(fd, "accept");
}

// Clicks a button once the answering timer's handler has returned: a box the
// click opens can then be answered by the next tick.
void clickLater(QWidget* root, const char* name) {
    QTimer::singleShot(0, Find<QPushButton>(root, name), &QPushButton::click);
}

}  // namespace

class PickerImportTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString archivePath_;
    std::unique_ptr<PortraitArchive> archive_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    Bytes archiveBytes() const { return fixtures::ReadBytes(toFsPath(archivePath_)); }

    // Imports `picture` through 导入图片…: the file dialog is answered, then
    // `act` works the import dialog (once); questions get `answer`.
    BoxLog import(TfrmPic& pic, const QString& picture, const std::function<void(QDialog*)>& act,
                  QMessageBox::StandardButton answer = QMessageBox::Yes) {
        BoxAnswerer answerer(answer);
        bool acted = false;
        answerer.onDialog = [&](QWidget* w) {
            if (w->objectName() == "OpenPicDialog") {
                chooseFile(w, picture);
            } else if (w->objectName() == "Form_ImportPic") {
                auto* d = qobject_cast<QDialog*>(w);
                if (acted) {  // still open after what the test did: leave it
                    d->reject();
                    return;
                }
                acted = true;
                act(d);
            }
        };
        pic.Btn_ImportPicClick();
        return answerer.log;
    }

private slots:
    // The tests fill in Qt's own file dialog; Windows would show its own.
    void initTestCase() { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs); }

    void init() {
        QVERIFY(dir_.isValid());
        QDir(path("grp")).removeRecursively();
        QVERIFY(QDir().mkpath(path("grp")));
        archivePath_ = path("grp/grpfaces.tnh");
        QVERIFY(fixtures::WriteBytes(toFsPath(archivePath_), Archive()));
        archive_ = PortraitArchive::Open(archivePath_);
        QVERIFY(archive_);
    }
    void cleanup() { archive_.reset(); }

    void importWithCropAndLivePreview() {
        // Red on the left, blue on the right: the centred frame takes both.
        QImage halves = filled(Qt::blue, 200, 100);
        QPainter(&halves).fillRect(0, 0, 100, 100, Qt::red);
        QVERIFY(halves.save(path("halves.png")));
        TfrmPic pic(archive_.get());
        QSignalSpy written(&pic, &TfrmPic::portraitsWritten);
        Find<QLineEdit>(&pic, "Edit1")->setText("131");
        const BoxLog log = import(pic, path("halves.png"), [&](QDialog* d) {
            QCOMPARE(Find<QLineEdit>(d, "Edit_PicNumber")->text(), QString("131"));
            auto* view = Find<CropView>(d, "View_Crop");
            QCOMPARE(view->frame(), QRect(60, 0, 80, 100));
            QCOMPARE(Find<QLabel>(d, "Image_Preview3")->size(), QSize(192, 240));
            const QImage before = shown(d, "Image_Preview1");
            QCOMPARE(before.pixelColor(0, 40), QColor(Qt::red));
            QCOMPARE(before.pixelColor(63, 40), QColor(Qt::blue));
            // Smaller with Shift, then to the left edge with the arrow keys:
            // the preview follows.
            for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
            QCOMPARE(view->frame().width(), 80 - 3);
            QCOMPARE(view->frame().height(), 96);
            for (int i = 0; i < 10; ++i) QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
            QCOMPARE(view->frame().x(), 0);
            QCOMPARE(shown(d, "Image_Preview1"), filled(Qt::red));
            QCOMPARE(shown(d, "Image_Preview3"), filled(Qt::red, 192, 240));
            clickLater(d, "Btn_WritePic");
        });
        QCOMPARE(log.texts, QStringList());
        // Only slot 130 changed; the untouched archive is the .orig.
        const Bytes after = archiveBytes();
        QCOMPARE(slotColours(after, 131), filled(Qt::red));
        const std::size_t at = std::size_t(portraitOffset(130));
        QVERIFY(std::equal(after.begin(), after.begin() + std::ptrdiff_t(at), Archive().begin()));
        QVERIFY(std::equal(after.begin() + std::ptrdiff_t(at + 6144), after.end(), Archive().begin() + std::ptrdiff_t(at + 6144)));
        QCOMPARE(fixtures::ReadBytes(toFsPath((archivePath_ + ".orig"))), Archive());
        // The picker shows the new face on the page of 131 (slot 130 is cell 5 of page 126).
        QCOMPARE(pic.PageStart, 126);
        QCOMPARE(shown(&pic, "Image5"), filled(Qt::red));
        QCOMPARE(written.count(), 1);
    }

    void aPictureOfFewColoursGoesInExactly() {
        QImage few(64, 80, QImage::Format_RGB32);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 64; ++x) few.setPixel(x, y, qRgb((x * 7 + y * 13) % 200, 50, (x * 7 + y * 13) % 200 / 2));  // 200 colours
        QVERIFY(few.save(path("few.bmp")));
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("767");
        import(pic, path("few.bmp"), [](QDialog* d) { clickLater(d, "Btn_WritePic"); });
        QCOMPARE(slotColours(archiveBytes(), 767), few);
    }

    void aLosslessWebpGoesInAsItsPngDoes() {
        const QImage photo = photoLike(300, 200);
        const QByteArray webp = losslessWebp(photo);
        QVERIFY2(!webp.isEmpty(), "Qt's WebP plugin (qt6-image-formats-plugins) writes no lossless WebP");
        QVERIFY(photo.save(path("photo.png")));
        {
            QFile f(path("photo.webp"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(webp) == webp.size());
        }
        TfrmPic pic(archive_.get());
        const auto write = [](QDialog* d) { clickLater(d, "Btn_WritePic"); };
        Find<QLineEdit>(&pic, "Edit1")->setText("767");
        QCOMPARE(import(pic, path("photo.png"), write).texts, QStringList());
        Find<QLineEdit>(&pic, "Edit1")->setText("768");
        QCOMPARE(import(pic, path("photo.webp"), write).texts, QStringList());
        const Bytes after = archiveBytes();
        const auto slot = [&](const Bytes& archive, int n) {
            const auto at = archive.begin() + std::ptrdiff_t(portraitOffset(PortraitSlot(n)));
            return Bytes(at, at + 6144);
        };
        QCOMPARE(slot(after, 768), slot(after, 767));
        QVERIFY(slot(after, 767) != slot(Archive(), 767));
    }

    void aHeicOrAvifPictureIsToldByName() {
        // Named as something else: known by what it holds.
        const QList<std::pair<QString, QByteArray>> files = {
            {"phone.jpg", isoMediaPicture("heic", "mif1heic")}, {"web.png", isoMediaPicture("avif", "mif1avifmiaf")}};
        const QStringList told = {QStringLiteral("这是 HEIC 格式的照片（手机常用），请先另存为 JPEG 或 PNG"),
                                  QStringLiteral("这是 AVIF 格式的图片（网页常用），请先另存为 JPEG 或 PNG")};
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("767");
        for (int i = 0; i < files.size(); ++i) {
            QFile f(path(files[i].first));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(files[i].second) == files[i].second.size());
            f.close();
            bool dialogShown = false;
            const BoxLog log = import(pic, path(files[i].first), [&](QDialog* d) {
                dialogShown = true;
                d->reject();
            });
            QVERIFY(!dialogShown);
            QCOMPARE(log.texts.size(), 1);
            QVERIFY2(log.texts[0].startsWith(told[i] + QStringLiteral("：\n")) && log.texts[0].endsWith(files[i].first),
                     qPrintable(log.texts[0]));
        }
        QCOMPARE(archiveBytes(), Archive());
        QVERIFY(!QFile::exists(archivePath_ + ".orig"));
    }

    void aLargePhotographsPreviewIsCloseAndItsPortraitExact() {
        // Larger than the working copy: the preview comes from the copy,
        // the written portrait from the picture itself.
        const QImage photo = photoLike(3000, 2000);
        QVERIFY(photo.save(path("large.png")));
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("767");
        QImage preview;
        QRect frame;
        import(pic, path("large.png"), [&](QDialog* d) {
            auto* view = Find<CropView>(d, "View_Crop");
            // A large frame (from the copy) and then a small one (from the picture).
            for (const QRect& f : {QRect(500, 100, 1200, 1500), QRect(1400, 800, 96, 120)}) {
                view->setFrame(f);
                QCOMPARE(view->frame(), f);
                const QImage shownPreview = rgb(static_cast<TForm_ImportPic*>(d)->preview());
                const auto full = pictures::portraitPixels(photo, f);
                double diff = 0;
                for (int y = 0; y < 80; ++y)
                    for (int x = 0; x < 64; ++x) {
                        const QRgb a = shownPreview.pixel(x, y), b = full[std::size_t(y * 64 + x)];
                        diff += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
                    }
                QVERIFY2(diff / (64 * 80 * 3) < 3.0, qPrintable(QString::number(diff / (64 * 80 * 3))));
            }
            frame = view->frame();
            clickLater(d, "Btn_WritePic");
        });
        const auto px = pictures::portraitPixels(photo, frame);
        const PortraitPixels exact = pictures::slotPicture(reduceColours(px.data(), px.size()));
        QCOMPARE(slotColours(archiveBytes(), 767), rgb(pictures::portraitImage(exact)));
    }

    void usedPortraitsAreMarkedAndAskedAbout() {
        QVERIFY(filled(Qt::green).save(path("green.png")));
        TfrmPic pic(archive_.get());
        // By the portrait whose picture they show (the document counts a gap
        // face for the next number's picture).
        pic.setPortraitUsers({{131, {QStringLiteral("曹操"), QStringLiteral("曹丕")}}});
        Find<QLineEdit>(&pic, "Edit1")->setText("131");
        pic.Button1Click();
        QCOMPARE(Find<QLabel>(&pic, "Image5")->toolTip(), QStringLiteral("曹操、曹丕 使用"));
        QCOMPARE(Find<QLabel>(&pic, "Image6")->toolTip(), QString());
        QVERIFY(Find<QLabel>(&pic, "Label5")->palette().color(QPalette::WindowText) !=
                Find<QLabel>(&pic, "Label6")->palette().color(QPalette::WindowText));
        Find<QCheckBox>(&pic, "CB_UnusedOnly")->setChecked(true);
        QVERIFY(Find<QLabel>(&pic, "Image5")->isHidden());
        QVERIFY(!Find<QLabel>(&pic, "Image6")->isHidden());
        Find<QCheckBox>(&pic, "CB_UnusedOnly")->setChecked(false);
        QVERIFY(!Find<QLabel>(&pic, "Image5")->isHidden());

        // A used portrait is not offered (the first free one is); the player types it.
        const auto write = [](QDialog* d) {
            auto* number = Find<QLineEdit>(d, "Edit_PicNumber");
            QCOMPARE(number->text(), QStringLiteral("0"));
            number->setText("131");
            clickLater(d, "Btn_WritePic");
        };
        const QString question = QStringLiteral("头像 131 正被 2 名武将使用：曹操、曹丕。导入后他们的头像也会改变。");
        const BoxLog no = import(pic, path("green.png"), write, QMessageBox::No);
        QCOMPARE(no.texts, QStringList{question});
        QCOMPARE(archiveBytes(), Archive());
        const BoxLog yes = import(pic, path("green.png"), write, QMessageBox::Yes);
        QCOMPARE(yes.texts, QStringList{question});
        QCOMPARE(slotColours(archiveBytes(), 131), filled(Qt::green));
    }

    void refusalsChangeNoByte() {
        QVERIFY(filled(Qt::green).save(path("green.png")));
        QVERIFY(filled(Qt::green, 8001, 2).save(path("wide.png")));
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("5");
        // A gap, and a number past the last.
        for (const char* number : {"130", "1595"}) {
            const BoxLog log = import(pic, path("green.png"), [&](QDialog* d) {
                Find<QLineEdit>(d, "Edit_PicNumber")->setText(QString::fromLatin1(number));
                clickLater(d, "Btn_WritePic");
            });
            QCOMPARE(log.texts.size(), 1);
            QVERIFY2(log.texts[0].contains(QString::fromLatin1(number)), qPrintable(log.texts[0]));
            if (QByteArray(number) == "130") QVERIFY(log.texts[0].contains(QStringLiteral("显示头像 131 的图片")));
        }
        // Too large a picture is refused before the dialog.
        bool dialogShown = false;
        const BoxLog wide = import(pic, path("wide.png"), [&](QDialog* d) {
            dialogShown = true;
            d->reject();
        });
        QVERIFY(!dialogShown);
        QCOMPARE(wide.texts.size(), 1);
        QVERIFY(wide.texts[0].startsWith(QStringLiteral("图片大于 8000 × 8000 像素，不能导入")));
        QCOMPARE(archiveBytes(), Archive());
        QVERIFY(!QFile::exists(archivePath_ + ".orig"));
    }

    void restoreOneAndAllAfterAQuestion() {
        QVERIFY(filled(Qt::green).save(path("green.png")));
        TfrmPic pic(archive_.get());
        QSignalSpy written(&pic, &TfrmPic::portraitsWritten);
        for (const char* n : {"131", "767"}) {
            Find<QLineEdit>(&pic, "Edit1")->setText(QString::fromLatin1(n));
            import(pic, path("green.png"), [](QDialog* d) { clickLater(d, "Btn_WritePic"); });
        }
        const Bytes both = archiveBytes();
        QVERIFY(both != Archive());
        Find<QLineEdit>(&pic, "Edit1")->setText("131");
        {
            BoxAnswerer no(QMessageBox::No);
            Find<QPushButton>(&pic, "Btn_RestorePic")->click();
            QCOMPARE(no.log.texts, QStringList{QStringLiteral("把头像 131 恢复为游戏原来的图片吗？")});
        }
        QCOMPARE(archiveBytes(), both);
        {
            BoxAnswerer yes(QMessageBox::Yes);
            Find<QPushButton>(&pic, "Btn_RestorePic")->click();
        }
        QCOMPARE(slotColours(archiveBytes(), 131), slotColours(Archive(), 131));
        QCOMPARE(slotColours(archiveBytes(), 767), filled(Qt::green));
        {
            BoxAnswerer yes(QMessageBox::Yes);
            Find<QPushButton>(&pic, "Btn_RestoreAll")->click();
            QCOMPARE(yes.log.texts.size(), 1);
        }
        QCOMPARE(archiveBytes(), Archive());
        QCOMPARE(written.count(), 4);
        pic.Button1Click();  // GO to 131's page: its own face again
        QCOMPARE(shown(&pic, "Image5"), slotColours(Archive(), 131));
    }

    void exportOneAtThreeTimes() {
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("131");
        BoxAnswerer answer;
        answer.onDialog = [&](QWidget* w) {
            if (w->objectName() == "ExportPicDialog")
                chooseFile(w, path("face.png"), qobject_cast<QFileDialog*>(w)->nameFilters().value(1));
        };
        pic.Btn_ExportPicClick();
        QCOMPARE(answer.log.texts, QStringList());
        const QImage png(path("face.png"));
        QCOMPARE(png.size(), QSize(192, 240));
        QCOMPARE(rgb(png), slotColours(Archive(), 131).scaled(192, 240));
    }

    void exportAllCanBeCancelled() {
        const QString folder = path("faces");
        QVERIFY(QDir().mkpath(folder));
        TfrmPic pic(archive_.get());
        BoxAnswerer answer;
        answer.onDialog = [&](QWidget* w) {
            if (w->objectName() == "ExportAllDialog") chooseFile(w, folder);
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->value() >= 40)
                progress->cancel();
        };
        pic.Btn_ExportAllClick();
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 40 && files.size() < kPortraitSlots);
        QCOMPARE(answer.log.texts.size(), 1);
        QVERIFY2(answer.log.texts[0].startsWith(QStringLiteral("已取消。已导出 %1 个头像到：").arg(files.size())),
                 qPrintable(answer.log.texts[0]));
        QCOMPARE(files.first(), QString("face-0000.png"));
        QCOMPARE(rgb(QImage(folder + "/face-0007.png")), slotColours(Archive(), 7));
    }

    // A failed 全部恢复 says the whole restore failed and why, not "头像 0".
    void aFailedRestoreOfAllSaysWhatFailed() {
        QVERIFY(filled(Qt::green).save(path("green.png")));
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("131");
        import(pic, path("green.png"), [](QDialog* d) { clickLater(d, "Btn_WritePic"); });
        QCOMPARE(slotColours(archiveBytes(), 131), filled(Qt::green));
        BoxLog log;
        {
            FaultyFileOps ops;
            ops.failAt(FaultyFileOps::Op::Write, 1, FaultyFileOps::Fault::Corrupt);  // the archive's copy
            BoxAnswerer yes(QMessageBox::Yes);
            Find<QPushButton>(&pic, "Btn_RestoreAll")->click();
            log = yes.log;
        }
        QCOMPARE(log.texts.size(), 2);  // the question, then what happened
        const QString told = log.texts[1];
        QVERIFY2(told.startsWith(QStringLiteral("全部恢复没有成功：写入后读回的头像库与原始头像库的备份不一致")),
                 qPrintable(told));
        QVERIFY(told.contains(QStringLiteral("原始头像库的备份没有改变")));
        QVERIFY(!told.contains(QStringLiteral("头像 0")));
        // On the disk: the .orig untouched; the archive its copy with the one byte the fault flipped.
        Bytes expected = Archive();
        expected[0] ^= 0xFF;
        QCOMPARE(archiveBytes(), expected);
        QCOMPARE(fixtures::ReadBytes(toFsPath(archivePath_ + ".orig")), Archive());
        {
            BoxAnswerer yes(QMessageBox::Yes);
            Find<QPushButton>(&pic, "Btn_RestoreAll")->click();
            QCOMPARE(yes.log.texts.size(), 1);
        }
        QCOMPARE(archiveBytes(), Archive());
    }

    // An archive over the size limit is too large, not "in use by the game".
    void anArchiveTooLargeIsCalledSo() {
        QVERIFY(filled(Qt::green).save(path("green.png")));
        QVERIFY(QFile::resize(archivePath_, qint64(kPortraitArchiveMaxBytes) + 1));
        const qint64 size = QFileInfo(archivePath_).size();
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("131");
        const BoxLog log = import(pic, path("green.png"), [](QDialog* d) { clickLater(d, "Btn_WritePic"); });
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].startsWith(QStringLiteral("头像库文件大于 64 MB，不是游戏的头像库：")), qPrintable(log.texts[0]));
        QVERIFY(!log.texts[0].contains(QStringLiteral("正被")));
        QVERIFY(log.texts[0].contains(QStringLiteral("头像库没有改变")));
        QCOMPARE(QFileInfo(archivePath_).size(), size);
        const Bytes now = archiveBytes();
        QVERIFY(std::equal(Archive().begin(), Archive().end(), now.begin()));
        QVERIFY(!QFile::exists(archivePath_ + ".orig"));
    }

    // The file is in place, its folder could not be synced: said as it is.
    void anExportWhoseFolderCannotBeSynced() {
        TfrmPic pic(archive_.get());
        Find<QLineEdit>(&pic, "Edit1")->setText("131");
        BoxLog log;
        {
            FaultyFileOps ops;
            ops.failAt(FaultyFileOps::Op::SyncDir, 1);
            BoxAnswerer answer;
            answer.onDialog = [&](QWidget* w) {
                if (w->objectName() == "ExportPicDialog") chooseFile(w, path("unsynced.png"));
            };
            pic.Btn_ExportPicClick();
            log = answer.log;
        }
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].startsWith(QStringLiteral("图片文件已写入，但无法同步它所在的文件夹，断电时它可能丢失：")),
                 qPrintable(log.texts[0]));
        QVERIFY(!log.texts[0].contains(QStringLiteral("无法写入")));
        QCOMPARE(rgb(QImage(path("unsynced.png"))), slotColours(Archive(), 131));
        QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*.tmp*")}, QDir::Files), QStringList());
    }

    // 导出全部头像 over files of the same names: asked first; No writes nothing.
    void exportAllAsksBeforeReplacing() {
        const QString folder = path("replace");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QByteArray old7("not a portrait, seven"), old131("not a portrait, 131");
        const auto put = [&](const QString& name, const QByteArray& bytes) {
            QFile f(folder + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put("face-0007.png", old7);
        put("face-0131.png", old131);
        put("other.png", "someone else's");
        const auto contents = [&] {
            QMap<QString, QByteArray> out;
            for (const QString& name : QDir(folder).entryList(QDir::Files)) {
                QFile f(folder + "/" + name);
                if (f.open(QIODevice::ReadOnly)) out[name] = f.readAll();
            }
            return out;
        };
        const auto before = contents();
        TfrmPic pic(archive_.get());
        const auto questionFor = [&](int count) {
            return QStringLiteral("文件夹中已有 %1 个同名的头像图片：\n%2\n\n导出全部头像会替换这些文件。要替换吗？")
                .arg(count)
                .arg(QDir::toNativeSeparators(folder));
        };
        const QString question = questionFor(2);
        const auto exportAll = [&](QMessageBox::StandardButton answer, const std::function<void(FaultyFileOps&)>& faults) {
            FaultyFileOps ops;
            if (faults) faults(ops);
            BoxAnswerer answerer(answer);
            answerer.onDialog = [&](QWidget* w) {
                if (w->objectName() == "ExportAllDialog") chooseFile(w, folder);
            };
            answerer.onMessageBox = [](QMessageBox* box) {
                if (box->icon() == QMessageBox::Question)
                    QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
            };
            pic.Btn_ExportAllClick();
            return std::make_pair(answerer.log, ops.log);
        };

        // No: the question only, and not a byte written.
        auto [no, noOps] = exportAll(QMessageBox::No, {});
        QCOMPARE(no.texts, QStringList{question});
        QCOMPARE(contents(), before);
        QCOMPARE(std::count_if(noOps.begin(), noOps.end(), [](const std::string& e) { return e.rfind("create", 0) == 0; }), 0);

        // Yes, and the rename over face-0131.png fails: it stays as it was, whole; those before are written.
        auto [failed, failedOps] = exportAll(QMessageBox::Yes, [](FaultyFileOps& ops) {
            ops.failAt(FaultyFileOps::Op::Replace, 1, FaultyFileOps::Fault::Fail, "face-0131.png");
        });
        QCOMPARE(failed.texts.size(), 2);
        QCOMPARE(failed.texts[0], question);
        QCOMPARE(failed.texts[1], QStringLiteral("无法写入：\n%1\n\n已导出 %2 个头像到：\n%3")
                                      .arg(QDir::toNativeSeparators(folder + "/face-0131.png"))
                                      .arg(PortraitSlot(131))
                                      .arg(QDir::toNativeSeparators(folder)));
        auto now = contents();
        QCOMPARE(now.value("face-0131.png"), old131);
        QCOMPARE(now.value("other.png"), QByteArray("someone else's"));
        QCOMPARE(rgb(QImage(folder + "/face-0007.png")), slotColours(Archive(), 7));
        QCOMPARE(now.size(), PortraitSlot(131) + 2);  // the ones written, 0131 and other.png; no temporary file

        // Each file went through a temporary file renamed over it.
        // Named as the export names it (Qt's separators), on Windows too.
        const std::string seven = toFsPath(folder + "/face-0007.png").string();
        const int created = [&] {
            for (std::size_t i = 0; i < failedOps.size(); ++i)
                if (failedOps[i].rfind("create " + seven + ".tmp", 0) == 0) return int(i);
            return -1;
        }();
        QVERIFY(created >= 0);
        const auto replaced = std::find(failedOps.begin(), failedOps.end(), "replace " + seven);
        QVERIFY(replaced != failedOps.end() && int(replaced - failedOps.begin()) > created);

        // Yes, with a folder that cannot be synced once: all written, and that one is told.
        auto [yes, yesOps] = exportAll(QMessageBox::Yes, [](FaultyFileOps& ops) {
            ops.failAt(FaultyFileOps::Op::SyncDir, 5);
        });
        QCOMPARE(yes.texts.size(), 2);
        QCOMPARE(yes.texts[0], questionFor(PortraitSlot(131) + 1));
        QCOMPARE(yes.texts[1], QStringLiteral("已导出全部 %1 个头像到：\n%2\n\n其中 1 个文件已写入，但无法同步它们所在的文件夹，断电时它们可能丢失。")
                                   .arg(kPortraitSlots)
                                   .arg(QDir::toNativeSeparators(folder)));
        now = contents();
        QCOMPARE(now.size(), kPortraitSlots + 1);
        QCOMPARE(rgb(QImage(folder + "/face-0131.png")), slotColours(Archive(), 131));
        QCOMPARE(rgb(QImage(folder + "/face-1594.png")), slotColours(Archive(), 1594));
        (void)yesOps;
    }

    // Through the person page: the picture written over the person's own
    // face shows on the page at once, before the picker closes.
    void thePersonPageShowsTheNewFaceAtOnce() {
        QVERIFY(filled(Qt::green).save(path("green.png")));
        // The document opens the archive itself: ours would hold the file open,
        // and Windows refuses to rename over an open file (the write would
        // stop at "in use", as it does while the game runs).
        archive_.reset();
        auto w = OpenDemo();
        // Our own copy of the archive, not the game folder the tests share.
        w->document().setPortraitArchive(PortraitArchive::Open(archivePath_));
        w->image().Player = 17;  // the player page shows the same face
        w->document().showImageAgain();
        w->document().state().CurrentPerson = 17;
        w->personPage()->FillPersonPage();
        const QString face = Find<QLineEdit>(w.get(), "Edit_MFace")->text();
        QCOMPARE(checkPortraitNumber(face.toInt()), PortraitWriteStatus::Ok);
        QImage seenWhileOpen;
        BoxAnswerer answer(QMessageBox::Yes);
        bool started = false, written = false;
        answer.onDialog = [&](QWidget* d) {
            if (auto* pic = qobject_cast<TfrmPic*>(d)) {
                if (!started) {
                    started = true;
                    QCOMPARE(Find<QLineEdit>(pic, "Edit1")->text(), face);  // opened at the person's face
                    clickLater(pic, "Btn_ImportPic");
                } else if (written) {
                    seenWhileOpen = shown(w.get(), "Image_Face");
                    clickLater(pic, "Button2");
                }
            } else if (d->objectName() == "OpenPicDialog") {
                chooseFile(d, path("green.png"));
            } else if (d->objectName() == "Form_ImportPic") {
                // Still open after the write was asked for: it failed, and
                // the message says why; the test stops here instead of waiting.
                if (written) return qobject_cast<QDialog*>(d)->reject();
                written = true;
                // The person's own face is in use: not offered, typed.
                Find<QLineEdit>(d, "Edit_PicNumber")->setText(face);
                clickLater(d, "Btn_WritePic");
            }
        };
        QTest::mouseClick(Find<QLabel>(w.get(), "Image_Face"), Qt::LeftButton);
        // The person uses this face: asked first, with the person named (and nothing more said).
        QVERIFY2(answer.log.texts.size() == 1, qPrintable(answer.log.texts.join(QStringLiteral(" | "))));
        QVERIFY2(answer.log.texts[0].startsWith(QStringLiteral("头像 %1 正被").arg(face)), qPrintable(answer.log.texts[0]));
        QVERIFY(answer.log.texts[0].contains(w->document().PersonName(17)));
        QCOMPARE(seenWhileOpen, filled(Qt::green));
        QCOMPARE(shown(w.get(), "Image_Face"), filled(Qt::green));
        // The player page, showing the same person, draws the new face too.
        QCOMPARE(shown(w.get(), "Image_Player"), filled(Qt::green));
        QCOMPARE(slotColours(archiveBytes(), face.toInt()), filled(Qt::green));
        QCOMPARE(w->document().undoStack()->count(), 0);  // not a step of the campaign
    }
};

QTEST_MAIN(PickerImportTest)
#include "pickerimport_test.moc"
