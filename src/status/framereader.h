#pragma once
// Reading a status frame in one pass. Every value is exactly what tagValue would
// give for its tag (first opening tag, first closing tag after it; without an
// opening tag, from the start of the text to the first closing tag), but the text
// is walked once for all tags instead of once per tag.

#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <initializer_list>
#include <optional>

namespace velto {

// A fixed set of tag names, read together from one text.
class TagReader {
public:
    // Names may hold only A-Z, a-z, 0-9 and "_", as tag names do.
    TagReader(const char* const* names, qsizetype count);
    TagReader(std::initializer_list<const char*> names)
        : TagReader(names.begin(), qsizetype(names.size()))
    {}

    qsizetype size() const { return m_names.size(); }
    // out[i] becomes tagValue(text, name i); out must hold size() views.
    void read(QStringView text, QStringView* out) const;

private:
    int find(quint32 hash, const char16_t* name, qsizetype length) const;

    struct Name {
        std::array<char16_t, 32> chars{};
        qsizetype length = 0;
    };
    QVarLengthArray<Name, 64> m_names;
    std::array<qint8, 256> m_table{}; // hash slot -> name index, -1 free
    std::array<bool, 128> m_firstChars{};
    qsizetype m_longest = 0;
};

// The tags of a status frame the tool reads. The first nineteen are the
// SessionStatus values, in their order.
// clang-format off
enum class FrameTag : int {
    MAP, COMP, FPS, RAM, PING, WAVE, CBS_D, CBS_N, MAPW, MAPH, CARGO, CFG, MAXCARGO,
    DREWARDS, HS, ACTION, SUBACTION, SPEED, UPGRADED_LASERS,
    PET_X, PET_Y, EMERGENCYQUEST, BOOSTERS, BARRIERS_LIST, EDGES_LIST, CBS_X, CBS_Y,
    CBSTYPE, CBS_MODULES, BASEPOINTS_LIST, HERO_X, HERO_Y, HERO_DX, HERO_DY, NPC_LIST,
    HP, SHD, HPMAX, SHDMAX, TARGET_NAME, TARGET_HP, TARGET_HPMAX, TARGET_SHD,
    TARGET_SHDMAX, TARGET_X, TARGET_Y, BOXES_LIST, MEMORIZED_BOXES, PATH, BOOTY_LIST,
    PALLADIUM_LIST, PLUTUS_GENERATORS, SHIPS_LIST, GATES_LIST, QUESTSINFO, MINES, RELAYS,
    LOCATOR, GROUP_MEMBERS, PETHP, PETMAXHP, PETNAME, RELOAD,
    Count
};
// clang-format on
inline constexpr int kFrameTagCount = int(FrameTag::Count);

const char* frameTagName(FrameTag tag);

// The values of one frame: views into the text, valid while it lives.
struct FrameTags {
    std::array<QStringView, kFrameTagCount> values{};
    QStringView operator[](FrameTag tag) const { return values[std::size_t(tag)]; }
};

FrameTags readFrame(QStringView text);

// textContains, as a plain scan: list items are short and usually hold the
// text near their start.
bool containsText(QStringView text, QStringView part);

// The items of a list value ("|" between them) that pass the presence test:
// an item counts when it contains presence. f(QStringView item) runs for each.
template <typename F> void forEachItem(QStringView list, QStringView presence, F&& f)
{
    qsizetype start = 0;
    while (start <= list.size()) {
        qsizetype end = list.indexOf(u'|', start);
        if (end < 0)
            end = list.size();
        const QStringView item = list.sliced(start, end - start);
        if (containsText(item, presence))
            f(item);
        start = end + 1;
    }
}

// The fields of list items, read in one pass per item.
template <std::size_t N> struct ItemFields {
    std::array<QStringView, N> v{};
    QStringView operator[](std::size_t i) const { return v[i]; }
};

template <std::size_t N> ItemFields<N> readItem(const TagReader& reader, QStringView item)
{
    ItemFields<N> out;
    Q_ASSERT(reader.size() == qsizetype(N));
    reader.read(item, out.v.data());
    return out;
}

// Numbers in frames are decimal texts: an optional sign, digits with an optional
// fraction and exponent, blanks around allowed. Anything else, the empty text and
// values beyond the double range are not numbers.
std::optional<double> parseNumber(QStringView text);
// A number converted to a whole number (nearest, halves to even); not one when
// it does not fit 32 bits.
std::optional<qint32> parseWhole(QStringView text);

} // namespace velto
