#include "rowtable.h"

#include "storelistmodel.h"

#include "l10n/tooltexts.h"

#include <QCollator>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QTimer>

namespace velto {

namespace {

// Numbers by their value ("600" after "90"), words as a reader sorts them.
class RowOrder : public QSortFilterProxyModel {
public:
    explicit RowOrder(QObject* parent) : QSortFilterProxyModel(parent)
    {
        m_words.setNumericMode(true);
        m_words.setCaseSensitivity(Qt::CaseInsensitive);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QString a = left.data().toString();
        const QString b = right.data().toString();
        bool aNumber = false;
        bool bNumber = false;
        const double x = a.toDouble(&aNumber);
        const double y = b.toDouble(&bNumber);
        if (aNumber && bNumber && x != y)
            return x < y;
        if (aNumber != bNumber)
            return aNumber; // numbers before words
        const int words = m_words.compare(a, b);
        if (words != 0)
            return words < 0;
        return left.row() < right.row(); // equal values keep their stored order
    }

private:
    QCollator m_words;
};

} // namespace

RowTable::RowTable(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setCornerButtonEnabled(false);
    // Tab leaves the list, as from any other list; the arrows move between rows.
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows of one height: laying out a list of thousands costs nothing.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setSortIndicatorShown(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setResizeContentsPrecision(200);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header, &QHeaderView::sectionClicked, this, &RowTable::headerClicked);
}

void RowTable::setRows(StoreListModel* rows)
{
    m_rows = rows;
    if (!m_sorted) {
        m_sorted = new RowOrder(this);
        m_sorted->setDynamicSortFilter(true);
    }
    m_sorted->setSourceModel(rows);
    setModel(m_sorted);
    const auto fitSoon = [this] {
        if (m_fitPending)
            return;
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_fitPending = false;
            fitColumns();
        });
    };
    connect(rows, &QAbstractItemModel::modelReset, this, fitSoon);
    // New columns: the sort stays on its field, wherever that now stands.
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_sortTag = m_column >= 0 && m_rows
                        ? m_rows->headerData(m_column, Qt::Horizontal, kHeaderTagRole).toString()
                        : QString();
    });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        if (m_sortTag.isEmpty())
            return;
        for (int c = 0; c < m_rows->columnCount(); ++c)
            if (m_rows->headerData(c, Qt::Horizontal, kHeaderTagRole).toString() == m_sortTag) {
                sortBy(c, m_order);
                return;
            }
        showStoredOrder();
    });
    connect(rows, &QAbstractItemModel::rowsInserted, this, fitSoon);
    connect(rows, &QAbstractItemModel::dataChanged, this, fitSoon);
    connect(rows, &QAbstractItemModel::headerDataChanged, this, fitSoon);
    fitColumns();
}

int RowTable::storedRow(const QModelIndex& index) const
{
    if (!index.isValid() || !m_sorted)
        return -1;
    return index.model() == m_sorted ? m_sorted->mapToSource(index).row() : index.row();
}

QModelIndex RowTable::viewIndex(int storedRow, int column) const
{
    if (!m_sorted || !m_rows)
        return {};
    return m_sorted->mapFromSource(m_rows->index(storedRow, column));
}

QSize RowTable::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (!m_rows || m_rows->columnCount() <= 1)
        return hint;
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < m_rows->columnCount(); ++c)
        width += std::max(horizontalHeader()->sectionSizeHint(c), sizeHintForColumn(c));
    const QScreen* shown = screen();
    const int room = shown ? shown->availableGeometry().width() * 9 / 10 : width;
    hint.setWidth(std::min(width, room));
    return hint;
}

void RowTable::sortBy(int column, Qt::SortOrder order)
{
    if (!m_sorted)
        return;
    m_column = column;
    m_order = order;
    m_sorted->sort(column, order);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
    if (selectionModel() && currentIndex().isValid())
        scrollTo(currentIndex());
}

void RowTable::showStoredOrder()
{
    if (!m_sorted)
        return;
    m_column = -1;
    m_sorted->sort(-1);
    horizontalHeader()->setSortIndicatorShown(false);
    if (selectionModel() && currentIndex().isValid())
        scrollTo(currentIndex());
}

void RowTable::headerClicked(int section)
{
    if (m_column != section)
        sortBy(section, Qt::AscendingOrder);
    else if (m_order == Qt::AscendingOrder)
        sortBy(section, Qt::DescendingOrder);
    else
        showStoredOrder();
}

void RowTable::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (m_rows && m_rows->columnCount() > 1 && !m_fitPending) {
        m_fitPending = true;
        QTimer::singleShot(0, this, [this] {
            m_fitPending = false;
            fitColumns();
        });
    }
}

void RowTable::fitColumns()
{
    if (!m_rows)
        return;
    QHeaderView* header = horizontalHeader();
    const int columns = m_rows->columnCount();
    if (columns <= 1) {
        header->setStretchLastSection(true);
        return;
    }
    header->setStretchLastSection(false);
    // Each column as wide as its widest value or header; the last one takes what
    // is left of the window.
    resizeColumnsToContents();
    const int room = viewport()->width();
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += header->sectionSize(c);
    if (room <= 0)
        return;
    if (total <= room) {
        // The last column takes what is left of the window.
        header->resizeSection(columns - 1, header->sectionSize(columns - 1) + room - total);
        return;
    }
    // Too wide for the window: the widest columns give way first, all to one
    // width (no narrower than a short word); a cut value reads in full in the
    // row's tip.
    int low = 40;
    int high = 0;
    for (int c = 0; c < columns; ++c)
        high = std::max(high, header->sectionSize(c));
    const auto widthAt = [&](int cap) {
        int sum = 0;
        for (int c = 0; c < columns; ++c)
            sum += std::min(header->sectionSize(c), cap);
        return sum;
    };
    while (low < high) {
        const int cap = (low + high + 1) / 2;
        if (widthAt(cap) <= room)
            low = cap;
        else
            high = cap - 1;
    }
    for (int c = 0; c < columns; ++c)
        if (header->sectionSize(c) > low)
            header->resizeSection(c, low);
}

} // namespace velto
