#include "general_actions.h"

#include "general_group.h"
#include "general_rows.h"
#include "general_values.h"
#include "platform/prompter.h"
#include "settings/settingsstore.h"
#include "text/files.h"
#include "text/text.h"

#include <QDir>
#include <QFileInfo>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// Store field names. general_group.cpp spells the saved members and categories fields out again as
// literals, so a renamed field must change in both places.
const QString kSaved = u"frmSettings.ListSavedMembers"_s;
const QString kInvites = u"frmSettings.ListPlayersToInvite"_s;
const QString kCategories = u"frmSettings.cboCategories"_s;
const QString kTasks = u"frmSettings.ListMaps_loop"_s;
const QString kTimedKeys = u"frmSettings.ListTimedKeys"_s;

// The category folder named in the box, when the name stays inside the group folder.
QString categoryFolder(const SettingsStore& store, const QString& groupFolder)
{
    const QString name = store.text(kCategories);
    // Both callers must test for the empty result: QDir takes an empty path as the program's
    // working directory, which deleteGroupCategory would then try to remove.
    if (!isPlainFileName(name))
        return {};
    // A category is a folder of the group folder; a link could lead a delete out of it.
    const QString folder = groupFolder + u'/' + name;
    if (QFileInfo(folder).isSymLink())
        return {};
    return folder;
}

void refuse(Prompter& prompter, const QString& text)
{
    prompter.message(text, MsgIcon::Warning, u"Invalid"_s);
}

// An answer, or the empty text for a cancelled box.
QString ask(Prompter& prompter, const QString& prompt, const QString& title = {},
            const QString& initial = {})
{
    // From here on a cancelled box and an empty answer are the same, so no caller can tell them
    // apart.
    return prompter.input(prompt, title, initial).value_or(QString());
}

// The numbers an event row holds must read back as numbers: an answer that is
// no whole number in the range adds no row.
constexpr int kPercent = 100;
// Upper bound for the answers that are not percentages: ping, minutes, deaths and the enemy count.
constexpr int kLargest = 99999;

// The answer, trimmed, when it is a whole number in [low, high]; else empty.
QString wholeNumber(const QString& answer, int low, int high)
{
    // With the range 1 to 100, " 25 " gives "25", while "0" and "101" give the empty text.
    const QString text = answer.trimmed();
    return isWholeNumberIn(text, low, high) ? text : QString();
}

// One number question, asked when the condition box holds exactly the text in condition. Only the
// upper bound is stored, because askPress uses 1 as the lower bound for every entry.
struct NumberPrompt {
    const char16_t* condition;
    const char16_t* prompt;
    const char16_t* title;
    const char16_t* refusal;
    int high;
};

// The condition texts differ from each other, so at most one entry asks. A condition that is not
// listed leaves in.number untouched and askPress still succeeds.
constexpr NumberPrompt kPressNumbers[] = {
    {u"HP lower than", u"Limit HP %", u"HP", u"Invalid HP Limit", kPercent},
    {u"SHD lower than", u"Limit shield %", u"Shield", u"Invalid SHD Limit", kPercent},
    {u"Target HP is lower than", u"Target HP %", u"HP", u"Invalid HP", kPercent},
    {u"Target SHD is lower than", u"SHD of target %", u"SHD", u"Invalid SHD", kPercent},
    {u"When group member HP lower than", u"Member HP %", u"HP", u"Group member Invalid HP Limit",
     kPercent},
    {u"More than x enemys are attacking me", u"Enemy counter", u"Enemys", u"Invalid enemy counter",
     kLargest},
};

// Fills the answers a "Press" event needs; false when the builder stops.
bool askPress(EventInput& in, Prompter& prompter)
{
    in.key = upperCaseInPage(ask(prompter, u"Key:"_s));
    if (in.key.isEmpty() || !fitsRowValue(in.key)) {
        refuse(prompter, u"Invalid key"_s);
        return false;
    }
    for (const NumberPrompt& p : kPressNumbers) {
        if (in.condition != QStringView(p.condition))
            continue;
        in.number = wholeNumber(
            ask(prompter, QString::fromUtf16(p.prompt), QString::fromUtf16(p.title)), 1, p.high);
        if (in.number.isEmpty()) {
            refuse(prompter, QString::fromUtf16(p.refusal));
            return false;
        }
    }
    return true;
}

bool askLogout(EventInput& in, Prompter& prompter, const SettingsStore& store)
{
    // An empty answer where a default stands takes it; any other answer must be
    // a number in range.
    const auto number = [&prompter](const QString& prompt, const QString& title, int high,
                                    const QString& fallback = {}) {
        const QString answer = ask(prompter, prompt, title);
        return answer.isEmpty() ? fallback : wholeNumber(answer, 1, high);
    };
    if (in.condition == u"Ping > than") {
        in.number = number(u"Ping Limit:"_s, {}, kLargest);
        in.minutes = number(u"Logout minutes"_s, {}, kLargest);
        return !in.number.isEmpty() && !in.minutes.isEmpty();
    }
    if (in.condition == u"on deaths") {
        in.minutes = number(u"Logout for mins:"_s, u"Logout time"_s, kLargest);
        if (in.minutes.isEmpty())
            return false;
        in.deaths = number(u"Deaths limit"_s, {}, kLargest);
        return !in.deaths.isEmpty();
    }
    if (in.condition == u"Diminishing returns") {
        if (store.isOn(u"frmSettings.CheckGroupEnable")) {
            prompter.message(u"Disable group system first"_s, MsgIcon::Information,
                             u"Disable group system"_s);
            return false;
        }
        in.number = number(u"Uridium reduction limit %"_s, u"%"_s, kPercent);
        if (in.number.isEmpty())
            return false;
        in.minutes = number(u"Logout for x mins:"_s, u"Minutes"_s, kLargest, u"30"_s);
        return !in.minutes.isEmpty();
    }
    if (in.condition == u"on draw fire") {
        in.minutes = number(u"Logout for x mins:"_s, u"Minutes"_s, kLargest, u"20"_s);
        return !in.minutes.isEmpty();
    }
    return true;
}

} // namespace

void loadCategory(SettingsStore& store, const QString& groupFolder)
{
    const QString folder = categoryFolder(store, groupFolder);
    if (folder.isEmpty())
        return;
    ListModel members;
    // A category without a folder lists no files, so the invite list then ends up empty.
    const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        members.add(replaceAll(file, u".dat", u""));
    store.setList(kInvites, members);
}

void deleteGroupCategory(SettingsStore& store, const QString& groupFolder, Prompter& prompter)
{
    if (store.text(kCategories).isEmpty())
        return;
    if (prompter.message(u"Are you sure?"_s, MsgIcon::None, QString(), MsgButtons::YesNo) !=
        MsgAnswer::Yes)
        return;
    const QString folder = categoryFolder(store, groupFolder);
    // The order matters: the empty path must be ruled out before QDir sees it, and exists() is
    // tested because removeRecursively() reports success for a folder that is not there.
    if (folder.isEmpty() || !QDir(folder).exists() || !QDir(folder).removeRecursively()) {
        prompter.message(u"Error deleting categories"_s, MsgIcon::Warning, QString());
        return;
    }
    // Also empties the category box, so the deleted name cannot be used again by the next Load or
    // Delete.
    listGroupCategories(store, groupFolder);
}

void addSavedPlayersToInvites(SettingsStore& store)
{
    const ListModel& saved = store.list(kSaved);
    const qsizetype last = saved.lastSelected();
    if (last < 0)
        return;
    // Only the last selected name is looked up, and a part of a row is enough: "Ann" is found in
    // "Joanna", and then none of the selected names is added.
    const QString name = saved.row(last);
    const ListModel& invites = store.list(kInvites);
    for (qsizetype i = 0; i < invites.size(); ++i) {
        if (invites.row(i).contains(name, Qt::CaseInsensitive))
            return;
    }
    QStringList added;
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (saved.isSelected(i))
            added << saved.row(i);
    }
    store.editList(kInvites, [&](ListModel& rows) {
        for (const QString& a : added)
            rows.add(a);
    });
}

void deleteMemberFromList(SettingsStore& store, const QString& groupFolder)
{
    const ListModel& saved = store.list(kSaved);
    const qsizetype last = saved.lastSelected();
    if (last < 0)
        return;
    // The name is taken while the row is still there, as removeSelectedRows drops it below. Only
    // the last selected player's file is deleted.
    const QString file = saved.row(last) + u".dat"_s;
    if (isPlainFileName(file))
        deleteFile(groupFolder + u'/' + file);
    removeSelectedRows(store, kSaved);
    // Rebuilds the list from the files left in the folder, so the files decide what is shown in
    // the end, not the rows removed above.
    getSavedPlayersList(store, groupFolder);
}

void removeSelectedRows(SettingsStore& store, QStringView field)
{
    const ListModel& list = store.list(field);
    if (list.lastSelected() < 0)
        return;
    store.editList(field, [](ListModel& rows) { removeSelectedItems(rows); });
}

bool addTask(SettingsStore& store)
{
    const QString profile = store.text(u"frmSettings.ComboProfileList2");
    // Profile and minutes must fit a row value, or the finished row could not be read back into
    // its fields.
    if (profile.isEmpty() || !fitsRowValue(profile) ||
        !fitsRowValue(store.text(u"frmSettings.txtMinsPertask")))
        return false;
    const QString row = taskRow({profile, store.text(u"frmSettings.txtMinsPertask"),
                                 store.text(u"frmSettings.ComboMap_Task")});
    bool added = false;
    // The result leaves the lambda through added, which relies on editList running it before
    // returning.
    store.editList(kTasks, [&](ListModel& rows) { added = rows.add(row); });
    return added;
}

bool addTimedKey(SettingsStore& store, Prompter& prompter)
{
    const QString key = ask(prompter, u"Key"_s);
    if (key.isEmpty())
        return false;
    // Cancelling this box does not stop here: the empty text goes on to makeTimedKeyRow, which
    // decides whether a row can be made.
    const QString seconds = ask(prompter, u"Delay in seconds"_s, QString(), u"5"_s);
    const std::optional<QString> row = makeTimedKeyRow(key, seconds);
    if (!row)
        return false;
    bool added = false;
    store.editList(kTimedKeys, [&](ListModel& rows) { added = rows.add(*row); });
    return added;
}

EventBuild addCustomEvent(SettingsStore& store, Prompter& prompter, QStringView form)
{
    // The form picks the boxes and the list alike: "frmWarToolSettings" reads its own
    // ComboEventType and appends to its own ListEvents.
    const QString prefix = form.toString() + u'.';
    EventInput in;
    in.action = store.text(prefix + u"ComboEventType"_s);
    in.condition = store.text(prefix + u"ComboCondition1"_s);
    if (in.action == u"Press") {
        // These two conditions return before any prompt, since addTargetEvent asks for the key
        // itself. The mode texts must match the one it compares with.
        if (in.condition == u"When attacking to")
            return {EventBuild::NeedsTarget, u"ATTACKING TO"_s};
        if (in.condition == u"When npc is attacking me")
            return {EventBuild::NeedsTarget, u"ATTACKING ME"_s};
        if (!askPress(in, prompter))
            return {};
    } else if (in.action == u"Logout") {
        if (!askLogout(in, prompter, store))
            return {};
    } else if (in.action == u"Switch map" && in.condition == u"on deaths") {
        in.map = ask(prompter, u"Map to change: Eg x-7 / 1-BL "_s, u"Format"_s).trimmed();
        in.deaths = wholeNumber(ask(prompter, u"Deaths limit"_s), 1, kLargest);
        // A map the row cannot hold stops the builder as an empty one does.
        if (in.map.isEmpty() || !fitsRowValue(in.map) || in.deaths.isEmpty())
            return {};
    }
    // Actions without a branch above arrive here with just action and condition; an empty row
    // means that no event can be built from the input.
    const QString row = buildEventRow(in);
    if (row.isEmpty())
        return {};
    bool added = false;
    store.editList(prefix + u"ListEvents"_s, [&](ListModel& rows) { added = rows.add(row); });
    return {added ? EventBuild::Added : EventBuild::Nothing, {}};
}

bool editSelectedEvents(SettingsStore& store, Prompter& prompter, EventPart part)
{
    const QString field = u"frmSettings.ListEvents"_s;
    const ListModel& events = store.list(field);
    const qsizetype last = events.lastSelected();
    if (last < 0)
        return false;
    QString value;
    switch (part) {
    case EventPart::Key:
        value = upperCaseInPage(ask(prompter, u"Key:"_s));
        if (value.isEmpty() || !fitsRowValue(value)) {
            refuse(prompter, u"Invalid key"_s);
            return false;
        }
        break;
    case EventPart::HealingCondition: {
        value = ask(prompter, u"Healing condition"_s, u"HP/SHD"_s);
        bool whole = false;
        // Goes through a number to get one spelling: " 07 " is stored as "7". Text, 0 and 101 end
        // the edit without a message.
        const int n = value.trimmed().toInt(&whole);
        if (!whole || n < 1 || n > 100)
            return false;
        value = QString::number(n);
        break;
    }
    case EventPart::Target:
        value = ask(prompter, u"Target Name:"_s);
        if (value.isEmpty() || !fitsRowValue(value)) {
            refuse(prompter, u"Invalid Target"_s);
            return false;
        }
        break;
    }
    // Read before the edit, because the loop rewrites the very row this value comes from.
    const QString old = eventPart(events.row(last), part);
    store.editList(field, [&](ListModel& rows) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.isSelected(i))
                rows.setRow(i, withEventPart(rows.row(i), part, old, value));
        }
    });
    return true;
}

bool selectFirstMatch(SettingsStore& store, QStringView listField, QStringView text)
{
    if (text.isEmpty())
        return false;
    const ListModel& rows = store.list(listField);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows.row(i).contains(text))
            continue;
        // Sets every row's flag, not just the match, so an earlier selection is cleared. With
        // "Boss Lordakia" above "Lordakia", searching "Lordakia" selects the former.
        store.editList(listField, [i](ListModel& list) {
            for (qsizetype r = 0; r < list.size(); ++r)
                list.setSelected(r, r == i);
        });
        return true;
    }
    return false;
}

QString targetDialogChoice(SettingsStore& store, bool typedNameCounts)
{
    const QString list = QStringLiteral("frmSetTargetCustomEvents.ListNPCs");
    const QString search = QStringLiteral("frmSetTargetCustomEvents.txtSortNpc");
    const ListModel& rows = store.list(list);
    const QString typed = store.text(search);
    // A typed name is new only if no row contains it: "Lord" is part of "Lordakia", so the
    // selected row is used instead.
    bool typedIsNew = typedNameCounts && !typed.isEmpty();
    for (qsizetype i = 0; i < rows.size() && typedIsNew; ++i)
        typedIsNew = !rows.row(i).contains(typed);
    if (typedIsNew)
        return typed;
    const QString npc = rows.row(rows.lastSelected());
    store.setText(search, npc);
    return npc;
}

bool addTargetEvent(SettingsStore& store, Prompter& prompter, const QString& npc)
{
    const QString key = ask(prompter, u"Key:"_s);
    if (npc.isEmpty() || key.isEmpty())
        return false;
    // The builder's own refusals for what the rows cannot hold.
    if (!fitsRowValue(key)) {
        refuse(prompter, u"Invalid key"_s);
        return false;
    }
    if (!fitsRowValue(npc)) {
        refuse(prompter, u"Invalid Target"_s);
        return false;
    }
    const QString mode = store.text(u"frmSetTargetCustomEvents.mode");
    EventInput in;
    in.action = u"Press"_s;
    // Turns the dialog's mode back into the condition text of the builder; any mode other than
    // "ATTACKING ME" counts as attacking to.
    in.condition = mode == u"ATTACKING ME" ? u"When npc is attacking me"_s : u"When attacking to"_s;
    in.key = key;
    in.npc = npc;
    QString opener = store.text(u"frmSetTargetCustomEvents.opener");
    // Any other opener, an empty one included, falls back to the general settings list.
    if (opener != u"frmWarToolSettings")
        opener = u"frmSettings"_s;
    bool added = false;
    store.editList(opener + u".ListEvents"_s,
                   [&](ListModel& rows) { added = rows.add(buildEventRow(in)); });
    return added;
}

void stepCounterField(SettingsStore& store, QStringView field, int delta)
{
    // No value means the text cannot be stepped, and the box keeps what it shows.
    if (const std::optional<QString> stepped = stepCounter(store.text(field), delta))
        store.setText(field, *stepped);
}

} // namespace velto
