/*
 * The batch-edit dialog: the user picks a record kind, types conditions and changes, and can
 * insert field labels and values with two helper drop-downs at the cursor of whichever edit last
 * had focus. Preview parses the terms, matches records and applies them to a copy of the image,
 * then lists the differences. Apply does the same, then routes the change through the document's
 * edit so it becomes one named step. Afterwards it refreshes the pages and shows the document's
 * own message.
 */
#include "app/BatchDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DifferenceRows.h"
#include "batch/FieldEdit.h"
#include "document/SaveDocument.h"
#include "save/ForceOps.h"
#include "report/SaveDiff.h"
#include "widgets/PageCommon.h"
#include "widgets/KeyboardOrder.h"
#include "widgets/ReportList.h"

namespace {

// The explicit length keeps any embedded zero bytes.
QString u8(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The order here is the order of the kind drop-down; kindAt maps an index back to a kind through
// it.
constexpr RecordKind kKinds[] = {RecordKind::Person, RecordKind::Force, RecordKind::Corps, RecordKind::City,
                                 RecordKind::Troop,  RecordKind::Unit,  RecordKind::Item,  RecordKind::Fort};
// Entries of the field chooser that are no catalogue field.
constexpr int kRecordNumber = -1, kForceOfPerson = -2;

}  // namespace

// Any index out of range, including -1 from an empty drop-down, falls back to Person.
RecordKind TForm_Batch::kindAt(int index) {
    return index >= 0 && index < int(std::size(kKinds)) ? kKinds[index] : RecordKind::Person;
}

TForm_Batch::TForm_Batch(SaveDocument& doc, QWidget* parent) : QDialog(parent), doc_(doc) {
    setObjectName(QStringLiteral("Form_Batch"));
    setWindowTitle(tr("批量修改"));
    setModal(true);

    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("ComboBox_BatchKind"));
    for (const RecordKind k : kKinds) kind_->addItem(QString::fromUtf8(shownKindLabel(k)));
    where_ = new QLineEdit(this);
    where_->setObjectName(QStringLiteral("Edit_BatchWhere"));
    where_->setPlaceholderText(tr("例：所属势力=3 生死=正常 统率<60（空：全部）"));
    set_ = new QLineEdit(this);
    set_->setObjectName(QStringLiteral("Edit_BatchSet"));
    set_->setPlaceholderText(tr("例：忠诚=100 统率+10"));
    // Conditions are the starting target, so inserts made before either edit gets focus go there.
    lastEdit_ = where_;
    where_->installEventFilter(this);
    set_->installEventFilter(this);

    // Helpers: a field's label and a value's text go where the cursor was.
    field_ = new QComboBox(this);
    field_->setObjectName(QStringLiteral("ComboBox_BatchField"));
    // The application's style makes drop-downs open with this row count instead of filling the
    // screen.
    field_->setMaxVisibleItems(20);
    value_ = new QComboBox(this);
    value_->setObjectName(QStringLiteral("ComboBox_BatchValue"));
    value_->setMaxVisibleItems(20);

    auto* preview = ui::namedButton("Btn_BatchPreview", tr("预览"));
    auto* apply = ui::namedButton("Btn_BatchApply", tr("执行"));
    auto* close = ui::namedButton("Btn_BatchClose", tr("关闭"));
    // Enter runs the preview rather than the apply.
    preview->setDefault(true);
    count_ = ui::namedLabel("Label_BatchCount", QString());

    preview_ = new ReportList(this);
    preview_->setObjectName(QStringLiteral("ListView_BatchPreview"));
    preview_->setTextCaptions(true);
    using K = ReportList::Kind;
    preview_->setColumns({tr("对象"), tr("项目"), tr("原值"), tr("新值")},
                         {K::Text, K::Text, K::Mixed, K::Mixed});
    preview_->setColumnWidths({150, 130, 150, 150});
    preview_->header()->setStretchLastSection(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("对象"), this), 0, 0);
    grid->addWidget(kind_, 0, 1);
    auto* helpers = new QHBoxLayout;
    helpers->addWidget(new QLabel(tr("插入项目"), this));
    helpers->addWidget(field_, 1);
    helpers->addWidget(new QLabel(tr("插入值"), this));
    helpers->addWidget(value_, 1);
    grid->addLayout(helpers, 0, 2);
    grid->addWidget(new QLabel(tr("条件"), this), 1, 0);
    grid->addWidget(where_, 1, 1, 1, 2);
    grid->addWidget(new QLabel(tr("修改"), this), 2, 0);
    grid->addWidget(set_, 2, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(count_, 1);
    buttons->addWidget(preview);
    buttons->addWidget(apply);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(preview_, 1);
    layout->addLayout(buttons);
    resize(720, 480);
    // The boxes take their labels' names; the list shows the preview.
    preview_->setAccessibleName(preview->text());
    ui::nameInputs(this);

    connect(preview, &QPushButton::clicked, this, &TForm_Batch::Btn_BatchPreviewClick);
    connect(apply, &QPushButton::clicked, this, &TForm_Batch::Btn_BatchApplyClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The preview and count describe the old kind, so both are cleared and the field chooser is
    // rebuilt for the new one.
    connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
        preview_->clearRows();
        count_->clear();
        fillFieldChooser();
    });
    connect(field_, &QComboBox::activated, this, &TForm_Batch::fieldChosen);
    connect(value_, &QComboBox::activated, this, &TForm_Batch::valueChosen);
    fillFieldChooser();
}

bool TForm_Batch::eventFilter(QObject* watched, QEvent* e) {
    // Only the two term edits are watched. Focus passing to the helper drop-downs therefore leaves
    // lastEdit_ on the edit the user was typing in.
    if (e->type() == QEvent::FocusIn && (watched == where_ || watched == set_)) lastEdit_ = static_cast<QLineEdit*>(watched);
    return QDialog::eventFilter(watched, e);
}

void TForm_Batch::fillFieldChooser() {
    const RecordKind kind = kindAt(kind_->currentIndex());
    const ImageNames names(doc_.image());
    field_->clear();
    // 序号 and 所属势力 are words of the terms, written as the labels are.
    field_->addItem(u8(names.word("序号")), kRecordNumber);
    field_->setItemData(0, tr("记录本身的编号（武将 17 的序号是 17），只用于条件"), Qt::ToolTipRole);
    if (kind == RecordKind::Person) field_->addItem(u8(names.word("所属势力")), kForceOfPerson);
    const auto fields = fieldsOf(kind);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Raw-byte and editor-only fields are left out. The item data stays the field's index in
        // fieldsOf(kind), so gaps left by skipped fields do not shift the lookup in fieldChosen.
        if (fields[i].value == ValueKind::Bytes || fields[i].storage == Storage::EditorOnly) continue;
        field_->addItem(u8(fieldLabelText(fields[i], names)), int(i));
    }
    // With no current item, picking any entry emits activated, and so does picking the same entry
    // again.
    field_->setCurrentIndex(-1);
    value_->clear();
}

void TForm_Batch::fieldChosen(int index) {
    if (index < 0) return;
    insertTerm(field_->itemText(index));
    // A record number (-1) has no value list, so the value chooser is left empty. The force of a
    // person lists each existing force and then the word for none. A catalogue field lists that
    // field's own value texts.
    const int which = field_->itemData(index).toInt();
    const ImageNames names(doc_.image());
    std::vector<std::string> texts;
    if (which == kForceOfPerson) {
        for (int f = 0; f < kForceCount; ++f)
            if (forceExists(doc_.image(), f)) texts.push_back(names.force(f));
        texts.push_back(names.word("无"));
    } else if (which >= 0) {
        texts = valueTexts(fieldsOf(kindAt(kind_->currentIndex()))[std::size_t(which)], names);
    }
    value_->clear();
    for (const std::string& t : texts) value_->addItem(u8(t));
    value_->setCurrentIndex(-1);
}

void TForm_Batch::valueChosen(int index) {
    if (index < 0 || !lastEdit_) return;
    // The value goes in just as it is, with no space added before it, unlike a field label.
    lastEdit_->insert(value_->itemText(index));
    lastEdit_->setFocus();
}

void TForm_Batch::insertTerm(const QString& text) {
    QLineEdit* edit = lastEdit_ ? lastEdit_ : where_;
    const int at = edit->cursorPosition();
    const QString before = edit->text().left(at);
    // A space is added only when text comes before the cursor without ending in one. For example,
    // with the cursor after 统率<60, inserting 忠诚 gives 统率<60 忠诚.
    edit->insert(before.isEmpty() || before.endsWith(' ') ? text : ' ' + text);
    edit->setFocus();
}

bool TForm_Batch::readTerms(BatchTerms& terms) {
    std::string error;
    if (parseBatchTerms(kindAt(kind_->currentIndex()), where_->text().toStdString(), set_->text().toStdString(),
                        doc_.image(), terms, error))
        return true;
    // On failure the parser's own message is shown and nothing is matched.
    ui::showMessage(this, u8(error));
    return false;
}

void TForm_Batch::Btn_BatchPreviewClick() {
    BatchTerms terms;
    if (!readTerms(terms)) return;
    const SaveImage& now = doc_.image();
    const std::vector<int> chosen = matchRecords(terms, now);
    count_->setText(tr("符合条件的%1：%2").arg(QString::fromUtf8(shownKindLabel(terms.kind))).arg(chosen.size()));
    auto after = std::make_unique<SaveImage>(now);
    // The batch runs on a copy, so the preview leaves the document untouched.
    applyBatch(terms, chosen, *after);
    preview_->setSource(std::make_unique<DifferenceRows>(now, *after, diffImages(now, *after)));
}

void TForm_Batch::Btn_BatchApplyClick() {
    BatchTerms terms;
    if (!readTerms(terms)) return;
    const SaveImage& now = doc_.image();
    // Matching is redone on the current image rather than reused from a preview, so edits made
    // since the preview count.
    const std::vector<int> chosen = matchRecords(terms, now);
    // The step is named by the records it changes, counted before it runs.
    auto after = std::make_unique<SaveImage>(now);
    // This pass runs on a scratch copy only to count the changed records for the step's name. The
    // same terms and records are applied again inside the edit.
    const int changed = applyBatch(terms, chosen, *after);
    const QString subject = tr("%1 %2 个").arg(QString::fromUtf8(shownKindLabel(terms.kind))).arg(changed);
    QString said;
    // The document's message is caught by reference while the edit runs. The connection is cut
    // right after, before said goes out of scope.
    const auto conn = connect(&doc_, &SaveDocument::edited, this, [&said](const QString& m) { said = m; });
    const bool stored = doc_.edit(tr("批量修改"), subject, [&](SaveImage& img) {
        applyBatch(terms, chosen, img);
        return true;
    });
    disconnect(conn);
    // The pages are redrawn only when the edit reports that it stored the change.
    if (stored) doc_.showImageAgain();
    // The preview described the image before this step, so it is cleared whatever the outcome.
    preview_->clearRows();
    count_->setText(said);
}
