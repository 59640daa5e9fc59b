/*
 * Finds, cuts out and replaces marked pieces of text, and adds a few checks and generators for
 * short strings. Tag and bracket lookups build their two markers and pass them to textBetweenView,
 * which searches through findText. The view functions return a window into the caller's text,
 * valid only as long as that text; their QString twins copy it.
 */
#include "text.h"

#include "cp1252.h"

#include <QRandomGenerator>
#include <QVarLengthArray>

namespace velto {

qsizetype findText(QStringView text, QStringView part, qsizetype from)
{
    // A start at or past the end finds nothing, not even an empty part. replaceAll relies on this
    // after a match that ends the text.
    if (text.isEmpty() || from >= text.size())
        return -1;
    if (part.isEmpty())
        return from;
    return text.indexOf(part, from);
}

bool textContains(QStringView text, QStringView part)
{
    return findText(text, part) >= 0;
}

QString replaceAll(QStringView text, QStringView find, QStringView replacement)
{
    if (find.isEmpty())
        return text.toString();
    QString out;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype hit = findText(text, find, pos);
        if (hit < 0)
            break;
        if (out.isNull())
            out.reserve(text.size());
        out.append(text.mid(pos, hit - pos));
        out.append(replacement);
        // The search goes on behind the match, so inserted text is never searched again: "aaa"
        // with "aa" replaced by "a" gives "aa".
        pos = hit + find.size();
    }
    // Each match moves pos by at least one character, so 0 means there was none.
    if (pos == 0)
        return text.toString();
    out.append(text.mid(pos));
    return out;
}

QStringView textBetweenView(QStringView text, QStringView startMarker, QStringView endMarker)
{
    QStringView rest = text;
    const qsizetype start = findText(text, startMarker);
    if (start >= 0)
        rest = text.mid(start + startMarker.size());
    const qsizetype end = findText(rest, endMarker);
    // A missing end marker and an empty value both come back empty; a caller cannot tell them
    // apart by the length.
    if (end < 0)
        return {};
    return rest.left(end);
}

QString textBetween(QStringView text, QStringView startMarker, QStringView endMarker)
{
    return textBetweenView(text, startMarker, endMarker).toString();
}

namespace {
// Markers are short; build them on the stack so a lookup allocates nothing.
using Marker = QVarLengthArray<QChar, 64>;

void makeMarker(Marker& m, QStringView open, QStringView name, QStringView close)
{
    m.clear();
    m.append(open.data(), open.size());
    m.append(name.data(), name.size());
    m.append(close.data(), close.size());
}

QStringView view(const Marker& m)
{
    return QStringView(m.constData(), m.size());
}
} // namespace

QStringView tagValueView(QStringView text, QStringView tag)
{
    Marker open, close;
    makeMarker(open, u"<", tag, u">");
    makeMarker(close, u"</", tag, u">");
    // The markers die on return, but the result points into text, not into them.
    return textBetweenView(text, view(open), view(close));
}

QString tagValue(QStringView text, QStringView tag)
{
    return tagValueView(text, tag).toString();
}

QStringView bracketValueView(QStringView text, QStringView key)
{
    Marker open;
    makeMarker(open, u"[", key, u":");
    return textBetweenView(text, view(open), u"]");
}

QString bracketValue(QStringView text, QStringView key)
{
    return bracketValueView(text, key).toString();
}

QString bracketField(QStringView key, QStringView value)
{
    QString out;
    // The 3 extra characters are the two brackets and the colon. On reading back, the first "]"
    // after the key ends the value.
    out.reserve(key.size() + value.size() + 3);
    out += u'[';
    out += key;
    out += u':';
    out += value;
    out += u']';
    return out;
}

namespace {
// One generator for the whole process, seeded once from the system's entropy:
// calls in quick succession never replay the same sequence.
QString randomFrom(QStringView alphabet, qint16 count)
{
    QString out;
    if (count <= 0)
        return out;
    out.reserve(count);
    auto* gen = QRandomGenerator::global();
    for (qint16 i = 0; i < count; ++i) {
        const double r = gen->generateDouble(); // 0 <= r < 1
        // The cast rounds down: with ten digits, 0.37 gives 3.7 and so index 3. The alphabet must
        // not be empty.
        auto index = static_cast<qsizetype>(r * double(alphabet.size()));
        if (index >= alphabet.size())
            index = alphabet.size() - 1;
        out += alphabet[index];
    }
    return out;
}
} // namespace

QString randomDigits(qint16 count)
{
    return randomFrom(u"0123456789", count);
}

QString randomAlphanumeric(qint16 count)
{
    return randomFrom(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", count);
}

bool isWholeNumberIn(QStringView text, int low, int high)
{
    // Nine digits reach at most 999999999, which fits an int, so toInt below cannot overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    const int n = text.toInt();
    return n >= low && n <= high;
}

QString upperCaseInPage(QStringView text)
{
    QString out = text.toString();
    // Each letter is replaced by exactly one, so the length never changes.
    for (QChar& c : out) {
        const QChar upper = c.toUpper();
        if (upper != c && cp1252::canEncode(QStringView(&upper, 1)))
            c = upper;
    }
    return out;
}

} // namespace velto
