#pragma once
// A list field of the store as a Qt model. Row lists show their rows; check
// lists show their fixed rows with a check mark for each selected row. The model
// follows the store with row-level signals, so an edit keeps the view's
// selection and scroll position; it keeps a copy of the rows only to tell what
// changed.

#include <QAbstractListModel>
#include <QStringList>

namespace velto {

class SettingsStore;

class StoreListModel : public QAbstractListModel {
    Q_OBJECT
public:
    StoreListModel(SettingsStore& store, QString field, QObject* parent = nullptr);

    QString field() const { return m_field; }
    bool isCheckList() const { return m_checkList; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Brings the rows in line with the store: only the rows that differ are
    // reported as changed, inserted or removed.
    void refresh();

private:
    SettingsStore& m_store;
    QString m_field;
    bool m_checkList = false;
    QStringList m_rows;
};

} // namespace velto
