/*
 * A read-only list view over a model that holds either plain rows of strings or a ReportSource
 * read through a row order. setRows and setSource each clear the selection, hide the sort
 * indicator and refit the columns. A header click sorts: plain rows are physically reordered by a
 * kind-aware key with a tie-break, while for a source only the order vector is rewritten and
 * persistent indexes are remapped. Column widths come from cached per-character advance estimates,
 * and a text is shaped in full only when it may exceed the current width. quiet_ mutes rowSelected
 * during programmatic selection changes.
 */
#include "widgets/ReportList.h"

#include <QHash>

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <algorithm>
#include <array>

#include "widgets/PageCommon.h"

// Flat list: only the invisible root has children. With a source the count is the order's length,
// which resetSource sizes to the source's count.
int ReportModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(source ? order.size() : rows.size());
}

int ReportModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers.size());
}

// Only display text is served. A source row is read through order, so view row r shows source
// record order[r]; a plain row shorter than the header yields an empty cell.
QVariant ReportModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) return {};
    if (source) return source->cell(order[size_t(index.row())], index.column());
    const QStringList& r = rows[size_t(index.row())];
    return index.column() < r.size() ? r[index.column()] : QString();
}

// Gives horizontal display captions only; any other orientation or role yields an empty variant.
QVariant ReportModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < headers.size())
        return headers[section];
    return {};
}

// Switching to plain rows drops any source and its order inside one reset, so views discard every
// index.
void ReportModel::resetRows(std::vector<QStringList> newRows) {
    beginResetModel();
    rows = std::move(newRows);
    source.reset();
    order.clear();
    endResetModel();
}

// order starts as the identity 0..count-1, so before any sort view row i shows source row i; a
// null source gives an empty list.
void ReportModel::resetSource(std::unique_ptr<ReportSource> newSource) {
    beginResetModel();
    rows.clear();
    source = std::move(newSource);
    order.resize(size_t(source ? source->count() : 0));
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    endResetModel();
}

// Only plain rows can be set. A short row is padded with empty cells up to `column`: a 2-cell row
// set at column 4 gains cells 2, 3 and 4.
void ReportModel::setCell(int row, int column, const QString& text) {
    if (row < 0 || row >= int(rows.size())) return;
    QStringList& r = rows[size_t(row)];
    while (r.size() <= column) r << QString();
    r[column] = text;
    emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

// Persistent indexes are not moved here, so sortRows restores the selection itself after this
// call.
void ReportModel::emitLayout(const std::vector<QStringList>& sorted) {
    emit layoutAboutToBeChanged();
    rows = sorted;
    emit layoutChanged();
}

// rowOf inverts the new order: rowOf[source row] is its new view row. Each persistent index goes
// from its old view row to its source row through the old order, then to its new view row.
// Example: old order {2,0,1}, new order {0,1,2}; an index at view row 0 refers to source row 2 and
// moves to row 2. order is replaced only after this mapping, because the mapping reads the old
// one.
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

// Shaping every cell of a column is what made a list slow (a list of every
// change in a campaign has some 90 000 rows, the person list 832 x 22
// cells): each text is estimated by the sum of its characters' advances,
// each character measured once while the font stays, and only texts whose
// estimate passes the column's width are shaped whole, the widest estimate
// first. Texts that estimate alike (names of as many characters) are shaped
// once.
class ReportList::TextWidths {
public:
    // digit_ ends as the digit with the largest advance, the lowest one on ties; fitColumns puts
    // it in place of kAnyDigit, so candidate texts are measured at their widest.
    TextWidths(const QFont& list, const QFont& header, int margins) : fm_(list), whole_(list), header_(header), margins_(margins) {
        digit_ = QLatin1Char('0');
        for (const char ch : {'1', '2', '3', '4', '5', '6', '7', '8', '9'})
            if (slowAdvance(char16_t(ch)) > slowAdvance(digit_.unicode())) digit_ = QLatin1Char(ch);
    }

    // The larger of width and the widest of count texts, textAt(i) giving each.
    template <typename TextAt>
    int widest(qsizetype count, const TextAt& textAt, int width) {
        std::vector<std::pair<int, qsizetype>> passing;  // estimate, text
        for (qsizetype i = 0; i < count; ++i) {
            const QString& text = textAt(i);
            const QChar* chars = text.constData();
            qint64 sum = 0;  // in 1/64 of a pixel
            for (qsizetype k = 0, n = text.size(); k < n; ++k) {
                const char16_t u = chars[k].unicode();
                const auto& page = pages_[u >> 8];
                // A cached advance is used when its block exists and the slot is not -1; otherwise
                // slowAdvance measures the character and stores it.
                sum += page && (*page)[u & 0xFF] >= 0 ? (*page)[u & 0xFF] : slowAdvance(u);
            }
            // Rounds 1/64-pixel units to the nearest pixel: a sum of 1000 gives (1000 + 32) / 64 =
            // 16, then the margins are added.
            const int estimate = int((sum + 32) / 64) + margins_;
            if (estimate > width) passing.emplace_back(estimate, i);
        }
        // Sorting the pairs in descending order puts the widest estimate first and keeps equal
        // estimates together, so one text is shaped per estimate.
        std::sort(passing.begin(), passing.end(), std::greater<>());
        int shapedEstimate = -1;
        for (const auto& [estimate, i] : passing) {
            // width only grows while texts are shaped, so once an estimate no longer exceeds it,
            // no later and smaller estimate can.
            if (estimate <= width) break;
            if (estimate == shapedEstimate) continue;
            shapedEstimate = estimate;
            // The shaped width is what counts; an estimate that overshoots only costs one shaping.
            width = std::max(width, whole_.horizontalAdvance(textAt(i)) + margins_);
        }
        return width;
    }

    // Captions are measured with the header font and kept per caption text for the life of this
    // object.
    int headerWidth(const QString& caption) {
        auto known = captions_.constFind(caption);
        if (known == captions_.cend()) known = captions_.insert(caption, header_.horizontalAdvance(caption));
        return *known;
    }

    QChar widestDigit() const { return digit_; }

private:
    // Makes the 256-entry block for u's high byte on first use, filled with -1 for not yet
    // measured, then stores the rounded advance, so each character is measured once while this
    // object lives.
    int slowAdvance(char16_t u) {
        auto& page = pages_[u >> 8];
        if (!page) {
            page = std::make_unique<std::array<int, 0x100>>();
            page->fill(-1);
        }
        // Half a surrogate pair is counted as a whole character.
        const qreal advance = QChar::isSurrogate(u) ? fm_.height() : fm_.horizontalAdvance(QChar(u));
        return (*page)[u & 0xFF] = qRound(advance * 64);
    }

    QFontMetricsF fm_;
    QFontMetrics whole_;
    QFontMetrics header_;
    int margins_;
    QChar digit_;
    // Each character's advance in 1/64 px, by blocks of 256 made when first used.
    std::array<std::unique_ptr<std::array<int, 0x100>>, 0x100> pages_;
    QHash<QString, int> captions_;
};

// Single-row selection without editing or built-in sorting: header clicks go to columnClicked,
// which sorts by its own rules. A selection change is reported as rowSelected, with the first
// selected index's row, only while quiet_ is false.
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

ReportList::~ReportList() = default;

// Headers are assigned before the reset, so the view takes the new column count with it. Kinds
// shorter than the captions are padded with Text, and the reset also drops any source.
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

// Each column gets the largest of its set minimum, the caption plus arrow room plus 8 pixels, and
// its widest cell. Source columns are measured from the source's width candidates with kAnyDigit
// replaced by the widest digit; plain rows measure every cell, and a missing cell counts as empty.
void ReportList::fitColumns() {
    // Room for the sort arrow beside the caption.
    const int arrow = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header()) +
                      2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header());
    // Advances are kept from one fit to the next until the font changes.
    if (!widths_) widths_ = std::make_unique<TextWidths>(font(), header()->font(), cellMargins());
    TextWidths& widths = *widths_;
    for (int c = 0; c < model_->headers.size(); ++c) {
        int width = std::max(minWidths_.value(c, 0),
                             widths.headerWidth(model_->headers[c]) + arrow + 8);
        if (model_->source) {
            QStringList texts = model_->source->widthCandidates(c);
            for (QString& text : texts) text.replace(ReportSource::kAnyDigit, widths.widestDigit());
            width = widths.widest(qsizetype(texts.size()), [&](qsizetype i) -> const QString& { return texts[i]; }, width);
        } else {
            static const QString kNone;
            const auto& rows = model_->rows;
            width = widths.widest(qsizetype(rows.size()),
                                  [&](qsizetype i) -> const QString& {
                                      const QStringList& r = rows[size_t(i)];
                                      return c < r.size() ? r[c] : kNone;
                                  },
                                  width);
        }
        setColumnWidth(c, width);
    }
}

// The cached advances belong to the old font or style, so they are dropped before the refit.
void ReportList::changeEvent(QEvent* e) {
    QTreeView::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) {
        widths_.reset();
        fitColumns();
    }
}

// quiet_ stays set until rowsReplaced ends, so clearing the selection emits no rowSelected. With
// textCaptions_ set, given_ records each row's first position, used later as the sort tie-break
// and by givenRow.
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

// given_ stays empty because a source's order vector already maps view rows to given rows.
void ReportList::setSource(std::unique_ptr<ReportSource> source) {
    quiet_ = true;
    given_.clear();
    model_->resetSource(std::move(source));
    rowsReplaced();
}

ReportSource* ReportList::source() const { return model_->source.get(); }

// Maps a view row to its place in the data as given. Out-of-range rows, and plain rows without
// text captions (given_ empty), come back unchanged.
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

// A source is read through order, so `row` is a view row in both modes.
QString ReportList::cell(int row, int column) const {
    if (row < 0 || row >= rowCount()) return {};
    if (model_->source) return model_->source->cell(model_->order[size_t(row)], column);
    const QStringList& r = model_->rows[size_t(row)];
    return column < r.size() ? r[column] : QString();
}

// Source rows cannot be set. The column only widens, never narrows, when the new text needs more
// room; textWidth shapes the text in full.
void ReportList::setCell(int row, int column, const QString& text) {
    if (model_->source) return;
    model_->setCell(row, column, text);
    if (textWidth(text) > columnWidth(column)) setColumnWidth(column, textWidth(text));
}

// Column 0, the caption, is never rewritten. Other cells are set only when they differ, so
// unchanged cells emit no dataChanged; r must be a valid plain row.
void ReportList::refreshRow(int r, const QStringList& cells) {
    const QStringList& now = model_->rows[size_t(r)];
    for (int c = 1; c < cells.size(); ++c)
        if (c >= now.size() || now[c] != cells[c]) setCell(r, c, cells[c]);
}

// Rebuilds every plain row from its caption; rowOf returns the cells for the record with that
// caption.
void ReportList::refreshRows(const std::function<QStringList(int caption)>& rowOf) {
    if (model_->source) return;
    for (int r = 0; r < rowCount(); ++r) refreshRow(r, rowOf(captionOf(r)));
}

void ReportList::refreshRecords(const std::vector<int>& captions, const std::function<QStringList(int caption)>& rowOf) {
    if (model_->source) return;
    for (const int caption : captions)
        if (const int r = rowOfCaption(caption); r >= 0) refreshRow(r, rowOf(caption));
}

// The caption is column 0 read as an integer; text that is not a number gives 0.
int ReportList::captionOf(int row) const { return cell(row, 0).toInt(); }

// Linear scan comparing text: caption 7 matches only a cell that reads exactly "7". Gives -1 when
// the caption is absent.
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

// The selection model's own signal is muted, so rowSelected fires at most once, and only when
// notify is true.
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

// A second click on the same column flips the direction; a new column starts ascending for columns
// 0 and 1 and descending for the others.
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
    // Column 0 sorts as numbers unless captions are text. In a Mixed column, numbers go before
    // texts when ascending. Texts compare by their GBK key bytes, unsigned, with a shorter prefix
    // first.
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
        // The tie-break is the given position when captions are text, otherwise column 0 read as a
        // number.
        Keyed k{0, false, {}, textCaptions_ ? given_[i] : r.value(0).toInt(), i};
        if (kind == Kind::Number) {
            k.num = r.value(col).toLongLong();
            k.isNum = true;
        } else if (kind == Kind::Mixed) {
            k.num = r.value(col).toLongLong(&k.isNum);
        }
        if (!k.isNum) k.text = ui::gbkSortKey(r.value(col));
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
        // Descending negates the comparison but not the tie-break, so equal keys stay in caption
        // order in both directions.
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
    // With number captions the record is found again by its caption; with text captions it is
    // found by the row its index moved to during the sort.
    const int r = textCaptions_ ? newSel : (selCaption >= 0 ? rowOfCaption(selCaption) : -1);
    if (r >= 0) {
        selectionModel()->setCurrentIndex(model_->index(r, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(model_->index(r, 0));
    }
    quiet_ = false;
}

// sortKeys gives one key per source row, indexed by source row. Example: keys {5,3,5} ascending
// give order {1,0,2}; descending sorts the pairs (-5,0), (-5,2), (-3,1) and gives order {0,2,1}.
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
    // emitOrder has already moved the selection with the persistent indexes, so only scrolling to
    // it remains.
    if (selectionModel()->hasSelection()) scrollTo(currentIndex());
    quiet_ = false;
}
