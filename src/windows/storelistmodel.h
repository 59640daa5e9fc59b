#pragma once
// A list field of the store as a Qt model. Row lists show their rows, split into
// the columns of their row format where they have one; check lists show their
// fixed rows with a check mark for each selected row. The model follows the
// store with row-level signals, so an edit keeps the view's selection and scroll
// position; it keeps a copy of the rows only to tell what changed.

#include "settings/rowcolumns.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace velto {

class SettingsStore;

class StoreListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The whole stored row of an index, whatever its column.
    static constexpr int RowTextRole = Qt::UserRole + 1;

    StoreListModel(SettingsStore& store, QString field, QObject* parent = nullptr);

    QString field() const { return m_field; }
    bool isCheckList() const { return m_checkList; }
    RowFormat format() const { return m_format; }

    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override
    {
        return QAbstractTableModel::index(row, column, parent);
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The header texts by key (kHeaderTextsRole), so a column that comes later
    // has its text too.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Brings the rows in line with the store: only the rows that differ are
    // reported as changed, inserted or removed.
    void refresh();

private:
    QStringList cellsOf(const QString& row) const;
    // True when the columns changed (the model was reset for it).
    bool refreshColumns(const QStringList& rows);

    SettingsStore& m_store;
    QString m_field;
    bool m_checkList = false;
    RowFormat m_format = RowFormat::None;
    QStringList m_rows;
    QStringList m_columns;      // tags; empty for plain rows
    QList<QStringList> m_cells; // per row, per column; kept only with columns
    QVariantHash m_headerTexts;
};

} // namespace velto
