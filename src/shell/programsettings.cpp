/*
 * Reads and writes the tool's ini file, of which this code owns only the "settings" section. A
 * write builds that section anew from the values, then appends the other sections taken from the
 * file on disk. Text is handled line by line, so foreign keys survive without being understood
 * here.
 */
#include "programsettings.h"

#include "text/cp1252.h"
#include "text/files.h"
#include "text/ini.h"

#include <QStringList>

namespace velto {

ProgramSettingsValues readProgramSettings(const QString& file, QString* error)
{
    QByteArray bytes;
    const ReadResult read = readFileBytes(file, kMaxSmallFileSize, bytes);
    // A missing file is not reported, since that is the normal state before the first save.
    if (error && read != ReadResult::Ok && read != ReadResult::Missing)
        *error = readFailureText(read, file);
    const IniDocument doc(cp1252::decode(bytes));
    ProgramSettingsValues v;
    v.taskMode = iniNumber(doc.value(u"settings", u"UseTaskSystem")) == 1;
    v.defaultProfile = doc.value(u"settings", u"DefaultBotProfile");
    v.portalLanguage = doc.value(u"settings", u"LoginPortalLanguage");
    v.kaiserBackpage = iniNumber(doc.value(u"settings", u"UseKaiserBrowser_backpage")) == 1;
    return v;
}

QString programSettingsText(const ProgramSettingsValues& v)
{
    QStringList lines;
    lines << QStringLiteral("[settings]");
    lines << (v.taskMode ? QStringLiteral("UseTaskSystem=1") : QStringLiteral("UseTaskSystem=0"));
    // This key's place depends on its value: before the language line when on, after it when off.
    if (v.kaiserBackpage)
        lines << QStringLiteral("UseKaiserBrowser_backpage=1");
    lines << QStringLiteral("LoginPortalLanguage=") + v.portalLanguage;
    if (!v.kaiserBackpage)
        lines << QStringLiteral("UseKaiserBrowser_backpage=0");
    lines << QStringLiteral("DefaultBotProfile=") + v.defaultProfile;
    return lines.join(QStringLiteral("\r\n"));
}

namespace {
// The lines of every section but "settings" as they stand in the file, headers
// included: the map view switches and the notification switches live there.
QString otherSectionsOf(const QString& fileText)
{
    QStringList lines = fileText.split(u'\n');
    for (QString& line : lines) {
        // Splitting at LF leaves the CR of a CR LF file on each line; kept, it would be doubled by
        // the join below.
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    QStringList kept;
    // Lines before the first section header belong to no section and are dropped.
    bool inside = false;
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        if (t.startsWith(u'[') && t.contains(u']')) {
            // "[ Settings ]" yields "Settings", which matches whatever its case, so that section
            // is left out and does not appear twice after a write.
            const QString name = t.mid(1, t.indexOf(u']') - 1).trimmed();
            inside = name.compare(u"settings", Qt::CaseInsensitive) != 0;
        }
        if (inside && !t.isEmpty())
            kept << line;
    }
    return kept.join(QStringLiteral("\r\n"));
}
} // namespace

bool writeProgramSettings(const QString& file, const ProgramSettingsValues& values,
                          bool settingsWindowVisible)
{
    // Checked before anything is read or written, so a refusal leaves the file as it was.
    if (settingsWindowVisible && values.defaultProfile.isEmpty())
        return false;
    QString text = programSettingsText(values);
    // The old text has to be read before the write below replaces it, or the other sections would
    // be lost.
    const QString others = otherSectionsOf(readTextFile(file));
    if (!others.isEmpty())
        text += QStringLiteral("\r\n") + others;
    return writeTextFile(file, text);
}

} // namespace velto
