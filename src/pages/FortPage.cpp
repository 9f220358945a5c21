/*
 * Lists every fort site in a report list and edits the chosen site's corps, facility and two
 * defence values. Selecting a row stores the site number in the document state's CurrentFort and
 * refills the side form from the image. Cancel refills the form from the image. Confirm checks the
 * number boxes, stores through one named document edit, and refills the form only when the store
 * succeeded. bound_ ties the two number boxes and two choosers to catalogue fields and does the
 * filling, comparing and storing. showChange keeps the rows and the form in step with every image
 * change except a load.
 */
#include "pages/FortPage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/SaveDocument.h"
#include "pages/Choosers.h"
#include "names/NameLists.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"
#include "save/ForceOps.h"

namespace {

// The region's number boxes: catalogue field, box (their labels have no name).
const ui::Binding kFortBindings[] = {
    {"FortDef", "Edit_FortDef", nullptr},
    {"FortMaxDef", "Edit_FortMaxDef", nullptr},
};

// The facility chooser holds "无" plus these five, so stored facility s is entry s+1.
constexpr int kFacilityCount = 5;  // 阵 .. 石兵; the chooser has "无" before them

enum Column { ColNo, ColName, ColFacility, ColCorps, ColDef, ColMaxDef };

}  // namespace

FortPage::FortPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet3"));

    // Number columns hold numbers, the others text; the corps column shows the document's corps
    // captions.
    list_ = new ReportList;
    list_->setObjectName(QStringLiteral("ListView_Fort"));
    using K = ReportList::Kind;
    // The columns that show one field take the catalogue's label.
    list_->setColumns({tr("编号"), tr("地域"), tr("建筑"),
                       ui::pageLabel("FortGroup"), ui::pageLabel("FortDef"), ui::pageLabel("FortMaxDef")},
                      {K::Number, K::Text, K::Text, K::Text, K::Number, K::Number});
    list_->setColumnWidths({44, 80, 50, 140, 50, 72});
    connect(list_, &ReportList::rowSelected, this, &FortPage::ListView_FortSelectItem);

    auto* listGroup = new QGroupBox(tr("地域"));
    listGroup->setObjectName(QStringLiteral("GroupBox_Fort"));
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->setContentsMargins(4, 4, 4, 4);
    listLayout->addWidget(list_);

    // The corps chooser lists corps from the document; its binding at the end uses
    // ui::corpsEntries for the stored values.
    group_ = new QComboBox;
    group_->setObjectName(QStringLiteral("ComboBox_FortGroup"));
    group_->setMaxVisibleItems(20);
    group_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    group_->setMinimumContentsLength(12);
    setupCorpsChooser(group_, doc_);
    sort_ = new QComboBox;
    sort_->setObjectName(QStringLiteral("ComboBox_FortSort"));
    // Six names: "无" and five facilities, matching noneFirstEntries(255, kFacilityCount) bound
    // below.
    ui::fillCombo(sort_, names::FortFacilities, kFacilityCount + 1);
    // Builds the defence boxes and their labels from kFortBindings; the grid below fetches them by
    // field name.
    bound_.build(kFortBindings, 0);

    // Makes a named button already connected to one of the page's slots.
    auto button = [this](const char* name, const QString& text, void (FortPage::*slot)()) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QPushButton* best = button("Btn_BestFort", tr("最大"), &FortPage::Btn_BestFortClick);
    QPushButton* confirm = button("Btn_MConfirm7", tr("确认修改"), &FortPage::Btn_MConfirm7Click);
    QPushButton* cancel = button("Btn_MCancel7", tr("撤销修改"), &FortPage::Btn_MCancel7Click);

    auto* editGroup = new QGroupBox(tr("属性"));
    editGroup->setObjectName(QStringLiteral("GroupBox_FortEdit"));
    auto* grid = new QGridLayout(editGroup);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel(tr("所属")), 0, 0);
    grid->addWidget(group_, 0, 1, 1, 2);
    grid->addWidget(new QLabel(tr("设施")), 1, 0);
    grid->addWidget(sort_, 1, 1, 1, 2);
    grid->addWidget(bound_.label("FortDef"), 2, 0);
    grid->addWidget(bound_.box("FortDef"), 2, 1);
    // The "最大" button spans the rows of both defence boxes, which it fills.
    grid->addWidget(best, 2, 2, 2, 1);
    grid->addWidget(bound_.label("FortMaxDef"), 3, 0);
    grid->addWidget(bound_.box("FortMaxDef"), 3, 1);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);
    // Expanding vertically, it fills both rows at a fixed 48 pixels wide.
    best->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    best->setFixedWidth(48);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(confirm);
    buttons->addWidget(cancel);

    auto* side = new QVBoxLayout;
    side->addWidget(editGroup);
    side->addLayout(buttons);
    side->addStretch(1);
    auto* sideBox = new QWidget;
    sideBox->setLayout(side);
    side->setContentsMargins(0, 0, 0, 0);
    // The side column keeps 250 pixels; the list group, with stretch 1, takes the rest of the
    // width.
    sideBox->setFixedWidth(250);

    // Carries the site names as the list and the steps show them; never shown itself.
    names_ = new QComboBox(this);
    names_->setObjectName(QStringLiteral("ComboBox_Fort"));
    // Entry k is the name of site k, read by fortRow and by the confirm's step name.
    ui::fillCombo(names_, names::Forts, kFortCount);
    names_->hide();

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addWidget(listGroup, 1);
    outer->addWidget(sideBox);

    connect(&doc_, &SaveDocument::imageChanged, this, &FortPage::showChange);
    bound_.bindChooser(group_, "FortGroup", ui::corpsEntries());
    bound_.bindChooser(sort_, "FortSort", ui::noneFirstEntries(255, kFacilityCount));
}

// Facilities 0..4 show chooser entry sort+1; any larger value, including 255 for none, shows "--".
// Facility 2 shows entry 3.
QString FortPage::facilityText(int sort) const {
    return sort < kFacilityCount ? sort_->itemText(sort + 1) : QStringLiteral("--");
}

// Cells follow the column order; a corps number at or past kCorpsCount, such as 255, shows "--"
// instead of a caption.
QStringList FortPage::fortRow(int k) const {
    const SaveImage& img = doc_.image();
    const int corps = img.FortGroup[k];
    return {QString::number(k), names_->itemText(k), facilityText(img.FortSort[k]),
            corps < kCorpsCount ? doc_.CorpsRowText(corps) : QStringLiteral("--"),
            QString::number(img.FortDef[k]), QString::number(img.FortMaxDef[k])};
}

// Rebuilds every row from the image, site k's row built from record k.
void FortPage::rebuildFortList() {
    std::vector<QStringList> rows;
    rows.reserve(kFortCount);
    for (int k = 0; k < kFortCount; ++k) rows.push_back(fortRow(k));
    list_->setRows(std::move(rows));
}

void FortPage::showChange(const ImageChange& change) {
    if (change.cause == ImageChange::Cause::Load) return;  // the window starts the page over
    // The corps column shows captions, which name persons and change with the forces.
    if (change.all() || change.forces || change.renames())
        list_->refreshRows([this](int k) { return k >= 0 && k < kFortCount ? fortRow(k) : QStringList(); });
    else
        list_->refreshRecords(change.of(RecordKind::Fort), [this](int k) { return fortRow(k); });
    // Forts may have passed to another corps.
    const int k = doc_.state().CurrentFort;
    // The form is refreshed only for a valid current site, and only when forces changed or that
    // site's record was touched.
    if (k >= 0 && k < kFortCount && (change.forces || change.touches(RecordKind::Fort, k)))
        bound_.refresh(doc_.image(), k);
}

void FortPage::selectFirstRow() {
    // An empty list leaves CurrentFort as it was.
    if (list_->rowCount() == 0) return;
    list_->selectRow(0, false);
    // The site number comes from row 0's caption, not the row index.
    doc_.state().CurrentFort = list_->captionOf(0);
}

void FortPage::ListView_FortSelectItem(int row) {
    // The row's caption gives the site; rows with a caption outside 0..kFortCount-1 are ignored.
    const int k = list_->captionOf(row);
    if (k < 0 || k >= kFortCount) return;
    doc_.state().CurrentFort = k;
    // Showing the new site is the same refill the cancel button does.
    Btn_MCancel7Click();
}

// Refills every bound control from the image, dropping typed values; an out-of-range CurrentFort
// leaves the form untouched.
void FortPage::Btn_MCancel7Click() {
    const int k = doc_.state().CurrentFort;
    if (k < 0 || k >= kFortCount) return;
    const SaveImage& img = doc_.image();
    bound_.fill(img, k);
}


// True only for a valid current site whose bound controls differ from its record.
bool FortPage::hasUnconfirmedEdits() const {
    const int k = doc_.state().CurrentFort;
    return k >= 0 && k < kFortCount && bound_.differ(doc_.image(), k);
}

void FortPage::Btn_MConfirm7Click() {
    const int k = doc_.state().CurrentFort;
    if (k < 0 || k >= kFortCount) return;
    // A refused number box stops here, before any edit is opened.
    if (!ui::checkFieldBoxes(numberBoxes(), false)) return;
    bool stored = false;
    // stored is set inside the edit's callback, and the callback's result is the store's result.
    doc_.edit(tr("确认修改"), tr("地域 %1.%2").arg(k).arg(names_->itemText(k)),
              [this, k, &stored](SaveImage& img) { return stored = storeFort(img, k); });
    // After a refused store the typed values stay for the player to correct.
    if (stored) Btn_MCancel7Click();  // the page shows what was stored
}

bool FortPage::storeFort(SaveImage& img, int k) { return bound_.store(img, k); }

// Writes 9999 into both defence boxes only; nothing is stored until confirm.
void FortPage::Btn_BestFortClick() {
    for (const char* f : {"FortDef", "FortMaxDef"}) bound_.box(f)->setText(QStringLiteral("9999"));
}

// Selects the row whose caption is site k.
void FortPage::showRecord(int k) { ui::selectCaption(list_, k); }
