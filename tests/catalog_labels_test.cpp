// The catalogue's labels are the pages' labels: for a sample of fields, the
// label beside the control that edits the field (or the check box's own text),
// with the title of its group where the catalogue names the group too.
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "app/Saveeditor.h"
#include "save/FieldCatalog.h"
#include "widgets/FieldBinding.h"
#include "support/TestSupport.h"

namespace {

// The layout item that holds `w`, searched from `layout` down.
QLayout* layoutHolding(QLayout* layout, QWidget* w, int* index) {
    // The search goes depth-first through nested layouts. On a hit it stores the item's position
    // in `*index` and returns the innermost layout holding `w`, not the outer one. A null layout
    // ends that branch, and the function returns null when no layout holds the widget.
    if (!layout) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout* inner = layoutHolding(item->layout(), w, index)) return inner;
    }
    return nullptr;
}

// The text a player reads for the control: a check box's own text, else the
// label to its left in its grid, form or row.
QString labelOf(QWidget* control) {
    // A check box and a group box carry their own text, so they are tested before any layout
    // lookup.
    if (auto* cb = qobject_cast<QCheckBox*>(control)) return cb->text();
    if (auto* box = qobject_cast<QGroupBox*>(control)) return box->title();
    int index = -1;
    // Needs the control to have a parent widget. `index` stays -1 and `layout` stays null when the
    // widget is not in any layout.
    QLayout* layout = layoutHolding(control->parentWidget()->layout(), control, &index);
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        // In a form the label is whatever labelForField pairs with the control. A missing label or
        // a non-label widget falls through to the fallback text.
        if (auto* l = qobject_cast<QLabel*>(form->labelForField(control))) return l->text();
    } else if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row, col, rs, cs;
        // getItemPosition turns the flat item index into a row and column. Only the cell directly
        // to the left in the same row counts, and column 0 has no left neighbour.
        grid->getItemPosition(index, &row, &col, &rs, &cs);
        if (QLayoutItem* left = col > 0 ? grid->itemAtPosition(row, col - 1) : nullptr)
            if (auto* l = qobject_cast<QLabel*>(left->widget())) return l->text();
    } else if (layout && index > 0) {  // a row of widgets: the one before
        if (auto* l = qobject_cast<QLabel*>(layout->itemAt(index - 1)->widget())) return l->text();
    }
    // The fallback names the control, so a failed comparison shows which control had no label
    // beside it.
    return QStringLiteral("<no label beside %1>").arg(control->objectName());
}

// Walks up the parent chain and returns the nearest enclosing group box's title. The result is
// empty when no group box encloses the control.
QString groupTitleOf(QWidget* control) {
    for (QWidget* w = control->parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
    return {};
}

}  // namespace

// One main window is built in initTestCase, shared by every row and slot, and destroyed in
// cleanupTestCase. The tests only read it, so sharing it keeps rows independent.
class CatalogLabelsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TForm_Main> window_;

private slots:
    void initTestCase() { window_ = testing_support::MakeMainWindow(); }
    void cleanupTestCase() { window_.reset(); }

    // Each row pairs a catalogue field name with the object name of the control that edits it. A
    // field edited by a group of controls, ArmyWeapons, maps to GroupBox20, whose title is the
    // label.
    void labels_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("control");
        const char* const rows[][2] = {
            // persons
            {"Xing", "Edit_Xing"}, {"Zi", "Edit_Zi"}, {"Story", "Edit_MStory"}, {"Face", "Edit_MFace"},
            {"Tongshuai", "Edit_MTongshuai"}, {"Meili", "Edit_MMeili"}, {"Xiangxing", "Edit_MXiangxing"},
            {"Shengwang", "Edit_MShengwang"}, {"EnterYear", "Edit_MEnterYear"}, {"DeadYear", "Edit_MDeadYear"},
            {"Enter", "ComboBox_MEnter"}, {"Live", "ComboBox_MLive"}, {"Gender", "ComboBox_Gender"},
            {"Group", "ComboBox_MGroup"}, {"CurCity", "ComboBox_CurCity"}, {"HomeCity", "ComboBox_HomeCity"},
            {"Degree", "ComboBox_MDegree"}, {"Gongji", "Edit_MGongji"}, {"Shiguan", "Edit_MShiguan"},
            {"Zhongcheng", "Edit_MZhongcheng"}, {"Family", "ComboBox_Family"}, {"Enemy", "ComboBox_Enemy"},
            {"Friend", "Edit_MFriend"}, {"Skills.S07", "CB_S07"}, {"Skills.S00", "CB_S00"},
            {"Skills.S56", "CB_S56"}, {"Bingzhong", "ComboBox_Bingzhong"}, {"Bingshu", "Edit_Bingshu"},
            {"Jingyan", "Edit_Jingyan"}, {"Shiqi", "Edit_Shiqi"},
            // forces and corps
            {"ForceDegree", "ComboBox_ForceDegree"}, {"ForceName", "ComboBox_ForceName"},
            {"ForceHost", "ComboBox_ForceHost"}, {"ForceOutCast", "ComboBox_ForceOutCast"},
            {"AllyMask[3]", "CB_Ally"}, {"GroupForce", "ComboBox_GroupForce"},
            {"GroupLeader", "ComboBox_GroupLeader"}, {"GroupGuide", "ComboBox_GroupGuide"},
            {"GroupAim", "ComboBox_GroupAim"},
            // cities
            {"CityMoney", "Edit_CityMoney"}, {"CityFood", "Edit_CityFood"}, {"CityAgr", "Edit_CityAgr"},
            {"CityDef", "Edit_CityDef"}, {"CityMaxDef", "Edit_CityMaxDef"}, {"CityPol", "Edit_CityPol"},
            {"CityPop", "Edit_CityPop"}, {"CitySize", "ComboBox_CitySize"}, {"CityGroup", "ComboBox_CityGroup"},
            {"CityMayor", "ComboBox_CityMayor"}, {"CityGui", "ComboBox_CityGui"}, {"CityAim", "ComboBox_CityAim"},
            {"CityAAim", "Edit_CityAAim"}, {"CityDAim", "Edit_CityDAim"},
            // troops and field units
            {"ArmyBingzhong", "ComboBox_ArmyBingzhong"}, {"ArmyBingshu", "Edit_ArmyBingshu"},
            {"ArmyShiqi", "Edit_ArmyShiqi"}, {"ArmyJingyan", "Edit_ArmyJingyan"}, {"ArmyWeapons", "GroupBox20"},
            {"ArmyLeader", "ComboBox_ArmyLeader"}, {"ArmyX", "Edit_ArmyX"}, {"ArmyStartY", "Edit_ArmyStartY"},
            {"ArmyMoney", "Edit_ArmyMoney"}, {"ArmyFood", "Edit_ArmyFood"}, {"ArmyCity", "ComboBox_OutCastCity"},
            // treasures and forts
            {"ItemImage", "Edit_ItemImage"}, {"ItemSort", "ComboBox_ItemSort"}, {"ItemAdd", "Edit_ItemAdd"},
            {"ItemValue", "Edit_ItemValue"}, {"ItemOwner", "ComboBox_ItemOwner"}, {"FortGroup", "ComboBox_FortGroup"},
            {"FortSort", "ComboBox_FortSort"}, {"FortDef", "Edit_FortDef"}, {"FortMaxDef", "Edit_FortMaxDef"},
            // the player page
            {"Player", "ComboBox_Player"}, {"Money", "Edit_Money"}, {"ChenQing", "Edit_ChenQing"},
            {"Exp[0]", "Edit_ExpNongye"}, {"Exp[7]", "Edit_ExpXianshu"}, {"Exp[12]", "Edit_ExpShuizhan"},
            {"BatHuishu", "Edit_BatHuishu"}, {"FitShengli", "Edit_FitShengli"},
            {"QurLiansheng", "Edit_QurLiansheng"}, {"SpyFlag", "CheckBox_Spy"},
        };
        // The field name also serves as the row tag, so a failure reports the field.
        for (const auto& r : rows) QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }
    void labels() {
        QFETCH(QString, field);
        QFETCH(QString, control);
        // An unknown field name yields null and fails the row before any label is read.
        const Field* f = findField(field.toStdString());
        QVERIFY(f);
        auto* w = window_->findChild<QWidget*>(control);
        QVERIFY2(w, qPrintable(control));
        // Catalogue labels are UTF-8.
        const QString label = QString::fromUtf8(f->label);
        // A "·" splits the label into a group title before it and the label beside the control
        // after it.
        const qsizetype dot = label.indexOf(QStringLiteral("·"));
        if (dot < 0) {
            QCOMPARE(labelOf(w), label);
        } else {
            // "私兵·兵种": the label 兵种 in the group 私兵.
            QCOMPARE(labelOf(w), label.mid(dot + 1));
            QCOMPARE(groupTitleOf(w), label.left(dot));
        }
    }

    // Every box a page binds to a field, on every page: the label beside it
    // is the catalogue's.
    void everyBoundBoxHasTheCatalogueLabel() {
        int bound = 0;
        // Every line edit carrying the ui::kFieldProperty property is bound to the field that
        // property names. Line edits without it are skipped and are not counted.
        for (QLineEdit* box : window_->findChildren<QLineEdit*>()) {
            const QByteArray name = box->property(ui::kFieldProperty).toByteArray();
            if (name.isEmpty()) continue;
            ++bound;
            const Field* f = findField(name.toStdString());
            QVERIFY2(f, name.constData());
            const QString label = QString::fromUtf8(f->label);
            const qsizetype dot = label.indexOf(QStringLiteral("·"));
            // On a mismatch, the message shows the box's object name and the label actually found
            // beside it.
            QVERIFY2(labelOf(box) == (dot < 0 ? label : label.mid(dot + 1)),
                     qPrintable(box->objectName() + QStringLiteral(": ") + labelOf(box)));
            if (dot >= 0) QCOMPARE(groupTitleOf(box), label.left(dot));
        }
        // The person, city, armies, treasure, fort and player pages.
        QVERIFY(bound >= 16 + 3 + 8 + 9 + 4 + 2 + 2 + 13);
    }
};

QTEST_MAIN(CatalogLabelsTest)
#include "catalog_labels_test.moc"
