/*
 * Turns groups of settings controls into one text and back. gateListValue and resourceListValue
 * read boxes or row selection from the store and join the pieces in table order; applyGateList and
 * applyResourceList go the other way, setting each box or row by whether its word occurs in the
 * text. Both directions of a pair walk the same table, which keeps them in step. The map names and
 * the counter step stand apart from this.
 */
#include "general_values.h"

#include "settings/settingsstore.h"
#include "text/text.h"

namespace velto {

namespace {
constexpr auto kResources = u"frmSettings.list_Resources_collect";
}

const QStringList& supportedMapNames()
{
    static const QStringList maps{"1-1", "1-2", "1-3", "1-4", "1-5",   "1-6",  "1-7",  "1-8",
                                  "2-1", "2-2", "2-3", "2-4", "2-5",   "2-6",  "2-7",  "2-8",
                                  "3-1", "3-2", "3-3", "3-4", "3-5",   "3-6",  "3-7",  "3-8",
                                  "4-1", "4-2", "4-3", "4-5", "4-4",   "1-BL", "2-BL", "3-BL",
                                  "5-1", "5-2", "5-3", "5-4", "ESCORT"};
    return maps;
}

const QList<GateCode>& gateCodes()
{
    // Only the first piece opens with a bar: ABG and DELTA give "|ABG|DELTA|", DELTA alone gives
    // "DELTA|".
    static const QList<GateCode> codes{
        {"GG_ABGOption", "|ABG|", "ABG"},
        {"GG_ZetaOption", "ZETA|", "ZETA"},
        {"GG_EpsilonOption", "EPSILON|", "EPSILON"},
        {"GG_DeltaOption", "DELTA|", "DELTA"},
        {"GG_LambdaOption", "LAMBDA|", "LAMBDA"},
        {"GG_KappaOption", "KAPPA|", "KAPPA"},
        {"GG_KronosOption", "KRONOS|", "KRONOS"},
        {"GG_HadesOption", "HADES|", "HADES"},
        {"GG_LoWOption", "LoW|", "LoW"},
        {"GG_EternalOption", "ETERNAL BL|", "ETERNAL BL"},
        {"GG_GoPOption", "GoP|", "GoP"},
        {"GG_ToTOption", "TRIAL OF TERROR|", "TRIAL OF TERROR"},
        {"GG_QZOption", "QZ|", "QZ"},
    };
    return codes;
}

QString gateListValue(const SettingsStore& store)
{
    QString value;
    for (const GateCode& g : gateCodes()) {
        if (store.isOn(QStringLiteral("frmSettings.") + g.box))
            value += g.piece;
    }
    return value;
}

void applyGateList(SettingsStore& store, QStringView value)
{
    for (const GateCode& g : gateCodes())
        store.setOn(QStringLiteral("frmSettings.") + g.box, textContains(value, g.word));
}

const QStringList& resourceMarkers()
{
    static const QStringList markers{"<PALLADIUM>", "<MOCOSUM>",      "<SCRAP>",
                                     "<PLASMIDE>",  "<PRISMATIUM>",   "<CHROMIN>",
                                     "<AURUS>",     "<HYBRID ALLOY>", "<BIFENON>"};
    return markers;
}

QString resourceListValue(const SettingsStore& store)
{
    QString value;
    for (int i = 0; i < resourceMarkers().size(); ++i) {
        if (store.rowSelected(kResources, i))
            value += resourceMarkers()[i];
    }
    return value;
}

void applyResourceList(SettingsStore& store, QStringView value)
{
    // A row's index is its marker's index, so the list's rows must keep the order of
    // resourceMarkers().
    for (int i = 0; i < resourceMarkers().size(); ++i)
        store.setRowSelected(kResources, i, textContains(value, resourceMarkers()[i]));
}

std::optional<QString> stepCounter(QStringView text, int delta)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const double stepped = n + delta;
    // "2" stepped by -1 gives "1"; "0" stepped by -1 is held at "0".
    return QString::number(stepped < 0 ? 0 : stepped);
}

} // namespace velto
