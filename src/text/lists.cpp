#include "lists.h"

namespace velto {

// Copies the texts without their flags. operator== compares through this, so lists that differ
// only in selection are equal.
QStringList ListModel::rows() const
{
    QStringList out;
    out.reserve(m_rows.size());
    for (const Row& r : m_rows)
        out.append(r.text);
    return out;
}

qsizetype ListModel::firstSelected() const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].selected)
            return i;
    }
    return -1;
}

qsizetype ListModel::lastSelected() const
{
    // The index is signed: an empty list starts at -1 and the loop body never runs.
    for (qsizetype i = m_rows.size() - 1; i >= 0; --i) {
        if (m_rows[i].selected)
            return i;
    }
    return -1;
}

bool ListModel::add(const QString& text)
{
    if (m_rows.size() >= kMaxRows)
        return false;
    m_rows.append({text, false});
    return true;
}

void ListModel::insert(qsizetype at, const QString& text)
{
    if (m_rows.size() >= kMaxRows)
        return;
    // A position out of range is clamped: in a list of 3 rows, -1 inserts at 0 and 10 appends at
    // 3.
    m_rows.insert(qBound<qsizetype>(0, at, m_rows.size()), {text, false});
}

// Replaces the text only; the row keeps its selection flag.
void ListModel::setRow(qsizetype i, const QString& text)
{
    if (i >= 0 && i < m_rows.size())
        m_rows[i].text = text;
}

void ListModel::remove(qsizetype i)
{
    if (i >= 0 && i < m_rows.size())
        m_rows.removeAt(i);
}

void ListModel::setRows(const QStringList& rows)
{
    m_rows.clear();
    for (const QString& r : rows) {
        if (!add(r))
            break;
    }
}

QString listToText(const ListModel& list)
{
    QString out = QStringLiteral("\r\n");
    for (qsizetype i = 0; i < list.size(); ++i) {
        out += list.row(i);
        out += u"\r\n";
    }
    return out;
}

QStringList splitParts(QStringView text, QStringView separator)
{
    QStringList out;
    if (separator.isEmpty()) {
        if (text.size() > 1)
            out.append(text.toString());
        return out;
    }
    qsizetype pos = 0;
    // With separator "x", "abXcdxe" is cut at 2 and 5 into "ab", "cd" and "e", and "e" is dropped
    // as too short. The last part has no separator after it, so length -1 takes the rest.
    for (;;) {
        const qsizetype hit = text.indexOf(separator, pos, Qt::CaseInsensitive);
        const QStringView part = text.mid(pos, hit < 0 ? -1 : hit - pos);
        if (part.size() > 1)
            out.append(part.toString());
        if (hit < 0)
            break;
        pos = hit + separator.size();
    }
    return out;
}

bool textToList(QStringView text, ListModel& list, QString* error)
{
    // Empty text leaves the rows as they were, while a lone CR LF, which listToText gives for an
    // empty list, does clear them.
    if (text.isEmpty())
        return true;
    list.clear();
    const QStringList parts = splitParts(text, u"\r\n");
    for (const QString& part : parts) {
        // Rows added before the limit was hit stay in the list.
        if (!list.add(part)) {
            if (error)
                *error = QStringLiteral("The list cannot hold more than %1 rows")
                             .arg(ListModel::kMaxRows);
            return false;
        }
    }
    return true;
}

void removeSelectedItems(ListModel& list)
{
    // Backwards, because a removal shifts the rows after it; going forward would skip the
    // neighbour of each removed row.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        if (list.isSelected(i))
            list.remove(i);
    }
}

// Appends to the rows already there, unlike textToList, and drops the remaining parts once the
// list is full.
void splitToList(QStringView text, QStringView separator, ListModel& list)
{
    const QStringList parts = splitParts(text, separator);
    for (const QString& part : parts) {
        if (!list.add(part))
            break;
    }
}

QString joinListItems(const ListModel& list, QStringView separator)
{
    QString out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The separator also follows the last row: "ab", "c", "def" with ";" give "ab;def;".
        if (list.row(i).size() > 1) {
            out += list.row(i);
            out += separator;
        }
    }
    return out;
}

int fitListScrollWidth(const ListModel& list, const std::function<int(const QString&)>& width)
{
    qint64 extent = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const qint64 needed = qint64(width(list.row(i))) + 10;
        // Growth leaves slack: a width of 100 needs 110 and sets 610, a later 600 needs 610 and
        // changes nothing, and 601 needs 611 and sets 1111.
        if (extent < needed)
            extent = needed + 500;
    }
    return int(qMin<qint64>(extent, INT_MAX));
}

const QStringList& formationNames()
{
    static const QStringList names = {
        QStringLiteral("Standard"),     QStringLiteral("Drill"),
        QStringLiteral("Heart"),        QStringLiteral("Moth"),
        QStringLiteral("Veteran"),      QStringLiteral("Double Wheel"),
        QStringLiteral("Star"),         QStringLiteral("Pincer"),
        QStringLiteral("Diamond"),      QStringLiteral("Double Chevron"),
        QStringLiteral("Double Arrow"), QStringLiteral("Turtle"),
        QStringLiteral("Arrow"),        QStringLiteral("Lance"),
        QStringLiteral("Crab"),         QStringLiteral("Barrage"),
        QStringLiteral("Bat"),          QStringLiteral("Ring"),
        QStringLiteral("Dome"),         QStringLiteral("X-Formation"),
        QStringLiteral("Wavy"),         QStringLiteral("Mosquito")};
    return names;
}

const QStringList& ammoNames()
{
    static const QStringList names = {
        QStringLiteral("x-1"),     QStringLiteral("x-2"),       QStringLiteral("x-3"),
        QStringLiteral("x-4"),     QStringLiteral("A-BL"),      QStringLiteral("RB-214"),
        QStringLiteral("JOB-100"), QStringLiteral("INFECTION"), QStringLiteral("EMAA-20"),
        QStringLiteral("IDB-125"), QStringLiteral("CBO-100"),   QStringLiteral("VB-142"),
        QStringLiteral("SBL-100"), QStringLiteral("CC-A"),      QStringLiteral("CC-B"),
        QStringLiteral("CC-C"),    QStringLiteral("CC-D"),      QStringLiteral("CC-E"),
        QStringLiteral("CC-F"),    QStringLiteral("CC-G"),      QStringLiteral("CC-H"),
        QStringLiteral("RSB-75"),  QStringLiteral("SAB")};
    return names;
}

void fillFormationList(ListModel& box)
{
    box.setRows(formationNames());
}

void fillAmmoList(ListModel& box)
{
    box.setRows(ammoNames());
}

} // namespace velto
