// The pages' binding tables: a confirm stores only what the player changed,
// whatever values the records hold; fields a record lacks cannot be edited;
// a choice not yet confirmed is work the window asks about.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cstring>
#include <memory>
#include <random>

#include "app/Saveeditor.h"
#include "pages/PersonPage.h"
#include "pages/PlayerPage.h"
#include "persons_fixture.h"
#include "support/TestSupport.h"
#include "widgets/FieldBinding.h"

using namespace testing_support;
using namespace persons_fixture;

namespace {

const char* const kConfirms[] = {"Btn_Confirm",   "Btn_MConfirm",  "Btn_MConfirm3", "Btn_MConfirm4",
                                 "Btn_MConfirm5", "Btn_MConfirm6", "Btn_MConfirm7", "Btn_MConfirm8"};

void showPerson(TForm_Main* w, int p) {
    w->state().CurrentPerson = p;
    w->personPage()->FillPersonPage();
}

// Every byte of the image from a seeded generator: values no chooser names,
// references to nothing, bits no box stands for.
void scramble(SaveImage& img, unsigned seed) {
    std::mt19937 gen(seed);
    auto* bytes = reinterpret_cast<unsigned char*>(&img);
    for (std::size_t i = 0; i < sizeof img; ++i) bytes[i] = static_cast<unsigned char>(gen());
    img.SpyFlag = false;
}

}  // namespace

class BindingTest : public QObject {
    Q_OBJECT
private slots:
    // Every page's confirm, pressed without an edit, changes no byte of an
    // image of arbitrary values; the person page only clears the unnamed
    // bits of the last skill byte, which it always has.
    void untouchedConfirmsChangeNothing_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("person");
        QTest::newRow("historical person") << 1u << 17;
        QTest::newRow("new person") << 2u << 700;
        QTest::newRow("short record") << 3u << 770;
        QTest::newRow("another image") << 4u << 300;
    }
    void untouchedConfirmsChangeNothing() {
        QFETCH(unsigned, seed);
        QFETCH(int, person);
        auto w = CampaignWindow();
        scramble(w->image(), seed);
        w->RefreshAllPages();
        w->playerPage()->FillPlayerPage();
        showPerson(w.get(), person);
        auto expected = std::make_unique<SaveImage>(w->image());
        BoxAnswerer answer;  // a corps of no force, and the like, is only reported
        for (const char* confirm : kConfirms) {
            if (person < kMainPersonCount && std::strcmp(confirm, "Btn_MConfirm") == 0)
                expected->Skills[person][5] &= 0x03;
            Find<QPushButton>(w.get(), confirm)->click();
            if (std::memcmp(expected.get(), &w->image(), sizeof(SaveImage)) != 0) {
                const auto* a = reinterpret_cast<const unsigned char*>(expected.get());
                const auto* b = reinterpret_cast<const unsigned char*>(&w->image());
                std::size_t at = 0;
                while (a[at] == b[at]) ++at;
                QFAIL(qPrintable(QStringLiteral("%1 changed byte %2 of the image").arg(confirm).arg(at)));
            }
        }
        QVERIFY(w->pagesWithUnconfirmedEdits().isEmpty());
    }

    // One chooser changed: only its field's bytes change, to the value its
    // entry stands for.
    void oneChoiceChangesOneField() {
        auto w = CampaignWindow();
        w->image().Live[17] = 7;
        w->image().Gender[17] = 5;
        showPerson(w.get(), 17);
        auto expected = std::make_unique<SaveImage>(w->image());
        expected->Skills[17][5] &= 0x03;
        QComboBox* live = Find<QComboBox>(w.get(), "ComboBox_MLive");
        QCOMPARE(live->currentText(), QStringLiteral("（未知：7）"));
        Choose(live, 4);  // 不登场
        Find<QLineEdit>(w.get(), "Edit_MZhongcheng")->setText(QStringLiteral("77"));
        Find<QPushButton>(w.get(), "Btn_MConfirm")->click();
        expected->Live[17] = 255;
        expected->Zhongcheng[17] = 77;
        QVERIFY(std::memcmp(expected.get(), &w->image(), sizeof(SaveImage)) == 0);
        QCOMPARE(int(w->image().Gender[17]), 5);
    }

    // Persons 760..831 keep no abilities, rank, corps, death year, brother,
    // enemy or skills: those controls are disabled and say why, and nothing
    // reaches the image's slots for them.
    void shortRecordsOfferNoSuchField() {
        auto w = CampaignWindow();
        showPerson(w.get(), 770);
        const QString tip = QString::fromUtf8(ui::kNoSuchFieldTip);
        for (const char* name : {"Edit_MTongshuai", "Edit_MWuli", "Edit_MDeadYear", "Edit_MShengwang", "Edit_MGongji",
                                 "Edit_MShiguan", "Edit_MZhongcheng"}) {
            auto* box = Find<QLineEdit>(w.get(), name);
            QVERIFY2(!box->isEnabled(), name);
            QCOMPARE(box->toolTip(), tip);
            QCOMPARE(box->text(), QString());
        }
        for (const char* name : {"ComboBox_MDegree", "ComboBox_MGroup", "ComboBox_Brother", "ComboBox_Enemy"}) {
            auto* combo = Find<QComboBox>(w.get(), name);
            QVERIFY2(!combo->isEnabled(), name);
            QCOMPARE(combo->toolTip(), tip);
        }
        for (const char* name : {"Edit_MFace", "Edit_MXiangxing", "Edit_MBornYear"})
            QVERIFY2(Find<QLineEdit>(w.get(), name)->isEnabled(), name);
        QVERIFY(Find<QComboBox>(w.get(), "ComboBox_MLive")->isEnabled());

        // Typed into anyway (a fill button writes the death year's box).
        const auto before = std::make_unique<SaveImage>(w->image());
        Find<QLineEdit>(w.get(), "Edit_MTongshuai")->setText(QStringLiteral("80"));
        Find<QLineEdit>(w.get(), "Edit_MDeadYear")->setText(QStringLiteral("300"));
        QVERIFY(!w->personPage()->hasUnconfirmedEdits());
        Find<QPushButton>(w.get(), "Btn_MConfirm")->click();
        QCOMPARE(int(w->image().Tongshuai[770]), int(before->Tongshuai[770]));
        QCOMPARE(int(w->image().DeadYear[770]), int(before->DeadYear[770]));
        QVERIFY(std::memcmp(before.get(), &w->image(), sizeof(SaveImage)) == 0);

        // Back on a person who has them, they are enabled again.
        showPerson(w.get(), 17);
        QVERIFY(Find<QLineEdit>(w.get(), "Edit_MTongshuai")->isEnabled());
        QVERIFY(Find<QLineEdit>(w.get(), "Edit_MTongshuai")->toolTip().isEmpty());
        QVERIFY(Find<QComboBox>(w.get(), "ComboBox_MDegree")->isEnabled());
    }

    // A chooser or check box changed and not confirmed is named before a
    // reload like a typed box; 取消 keeps the choice.
    void unconfirmedChoicesAreAskedAbout_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("page");
        QTest::newRow("person chooser") << "ComboBox_MLive" << "武将修改";
        QTest::newRow("skill box") << "CB_S00" << "武将修改";
        QTest::newRow("treasure kind") << "ComboBox_ItemSort" << "宝物修改";
        QTest::newRow("city policy") << "ComboBox_CityGui" << "城市修改";
        QTest::newRow("spy box") << "CheckBox_Spy" << "玩家武将修改";
    }
    void unconfirmedChoicesAreAskedAbout() {
        QFETCH(QString, control);
        QFETCH(QString, page);
        QString path;
        auto w = OpenDemo(&path);
        QVERIFY(w->pagesWithUnconfirmedEdits().isEmpty());
        QWidget* widget = w->findChild<QWidget*>(control);
        QVERIFY(widget);
        auto* combo = qobject_cast<QComboBox*>(widget);
        auto* check = qobject_cast<QCheckBox*>(widget);
        if (combo) Choose(combo, combo->currentIndex() == 1 ? 2 : 1);
        else check->setChecked(!check->isChecked());
        const int chosen = combo ? combo->currentIndex() : int(check->isChecked());
        BoxAnswerer answer(QMessageBox::Cancel);
        w->R1Click();
        QCOMPARE(answer.log.texts.size(), 1);
        QVERIFY2(answer.log.texts[0].contains(page + QStringLiteral(" 页还有未确认的修改")), qPrintable(answer.log.texts[0]));
        QCOMPARE(combo ? combo->currentIndex() : int(check->isChecked()), chosen);
    }
};

QTEST_MAIN(BindingTest)
#include "binding_test.moc"
