/*
 * Finds the values of a fixed set of tags in one walk over a UTF-16 text, and turns such values
 * into numbers. A TagReader hashes its names into a small table when built; read() then goes from
 * one "<" to the next, looks up the name behind it, notes where its markers lie, and cuts the
 * values out after the walk. readFrame() does this with one shared reader for the frame tags. The
 * results are views into the caller's text, so no characters are copied and the text must outlive
 * them.
 */
#include "framereader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <charconv>
#include <cmath>
#include <cstring>

namespace velto {

namespace {

// The constructor asserts the same set for its names, so ending a name at any other character in
// read() cannot cut a known one short.
constexpr bool isNameChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

constexpr quint32 mix(quint32 h, char16_t c)
{
    return h * 31u + c;
}

// Folds the higher bits into the lowest byte, which picks one of 256 slots. For "HP" the hash is
// 72 * 31 + 80 = 2312 (0x908), and 0x08 ^ 0x09 gives slot 1.
constexpr int slotOf(quint32 h)
{
    return int((h ^ (h >> 8) ^ (h >> 16)) & 0xFF);
}

// The next "<" at or after p, or end.
inline const char16_t* nextMarker(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(short(u'<'));
    // Only whole blocks of eight characters are loaded, so nothing past end is read; the plain
    // loop below takes the rest.
    for (; end - p >= 8; p += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi16(chars, wanted));
        // The mask has two bits per character, hence the halving: a first hit at character 3 sets
        // bits 6 and 7, the lowest is 6, and 6 >> 1 is 3.
        if (hits)
            return p + (__builtin_ctz(unsigned(hits)) >> 1);
    }
#endif
    while (p < end && *p != u'<')
        ++p;
    return p;
}

// Where the markers of one tag were met while walking the text.
struct Marks {
    qsizetype openEnd = -1;    // just past the first opening tag
    qsizetype firstClose = -1; // first closing tag before any opening tag
    qsizetype closeAfter = -1; // first closing tag after the opening tag
};

} // namespace

// The characters are copied, so names need only live during the call. They must be distinct:
// find() stops at the first match, and a second copy would read as empty.
TagReader::TagReader(const char* const* names, qsizetype count)
{
    m_table.fill(-1);
    m_firstChars.fill(false);
    for (qsizetype k = 0; k < count; ++k) {
        const char* n = names[k];
        Name name;
        quint32 h = 0;
        const qsizetype length = qsizetype(std::strlen(n));
        Q_ASSERT(length > 0 && length < qsizetype(name.chars.size()));
        for (qsizetype i = 0; i < length; ++i) {
            Q_ASSERT(isNameChar(char16_t(n[i])));
            name.chars[std::size_t(i)] = char16_t(n[i]);
            h = mix(h, char16_t(n[i]));
        }
        name.length = length;
        m_longest = qMax(m_longest, length);
        m_firstChars[std::size_t(n[0])] = true;
        int slot = slotOf(h);
        // A taken slot sends the name on to the next one, wrapping from 255 to 0. find() has to
        // step in the same way or it would miss names that were moved.
        while (m_table[std::size_t(slot)] >= 0)
            slot = (slot + 1) & 0xFF;
        m_table[std::size_t(slot)] = qint8(m_names.size());
        m_names.append(name);
    }
    // The table keeps indexes as qint8 with negative meaning free, so they must stay below 128.
    // The limit also leaves free slots among the 256, and reaching one is what ends a failed
    // search in find().
    Q_ASSERT(m_names.size() < 128);
}

// hash must be built with mix() over the same characters, as the constructor does it.
int TagReader::find(quint32 hash, const char16_t* name, qsizetype length) const
{
    for (int slot = slotOf(hash);; slot = (slot + 1) & 0xFF) {
        const int index = m_table[std::size_t(slot)];
        if (index < 0)
            return -1;
        const Name& n = m_names[index];
        // Different names can meet in one run of slots, so length and characters decide, not the
        // hash.
        if (n.length != length)
            continue;
        qsizetype i = 0;
        while (i < length && n.chars[std::size_t(i)] == name[i])
            ++i;
        if (i == length)
            return index;
    }
}

// For "<MAP>1-1</MAP>" the opening marker sets openEnd to 5, the closing one sets closeAfter to 8,
// and sliced(5, 3) gives "1-1". Markers count at any depth, so a tag inside another tag's value is
// noted too.
void TagReader::read(QStringView text, QStringView* out) const
{
    QVarLengthArray<Marks, 64> marks(m_names.size());
    const char16_t* const s = text.utf16();
    const char16_t* const end = s + text.size();
    const char16_t* p = s;
    while ((p = nextMarker(p, end)) < end) {
        const char16_t* q = p + 1;
        const bool closing = q < end && *q == u'/';
        if (closing)
            ++q;
        // Most markers in a frame belong to list items; their first letter
        // already tells they are none of ours.
        if (q >= end || *q >= 128 || !m_firstChars[*q]) {
            p = q;
            continue;
        }
        const char16_t* const name = q;
        quint32 h = 0;
        // Takes at most one character more than the longest name, enough for the length test below
        // to refuse it without hashing a long run to its end.
        while (q < end && q - name <= m_longest && isNameChar(*q))
            h = mix(h, *q++);
        const qsizetype length = q - name;
        if (q >= end || *q != u'>' || length > m_longest) {
            // Not a whole marker; the next "<" may start at q.
            p = q;
            continue;
        }
        const int index = find(h, name, length);
        if (index >= 0) {
            Marks& m = marks[index];
            if (!closing) {
                // Only the first opening marker counts; a repeated tag does not move the value.
                if (m.openEnd < 0)
                    m.openEnd = q + 1 - s;
            } else if (m.openEnd < 0) {
                if (m.firstClose < 0)
                    m.firstClose = p - s;
            } else if (m.closeAfter < 0) {
                m.closeAfter = p - s;
            }
        }
        p = q + 1;
    }
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const Marks& m = marks[i];
        // An opening tag with no closing tag after it gives an empty view, even if a closing tag
        // stood before it: firstClose serves only when no opening tag was met. Each out[i] is
        // written, so nothing from an earlier read remains.
        if (m.openEnd >= 0)
            out[i] = m.closeAfter >= 0 ? text.sliced(m.openEnd, m.closeAfter - m.openEnd)
                                       : QStringView();
        else
            out[i] = m.firstClose >= 0 ? text.first(m.firstClose) : QStringView();
    }
}

bool containsText(QStringView text, QStringView part)
{
    // The empty text contains nothing, not even an empty part, so this test must come before the
    // next one. forEachItem() therefore skips empty items whatever presence is.
    if (text.isEmpty())
        return false;
    if (part.isEmpty())
        return true;
    const char16_t* const h = text.utf16();
    const char16_t* const n = part.utf16();
    // Negative when part is longer than text, and then the loop does not run.
    const qsizetype last = text.size() - part.size();
    for (qsizetype i = 0; i <= last; ++i) {
        if (h[i] != n[0])
            continue;
        qsizetype k = 1;
        while (k < part.size() && h[i + k] == n[k])
            ++k;
        if (k == part.size())
            return true;
    }
    return false;
}

namespace {

constexpr const char* kFrameTagNames[] = {"MAP",
                                          "COMP",
                                          "FPS",
                                          "RAM",
                                          "PING",
                                          "WAVE",
                                          "CBS_D",
                                          "CBS_N",
                                          "MAPW",
                                          "MAPH",
                                          "CARGO",
                                          "CFG",
                                          "MAXCARGO",
                                          "DREWARDS",
                                          "HS",
                                          "ACTION",
                                          "SUBACTION",
                                          "SPEED",
                                          "UPGRADED_LASERS",
                                          "PET_X",
                                          "PET_Y",
                                          "EMERGENCYQUEST",
                                          "BOOSTERS",
                                          "BARRIERS_LIST",
                                          "EDGES_LIST",
                                          "CBS_X",
                                          "CBS_Y",
                                          "CBSTYPE",
                                          "CBS_MODULES",
                                          "BASEPOINTS_LIST",
                                          "HERO_X",
                                          "HERO_Y",
                                          "HERO_DX",
                                          "HERO_DY",
                                          "NPC_LIST",
                                          "HP",
                                          "SHD",
                                          "HPMAX",
                                          "SHDMAX",
                                          "TARGET_NAME",
                                          "TARGET_HP",
                                          "TARGET_HPMAX",
                                          "TARGET_SHD",
                                          "TARGET_SHDMAX",
                                          "TARGET_X",
                                          "TARGET_Y",
                                          "BOXES_LIST",
                                          "MEMORIZED_BOXES",
                                          "PATH",
                                          "BOOTY_LIST",
                                          "PALLADIUM_LIST",
                                          "PLUTUS_GENERATORS",
                                          "SHIPS_LIST",
                                          "GATES_LIST",
                                          "QUESTSINFO",
                                          "MINES",
                                          "RELAYS",
                                          "LOCATOR",
                                          "GROUP_MEMBERS",
                                          "PETHP",
                                          "PETMAXHP",
                                          "PETNAME",
                                          "RELOAD"};
// This checks the number of names only. Their order has to be kept equal to FrameTag by hand,
// since names and values are both indexed by the enum value.
static_assert(std::size(kFrameTagNames) == std::size_t(kFrameTagCount));

const TagReader& frameReader()
{
    // Built on the first call and kept, so the names are not hashed again for each frame.
    static const TagReader reader(kFrameTagNames, kFrameTagCount);
    return reader;
}

} // namespace

// FrameTag::Count is not a valid argument: it would index one past the names.
const char* frameTagName(FrameTag tag)
{
    return kFrameTagNames[std::size_t(tag)];
}

FrameTags readFrame(QStringView text)
{
    FrameTags tags;
    Q_ASSERT(frameReader().size() == kFrameTagCount);
    frameReader().read(text, tags.values.data());
    return tags;
}

// Tries plain digits first, then checks the whole syntax by hand before converting. The check is
// needed because from_chars alone would also accept words such as inf and nan.
std::optional<double> parseNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    const qsizetype mantissa = i;
    // Whole digits alone are the common case: add them up exactly.
    quint64 whole = 0;
    // Eighteen digits stay below 10^18 and cannot overflow 64 bits. A longer number leaves i short
    // of n and takes the slower way below, as does 12.5, where the loop ends at the point.
    while (i < n && text[i] >= u'0' && text[i] <= u'9' && i - mantissa < 18)
        whole = whole * 10 + (text[i++].unicode() - u'0');
    if (i == n && i > mantissa)
        return negative ? -double(whole) : double(whole);

    const auto digit = [&](qsizetype k) { return k < n && text[k] >= u'0' && text[k] <= u'9'; };
    i = mantissa;
    qsizetype digits = 0;
    for (; digit(i); ++i)
        ++digits;
    if (i < n && text[i] == u'.') {
        for (++i; digit(i); ++i)
            ++digits;
    }
    // A digit on either side of the point is enough: "5." and ".5" pass, "." and a lone sign do
    // not.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            ++i;
        const qsizetype expStart = i;
        while (digit(i))
            ++i;
        // An exponent mark needs digits after it: 1e5 passes, 1e and 1e+ do not.
        if (i == expStart)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    // Only ASCII is left between mantissa and n.
    QVarLengthArray<char, 64> ascii;
    // The copy starts after the sign, because from_chars takes no plus; a minus is applied to the
    // result instead.
    for (qsizetype k = mantissa; k < n; ++k)
        ascii.append(char(text[k].unicode()));
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // A value too large for a double, such as 1e999, comes back as an error and so counts as no
    // number.
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<qint32> parseWhole(QStringView text)
{
    const std::optional<double> v = parseNumber(text);
    if (!v)
        return std::nullopt;
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(*v);
    // The range is tested after rounding and before the cast, which is undefined for values that
    // do not fit: 2147483647.4 still passes, 2147483647.5 becomes 2147483648 and is refused.
    if (rounded < -2147483648.0 || rounded > 2147483647.0)
        return std::nullopt;
    return qint32(rounded);
}

} // namespace velto
