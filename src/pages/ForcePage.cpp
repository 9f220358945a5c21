/*
 * Builds the forces page and wires its controls. It holds a list of forces, a form for the chosen
 * force and its wandering state, and a diplomacy group with relation rows and a colour swap
 * between two forces. A corps group with its own form and confirm buttons completes the page. The
 * file-local helpers give every combo, label, button and list its object name and shared sizing.
 * The constructor fills only the choosers whose entries are fixed; host_, groupForce_, aim_,
 * force1_ and force2_ get no entries here. Row changes, clicks and buttons go to the page's
 * handlers, and the fixed-entry choosers are bound to catalogue fields of the force and corps
 * records through forceFields_ and corpsFields_.
 */
#include "pages/ForcePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "document/SaveDocument.h"
#include "pages/Choosers.h"
#include "names/NameLists.h"
#include "widgets/ClickLabel.h"
#include "widgets/PageCommon.h"
#include "pages/ForcePageParts.h"
#include "save/ForceOps.h"
#include "widgets/SearchableCombo.h"

namespace {

// AdjustToMinimumContentsLengthWithIcon sizes the combo from minChars characters rather than from
// its longest entry, so long name lists do not widen the form; person choosers pass 8 and the two
// swap choosers pass 5.
QComboBox* makeCombo(const char* name, QWidget* parent, int minChars = 6) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(minChars);
    c->setMaxVisibleItems(20);
    return c;
}

QLabel* makeLabel(const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// With autoDefault off, a focused button does not become the default button, so Enter in a dialog
// would not press it.
QPushButton* makeButton(const char* name, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Single selection: each list has one current row, which its handler reads as the force, relation
// or corps to show.
QListWidget* makeList(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

// AllNonFixedFieldsGrow lets the combos and line edits stretch to the column's width.
QFormLayout* makeForm() {
    auto* form = new QFormLayout;
    form->setContentsMargins(6, 4, 6, 4);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

}  // namespace

using namespace forcepage;


// doc_ is kept by reference, so the document must outlive the page.
ForcePage::ForcePage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet5"));

    // Forces.
    auto* box4 = new QGroupBox(tr("势力"), this);
    box4->setObjectName(QStringLiteral("GroupBox4"));
    forceList_ = makeList("ListBox_Force", box4);
    forceList_->setMinimumWidth(96);
    auto* v4 = new QVBoxLayout(box4);
    v4->setContentsMargins(4, 4, 4, 4);
    v4->addWidget(forceList_);

    auto* box1 = new QGroupBox(tr("基本"), this);
    box1->setObjectName(QStringLiteral("GroupBox1"));
    kingLabel_ = new ClickLabel(tr("君主"), box1);
    kingLabel_->setObjectName(QStringLiteral("Label_ForceKing"));
    ui::makePurple(kingLabel_);
    king_ = makeCombo("ComboBox_ForceKing", box1, 8);
    // The king chooser lists persons from the document's numbered list; its selection is a person,
    // not a row index.
    SetupPersonChooser(king_, doc_, SaveDocument::PersonList::Numbered833);
    ui::makeSearchable(king_, 20);
    // When the sovereign lookup started by the king label's double-click finishes, the document
    // calls this with person k and the chooser selects that person.
    doc_.registerLookupTarget(PersonLookup::Sovereign, SaveDocument::ForceTab, this, [this](int k) { ui::choosePerson(king_, k); });
    degree_ = makeCombo("ComboBox_ForceDegree", box1);
    // Each chooser gets one name more than its binding's values, because noneFirstEntries puts "无"
    // (stored 255) first: 9 titles for 8 values, 43 country names for 42.
    setEntries(degree_, ui::toList(names::SovereignTitles, 9));
    name_ = makeCombo("ComboBox_ForceName", box1);
    setEntries(name_, ui::toList(names::CountryNames, 43));
    host_ = makeCombo("ComboBox_ForceHost", box1);
    outCast_ = makeCombo("ComboBox_ForceOutCast", box1);
    // Two names for the two plain values of valueEntries(2), with no "无" entry.
    setEntries(outCast_, ui::toList(names::WanderingFlag, 2));
    colour_ = makeCombo("ComboBox_ForceColor", box1);
    {
        // "无" followed by 0..kForceCount-1 has the same order as colourEntries, so entry e shows
        // colour e-1 and entry 0 is 255.
        QStringList colours{tr("无")};
        for (int f = 0; f < kForceCount; ++f) colours << QString::number(f);
        setEntries(colour_, colours);
    }
    auto* form1 = makeForm();
    form1->addRow(kingLabel_, king_);
    form1->addRow(makeLabel("Label99", tr("官位"), box1), degree_);
    form1->addRow(makeLabel("Label100", tr("国号"), box1), name_);
    form1->addRow(makeLabel("Label101", tr("从属于"), box1), host_);
    form1->addRow(makeLabel("Label102", tr("放浪"), box1), outCast_);
    form1->addRow(makeLabel("Label114", tr("颜色"), box1), colour_);
    box1->setLayout(form1);

    auto* box2 = new QGroupBox(tr("放浪"), this);
    box2->setObjectName(QStringLiteral("GroupBox2"));
    outCastCity_ = makeCombo("ComboBox_OutCastCity", box2);
    setEntries(outCastCity_, ui::toList(names::outCastCityEntries()));
    // Money and food are free-text boxes with no binding here.
    outCastMoney_ = new QLineEdit(box2);
    outCastMoney_->setObjectName(QStringLiteral("Edit_OutCastMoney"));
    outCastFood_ = new QLineEdit(box2);
    outCastFood_->setObjectName(QStringLiteral("Edit_OutCastFood"));
    auto* form2 = makeForm();
    form2->addRow(makeLabel("Label106", tr("城市"), box2), outCastCity_);
    form2->addRow(makeLabel("Label104", tr("金"), box2), outCastMoney_);
    form2->addRow(makeLabel("Label105", tr("粮"), box2), outCastFood_);
    box2->setLayout(form2);

    // These two buttons act on the force shown in the force column.
    auto* confirm6 = makeButton("Btn_MConfirm6", tr("确认修改"), this);
    auto* cancel6 = makeButton("Btn_MCancel6", tr("撤销修改"), this);
    auto* buttons6 = new QHBoxLayout;
    buttons6->addWidget(confirm6);
    buttons6->addWidget(cancel6);

    // Relations.
    auto* box3 = new QGroupBox(tr("外交"), this);
    box3->setObjectName(QStringLiteral("GroupBox3"));
    relationList_ = makeList("ListBox_ForceRelation", box3);
    relation_ = new QLineEdit(box3);
    relation_->setObjectName(QStringLiteral("Edit_ForceRelation"));
    relation_->setMaximumWidth(56);
    // No label of their own: the group names them.
    relationList_->setAccessibleName(box3->title());
    relation_->setAccessibleName(tr("%1 友好度").arg(box3->title()));
    ally_ = new QCheckBox(tr("同盟"), box3);
    ally_->setObjectName(QStringLiteral("CB_Ally"));
    auto* relationButton = makeButton("Button_ForceRelation", tr("修改"), box3);
    auto* allAlly = makeButton("Button_AllForceAlly", tr("全部同盟"), box3);
    auto* allFriend = makeButton("Button_AllForceFriend", tr("友好全满"), box3);
    force1_ = makeCombo("ComboBox_Force1", box3, 5);
    force2_ = makeCombo("ComboBox_Force2", box3, 5);
    // Swaps the colours of the forces chosen in force1_ and force2_, laid out above and below the
    // button.
    auto* swap = makeButton("Button1", tr("<--交换颜色-->"), box3);
    auto* g3 = new QGridLayout(box3);
    g3->setContentsMargins(4, 4, 4, 4);
    g3->setSpacing(4);
    g3->addWidget(relationList_, 0, 0, 1, 3);
    g3->addWidget(relation_, 1, 0);
    g3->addWidget(ally_, 1, 1);
    g3->addWidget(relationButton, 1, 2);
    auto* bulk = new QHBoxLayout;
    bulk->addWidget(allAlly);
    bulk->addWidget(allFriend);
    g3->addLayout(bulk, 2, 0, 1, 3);
    // The two forces whose colours the button swaps, each with its caption.
    auto* swapGrid = new QGridLayout;
    swapGrid->setSpacing(4);
    QLabel* captions[2] = {makeLabel("Label_Force1", tr("势力一"), box3), makeLabel("Label_Force2", tr("势力二"), box3)};
    captions[0]->setBuddy(force1_);
    captions[1]->setBuddy(force2_);
    swapGrid->addWidget(captions[0], 0, 0);
    swapGrid->addWidget(force1_, 0, 1);
    swapGrid->addWidget(swap, 1, 0, 1, 2);
    swapGrid->addWidget(captions[1], 2, 0);
    swapGrid->addWidget(force2_, 2, 1);
    swapGrid->setColumnStretch(1, 1);
    g3->addLayout(swapGrid, 3, 0, 1, 3);
    // Row 0, the relation list, takes the group's extra height.
    g3->setRowStretch(0, 1);

    // Corps.
    auto* box5 = new QGroupBox(tr("军团"), this);
    box5->setObjectName(QStringLiteral("GroupBox5"));
    groupList_ = makeList("ListBox_Group", box5);
    groupList_->setAccessibleName(box5->title());
    groupForce_ = makeCombo("ComboBox_GroupForce", box5);
    // The corps leader is chosen like the sovereign, with its own lookup target below.
    leaderLabel_ = new ClickLabel(tr("军团长"), box5);
    leaderLabel_->setObjectName(QStringLiteral("Label_GroupLeader"));
    ui::makePurple(leaderLabel_);
    leader_ = makeCombo("ComboBox_GroupLeader", box5, 8);
    SetupPersonChooser(leader_, doc_, SaveDocument::PersonList::Numbered833);
    ui::makeSearchable(leader_, 20);
    // A finished corps-leader lookup selects person k in the leader chooser.
    doc_.registerLookupTarget(PersonLookup::CorpsLeader, SaveDocument::ForceTab, this, [this](int k) { ui::choosePerson(leader_, k); });
    guide_ = makeCombo("ComboBox_GroupGuide", box5);
    setEntries(guide_, ui::toList(names::CorpsPolicies, 10));
    aim_ = makeCombo("ComboBox_GroupAim", box5);
    // Word lists of the targets only; never shown.
    difang_ = makeCombo("ComboBox_Difang", box5);
    setEntries(difang_, ui::toList(names::Regions, 6));
    zhou_ = makeCombo("ComboBox_Zhou", box5);
    setEntries(zhou_, ui::toList(names::Provinces, 17));
    // Hidden and disabled, they take no room in the form and no input, while their entries stay in
    // the combos.
    for (QComboBox* hidden : {difang_, zhou_}) {
        hidden->setEnabled(false);
        hidden->hide();
    }
    auto* confirm8 = makeButton("Btn_MConfirm8", tr("确认修改"), box5);
    auto* cancel8 = makeButton("Btn_MCancel8", tr("撤销修改"), box5);
    auto* form5 = makeForm();
    form5->setContentsMargins(0, 0, 0, 0);
    form5->addRow(makeLabel("Label117", tr("所属"), box5), groupForce_);
    form5->addRow(leaderLabel_, leader_);
    form5->addRow(makeLabel("Label115", tr("方针"), box5), guide_);
    form5->addRow(makeLabel("Label116", tr("目标"), box5), aim_);
    auto* buttons8 = new QHBoxLayout;
    buttons8->addWidget(confirm8);
    buttons8->addWidget(cancel8);
    auto* v5 = new QVBoxLayout(box5);
    v5->setContentsMargins(4, 4, 4, 4);
    v5->setSpacing(4);
    v5->addWidget(groupList_, 1);
    v5->addLayout(form5);
    v5->addLayout(buttons8);

    // The hint spans the page under all four columns.
    auto* hint = makeLabel("Label107", ui::confirmHint(), this);

    auto* forceColumn = new QVBoxLayout;
    forceColumn->addWidget(box1);
    forceColumn->addWidget(box2);
    forceColumn->addLayout(buttons6);
    forceColumn->addStretch(1);
    auto* columns = new QHBoxLayout;
    // The lists take the room a larger window gives; the fields keep their size.
    columns->addWidget(box4, 2);
    columns->addLayout(forceColumn, 0);
    columns->addWidget(box3, 3);
    columns->addWidget(box5, 4);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 6);
    page->addLayout(columns, 1);
    page->addWidget(hint);

    // Row changes come from clicks and from the arrow keys; a click on the
    // row already chosen reloads it, as a click does everywhere else.
    connect(forceList_, &QListWidget::currentRowChanged, this, &ForcePage::ListBox_ForceClick);
    connect(forceList_, &QListWidget::itemClicked, this, &ForcePage::ListBox_ForceClick);
    connect(relationList_, &QListWidget::currentRowChanged, this, &ForcePage::ListBox_ForceRelationClick);
    connect(relationList_, &QListWidget::itemClicked, this, &ForcePage::ListBox_ForceRelationClick);
    connect(groupList_, &QListWidget::currentRowChanged, this, &ForcePage::ListBox_GroupClick);
    connect(groupList_, &QListWidget::itemClicked, this, &ForcePage::ListBox_GroupClick);
    // The page's eventFilter sees the key events of all three lists.
    for (QListWidget* list : {forceList_, relationList_, groupList_}) list->installEventFilter(this);

    // Double-clicking a purple label starts a person lookup; the chosen person comes back through
    // the target registered for that lookup.
    connect(kingLabel_, &ClickLabel::doubleClicked, this, [this] { doc_.StartLookup(PersonLookup::Sovereign); });
    connect(leaderLabel_, &ClickLabel::doubleClicked, this, [this] { doc_.StartLookup(PersonLookup::CorpsLeader); });
    // Fires on every index change of the policy chooser; setEntries and selectEntry block signals,
    // so fills made by the page do not reach it.
    connect(guide_, &QComboBox::currentIndexChanged, this, &ForcePage::ComboBox_GroupGuideChange);

    connect(relationButton, &QPushButton::clicked, this, &ForcePage::Button_ForceRelationClick);
    connect(allAlly, &QPushButton::clicked, this, &ForcePage::Button_AllForceAllyClick);
    connect(allFriend, &QPushButton::clicked, this, &ForcePage::Button_AllForceFriendClick);
    connect(swap, &QPushButton::clicked, this, &ForcePage::Button1Click);
    connect(confirm6, &QPushButton::clicked, this, &ForcePage::Btn_MConfirm6Click);
    connect(cancel6, &QPushButton::clicked, this, &ForcePage::Btn_MCancel6Click);
    connect(confirm8, &QPushButton::clicked, this, &ForcePage::Btn_MConfirm8Click);
    connect(cancel8, &QPushButton::clicked, this, &ForcePage::Btn_MCancel8Click);
    connect(&doc_, &SaveDocument::imageChanged, this, &ForcePage::showChange);
    // Each binding ties a chooser to a catalogue field by name; the entry map turns a chooser
    // entry into a stored value and back.
    forceFields_.bindChooser(degree_, "ForceDegree", ui::noneFirstEntries(255, 8));
    forceFields_.bindChooser(name_, "ForceName", ui::noneFirstEntries(255, 42));
    forceFields_.bindChooser(outCast_, "ForceOutCast", ui::valueEntries(2));
    // Another policy with no target chosen leaves the corps without one.
    corpsFields_.bindChooser(guide_, "GroupGuide", ui::noneFirstEntries(255, 9),
                             [this](SaveImage& img, int c, std::int64_t guide) {
                                 // Policy values are 255 or 0..8 from noneFirstEntries(255, 9), so
                                 // the byte cast keeps them whole.
                                 img.GroupGuide[c] = std::uint8_t(guide);
                                 // The guide's store reads aim_'s value through its own binding;
                                 // with none, the aim becomes 255 so no target of another policy
                                 // stays stored.
                                 if (!corpsFields_.chosenValue(img, "GroupAim")) img.GroupAim[c] = 255;
                             });
    // The targets follow the policy; 255 is no target.
    corpsFields_.bindChooser(aim_, "GroupAim",
                             {[this](const SaveImage&, std::int64_t v) {
                                  // Stored 255 shows the no-entry state; any other value inside
                                  // aim_'s named entries selects that entry. With ten named
                                  // entries, 4 selects entry 4 and 12 gives -1.
                                  if (v == 255) return ui::kNoEntry;
                                  return v >= 0 && v < ui::namedEntryCount(aim_) ? int(v) : -1;
                              },
                              [this](const SaveImage&, int e) -> std::optional<std::int64_t> {
                                  // Entry e stores as value e with no offset; no entry or an
                                  // out-of-range one gives nullopt, leaving the target to the
                                  // guide's store.
                                  if (e >= 0 && e < ui::namedEntryCount(aim_)) return e;
                                  return std::nullopt;
                              }});
}

