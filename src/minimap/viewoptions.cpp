/*
 * Holds the minimap's display switches, ties them to menu items and settings keys, and works out
 * which map pictures have to be downloaded. Switches with a key are kept as texts in one section
 * of the settings file and reached through remembered(), while the others are plain flags that
 * last for the run. Menu actions change memory alone; load() and save() move the keyed switches
 * from and to the file. The functions at the end stand apart from the switches and turn a frame
 * rate or a listing page into checked values.
 */
#include "viewoptions.h"

#include "text/cp1252.h"
#include "text/files.h"
#include "text/ini.h"
#include "text/text.h"

#include <QFileInfo>
#include <cmath>

namespace velto {

namespace {
const QString kSection = QStringLiteral("ZarnikMapRender");
} // namespace

// A null key marks a run-only switch, which needs its own branch in both checked() and toggle().
// An item with a key needs that key in remembered(), whose result is used without a null check.
const QList<ViewMenuItem>& viewMenuItems()
{
    static const QList<ViewMenuItem> items = {
        {"NpcName_MM", "Npc name", nullptr, true},
        {"Menu_ShowShipType", "Ship type", nullptr, true},
        {"menu_showBoxType", "Box name", nullptr, true},
        {"menu_showBootyType", "Booty name", nullptr, true},
        {"MenuTargetInfoInMinimap", "Target HP/SHD", nullptr, false},
        {"showMapBG_menu", "Background", "displaySettings_background", false},
        {"showMapName_menu", "Map", "displaySettings_ShowMap", false},
        {"ShowRuntime_Menu", "Runtime", "displaySettings_RunTime", false},
        {"ShowIdle_Menu", "Idle", "displaySettings_Idle", false},
        {"ShowCargo_menu", "Cargo", "displaySettings_Cargo", false},
        {"ShowSpeed_menu", "Speed", "displaySettings_ShowSpeed", false},
        {"ShowDR_Menu", "Diminishing returns", "displaySettings_DiminishingReturns", false},
        {"upgradedLasersCounterMenu", "Upgraded Lasers", "displaySettings_upgradedLasers", false},
        {"showCollectablesGUI_Menu", "Collectables", "displaySettings_showCollectables", false},
    };
    return items;
}

// The keys save() writes: the nine that have a menu item and four that have none. A key added here
// must also be added to remembered(), because save() dereferences what it returns.
const QStringList& viewSwitchKeys()
{
    static const QStringList keys = {QStringLiteral("displaySettings_background"),
                                     QStringLiteral("displaySettings_ShowMap"),
                                     QStringLiteral("displaySettings_ShowSpeed"),
                                     QStringLiteral("displaySettings_ShowUridiumPH"),
                                     QStringLiteral("displaySettings_Deaths"),
                                     QStringLiteral("displaySettings_Cargo"),
                                     QStringLiteral("displaySettings_RefreshCounter"),
                                     QStringLiteral("displaySettings_upgradedLasers"),
                                     QStringLiteral("displaySettings_RunTime"),
                                     QStringLiteral("displaySettings_Idle"),
                                     QStringLiteral("displaySettings_RefreshTime"),
                                     QStringLiteral("displaySettings_DiminishingReturns"),
                                     QStringLiteral("displaySettings_showCollectables")};
    return keys;
}

// Maps a settings key to the text that stores it. The pointer leads into this object's switches,
// so writing through it changes the switch itself. The comparison is case-sensitive, and an
// unknown key gives nullptr.
QString* ViewOptions::remembered(const QString& key)
{
    ViewSwitches& s = switches;
    if (key == u"displaySettings_background")
        return &s.background;
    if (key == u"displaySettings_ShowMap")
        return &s.showMap;
    if (key == u"displaySettings_ShowSpeed")
        return &s.showSpeed;
    if (key == u"displaySettings_ShowUridiumPH")
        return &s.showUridiumPH;
    if (key == u"displaySettings_Deaths")
        return &s.deaths;
    if (key == u"displaySettings_Cargo")
        return &s.cargo;
    if (key == u"displaySettings_RefreshCounter")
        return &s.refreshCounter;
    if (key == u"displaySettings_upgradedLasers")
        return &s.upgradedLasers;
    if (key == u"displaySettings_RunTime")
        return &s.runTime;
    if (key == u"displaySettings_Idle")
        return &s.idle;
    if (key == u"displaySettings_RefreshTime")
        return &s.refreshTime;
    if (key == u"displaySettings_DiminishingReturns")
        return &s.diminishingReturns;
    if (key == u"displaySettings_showCollectables")
        return &s.showCollectables;
    return nullptr;
}

const QString* ViewOptions::remembered(const QString& key) const
{
    // The lookup itself changes nothing, so casting const away here merely shares the key list;
    // the caller still gets a pointer to const.
    return const_cast<ViewOptions*>(this)->remembered(key);
}

// Resets every switch first, so nothing from an earlier load survives when the file has no such
// section.
void ViewOptions::load(const QString& settingsFile)
{
    const QString text = readTextFile(settingsFile);
    // Run-only switches start off at every load.
    switches = ViewSwitches();
    if (!text.contains(kSection))
        return;
    const IniDocument doc(text);
    for (const ViewMenuItem& item : viewMenuItems()) {
        // A run-only item has no key to look up; without this skip remembered() would return
        // nullptr and the assignment below would write through it.
        if (!item.key)
            continue;
        const QString key = QString::fromLatin1(item.key);
        *remembered(key) = doc.value(kSection, key);
    }
    // The four keys without a menu item are never read back.
    switches.showUridiumPH.clear();
    // save() still writes these four, so after a load they go out empty unless something has set
    // them in between.
    switches.deaths.clear();
    switches.refreshCounter.clear();
    switches.refreshTime.clear();
}

bool ViewOptions::save(const QString& settingsFile) const
{
    // Never replace a file we could not read: the program settings in it would go.
    QByteArray bytes;
    const ReadResult read = readFileBytes(settingsFile, kMaxSmallFileSize, bytes);
    // A missing file is accepted: bytes stay empty and the first save creates the file. Any other
    // failure ends here with the file untouched.
    if (read != ReadResult::Ok && read != ReadResult::Missing)
        return false;
    // Starts from the file's present content instead of an empty document, since the same file
    // also holds settings that this class does not know.
    IniDocument doc(cp1252::decode(bytes));
    for (const QString& key : viewSwitchKeys())
        doc.set(kSection, key, *remembered(key));
    return writeTextFile(settingsFile, doc.text());
}

// Gives the state for a menu item's check mark. An unknown menu name gives false, the same answer
// as a switch that is off.
bool ViewOptions::checked(const QString& menu) const
{
    const ViewSwitches& s = switches;
    if (menu == u"NpcName_MM")
        return s.npcNames;
    if (menu == u"Menu_ShowShipType")
        return s.shipType;
    if (menu == u"menu_showBoxType")
        return s.boxNames;
    if (menu == u"menu_showBootyType")
        return s.bootyNames;
    if (menu == u"MenuTargetInfoInMinimap")
        return s.targetInfo;
    // Run-only items have been answered above, so the table serves just the items with a key.
    for (const ViewMenuItem& item : viewMenuItems()) {
        if (item.key && menu == QLatin1String(item.menu))
            return ViewSwitches::on(*remembered(QString::fromLatin1(item.key)));
    }
    return false;
}

// The result tells whether the menu name was known, not the new state; ask checked() for that.
// Nothing is written to disk until save() is called.
bool ViewOptions::toggle(const QString& menu)
{
    ViewSwitches& s = switches;
    if (menu == u"NpcName_MM") {
        s.npcNames = !s.npcNames;
        return true;
    }
    if (menu == u"Menu_ShowShipType") {
        s.shipType = !s.shipType;
        return true;
    }
    if (menu == u"menu_showBoxType") {
        s.boxNames = !s.boxNames;
        return true;
    }
    if (menu == u"menu_showBootyType") {
        s.bootyNames = !s.bootyNames;
        return true;
    }
    if (menu == u"MenuTargetInfoInMinimap") {
        s.targetInfo = !s.targetInfo;
        return true;
    }
    for (const ViewMenuItem& item : viewMenuItems()) {
        if (item.key && menu == QLatin1String(item.menu)) {
            // Whatever text the switch held, it becomes "0" if it counted as on and "1" otherwise,
            // so one toggle also brings an unusual value into the two usual forms.
            QString* v = remembered(QString::fromLatin1(item.key));
            *v = ViewSwitches::on(*v) ? QStringLiteral("0") : QStringLiteral("1");
            return true;
        }
    }
    return false;
}

// Turns a typed frame rate into a timer interval in milliseconds. Blanks around the number are
// ignored; "abc", "0" and "151" give no result.
std::optional<int> ViewOptions::intervalForFps(const QString& answer)
{
    bool ok = false;
    const int n = answer.trimmed().toInt(&ok);
    if (!ok || n < 1 || n > 150)
        return std::nullopt;
    // Dividing as a double and then rounding gives 17 ms for 60 frames, where integer division
    // would give 16. The accepted range yields intervals from 1000 ms down to 7 ms.
    return int(std::lround(1000.0 / n));
}

// Cuts the part of the page after the parent directory entry into pieces, each ending where a link
// closes, and takes at most one picture from each. A link to /maps_background/1-1.jpg gives that
// path as the link and 1-1.jpg as the file name.
QList<MapPictureLink> parseMapListing(const QString& page, qsizetype* leftOut)
{
    QList<MapPictureLink> out;
    qsizetype over = 0;
    const QStringView body = textBetweenView(page, u"Parent Directory</a>", u"</pre>");
    for (const QStringView piece : body.tokenize(u"</a>")) {
        if (!piece.contains(u".jpg"))
            continue;
        const QStringView fileName = textBetweenView(piece, u"maps_background/", u"\">");
        if (fileName.isEmpty())
            continue;
        // A listing of thousands would keep the start downloading for minutes.
        if (out.size() >= kMaxMapListingEntries) {
            // Counted after the filters above, so the number covers pictures beyond the limit and
            // not other links on the page.
            ++over;
            continue;
        }
        // The pieces are views into page; toString() copies them so that the result can outlive
        // it.
        out << MapPictureLink{textBetweenView(piece, u"<a href=\"", u"\">").toString(),
                              fileName.toString()};
    }
    if (leftOut)
        *leftOut = over;
    return out;
}

// Plans the downloads without starting any: each entry pairs a full address with a target path in
// folder.
MapPictureFetch mapPicturesToFetch(const QString& page, const QString& serviceBase,
                                   const QString& folder)
{
    MapPictureFetch fetch;
    qsizetype leftOut = 0;
    for (const MapPictureLink& picture : parseMapListing(page, &leftOut)) {
        // A listing names files; it never chooses where they go.
        if (!isPlainFileName(picture.fileName) || !picture.link.startsWith(u'/'))
            continue;
        const QString target = folder + u'/' + picture.fileName;
        // A picture already on disk is not fetched again, even if the listed one has changed.
        // Deleting the file puts it back on the list.
        if (!fileExists(target))
            fetch.downloads.append({serviceBase + picture.link, target});
    }
    // The surplus is counted before names and files on disk are checked, so the note can appear
    // even when there is nothing to download.
    if (leftOut > 0)
        fetch.note = QStringLiteral("The map picture listing offers %1 pictures more than the %2 "
                                    "taken; they are left out")
                         .arg(leftOut)
                         .arg(kMaxMapListingEntries);
    return fetch;
}

} // namespace velto
