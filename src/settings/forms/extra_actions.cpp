#include "extra_actions.h"

#include "extra_rows.h"
#include "general_group.h"
#include "general_rows.h"
#include "platform/prompter.h"
#include "text/cp1252.h"
#include "text/files.h"
#include "text/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QCoreApplication>

namespace velto {

using namespace Qt::StringLiterals;

namespace {
const QString kNpcKiller = u"frmSettings_Npc.Check_NPCKiller"_s;
const QString kNpcList = u"frmSettings_Npc.list_npc_details"_s;
const QString kMovementType = u"values.cubikonMovementType"_s;
// Row i of kToDoNames is the name of row i of kToDo, so whatever adds, removes or refills rows
// must do it in both lists.
const QString kToDo = u"frmQuests.ListToDo"_s;
const QString kToDoNames = u"frmQuests.ListToDo_user"_s;
const QString kPicker = u"frmQuests.list_acceptableQuests"_s;
const QString kCraftList = u"frmAssembly.ListCraftItemList"_s;

// Ticking the box in code counts as the user's click: its own rule follows.
void replaceNpcList(SettingsStore& store, const QStringList& rows)
{
    store.setOn(kNpcKiller, true);
    // Set after the tick, so these rows have the last word over anything the box's rule does to
    // the list.
    store.editList(kNpcList, [&](ListModel& list) { list.setRows(rows); });
}

// Splits the stored text anew on each call, so a newly loaded catalogue counts at once.
QStringList catalogueLines(const SettingsStore& store)
{
    return questCatalogueLines(store.text(u"frmQuests.questCatalogue"));
}

bool isNumeric(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}
} // namespace

// The map number is part of the control names: map 2 reads ComboMap2 and writes map2_x and map2_y.
// When the choice has no coordinates, the old ones stay.
void adjustCords(SettingsStore& store, int map)
{
    const QString n = QString::number(map);
    const auto coords = behemothCoords(store.text(u"frmSettings_Behe.ComboMap"_s + n));
    if (!coords)
        return;
    store.setText(u"frmSettings_Behe.map"_s + n + u"_x"_s, coords->x);
    store.setText(u"frmSettings_Behe.map"_s + n + u"_y"_s, coords->y);
}

void SetNpcList(SettingsStore& store)
{
    replaceNpcList(store, behemothNpcRows());
}

// An empty value and "0" both count as not set and become "1".
void openCubikonDialog(SettingsStore& store, const QString& profileMovementType)
{
    const bool missing = profileMovementType.isEmpty() || profileMovementType == u"0";
    store.setText(kMovementType, missing ? u"1"_s : profileMovementType);
}

// Only a click on the image not chosen now switches between "1" and "2". With another stored value
// neither image does anything.
void clickCubikonMovement(SettingsStore& store, int image)
{
    const QString current = store.text(kMovementType);
    if (image == 2 && current == u"1")
        store.setText(kMovementType, u"2"_s);
    else if (image == 1 && current == u"2")
        store.setText(kMovementType, u"1"_s);
}

// For "2", image 1 gives false and image 2 gives true. No value means that the movement type is
// neither, so there is no state to show.
std::optional<bool> cubikonImageRaised(QStringView movementType, int image)
{
    if (movementType != u"1" && movementType != u"2")
        return std::nullopt;
    return movementType == QString::number(image);
}

// The flag follows the check box only at this moment, so a tick does not reach it before the
// dialog closes.
void closeCubikonDialog(SettingsStore& store)
{
    store.setText(u"values.cubikonModeFlag"_s,
                  store.isOn(u"frmSettings_Cubikon.activateCubikonMode") ? u"1"_s : u"0"_s);
}

bool addRetriever(SettingsStore& store)
{
    const QString name = store.text(u"frmDispatch.comboRetriever");
    const QStringView list = u"frmDispatch.ListRetrievers";
    if (!canAddRetriever(store.list(list), name))
        return false;
    store.editList(list, [&](ListModel& rows) { rows.add(name); });
    return true;
}

QString getDispatchList(const SettingsStore& store)
{
    return dispatchBody(store.list(u"frmDispatch.ListRetrievers"));
}

bool addCategoryMember(SettingsStore& store)
{
    const QString name = store.text(u"frmGroupCategory.cboSavedPlayers");
    const QStringView list = u"frmGroupCategory.ListPlayersToInvite";
    if (!canAddCategoryMember(store.list(list), name))
        return false;
    store.editList(list, [&](ListModel& rows) { rows.add(name); });
    return true;
}

// The whole text is kept because the later lookups by name parse it again. The picker gets a fresh
// model, so its old rows and selection are gone.
void loadQuestFile(SettingsStore& store, const QString& catalogue)
{
    store.setText(u"frmQuests.questCatalogue"_s, catalogue);
    ListModel names;
    names.setRows(questNamesForLevel(questCatalogueLines(catalogue), u"ALL"));
    store.setList(kPicker, names);
}

// A missing file counts as success. The store is refilled whatever the read returned, so false
// does not mean that the old catalogue is still there.
bool loadQuestCatalogue(SettingsStore& store, const QString& dataFolder)
{
    const QString path = dataFolder + u"/Templates/quests_data.ini"_s;
    QByteArray bytes;
    const ReadResult read = readFileBytes(path, kMaxTextFileSize, bytes);
    loadQuestFile(store, cp1252::decode(bytes));
    return read == ReadResult::Ok || read == ReadResult::Missing;
}

void showQuestId(SettingsStore& store, int row)
{
    const QString name = store.list(kPicker).row(row);
    // Without an id for the name, the label keeps its last text.
    if (const auto id = questIdNamed(catalogueLines(store), name))
        store.setText(u"frmQuests.questDetailsLabel"_s, *id);
}

// Returns the new body of the to-do section, or no value when nothing is picked or the row is a
// separator. The ammo hint comes before the separator test and does not stop the adding.
std::optional<QString> addQuest_TODO(SettingsStore& store, Prompter& prompter)
{
    const ListModel& picker = store.list(kPicker);
    const int picked = int(picker.firstSelected());
    if (picked < 0)
        return std::nullopt;
    const QString name = picker.row(picked);
    const QStringList lines = catalogueLines(store);
    if (questNeedsMcbAmmo(lines, name))
        prompter.message(u"Make sure you place the MCB-50 ammo in user bar for this quest"_s,
                         MsgIcon::Information, QCoreApplication::applicationName());
    if (isQuestSeparator(name))
        return std::nullopt;
    const QStringList named = questLinesNamed(lines, name);
    store.editList(kToDo, [&](ListModel& rows) {
        for (const QString& line : named)
            rows.add(line);
    });
    // One name may stand for several catalogue lines: three lines add three rows above, so the
    // name is added three times here.
    store.editList(kToDoNames, [&](ListModel& rows) {
        for (qsizetype i = 0; i < named.size(); ++i)
            rows.add(name);
    });
    return questBodyAfterAdd(store.list(kToDo));
}

void RemoveTODOQuest(SettingsStore& store)
{
    const ListModel& names = store.list(kToDoNames);
    // The selection is read from the names list alone, before either list changes, so both
    // removals use the same indexes. Rows 1 and 3 are gathered as 3, 1; taking out 3 first leaves
    // 1 valid.
    QList<int> gone;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (names.isSelected(i))
            gone << int(i);
    }
    if (gone.isEmpty())
        return;
    // From the bottom up, so the indexes of both lists stay in step.
    const auto remove = [&](ListModel& rows) {
        for (int i : gone)
            rows.remove(i);
    };
    store.editList(kToDoNames, remove);
    store.editList(kToDo, remove);
}

QString questToDoBody(const SettingsStore& store)
{
    return listToText(store.list(kToDo));
}

// An empty body leaves both lists as they are. The names come from the body itself, even after an
// error, and without a prompter the error goes unreported.
void fillQuestToDo(SettingsStore& store, QStringView body, Prompter* prompter)
{
    if (body.isEmpty())
        return;
    QString error;
    store.editList(kToDo, [&](ListModel& rows) { textToList(body, rows, &error); });
    if (!error.isEmpty() && prompter)
        prompter->message(u"Error:"_s + error, MsgIcon::None, QString());
    store.editList(kToDoNames, [&](ListModel& rows) { rows.setRows(questNamesFromBody(body)); });
}

bool addCraftItem(SettingsStore& store, Prompter& prompter)
{
    // A typed category the row cannot hold is refused, silently as a bad amount is.
    if (!fitsRowValue(store.text(u"frmAssembly.cbo_categorys")))
        return false;
    const auto answer = prompter.input(u"How many items"_s, u"Assembly"_s, u"1"_s);
    if (!answer || !isCraftAmount(*answer))
        return false;
    // The store is read after the prompt, so the row takes the item and category that are set once
    // the amount is confirmed.
    const ListModel& items = store.list(u"frmAssembly.ListAvaliableItems");
    const QString row = craftRow(items.row(int(items.firstSelected())), *answer,
                                 store.text(u"frmAssembly.cbo_categorys"));
    store.editList(kCraftList, [&](ListModel& rows) { rows.add(row); });
    return true;
}

void editCraftAmount(SettingsStore& store, Prompter& prompter)
{
    const int last = int(store.list(kCraftList).lastSelected());
    if (last < 0)
        return;
    // Copied before the edit: this amount of the last selected row is both the proposed answer and
    // the old value passed for each selected row.
    const QString old = bracketValue(store.list(kCraftList).row(last), u"amount");
    const auto answer = prompter.input(u"Edit"_s, u"Settings"_s, old);
    if (!answer || answer->isEmpty() || !isNumeric(*answer))
        return;
    store.editList(kCraftList, [&](ListModel& rows) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.isSelected(i))
                rows.setRow(i, withCraftAmount(rows.row(i), old, *answer));
        }
    });
}

QString GetAssemblyListToSave(const SettingsStore& store)
{
    return listToText(store.list(kCraftList));
}

// Replaces the whole npc list, as SetNpcList does, and ticks the npc killer box.
void addLabyrinthNpcs(SettingsStore& store, Prompter& prompter)
{
    replaceNpcList(store, labyrinthNpcRows());
    prompter.message(u"Labyrinth nps's added to the npc task list"_s, MsgIcon::None,
                     QCoreApplication::applicationName());
}

void acceptGroupCategory(SettingsStore& store, const QString& groupFolder)
{
    const QString name = store.text(u"frmGroupCategory.txtcategoryName");
    // A category is a folder of the group folder, never a link out of it.
    if (isPlainFileName(name) && !QFileInfo(groupFolder + u'/' + name).isSymLink()) {
        const QString folder = groupFolder + u'/' + name;
        QDir().mkpath(folder);
        const ListModel& members = store.list(u"frmGroupCategory.ListPlayersToInvite");
        for (qsizetype i = 0; i < members.size(); ++i) {
            const QString file = members.row(i) + QStringLiteral(".dat");
            if (members.row(i).size() <= 1 || !isPlainFileName(file) ||
                !isFileInFolder(groupFolder, file))
                continue;
            // Replaced in one step, so a full disk leaves the old copy whole.
            QByteArray bytes;
            if (isFileInFolder(folder, file) &&
                readFileBytes(groupFolder + u'/' + file, kMaxSmallFileSize, bytes) ==
                    ReadResult::Ok)
                writeFileBytes(folder + u'/' + file, bytes);
        }
    }
    store.setList(u"frmGroupCategory.ListPlayersToInvite", ListModel());
    store.setText(u"frmGroupCategory.txtcategoryName", QString());
    listGroupCategories(store, groupFolder);
}

void refreshHangarLists(SettingsStore& store, const QString& dataFolder)
{
    const std::optional<QStringList> names = hangarNames(readTextFile(
        dataFolder + QStringLiteral("/account_statistics.json"), kMaxStatisticsFileSize));
    if (!names)
        return;
    // The chosen hangars stay chosen: only the lists are renewed.
    for (const char16_t* combo : {u"frmPalladiumSellSettings.ComboShipPirates",
                                  u"frmPalladiumSellSettings.ComboShipCollect"})
        store.setItems(QString::fromUtf16(combo), *names);
}

} // namespace velto
