// Officer cards in the window, through the controls: 导出武将卡… writes the
// person's card, 导入武将卡… (or a card dropped on the window) previews it
// and stores it as one step; refusals leave the campaign and the archive as
// they were. Also run under Wine by scripts/windows-gui.sh.
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QUndoStack>
#include <QUrl>
#include <QtTest>
#include <cstring>

#include "png_claim.h"
#include "portrait_colours.h"
#include "app/Saveeditor.h"
#include "cards/core/OfficerCard.h"
#include "document/SaveDocument.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "names/PersonNames.h"
#include "pages/PersonPage.h"
#include "picker/Pic.h"
#include "portraits/core/PortraitData.h"
#include "report/SaveDiff.h"
#include "save/SaveFile.h"
#include "support/FaultyFileOps.h"
#include "support/TestSupport.h"
#include "widgets/FsPath.h"

using namespace testing_support;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Built once on first use and kept as the untouched reference every test compares against; init
// writes a fresh copy to disk, so a test that rewrites the archive cannot affect the next.
const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

// QVERIFY returns from this function on failure, so a window that is not a file dialog leaves the
// path unset and the test failed.
void chooseFile(QWidget* w, const QString& path) {
    auto* fd = qobject_cast<QFileDialog*>(w);
    QVERIFY(fd);
    Find<QLineEdit>(fd, "fileNameEdit")->setText(path);
    // Once the answering timer's handler has returned: a box the dialog opens can then be answered.
    QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
}

// The button is looked up now but clicked only after the current handler returns, so the visitor
// can return true and let the dialog keep running before it reacts to the click.
void clickLater(QWidget* root, const char* name) {
    QTimer::singleShot(0, Find<QAbstractButton>(root, name), &QAbstractButton::click);
}

// The preview's rows: 项目, 原值, 新值, 说明.
QList<QStringList> previewRows(QWidget* dialog) {
    // Each row holds the display text of every column, label first, so rowOf can find a row by its
    // label.
    auto* view = Find<QTreeView>(dialog, "ListView_CardPreview");
    QAbstractItemModel* m = view->model();
    QList<QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data(Qt::DisplayRole).toString();
        rows << row;
    }
    return rows;
}

// Returns the first row whose label matches, or an empty list when none does; tests use the empty
// result to show that a field is not previewed at all.
QStringList rowOf(const QList<QStringList>& rows, const QString& label) {
    for (const QStringList& r : rows)
        if (r.value(0) == label) return r;
    return {};
}

// Turns every single quote into a double quote so JSON can be written without escapes; an
// apostrophe in the text would be changed too.
QByteArray j(const char* text) { return QByteArray(text).replace('\'', '"'); }

}  // namespace

// dir_ lives as long as the test object, so the files of all tests share it; init rebuilds only
// the game folder inside it.
class OfficerCardTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // game_ is the game folder given to OpenPortraitArchive, and archive_ is the portrait archive
    // file inside its grp folder.
    QString game_, archive_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    // Read from disk on each call, so a comparison with Archive() shows whether the import wrote
    // to the archive.
    Bytes archiveBytes() const { return fixtures::ReadBytes(toFsPath(archive_)); }

    // A window on a demo save of its own, with a portrait archive of its own.
    std::unique_ptr<TForm_Main> window(const QString& saveName, int person) {
        // Each call writes a fresh demo save under saveName, replacing one an earlier window left,
        // then opens the save and the archive before selecting the person and showing the person
        // page.
        auto w = MakeMainWindow();
        const QString save = path(saveName);
        fixtures::WriteBytes(toFsPath(save), fixtures::BuildDemoSave());
        w->OpenSaveFile(save);
        w->OpenPortraitArchive(game_);
        w->document().selectPerson(person);
        w->ShowPage(TForm_Main::PersonTab);
        return w;
    }

    // 导入武将卡… with `card`. The preview is handed to `act` each time it is
    // the active window (visit 0, 1, ...) until `act` returns false, when it
    // is cancelled. Boxes are answered with `answer`.
    BoxLog importCard(TForm_Main* w, const QString& card, const std::function<bool(QDialog*, int)>& act,
                      const std::function<void(TfrmPic*)>& pick = {},
                      QMessageBox::StandardButton answer = QMessageBox::Yes, bool* previewed = nullptr) {
        // The answerer handles each dialog opened by the click: the file dialog gets the card's
        // path, the preview is handed to act with a rising visit count and rejected once act
        // returns false, and the first picture picker goes to pick while any later one, or every
        // one when pick is empty, gets Button2Click.
        BoxAnswerer answerer(answer);
        int visits = 0;
        bool picked = false;
        answerer.onDialog = [&](QWidget* d) {
            if (d->objectName() == "ImportCardDialog") {
                chooseFile(d, card);
            } else if (d->objectName() == "Form_ImportCard") {
                if (!act(qobject_cast<QDialog*>(d), visits++)) qobject_cast<QDialog*>(d)->reject();
            } else if (auto* pic = qobject_cast<TfrmPic*>(d)) {
                if (picked || !pick) {
                    pic->Button2Click();
                    return;
                }
                picked = true;
                pick(pic);
            }
        };
        Find<QPushButton>(w->personPage(), "Btn_ImportCard")->click();
        // The dialogs are handled while click() runs, so visits is final here and previewed is
        // true only if the preview opened at least once.
        if (previewed) *previewed = visits > 0;
        return answerer.log;
    }

    // 导出武将卡… of the current person to `file`.
    BoxLog exportCard(TForm_Main* w, const QString& file) {
        // Removing the file first means a later read cannot succeed on a card left by an earlier
        // export that failed this time.
        QFile::remove(file);
        BoxAnswerer answerer;
        answerer.onDialog = [&](QWidget* d) {
            if (d->objectName() == "ExportCardDialog") chooseFile(d, file);
        };
        Find<QPushButton>(w->personPage(), "Btn_ExportCard")->click();
        return answerer.log;
    }

    // On a failed open QVERIFY returns early; the file is closed when f leaves scope.
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    // Runs before each test: the game folder is deleted and rebuilt with a fresh archive, which
    // also removes any archive_ + ".orig" a previous test left.
    void init() {
        QVERIFY(dir_.isValid());
        PrepareGameFolder();
        game_ = path("game");
        QDir(game_).removeRecursively();
        QVERIFY(QDir().mkpath(game_ + "/grp"));
        archive_ = game_ + "/grp/grpfaces.tnh";
        QVERIFY(fixtures::WriteBytes(toFsPath(archive_), Archive()));
    }

    // The single box is the confirmation naming the person as "655.李明".
    void exportWritesThePersonsCard() {
        auto w = window("A.tnh", 655);
        const QString file = path("exported.tnhcard");
        const BoxLog log = exportCard(w.get(), file);
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].contains(QStringLiteral("655.李明")), qPrintable(log.texts[0]));
        // The card as the core writes it, with the face the person shows.
        cards::OfficerCard expected = cards::cardOfPerson(w->image(), 655);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray text = f.readAll();
        cards::OfficerCard read;
        std::string message;
        QCOMPARE(int(cards::readCard(text.toStdString(), read, message)), int(cards::CardStatus::Ok));
        QVERIFY(!read.picture.empty());
        QImage face;
        QVERIFY(face.loadFromData(read.picture.data(), int(read.picture.size()), "PNG"));
        QCOMPARE(face.convertToFormat(QImage::Format_RGB32), slotColours(Archive(), w->image().Face[655]));
        // The picture has already been checked against the archive slot, so copying it into the
        // expected card leaves every other byte to match what the core writes.
        expected.picture = read.picture;
        QCOMPARE(QByteArray::fromStdString(cards::writeCard(expected)), text);
        // The default name is the person's.
        BoxAnswerer answerer;
        QString offered;
        answerer.onDialog = [&](QWidget* d) {
            if (auto* fd = qobject_cast<QFileDialog*>(d)) {
                offered = Find<QLineEdit>(fd, "fileNameEdit")->text();
                fd->reject();
            }
        };
        Find<QPushButton>(w->personPage(), "Btn_ExportCard")->click();
        QCOMPARE(offered, QStringLiteral("李明.tnhcard"));
    }

    // A card in place whose folder could not be synced is said to be written.
    void exportWhoseFolderIsNotSynced() {
        auto w = window("A.tnh", 655);
        const QString file = path("unsynced.tnhcard");
        BoxLog log;
        {
            // The block limits the life of ops to the export, so the read-back below runs after it
            // is gone.
            FaultyFileOps ops;
            ops.failAt(FaultyFileOps::Op::SyncDir, 1);
            log = exportCard(w.get(), file);
        }
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].startsWith(QStringLiteral("武将卡文件已写入，但无法同步它所在的文件夹")), qPrintable(log.texts[0]));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        cards::OfficerCard read;
        std::string message;
        QCOMPARE(int(cards::readCard(f.readAll().toStdString(), read, message)), int(cards::CardStatus::Ok));
    }

    // The card comes from person 655 in one campaign and goes into person 700 of another, so the
    // preview's old and new values differ and the place and relations set below must survive.
    void importPreviewsThenStoresOneStep() {
        auto a = window("A.tnh", 655);
        const QString card = path("li.tnhcard");
        exportCard(a.get(), card);
        const int cardFace = a->image().Face[655];

        // Another campaign: person 700 with values, a place and relations of its own.
        auto w = window("B.tnh", 700);
        // The setup is recorded as its own step before steps is read, so the count compares only
        // the import; FillPersonPage shows the set values on the page.
        w->document().edit(QStringLiteral("setup"), QString(), [](SaveImage& img) {
            img.Tongshuai[700] = 3;
            img.CurCity[700] = 9;
            img.Father[700] = 5;
            return true;
        });
        w->personPage()->FillPersonPage();
        const auto before = std::make_unique<SaveImage>(w->image());
        const int steps = w->document().undoStack()->count();

        QList<QStringList> rows;
        bool cardNumberOffered = false;
        QImage newFace, oldFace;
        // Visit 0 records the preview and applies; if the preview came back a second time it would
        // be cancelled, so a stored result shows the first apply worked.
        const BoxLog log = importCard(w.get(), card, [&](QDialog* d, int visit) {
            if (visit) return false;
            rows = previewRows(d);
            cardNumberOffered = Find<QRadioButton>(d, "RB_CardFaceNumber")->isChecked();
            newFace = Find<QLabel>(d, "Image_CardNewFace")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            oldFace = Find<QLabel>(d, "Image_CardOldFace")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            clickLater(d, "Btn_CardApply");
            return true;
        });
        QCOMPARE(rowOf(rows, QStringLiteral("统率")).mid(1, 2),
                 (QStringList{QStringLiteral("3"), QString::number(a->image().Tongshuai[655])}));
        QCOMPARE(rowOf(rows, QStringLiteral("姓")).mid(1, 2),
                 (QStringList{QString::fromStdString(names::decodeName(names::nameField(*before, 700, 0))),
                              QStringLiteral("李")}));
        QVERIFY(rowOf(rows, QStringLiteral("所在城市")).isEmpty());
        // Same archive: the card's own number is offered, its face shown beside the old one.
        QVERIFY(cardNumberOffered);
        QCOMPARE(newFace, slotColours(Archive(), cardFace));
        // A Face value above kLastPortraitNumber is shown as that last portrait, so the old face
        // is compared with the clamped slot.
        QCOMPARE(oldFace, slotColours(Archive(), std::min<int>(before->Face[700], kLastPortraitNumber)));
        QCOMPARE(log.texts, QStringList());
        const SaveImage& img = w->image();
        QCOMPARE(int(img.Tongshuai[700]), int(a->image().Tongshuai[655]));
        QCOMPARE(int(img.Face[700]), cardFace);
        QCOMPARE(QString::fromStdString(names::listedPersonName(img, 700)), QStringLiteral("李明"));
        QCOMPARE(int(img.CurCity[700]), 9);
        QCOMPARE(int(img.Father[700]), 5);
        // Every difference lies in person record 700, so the import changed no other record.
        for (const Difference& d : diffImages(*before, img)) {
            QCOMPARE(int(d.field->kind), int(RecordKind::Person));
            QCOMPARE(d.record, 700);
        }
        // One step, named for the card; the page shows the person as stored.
        QCOMPARE(w->document().undoStack()->count(), steps + 1);
        QCOMPARE(w->document().undoStack()->text(steps), QStringLiteral("导入武将卡：李明"));
        QCOMPARE(Find<QLineEdit>(w->personPage(), "Edit_MTongshuai")->text(), QString::number(img.Tongshuai[700]));
        // Taking the card's own number leaves the archive byte for byte as built.
        QCOMPARE(archiveBytes(), Archive());

        // The same person exported again is the same card, its name and all.
        const QString again = path("again.tnhcard");
        exportCard(w.get(), again);
        QCOMPARE(fixtures::ReadBytes(toFsPath(again)), fixtures::ReadBytes(toFsPath(card)));

        // Saved, the bytes reach the file.
        QVERIFY(w->WriteSaveFile());
        auto disk = std::make_unique<SaveImage>();
        QCOMPARE(int(loadSaveImage(toFsPath(path("B.tnh")), *disk)), int(SaveIoStatus::Ok));
        QCOMPARE(int(disk->Tongshuai[700]), int(a->image().Tongshuai[655]));

        // 撤销 takes the import back in one step.
        w->document().undo();
        // memcmp compares the whole image byte for byte with the copy taken before the import, so
        // one undo must restore every field.
        QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);
    }

    void theCardsPictureIntoAChosenPortrait() {
        auto a = window("A.tnh", 17);
        const QString card = path("yuan.tnhcard");
        exportCard(a.get(), card);
        const int cardFace = a->image().Face[17];
        a.reset();  // its handle on the archive would keep Windows from replacing the file
        // Another game's archive: the card's number shows another face here.
        QVERIFY(fixtures::WriteBytes(toFsPath(archive_), [&] {
            Bytes b = Archive();
            const std::size_t at = std::size_t(portraitOffset(PortraitSlot(cardFace)));
            std::fill(b.begin() + std::ptrdiff_t(at), b.begin() + std::ptrdiff_t(at + 5120), std::uint8_t(3));
            return b;
        }()));
        const Bytes archiveBefore = archiveBytes();
        auto w = window("B.tnh", 120);
        const auto before = std::make_unique<SaveImage>(w->image());

        const int target = 1300;
        bool keptFirst = false, writeChosen = false, unusedFirst = false;
        QString openedAt;
        QString note;
        QStringList faceRow;
        // Visit 0 checks that keeping the person's face is offered and opens the picker; visit 1,
        // after the pick, reads the chosen state and applies; any later visit cancels.
        BoxLog log = importCard(
            w.get(), card,
            [&](QDialog* d, int visit) {
                if (visit == 0) {
                    // The pictures differ: the person's own face is offered first.
                    keptFirst = Find<QRadioButton>(d, "RB_CardFaceKeep")->isChecked();
                    clickLater(d, "Btn_CardChooseFace");
                    return true;
                }
                if (visit > 1) return false;
                writeChosen = Find<QRadioButton>(d, "RB_CardFaceWrite")->isChecked();
                note = Find<QLabel>(d, "Label_CardFaceNote")->text();
                faceRow = rowOf(previewRows(d), QStringLiteral("头像"));
                clickLater(d, "Btn_CardApply");
                return true;
            },
            [&](TfrmPic* pic) {
                unusedFirst = Find<QCheckBox>(pic, "CB_UnusedOnly")->isChecked();
                openedAt = Find<QLineEdit>(pic, "Edit1")->text();
                Find<QLineEdit>(pic, "Edit1")->setText(QString::number(target));
                pic->Button1Click();
                // ImageClick takes the slot's 1-based position on the page the picker shows after
                // Button1Click, so PageStart is read after the jump to target.
                pic->ImageClick(PortraitSlot(target) - pic->PageStart + 1);
            });
        QCOMPARE(log.texts, QStringList());
        QVERIFY(keptFirst);
        QVERIFY(unusedFirst);  // the free portraits offered first
        QCOMPARE(openedAt, QString::number(pictureNumber(before->Face[120])));  // at the person's own face
        QVERIFY(writeChosen);
        QVERIFY2(note.contains(QStringLiteral("不能用“撤销”收回")), qPrintable(note));
        QCOMPARE(faceRow.value(2), QString::number(target));
        QCOMPARE(int(w->image().Face[120]), target);
        // Only that slot's bytes changed, to the card's picture; the untouched archive is kept.
        const Bytes after = archiveBytes();
        QCOMPARE(slotColours(after, target), slotColours(Archive(), cardFace));
        // Bytes before the slot's offset and from 6144 bytes past it must equal the archive as it
        // was before the import, so the write touched only that window.
        const std::size_t at = std::size_t(portraitOffset(PortraitSlot(target)));
        QVERIFY(std::equal(after.begin(), after.begin() + std::ptrdiff_t(at), archiveBefore.begin()));
        QVERIFY(std::equal(after.begin() + std::ptrdiff_t(at + 6144), after.end(),
                           archiveBefore.begin() + std::ptrdiff_t(at + 6144)));
        // The archive as it was before the import is kept beside it with an ".orig" suffix.
        QCOMPARE(fixtures::ReadBytes(toFsPath(archive_ + ".orig")), archiveBefore);
        // 撤销 takes the person back; the archive keeps the picture, as the preview said.
        w->document().undo();
        QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);
        QCOMPARE(archiveBytes(), after);
    }

    void refusalsChangeNothing_data() {
        QTest::addColumn<QByteArray>("card");
        QTest::addColumn<QString>("says");
        // head has no closing brace, so each row appends its own fields and the brace.
        const QByteArray head = j("{'format': 'velmedit-card', 'version': 1, 'name': '张三'");
        QTest::newRow("no card") << QByteArray("GIF89a") << QStringLiteral("不是武将卡");
        QTest::newRow("another format") << j("{'format': 'other', 'version': 1, 'name': 'x'}")
                                        << QStringLiteral("不是武将卡");
        QTest::newRow("newer") << j("{'format': 'velmedit-card', 'version': 2, 'name': 'x'}")
                               << QStringLiteral("这张武将卡由较新的版本制作");
        QTest::newRow("out of range") << head + j(", 'Zhili': 256}") << QStringLiteral("超出了它的范围 0～255");
        QTest::newRow("damaged picture")
            << head + j(", 'FacePicture': '") + QByteArray("\x89PNG\r\n\x1a\n....").toBase64() + "\"}"
            << QStringLiteral("头像图片已损坏");
        QTest::newRow("key twice") << j("{'format': 'velmedit-card', 'version': 1,\n 'name': 'x', 'name': 'y'}")
                                   << QStringLiteral("项目“name”出现了两次（第 2 行第 15 列）");
        QTest::newRow("face claiming 60000 pixels")
            << head + j(", 'FacePicture': '") + pngClaiming(60000, 60000).toBase64() + "\"}"
            << QStringLiteral("武将卡中的头像图片是 60000 × 60000 像素，应为 64 × 80 的 PNG 图片。");
    }
    void refusalsChangeNothing() {
        QFETCH(QByteArray, card);
        QFETCH(QString, says);
        writeFile("bad.tnhcard", card);
        auto w = window("B.tnh", 700);
        const auto before = std::make_unique<SaveImage>(w->image());
        const int steps = w->document().undoStack()->count();
        bool previewed = false;
        // Every act returns false, but the test expects the card to be refused before the preview
        // opens, with a single box answered Ok.
        const BoxLog log = importCard(w.get(), path("bad.tnhcard"), [](QDialog*, int) { return false; }, {}, QMessageBox::Ok, &previewed);
        QVERIFY(!previewed);
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].contains(says), qPrintable(log.texts[0]));
        QVERIFY2(log.texts[0].contains(QStringLiteral("bad.tnhcard")), qPrintable(log.texts[0]));
        // Image, undo count, modified flag and archive all stay as before, and no ".orig" copy is
        // made, so a refused card leaves no trace.
        QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);
        QCOMPARE(w->document().undoStack()->count(), steps);
        QVERIFY(!w->document().isModified());
        QCOMPARE(archiveBytes(), Archive());
        QVERIFY(!QFileInfo::exists(archive_ + ".orig"));
    }

    // A card nested hundreds of thousands deep (under 1 MB), through 导入武将卡… and
    // dropped on the window: refused with the reason, and the campaign not yet
    // saved stays as it was, still to be saved.
    void aDeepCardLeavesTheUnsavedCampaign() {
        // 300000 brackets each way give 600000 bytes; one card nests them inside the Skills value
        // and the other inside the format value itself.
        const QByteArray deep = QByteArray(300000, '[') + QByteArray(300000, ']');
        writeFile("deep.tnhcard", j("{'format': 'velmedit-card', 'version': 1, 'name': '张三', 'Skills': ") + deep + "}");
        writeFile("deep-format.tnhcard", j("{'format': ") + deep + j(", 'version': 1, 'name': '张三'}"));
        auto w = window("B.tnh", 700);
        const Bytes onDisk = fixtures::ReadBytes(toFsPath(path("B.tnh")));
        // An unsaved edit is made first so the test can show the refusals neither drop it nor save
        // it; onDisk holds the file from before the edit.
        w->document().edit(QStringLiteral("修改"), QString(), [](SaveImage& img) {
            img.Wuli[700] = 99;
            return true;
        });
        QVERIFY(w->document().isModified());
        const auto before = std::make_unique<SaveImage>(w->image());
        const int steps = w->document().undoStack()->count();
        // Checks the image, the modified flag, the undo count, the save on disk and the archive,
        // and is run after each refusal.
        const auto unchanged = [&] {
            QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);
            QVERIFY(w->document().isModified());
            QCOMPARE(w->document().undoStack()->count(), steps);
            QCOMPARE(fixtures::ReadBytes(toFsPath(path("B.tnh"))), onDisk);
            QCOMPARE(archiveBytes(), Archive());
        };

        for (const char* card : {"deep.tnhcard", "deep-format.tnhcard"}) {
            bool previewed = false;
            const BoxLog log = importCard(w.get(), path(card), [](QDialog*, int) { return false; }, {},
                                          QMessageBox::Ok, &previewed);
            QVERIFY(!previewed);
            QCOMPARE(log.texts.size(), 1);
            QVERIFY2(log.texts[0].contains(QStringLiteral("嵌套超过 4 层")), qPrintable(log.texts[0]));
            unchanged();
        }

        w->ShowPage(TForm_Main::PlayerTab);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path("deep.tnhcard"))});
        QWidget* target = w->pageControl()->currentWidget();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The drop is sent only after the enter event is accepted.
        QVERIFY(enter.isAccepted());
        BoxAnswerer answerer;
        bool previewed = false;
        answerer.onDialog = [&](QWidget* d) {
            if (d->objectName() == "Form_ImportCard") previewed = true;
        };
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        // The box appears after sendEvent has returned, so QTRY_COMPARE keeps processing events
        // until it is recorded.
        QTRY_COMPARE(answerer.log.texts.size(), 1);
        QVERIFY2(answerer.log.texts[0].contains(QStringLiteral("嵌套超过 4 层")), qPrintable(answerer.log.texts[0]));
        QVERIFY(!previewed);
        unchanged();
    }

    void aNameTheGameCannotKeepIsRefused() {
        writeFile("long.tnhcard", j("{'format': 'velmedit-card', 'version': 1, 'name': 'ABCDEF', 'Xing': 'ABCDE',"
                                    " 'Ming': 'F', 'Zi': '', 'Wuli': 1}"));
        auto w = window("B.tnh", 700);
        const auto before = std::make_unique<SaveImage>(w->image());
        QString problem, xing;
        // Visit 0 reads the problem and the surname, then tries to apply; the apply is refused
        // with a box and the preview stays open, so visit 1 cancels it.
        const BoxLog log = importCard(w.get(), path("long.tnhcard"), [&](QDialog* d, int visit) {
            if (visit) return false;  // still open after the refusal: cancelled
            problem = Find<QLabel>(d, "Label_CardProblem")->text();
            xing = Find<QLineEdit>(d, "Edit_CardXing")->text();
            clickLater(d, "Btn_CardApply");
            return true;
        });
        QVERIFY2(problem.contains(QStringLiteral("最多只能保存两个汉字（或四个字母）")), qPrintable(problem));
        QCOMPARE(xing, QStringLiteral("ABCDE"));
        // "ABCDE" is five letters, one more than the four the message allows.
        QCOMPARE(log.texts, QStringList{QStringLiteral("“姓”太长：最多只能保存两个汉字（或四个字母）。")});
        QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);

        // Corrected in the preview, it is taken.
        importCard(w.get(), path("long.tnhcard"), [&](QDialog* d, int visit) {
            if (visit) return false;
            Find<QLineEdit>(d, "Edit_CardXing")->setText(QStringLiteral("ABCD"));
            problem = Find<QLabel>(d, "Label_CardProblem")->text();
            clickLater(d, "Btn_CardApply");
            return true;
        });
        QCOMPARE(problem, QString());
        QCOMPARE(QString::fromStdString(names::decodeName(names::nameField(w->image(), 700, 0))), QStringLiteral("ABCD"));
        QCOMPARE(int(w->image().Wuli[700]), 1);
    }

    void fieldsTheRecordLacksAreShownSkipped() {
        auto a = window("A.tnh", 17);
        const QString card = path("yuan.tnhcard");
        exportCard(a.get(), card);
        // Person 770 lies in the range 760～831 the messages name, so the preview marks fields the
        // record lacks and built-in names as skipped.
        auto w = window("B.tnh", 770);
        const auto before = std::make_unique<SaveImage>(w->image());
        QList<QStringList> rows;
        bool namesHidden = false;
        importCard(w.get(), card, [&](QDialog* d, int visit) {
            if (visit) return false;
            rows = previewRows(d);
            namesHidden = Find<QWidget>(d, "GroupBox_CardNames")->isHidden();
            clickLater(d, "Btn_CardApply");
            return true;
        });
        QVERIFY(rowOf(rows, QStringLiteral("统率")).value(3).contains(QStringLiteral("武将 760～831 的存档记录中没有这一项")));
        QVERIFY(rowOf(rows, QStringLiteral("名字")).value(3).contains(QStringLiteral("名字是游戏内置的")));
        QVERIFY(namesHidden);
        // Tongshuai, lacking from the record, keeps its old value, while BornYear is taken from
        // the card.
        QCOMPARE(int(w->image().Tongshuai[770]), int(before->Tongshuai[770]));
        QCOMPARE(int(w->image().BornYear[770]), int(a->image().BornYear[17]));
    }

    void aCardDroppedOnTheWindow() {
        auto a = window("A.tnh", 17);
        const QString card = path("yuan.tnhcard");
        exportCard(a.get(), card);
        const int zhili = a->image().Zhili[17];
        a.reset();
        // Person 300 is the one the dropped card is applied to, as the preview's info line and the
        // Zhili check show.
        auto w = window("B.tnh", 300);
        w->ShowPage(TForm_Main::PlayerTab);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(card)});
        QWidget* target = w->pageControl()->currentWidget();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        // The answerer is set up after the drop event has returned and still sees the preview, so
        // the preview opens only later; the QTRY checks wait for it.
        BoxAnswerer answerer;
        bool previewed = false;
        answerer.onDialog = [&](QWidget* d) {
            if (d->objectName() != "Form_ImportCard" || previewed) return;
            previewed = true;
            QVERIFY(Find<QLabel>(d, "Label_CardInfo")->text().contains(QStringLiteral("300.")));
            clickLater(d, "Btn_CardApply");
        };
        QTRY_VERIFY(previewed);
        QTRY_COMPARE(int(w->image().Zhili[300]), zhili);
        QTRY_COMPARE(w->document().undoStack()->text(w->document().undoStack()->count() - 1),
                     QStringLiteral("导入武将卡：袁绍"));
        // After applying, the window shows the person page, though the card was dropped on the
        // player page.
        QCOMPARE(w->pageControl()->currentIndex(), int(TForm_Main::PersonTab));
    }
};

QTEST_MAIN(OfficerCardTest)
#include "officercard_test.moc"
