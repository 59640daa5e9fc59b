// The one-pass reader must give what tagValue gives, on any text; the number
// and quest readers must take any text.
#include "minimap/renderer.h"
#include "status/framereader.h"
#include "text/text.h"

#include <cstdint>
#include <cstdlib>

using namespace velto;

namespace {

void check(bool same)
{
    if (!same)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Odd inputs as UTF-8, even ones as raw UTF-16, so every code unit turns up.
    QString text;
    if (size % 2 == 0)
        text = QString(reinterpret_cast<const QChar*>(data), qsizetype(size / 2));
    else
        text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    const FrameTags tags = readFrame(text);
    for (int i = 0; i < kFrameTagCount; ++i) {
        const auto tag = FrameTag(i);
        check(tags[tag] == tagValueView(text, QString::fromLatin1(frameTagName(tag))));
    }

    static const TagReader fields{"TYPE", "X", "Y", "X1", "NAME", "ASSET"};
    static const char16_t* const names[] = {u"TYPE", u"X", u"Y", u"X1", u"NAME", u"ASSET"};
    forEachItem(tags[FrameTag::NPC_LIST], u"TYPE", [&](QStringView item) {
        QStringView out[6];
        fields.read(item, out);
        for (int k = 0; k < 6; ++k)
            check(out[k] == tagValueView(item, names[k]));
    });
    QStringView whole[6];
    fields.read(text, whole);
    for (int k = 0; k < 6; ++k)
        check(whole[k] == tagValueView(text, names[k]));

    if (const std::optional<double> v = parseNumber(text))
        check(*v == *v);
    (void)parseWhole(tags[FrameTag::GROUP_MEMBERS]);
    (void)formatNumberPattern(text);
    const QuestsInfo quests = parseQuestsInfo(text);
    (void)questTreeNodes(quests);
    return 0;
}
