#include "app/ChangesDialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DifferenceRows.h"
#include "widgets/PageCommon.h"
#include "widgets/ReportList.h"

#include <algorithm>

TForm_Changes::TForm_Changes(const SaveImage& before, const SaveImage& after, Mode mode, const QString& otherName,
                             QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("Form_Changes"));
    setModal(true);
    auto rows = std::make_unique<DifferenceRows>(before, after, diffImages(before, after));
    rows_ = rows.get();
    const int n = rows->count();
    switch (mode) {
    case Mode::View: setWindowTitle(tr("查看修改（%1 处修改）").arg(n)); break;
    case Mode::ReviewBeforeSave: setWindowTitle(tr("保存前查看修改（%1 处修改）").arg(n)); break;
    case Mode::Compare: setWindowTitle(tr("与 %1 比较（%2 处不同）").arg(otherName).arg(n)); break;
    }

    list_ = new ReportList(this);
    list_->setObjectName(QStringLiteral("ListView_Changes"));
    list_->setAccessibleName(windowTitle());  // the dialog's one list
    list_->setTextCaptions(true);
    using K = ReportList::Kind;
    list_->setColumns({tr("对象"), tr("项目"), tr("原值"), tr("新值")},
                      {K::Text, K::Text, K::Mixed, K::Mixed});
    list_->setColumnWidths({150, 130, 150, 150});
    list_->header()->setStretchLastSection(true);

    // Rows in the order of the diff, grouped by record, until a column is sorted.
    list_->setSource(std::move(rows));
    connect(list_, &ReportList::rowDoubleClicked, this, &TForm_Changes::rowDoubleClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    if (mode == Mode::ReviewBeforeSave) {
        auto* save = ui::namedButton("Btn_ChangesSave", tr("保存"));
        auto* cancel = ui::namedButton("Btn_ChangesCancel", tr("取消"));
        // Nothing is written unless the player says so.
        cancel->setDefault(true);
        connect(save, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(save);
        buttons->addWidget(cancel);
    } else {
        if (mode == Mode::Compare) {
            takeButton_ = ui::namedButton("Btn_TakeValues", tr("采用所选"));
            takeButton_->setVisible(false);
            connect(takeButton_, &QPushButton::clicked, this, &TForm_Changes::Btn_TakeValuesClick);
            buttons->addWidget(takeButton_);
        }
        auto* close = ui::namedButton("Btn_ChangesClose", tr("关闭"));
        close->setDefault(true);
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        buttons->addWidget(close);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(640, 420);
}

const std::vector<Difference>& TForm_Changes::diffs() const { return rows_->differences(); }

void TForm_Changes::rowDoubleClicked(int row) {
    const int i = list_->givenRow(row);
    if (i < 0 || i >= int(diffs().size())) return;
    chosen_ = i;
    reject();  // showing a record is never a yes to a save
}

RecordKind TForm_Changes::chosenKind() const {
    return chosen_ >= 0 ? diffs()[std::size_t(chosen_)].field->kind : RecordKind::Game;
}

const Field* TForm_Changes::chosenField() const {
    return chosen_ >= 0 ? diffs()[std::size_t(chosen_)].field : nullptr;
}

int TForm_Changes::chosenRecord() const { return chosen_ >= 0 ? diffs()[std::size_t(chosen_)].record : 0; }

void TForm_Changes::allowTakingValues(TakeValues take) {
    if (!takeButton_) return;
    take_ = std::move(take);
    takeButton_->setVisible(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void TForm_Changes::Btn_TakeValuesClick() {
    if (!take_) return;
    std::vector<int> rows;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows()) rows.push_back(list_->givenRow(i.row()));
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    const std::vector<Difference>& diffs = rows_->differences();
    std::vector<Difference> chosen;
    for (const int r : rows)
        if (r >= 0 && r < int(diffs.size())) chosen.push_back(diffs[std::size_t(r)]);
    take_(chosen);
    reject();  // the list shows the campaign as it was: it has served
}
