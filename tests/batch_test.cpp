// 批量修改 driven as a player drives it: the menu, the terms, the preview,
// one step of the history, and the bytes that reach the file after a save.
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <functional>

#include "app/Saveeditor.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "support/TestSupport.h"
#include "widgets/ReportList.h"

using namespace testing_support;

namespace {

using Rows = QList<QStringList>;

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

Rows rowsOf(ReportList* list) {
    Rows out;
    for (int r = 0; r < list->model()->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < list->model()->columnCount(); ++c) row << list->model()->index(r, c).data().toString();
        out << row;
    }
    return out;
}

std::unique_ptr<SaveImage> demoImage() {
    auto img = std::make_unique<SaveImage>();
    const auto bytes = fixtures::BuildDemoSave();
    loadImageFromBytes(bytes.data(), *img);
    return img;
}

// Opens 批量修改 with Ctrl+B's action and runs `steps` on it one after the
// other, each from the event loop (so that a message box it raises is
// answered with Ok and logged), then closes it.
using Step = std::function<void(QDialog*)>;
BoxLog withBatch(TForm_Main* w, const std::vector<Step>& steps, bool* shown = nullptr) {
    BoxAnswerer answer;
    std::size_t next = 0;
    bool busy = false, seen = false;
    answer.onDialog = [&](QWidget* d) {
        if (d->objectName() != QLatin1String("Form_Batch") || busy) return;
        seen = true;
        auto* dialog = static_cast<QDialog*>(d);
        if (next == steps.size()) {
            dialog->reject();
            return;
        }
        busy = true;
        QTimer::singleShot(0, dialog, [&, dialog] {
            steps[next++](dialog);
            busy = false;
        });
    };
    Find<QAction>(w, "Menu_Batch")->trigger();
    if (shown) *shown = seen;
    return answer.log;
}

void fill(QDialog* d, int kind, const QString& where, const QString& set) {
    Find<QComboBox>(d, "ComboBox_BatchKind")->setCurrentIndex(kind);
    Find<QLineEdit>(d, "Edit_BatchWhere")->setText(where);
    Find<QLineEdit>(d, "Edit_BatchSet")->setText(set);
}

}  // namespace

class BatchTest : public QObject {
    Q_OBJECT
private slots:
    void menuAndControls() {
        auto w = OpenDemo();
        QAction* batch = Find<QAction>(w.get(), "Menu_Batch");
        QCOMPARE(batch->text(), QStringLiteral("批量修改(&B)…"));
        QCOMPARE(batch->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
        QVERIFY(Find<QMenu>(w.get(), "Menu_Edit")->actions().contains(batch));
        bool shown = false;
        withBatch(w.get(), {[](QDialog* d) {
            auto* kind = Find<QComboBox>(d, "ComboBox_BatchKind");
            QStringList kinds;
            for (int i = 0; i < kind->count(); ++i) kinds << kind->itemText(i);
            QCOMPARE(kinds, (QStringList{"武将", "势力", "军团", "城市", "军势", "部队", "宝物", "地域"}));
            QCOMPARE(Find<QPushButton>(d, "Btn_BatchPreview")->text(), QStringLiteral("预览"));
            QCOMPARE(Find<QPushButton>(d, "Btn_BatchApply")->text(), QStringLiteral("执行"));
            auto* list = Find<ReportList>(d, "ListView_BatchPreview");
            QStringList headers;
            for (int c = 0; c < list->model()->columnCount(); ++c)
                headers << list->model()->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(headers, (QStringList{"对象", "项目", "原值", "新值"}));
            Find<QLabel>(d, "Label_BatchCount");
            // The helpers put a field's label, then one of its values, where the cursor is.
            auto* where = Find<QLineEdit>(d, "Edit_BatchWhere");
            where->setFocus();
            auto* field = Find<QComboBox>(d, "ComboBox_BatchField");
            const int live = field->findText(QStringLiteral("生死"));
            QVERIFY(live >= 0);
            field->setCurrentIndex(live);
            emit field->activated(live);
            where->insert("=");
            auto* value = Find<QComboBox>(d, "ComboBox_BatchValue");
            const int normal = value->findText(QStringLiteral("正常"));
            QVERIFY(normal >= 0);
            emit value->activated(normal);
            QCOMPARE(where->text(), QStringLiteral("生死=正常"));
            // Each word of the field chooser means one thing: for corps, 序号 is
            // the record's number and 军团序号 the corps' number in its force.
            Find<QComboBox>(d, "ComboBox_BatchKind")->setCurrentIndex(2);
            QStringList words;
            for (int i = 0; i < field->count(); ++i) words << field->itemText(i);
            QCOMPARE(words.count(QStringLiteral("序号")), 1);
            QCOMPARE(words.count(QStringLiteral("军团序号")), 1);
            QCOMPARE(QSet<QString>(words.begin(), words.end()).size(), words.size());
        }}, &shown);
        QVERIFY(shown);
    }

    // Preview, then one step for the whole batch; the bytes of the save
    // after 保存 are the demo's with exactly these fields changed.
    void previewApplyUndoSave() {
        QString path;
        auto w = OpenDemo(&path);
        const auto before = demoImage();
        QUndoStack* history = w->document().undoStack();
        const int steps = history->count();
        QString count, after;
        Rows preview;
        const BoxLog log = withBatch(w.get(), {[&](QDialog* d) {
            fill(d, 0, QStringLiteral("所属势力=1 序号<19"), QStringLiteral("忠诚=99 统率+300"));
            Find<QPushButton>(d, "Btn_BatchPreview")->click();
            count = Find<QLabel>(d, "Label_BatchCount")->text();
            preview = rowsOf(Find<ReportList>(d, "ListView_BatchPreview"));
            QCOMPARE(history->count(), steps);  // a preview stores nothing
            Find<QPushButton>(d, "Btn_BatchApply")->click();
            after = Find<QLabel>(d, "Label_BatchCount")->text();
        }});
        QCOMPARE(log.texts, QStringList{});  // no question
        QCOMPARE(count, QStringLiteral("符合条件的武将：2"));
        QCOMPARE(preview, (Rows{{"武将 17.袁绍", "统率", QString::number(before->Tongshuai[17]), "255"},
                                {"武将 17.袁绍", "忠诚", QString::number(before->Zhongcheng[17]), "99"},
                                {"武将 18.阎象", "统率", QString::number(before->Tongshuai[18]), "255"},
                                {"武将 18.阎象", "忠诚", QString::number(before->Zhongcheng[18]), "99"}}));
        QCOMPARE(history->count(), steps + 1);
        QCOMPARE(history->undoText(), QStringLiteral("批量修改：武将 2 个"));
        QVERIFY(w->statusBar()->currentMessage().startsWith(QStringLiteral("已执行：批量修改：武将 2 个")));
        QCOMPARE(after, w->statusBar()->currentMessage());
        // The person page shows the new value of its person (17, the player).
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_MTongshuai")->text(), QStringLiteral("255"));

        QVERIFY(w->WriteSaveFile());
        std::vector<std::uint8_t> want = fixtures::BuildDemoSave();
        auto img = demoImage();
        for (int p : {17, 18}) {
            img->Tongshuai[p] = 255;
            img->Zhongcheng[p] = 99;
        }
        storeImageToBytes(*img, want.data());
        QCOMPARE(readAll(path), QByteArray(reinterpret_cast<const char*>(want.data()), qsizetype(want.size())));

        // One undo takes the whole batch back.
        Find<QAction>(w.get(), "Menu_Undo")->trigger();
        QCOMPARE(int(w->image().Tongshuai[17]), int(before->Tongshuai[17]));
        QCOMPARE(int(w->image().Zhongcheng[18]), int(before->Zhongcheng[18]));
        QCOMPARE(Find<QLineEdit>(w.get(), "Edit_MTongshuai")->text(), QString::number(before->Tongshuai[17]));
    }

    // A term not understood is named, and neither 预览 nor 执行 stores anything;
    // a batch that changes no byte is no step.
    void refusedAndEmptyBatches() {
        auto w = OpenDemo();
        QUndoStack* history = w->document().undoStack();
        const int steps = history->count();
        const BoxLog log = withBatch(w.get(), {
            [](QDialog* d) { fill(d, 0, QStringLiteral("所属势力=1"), QStringLiteral("忠诚=100 统帅=1")); },
            [](QDialog* d) { Find<QPushButton>(d, "Btn_BatchPreview")->click(); },
            [](QDialog* d) { Find<QPushButton>(d, "Btn_BatchApply")->click(); },
            [](QDialog* d) { fill(d, 3, QString(), QStringLiteral("金钱=9999999999")); },
            [](QDialog* d) { Find<QPushButton>(d, "Btn_BatchApply")->click(); },
            // 17's loyalty is 100 already.
            [](QDialog* d) { fill(d, 0, QStringLiteral("序号=17"), QStringLiteral("忠诚=100")); },
            [](QDialog* d) { Find<QPushButton>(d, "Btn_BatchApply")->click(); },
        });
        QCOMPARE(log.texts, (QStringList{QStringLiteral("无法识别：统帅=1"), QStringLiteral("无法识别：统帅=1"),
                                         QStringLiteral("超出范围：金钱=9999999999（可取 -2147483648..2147483647）")}));
        QCOMPARE(history->count(), steps);
        QVERIFY(!w->document().isModified());
    }
};

QTEST_MAIN(BatchTest)
#include "batch_test.moc"
