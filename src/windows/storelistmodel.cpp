/*
 * Serves one store field to a view from a copy of its rows, which must match what the view has
 * been told so far. The model does not listen to the store itself: its owner calls refresh() after
 * a change, which compares the copy with the store and signals the difference. Check marks are not
 * copied but read from the store on each request.
 */
#include "storelistmodel.h"

#include "settings/settingsstore.h"

namespace velto {

StoreListModel::StoreListModel(SettingsStore& store, QString field, QObject* parent)
    : QAbstractListModel(parent), m_store(store), m_field(std::move(field))
{
    // A field the store does not define counts as a row list.
    const FieldDef* def = store.def(m_field);
    m_checkList = def && def->kind == FieldKind::CheckList;
    m_rows = m_checkList ? def->items : store.list(m_field).rows();
}

int StoreListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StoreListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return m_rows[index.row()];
    if (role == Qt::CheckStateRole && m_checkList)
        return m_store.rowSelected(m_field, index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

Qt::ItemFlags StoreListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (m_checkList)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool StoreListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!m_checkList || role != Qt::CheckStateRole || !index.isValid())
        return false;
    // Only the store is written here; the view hears of the new mark through refresh().
    m_store.setRowSelected(m_field, index.row(), value.toInt() == Qt::Checked);
    return true;
}

void StoreListModel::refresh()
{
    if (m_checkList) {
        // Fixed rows: only the marks can have changed.
        if (!m_rows.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::CheckStateRole});
        return;
    }
    const ListModel& list = m_store.list(m_field);
    const qsizetype newCount = list.size();
    const qsizetype oldCount = m_rows.size();
    // Example: A B C D becoming A X D gives head 1 and tail 1, so rows 1 and 2 are removed and one
    // row is inserted at 1.
    qsizetype head = 0;
    while (head < oldCount && head < newCount && m_rows[head] == list.row(head))
        ++head;
    if (head == oldCount && head == newCount)
        return;
    // The tail may not reach into the head, or a row would count twice: A A becoming A has head 1
    // and tail 0, and row 1 is removed.
    qsizetype tail = 0;
    while (tail < oldCount - head && tail < newCount - head &&
           m_rows[oldCount - 1 - tail] == list.row(newCount - 1 - tail))
        ++tail;
    const int oldMiddle = int(oldCount - head - tail);
    const int newMiddle = int(newCount - head - tail);
    const int first = int(head);
    // The shared count is at least 1 here, since identical lists returned above, so the last index
    // is never before the first.
    if (oldMiddle == newMiddle) {
        for (int i = 0; i < newMiddle; ++i)
            m_rows[first + i] = list.row(first + i);
        Q_EMIT dataChanged(index(first), index(first + newMiddle - 1), {Qt::DisplayRole});
        return;
    }
    if (oldMiddle > 0) {
        // Qt takes an inclusive range and expects the rows to change only between the begin and
        // end calls.
        beginRemoveRows({}, first, first + oldMiddle - 1);
        m_rows.remove(first, oldMiddle);
        endRemoveRows();
    }
    if (newMiddle > 0) {
        beginInsertRows({}, first, first + newMiddle - 1);
        QStringList added;
        added.reserve(newMiddle);
        for (int i = 0; i < newMiddle; ++i)
            added << list.row(first + i);
        // One insertion of blank rows shifts the tail once; the texts are then filled in.
        m_rows.insert(first, newMiddle, QString());
        for (int i = 0; i < newMiddle; ++i)
            m_rows[first + i] = added[i];
        endInsertRows();
    }
}

} // namespace velto
