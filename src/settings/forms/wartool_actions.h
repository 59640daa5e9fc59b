#pragma once
// What the war tool window's NPC lock panel and lock keys do to the store.

#include <QString>
#include <QStringView>

namespace velto {

class SettingsStore;

// Adds the lock row for the name and ammunition boxes. A name shorter than five
// characters, or one a row already holds (any letter case), adds nothing.
bool addLockNpc(SettingsStore& store);

// The picture beside a lock key box: the mouse button the key names, a key for
// a keyboard key, the middle button for an empty box.
QString mouseKeyPicture(QStringView key);

} // namespace velto
