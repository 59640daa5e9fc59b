#pragma once
// A row list shown as a table: a column per field of its rows. A click on a
// header sorts the view by that column (again: the other way, a third time: the
// stored order); the stored order never changes, the engine reads it.

#include <QTableView>

class QSortFilterProxyModel;

namespace velto {

class StoreListModel;

class RowTable : public QTableView {
    Q_OBJECT
public:
    explicit RowTable(QWidget* parent = nullptr);

    // Shows the rows of a model through the sorting view.
    void setRows(StoreListModel* rows);
    StoreListModel* rows() const { return m_rows; }

    // The stored row of a view index, and the view index of a stored row.
    int storedRow(const QModelIndex& index) const;
    QModelIndex viewIndex(int storedRow, int column = 0) const;

    // Wide enough for every column's values and header, within the screen.
    QSize sizeHint() const override;

    // The column sorted by, -1 for the stored order.
    int sortedColumn() const { return m_column; }
    void sortBy(int column, Qt::SortOrder order);
    void showStoredOrder();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void headerClicked(int section);
    void fitColumns();

    StoreListModel* m_rows = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    int m_column = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
    QString m_sortTag; // the sorted column's field across a change of the columns
    bool m_fitPending = false;
};

} // namespace velto
