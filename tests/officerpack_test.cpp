// Officer packs in the window, through the controls: 文件 › 导出武将包… lists
// the persons the terms choose and writes the ticked ones; 导入武将包… (or a
// pack dropped on the window) shows where each card lands and stores the
// pack as one step; refusals leave the campaign and the archive as they
// were. Also run under Wine by scripts/windows-gui.sh.
#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QUrl>
#include <QtTest>
#include <cstring>

#include "app/Saveeditor.h"
#include "cards/core/OfficerPack.h"
#include "document/SaveDocument.h"
#include "fixtures/PortraitArchiveBuilder.h"
#include "fixtures/SaveBuilder.h"
#include "pictures/PortraitPicture.h"
#include "portrait_colours.h"
#include "portraits/PortraitArchive.h"
#include "portraits/core/PortraitData.h"
#include "save/SaveFile.h"
#include "support/FaultyFileOps.h"
#include "support/TestSupport.h"
#include "widgets/FsPath.h"

using namespace testing_support;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Built once and kept for the whole run; init writes these bytes as the game's portrait archive,
// and tests compare the archive on disk with them to tell whether an import wrote faces.
const Bytes& Archive() {
    static const Bytes bytes = fixtures::BuildPortraitArchive();
    return bytes;
}

// The name goes into the dialog's own file-name box and accept is queued, so it runs once the
// callback has returned and the dialog's event loop is running. A failed QVERIFY here returns only
// from this helper.
void chooseFile(QWidget* w, const QString& path) {
    auto* fd = qobject_cast<QFileDialog*>(w);
    QVERIFY(fd);
    Find<QLineEdit>(fd, "fileNameEdit")->setText(path);
    QMetaObject::invokeMethod(fd, "accept", Qt::QueuedConnection);
}

// The click waits for a zero timer, so it happens in the dialog's own event loop after the dialog
// callback returns, not nested inside it.
void clickLater(QWidget* root, const char* name) {
    QTimer::singleShot(0, Find<QAbstractButton>(root, name), &QAbstractButton::click);
}

// Lets JSON be written with single quotes: j("{'a': 1}") gives {"a": 1}. Every single quote is
// replaced, including any inside values.
QByteArray j(const char* text) { return QByteArray(text).replace('\'', '"'); }

}  // namespace

// Each test starts from a fresh game folder that init builds inside the temporary directory.
class OfficerPackTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // game_ is the game folder; archive_ is its grp/grpfaces.tnh, which the window opens as the
    // portrait archive.
    QString game_, archive_;

    QString path(const QString& name) const { return dir_.filePath(name); }
    Bytes archiveBytes() const { return fixtures::ReadBytes(toFsPath(archive_)); }

    // Each call writes a fresh demo save under saveName, overwriting any earlier one, then opens
    // it together with the archive in game_.
    std::unique_ptr<TForm_Main> window(const QString& saveName) {
        auto w = MakeMainWindow();
        const QString save = path(saveName);
        fixtures::WriteBytes(toFsPath(save), fixtures::BuildDemoSave());
        w->OpenSaveFile(save);
        w->OpenPortraitArchive(game_);
        return w;
    }
    // A missing action ends the whole run, because callers use the returned pointer without
    // checking it.
    QAction* menu(TForm_Main* w, const char* name) {
        auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
        if (!a) qFatal("no action %s", name);
        return a;
    }
    // 导入武将包… with `pack`; the preview is handed to `act` once (then
    // cancelled if still open). Boxes are answered with OK.
    BoxLog importPack(TForm_Main* w, const QString& pack, const std::function<void(QDialog*)>& act,
                      bool* previewed = nullptr) {
        // Every message box gets OK, and its text is collected in the log that this function
        // returns.
        BoxAnswerer answerer(QMessageBox::Ok);
        bool seen = false;
        answerer.onDialog = [&](QWidget* d) {
            if (d->objectName() == "OpenPackDialog") {
                chooseFile(d, pack);
            } else if (d->objectName() == "Form_ImportPack") {
                auto* dialog = qobject_cast<QDialog*>(d);
                // A second preview after the first is rejected, so act runs at most once.
                if (seen) {
                    dialog->reject();
                    return;
                }
                seen = true;
                act(dialog);
            }
        };
        menu(w, "Menu_ImportPack")->trigger();
        // This is read after trigger returns, so it tells whether the preview dialog appeared
        // while the import ran.
        if (previewed) *previewed = seen;
        return answerer.log;
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A pack of those persons' cards, without faces.
    void writePack(const QString& name, const SaveImage& img, std::initializer_list<int> persons) {
        // The cards follow the order of persons, and the preview rows follow the cards. No picture
        // is set.
        cards::OfficerPack pack;
        pack.name = "x";
        for (const int p : persons) pack.cards.push_back(cards::cardOfPerson(img, p));
        writeFile(name, QByteArray::fromStdString(cards::writePack(pack)));
    }

private slots:
    void init() {
        QVERIFY(dir_.isValid());
        PrepareGameFolder();
        game_ = path("game");
        // The folder is removed first, so an archive or .orig left by an earlier test cannot show
        // up here. refusalsChangeNothing checks that no .orig exists.
        QDir(game_).removeRecursively();
        QVERIFY(QDir().mkpath(game_ + "/grp"));
        archive_ = game_ + "/grp/grpfaces.tnh";
        QVERIFY(fixtures::WriteBytes(toFsPath(archive_), Archive()));
    }

    void exportTheTickedPersonsThenImportThemAsOneStep() {
        const QString pack = path("袁家.tnhpack");
        {
            auto a = window("A.tnh");
            BoxAnswerer answerer;
            answerer.onDialog = [&](QWidget* d) {
                if (d->objectName() == "Form_ExportPack") {
                    // These terms select persons 17 to 20, which gives four rows. Unticking the
                    // fourth leaves 17, 18 and 19.
                    Find<QLineEdit>(d, "Edit_PackWhere")->setText(QStringLiteral("序号>=17 序号<=20"));
                    Find<QPushButton>(d, "Btn_PackFind")->click();
                    auto* list = Find<QListWidget>(d, "List_PackPersons");
                    QCOMPARE(list->count(), 4);
                    QCOMPARE(list->item(0)->text(), QStringLiteral("17.袁绍"));
                    for (int i = 0; i < 4; ++i) QCOMPARE(list->item(i)->checkState(), Qt::Checked);
                    list->item(3)->setCheckState(Qt::Unchecked);
                    QCOMPARE(Find<QLabel>(d, "Label_PackCount")->text(), QStringLiteral("已选 3 人（共 4 人）"));
                    Find<QLineEdit>(d, "Edit_PackName")->setText(QStringLiteral("袁家"));
                    // Export opens SavePackDialog, which this same callback handles, so the click
                    // must wait until the callback has returned.
                    clickLater(d, "Btn_PackExport");
                } else if (d->objectName() == "SavePackDialog") {
                    chooseFile(d, pack);
                }
            };
            menu(a.get(), "Menu_ExportPack")->trigger();
            // An empty log means no message box appeared during the export.
            QCOMPARE(answerer.log.texts, QStringList());
            // The three cards as card export writes them, faces included.
            cards::OfficerPack read;
            std::string message;
            const Bytes bytes = fixtures::ReadBytes(toFsPath(pack));
            QCOMPARE(cards::readPack(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), read, message),
                     cards::PackStatus::Ok);
            QCOMPARE(QString::fromStdString(read.name), QStringLiteral("袁家"));
            QCOMPARE(int(read.cards.size()), 3);
            for (int i = 0; i < 3; ++i) {
                // The expected card is built the way export builds one: the person's card plus the
                // shown portrait as a PNG. Both cards are then compared as written text.
                cards::OfficerCard card = cards::cardOfPerson(a->image(), 17 + i);
                PortraitPixels face;
                QVERIFY(a->document().portraitArchive()->Read(shownPortrait(a->image().Face[17 + i]), face));
                card.picture = pictures::portraitPng(face);
                QCOMPARE(cards::writeCard(read.cards[std::size_t(i)]), cards::writeCard(card));
            }
        }

        // B.tnh holds the same demo save, so persons 17 to 19 are also present here. The pack is
        // imported into this window.
        auto w = window("B.tnh");
        // The copy is taken before the import so that the undo check can compare bytes with
        // memcmp.
        const auto before = std::make_unique<SaveImage>(w->image());
        const std::vector<int> free = cards::freeNewPersonSlots(w->image());
        const std::vector<int> faces(std::begin(before->Face), std::end(before->Face));
        // The faces are expected to land in the first three portraits that no person uses.
        const std::vector<int> unused = unusedPortraits(faces, 3);
        const int steps = w->document().undoStack()->count();
        bool previewed = false;
        const BoxLog log = importPack(w.get(), pack, [&](QDialog* d) {
            auto* table = Find<QTableWidget>(d, "Table_PackPreview");
            QCOMPARE(table->rowCount(), 3);
            for (int i = 0; i < 3; ++i) {
                // Column 1 holds the target spin box, column 2 the current occupant, shown as an
                // empty slot, and column 5 the portrait the face will be written to.
                QCOMPARE(qobject_cast<QSpinBox*>(table->cellWidget(i, 1))->value(), free[std::size_t(i)]);
                QCOMPARE(table->item(i, 2)->text(), QStringLiteral("（空位）"));
                QCOMPARE(table->item(i, 5)->text(), QString::number(unused[std::size_t(i)]));
            }
            QVERIFY(Find<QLabel>(d, "Label_PackNote")->text().contains(QStringLiteral("不能用“撤销”收回")));
            QVERIFY(Find<QPushButton>(d, "Btn_PackApply")->isEnabled());
            clickLater(d, "Btn_PackApply");
        }, &previewed);
        QVERIFY(previewed);
        QCOMPARE(log.texts, QStringList());
        // The three on the first free slots, as the cards say, faces in unused portraits; no one else changed.
        QCOMPARE(w->document().undoStack()->count(), steps + 1);
        QCOMPARE(w->document().undoStack()->text(steps), QStringLiteral("导入武将包：3 人"));
        const SaveImage& after = w->image();
        for (int i = 0; i < 3; ++i) {
            const int p = free[std::size_t(i)];
            QCOMPARE(w->document().PersonName(p), QStringList({"袁绍", "阎象", "袁谭"})[i]);
            QCOMPARE(after.Zhili[p], before->Zhili[17 + i]);
            QCOMPARE(after.Wuli[p], before->Wuli[17 + i]);
            QCOMPARE(int(after.Face[p]), unused[std::size_t(i)]);
            // The written portrait slot must have the same colours as the source face in the
            // untouched archive.
            QCOMPARE(slotColours(archiveBytes(), unused[std::size_t(i)]), slotColours(Archive(), shownPortrait(before->Face[17 + i])));
        }
        // The persons that were imported onto are skipped; every other person must keep its face
        // and force.
        for (int p = 0; p < kPersonCount; ++p) {
            if (std::find(free.begin(), free.begin() + 3, p) != free.begin() + 3) continue;
            QVERIFY2(after.Face[p] == before->Face[p] && after.Wuli[p] == before->Wuli[p], qPrintable(QString::number(p)));
        }
        // Before the archive is replaced, a copy of it as it was is kept beside it with a .orig
        // suffix.
        QCOMPARE(fixtures::ReadBytes(toFsPath(archive_ + ".orig")), Archive());
        // 撤销 takes it back in one step; the archive keeps its faces.
        w->document().undo();
        QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);
        QVERIFY(archiveBytes() != Archive());
    }

    void aTargetChangedAndTwoCardsOnOnePerson() {
        auto w = window("B.tnh");
        writePack("two.tnhpack", w->image(), {17, 18});
        const auto before = std::make_unique<SaveImage>(w->image());
        const int steps = w->document().undoStack()->count();
        importPack(w.get(), path("two.tnhpack"), [&](QDialog* d) {
            auto* apply = Find<QPushButton>(d, "Btn_PackApply");
            auto* table = Find<QTableWidget>(d, "Table_PackPreview");
            auto* second = qobject_cast<QSpinBox*>(table->cellWidget(1, 1));
            // When row 1 targets the same person as row 0, Apply is disabled until the clash is
            // removed.
            second->setValue(qobject_cast<QSpinBox*>(table->cellWidget(0, 1))->value());
            QVERIFY(!apply->isEnabled());
            QVERIFY2(Find<QLabel>(d, "Label_PackProblem")->text().contains(QStringLiteral("一名武将只能导入一张武将卡")),
                     qPrintable(Find<QLabel>(d, "Label_PackProblem")->text()));
            // Onto person 300 instead: its name is built in, shown as not taken.
            second->setValue(300);
            QVERIFY(apply->isEnabled());
            QCOMPARE(table->item(1, 2)->text(), w->document().PersonNumberedName(300));
            QVERIFY(table->item(1, 6)->text().contains(QStringLiteral("名字")));
            clickLater(d, "Btn_PackApply");
        });
        QCOMPARE(w->document().undoStack()->count(), steps + 1);
        QCOMPARE(w->image().Wuli[300], before->Wuli[18]);
        // The cards carry no picture, so the face number is kept and the archive is left
        // unchanged.
        QCOMPARE(w->image().Face[300], before->Face[300]);  // no picture in this pack
        QCOMPARE(archiveBytes(), Archive());
    }

    // Each row gives the pack bytes and a piece of text that the single message box must contain.
    void refusalsChangeNothing_data() {
        QTest::addColumn<QByteArray>("pack");
        QTest::addColumn<QString>("says");
        // head opens a version-1 pack whose cards array each row completes.
        const QByteArray head = j("{'format': 'velmedit-pack', 'version': 1, 'name': 'x', 'cards': [");
        const QByteArray card = j("{'format': 'velmedit-card', 'version': 1, 'name': '张三'}");
        // The file is a single card rather than a pack, so the message names the format it
        // actually has.
        QTest::newRow("not a pack") << card << QStringLiteral("它的格式是 \"velmedit-card\"");
        QTest::newRow("newer version") << j("{'format': 'velmedit-pack', 'version': 3, 'name': 'x', 'cards': []}")
                                       << QStringLiteral("较新的版本制作（格式版本 3）");
        // The second card sets Father, and the refusal names it by its position and name.
        QTest::newRow("a card refused")
            << head + card + "," + j("{'format': 'velmedit-card', 'version': 1, 'name': '李四', 'Father': 3}]}")
            << QStringLiteral("第 2 张（李四）武将卡不能导入：");
        QTest::newRow("a face of another size")
            << head + j("{'format': 'velmedit-card', 'version': 1, 'name': '李四', 'FacePicture': '") + [] {
                   QByteArray png;
                   QBuffer b(&png);
                   b.open(QIODevice::WriteOnly);
                   QImage(10, 10, QImage::Format_RGB32).save(&b, "PNG");
                   return png.toBase64();
               }() + "\"}]}"
            << QStringLiteral("第 1 张（李四）武将卡不能导入：武将卡中的头像图片是 10 × 10 像素");
        QByteArray many = head;
        // The 111 cards are joined with commas. The expected message ties the refusal to the
        // number of free new-person slots.
        for (int i = 0; i < 111; ++i) many += (i ? "," : "") + card;
        QTest::newRow("more cards than free slots") << many + "]}" << QStringLiteral("个空的新武将位置");
    }
    void refusalsChangeNothing() {
        QFETCH(QByteArray, pack);
        QFETCH(QString, says);
        writeFile("bad.tnhpack", pack);
        auto w = window("B.tnh");
        const auto before = std::make_unique<SaveImage>(w->image());
        const int steps = w->document().undoStack()->count();
        bool previewed = false;
        // The callback does nothing, because no preview is expected: each of these packs is
        // refused before one appears.
        const BoxLog log = importPack(w.get(), path("bad.tnhpack"), [](QDialog*) {}, &previewed);
        QVERIFY(!previewed);
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].contains(says), qPrintable(log.texts[0]));
        QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);
        QCOMPARE(w->document().undoStack()->count(), steps);
        QCOMPARE(archiveBytes(), Archive());
        // A refusal happens before any backup copy of the archive is made.
        QVERIFY(!QFileInfo::exists(archive_ + ".orig"));
    }

    // The archive cannot be replaced (the game holds it open, say): the
    // faces are not written, so neither is the campaign changed.
    void anArchiveThatCannotBeWrittenChangesNothing() {
        auto w = window("B.tnh");
        cards::OfficerPack pack;
        pack.name = "x";
        // The two cards carry their shown faces, so applying them has to write the archive.
        for (const int p : {17, 18}) {
            pack.cards.push_back(cards::cardOfPerson(w->image(), p));
            PortraitPixels face;
            QVERIFY(w->document().portraitArchive()->Read(shownPortrait(w->image().Face[p]), face));
            pack.cards.back().picture = pictures::portraitPng(face);
        }
        writeFile("faces.tnhpack", QByteArray::fromStdString(cards::writePack(pack)));
        const auto before = std::make_unique<SaveImage>(w->image());
        const int steps = w->document().undoStack()->count();
        FaultyFileOps ops;
        // The first replace operation fails, which is the step that would put the new archive in
        // place.
        ops.failAt(FaultyFileOps::Op::Replace, 1);
        // Apply is clicked as soon as the preview opens; the failure then produces the one message
        // box.
        const BoxLog log = importPack(w.get(), path("faces.tnhpack"), [](QDialog* d) { clickLater(d, "Btn_PackApply"); });
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts[0].contains(QStringLiteral("无法替换头像库文件")) && log.texts[0].contains(QStringLiteral("头像库没有改变")),
                 qPrintable(log.texts[0]));
        // Since the faces could not be written, the campaign and the undo stack keep their state
        // from before the import.
        QVERIFY(std::memcmp(&w->image(), before.get(), sizeof(SaveImage)) == 0);
        QCOMPARE(w->document().undoStack()->count(), steps);
        QCOMPARE(archiveBytes(), Archive());
    }

    void aPackDroppedOnTheWindow() {
        auto w = window("B.tnh");
        writePack("one.tnhpack", w->image(), {17});
        // The drop goes onto the current page widget of the city tab rather than onto the window
        // itself.
        w->ShowPage(TForm_Main::CityTab);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path("one.tnhpack"))});
        QWidget* target = w->pageControl()->currentWidget();
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // The page must accept the drag on entry, otherwise the drop event would not be offered to
        // it.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        BoxAnswerer answerer;
        bool previewed = false;
        answerer.onDialog = [&](QWidget* d) {
            if (d->objectName() != "Form_ImportPack" || previewed) return;
            previewed = true;
            clickLater(d, "Btn_PackApply");
        };
        // The preview appears only after the drop has been handled, so the test polls until the
        // event loop has shown it and Apply has been clicked.
        QTRY_VERIFY(previewed);
        QTRY_COMPARE(w->document().undoStack()->text(w->document().undoStack()->count() - 1),
                     QStringLiteral("导入武将包：1 人"));
    }
};

QTEST_MAIN(OfficerPackTest)
#include "officerpack_test.moc"
