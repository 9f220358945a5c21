#include "widgets/ReportList.h"

#include <QHash>

#include <QEvent>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <array>

#include "widgets/PageCommon.h"

int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(source ? order.size() : rows.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers.size());
}

QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    if (source) return source->cell(order[size_t(index.row())], index.column());
    const QStringList& r = rows[size_t(index.row())];
    return index.column() < r.size() ? r[index.column()] : QString();
}

QVariant ReportModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < headers.size())
        return headers[section];
    return {};
}

void ReportModel::resetRows(std::vector<QStringList> newRows) {
    beginResetModel();
    rows = std::move(newRows);
    source.reset();
    order.clear();
    endResetModel();
}

void ReportModel::resetSource(std::unique_ptr<ReportSource> newSource) {
    beginResetModel();
    rows.clear();
    source = std::move(newSource);
    order.resize(size_t(source ? source->count() : 0));
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    endResetModel();
}

void ReportModel::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= int(rows.size())) return;
    QStringList& r = rows[size_t(row)];
    while (r.size() <= column) r << QString();
    r[column] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

void ReportModel::emitLayout(const std::vector<QStringList>& sorted) {
    emit layoutAboutToBeChanged();
    rows = sorted;
    emit layoutChanged();
}

void ReportModel::emitOrder(std::vector<int> newOrder) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> rowOf(newOrder.size());
    for (size_t r = 0; r < newOrder.size(); ++r) rowOf[size_t(newOrder[r])] = int(r);
    // Only the selection and the current row hold persistent indexes: few.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) to << index(rowOf[size_t(order[size_t(i.row())])], i.column());
    changePersistentIndexList(from, to);
    order = std::move(newOrder);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ReportList::ReportList(QWidget* parent) : QTreeView(parent), model_(new ReportModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultSectionSize(60);
    header()->setMinimumSectionSize(20);
    connect(header(), &QHeaderView::sectionClicked, this, &ReportList::columnClicked);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                if (quiet_ || selected.indexes().isEmpty()) return;
                emit rowSelected(selected.indexes().first().row());
            });
    connect(this, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& i) { if (i.isValid()) emit rowDoubleClicked(i.row()); });
}

void ReportList::setColumns(const QStringList& captions, const QList<Kind>& kinds) {
    model_->headers = captions;
    kinds_ = kinds;
    while (kinds_.size() < captions.size()) kinds_ << Kind::Text;
    model_->resetRows({});
}

void ReportList::setColumnWidths(const QList<int>& widths) {
    minWidths_ = widths;
    fitColumns();
}

int ReportList::textWidth(const QString& text) const { return fontMetrics().horizontalAdvance(text) + cellMargins(); }

// The margins the view draws around a cell's text.
int ReportList::cellMargins() const { return 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8; }

void ReportList::fitColumns() {
    const QFontMetrics headerMetrics = header()->fontMetrics();
    // Room for the sort arrow beside the caption.
    const int arrow = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header()) +
                      2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    const QFontMetrics fm = fontMetrics();
    const int margins = cellMargins();
    // A bound on a text's width that needs no shaping, so that only cells
    // that might be wider than their column are measured: a list of every
    // change in a campaign has some 90 000 rows, nearly all narrow.
    int asciiMax = 0;
    for (char16_t ch = 0x20; ch < 0x7F; ++ch) asciiMax = std::max(asciiMax, fm.horizontalAdvance(QChar(ch)));
    // Other characters may come from a fallback font: no wider than a line is high.
    const int otherMax = std::max({fm.maxWidth(), fm.height(), fm.horizontalAdvance(QChar(0x6C49)), asciiMax});
    auto mightExceed = [&](const QString& text, int width) {
        qint64 bound = margins;
        for (const QChar ch : text) {
            bound += ch.unicode() < 0x80 ? asciiMax : otherMax;
            if (bound > width) return true;
        }
        return false;
    };
    // Texts repeat (a record's name on each of its rows, 是, 否, small
    // numbers): each is shaped once.
    QHash<QString, int> measured;
    auto widen = [&](const QString& text, int& width) {
        if (!mightExceed(text, width)) return;
        auto known = measured.constFind(text);
        if (known == measured.cend()) known = measured.insert(text, fm.horizontalAdvance(text) + margins);
        width = std::max(width, *known);
    };
    for (int c = 0; c < model_->headers.size(); ++c) {
        int width = std::max(minWidths_.value(c, 0),
                             headerMetrics.horizontalAdvance(model_->headers[c]) + arrow + 8);
        if (model_->source) {
            widenToSource(c, width, [&](const QString& text) { widen(text, width); });
        } else {
            for (const QStringList& r : model_->rows)
                if (c < r.size()) widen(r[c], width);
        }
        setColumnWidth(c, width);
    }
}

// A source offers thousands of texts (a record's name, each value's text):
// each is estimated by the sum of its characters' advances, each character
// measured once, and only those whose estimate passes the column's width
// are measured whole, the widest estimate first. Texts that estimate alike
// (names of as many characters) are measured once.
void ReportList::widenToSource(int column, const int& width, const std::function<void(const QString&)>& measure) {
    const QFontMetricsF fm(font());
    auto widest = [&](QLatin1StringView chars) {
        QChar best = chars.front();
        for (const QChar ch : chars)
            if (fm.horizontalAdvance(ch) > fm.horizontalAdvance(best)) best = ch;
        return best;
    };
    const QChar digit = widest(QLatin1StringView("0123456789"));
    const int margins = cellMargins();
    std::array<qreal, 0x100> latin;  // digits and letters of byte rows, looked up often
    latin.fill(-1);
    QHash<char16_t, qreal> advances;
    QStringList texts = model_->source->widthCandidates(column);
    std::vector<std::pair<int, int>> estimates;  // estimate, text
    estimates.reserve(size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        QString& text = texts[i];
        text.replace(ReportSource::kAnyDigit, digit);
        qreal sum = 0;
        for (const QChar ch : text) {
            if (ch.unicode() < latin.size()) {
                qreal& advance = latin[ch.unicode()];
                if (advance < 0) advance = fm.horizontalAdvance(ch);
                sum += advance;
                continue;
            }
            auto known = advances.constFind(ch.unicode());
            // Half a surrogate pair is counted as a whole character.
            if (known == advances.cend())
                known = advances.insert(ch.unicode(), ch.isSurrogate() ? fm.height() : fm.horizontalAdvance(ch));
            sum += *known;
        }
        estimates.emplace_back(qRound(sum) + margins, i);
    }
    std::sort(estimates.begin(), estimates.end(), std::greater<>());
    for (const auto& [estimate, i] : estimates) {
        if (estimate <= width) break;
        measure(texts[i]);
    }
}

void ReportList::changeEvent(QEvent* e) {
    QTreeView::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) fitColumns();
}

void ReportList::setRows(std::vector<QStringList> rows) {
    quiet_ = true;
    given_.clear();
    if (textCaptions_) {
        given_.resize(rows.size());
        for (size_t i = 0; i < given_.size(); ++i) given_[i] = int(i);
    }
    model_->resetRows(std::move(rows));
    rowsReplaced();
}

void ReportList::setSource(std::unique_ptr<ReportSource> source) {
    quiet_ = true;
    given_.clear();
    model_->resetSource(std::move(source));
    rowsReplaced();
}

ReportSource* ReportList::source() const { return model_->source.get(); }

int ReportList::givenRow(int row) const {
    if (model_->source) return row >= 0 && row < int(model_->order.size()) ? model_->order[size_t(row)] : row;
    return row >= 0 && row < int(given_.size()) ? given_[size_t(row)] : row;
}

void ReportList::rowsReplaced() {
    selectionModel()->clear();
    // The new rows come in the order given, so no column is shown as sorted.
    header()->setSortIndicatorShown(false);
    fitColumns();
    quiet_ = false;
}

void ReportList::clearRows() { setRows({}); }

int ReportList::rowCount() const { return model_->rowCount(); }

QString ReportList::cell(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    if (model_->source) return model_->source->cell(model_->order[size_t(row)], column);
    const QStringList& r = model_->rows[size_t(row)];
    return column < r.size() ? r[column] : QString();
}

void ReportList::setCell(int row, int column, const QString& text) {
    if (model_->source) return;
    model_->setCell(row, column, text);
    if (textWidth(text) > columnWidth(column)) setColumnWidth(column, textWidth(text));
}

void ReportList::refreshRows(const std::function<QStringList(int caption)>& rowOf) {
    if (model_->source) return;
    for (int r = 0; r < rowCount(); ++r) {
        const QStringList cells = rowOf(captionOf(r));
        const QStringList& now = model_->rows[size_t(r)];
        for (int c = 1; c < cells.size(); ++c)
            if (c >= now.size() || now[c] != cells[c]) setCell(r, c, cells[c]);
    }
}

int ReportList::captionOf(int row) const { return cell(row, 0).toInt(); }

int ReportList::rowOfCaption(int caption) const {
    const QString key = QString::number(caption);
    for (int i = 0; i < rowCount(); ++i)
        if (cell(i, 0) == key) return i;
    return -1;
}

int ReportList::selectedRow() const {
    const QModelIndexList sel = selectionModel()->selectedRows();
    return sel.isEmpty() ? -1 : sel.first().row();
}

void ReportList::selectRow(int row, bool notify) {
    if (row < 0 || row >= rowCount()) return;
    quiet_ = true;
    const QModelIndex idx = model_->index(row, 0);
    selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
    quiet_ = false;
    if (notify) emit rowSelected(row);
}

void ReportList::clearSelection() {
    quiet_ = true;
    selectionModel()->clear();
    quiet_ = false;
}

void ReportList::columnClicked(int column) {
    if (column == sortColumn_) {
        sortAscending_ = !sortAscending_;
    } else {
        sortColumn_ = column;
        sortAscending_ = column <= 1;
    }
    sortRows();
    header()->setSortIndicator(column, sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    header()->setSortIndicatorShown(true);
}

void ReportList::sortRows() {
    if (model_->source) {
        sortSource();
        return;
    }
    const int col = sortColumn_;
    const Kind kind = col == 0 && !textCaptions_ ? Kind::Number : kinds_.value(col, Kind::Text);
    struct Keyed {
        qint64 num;
        bool isNum;
        QByteArray text;
        int caption;  // the tie-break: record number, or the place given
        size_t index;
    };
    std::vector<Keyed> keys;
    keys.reserve(model_->rows.size());
    for (size_t i = 0; i < model_->rows.size(); ++i) {
        const QStringList& r = model_->rows[i];
        Keyed k{0, false, {}, textCaptions_ ? given_[i] : r.value(0).toInt(), i};
        if (kind == Kind::Number) {
            k.num = r.value(col).toLongLong();
            k.isNum = true;
        } else if (kind == Kind::Mixed) {
            k.num = r.value(col).toLongLong(&k.isNum);
        }
        if (!k.isNum) k.text = ui::GbkSortKey(r.value(col));
        keys.push_back(std::move(k));
    }
    const bool asc = sortAscending_;
    std::sort(keys.begin(), keys.end(), [&](const Keyed& a, const Keyed& b) {
        int c;
        if (a.isNum != b.isNum) c = a.isNum ? -1 : 1;
        else if (a.isNum) c = a.num < b.num ? -1 : (a.num > b.num ? 1 : 0);
        else {
            const int n = std::min(a.text.size(), b.text.size());
            c = 0;
            for (int i = 0; i < n && c == 0; ++i) {
                const auto x = uchar(a.text[i]), y = uchar(b.text[i]);
                if (x != y) c = x < y ? -1 : 1;
            }
            if (c == 0 && a.text.size() != b.text.size()) c = a.text.size() < b.text.size() ? -1 : 1;
        }
        if (!asc) c = -c;
        if (c != 0) return c < 0;
        return a.caption < b.caption;
    });
    // Keep the selected record selected across the sort.
    const int selRow = selectedRow();
    const int selCaption = selRow >= 0 && !textCaptions_ ? captionOf(selRow) : -1;
    std::vector<QStringList> sorted;
    sorted.reserve(keys.size());
    std::vector<int> given;
    given.reserve(given_.size());
    int newSel = -1;
    for (const Keyed& k : keys) {
        if (int(k.index) == selRow) newSel = int(sorted.size());
        sorted.push_back(model_->rows[k.index]);
        if (textCaptions_) given.push_back(given_[k.index]);
    }
    given_ = std::move(given);
    quiet_ = true;
    model_->emitLayout(sorted);
    const int r = textCaptions_ ? newSel : (selCaption >= 0 ? rowOfCaption(selCaption) : -1);
    if (r >= 0) {
        selectionModel()->setCurrentIndex(model_->index(r, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(model_->index(r, 0));
    }
    quiet_ = false;
}

void ReportList::sortSource() {
    const std::vector<qint64>& keys = model_->source->sortKeys(sortColumn_);
    // Descending is ascending by the negated key; ties keep the source's order.
    const qint64 sign = sortAscending_ ? 1 : -1;
    std::vector<std::pair<qint64, int>> keyed(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) keyed[i] = {sign * keys[i], int(i)};
    std::sort(keyed.begin(), keyed.end());
    std::vector<int> order(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) order[i] = keyed[i].second;
    quiet_ = true;
    model_->emitOrder(std::move(order));
    if (selectionModel()->hasSelection()) scrollTo(currentIndex());
    quiet_ = false;
}
