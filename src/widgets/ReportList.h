#pragma once
// The report-style list every page uses: one row per record, column 0 holding
// the record's number (the row's caption), whole-row single selection kept
// visible, and sorting by a click on a column header.
//
// Sorting: a click on the sort column flips the direction; a click on another
// column makes it the sort column, ascending for columns 0 and 1, descending
// for the others. Column 0 compares captions as integers, text columns the
// GBK bytes of the cells (ASCII letters case-insensitive), number columns the
// cells as integers. Rows that compare equal keep the order of their captions.
//
// A list of many thousands of rows (every change in a campaign) takes a
// ReportSource instead: cells are asked for only when shown, and a sort uses
// one key per row that the source makes as it likes. Such a list behaves as
// one with text captions (ties keep the order the source gives).

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

// Rows made on demand. Rows are numbered in the source's own order.
class ReportSource {
public:
    virtual ~ReportSource() = default;
    virtual int count() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // One key per row: a row sorts before another exactly when its key is
    // smaller, by the rules of the column's kind. Keys stay within
    // -2^62 .. 2^62 so that they may be negated.
    virtual const std::vector<qint64>& sortKeys(int column) = 0;
    // Texts among which one is at least as wide as every cell of the column,
    // so that no row need be made for it: each distinct text once, numbers by
    // their shape. kAnyDigit stands for the widest of 0-9 ("-" and three of
    // them stand for every number of three digits below zero).
    virtual QStringList widthCandidates(int column) = 0;
    static constexpr QChar kAnyDigit = QChar(0xE000);
};

class ReportModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    QStringList headers;
    std::vector<QStringList> rows;
    // With a source: `order` maps a shown row to the source's row.
    std::unique_ptr<ReportSource> source;
    std::vector<int> order;
    void resetRows(std::vector<QStringList> newRows);
    void resetSource(std::unique_ptr<ReportSource> newSource);
    void setCell(int row, int column, const QString& text);
    void emitLayout(const std::vector<QStringList>& sorted);
    // Reorders a source's rows; selection and current row follow their rows.
    void emitOrder(std::vector<int> newOrder);
};

class ReportList : public QTreeView {
    Q_OBJECT
public:
    // Mixed: whole numbers compare as numbers and come first, other cells
    // as text (a column of values of many kinds).
    enum class Kind { Number, Text, Mixed };

    explicit ReportList(QWidget* parent = nullptr);
    ~ReportList() override;

    // Columns: captions and kinds (column 0 is always compared as a number).
    void setColumns(const QStringList& captions, const QList<Kind>& kinds);
    // The narrowest each column gets; columns widen to their caption and to
    // the longest cell whenever rows or cells change.
    void setColumnWidths(const QList<int>& widths);
    // Column 0 holds text rather than record numbers: it sorts by its kind in
    // setColumns, and rows that compare equal keep the order they were given in.
    void setTextCaptions(bool on) { textCaptions_ = on; }
    // With text captions: where `row` stood in the rows given to setRows.
    // With a source: the source's row.
    int givenRow(int row) const;

    // Replaces every row; no row is selected afterwards. Sort state is kept,
    // but the rows stay in the order given.
    void setRows(std::vector<QStringList> rows);
    // Replaces every row by those of `source`, as setRows does. setCell and
    // refreshRows do not apply to such rows.
    void setSource(std::unique_ptr<ReportSource> source);
    ReportSource* source() const;
    void clearRows();
    int rowCount() const;
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Rewrites the cells that differ from rowOf(caption), in place: order,
    // sort state and selection stay. An empty row from rowOf is skipped.
    void refreshRows(const std::function<QStringList(int caption)>& rowOf);
    // The same for the rows of `captions` only (records an edit changed).
    void refreshRecords(const std::vector<int>& captions, const std::function<QStringList(int caption)>& rowOf);
    int captionOf(int row) const;             // column 0 as an integer
    int rowOfCaption(int caption) const;      // -1 when not listed

    int selectedRow() const;                  // -1 when none
    // Selects a row; with `notify` the rowSelected signal fires as for a click.
    void selectRow(int row, bool notify = true);
    void clearSelection();

    // Sort state, kept for the lifetime of the list.
    int sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return sortAscending_; }
    // What a click on a column header does.
    void columnClicked(int column);

signals:
    void rowSelected(int row);       // a row became selected (by user or selectRow)
    void rowDoubleClicked(int row);

protected:
    void changeEvent(QEvent* e) override;

private:
    void sortRows();
    void sortSource();
    void rowsReplaced();
    // The width a column needs for its texts, shaping few of them.
    class TextWidths;
    std::unique_ptr<TextWidths> widths_;
    void fitColumns();
    void refreshRow(int row, const QStringList& cells);
    int textWidth(const QString& text) const;
    int cellMargins() const;
    ReportModel* model_;
    QList<Kind> kinds_;
    QList<int> minWidths_;
    int sortColumn_ = 0;
    bool sortAscending_ = false;
    bool quiet_ = false;
    bool textCaptions_ = false;
    std::vector<int> given_;  // with text captions: each row's place in setRows
};
