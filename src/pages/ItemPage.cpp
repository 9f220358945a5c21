/*
 * Builds the treasure page: a list with one row per treasure (number, name, kind, owner and two
 * values) beside a group of bound controls for the current treasure. A row click makes that
 * treasure current in the document's state and refills the controls from the image through the
 * cancel handler. Confirm checks the number boxes, stores them inside one document edit, then
 * refills. The three give buttons go through giveItems, which writes the chosen owner into every
 * treasure a predicate accepts, also as one edit. On imageChanged the page refreshes the touched
 * rows and, when the current treasure was touched, its controls.
 */
#include "pages/ItemPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "document/SaveDocument.h"
#include "pages/Choosers.h"
#include "names/NameLists.h"
#include "widgets/ClickLabel.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"
#include "widgets/SearchableCombo.h"

namespace {

// The treasure's number boxes: catalogue field, box (their labels have no name).
const ui::Binding kItemBindings[] = {
    {"ItemImage", "Edit_ItemImage", nullptr},
    {"ItemAdd", "Edit_ItemAdd", nullptr},
    {"ItemValue", "Edit_ItemValue", nullptr},
};

// The number of treasure kinds: it sizes the kind chooser and its value entries, and bounds
// kindText's table lookup.
constexpr int kKindCount = 26;

// The list's column order, as setColumns and itemRow lay the cells out.
enum Column { ColNo, ColName, ColKind, ColOwner, ColAdd, ColValue };

}  // namespace

ItemPage::ItemPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet6"));

    list_ = new ReportList;
    list_->setObjectName(QStringLiteral("ListView_Item"));
    using K = ReportList::Kind;
    // The columns that show one field take the catalogue's label.
    list_->setColumns({tr("编号"), tr("宝物"), ui::pageLabel("ItemSort"),
                       ui::pageLabel("ItemOwner"), ui::pageLabel("ItemAdd"), ui::pageLabel("ItemValue")},
                      {K::Number, K::Text, K::Text, K::Text, K::Number, K::Number});
    // One width per column, in the order of the six columns above.
    list_->setColumnWidths({44, 96, 56, 96, 60, 44});
    connect(list_, &ReportList::rowSelected, this, &ItemPage::ListView_ItemSelectItem);

    auto* listGroup = new QGroupBox(tr("宝物"));
    listGroup->setObjectName(QStringLiteral("GroupBox_Item"));
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->setContentsMargins(4, 4, 4, 4);
    listLayout->addWidget(list_);

    bound_.build(kItemBindings, 0);
    sort_ = new QComboBox;
    sort_->setObjectName(QStringLiteral("ComboBox_ItemSort"));
    // The chooser's entries are the first kKindCount kind names, so entry i lines up with kind i
    // in kindText.
    ui::fillCombo(sort_, names::TreasureKinds, kKindCount);
    ownerLabel_ = new ClickLabel(tr("拥有者"));
    ownerLabel_->setObjectName(QStringLiteral("Label_ItemOwner"));
    ui::makePurple(ownerLabel_);
    connect(ownerLabel_, &ClickLabel::doubleClicked, this, &ItemPage::Label_ItemOwnerDblClick);
    owner_ = new QComboBox;
    owner_->setObjectName(QStringLiteral("ComboBox_ItemOwner"));
    SetupPersonChooser(owner_, doc_, SaveDocument::PersonList::Numbered833);
    ui::makeSearchable(owner_, 20);
    // Makes owner_ the target of an ItemOwner person lookup started from this tab: the person k it
    // delivers is picked in the chooser. Double-clicking the purple owner label starts that
    // lookup.
    doc_.registerLookupTarget(PersonLookup::ItemOwner, SaveDocument::ItemTab, this, [this](int k) { ui::choosePerson(owner_, k); });
    // Long numbered names must not widen the page.
    owner_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    owner_->setMinimumContentsLength(10);

    // Makes a named push button whose click runs the given member slot of this page.
    auto button = [this](const char* name, const QString& text, void (ItemPage::*slot)()) {
        auto* b = new QPushButton(text);
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QPushButton* confirm = button("Btn_MConfirm3", tr("确认修改"), &ItemPage::Btn_MConfirm3Click);
    QPushButton* cancel = button("Btn_MCanel3", tr("撤销修改"), &ItemPage::Btn_MCanel3Click);
    QPushButton* all = button("Btn_AllItem", tr("此人获得所有物品"), &ItemPage::Btn_AllItemClick);
    QPushButton* allKind =
        button("Btn_AllThisItem", tr("此人获得所有此类物品"), &ItemPage::Btn_AllThisItemClick);
    QPushButton* unowned = button("Btn_OtherItem", tr("此人获得无人物品"), &ItemPage::Btn_OtherItemClick);

    auto* editGroup = new QGroupBox(tr("属性"));
    editGroup->setObjectName(QStringLiteral("GroupBox_ItemEdit"));
    auto* grid = new QGridLayout(editGroup);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Captures row by reference: each call fills columns 0 and 1 of the current row and moves down
    // one row.
    auto addRow = [&](QWidget* label, QWidget* field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        ++row;
    };
    addRow(bound_.label("ItemImage"), bound_.box("ItemImage"));
    addRow(new QLabel(tr("种类")), sort_);
    addRow(bound_.label("ItemAdd"), bound_.box("ItemAdd"));
    addRow(bound_.label("ItemValue"), bound_.box("ItemValue"));
    addRow(ownerLabel_, owner_);
    auto* confirmRow = new QHBoxLayout;
    confirmRow->addWidget(confirm);
    confirmRow->addWidget(cancel);
    // The confirm and cancel pair spans both columns; an 8-pixel empty row then sets the give
    // buttons apart.
    grid->addLayout(confirmRow, row++, 0, 1, 2);
    grid->setRowMinimumHeight(row++, 8);
    for (QPushButton* b : {all, allKind, unowned}) grid->addWidget(b, row++, 0, 1, 2);
    // The stretch row after the last button keeps the controls packed at the top of the group.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    editGroup->setFixedWidth(230);

    // Carries the treasure names as the list and the steps show them; never shown itself.
    names_ = new QListWidget(this);
    // itemRow and subject read names_->item(k), so this list must hold one entry per treasure, in
    // treasure order, for every k below kItemCount.
    names_->setObjectName(QStringLiteral("ListBox_Item"));
    for (const char* name : names::Treasures) names_->addItem(ui::shown(name));
    names_->setEnabled(false);
    names_->hide();

    auto* hint = new QLabel(ui::confirmHint());
    hint->setObjectName(QStringLiteral("Label63"));

    auto* top = new QHBoxLayout;
    top->addWidget(listGroup, 1);
    top->addWidget(editGroup);
    connect(&doc_, &SaveDocument::imageChanged, this, &ItemPage::showChange);
    // Binding the two choosers to their fields lets bound_ fill, compare and store them with the
    // number boxes; chosenValue in the give buttons reads them through these bindings.
    bound_.bindChooser(sort_, "ItemSort", ui::valueEntries(kKindCount));
    bound_.bindChooser(owner_, "ItemOwner", ui::personEntries());

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->addLayout(top, 1);
    outer->addWidget(hint);
}

// An out-of-range kind gives an empty cell instead of reading past the name table.
QString ItemPage::kindText(int kind) const {
    return kind >= 0 && kind < kKindCount ? ui::shown(names::TreasureKinds[kind]) : QString();
}

// The six cells follow the Column order. An owner at or beyond kNoPerson shows as "--"; any
// smaller number is shown by the document's name for that person.
QStringList ItemPage::itemRow(int k) const {
    const SaveImage& img = doc_.image();
    const int owner = img.ItemOwner[k];
    return {QString::number(k), names_->item(k)->text(), kindText(img.ItemSort[k]),
            owner < kNoPerson ? doc_.PersonName(owner) : QStringLiteral("--"),
            QString::number(img.ItemAdd[k]), QString::number(img.ItemValue[k])};
}

// Builds every row from the image, in treasure order, and hands them to the list in one call.
void ItemPage::rebuildItemList() {
    std::vector<QStringList> rows;
    rows.reserve(kItemCount);
    for (int k = 0; k < kItemCount; ++k) rows.push_back(itemRow(k));
    list_->setRows(std::move(rows));
}

// A load is skipped because the window rebuilds the page itself. A change that covers everything,
// or renames a person, refreshes all rows; otherwise only the treasure records the change lists
// are rebuilt.
void ItemPage::showChange(const ImageChange& change) {
    if (change.cause == ImageChange::Cause::Load) return;  // the window starts the page over
    // The owner column names persons: a rename rewrites it.
    if (change.all() || change.renames())
        list_->refreshRows([this](int k) { return k >= 0 && k < kItemCount ? itemRow(k) : QStringList(); });
    else
        list_->refreshRecords(change.of(RecordKind::Item), [this](int k) { return itemRow(k); });
    const int k = doc_.state().CurrentItem;
    // Only a current treasure that this change touched has its controls refreshed.
    if (k >= 0 && k < kItemCount && change.touches(RecordKind::Item, k)) bound_.refresh(doc_.image(), k);
}

QString ItemPage::subject(int k) const {
    return tr("宝物 %1.%2").arg(k).arg(names_->item(k)->text());
}

// Row 0 is the top row as the list shows it now, so the current treasure is taken from its caption
// rather than assumed to be treasure 0.
void ItemPage::selectFirstRow() {
    if (list_->rowCount() == 0) return;
    list_->selectRow(0, false);
    doc_.state().CurrentItem = list_->captionOf(0);
}

// A row whose caption is not a treasure number is ignored; otherwise that treasure becomes current
// and its controls are refilled.
void ItemPage::ListView_ItemSelectItem(int row) {
    const int k = list_->captionOf(row);
    if (k < 0 || k >= kItemCount) return;
    doc_.state().CurrentItem = k;
    Btn_MCanel3Click();
}

// Refills every bound control from the stored record, discarding anything typed; without a current
// treasure it does nothing.
void ItemPage::Btn_MCanel3Click() {
    const int k = doc_.state().CurrentItem;
    if (k < 0 || k >= kItemCount) return;
    const SaveImage& img = doc_.image();
    bound_.fill(img, k);
}


// With no current treasure there is nothing to compare, so the answer is false.
bool ItemPage::hasUnconfirmedEdits() const {
    const int k = doc_.state().CurrentItem;
    return k >= 0 && k < kItemCount && bound_.differ(doc_.image(), k);
}

// The check runs before the edit starts, so a bad box stops the confirm with nothing stored.
// stored stays false unless the edit's store succeeds; only then are the controls refilled, so a
// failed store leaves the typed values in place.
void ItemPage::Btn_MConfirm3Click() {
    const int k = doc_.state().CurrentItem;
    if (k < 0 || k >= kItemCount) return;
    if (!ui::checkFieldBoxes(numberBoxes(), false)) return;
    bool stored = false;
    doc_.edit(tr("确认修改"), subject(k), [this, k, &stored](SaveImage& img) { return stored = storeItem(img, k); });
    if (stored) Btn_MCanel3Click();  // the page shows what was stored
}

bool ItemPage::storeItem(SaveImage& img, int k) { return bound_.store(img, k); }

// The context named: the catalogue's tools take a template's parameter for the class.
template <class Match>
void ItemPage::giveItems(const QString& action, Match match) {
    // The owner is the one the chooser shows now, which may not yet be stored. With no owner
    // chosen, a message is shown and nothing changes.
    const std::optional<std::int64_t> owner = bound_.chosenValue(doc_.image(), "ItemOwner");
    if (!owner) {
        ui::showMessage(this, QCoreApplication::translate("ItemPage", "请选择一个武将"));
        return;
    }
    // An owner at or beyond kNoPerson means nobody: the step is then named 无 instead of by the
    // chooser's text.
    const bool nobody = *owner >= kNoPerson;
    doc_.edit(action, nobody ? QCoreApplication::translate("ItemPage", "无") : owner_->currentText(), [&](SaveImage& img) {
        for (int k = 0; k < kItemCount; ++k)
            if (match(img, k)) img.ItemOwner[k] = std::uint16_t(*owner);
        return true;
    });
}

void ItemPage::Btn_AllItemClick() {
    giveItems(tr("此人获得所有物品"), [](const SaveImage&, int) { return true; });
}

void ItemPage::Btn_AllThisItemClick() {
    // The kind shown now, which may differ from the current treasure's stored kind.
    const std::optional<std::int64_t> kind = bound_.chosenValue(doc_.image(), "ItemSort");
    // With no kind chosen the predicate rejects every treasure, so the edit changes nothing.
    giveItems(tr("此人获得所有此类物品"),
              [kind](const SaveImage& img, int k) { return kind && img.ItemSort[k] == *kind; });
}

void ItemPage::Btn_OtherItemClick() {
    const std::optional<std::int64_t> owner = bound_.chosenValue(doc_.image(), "ItemOwner");
    // Handing the unowned treasures to nobody would change nothing, so that choice is refused.
    // With no owner chosen at all, giveItems shows its own message.
    if (owner && *owner >= kNoPerson) {
        ui::showMessage(this, tr("请选择一个武将"));
        return;
    }
    giveItems(tr("此人获得无人物品"), [](const SaveImage& img, int k) { return img.ItemOwner[k] >= kNoPerson; });
}

void ItemPage::Label_ItemOwnerDblClick() { doc_.StartLookup(PersonLookup::ItemOwner); }

void ItemPage::showRecord(int k) { ui::selectCaption(list_, k); }
