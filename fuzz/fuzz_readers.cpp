// The readers of outside data. VELTO_FUZZ_READER=0..7 picks one, so each can be
// given its own time and corpus; without it the first byte chooses. Each must
// take any text; some must also agree with themselves on a round trip. The bytes
// are decoded as the files are: in the single-byte page, or as UTF-8 after the
// UTF-8 mark where a translation file may carry it.
#include "l10n/translations.h"
#include "link/launch.h"
#include "minimap/zones.h"
#include "settings/forms/extra_rows.h"
#include "settings/forms/gates_rows.h"
#include "settings/forms/general_rows.h"
#include "text/cp1252.h"
#include "text/ini.h"
#include "text/lists.h"

#include <cstdint>
#include <cstdlib>

using namespace velto;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

int chosenReader()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VELTO_FUZZ_READER", &ok);
    return ok && n >= 0 && n < 8 ? n : -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int chosen = chosenReader();
    if (chosen < 0 && size < 1)
        return 0;
    const int which = chosen >= 0 ? chosen : data[0] % 8;
    const qsizetype skip = chosen >= 0 ? 0 : 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + skip, qsizetype(size) - skip);
    const QString text = which == 6 && bytes.startsWith("\xEF\xBB\xBF")
                             ? QString::fromUtf8(bytes.mid(3))
                             : cp1252::decode(bytes);
    switch (which) {
    case 0: { // INI: what it reads, it writes back and reads the same
        IniDocument doc(text);
        const QString first = doc.value(u"settings", u"Key");
        doc.set(u"settings", u"Key", u"value");
        check(IniDocument(doc.text()).value(u"settings", u"Key") == u"value");
        (void)first;
        break;
    }
    case 1: { // list text: a list read back from its own text is the same list
        ListModel list;
        if (textToList(text, list)) {
            ListModel again;
            check(textToList(listToText(list), again));
            check(again.rows() == list.rows());
        }
        break;
    }
    case 2: { // NPC and event rows
        (void)readNpcField(text, u"Distance");
        (void)withNpcField(text, u"Ammo", u"x-2");
        (void)readEventRow(text);
        (void)readTimedKeyRow(text);
        (void)readTaskRow(text);
        break;
    }
    case 3: { // gate, booster and lock rows
        (void)readGateRow(text);
        (void)setGateField(text, u"Distance", u"600");
        (void)readBoosterRow(text);
        (void)setBoosterPriority(text, u"3");
        (void)readLockRow(text);
        break;
    }
    case 4: { // craft and quest rows, hangar lists
        (void)parseCraftRow(text);
        const QStringList lines = questCatalogueLines(text);
        (void)questNamesForLevel(lines, u"3");
        (void)questIdNamed(lines, u"Hunt");
        (void)hangarNames(text);
        break;
    }
    case 5: { // the pid file: a number or nothing, never 0 or less
        const qint64 pid = pidFromText(text);
        check(pid >= 0);
        break;
    }
    case 6: { // translations
        const Translation t = Translation::fromText(text);
        MessageTexts texts;
        t.applyMessageTexts(texts);
        check(!texts.clientUpdateText.isEmpty());
        break;
    }
    case 7: { // zone files: what is read is written and read the same
        const ZoneTexts zones = parseZoneFile(text);
        const QList<ZoneRect> avoided = readZoneItems(zones.avoided);
        const ZoneTexts again = parseZoneFile(zoneFileText(zones));
        check(readZoneItems(again.avoided) == avoided);
        break;
    }
    }
    return 0;
}
