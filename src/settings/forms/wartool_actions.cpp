/*
 * Adds a lock row from the war tool's boxes to its NPC list, and picks the picture name for a lock
 * key.
 */
#include "wartool_actions.h"

#include "gates_forms.h"
#include "gates_rows.h"
#include "settings/settingsstore.h"

namespace velto {

using namespace Qt::StringLiterals;

bool addLockNpc(SettingsStore& store)
{
    const QString name = store.text(u"frmWarToolSettings.Combo_npc_name");
    const QString ammo = store.text(u"frmWarToolSettings.cboAmmo");
    bool added = false;
    // The callback's result comes out through the captured flag, which stays false if the store
    // never runs the callback.
    store.editList(u"frmWarToolSettings.list_npc_details",
                   [&](ListModel& list) { added = addLockNpc(list, name, ammo); });
    return added;
}

QString mouseKeyPicture(QStringView key)
{
    // The position of a key in this list decides its picture.
    const QStringList& keys = lockMouseButtonKeys();
    if (key.compare(keys[0], Qt::CaseInsensitive) == 0)
        return u"MouseIcon_SB1"_s;
    if (key.compare(keys[1], Qt::CaseInsensitive) == 0)
        return u"MouseIcon_SB2"_s;
    // A keyboard key is no mouse button; an empty box shows the picker's mouse.
    if (key.compare(keys[2], Qt::CaseInsensitive) == 0 || key.trimmed().isEmpty())
        return u"MouseIcon_MB"_s;
    return u"KeyIcon"_s;
}

} // namespace velto
