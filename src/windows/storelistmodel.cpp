/*
 * Shows one field of the store as a table, either as a fixed check list or as a list of text rows
 * split into columns by the tags found in them. It works on its own copy of the rows, and
 * refresh() compares that copy with the store and tells the views just what differs. Rows, columns
 * and cells have to change together, since data() uses one row number for both rows and cells.
 * Check marks are not copied: they are read from and written to the store directly.
 */
#include "storelistmodel.h"

#include "l10n/translations.h"

#include "l10n/tooltexts.h"
#include "settings/settingsstore.h"

namespace velto {

StoreListModel::StoreListModel(SettingsStore& store, QString field, QObject* parent)
    : QAbstractTableModel(parent), m_store(store), m_field(std::move(field))
{
    const FieldDef* def = store.def(m_field);
    m_checkList = def && def->kind == FieldKind::CheckList;
    m_format = m_checkList ? RowFormat::None : rowFormatOf(m_field);
    // A check list takes its rows from the field's definition, so they stay fixed; other fields
    // copy the store's list. A field without a definition is treated as a list.
    m_rows = m_checkList ? def->items : store.list(m_field).rows();
    m_columns = rowColumns(m_format, m_rows);
    if (!m_columns.isEmpty()) {
        m_cells.reserve(m_rows.size());
        for (const QString& row : std::as_const(m_rows))
            m_cells << cellsOf(row);
    }
}

// Gives exactly one cell per column, so data() can index it by column. The first non-empty value
// of a tag wins and tags without a column are dropped: with columns A and B, the fields B=2, A=1,
// B=3 give 1 and 2.
QStringList StoreListModel::cellsOf(const QString& row) const
{
    QStringList cells(m_columns.size());
    for (const auto& [tag, value] : rowFields(m_format, row)) {
        const qsizetype at = m_columns.indexOf(tag);
        if (at >= 0 && cells[at].isEmpty())
            cells[at] = value;
    }
    return cells;
}

int StoreListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int StoreListModel::columnCount(const QModelIndex& parent) const
{
    // At least one column, because rows that are not split are shown whole in column 0.
    return parent.isValid() ? 0 : std::max<int>(1, int(m_columns.size()));
}

QVariant StoreListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const QString& row = m_rows[index.row()];
    if (role == RowTextRole ||
        (m_columns.isEmpty() && (role == Qt::DisplayRole || role == Qt::ToolTipRole)))
        return row;
    if (role == Qt::DisplayRole && index.column() < m_columns.size()) {
        // Fields whose values are words show in the user's language; the row
        // keeps the English the engine reads.
        const QString& cell = m_cells[index.row()][index.column()];
        return isWordField(m_columns[index.column()]) ? uiText(cell) : cell;
    }
    if (role == Qt::ToolTipRole)
        return row; // the stored row, as the engine reads it
    if (role == Qt::CheckStateRole && m_checkList)
        return m_store.rowSelected(m_field, index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

QVariant StoreListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers, and the single column of an unsplit list, fall to Qt's default of plain numbers
    // counted from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString& tag = m_columns[section];
    if (role == kHeaderTagRole)
        return tag;
    if (role == Qt::DisplayRole) {
        // A field no table names is shown by its tag.
        const QString key = columnHeaderKey(tag);
        QString text = m_headerTexts.value(key).toString();
        if (text.isEmpty())
            text = toolTextEnglish(key);
        if (text.isEmpty())
            text = tag;
        // Two words to a line each: many narrow columns fit side by side.
        if (const qsizetype space = text.indexOf(u' '); space > 0 && text.size() > 6)
            text[space] = u'\n';
        // Just the first space is replaced, and short texts stay on one line: "Max range" breaks
        // after "Max", while "A b" with its three characters does not.
        return text;
    }
    if (role == Qt::ToolTipRole)
        return tag; // the field's name in the row
    return {};
}

bool StoreListModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                   int role)
{
    Q_UNUSED(section)
    if (orientation != Qt::Horizontal || role != kHeaderTextsRole || m_columns.isEmpty())
        return false;
    // One call carries the texts of all columns, keyed as columnHeaderKey() gives them, which is
    // why the section is ignored. A value that is no hash reads as empty and brings back the
    // English texts.
    const QVariantHash texts = value.toHash();
    if (texts == m_headerTexts)
        return true;
    m_headerTexts = texts;
    Q_EMIT headerDataChanged(orientation, 0, int(m_columns.size()) - 1);
    return true;
}

Qt::ItemFlags StoreListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (m_checkList)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool StoreListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_checkList || role != Qt::CheckStateRole || !index.isValid())
        return false;
    // A partly checked state counts as off. The signal that a mark changed comes from refresh(),
    // not from here.
    m_store.setRowSelected(m_field, index.row(), value.toInt() == Qt::Checked);
    return true;
}

// True means the model was reset with these rows and refresh() has nothing left to do. The same
// tags in another order also count as new columns.
bool StoreListModel::refreshColumns(const QStringList& rows)
{
    if (m_format == RowFormat::None)
        return false;
    const QStringList columns = rowColumns(m_format, rows);
    if (columns == m_columns)
        return false;
    // A row brought a field no column shows yet (or took the last one away).
    beginResetModel();
    // The columns have to be in place before the cells are rebuilt, since cellsOf() sorts values
    // by them.
    m_columns = columns;
    m_rows = rows;
    m_cells.clear();
    m_cells.reserve(m_rows.size());
    for (const QString& row : std::as_const(m_rows))
        m_cells << cellsOf(row);
    endResetModel();
    return true;
}

void StoreListModel::refresh()
{
    const int lastColumn = columnCount() - 1;
    if (m_checkList) {
        // Fixed rows: only the marks can have changed.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1, lastColumn),
                               {Qt::CheckStateRole});
        return;
    }
    const ListModel& list = m_store.list(m_field);
    const qsizetype newCount = list.size();
    const qsizetype oldCount = m_rows.size();
    // Counts the equal rows at the start, then those at the end, so what lies between is the one
    // stretch to change. Old a, b, c against new a, x, y, c gives head 1 and tail 1: row 1 is
    // removed and two rows are inserted there.
    qsizetype head = 0;
    while (head < oldCount && head < newCount && m_rows[head] == list.row(head))
        ++head;
    if (head == oldCount && head == newCount)
        return;
    if (m_format != RowFormat::None && refreshColumns(list.rows()))
        return;
    const bool split = !m_columns.isEmpty();
    qsizetype tail = 0;
    // The tail stops where the head ended, so equal rows are not counted twice: old a, a against
    // new a gives head 1, tail 0 and one row to remove.
    while (tail < oldCount - head && tail < newCount - head &&
           m_rows[oldCount - 1 - tail] == list.row(newCount - 1 - tail))
        ++tail;
    const int oldMiddle = int(oldCount - head - tail);
    const int newMiddle = int(newCount - head - tail);
    const int first = int(head);
    // Equally long stretches are rewritten in place, which keeps the views' selection. The stretch
    // holds at least one row here, as identical lists returned earlier.
    if (oldMiddle == newMiddle) {
        for (int i = 0; i < newMiddle; ++i) {
            m_rows[first + i] = list.row(first + i);
            if (split)
                m_cells[first + i] = cellsOf(m_rows[first + i]);
        }
        Q_EMIT dataChanged(index(first), index(first + newMiddle - 1, lastColumn),
                           {Qt::DisplayRole});
        return;
    }
    if (oldMiddle > 0) {
        beginRemoveRows({}, first, first + oldMiddle - 1);
        m_rows.remove(first, oldMiddle);
        if (split)
            m_cells.remove(first, oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, first, first + newMiddle - 1);
        QStringList added;
        added.reserve(newMiddle);
        for (int i = 0; i < newMiddle; ++i)
            added << list.row(first + i);
        // Makes room with empty rows in one step, then fills them, so the rows behind move once.
        m_rows.insert(first, newMiddle, QString());
        for (int i = 0; i < newMiddle; ++i)
            m_rows[first + i] = added[i];
        if (split) {
            m_cells.insert(first, newMiddle, QStringList());
            for (int i = 0; i < newMiddle; ++i)
                m_cells[first + i] = cellsOf(added[i]);
        }
        // Rows and cells are filled by now, because views may read the new rows as soon as this is
        // called.
        endInsertRows();
    }
}

} // namespace velto
