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
#include "names/NameLists.h"
#include "widgets/ClickLabel.h"
#include "widgets/PageCommon.h"
#include "save/ForceOps.h"
#include "widgets/SearchableCombo.h"

namespace {

const char* const kNewRow = "新建";
const char* const kAllied = "=同盟=";


QString utf8(const char* s) { return QString::fromUtf8(s); }

QStringList utf8List(const char* const* entries, int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << utf8(entries[i]);
    return out;
}

QComboBox* makeCombo(const char* name, QWidget* parent, int minChars = 6) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(minChars);
    c->setMaxVisibleItems(20);
    return c;
}

QLabel* makeLabel(const char* name, const char* text, QWidget* parent) {
    auto* l = new QLabel(utf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* makeButton(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(utf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QListWidget* makeList(const char* name, QWidget* parent) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

QFormLayout* makeForm() {
    auto* form = new QFormLayout;
    form->setContentsMargins(6, 4, 6, 4);
    form->setHorizontalSpacing(6);
    form->setVerticalSpacing(4);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

// Fills a combo whose entries are fixed without leaving the first one chosen.
void setEntries(QComboBox* combo, const QStringList& entries) {
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
}

void selectRow(QListWidget* list, int row) {
    const QSignalBlocker block(list);
    list->setCurrentRow(row >= 0 && row < list->count() ? row : -1);
}

void selectEntry(QComboBox* combo, int index) {
    const QSignalBlocker block(combo);
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

int indexOf(const std::vector<int>& ids, int id) {
    const auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : int(it - ids.begin());
}

}  // namespace

ForcePage::ForcePage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName("TabSheet5");

    // Forces.
    auto* box4 = new QGroupBox(utf8("势力"), this);
    box4->setObjectName("GroupBox4");
    forceList_ = makeList("ListBox_Force", box4);
    forceList_->setMinimumWidth(96);
    auto* v4 = new QVBoxLayout(box4);
    v4->setContentsMargins(4, 4, 4, 4);
    v4->addWidget(forceList_);

    auto* box1 = new QGroupBox(utf8("基本"), this);
    box1->setObjectName("GroupBox1");
    kingLabel_ = new ClickLabel(utf8("君主"), box1);
    kingLabel_->setObjectName("Label_ForceKing");
    ui::MakePurple(kingLabel_);
    king_ = makeCombo("ComboBox_ForceKing", box1, 8);
    doc_.SetupPersonChooser(king_, SaveDocument::PersonList::Numbered833);
    ui::MakeSearchable(king_, 20);
    doc_.registerLookupTarget(PersonLookup::Sovereign, SaveDocument::ForceTab, this, [this](int k) { king_->setCurrentIndex(k); });
    degree_ = makeCombo("ComboBox_ForceDegree", box1);
    setEntries(degree_, utf8List(names::SovereignTitles, 9));
    name_ = makeCombo("ComboBox_ForceName", box1);
    setEntries(name_, utf8List(names::CountryNames, 43));
    host_ = makeCombo("ComboBox_ForceHost", box1);
    outCast_ = makeCombo("ComboBox_ForceOutCast", box1);
    setEntries(outCast_, utf8List(names::WanderingFlag, 2));
    colour_ = makeCombo("ComboBox_ForceColor", box1);
    {
        QStringList colours{utf8("无")};
        for (int f = 0; f < kForceCount; ++f) colours << QString::number(f);
        setEntries(colour_, colours);
    }
    auto* form1 = makeForm();
    form1->addRow(kingLabel_, king_);
    form1->addRow(makeLabel("Label99", "官位", box1), degree_);
    form1->addRow(makeLabel("Label100", "国号", box1), name_);
    form1->addRow(makeLabel("Label101", "从属于", box1), host_);
    form1->addRow(makeLabel("Label102", "放浪", box1), outCast_);
    form1->addRow(makeLabel("Label114", "颜色", box1), colour_);
    box1->setLayout(form1);

    auto* box2 = new QGroupBox(utf8("放浪"), this);
    box2->setObjectName("GroupBox2");
    outCastCity_ = makeCombo("ComboBox_OutCastCity", box2);
    {
        QStringList cities;
        for (const auto& s : names::OutCastCityEntries()) cities << QString::fromStdString(s);
        setEntries(outCastCity_, cities);
    }
    outCastMoney_ = new QLineEdit(box2);
    outCastMoney_->setObjectName("Edit_OutCastMoney");
    outCastFood_ = new QLineEdit(box2);
    outCastFood_->setObjectName("Edit_OutCastFood");
    auto* form2 = makeForm();
    form2->addRow(makeLabel("Label106", "城市", box2), outCastCity_);
    form2->addRow(makeLabel("Label104", "金", box2), outCastMoney_);
    form2->addRow(makeLabel("Label105", "粮", box2), outCastFood_);
    box2->setLayout(form2);

    auto* confirm6 = makeButton("Btn_MConfirm6", "确认修改", this);
    auto* cancel6 = makeButton("Btn_MCancel6", "撤销修改", this);
    auto* buttons6 = new QHBoxLayout;
    buttons6->addWidget(confirm6);
    buttons6->addWidget(cancel6);

    // Relations.
    auto* box3 = new QGroupBox(utf8("外交"), this);
    box3->setObjectName("GroupBox3");
    relationList_ = makeList("ListBox_ForceRelation", box3);
    relation_ = new QLineEdit(box3);
    relation_->setObjectName("Edit_ForceRelation");
    relation_->setMaximumWidth(56);
    ally_ = new QCheckBox(utf8("同盟"), box3);
    ally_->setObjectName("CB_Ally");
    auto* relationButton = makeButton("Button_ForceRelation", "修改", box3);
    auto* allAlly = makeButton("Button_AllForceAlly", "全部同盟", box3);
    auto* allFriend = makeButton("Button_AllForceFriend", "友好全满", box3);
    force1_ = makeCombo("ComboBox_Force1", box3, 5);
    force2_ = makeCombo("ComboBox_Force2", box3, 5);
    auto* swap = makeButton("Button1", "<--交换颜色-->", box3);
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
    QLabel* captions[2] = {makeLabel("Label_Force1", "势力一", box3), makeLabel("Label_Force2", "势力二", box3)};
    captions[0]->setBuddy(force1_);
    captions[1]->setBuddy(force2_);
    swapGrid->addWidget(captions[0], 0, 0);
    swapGrid->addWidget(force1_, 0, 1);
    swapGrid->addWidget(swap, 1, 0, 1, 2);
    swapGrid->addWidget(captions[1], 2, 0);
    swapGrid->addWidget(force2_, 2, 1);
    swapGrid->setColumnStretch(1, 1);
    g3->addLayout(swapGrid, 3, 0, 1, 3);
    g3->setRowStretch(0, 1);

    // Corps.
    auto* box5 = new QGroupBox(utf8("军团"), this);
    box5->setObjectName("GroupBox5");
    groupList_ = makeList("ListBox_Group", box5);
    groupForce_ = makeCombo("ComboBox_GroupForce", box5);
    leaderLabel_ = new ClickLabel(utf8("军团长"), box5);
    leaderLabel_->setObjectName("Label_GroupLeader");
    ui::MakePurple(leaderLabel_);
    leader_ = makeCombo("ComboBox_GroupLeader", box5, 8);
    doc_.SetupPersonChooser(leader_, SaveDocument::PersonList::Numbered833);
    ui::MakeSearchable(leader_, 20);
    doc_.registerLookupTarget(PersonLookup::CorpsLeader, SaveDocument::ForceTab, this, [this](int k) { leader_->setCurrentIndex(k); });
    guide_ = makeCombo("ComboBox_GroupGuide", box5);
    setEntries(guide_, utf8List(names::CorpsPolicies, 10));
    aim_ = makeCombo("ComboBox_GroupAim", box5);
    // Word lists of the targets only; never shown.
    difang_ = makeCombo("ComboBox_Difang", box5);
    setEntries(difang_, utf8List(names::Regions, 6));
    zhou_ = makeCombo("ComboBox_Zhou", box5);
    setEntries(zhou_, utf8List(names::Provinces, 17));
    for (QComboBox* hidden : {difang_, zhou_}) {
        hidden->setEnabled(false);
        hidden->hide();
    }
    auto* confirm8 = makeButton("Btn_MConfirm8", "确认修改", box5);
    auto* cancel8 = makeButton("Btn_MCancel8", "撤销修改", box5);
    auto* form5 = makeForm();
    form5->setContentsMargins(0, 0, 0, 0);
    form5->addRow(makeLabel("Label117", "所属", box5), groupForce_);
    form5->addRow(leaderLabel_, leader_);
    form5->addRow(makeLabel("Label115", "方针", box5), guide_);
    form5->addRow(makeLabel("Label116", "目标", box5), aim_);
    auto* buttons8 = new QHBoxLayout;
    buttons8->addWidget(confirm8);
    buttons8->addWidget(cancel8);
    auto* v5 = new QVBoxLayout(box5);
    v5->setContentsMargins(4, 4, 4, 4);
    v5->setSpacing(4);
    v5->addWidget(groupList_, 1);
    v5->addLayout(form5);
    v5->addLayout(buttons8);

    auto* hint = makeLabel("Label107", ui::kConfirmHint, this);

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
    for (QListWidget* list : {forceList_, relationList_, groupList_}) list->installEventFilter(this);

    connect(kingLabel_, &ClickLabel::doubleClicked, this, [this] { doc_.StartLookup(PersonLookup::Sovereign); });
    connect(leaderLabel_, &ClickLabel::doubleClicked, this, [this] { doc_.StartLookup(PersonLookup::CorpsLeader); });
    connect(guide_, &QComboBox::currentIndexChanged, this, &ForcePage::ComboBox_GroupGuideChange);

    connect(relationButton, &QPushButton::clicked, this, &ForcePage::Button_ForceRelationClick);
    connect(allAlly, &QPushButton::clicked, this, &ForcePage::Button_AllForceAllyClick);
    connect(allFriend, &QPushButton::clicked, this, &ForcePage::Button_AllForceFriendClick);
    connect(swap, &QPushButton::clicked, this, &ForcePage::Button1Click);
    connect(confirm6, &QPushButton::clicked, this, &ForcePage::Btn_MConfirm6Click);
    connect(cancel6, &QPushButton::clicked, this, &ForcePage::Btn_MCancel6Click);
    connect(confirm8, &QPushButton::clicked, this, &ForcePage::Btn_MConfirm8Click);
    connect(cancel8, &QPushButton::clicked, this, &ForcePage::Btn_MCancel8Click);
    connect(&doc_, &SaveDocument::imageRestored, this, &ForcePage::ShowImageAgain);
}

// ---- list builders -----------------------------------------------------------

void ForcePage::BuildForceLists() {
    const SaveImage& img = doc_.image();
    auto idAt = [this](int entry) {
        return entry >= 0 && entry < int(forceRowIds_.size()) ? forceRowIds_[std::size_t(entry)] : -1;
    };
    // The overlord and the corps's force keep naming the same force.
    const int hostEntry = host_->currentIndex();
    const int keptHost = hostEntry == 0 ? kNoForce : idAt(hostEntry - 1);
    const int keptGroupForce = idAt(groupForce_->currentIndex());

    forceRowIds_.clear();
    QStringList names;
    for (int f = 0; f < kForceCount; ++f) {
        if (!ForceExists(img, f)) continue;
        forceRowIds_.push_back(f);
        names << doc_.SovereignName(f);
    }
    {
        const QSignalBlocker block(forceList_);
        forceList_->clear();
        forceList_->addItems(names);
        forceList_->addItem(utf8(kNewRow));
    }
    setEntries(force1_, names);
    setEntries(force2_, names);
    setEntries(host_, QStringList{utf8("无")} + names);
    setEntries(groupForce_, names);
    if (keptHost == kNoForce) selectEntry(host_, 0);
    else if (keptHost >= 0) selectEntry(host_, 1 + indexOf(forceRowIds_, keptHost));
    if (keptGroupForce >= 0) selectEntry(groupForce_, indexOf(forceRowIds_, keptGroupForce));
    // The "势力攻略" targets are the force list itself.
    if (guide_->currentIndex() == 4) {
        const int target = aim_->currentIndex();
        setEntries(aim_, names);
        selectEntry(aim_, target);
    }
}

void ForcePage::BuildCorpsLists() {
    // The corps choosers of the other pages keep naming the same corps.
    doc_.rebuildCorpsRows();
    const QStringList& rows = doc_.corpsRows();
    {
        const QSignalBlocker block(groupList_);
        groupList_->clear();
        groupList_->addItems(rows);
        if (rows.size() < kCorpsCount) groupList_->addItem(utf8(kNewRow));
    }
    doc_.state().GroupRow = std::clamp(doc_.state().GroupRow, 0, std::max(0, groupList_->count() - 1));
    selectRow(groupList_, doc_.state().GroupRow);
}

void ForcePage::SelectFirstRows() {
    EditorState& st = doc_.state();
    st.ForceRow = 0;
    st.RelationRow = 0;
    st.GroupRow = 0;
    selectRow(forceList_, 0);
    selectRow(relationList_, 0);
    selectRow(groupList_, 0);
}

// ---- showing the stored rows -----------------------------------------------

QString ForcePage::relationText(int f, int g) const {
    const SaveImage& img = doc_.image();
    QString text = doc_.SovereignName(g) + '(' + QString::number(img.Relation[f][g]) + ')';
    if (AllyBit(img, f, g)) text += utf8(kAllied);
    return text;
}

void ForcePage::ShowForce() {
    const SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    const int forces = ForceCount(img);
    st.ForceRow = std::clamp(st.ForceRow, 0, forces);  // `forces` is the "新建" row
    selectRow(forceList_, st.ForceRow);
    const int f = ForceAtPosition(img, st.ForceRow);

    if (f == kNoForce) {
        // A force still to be made: nothing chosen but the defaults.
        selectEntry(king_, -1);
        for (QComboBox* c : {degree_, name_, host_, outCast_, colour_, outCastCity_}) selectEntry(c, 0);
        outCastMoney_->setText(QStringLiteral("0"));
        outCastFood_->setText(QStringLiteral("0"));
        {
            const QSignalBlocker block(relationList_);
            relationList_->clear();
        }
        ShowRelation();
        return;
    }

    const int k = Sovereign(img, f);
    const bool person = k >= 0 && k < kPersonCount;
    selectEntry(king_, person ? k : kNoPerson);
    selectEntry(degree_, img.ForceDegree[f] <= 7 ? img.ForceDegree[f] + 1 : 0);
    selectEntry(name_, img.ForceName[f] <= 41 ? img.ForceName[f] + 1 : 0);
    // An overlord slot that holds no force has no row to point at.
    selectEntry(host_, ForceExists(img, img.ForceHost[f]) ? 1 + ForcePosition(img, img.ForceHost[f]) : 0);
    selectEntry(outCast_, img.ForceOutCast[f]);
    selectEntry(colour_, f + 1);
    if (person) {
        selectEntry(outCastCity_, img.ArmyCity[k] <= 49 ? img.ArmyCity[k] + 1 : 0);
        outCastMoney_->setText(QString::number(qint32(img.ArmyMoney[k])));
        outCastFood_->setText(QString::number(qint32(img.ArmyFood[k])));
    } else {
        selectEntry(outCastCity_, 0);
        outCastMoney_->clear();
        outCastFood_->clear();
    }

    {
        const QSignalBlocker block(relationList_);
        relationList_->clear();
        for (int g : forceRowIds_) relationList_->addItem(relationText(f, g));
    }
    st.RelationRow = std::clamp(st.RelationRow, 0, std::max(0, relationList_->count() - 1));
    selectRow(relationList_, st.RelationRow);
    ShowRelation();
}

void ForcePage::ShowRelation() {
    const SaveImage& img = doc_.image();
    const EditorState& st = doc_.state();
    const int f = ForceAtPosition(img, st.ForceRow);
    const int g = ForceAtPosition(img, st.RelationRow);
    if (f == kNoForce || g == kNoForce) {
        relation_->clear();
        ally_->setChecked(false);
        return;
    }
    relation_->setText(QString::number(img.Relation[f][g]));
    ally_->setChecked(AllyBit(img, f, g));
}

void ForcePage::ShowCorps() {
    const SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    st.GroupRow = std::clamp(st.GroupRow, 0, std::max(0, groupList_->count() - 1));
    selectRow(groupList_, st.GroupRow);
    const int c = CorpsAtPosition(img, st.GroupRow);
    if (c == kNoCorps) {
        selectEntry(groupForce_, -1);
        selectEntry(leader_, kNoPerson);
        selectEntry(guide_, 0);
    } else {
        selectEntry(groupForce_, ForcePosition(img, img.GroupForce[c]));
        selectEntry(leader_, std::min<int>(img.GroupLeader[c], kNoPerson));
        selectEntry(guide_, img.GroupGuide[c] < 9 ? img.GroupGuide[c] + 1 : 0);
    }
    ComboBox_GroupGuideChange();
}

void ForcePage::ComboBox_GroupGuideChange() {
    QStringList targets;
    switch (guide_->currentIndex()) {
    case 1:
        for (int i = 0; i < difang_->count(); ++i) targets << difang_->itemText(i);
        break;
    case 2:
        for (int i = 0; i < zhou_->count(); ++i) targets << zhou_->itemText(i);
        break;
    case 3:
    case 7:
        targets = utf8List(names::Cities, kCityCount);
        break;
    case 4:
        for (int i = 0; i < force1_->count(); ++i) targets << force1_->itemText(i);
        break;
    default:
        break;
    }
    setEntries(aim_, targets);
    const SaveImage& img = doc_.image();
    const int c = CorpsAtPosition(img, doc_.state().GroupRow);
    if (c != kNoCorps && img.GroupAim[c] != 255) selectEntry(aim_, img.GroupAim[c]);
}

// ---- list clicks and keys --------------------------------------------------

void ForcePage::ListBox_ForceClick() {
    const int row = forceList_->currentRow();
    if (row < 0) return;
    doc_.state().ForceRow = row;
    doc_.state().RelationRow = 0;
    ShowForce();
}

void ForcePage::ListBox_ForceRelationClick() {
    const int row = relationList_->currentRow();
    if (row < 0) return;
    doc_.state().RelationRow = row;
    ShowRelation();
}

void ForcePage::ListBox_GroupClick() {
    const int row = groupList_->currentRow();
    if (row < 0) return;
    doc_.state().GroupRow = row;
    ShowCorps();
}

bool ForcePage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return QWidget::eventFilter(watched, event);
        if (watched == forceList_) {
            // A key reloads the force shown; it does not move to another force.
            Btn_MCancel6Click();
            return true;
        }
        // The row the key starts from is shown again; a key that moves the
        // selection then shows the new row through the row change.
        if (watched == relationList_) ListBox_ForceRelationClick();
        else if (watched == groupList_) ListBox_GroupClick();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- relations ---------------------------------------------------------------

QString ForcePage::forceSubject(int f) const {
    return utf8("势力 ") + QString::number(f) + '.' + doc_.SovereignName(f);
}

void ForcePage::Button_ForceRelationClick() {
    const SaveImage& img = doc_.image();
    const EditorState& st = doc_.state();
    const int f = ForceAtPosition(img, st.ForceRow);
    const int g = ForceAtPosition(img, st.RelationRow);
    if (f == kNoForce || g == kNoForce) return;
    if (!ui::CheckFieldBoxes({{relation_, &ui::CatalogField("Relation[0]")}})) return;
    const QString subject = utf8("外交 ") + doc_.SovereignName(f) + utf8(" → ") + doc_.SovereignName(g);
    doc_.edit(utf8("确认修改"), subject, [&] {
        SaveImage& image = doc_.image();
        bool present = false;
        qint32 value = 0;
        if (!ui::ReadOptionalInt(relation_, present, value)) return false;
        if (present) image.Relation[f][g] = std::uint8_t(value);
        SetAlliance(image, f, g, ally_->isChecked());
        return true;
    });
    if (QListWidgetItem* item = relationList_->item(st.RelationRow)) item->setText(relationText(f, g));
}

void ForcePage::Button_AllForceFriendClick() {
    const int f = ForceAtPosition(doc_.image(), doc_.state().ForceRow);
    if (f == kNoForce) return;
    doc_.edit(utf8("友好全满"), forceSubject(f), [&] {
        SaveImage& img = doc_.image();
        for (int g = 0; g < kForceCount; ++g) img.Relation[f][g] = 255;
        return true;
    });
    for (int row = 0; row < relationList_->count() && row < int(forceRowIds_.size()); ++row)
        relationList_->item(row)->setText(relationText(f, forceRowIds_[std::size_t(row)]));
    ShowRelation();
}

void ForcePage::Button_AllForceAllyClick() {
    const int f = ForceAtPosition(doc_.image(), doc_.state().ForceRow);
    if (f == kNoForce) return;
    doc_.edit(utf8("全部同盟"), forceSubject(f), [&] {
        AllyWithAll(doc_.image(), f);
        return true;
    });
    for (int row = 0; row < relationList_->count() && row < int(forceRowIds_.size()); ++row)
        relationList_->item(row)->setText(relationText(f, forceRowIds_[std::size_t(row)]));
    ShowRelation();
}

void ForcePage::Button1Click() {
    const SaveImage& img = doc_.image();
    const int e1 = force1_->currentIndex(), e2 = force2_->currentIndex();
    if (e1 < 0 || e2 < 0) {
        ui::ShowMessage(this, utf8("请选择两个势力"), utf8("交换势力"));
        return;
    }
    const int a = ForceAtPosition(img, e1), b = ForceAtPosition(img, e2);
    if (a == kNoForce || b == kNoForce) return;
    doc_.edit(utf8("交换颜色"), forceSubject(a) + utf8(" ↔ ") + forceSubject(b), [&] {
        SwapForces(doc_.image(), a, b);
        return true;
    });
    refreshAfterChange(true);
}

// ---- force confirm -----------------------------------------------------------

void ForcePage::Btn_MConfirm6Click() {
    if (!ui::CheckFieldBoxes({{outCastMoney_, &ui::CatalogField("ArmyMoney")},
                              {outCastFood_, &ui::CatalogField("ArmyFood")}}))
        return;
    const int f = ForceAtPosition(doc_.image(), doc_.state().ForceRow);
    const int k = king_->currentIndex();
    QString action = utf8("确认修改");
    QString subject = forceSubject(f);
    if (f == kNoForce) {
        action = utf8("新建势力");
        subject = k >= 0 && k < kNoPerson ? doc_.PersonNumberedName(k) : QString();
    } else if (k >= kNoPerson) {
        action = utf8("删除势力");
    }
    bool changed = false;
    doc_.edit(action, subject, [&] {
        changed = storeForce();
        return changed;
    });
    // Stopped before storing anything: the lists stay as they are.
    if (changed) refreshAfterChange(true);
}

bool ForcePage::storeForce() {
    SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    const int t = colour_->currentIndex() - 1;  // -1 for "无" (and for nothing chosen)
    const int k = king_->currentIndex();
    int f = ForceAtPosition(img, st.ForceRow);
    const bool isNew = f == kNoForce;

    // Read the force choosers as forces now, before any force changes colour.
    const int hostEntry = host_->currentIndex();
    int host = hostEntry < 0 ? -1 : hostEntry == 0 ? 255 : ForceAtPosition(img, hostEntry - 1);
    if (host == kNoForce) host = 255;

    if (t >= 0 && t != f && ColourInUse(img, t)) {
        ui::ShowMessage(this, utf8("此颜色已经有人使用"), utf8("请换一种颜色"));
        return false;
    }
    if (k < 0 || (isNew && k >= kNoPerson)) {
        ui::ShowMessage(this, utf8("请选择君主"));
        return false;
    }
    if (k >= kNoPerson) {
        DeleteForce(img, f);
        return true;
    }

    if (isNew) {
        if (t < 0) {
            ui::ShowMessage(this, utf8("建立新势力，需选择一种颜色"));
            return false;
        }
        // Without a first corps the force would have no sovereign.
        if (CorpsInUse(img) >= kCorpsCount) {
            ui::ShowMessage(this, utf8("50个军团都已使用，无法建立新势力"));
            return false;
        }
        CreateForce(img, k, t);
        f = t;
    } else {
        const int k0 = Sovereign(img, f);
        const int shown = k0 >= 0 && k0 < kPersonCount ? k0 : kNoPerson;
        if (k != shown) {
            if (ChangeSovereign(img, f, k) == ChangeSovereignResult::NoFirstCorps) {
                ui::ShowMessage(this, utf8("该势力没有第一军团，无法更换君主"));
                return false;
            }
        }
        if (t >= 0 && t != f) {
            SwapForces(img, t, f);
            if (host == f) host = t;
            else if (host == t) host = f;
            f = t;
        }
    }
    st.ForceRow = ForcePosition(img, f);

    if (degree_->currentIndex() >= 0)
        img.ForceDegree[f] = degree_->currentIndex() == 0 ? 255 : std::uint8_t(degree_->currentIndex() - 1);
    if (name_->currentIndex() >= 0)
        img.ForceName[f] = name_->currentIndex() == 0 ? 255 : std::uint8_t(name_->currentIndex() - 1);
    if (host >= 0) img.ForceHost[f] = std::uint8_t(host);
    if (outCast_->currentIndex() >= 0) img.ForceOutCast[f] = std::uint8_t(outCast_->currentIndex());
    // The money, food and city of a wandering force are the sovereign's unit slot.
    if (outCastCity_->currentIndex() > 0) img.ArmyCity[k] = std::uint8_t(outCastCity_->currentIndex() - 1);
    for (auto [edit, field] : {std::pair{outCastMoney_, img.ArmyMoney}, std::pair{outCastFood_, img.ArmyFood}}) {
        bool present = false;
        qint32 value = 0;
        if (!ui::ReadOptionalInt(edit, present, value)) return false;
        if (present) field[k] = std::uint32_t(value);
    }
    return true;
}

void ForcePage::Btn_MCancel6Click() {
    BuildForceLists();
    ShowForce();
}

void ForcePage::ShowImageAgain() {
    BuildForceLists();
    BuildCorpsLists();
    ShowForce();
    ShowCorps();
}

// ---- corps confirm -----------------------------------------------------------

void ForcePage::Btn_MConfirm8Click() {
    const SaveImage& img = doc_.image();
    const int c = CorpsAtPosition(img, doc_.state().GroupRow);
    const QListWidgetItem* rowItem = groupList_->item(doc_.state().GroupRow);
    const bool isNew = c == kNoCorps && rowItem && rowItem->text() == utf8(kNewRow);
    if (c == kNoCorps && !isNew) return;
    const int k = leader_->currentIndex();
    QString action = utf8("确认修改");
    QString subject = utf8("军团 ") + doc_.CorpsRowText(c);
    if (isNew) {
        action = utf8("新建军团");
        subject = k >= 0 && k < kNoPerson ? doc_.PersonNumberedName(k) : QString();
    } else if (k == kNoPerson) {
        action = utf8("删除军团");
    }
    // -1: stopped before storing anything; else whether the force lists change too.
    int outcome = -1;
    doc_.edit(action, subject, [&] {
        outcome = storeCorps(isNew);
        return outcome >= 0;
    });
    if (outcome >= 0) refreshAfterChange(outcome == 1);
}

int ForcePage::storeCorps(bool isNew) {
    SaveImage& img = doc_.image();
    EditorState& st = doc_.state();
    int c = CorpsAtPosition(img, st.GroupRow);
    const int forceEntry = groupForce_->currentIndex();
    const int f = forceEntry < 0 ? kNoForce : ForceAtPosition(img, forceEntry);
    const int k = leader_->currentIndex();
    const int guideEntry = guide_->currentIndex();
    const int aimEntry = aim_->currentIndex();
    bool sovereignChanged = false;

    if (!isNew && k == kNoPerson) {
        if (DeleteCorps(img, c) == DeleteCorpsResult::RefusedFirstCorps) {
            ui::ShowMessage(this, utf8("不能删除"), utf8("删除第一军团请直接删除势力"));
            return -1;
        }
        return 0;
    }
    if (f == kNoForce || k < 0 || k >= kNoPerson) {
        ui::ShowMessage(this, utf8("请选择军团所属的势力和军团长"));
        return -1;
    }
    if (isNew) {
        c = CreateCorps(img, f, k);
        if (c < 0) return -1;  // the "新建" row is offered only while a slot is free
        st.GroupRow = CorpsPosition(img, c);
    } else {
        switch (ReassignCorps(img, c, f, k)) {
        case ReassignCorpsResult::FirstCorpsStays:
            ui::ShowMessage(this, utf8("第一军团不能改属其他势力"));
            return -1;
        case ReassignCorpsResult::Refused: return -1;
        case ReassignCorpsResult::SovereignChanged: sovereignChanged = true; break;
        case ReassignCorpsResult::Changed: break;
        }
    }
    if (guideEntry >= 0) img.GroupGuide[c] = guideEntry == 0 ? 255 : std::uint8_t(guideEntry - 1);
    img.GroupAim[c] = aimEntry >= 0 ? std::uint8_t(aimEntry) : 255;
    return sovereignChanged ? 1 : 0;
}

void ForcePage::Btn_MCancel8Click() {
    BuildCorpsLists();
    ShowCorps();
}

void ForcePage::refreshAfterChange(bool forceListsToo) {
    if (forceListsToo) {
        BuildForceLists();
        BuildCorpsLists();
        ShowForce();
    } else {
        BuildCorpsLists();
    }
    ShowCorps();
    // The corps choosers of the other pages were refilled: they show their
    // records again, now that cities, forts and persons may have passed to
    // another corps.
    doc_.notifyForcesChanged();
}

void ForcePage::showForceRecord(int f) {
    const int row = ForcePosition(doc_.image(), f);
    if (row >= 0 && row < forceList_->count()) forceList_->setCurrentRow(row);
}

void ForcePage::showCorpsRecord(int c) {
    const int row = CorpsPosition(doc_.image(), c);
    if (row >= 0 && row < groupList_->count()) groupList_->setCurrentRow(row);
}
