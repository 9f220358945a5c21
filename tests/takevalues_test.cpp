// 采用所选: values of chosen fields taken from another save (与其它存档比较)
// or from a backup (恢复备份's differences) into the campaign being edited,
// as one step, leaving today's other work as it is.
#include <QAbstractItemView>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>
#include <QtTest>

#include "app/ChangesDialog.h"
#include "app/Saveeditor.h"
#include "fixtures/SaveBuilder.h"
#include "save/SaveFile.h"
#include "support/TestSupport.h"
#include "widgets/ReportList.h"

using namespace testing_support;

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::unique_ptr<SaveImage> demoImage() {
    auto img = std::make_unique<SaveImage>();
    const auto bytes = fixtures::BuildDemoSave();
    loadImageFromBytes(bytes.data(), *img);
    return img;
}

QByteArray bytesOf(const SaveImage& img) {
    std::vector<std::uint8_t> bytes = fixtures::BuildDemoSave();
    storeImageToBytes(img, bytes.data());
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A save named `name` in the test folder, holding `img`.
QString writeSave(const QString& name, const SaveImage& img) {
    const QString path = WriteDemoSave(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write %s", qPrintable(path));
    f.write(bytesOf(img));
    return path;
}

void store(TForm_Main* w, const std::function<void(SaveImage&)>& change) {
    w->document().edit(QStringLiteral("确认修改"), QStringLiteral("测试"), [&] {
        change(w->image());
        return true;
    });
}

// Selects the rows of the list whose 项目 is one of `labels` and clicks 采用所选.
void takeRows(QDialog* d, const QStringList& labels, QStringList* seen = nullptr) {
    auto* list = Find<ReportList>(d, "ListView_Changes");
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    for (int r = 0; r < list->rowCount(); ++r) {
        if (seen) *seen << list->cell(r, 0) + ' ' + list->cell(r, 1);
        if (labels.contains(list->cell(r, 1)))
            list->selectionModel()->select(list->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    auto* take = Find<QPushButton>(d, "Btn_TakeValues");
    QCOMPARE(take->text(), QStringLiteral("采用所选"));
    take->click();
}

}  // namespace

class TakeValuesTest : public QObject {
    Q_OBJECT
private slots:
    // 查看修改 offers nothing to take: its 原值 is the file's own.
    void onlyWhereAnotherSaveIsShown() {
        auto w = OpenDemo();
        TForm_Changes view(w->document().baseline(), w->image(), TForm_Changes::Mode::View);
        QVERIFY(!view.findChild<QPushButton*>(QStringLiteral("Btn_TakeValues")));
    }

    void fromAnotherSave() {
        const QString path = WriteDemoSave(QStringLiteral("Save010.tnh"));
        auto other = demoImage();
        other->Tongshuai[17] = 1;
        other->Wuli[17] = 2;
        other->CityPop[0] = 3;
        const QString otherPath = writeSave(QStringLiteral("Save011.tnh"), *other);

        auto w = MakeMainWindow();
        w->OpenSaveFile(path);
        store(w.get(), [](SaveImage& img) { img.Meili[17] = 9; });  // today's work
        QUndoStack* history = w->document().undoStack();
        const int steps = history->count();
        QStringList rows;
        {
            BoxAnswerer answer;
            answer.onDialog = [&](QWidget* d) {
                if (d->objectName() == QLatin1String("Form_Changes"))
                    takeRows(static_cast<QDialog*>(d), {QStringLiteral("统率"), QStringLiteral("人口(百)")}, &rows);
            };
            w->CompareWithFile(otherPath);
        }
        QCOMPARE(rows, (QStringList{"武将 17.袁绍 统率", "武将 17.袁绍 武力", "武将 17.袁绍 魅力", "城市 0.襄平 人口(百)"}));
        QCOMPARE(history->count(), steps + 1);
        QCOMPARE(history->undoText(), QStringLiteral("采用其它存档的值：2 项"));

        auto want = demoImage();
        want->Meili[17] = 9;
        want->Tongshuai[17] = 1;
        want->CityPop[0] = 3;
        QVERIFY(w->WriteSaveFile());
        QCOMPARE(readAll(path), bytesOf(*want));
        // One undo puts both back, today's work stays.
        w->Menu_UndoClick();
        QCOMPARE(int(w->image().Tongshuai[17]), int(demoImage()->Tongshuai[17]));
        QCOMPARE(int(w->image().CityPop[0]), int(demoImage()->CityPop[0]));
        QCOMPARE(int(w->image().Meili[17]), 9);
    }

    // The rows chosen are the rows taken, whether the list was sorted before
    // they were chosen or after.
    void afterASort_data() {
        QTest::addColumn<bool>("sortFirst");
        QTest::newRow("chosen, then sorted") << false;
        QTest::newRow("sorted, then chosen") << true;
    }
    void afterASort() {
        QFETCH(bool, sortFirst);
        const QString path = WriteDemoSave(QStringLiteral("Save013.tnh"));
        auto other = demoImage();
        other->Tongshuai[17] = 1;
        other->Wuli[17] = 200;
        other->Zhili[18] = 7;
        other->Tongshuai[18] = 150;
        other->CityPop[0] = 3;
        other->CityMoney[1] = 9;
        const QString otherPath = writeSave(QStringLiteral("Save014.tnh"), *other);

        auto w = MakeMainWindow();
        w->OpenSaveFile(path);
        const QList<QStringList> chosen{{"武将 17.袁绍", "统率"}, {"武将 18.阎象", "智力"}, {"城市 0.襄平", "人口(百)"}};
        int listed = 0;
        {
            BoxAnswerer answer;
            answer.onDialog = [&](QWidget* d) {
                if (d->objectName() != QLatin1String("Form_Changes")) return;
                auto* list = Find<ReportList>(d, "ListView_Changes");
                auto sort = [&] {
                    for (const int column : {2, 3, 0, 0}) emit list->header()->sectionClicked(column);
                };
                if (sortFirst) sort();
                listed = list->rowCount();
                for (int r = 0; r < list->rowCount(); ++r)
                    if (chosen.contains(QStringList{list->cell(r, 0), list->cell(r, 1)}))
                        list->selectionModel()->select(list->model()->index(r, 0),
                                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
                if (!sortFirst) sort();
                QCOMPARE(list->selectionModel()->selectedRows().size(), 3);
                Find<QPushButton>(d, "Btn_TakeValues")->click();
            };
            w->CompareWithFile(otherPath);
        }
        QCOMPARE(listed, 6);
        auto want = demoImage();
        want->Tongshuai[17] = 1;
        want->Zhili[18] = 7;
        want->CityPop[0] = 3;
        QVERIFY(w->WriteSaveFile());
        QCOMPARE(readAll(path), bytesOf(*want));
    }

    // One person back from a backup: the backup's differences from what the
    // editor holds (today's unsaved work included, not the file on disk), two
    // rows chosen of three, nothing else changes.
    void fromABackup() {
        const QString path = WriteDemoSave(QStringLiteral("Save012.tnh"));
        auto w = MakeMainWindow();
        w->OpenSaveFile(path);
        store(w.get(), [](SaveImage& img) {
            img.Tongshuai[17] = 120;
            img.Wuli[17] = 1;
            img.Zhili[18] = 2;
        });
        QVERIFY(w->WriteSaveFile());  // the demo goes to the .bak and the history
        // Today's work, unsaved: a new value, and one put back as the backup has it.
        const std::uint8_t zhili18 = demoImage()->Zhili[18];
        store(w.get(), [zhili18](SaveImage& img) {
            img.Zhengzhi[17] = 5;
            img.Zhili[18] = zhili18;
        });
        QUndoStack* history = w->document().undoStack();
        const int steps = history->count();
        QStringList rows;
        QString countAfter;
        {
            BoxAnswerer answer;
            bool busy = false, done = false;
            answer.onDialog = [&](QWidget* d) {
                if (d->objectName() == QLatin1String("Form_Changes")) {
                    takeRows(static_cast<QDialog*>(d), {QStringLiteral("统率"), QStringLiteral("武力")}, &rows);
                    done = true;
                } else if (d->objectName() == QLatin1String("Form_Restore") && !busy) {
                    auto* restore = static_cast<QDialog*>(d);
                    if (done) {
                        countAfter = Find<QTreeWidget>(restore, "ListView_Restore")->topLevelItem(0)->text(2);
                        restore->reject();
                        return;
                    }
                    busy = true;
                    // From the event loop, so that the differences it opens are answered too.
                    QTimer::singleShot(0, restore, [&, restore] {
                        auto* list = Find<QTreeWidget>(restore, "ListView_Restore");
                        emit list->itemDoubleClicked(list->topLevelItem(0), 0);
                        busy = false;
                    });
                }
            };
            w->Menu_RestoreClick();
        }
        QCOMPARE(rows, (QStringList{"武将 17.袁绍 统率", "武将 17.袁绍 武力", "武将 17.袁绍 政治"}));
        QCOMPARE(countAfter, QStringLiteral("1"));  // counted again once the values are taken: 政治 is left
        QCOMPARE(history->count(), steps + 1);
        QCOMPARE(history->undoText(), QStringLiteral("采用其它存档的值：2 项"));
        auto want = demoImage();
        want->Zhengzhi[17] = 5;
        QVERIFY(w->WriteSaveFile());
        QCOMPARE(readAll(path), bytesOf(*want));
    }
};

QTEST_MAIN(TakeValuesTest)
#include "takevalues_test.moc"
