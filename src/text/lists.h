#pragma once
// Lists as the settings windows show them (rows with a selection flag), their
// one-text form, and the two fixed value lists.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

namespace velto {

// An ordered list of rows, each with a selection flag, as a list box holds it.
class ListModel {
public:
    // A list box holds at most this many rows.
    static constexpr qsizetype kMaxRows = 32767;

    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Out-of-range rows read as empty and unselected.
    QString row(qsizetype i) const { return valid(i) ? m_rows[i].text : QString(); }
    bool isSelected(qsizetype i) const { return valid(i) && m_rows[i].selected; }
    QStringList rows() const;
    // The first or last selected row, or -1 when none is.
    qsizetype firstSelected() const;
    qsizetype lastSelected() const;
    bool hasSelection() const { return firstSelected() >= 0; }

    // False (and nothing added) when the list is full.
    bool add(const QString& text);
    void insert(qsizetype at, const QString& text);
    void setRow(qsizetype i, const QString& text);
    void remove(qsizetype i);
    void clear() { m_rows.clear(); }
    void setSelected(qsizetype i, bool on)
    {
        if (valid(i))
            m_rows[i].selected = on;
    }
    void setRows(const QStringList& rows);

    bool operator==(const ListModel& o) const { return rows() == o.rows(); }

private:
    bool valid(qsizetype i) const { return i >= 0 && i < m_rows.size(); }
    struct Row {
        QString text;
        bool selected = false;
    };
    QList<Row> m_rows;
};

// CR LF, then the rows separated by CR LF, then CR LF.
QString listToText(const ListModel& list);
// When text is not empty: clears the list and adds each row longer than one
// character. False when the list could not take every row; error (if given) then
// receives the description, for the caller that reports it.
bool textToList(QStringView text, ListModel& list, QString* error = nullptr);
void removeSelectedItems(ListModel& list);
// Adds each part between separators that is longer than one character.
void splitToList(QStringView text, QStringView separator, ListModel& list);
QStringList splitParts(QStringView text, QStringView separator);
// The rows longer than one character, each followed by separator.
QString joinListItems(const ListModel& list, QStringView separator);
// Horizontal scroll extent that brings the widest row fully into view, given each
// row's text width in pixels.
int fitListScrollWidth(const ListModel& list, const std::function<int(const QString&)>& width);

const QStringList& formationNames();
const QStringList& ammoNames();
void fillFormationList(ListModel& box);
void fillAmmoList(ListModel& box);

} // namespace velto
