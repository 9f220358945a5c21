// The open campaign as one document: every kind of edit is one step that
// undo and redo take back and forth as far as the file; the modified state
// and the caption follow the bytes; the question before unsaved work is
// lost, in each place it is asked; a confirm stores all of its page or
// nothing; and a page works over a document with no main window.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

#include "app/Saveeditor.h"
#include "pages/PersonSearchPage.h"
#include "widgets/ReportList.h"
#include "save/ImageDelta.h"
#include "document/SaveDocument.h"
#include "fixtures/SaveBuilder.h"
#include "names/NameLists.h"
#include "pages/CityPage.h"
#include "pages/PersonPage.h"
#include "persons_fixture.h"
#include "picker/Pic.h"
#include "save/ForceOps.h"
#include "save/SaveFile.h"
#include "support/TestSupport.h"
#include "widgets/ClickLabel.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"

using namespace testing_support;
using namespace persons_fixture;

namespace {

// The exact text of the question asked before unsaved work is lost. Tests compare logged box texts
// against it, which tells it apart from other boxes such as the message a failed save adds.
const QString kQuestion = QStringLiteral("当前存档有尚未保存的修改，是否保存？");

// Reads the whole file at path. A file that cannot be opened gives an empty array, so once
// questionBeforeLosingWork has removed the file, a read returns empty bytes instead of stopping
// the test.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Finds a line edit by object name anywhere under the main window, so tests reach a page's boxes
// without knowing which page holds them.
QLineEdit* edit(TForm_Main* w, const char* name) { return Find<QLineEdit>(w, name); }
// Clicks the named button as a player would. Handlers connected directly to clicked run before
// click() returns, so the effects can be checked on the next line.
void press(TForm_Main* w, const char* name) { Find<QPushButton>(w, name)->click(); }
// Only changes the box's text. Nothing reaches the image until a confirm button is pressed, which
// is what fillingButtonsAreNoSteps and confirmIsWholeOrNothing rely on.
void type(TForm_Main* w, const char* name, const QString& text) { edit(w, name)->setText(text); }
// Returns a value that differs from v but stays inside the field's range. For example, v = 255
// with modulo 256 gives "0", and v = 7 gives "8". The confirm therefore always changes a byte and
// always makes a step.
QString plusOne(int v, int modulo) { return QString::number((v + 1) % modulo); }

// setCurrentRow only moves the current row. Emitting itemClicked as well runs whatever is
// connected to a click on the list, as a real click would.
void pickRow(TForm_Main* w, const char* list, int row) {
    auto* l = Find<QListWidget>(w, list);
    l->setCurrentRow(row);
    emit l->itemClicked(l->item(row));
}

// Chooses the row by its caption (the record number), not by its position, so the pick holds
// whatever order the list is sorted in.
void selectRecord(TForm_Main* w, const char* list, int caption) {
    auto* l = Find<ReportList>(w, list);
    ClickRow(l, l->rowOfCaption(caption));
}

// A person who leads nothing and belongs to no corps.
int freePerson(const SaveImage& img) {
    // Returns the first person from 100 upward who leads no existing corps and whose Group byte is
    // 255. If there is none, it returns -1, which the callers pass straight on to Choose.
    for (int p = 100; p < kPersonCount; ++p) {
        bool leads = false;
        // A corps slot counts only if corpsExists says so, so a leader number left in an empty
        // slot does not rule a person out.
        for (int c = 0; c < kCorpsCount; ++c) leads = leads || (corpsExists(img, c) && img.GroupLeader[c] == p);
        if (!leads && img.Group[p] == 255) return p;
    }
    return -1;
}

// One kind of edit, as the player makes it, on the demo save.
struct EditKind {
    // Used as the data-row name in everyKindOfEditIsOneStep.
    const char* name;
    // Compared with startsWith against the undo text, so a prefix such as a record number followed
    // by a dot is enough even when a name follows.
    const char* step;  // how the undo step's name begins
    // Assumes a window freshly opened on the demo save: record numbers, list rows and combo
    // indices are fixed to that save's contents.
    std::function<void(TForm_Main*)> make;
};

// Built once and shared. Other tests index it directly: [1] is person 17, [5] is treasure 5 and
// [9] is city 7. Inserting or reordering entries would quietly change what those tests edit.
const std::vector<EditKind>& editKinds() {
    static const std::vector<EditKind> kinds = {
        {"player confirm", "确认修改：玩家", [](TForm_Main* w) {
             w->ShowPage(TForm_Main::PlayerTab);
             // One more than the stored money, so the confirm has a changed byte to record.
             type(w, "Edit_Money", QString::number(w->image().Money + 1));
             press(w, "Btn_Confirm");
         }},
        {"person confirm", "确认修改：武将 17.", [](TForm_Main* w) {
             w->ShowPage(TForm_Main::SearchTab);
             // Picks person 17 in the search list and uses Btn_Go to reach that person's page. The
             // step text checked is therefore the one for person 17.
             selectRecord(w, "ListView_Prsn", 17);
             press(w, "Btn_Go");
             type(w, "Edit_MTongshuai", plusOne(w->image().Tongshuai[17], 256));
             press(w, "Btn_MConfirm");
         }},
        {"all friends", "所有亲密度最高", [](TForm_Main* w) { press(w, "Btn_AllFriend"); }},
        {"long life", "所有武将老不死", [](TForm_Main* w) { press(w, "Button_LongLongLife"); }},
        {"portrait pick and confirm", "确认修改：武将 ", [](TForm_Main* w) {
             // While this answerer lives, any TfrmPic dialog gets slot 130 and is accepted, so
             // clicking the portrait returns without input. Other dialogs are not touched by this
             // handler.
             BoxAnswerer answer;
             answer.onDialog = [](QWidget* d) {
                 if (auto* pic = qobject_cast<TfrmPic*>(d)) {
                     pic->ChosenSlot = 130;
                     pic->accept();
                 }
             };
             // Picking a portrait only fills the page. The confirm after it makes the single step,
             // on whichever person the page is showing, which is why the expected step text stops
             // before a number.
             QTest::mouseClick(Find<QLabel>(w, "Image_Face"), Qt::LeftButton);
             press(w, "Btn_MConfirm");
         }},
        {"treasure confirm", "确认修改：宝物 5.", [](TForm_Main* w) {
             selectRecord(w, "ListView_Item", 5);
             // The modulo 256 keeps the new value inside the treasure value's range, for example
             // 255 becomes 0.
             type(w, "Edit_ItemValue", plusOne(w->image().ItemValue[5], 256));
             press(w, "Btn_MConfirm3");
         }},
        {"all treasures", "此人获得所有物品：20.", [](TForm_Main* w) {
             // Combo index 20 is the owner, and the same number appears in the expected step text.
             Choose(Find<QComboBox>(w, "ComboBox_ItemOwner"), 20);
             press(w, "Btn_AllItem");
         }},
        {"all of a kind", "此人获得所有此类物品：21.", [](TForm_Main* w) {
             // Treasure 5 is selected first because the all-of-a-kind button works from the
             // selected record's kind, with owner 21.
             selectRecord(w, "ListView_Item", 5);
             Choose(Find<QComboBox>(w, "ComboBox_ItemOwner"), 21);
             press(w, "Btn_AllThisItem");
         }},
        {"unowned treasures", "此人获得无人物品：22.", [](TForm_Main* w) {
             Choose(Find<QComboBox>(w, "ComboBox_ItemOwner"), 22);
             press(w, "Btn_OtherItem");
         }},
        {"city confirm", "确认修改：城市 7.", [](TForm_Main* w) {
             selectRecord(w, "ListView_City", 7);
             // Population wraps at 65536, for example 65535 becomes 0.
             type(w, "Edit_CityPop", plusOne(w->image().CityPop[7], 65536));
             press(w, "Btn_MConfirm4");
         }},
        {"force confirm", "确认修改：势力 ", [](TForm_Main* w) {
             pickRow(w, "ListBox_Force", 0);
             auto* degree = Find<QComboBox>(w, "ComboBox_ForceDegree");
             // Toggles between 3 and 4 so the degree always changes, whichever of the two the
             // force already has.
             Choose(degree, degree->currentIndex() == 3 ? 4 : 3);
             press(w, "Btn_MConfirm6");
         }},
        {"new force", "新建势力：", [](TForm_Main* w) {
             const SaveImage& img = w->image();
             auto* forces = Find<QListWidget>(w, "ListBox_Force");
             // Picks the last row of the force list, which is where this kind makes a new force.
             pickRow(w, "ListBox_Force", forces->count() - 1);
             int colour = 0;
             while (forceExists(img, colour)) ++colour;
             // The new king must be freePerson's result, someone who leads nothing and belongs to
             // no corps.
             Choose(Find<QComboBox>(w, "ComboBox_ForceKing"), freePerson(img));
             Choose(Find<QComboBox>(w, "ComboBox_ForceColor"), colour + 1);
             press(w, "Btn_MConfirm6");
         }},
        {"delete force", "删除势力：势力 ", [](TForm_Main* w) {
             pickRow(w, "ListBox_Force", 1);
             // Choosing index 832 as king on force row 1 is what this kind expects to turn the
             // confirm into a deletion, as the expected step text shows.
             Choose(Find<QComboBox>(w, "ComboBox_ForceKing"), 832);
             press(w, "Btn_MConfirm6");
         }},
        {"swap colours", "交换颜色：势力 ", [](TForm_Main* w) {
             Choose(Find<QComboBox>(w, "ComboBox_Force1"), 0);
             Choose(Find<QComboBox>(w, "ComboBox_Force2"), 1);
             // Swaps the colours of the forces at combo indices 0 and 1.
             press(w, "Button1");
         }},
        {"all allied", "全部同盟：势力 ", [](TForm_Main* w) {
             pickRow(w, "ListBox_Force", 0);
             press(w, "Button_AllForceAlly");
         }},
        {"friendship full", "友好全满：势力 ", [](TForm_Main* w) {
             pickRow(w, "ListBox_Force", 0);
             press(w, "Button_AllForceFriend");
         }},
        {"relation", "确认修改：外交 ", [](TForm_Main* w) {
             pickRow(w, "ListBox_Force", 0);
             pickRow(w, "ListBox_ForceRelation", 1);
             // Takes the value the page currently shows for the pair chosen above and adds one
             // modulo 256, so the edit depends on what the page displays, not on the image
             // directly.
             type(w, "Edit_ForceRelation", plusOne(edit(w, "Edit_ForceRelation")->text().toInt(), 256));
             press(w, "Button_ForceRelation");
         }},
        {"corps confirm", "确认修改：军团 ", [](TForm_Main* w) {
             pickRow(w, "ListBox_Group", 0);
             auto* guide = Find<QComboBox>(w, "ComboBox_GroupGuide");
             // Toggles between 5 and 6 so the guide always changes.
             Choose(guide, guide->currentIndex() == 5 ? 6 : 5);
             press(w, "Btn_MConfirm8");
         }},
        {"new corps", "新建军团：", [](TForm_Main* w) {
             auto* corps = Find<QListWidget>(w, "ListBox_Group");
             // The last corps row is used for a new corps, here under force index 0 and led by a
             // free person.
             pickRow(w, "ListBox_Group", corps->count() - 1);
             Choose(Find<QComboBox>(w, "ComboBox_GroupForce"), 0);
             Choose(Find<QComboBox>(w, "ComboBox_GroupLeader"), freePerson(w->image()));
             press(w, "Btn_MConfirm8");
         }},
        {"delete corps", "删除军团：军团 ", [](TForm_Main* w) {
             const SaveImage& img = w->image();
             int row = 0;
             while (img.GroupNo[corpsAtPosition(img, row)] == 1) ++row;
             pickRow(w, "ListBox_Group", row);
             Choose(Find<QComboBox>(w, "ComboBox_GroupLeader"), 832);
             press(w, "Btn_MConfirm8");
         }},
        {"army confirm", "确认修改：部队 40", [](TForm_Main* w) {
             // City 2's garrison starts at troop 40, since each city has twenty troops (2 × 20 =
             // 40). That is why the step names troop 40 and the morale edited below is
             // ArmyShiqi[40].
             selectRecord(w, "ListView_ArmyCity", 2);
             type(w, "Edit_ArmyShiqi", plusOne(w->image().ArmyShiqi[40], 256));
             press(w, "Btn_MConfirm5");
         }},
        {"fort confirm", "确认修改：地域 3.", [](TForm_Main* w) {
             selectRecord(w, "ListView_Fort", 3);
             // Fort defence also wraps at 65536.
             type(w, "Edit_FortDef", plusOne(w->image().FortDef[3], 65536));
             press(w, "Btn_MConfirm7");
         }},
    };
    return kinds;
}

}  // namespace

// A Qt Test class: every private slot is a test, and a slot named with _data supplies the rows of
// the slot with the same name. Each test opens its own demo window, so no state carries over
// between them.
class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    // Each kind of edit is one step: undone and redone, what reaches the file
    // goes back to the original bytes and forth to the edited ones.
    void everyKindOfEditIsOneStep_data() {
        QTest::addColumn<int>("kind");
        // One row per entry in editKinds, named by its name and carrying its index.
        for (int i = 0; i < int(editKinds().size()); ++i) QTest::newRow(editKinds()[std::size_t(i)].name) << i;
    }
    void everyKindOfEditIsOneStep() {
        QFETCH(int, kind);
        const EditKind& k = editKinds()[std::size_t(kind)];
        QString path;
        // Opens the demo save and fills path with the file that WriteSaveFile writes, which the
        // test reads back byte for byte.
        auto w = OpenDemoAnswered(&path);
        const QByteArray original = readAll(path);
        QUndoStack* history = w->document().undoStack();
        // Records every message box shown from here on. The edit must show none, and so must the
        // undo, redo and saves that follow.
        BoxAnswerer answer;
        k.make(w.get());
        QVERIFY2(answer.log.texts.isEmpty(), qPrintable(answer.log.texts.join('|')));
        // Exactly one step, so a single undo takes back everything the edit did.
        QCOMPARE(history->count(), 1);
        QVERIFY2(history->undoText().startsWith(QString::fromUtf8(k.step)), qPrintable(history->undoText()));
        QVERIFY(w->document().isModified());

        QVERIFY(w->WriteSaveFile());
        const QByteArray edited = readAll(path);
        QVERIFY(edited != original);
        w->Menu_UndoClick();
        // After the save, the file holds the edit. Undoing therefore leaves the document modified,
        // because modified is measured against the last saved bytes, not the bytes first opened.
        QVERIFY(w->document().isModified());  // the file holds the edit now
        QVERIFY(w->WriteSaveFile());
        // Saving the undone image restores the original file, byte for byte.
        QCOMPARE(readAll(path), original);
        w->Menu_RedoClick();
        QVERIFY(w->WriteSaveFile());
        QCOMPARE(readAll(path), edited);
        QVERIFY(answer.log.texts.isEmpty());
    }

    // Buttons that only fill boxes are no step; the confirm after them is.
    void fillingButtonsAreNoSteps() {
        auto w = OpenDemoAnswered(nullptr);
        QUndoStack* history = w->document().undoStack();
        w->ShowPage(TForm_Main::PlayerTab);
        // These buttons only fill boxes on the page. None of them may push a step or mark the
        // document modified.
        press(w.get(), "Button2");
        press(w.get(), "Btn_TimeBack");
        selectRecord(w.get(), "ListView_City", 3);
        press(w.get(), "Button_BestCity");
        w->ShowPage(TForm_Main::PersonTab);
        press(w.get(), "Btn_BT");
        press(w.get(), "Btn_AllSkills");
        QCOMPARE(history->count(), 0);
        QVERIFY(!w->document().isModified());
        // The confirm that follows stores what the buttons filled in, as one step.
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(history->count(), 1);
    }

    // Undo reaches back across a save: the file saved, undone, saved again
    // holds the original bytes; the menu names the steps.
    void undoAcrossASave() {
        QString path;
        auto w = OpenDemoAnswered(&path);
        const QByteArray original = readAll(path);
        auto* undo = Find<QAction>(w.get(), "Menu_Undo");
        auto* redo = Find<QAction>(w.get(), "Menu_Redo");
        // On a fresh open the history is empty, so both actions start disabled.
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("撤销(&U)"));
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        // Redo answers two shortcuts, and the order of the list is part of the check.
        QCOMPARE(redo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        editKinds()[1].make(w.get());  // person 17
        const QString step = QStringLiteral("确认修改：武将 ") + w->PersonNumberedName(17);
        // The undo text carries the step's name and keeps the &U mnemonic after it.
        QCOMPARE(undo->text(), QStringLiteral("撤销 ") + step + QStringLiteral("(&U)"));
        QVERIFY(undo->isEnabled());
        QVERIFY(w->WriteSaveFile());
        QVERIFY(readAll(path) != original);
        // The save clears modified but keeps the history, so undo stays enabled across it.
        QVERIFY(!w->document().isModified());
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(redo->text(), QStringLiteral("重做 ") + step + QStringLiteral("(&Y)"));
        // The only step has been undone, so nothing is left to undo.
        QVERIFY(!undo->isEnabled());
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("已撤销：") + step);
        QVERIFY(w->WriteSaveFile());
        // Saving after the undo writes the original bytes back.
        QCOMPARE(readAll(path), original);
    }

    // Modified: after an edit, after undoing it (by undo or by hand), after a
    // save, after a reload; the caption's star and isWindowModified follow.
    void modifiedStateFollowsTheBytes() {
        QString path;
        auto w = OpenDemoAnswered(&path);
        // The title as opened. A dirty document must show exactly this text plus '*'.
        const QString clean = w->windowTitle();
        QVERIFY(clean.endsWith(QStringLiteral("Save001.tnh")));
        auto isClean = [&] {
            return !w->document().isModified() && !w->isWindowModified() && w->windowTitle() == clean;
        };
        auto isDirty = [&] {
            return w->document().isModified() && w->isWindowModified() && w->windowTitle() == clean + '*';
        };
        QVERIFY(isClean());
        // Counts each flip of the modified state; by the first block's end it must be exactly
        // four.
        QSignalSpy changes(&w->document(), &SaveDocument::modifiedChanged);

        // Kept before the edit so it can be typed back by hand later.
        const int stored = w->image().Tongshuai[17];
        editKinds()[1].make(w.get());
        QVERIFY(isDirty());
        w->Menu_UndoClick();
        QVERIFY(isClean());
        w->Menu_RedoClick();
        QVERIFY(isDirty());
        // Typed back by hand: the bytes are the file's again.
        type(w.get(), "Edit_MTongshuai", QString::number(stored));
        // The confirm that types the value back is a step of its own, giving a count of 2. The
        // image matches the file again, so the state is clean.
        press(w.get(), "Btn_MConfirm");
        QVERIFY(isClean());
        QCOMPARE(w->document().undoStack()->count(), 2);
        // Four flips: the edit makes it dirty, undo makes it clean, redo dirty, and the hand-typed
        // value clean again.
        QCOMPARE(changes.count(), 4);

        editKinds()[1].make(w.get());
        QVERIFY(isDirty());
        QVERIFY(w->WriteSaveFile());
        QVERIFY(isClean());
        // Treasure 5, made after a save, so only this edit is unsaved when the reload asks.
        editKinds()[5].make(w.get());
        QVERIFY(isDirty());
        {
            BoxAnswerer answer(QMessageBox::Discard);
            // R1Click is the reload place, as in questionBeforeLosingWork. With Discard, it reads
            // the file again.
            w->R1Click();
            QCOMPARE(answer.log.texts, QStringList{kQuestion});
        }
        QVERIFY(isClean());
        QVERIFY(!w->document().undoStack()->canUndo());  // a reload starts the history again
    }

    // The question in each of its places with each answer.
    void questionBeforeLosingWork_data() {
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saveFails");
        // Four places times four answers gives sixteen rows. The failing-save rows answer Save
        // after the file has been removed.
        for (const char* place : {"close", "exit", "open", "reload"}) {
            const QString p = QString::fromLatin1(place);
            QTest::newRow(qPrintable(p + " save")) << p << int(QMessageBox::Save) << false;
            QTest::newRow(qPrintable(p + " discard")) << p << int(QMessageBox::Discard) << false;
            QTest::newRow(qPrintable(p + " cancel")) << p << int(QMessageBox::Cancel) << false;
            QTest::newRow(qPrintable(p + " failing save")) << p << int(QMessageBox::Save) << true;
        }
    }
    void questionBeforeLosingWork() {
        QFETCH(QString, place);
        QFETCH(int, answer);
        QFETCH(bool, saveFails);
        QString path;
        auto w = OpenDemoAnswered(&path);
        const QByteArray original = readAll(path);
        editKinds()[9].make(w.get());  // city 7
        // A full copy of the edited image, compared byte for byte after the question.
        const SaveImage edited = w->image();
        // With the file gone, the save fails, and the test expects a second box saying why.
        if (saveFails) QFile::remove(path);  // the save is refused: the file is gone

        int dialogs = 0;
        bool closed = false;
        {
            BoxAnswerer boxes{QMessageBox::StandardButton(answer)};
            // Counts other dialogs and rejects them, so an open-file dialog returns without
            // choosing a file.
            boxes.onDialog = [&](QWidget* d) {
                ++dialogs;  // the open dialog
                if (auto* dlg = qobject_cast<QDialog*>(d)) dlg->reject();
            };
            // The question's own form, seen as the player sees it (before it
            // is answered: a timer of its own may come too late).
            QString title, save, discard, cancel;
            bool cancelIsDefaultAndEscape = false;
            boxes.onMessageBox = [&](QMessageBox* box) {
                // Records the question's form only the first time it appears, while it is still
                // unanswered, and ignores every other box.
                if (box->text() != kQuestion || !title.isEmpty()) return;
                title = box->windowTitle();
                save = box->button(QMessageBox::Save)->text();
                discard = box->button(QMessageBox::Discard)->text();
                cancel = box->button(QMessageBox::Cancel)->text();
                cancelIsDefaultAndEscape = box->defaultButton() == box->button(QMessageBox::Cancel) &&
                                           box->escapeButton() == box->button(QMessageBox::Cancel);
            };
            // close() returns whether the window accepted the close, which is compared with goesOn
            // below.
            if (place == "close") closed = w->close();
            else if (place == "exit") Find<QAction>(w.get(), "Menu_Exit")->trigger();
            else if (place == "open") w->Menu_OpenClick();
            else w->R1Click();
            QVERIFY(!boxes.log.texts.isEmpty());
            QCOMPARE(boxes.log.texts.first(), kQuestion);
            QCOMPARE(title, ui::appTitle());
            QCOMPARE(save, QStringLiteral("保存"));
            QCOMPARE(discard, QStringLiteral("不保存"));
            QCOMPARE(cancel, QStringLiteral("取消"));
            QVERIFY(cancelIsDefaultAndEscape);
            // A failed save says why, and nothing more is asked.
            QCOMPARE(boxes.log.texts.size(), saveFails ? 2 : 1);
        }

        // Discard goes on; Save goes on only if the write succeeds. For example, the row "open
        // failing save" gives goesOn false, so no dialog is counted.
        const bool goesOn = answer == QMessageBox::Discard || (answer == QMessageBox::Save && !saveFails);
        const bool imageKept = std::memcmp(&edited, &w->image(), sizeof(SaveImage)) == 0;
        if (answer == QMessageBox::Save && !saveFails) {
            QVERIFY(readAll(path) != original);
            // A successful save keeps the previous file as path + ".bak", which must hold the
            // original bytes.
            QCOMPARE(readAll(path + ".bak"), original);
        } else if (!saveFails) {
            // This is skipped when the save fails, because the file was removed and would read as
            // empty.
            QCOMPARE(readAll(path), original);  // nothing written
        }
        if (place == "close") QCOMPARE(closed, goesOn);
        // The question comes before the open dialog, so the dialog appears only when the player
        // goes on.
        if (place == "open") QCOMPARE(dialogs, goesOn ? 1 : 0);  // asked before the dialog
        if (place == "reload") {
            // Going on reads the file again: the edit is gone unless it was saved.
            QCOMPARE(imageKept, !goesOn || answer == QMessageBox::Save);
            QCOMPARE(w->document().isModified(), !goesOn);
        } else {
            QVERIFY(imageKept);
            // Elsewhere the image is kept. Discard goes on without writing, so the document stays
            // modified; for example "close discard" closes with the edit still unsaved.
            QCOMPARE(w->document().isModified(), !goesOn || answer == QMessageBox::Discard);
        }
    }

    void exitClosesTheWindowOnlyWhenAllowed_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("save") << int(QMessageBox::Save) << true;
        QTest::newRow("discard") << int(QMessageBox::Discard) << true;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false;
    }
    void exitClosesTheWindowOnlyWhenAllowed() {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        auto w = OpenDemoAnswered(nullptr);
        // The window can be shown, and counts as visible, without appearing on screen.
        w->setAttribute(Qt::WA_DontShowOnScreen);
        {
            BoxAnswerer boxes;  // the about box shown at start-up
            bool about = false;
            boxes.onDialog = [&](QWidget* d) {
                if (auto* dlg = qobject_cast<QDialog*>(d)) {
                    about = true;
                    dlg->reject();
                }
            };
            w->show();
            // The about box arrives after show() returns, so the test waits for it and then for no
            // modal widget to remain.
            QTRY_VERIFY(about);
            QTRY_VERIFY(!QApplication::activeModalWidget());
        }
        // Cancelled, the window stays.
        {
            BoxAnswerer boxes(QMessageBox::Cancel);
            // City 7's edit makes the document dirty, so exit has to ask.
            editKinds()[9].make(w.get());
            Find<QAction>(w.get(), "Menu_Exit")->trigger();
            QCOMPARE(boxes.log.texts, QStringList{kQuestion});
        }
        QVERIFY(w->isVisible());
        {
            BoxAnswerer boxes{QMessageBox::StandardButton(answer)};
            Find<QAction>(w.get(), "Menu_Exit")->trigger();
            QCOMPARE(boxes.log.texts, QStringList{kQuestion});
        }
        QCOMPARE(w->isVisible(), !closes);
        if (!closes) {
            // Undoing the only edit makes the document clean again, so exit asks nothing and
            // closes.
            w->Menu_UndoClick();
            BoxAnswerer boxes;
            Find<QAction>(w.get(), "Menu_Exit")->trigger();
            QVERIFY(boxes.log.texts.isEmpty());
            QVERIFY(!w->isVisible());
        }
    }

    // The page with the most boxes: a bad box anywhere stores nothing at
    // all, raises the invalid-number box and takes the focus.
    void confirmIsWholeOrNothing_data() {
        QTest::addColumn<QString>("box");
        // Six boxes, each made the single bad one in its own row.
        for (const char* name : {"Edit_MStory", "Edit_MFriend", "Edit_MZhongcheng", "Edit_MShiguan", "Edit_Bingshu",
                                 "Edit_Shiqi"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void confirmIsWholeOrNothing() {
        QFETCH(QString, box);
        auto w = OpenDemoAnswered(nullptr);
        // Sets the current person directly and fills the page, without going through the search
        // list.
        w->state().CurrentPerson = 17;
        w->personPage()->FillPersonPage();
        w->ShowPage(TForm_Main::PersonTab);
        const auto before = std::make_unique<SaveImage>(w->image());
        // Every kind of control changed, and every number box but one valid.
        for (QLineEdit* e : w->personPage()->findChildren<QLineEdit*>())
            if (e->objectName().startsWith("Edit_M") || e->objectName() == "Edit_Bingshu" ||
                e->objectName() == "Edit_Jingyan" || e->objectName() == "Edit_Shiqi")
                e->setText("1");
        Choose(Find<QComboBox>(w.get(), "ComboBox_MDegree"), 2);
        Choose(Find<QComboBox>(w.get(), "ComboBox_Father"), 5);
        press(w.get(), "Btn_AllSkills");
        Find<QCheckBox>(w.get(), "CB_SB1")->setChecked(true);
        auto* bad = w->findChild<QLineEdit*>(box);
        // Overwrites this row's box, so exactly one box is invalid.
        bad->setText("abc");
        {
            BoxAnswerer answer;
            press(w.get(), "Btn_MConfirm");
            // Exactly one box, giving the invalid-number message for the bad text.
            QCOMPARE(answer.log.texts, QStringList{QStringLiteral("'abc' is not a valid integer value")});
        }
        // Not a single byte changed, even though the other boxes were valid and read first.
        QVERIFY(std::memcmp(before.get(), &w->image(), sizeof(SaveImage)) == 0);
        // Focus moves to the bad box so the player can correct it.
        QCOMPARE(w->focusWidget(), bad);
        QCOMPARE(w->document().undoStack()->count(), 0);
        QVERIFY(!w->document().isModified());

        bad->setText("2");
        // With the box corrected, the whole page goes in as one step: 1 from Edit_MTongshuai,
        // degree index 2 and father index 5.
        press(w.get(), "Btn_MConfirm");
        QCOMPARE(w->document().undoStack()->count(), 1);
        QCOMPARE(int(w->image().Tongshuai[17]), 1);
        QCOMPARE(int(w->image().Degree[17]), 2);
        QCOMPARE(int(w->image().Father[17]), 5);
    }

    // After a confirm or a bulk button the status bar says what changed and
    // that it is not saved yet.
    void statusBarNamesTheEdit() {
        auto w = OpenDemoAnswered(nullptr);
        editKinds()[1].make(w.get());
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("已确认：武将 ") + w->PersonNumberedName(17) +
                                                       QStringLiteral(" — 尚未保存（Ctrl+S 保存，Ctrl+Z 撤销）"));
        press(w.get(), "Button_LongLongLife");
        QCOMPARE(w->statusBar()->currentMessage(),
                 QStringLiteral("已执行：所有武将老不死 — 尚未保存（Ctrl+S 保存，Ctrl+Z 撤销）"));
    }

    // After an undo every page shows the image again, each keeping its record
    // and its list's order and selection.
    void undoShowsEveryPageKeepingRecords() {
        auto w = OpenDemoAnswered(nullptr);
        selectRecord(w.get(), "ListView_City", 7);
        auto* cities = Find<ReportList>(w.get(), "ListView_City");
        // Sorted by population, so restoring the row after an undo tests that the order is kept,
        // not just the content.
        cities->columnClicked(5);  // sorted by population
        const QString popBefore = cities->cell(cities->rowOfCaption(7), 5);
        const int rowBefore = cities->rowOfCaption(7);
        const int pop = w->image().CityPop[7];
        type(w.get(), "Edit_CityPop", QString::number(pop + 1));
        press(w.get(), "Btn_MConfirm4");
        // Another record and another page are current at the undo, and undo must change neither.
        selectRecord(w.get(), "ListView_Item", 9);
        w->ShowPage(TForm_Main::PersonTab);

        w->Menu_UndoClick();
        QCOMPARE(int(w->image().CityPop[7]), pop);
        QCOMPARE(edit(w.get(), "Edit_CityPop")->text(), QString::number(pop));
        QCOMPARE(cities->rowOfCaption(7), rowBefore);
        QCOMPARE(cities->cell(rowBefore, 5), popBefore);
        QCOMPARE(cities->selectedRow(), rowBefore);
        QCOMPARE(w->state().CurrentCity, 7);
        QCOMPARE(w->state().CurrentItem, 9);
        w->Menu_RedoClick();
        QCOMPARE(edit(w.get(), "Edit_CityPop")->text(), QString::number(pop + 1));
        // The population column shows the value times 100; for example pop + 1 = 500 is shown as
        // "50000".
        QCOMPARE(cities->cell(cities->rowOfCaption(7), 5), QString::number((pop + 1) * 100));
    }

    // A page over a document alone: it edits, undoes and looks up a person
    // through the document, with no main window.
    void pageWithDocumentAlone() {
        auto loaded = std::make_unique<SaveImage>();
        const std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
        // Builds the demo save in memory and loads it, with no file and no main window.
        loadImageFromBytes(bytes.data(), *loaded);
        SaveDocument doc;
        doc.adoptLoadedImage(*loaded);
        CityPage page(doc);
        // The document's corps rows are rebuilt before the city list is built.
        doc.rebuildCorpsRows();
        page.rebuildCityList();
        page.selectFirstRow();
        // Cancel fills the page from the image, so the boxes show city 0 from here on.
        page.Btn_MCancel4Click();
        QCOMPARE(doc.state().CurrentCity, 0);
        auto* money = page.findChild<QLineEdit*>("Edit_CityMoney");
        // The money is shown as a signed 32-bit number, though the field compares as unsigned
        // below.
        QCOMPARE(money->text(), QString::number(qint32(loaded->CityMoney[0])));

        QSignalSpy edited(&doc, &SaveDocument::edited);
        money->setText("12345");
        page.findChild<QPushButton*>("Btn_MConfirm4")->click();
        QCOMPARE(doc.image().CityMoney[0], 12345u);
        QVERIFY(doc.isModified());
        QCOMPARE(doc.undoStack()->undoText(),
                 QStringLiteral("确认修改：城市 0.") + QString::fromUtf8(names::Cities[0]));
        QCOMPARE(edited.count(), 1);
        doc.undo();
        QCOMPARE(doc.image().CityMoney[0], loaded->CityMoney[0]);
        QCOMPARE(money->text(), QString::number(qint32(loaded->CityMoney[0])));
        // Undoing returns to the adopted bytes, which count as unmodified.
        QVERIFY(!doc.isModified());
        doc.redo();
        QCOMPARE(money->text(), QStringLiteral("12345"));

        // The governor's look-up: the page asks, the document hands back.
        QSignalSpy lookups(&doc, &SaveDocument::lookupRequested);
        QSignalSpy pages(&doc, &SaveDocument::showPageRequested);
        // A double-click on the governor label asks the document for a person look-up in Mayor
        // mode.
        emit page.findChild<ClickLabel*>("Label_CityMayor")->doubleClicked();
        QCOMPARE(lookups.count(), 1);
        QVERIFY(doc.lookupMode() == PersonLookup::Mayor);
        // Handing back person 17 puts that index in the governor combo, asks for the city tab, and
        // ends the look-up.
        doc.handBackPerson(17);
        QCOMPARE(page.findChild<QComboBox*>("ComboBox_CityMayor")->currentIndex(), 17);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.first().first().toInt(), int(SaveDocument::CityTab));
        QVERIFY(doc.lookupMode() == PersonLookup::None);

        // "转到部队修改" asks for the garrison through the document.
        QSignalSpy garrison(&doc, &SaveDocument::cityGarrisonRequested);
        page.findChild<QPushButton*>("Button3")->click();
        QCOMPARE(garrison.count(), 1);
        // The request carries the current city, which is 0 here.
        QCOMPARE(garrison.first().first().toInt(), 0);
    }

    // A step holds only the bytes that changed.
    void stepsHoldOnlyChangedBytes() {
        auto a = std::make_unique<SaveImage>();
        auto b = std::make_unique<SaveImage>(*a);
        // Two identical images give an empty delta.
        QVERIFY(ImageDelta::between(*a, *b).empty());
        b->Tongshuai[17] = 9;
        b->Wuli[17] = 8;
        b->Relation[49][49] = 7;
        // One long run across the whole DeadYear array, next to three single-byte changes.
        std::fill(std::begin(b->DeadYear), std::end(b->DeadYear), std::uint16_t(9999));
        const ImageDelta d = ImageDelta::between(*a, *b);
        QVERIFY(!d.empty());
        // The delta's heap use stays near the size of the changed runs, for example under twice
        // DeadYear's size plus slack, not the size of the image.
        QVERIFY(d.heapBytes() < 2 * (sizeof(b->DeadYear) + 64) + 256);
        auto c = std::make_unique<SaveImage>(*a);
        // applyAfter turns a copy of a into b, and applyBefore turns it back.
        d.applyAfter(*c);
        QVERIFY(std::memcmp(c.get(), b.get(), sizeof(SaveImage)) == 0);
        d.applyBefore(*c);
        QVERIFY(std::memcmp(c.get(), a.get(), sizeof(SaveImage)) == 0);
    }

    // After an edit, undo and redo the document says which records changed,
    // in one announcement, and the search list's cells follow without the
    // page telling anyone. A load or a restore says that any record may have.
    void editsAnnounceTheirRecords() {
        auto w = OpenDemoAnswered(nullptr);
        SaveDocument& doc = w->document();
        const int wuli30 = w->image().Wuli[30];
        std::vector<ImageChange> heard;
        connect(&doc, &SaveDocument::imageChanged, this, [&heard](const ImageChange& c) { heard.push_back(c); });
        // One edit changing persons 17 and 30 and city 3. Returning true keeps the change as a
        // step.
        doc.edit(QStringLiteral("修改"), QString(), [&] {
            w->image().Tongshuai[17] = 99;
            w->image().Wuli[30] = 98;
            w->image().CityPop[3] = 1234;
            return true;
        });
        const auto saysTheRecords = [&heard](ImageChange::Cause cause) {
            // Passes only for exactly one announcement with this cause, whose lists are persons
            // {17, 30}, city {3} and nothing for every other kind.
            if (heard.size() != 1 || heard[0].cause != cause) return false;
            for (int k = 0; k < kRecordKindCount; ++k) {
                const std::vector<int>& records = heard[0].of(RecordKind(k));
                const std::vector<int> expected = RecordKind(k) == RecordKind::Person ? std::vector<int>{17, 30}
                                                  : RecordKind(k) == RecordKind::City ? std::vector<int>{3}
                                                                                       : std::vector<int>{};
                if (records != expected) return false;
            }
            return true;
        };
        QVERIFY(saysTheRecords(ImageChange::Cause::Edit));
        QVERIFY(!heard[0].forces && !heard[0].all());
        auto* list = w->searchPage()->list();
        const int row = list->rowOfCaption(30);
        QVERIFY(row >= 0);
        // The search list's cell shows the new value without the page doing anything.
        QCOMPARE(list->cell(row, 4), QStringLiteral("98"));  // 武力
        heard.clear();
        doc.undo();
        QVERIFY(saysTheRecords(ImageChange::Cause::History));
        QCOMPARE(list->cell(row, 4), QString::number(wuli30));
        heard.clear();
        doc.redo();
        QVERIFY(saysTheRecords(ImageChange::Cause::History));
        QCOMPARE(list->cell(row, 4), QStringLiteral("98"));
        QVERIFY(heard[0].renamed.empty());
        // A new person's name: the persons renamed are said, after an undo too.
        const QString name655 = w->PersonName(655);
        heard.clear();
        doc.edit(QStringLiteral("改名"), QString(), [&] {
            // Five bytes each, with the unused bytes zeroed, so the name reads "XY" plus "Z".
            std::memcpy(w->image().Xing[5], "XY\0\0\0", 5);
            std::memcpy(w->image().Ming[5], "Z\0\0\0\0", 5);
            return true;
        });
        QCOMPARE(w->PersonName(655), QStringLiteral("XYZ"));
        QCOMPARE(heard.back().renamed, std::vector<int>{655});
        heard.clear();
        doc.undo();
        // The undo names the same renamed person.
        QCOMPARE(heard.back().renamed, std::vector<int>{655});
        QCOMPARE(w->PersonName(655), name655);
        doc.redo();
        doc.undo();
        // An edit that changes no byte says nothing.
        heard.clear();
        // An edit that changes no byte announces nothing.
        doc.edit(QStringLiteral("修改"), QString(), [] { return true; });
        QVERIFY(heard.empty());
        // Values taken in wholesale: every record may have changed.
        doc.showImageAgain();
        QCOMPARE(int(heard.size()), 1);
        // Showing the image again marks every record, down to forts, and is flagged as a
        // showAgain.
        QVERIFY(heard[0].all() && heard[0].showAgain() && heard[0].touches(RecordKind::Fort));
        heard.clear();
        doc.adoptLoadedImage(w->image());
        QCOMPARE(int(heard.size()), 1);
        // Adopting a loaded image also marks every record, but with cause Load and without
        // showAgain.
        QVERIFY(heard[0].cause == ImageChange::Cause::Load && heard[0].all() && !heard[0].showAgain());
    }

    // The document says when forces or corps were made, deleted or handed
    // over; an edit of a corps's policy is no such change, so the city page
    // keeps what the player typed there.
    void structureEditsAnnounceTheForces() {
        auto w = OpenDemoAnswered(nullptr);
        SaveDocument& doc = w->document();
        int forces = 0;
        // Adds up how many announcements flag a change to the forces.
        connect(&doc, &SaveDocument::imageChanged, this, [&forces](const ImageChange& c) { forces += c.forces; });
        // Typed but not confirmed. The later asserts check it survives a corps-policy edit.
        edit(w.get(), "Edit_CityMoney")->setText(QStringLiteral("4321"));

        pickRow(w.get(), "ListBox_Group", 0);
        auto* guide = Find<QComboBox>(w.get(), "ComboBox_GroupGuide");
        // Toggles between 1 and 2 so the guide always changes.
        guide->setCurrentIndex(guide->currentIndex() == 1 ? 2 : 1);
        press(w.get(), "Btn_MConfirm8");
        QVERIFY(doc.undoStack()->canUndo());
        QCOMPARE(forces, 0);
        // No forces announcement, so the city page keeps the unconfirmed text.
        QCOMPARE(edit(w.get(), "Edit_CityMoney")->text(), QStringLiteral("4321"));

        int corps = -1;
        // The first existing corps whose GroupNo is not 1, the same rule the delete-corps kind
        // uses.
        for (int c = 0; c < kCorpsCount && corps < 0; ++c)
            if (corpsExists(w->image(), c) && w->image().GroupNo[c] != 1) corps = c;
        QVERIFY(corps >= 0);
        auto* cityCorps = Find<QComboBox>(w.get(), "ComboBox_CityGroup");
        const int entries = cityCorps->count();
        doc.edit(QStringLiteral("删除军团"), QString(),
                 [&] { return DeleteCorps(w->image(), corps) == DeleteCorpsResult::Deleted; });
        QCOMPARE(forces, 1);
        QCOMPARE(cityCorps->count(), entries - 1);
        // The city's corps combo holds one entry more than the document's corps rows. For example,
        // 10 entries before the deletion, 9 after it, and 8 rows.
        QCOMPARE(int(doc.corpsRowIds().size()), entries - 2);
        doc.undo();
        // Undo brings the deleted corps back into the city page's combo.
        QCOMPARE(cityCorps->count(), entries);
    }
};

// Creates the application and runs every slot of DocumentTest, with each _data table feeding its
// test.
QTEST_MAIN(DocumentTest)
#include "document_test.moc"
