/*
 * Holds the sections of a profile as plain body text and converts them to file text and back.
 * SectionBodies keeps one string per tag of sectionTable: readFrom fills them from a profile's
 * text, and toText writes them out in table order. A window's list enters through storeListBody,
 * which replaces one body. Tags inside a body are taken out only in toText, so body() may still
 * return them.
 */
#include "sections.h"

#include "settings/settingsstore.h"
#include "text/lists.h"
#include "text/text.h"

namespace velto {

// Built on the first call and unchanged afterwards, so references and pointers into it stay good
// until the program ends. A tag added here also needs a place in sectionReadOrder, or readFrom
// would leave that body as it was.
const QList<SectionDef>& sectionTable()
{
    static const QList<SectionDef> table = {
        {QStringLiteral("EVENTS"), QStringLiteral("frmWarToolSettings.ListEvents")},
        {QStringLiteral("TIMED_KEYS"), QStringLiteral("frmSettings.ListTimedKeys")},
        {QStringLiteral("NPC_SETTINGS_2"), QStringLiteral("frmSettings_Npc.list_npc_details")},
        {QStringLiteral("ASSEMBLY_SETTINGS"), QStringLiteral("frmAssembly.ListCraftItemList")},
        {QStringLiteral("LOW_SETTINGS_2"), QStringLiteral("frmGG_LoW_Settings.list_npc_details")},
        {QStringLiteral("DISPATCH"), QStringLiteral("frmDispatch.ListRetrievers")},
        {QStringLiteral("ETERNAL_SETTINGS2"),
         QStringLiteral("frmGG_EternalBL_Settings.list_npc_details")},
        {QStringLiteral("GOP_SETTINGS"), QStringLiteral("frmGG_GoP_Settings.list_npc_details")},
        {QStringLiteral("QUESTDO_SETTINGS"), QStringLiteral("frmQuests.ListToDo")},
        {QStringLiteral("ETERNAL_BOOSTERS_SETTINGS"),
         QStringLiteral("frmGG_EternalBL_Settings.ListEternalBoosters")},
        {QStringLiteral("DELTA_SETTINGS"), QStringLiteral("frmGG_Delta_Settings.list_npc_details")},
        {QStringLiteral("ZETA_SETTINGS"), QStringLiteral("frmGG_Z_Settings.list_npc_details")},
        {QStringLiteral("KAPPA_SETTINGS"), QStringLiteral("frmGG_Kappa_Settings.list_npc_details")},
        {QStringLiteral("ABG_SETTINGS"), QStringLiteral("frmGG_ABG_Settings.list_npc_details")},
        {QStringLiteral("HADES_SETTINGS"), QStringLiteral("frmGG_HadesSettings.list_npc_details")},
        {QStringLiteral("LAMBDA_SETTINGS"),
         QStringLiteral("frmGG_Lambda_Settings.list_npc_details")},
        {QStringLiteral("KRONOS_SETTINGS"),
         QStringLiteral("frmGG_Kronos_Settings.list_npc_details")},
        {QStringLiteral("AUTOLOCKNPC_SETTINGS"),
         QStringLiteral("frmWarToolSettings.list_npc_details")},
        {QStringLiteral("EPSILON_SETTINGS"),
         QStringLiteral("frmGG_Epsilon_Settings.list_npc_details")},
        {QStringLiteral("QZ_SETTINGS"), QStringLiteral("frmGG_QZ_Settings.list_npc_details")},
        {QStringLiteral("TOT_SETTINGS"), QStringLiteral("frmGG_ToT_Settings.list_npc_details")},
    };
    return table;
}

// The match is exact, case included. nullptr means that no row has the tag, so test the result
// before use.
const SectionDef* findSection(QStringView tag)
{
    for (const SectionDef& s : sectionTable()) {
        if (s.tag == tag)
            return &s;
    }
    return nullptr;
}

const QStringList& sectionReadOrder()
{
    static const QStringList order = {
        QStringLiteral("NPC_SETTINGS_2"),
        QStringLiteral("ASSEMBLY_SETTINGS"),
        QStringLiteral("EVENTS"),
        QStringLiteral("TIMED_KEYS"),
        QStringLiteral("DISPATCH"),
        QStringLiteral("LOW_SETTINGS_2"),
        QStringLiteral("ETERNAL_SETTINGS2"),
        QStringLiteral("GOP_SETTINGS"),
        QStringLiteral("QUESTDO_SETTINGS"),
        QStringLiteral("ETERNAL_BOOSTERS_SETTINGS"),
        QStringLiteral("DELTA_SETTINGS"),
        QStringLiteral("KAPPA_SETTINGS"),
        QStringLiteral("ABG_SETTINGS"),
        QStringLiteral("HADES_SETTINGS"),
        QStringLiteral("ZETA_SETTINGS"),
        QStringLiteral("EPSILON_SETTINGS"),
        QStringLiteral("TOT_SETTINGS"),
        QStringLiteral("QZ_SETTINGS"),
        QStringLiteral("LAMBDA_SETTINGS"),
        QStringLiteral("KRONOS_SETTINGS"),
        QStringLiteral("AUTOLOCKNPC_SETTINGS"),
    };
    return order;
}

const QStringList& sectionFillOrder()
{
    static const QStringList order = {
        QStringLiteral("ASSEMBLY_SETTINGS"),
        QStringLiteral("NPC_SETTINGS_2"),
        QStringLiteral("QUESTDO_SETTINGS"),
        QStringLiteral("LOW_SETTINGS_2"),
        QStringLiteral("ETERNAL_SETTINGS2"),
        QStringLiteral("GOP_SETTINGS"),
        QStringLiteral("ETERNAL_BOOSTERS_SETTINGS"),
        QStringLiteral("EVENTS"),
        QStringLiteral("TIMED_KEYS"),
        QStringLiteral("DELTA_SETTINGS"),
        QStringLiteral("ZETA_SETTINGS"),
        QStringLiteral("KAPPA_SETTINGS"),
        QStringLiteral("ABG_SETTINGS"),
        QStringLiteral("HADES_SETTINGS"),
        QStringLiteral("LAMBDA_SETTINGS"),
        QStringLiteral("KRONOS_SETTINGS"),
        QStringLiteral("QZ_SETTINGS"),
        QStringLiteral("TOT_SETTINGS"),
        QStringLiteral("DISPATCH"),
        QStringLiteral("EPSILON_SETTINGS"),
    };
    return order;
}

QString sectionEnvelope(QStringView tag, QStringView body)
{
    QString out;
    // The 9 counts the fixed characters: 3 before the first tag, 1 after it, 2 before the second
    // and 3 at the end. EVENTS with an empty body takes 2 * 6 + 9 = 21.
    out.reserve(body.size() + 2 * tag.size() + 9);
    out += u"\r\n<";
    out += tag;
    out += u'>';
    out += body;
    out += u"</";
    out += tag;
    out += u">\r\n";
    return out;
}

QString withoutSectionTags(QString text)
{
    if (!text.contains(u'<'))
        return text;
    // Again until none is left: taking one out may join the halves of another.
    for (bool found = true; found;) {
        // With "<EVE<EVENTS>NTS>" the first pass leaves "<EVENTS>", the second removes that, and
        // the third finds nothing and ends the loop. It must end, since a pass that asks for
        // another has shortened the text.
        found = false;
        for (const SectionDef& s : sectionTable()) {
            for (const QString& tag : {u'<' + s.tag + u'>', QStringLiteral("</") + s.tag + u'>'}) {
                if (text.contains(tag)) {
                    text.remove(tag);
                    found = true;
                }
            }
        }
    }
    return text;
}

QStringList questNames(QStringView questBody)
{
    // One entry for each row that splitParts returns, whatever its name is, so positions match the
    // rows.
    QStringList names;
    const QStringList rows = splitParts(questBody, u"\r\n");
    names.reserve(rows.size());
    for (const QString& row : rows)
        names.append(bracketValue(row, u"name"));
    return names;
}

SectionBodies::SectionBodies()
{
    clear();
}

QString SectionBodies::body(QStringView tag) const
{
    return m_bodies.value(tag.toString());
}

void SectionBodies::setBody(QStringView tag, const QString& body)
{
    // A lookup and not operator[], which would insert an unknown tag and break the fixed set of
    // keys.
    auto it = m_bodies.find(tag.toString());
    if (it != m_bodies.end())
        *it = body;
}

// Empties the bodies but puts each tag back, so the keys are the same in every object. setBody
// relies on that, and operator== then comes down to comparing bodies.
void SectionBodies::clear()
{
    m_bodies.clear();
    for (const SectionDef& s : sectionTable())
        m_bodies.insert(s.tag, QString());
}

QString SectionBodies::toText() const
{
    QString out;
    // Walks the table and not the hash, whose order is undefined, so equal bodies give equal text.
    for (const SectionDef& s : sectionTable())
        out += sectionEnvelope(s.tag, withoutSectionTags(m_bodies.value(s.tag)));
    return out;
}

// Each tag is looked up in the whole text by itself, so no body depends on one read before it.
void SectionBodies::readFrom(QStringView profileText)
{
    for (const QString& tag : sectionReadOrder())
        setBody(tag, tagValue(profileText, tag));
}

// Takes the list as it is now; later edits reach the section only through another call. The text
// is dropped when the tag is no section.
void storeListBody(SectionBodies& sections, const SettingsStore& store, QStringView tag,
                   QStringView listField)
{
    sections.setBody(tag, listToText(store.list(listField)));
}

} // namespace velto
