#pragma once
// The tagged sections that follow a profile's settings block: one list per section,
// kept as its body text between a load and a save.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace velto {

class SettingsStore;

struct SectionDef {
    QString tag;       // upper case, e.g. "NPC_SETTINGS_2"
    QString listField; // the list filled from the body on load ("form.control")
};

// The 21 sections in file order.
const QList<SectionDef>& sectionTable();
const SectionDef* findSection(QStringView tag);
// The order in which a load reads the bodies (it has no effect on the result).
const QStringList& sectionReadOrder();
// The order in which a load fills the lists, the war tool's lock list excepted.
const QStringList& sectionFillOrder();

inline constexpr QStringView kLockSectionTag = u"AUTOLOCKNPC_SETTINGS";
inline constexpr QStringView kQuestSectionTag = u"QUESTDO_SETTINGS";
// The list that holds the name of each quest row, parallel to the quest list.
inline constexpr QStringView kQuestNamesField = u"frmQuests.ListToDo_user";

// Stores a list's rows as the body of a section (the list text), at the moments a
// window hands its list to the profile.
class SectionBodies;
void storeListBody(SectionBodies& sections, const SettingsStore& store, QStringView tag,
                   QStringView listField);

// CR LF, "<tag>", body, "</tag>", CR LF.
QString sectionEnvelope(QStringView tag, QStringView body);

// The text with every section's opening and closing tag taken out. A section is
// found by its first tag in the file, so a tag inside a value or a body (typed, or
// read from a damaged file) would make the saved profile load as another one.
QString withoutSectionTags(QString text);

// The quest name of every row longer than one character of a quest body, in order.
QStringList questNames(QStringView questBody);

class SectionBodies {
public:
    SectionBodies();

    // Empty for a tag that is no section.
    QString body(QStringView tag) const;
    // Ignored for a tag that is no section.
    void setBody(QStringView tag, const QString& body);
    void clear();

    // Every section in file order, each in its envelope.
    QString toText() const;
    // Sets every body to the text between its tags in a profile's text.
    void readFrom(QStringView profileText);

    bool operator==(const SectionBodies& o) const { return m_bodies == o.m_bodies; }

private:
    QHash<QString, QString> m_bodies;
};

} // namespace velto
