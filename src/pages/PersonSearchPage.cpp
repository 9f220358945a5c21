/*
 * The person search tab lists every person whose match flag is set. Its name box and six number
 * boxes set those flags, and the jump button hands the selected person back. RunPersonSearch
 * writes one flag per person into the document state's MatchFlags, and RebuildPersonList turns the
 * flagged persons into rows through personCells; each row's caption is the person number. A
 * pending lookup, where another page asks for a person, shows the purple hint and ends through
 * handBackPerson, from ReturnPick or Esc. Edits elsewhere arrive through imageChanged and update
 * the listed cells in place rather than rebuilding the list.
 */
#include "pages/PersonSearchPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "document/SaveDocument.h"
#include "names/NameLists.h"
#include "text/Chinese.h"
#include "widgets/FieldBinding.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"

PersonSearchPage::PersonSearchPage(SaveDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("TabSheet1"));
    // These lists are the tables personCells indexes; it clamps degree to 5 and appearance and
    // life state to 4, inside these lists' six, five and five entries.
    genders_ = ui::toList(names::Genders, 2);
    ranks_ = ui::toList(names::PersonRanks, 6);
    enter_ = ui::toList(names::Appearance, 5);
    live_ = ui::toList(names::LifeStates, 5);
    cities_ = ui::toList(names::curCityEntries());

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(6, 6, 6, 6);
    top->setSpacing(4);

    auto* caption = new QLabel(tr("请选择你要修改的武将"), this);
    caption->setObjectName(QStringLiteral("Label_CurPrsn1"));
    top->addWidget(caption);
    // While a purple label waits for a person: which field it fills.
    lookupHint_ = new QLabel(this);
    lookupHint_->setObjectName(QStringLiteral("Label_Lookup"));
    QPalette pal = lookupHint_->palette();
    pal.setColor(QPalette::WindowText, QColor(128, 0, 128));
    lookupHint_->setPalette(pal);
    lookupHint_->hide();
    top->addWidget(lookupHint_);
    // The Esc shortcut fires only while the focus is on this page or one of its children, so other
    // pages keep their own Esc.
    auto* cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancel->setContext(Qt::WidgetWithChildrenShortcut);
    connect(cancel, &QShortcut::activated, this, &PersonSearchPage::cancelLookup);

    list_ = new ReportList(this);
    list_->setObjectName(QStringLiteral("ListView_Prsn"));
    // The columns that show one field take the catalogue's label.
    using ui::pageLabel;
    const QStringList captions{
        tr("编号"),              tr("姓名"),              pageLabel("Gender"),
        pageLabel("Tongshuai"),  pageLabel("Wuli"),       pageLabel("Zhili"),
        pageLabel("Zhengzhi"),   pageLabel("Meili"),      tr("五维"),
        pageLabel("Xiangxing"),  tr("亲密"),              pageLabel("Shengwang"),
        pageLabel("Zhongcheng"), pageLabel("Degree"),     tr("军团"),
        tr("城市"),              pageLabel("Family"),     tr("登场"),
        pageLabel("Live"),       tr("出生年"),            tr("登场年"),
        tr("死亡年")};
    using K = ReportList::Kind;
    // There is one kind per caption, 22 in each list, in the same order as the cells personCells
    // builds for a row.
    const QList<K> kinds{K::Number, K::Text,   K::Text,   K::Number, K::Number, K::Number,
                         K::Number, K::Number, K::Number, K::Number, K::Number, K::Number,
                         K::Number, K::Text,   K::Text,   K::Text,   K::Text,   K::Text,
                         K::Text,   K::Number, K::Number, K::Number};
    list_->setColumns(captions, kinds);
    list_->setColumnWidths({38, 70, 38});
    top->addWidget(list_, 1);

    auto* hint = new QLabel(tr("输入一项或多项值以查找武将"), this);
    hint->setObjectName(QStringLiteral("Label1"));
    top->addWidget(hint);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    // Each label's buddy is its edit, so the label's mnemonic moves the focus to the edit. The
    // returned edit fills editValue_ in the order RunPersonSearch compares: the five abilities,
    // then Shengwang.
    auto addBox = [&](const char* labelName, const QString& text, const char* editName, int width) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(labelName));
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(editName));
        e->setFixedWidth(width);
        l->setBuddy(e);
        row->addWidget(l);
        row->addWidget(e);
        row->addSpacing(4);
        return e;
    };
    editName_ = addBox("Label85", tr("姓名"), "Edit_SName", 80);
    editValue_[0] = addBox("Label2", tr("统"), "Edit_STongshuai", 40);
    editValue_[1] = addBox("Label3", tr("武"), "Edit_SWuli", 40);
    editValue_[2] = addBox("Label4", tr("智"), "Edit_SZhili", 40);
    editValue_[3] = addBox("Label5", tr("政"), "Edit_SZhengzhi", 40);
    editValue_[4] = addBox("Label6", tr("魅"), "Edit_SMeili", 40);
    editValue_[5] = addBox("Label7", pageLabel("Shengwang"), "Edit_SShengwang", 50);
    auto* search = new QPushButton(tr("查找"), this);
    search->setObjectName(QStringLiteral("Btn_ReSearch"));
    search->setDefault(false);
    search->setAutoDefault(false);
    row->addWidget(search);
    row->addStretch(1);
    btnGo_ = new QPushButton(tr("跳转-->"), this);
    btnGo_->setObjectName(QStringLiteral("Btn_Go"));
    btnGo_->setMinimumWidth(100);
    row->addWidget(btnGo_);
    top->addLayout(row);

    connect(search, &QPushButton::clicked, this, &PersonSearchPage::RunPersonSearch);
    // Enter in any search box runs the search, as a player would expect.
    for (QLineEdit* e : {editName_, editValue_[0], editValue_[1], editValue_[2], editValue_[3],
                         editValue_[4], editValue_[5]})
        connect(e, &QLineEdit::returnPressed, this, &PersonSearchPage::RunPersonSearch);
    connect(btnGo_, &QPushButton::clicked, this, &PersonSearchPage::ReturnPick);
    connect(list_, &ReportList::rowSelected, this, &PersonSearchPage::ListView_PrsnSelect);
    connect(list_, &ReportList::rowDoubleClicked, this, [this](int) { ReturnPick(); });
    // An edit elsewhere changed persons: their cells show it. The corps and
    // 家族 columns name other persons and change with the forces.
    connect(&doc_, &SaveDocument::imageChanged, this, [this](const ImageChange& change) {
        // A load is skipped because the window starts the pages over.
        if (change.cause == ImageChange::Cause::Load) return;
        // Corps and forces changes, or renames, refresh every listed row, because the corps and 家族
        // columns show other persons' names.
        if (change.forces || change.renames()) return refreshListedCells();
        if (!change.touches(RecordKind::Person)) return;
        const std::vector<int>& persons = change.of(RecordKind::Person);
        // A change to one person, e.g. person 17 alone, rewrites only the row captioned 17; a
        // change to several or all persons rewrites every listed row.
        if (!change.all() && persons.size() == 1) refreshListedCells(persons.front());
        else refreshListedCells();
    });
}

QStringList PersonSearchPage::personCells(int k) const {
    const SaveImage& img = doc_.image();
    if (k < 0 || k >= kPersonCount) return {};
    // The 五维 column is the sum of the five abilities, e.g. 90+80+70+60+50 = 350, added as int.
    const int sum = img.Tongshuai[k] + img.Wuli[k] + img.Zhili[k] + img.Zhengzhi[k] + img.Meili[k];
    QStringList c;
    c.reserve(22);
    // A home city at or beyond kCityCount shows as "--"; a gender outside the list shows empty,
    // since QStringList::value returns an empty string out of range.
    c << ui::numberText(k) << doc_.PersonName(k) << genders_.value(img.Gender[k])
      << ui::numberText(img.Tongshuai[k]) << ui::numberText(img.Wuli[k])
      << ui::numberText(img.Zhili[k]) << ui::numberText(img.Zhengzhi[k])
      << ui::numberText(img.Meili[k]) << ui::numberText(sum) << ui::numberText(img.Xiangxing[k])
      << ui::numberText(img.Friend[k]) << ui::numberText(img.Shengwang[k])
      << ui::numberText(img.Zhongcheng[k]) << ranks_.value(std::min<int>(img.Degree[k], 5))
      << doc_.CorpsRowText(img.Group[k])
      << (img.HomeCity[k] < kCityCount ? cities_.value(img.HomeCity[k]) : QStringLiteral("--"))
      << doc_.PersonName(img.Family[k]) << enter_.value(std::min<int>(img.Enter[k], 4))
      << live_.value(std::min<int>(img.Live[k], 4)) << ui::numberText(img.BornYear[k])
      << ui::numberText(img.EnterYear[k]) << ui::numberText(img.DeadYear[k]);
    return c;
}

void PersonSearchPage::RebuildPersonList() {
    // The old rows go first, so that the new ones take their memory: freed
    // after, they left the top of the heap to be given back to the system
    // and faulted in again on every rebuild.
    list_->clearRows();
    // MatchFlags holds one entry per person number and is written only by RunPersonSearch.
    const auto& flags = doc_.state().MatchFlags;
    std::vector<QStringList> rows;
    rows.reserve(kPersonCount);
    // Rows come out in ascending person number.
    for (int k = 0; k < kPersonCount; ++k)
        if (flags[size_t(k)]) rows.push_back(personCells(k));
    list_->setRows(std::move(rows));
}

// A negative person refreshes every listed row; any other value touches only the row with that
// caption. Column 0, the number, is skipped, and only cells that differ are set.
void PersonSearchPage::refreshListedCells(int person) {
    for (int r = 0; r < list_->rowCount(); ++r) {
        const int k = list_->captionOf(r);
        if (person >= 0 && k != person) continue;
        const QStringList cells = personCells(k);
        // The name too: a name confirmed for a person 650..759 shows at once.
        for (int c = 1; c < cells.size(); ++c)
            if (list_->cell(r, c) != cells[c]) list_->setCell(r, c, cells[c]);
    }
}

void PersonSearchPage::RunPersonSearch() {
    // Each criterion starts at -1. A box that readOptionalInt rejects aborts the whole search,
    // leaving the previous flags and list as they were.
    qint32 criteria[6];
    for (int i = 0; i < 6; ++i) {
        bool present = false;
        criteria[i] = -1;
        if (!ui::readOptionalInt(editValue_[i], present, criteria[i])) return;
    }
    const SaveImage& img = doc_.image();
    // A reader of Traditional may type either form: both sides are compared in Simplified.
    const bool fold = text::shownScript() != text::Script::Simplified;
    const auto simplified = [](const QString& s) { return QString::fromStdString(text::toSimplified(s.toStdString())); };
    const QString fragment = fold ? simplified(editName_->text()) : editName_->text();
    auto& flags = doc_.state().MatchFlags;
    for (int k = 0; k < kPersonCount; ++k) {
        bool match = true;
        // An empty name box applies no name filter.
        if (!fragment.isEmpty()) {
            // Whole characters of the shown name, case-sensitive; an empty name never matches.
            const QString name = fold ? simplified(doc_.PersonName(k)) : doc_.PersonName(k);
            match = !name.isEmpty() && name.contains(fragment, Qt::CaseSensitive);
        }
        const int values[6] = {img.Tongshuai[k], img.Wuli[k],     img.Zhili[k],
                               img.Zhengzhi[k],  img.Meili[k],    img.Shengwang[k]};
        for (int i = 0; i < 6 && match; ++i)
            if (criteria[i] > 0 && values[i] != criteria[i]) match = false;
        // Every person's flag is rewritten, so each search replaces the last one rather than
        // narrowing it.
        flags[size_t(k)] = match ? 1 : 0;
    }
    RebuildPersonList();
}

void PersonSearchPage::ListView_PrsnSelect(int row) {
    // While a lookup waits, a click only selects the row; the pick is made by a double-click or
    // the jump button.
    if (doc_.lookupMode() != PersonLookup::None || row < 0) return;
    const int k = list_->captionOf(row);
    if (k < 0 || k >= kPersonCount) return;
    doc_.selectPerson(k);
}

void PersonSearchPage::selectPersonRow(int position) { list_->selectRow(position, true); }

void PersonSearchPage::ReturnPick() {
    // The page that asked (the person page when nobody did) receives it.
    const int row = list_->selectedRow();
    // With no row selected, -1 is handed back.
    doc_.handBackPerson(row >= 0 ? list_->captionOf(row) : -1);
}

void PersonSearchPage::cancelLookup() {
    if (doc_.lookupMode() == PersonLookup::None) return;
    // Back to the page that asked, its choice unchanged.
    doc_.handBackPerson(-1);
    // pageShown then hides the hint and gives the jump button its ordinary text.
    pageShown();
}

void PersonSearchPage::pageShown() {
    // The table is indexed by the PersonLookup value; entry 0 is never shown, since asked requires
    // a mode above zero.
    static const char* const kFields[kPersonLookupCount] = {
        "",               QT_TR_NOOP("太守"),   QT_TR_NOOP("家族"), QT_TR_NOOP("父亲"), QT_TR_NOOP("母亲"),
        QT_TR_NOOP("配偶"), QT_TR_NOOP("兄弟"),   QT_TR_NOOP("仇人"), QT_TR_NOOP("拥有者"), QT_TR_NOOP("武将"),
        QT_TR_NOOP("将领"), QT_TR_NOOP("君主"),   QT_TR_NOOP("军团长")};
    const int mode = int(doc_.lookupMode());
    const bool asked = mode > 0 && mode < kPersonLookupCount;
    lookupHint_->setVisible(asked);
    lookupHint_->setText(asked
                             ? tr("正在为 %1 选择武将：双击一行，Esc 取消").arg(tr(kFields[mode]))
                             : QString());
    // Other pages change persons, corps and forces behind the list's back.
    refreshListedCells();
    // During a lookup the button returns the choice; otherwise it opens the person for editing.
    btnGo_->setText(doc_.lookupMode() != PersonLookup::None ? tr("返回选择-->") : tr("修改此人-->"));
}

void PersonSearchPage::emptyBoxes() {
    // Only the six number boxes are emptied; the name box keeps its text.
    for (QLineEdit* e : editValue_) e->clear();
}
