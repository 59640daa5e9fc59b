#include "ini.h"

#include "cp1252.h"
#include "files.h"

#include <QFile>
#include <QFileInfo>

namespace velto {

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The section name of a header line, or a null view when the line is none.
QStringView headerName(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.size() < 2 || t.front() != u'[')
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool splitKey(QStringView line, QStringView& key, QStringView& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

} // namespace

IniDocument::IniDocument(QStringView text)
{
    // Lines end in CR LF; a bare LF or CR also ends one.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            m_lines.append(text.mid(start, i - start).toString());
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        m_lines.append(text.mid(start).toString());
}

qsizetype IniDocument::sectionStart(QStringView section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QStringView name = headerName(m_lines[i]);
        if (!name.isNull() && sameName(name, section))
            return i;
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && headerName(m_lines[i]).isNull())
        ++i;
    return i;
}

QString IniDocument::find(QStringView section, QStringView key) const
{
    // Every section of that name counts, in file order; the first key wins.
    for (qsizetype h = 0; h < m_lines.size(); ++h) {
        const QStringView name = headerName(m_lines[h]);
        if (name.isNull() || !sameName(name, section))
            continue;
        const qsizetype end = sectionEnd(h);
        for (qsizetype i = h + 1; i < end; ++i) {
            QStringView k, v;
            if (splitKey(m_lines[i], k, v) && sameName(k, key))
                return v.isEmpty() ? QString(QLatin1String("")) : v.toString();
        }
        h = end - 1;
    }
    return {};
}

QString IniDocument::value(QStringView section, QStringView key) const
{
    const QString v = find(section, key);
    return v.isEmpty() ? QStringLiteral("0") : v;
}

void IniDocument::set(QStringView section, QStringView key, QStringView value)
{
    // A line break inside a value would start a new line of the file.
    QString line = key.toString() + u'=' + value.toString();
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    const qsizetype header = sectionStart(section);
    if (header < 0) {
        // A new section goes at the end, after the last line with text.
        while (!m_lines.isEmpty() && m_lines.last().trimmed().isEmpty())
            m_lines.removeLast();
        m_lines.append(u'[' + section.toString() + u']');
        m_lines.append(line);
        return;
    }
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        QStringView k, v;
        if (splitKey(m_lines[i], k, v) && sameName(k, key)) {
            m_lines[i] = line;
            return;
        }
    }
    // A new key goes after the last line with text of its section.
    qsizetype at = end;
    while (at > header + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

QString IniDocument::text() const
{
    return m_lines.join(QStringLiteral("\r\n"));
}

QString readIniValue(QStringView section, QStringView key, const QString& file, QString* error)
{
    QByteArray bytes;
    const ReadResult read = readFileBytes(file, kMaxTextFileSize, bytes);
    if (read == ReadResult::Missing)
        return QStringLiteral("0");
    if (read != ReadResult::Ok) {
        if (error)
            *error = readFailureText(read, file);
        return QStringLiteral("0");
    }
    return IniDocument(cp1252::decode(bytes)).value(section, key);
}

bool writeIniValue(const QString& file, QStringView section, QStringView key, QStringView value)
{
    // Never replace a file we could not read: its other keys would be lost.
    QByteArray bytes;
    const ReadResult read = readFileBytes(file, kMaxTextFileSize, bytes);
    if (read != ReadResult::Ok && read != ReadResult::Missing)
        return false;
    IniDocument doc(cp1252::decode(bytes));
    doc.set(section, key, value);
    return writeTextFile(file, doc.text());
}

int iniNumber(QStringView value)
{
    // Leading digits with an optional sign, as a number read from text.
    const QStringView t = value.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negative = t[i] == u'-';
        ++i;
    }
    qint64 n = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        n = n * 10 + (t[i].unicode() - u'0');
        if (n > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -n : n);
}

} // namespace velto
