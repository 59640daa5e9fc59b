#include "wartool_actions.h"

#include "gates_forms.h"
#include "settings/settingsstore.h"

namespace velto {

using namespace Qt::StringLiterals;

QString lockRow(QStringView npc, QStringView ammo)
{
    return u"[npc:"_s + npc.toString() + u"] [Ammo:"_s + ammo.toString() + u']';
}

bool addLockNpc(SettingsStore& store)
{
    const QString name = store.text(u"frmWarToolSettings.Combo_npc_name");
    if (name.size() < 5)
        return false;
    const QString field = u"frmWarToolSettings.list_npc_details"_s;
    const QString tag = u"[npc:"_s + name + u']';
    const ListModel& rows = store.list(field);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.row(i).contains(tag, Qt::CaseInsensitive))
            return false;
    }
    const QString row = lockRow(name, store.text(u"frmWarToolSettings.cboAmmo"));
    bool added = false;
    store.editList(field, [&](ListModel& list) { added = list.add(row); });
    return added;
}

QString mouseKeyPicture(QStringView key)
{
    const QStringList& keys = lockMouseButtonKeys();
    if (key.compare(keys[0], Qt::CaseInsensitive) == 0)
        return u"MouseIcon_SB1"_s;
    if (key.compare(keys[1], Qt::CaseInsensitive) == 0)
        return u"MouseIcon_SB2"_s;
    return u"MouseIcon_MB"_s;
}

} // namespace velto
