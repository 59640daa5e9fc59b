/*
 * Saves the settings store as profile text and loads such text back into it. Saving turns the
 * store into one string, a settings block followed by the section bodies, writes it to disk and
 * then notifies the engine. Loading splits the text into section bodies, then fills the store in a
 * fixed order: lock list, first key group, section lists, second key group. Both directions share
 * the store and section bodies held in the context, and both can set its applied flag.
 */
#include "profile.h"

#include "keytable.h"
#include "platform/prompter.h"
#include "sections.h"
#include "settings/settingsstore.h"
#include "text/cp1252.h"
#include "text/files.h"
#include "text/ini.h"
#include "text/lists.h"
#include "text/text.h"

#include <QFile>

namespace velto {

namespace {

QString clientSelectionFile(const ProfileContext& c)
{
    return c.dataFolder + QStringLiteral("/Templates/client_selection.dat");
}

void markApplied(const ProfileContext& c)
{
    if (c.profileApplied)
        *c.profileApplied = true;
}

// The order matters: the applied flag and the client selection file are updated before any step
// that can fail, so they stay changed when the save returns false.
bool saveSteps(ProfileContext& c, const QString& path, QString& error, QString& text)
{
    markApplied(c);
    writeTextFile(clientSelectionFile(c), clientNameOf(c.store));
    const QString cachedClient = c.dataFolder + QStringLiteral("/Templates/base.dat");
    if (fileExists(cachedClient)) {
        QFile cached(cachedClient);
        // A failed removal ends the save before the profile at path is touched.
        if (!cached.remove()) {
            error = cached.errorString();
            return false;
        }
    }
    if (!buildProfileText(c.store, c.sections, text, error))
        return false;
    // Runs after the text is built, so nothing it changes reaches this save.
    if (c.dropZoneTextsWithoutZone)
        c.dropZoneTextsWithoutZone();
    // The file is replaced in one step, so the old profile stays whole until the
    // new one is complete.
    if (!writeTextFile(path, text)) {
        error = QStringLiteral("The file cannot be written: ") + path;
        return false;
    }
    return true;
}

// The lines that can be a section header or a key line; the INI rules pass over
// every other line, and long profiles are mostly list rows of that other kind.
QString headerAndKeyLines(QStringView text)
{
    // For example, "a=1", "row" and "[b]" on three lines come out as "a=1" and "[b]", each ended
    // by CR LF. A list row that contains "=" is kept too.
    QString out;
    const auto keep = [&out](QStringView line) {
        if (line.trimmed().startsWith(u'[') || line.contains(u'=')) {
            out += line;
            out += u"\r\n";
        }
    };
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        keep(text.mid(start, i - start));
        // CR LF counts as one line end; a lone CR or LF also ends a line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        keep(text.mid(start));
    return out;
}

void fillList(SettingsStore& store, const QString& field, const QString& body, Prompter* prompter)
{
    // An empty body leaves the current list as it is instead of clearing it.
    if (body.isEmpty())
        return;
    ListModel rows = store.list(field);
    QString error;
    if (!textToList(body, rows, &error) && prompter)
        prompter->message(QStringLiteral("Error:") + error, MsgIcon::None, QString());
    // The rows are stored even after a parse error, which is only reported when a prompter is
    // given.
    store.setList(field, rows);
}

} // namespace

void dropZoneTextWithoutZone(QString& zoneText)
{
    if (!textContains(zoneText, u"<"))
        zoneText.clear();
}

bool buildProfileText(SettingsStore& store, const SectionBodies& sections, QString& text,
                      QString& error)
{
    // No line end here, because each key line brings its own CR LF in front.
    text = QStringLiteral("[settings]");
    BlockWriter lines(text);
    if (!writeKeyLines(store, lines)) {
        error = lines.error();
        return false;
    }
    // Section text comes from the stored bodies, not from the store's lists, so a caller that
    // changes a list must set the matching body as well.
    text += sections.toText();
    return true;
}

bool writeProfile(ProfileContext& context, const QString& path, bool reportFailure,
                  QString* written)
{
    QString error;
    QString text;
    if (!saveSteps(context, path, error, text)) {
        if (context.prompter && reportFailure)
            context.prompter->message(QStringLiteral("Saving bot settings:") + error,
                                      MsgIcon::Warning, QString());
        return false;
    }
    // Filled only on success; a failed save leaves the caller's string alone.
    if (written)
        *written = text;
    if (context.engine)
        context.engine->sendEngineCommand(QStringLiteral("UPDATE_SETTINGS"),
                                          QStringLiteral("false"));
    return true;
}

void applyProfileText(SettingsStore& store, SectionBodies& sections, const QString& text,
                      Prompter* prompter,
                      const std::function<void(const QString&)>& clientNameLoaded)
{
    sections.readFrom(text);
    const SectionDef* lock = findSection(kLockSectionTag);
    fillList(store, lock->listField, sections.body(lock->tag), nullptr);

    // The settings block is parsed once; lookups follow the INI reader's rules.
    const IniDocument document(headerAndKeyLines(text));
    LoadEnv env;
    env.document = &document;
    env.clientNameLoaded = [&clientNameLoaded](const QString& name) {
        // Calling an empty std::function throws, so a caller may pass none.
        if (clientNameLoaded)
            clientNameLoaded(name);
    };
    const auto applyGroup = [&](const QStringList& group) {
        for (const QString& key : group) {
            if (const KeyRow* row = findKey(key))
                applyKey(*row, store, env.value(key), env);
        }
    };

    applyGroup(firstLoadGroup());

    for (const QString& tag : sectionFillOrder()) {
        const SectionDef* section = findSection(tag);
        const QString body = sections.body(tag);
        fillList(store, section->listField, body, prompter);
        // The quest names are a second list derived from the same body; with an empty body the old
        // names stay.
        if (tag == kQuestSectionTag && !body.isEmpty()) {
            ListModel names;
            for (const QString& name : questNames(body))
                names.add(name);
            store.setList(kQuestNamesField, names);
        }
    }

    // Runs last, so these load rules see the section lists already filled.
    applyGroup(secondLoadGroup());
}

void loadProfile(ProfileContext& context, const QString& requested)
{
    QString path = requested;
    if (!fileExists(path))
        path = context.profilesFolder + QStringLiteral("/autolock.json");

    QByteArray bytes;
    const ReadResult read = readFileBytes(path, kMaxTextFileSize, bytes);
    // A missing file is no error here: the text is then empty and is still applied.
    const QString readError = read == ReadResult::Ok || read == ReadResult::Missing
                                  ? QString()
                                  : readFailureText(read, path);
    const QString text = cp1252::decode(bytes);
    if (!readError.isEmpty() && context.prompter)
        context.prompter->message(QStringLiteral("Settings file error:") + readError,
                                  MsgIcon::Warning, QStringLiteral("Error ini"));
    applyProfileText(context.store, context.sections, text, context.prompter,
                     [&context](const QString& name) {
                         // Short values, such as the "0" that stands for an absent key, must not
                         // overwrite the selection file; "Maxthon", with 7 characters, passes.
                         if (name.size() <= 5)
                             return;
                         writeTextFile(clientSelectionFile(context), name);
                         markApplied(context);
                     });
}

} // namespace velto
