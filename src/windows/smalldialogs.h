#pragma once
// The small dialogs the settings windows share: the shootback settings, the
// ammunition and formation pickers, and the target dialog of the event builder.

#include "settingswindow.h"

class QComboBox;
class QAbstractItemView;

namespace velto {

// "frm_shootbackSettings" (caption "Attacks"): how the bot shoots back.
class ShootbackWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit ShootbackWindow(SettingsWindows& windows);
};

// "frmSetAmmo" and "frmSetFormation": one combo whose list opens as soon as it
// has the focus; Enter hands the choice to every visible list window, Escape
// just closes. Modal, and back at its default each time it is shown.
class PickerWindow : public SettingsWindow {
    Q_OBJECT
public:
    enum class Kind { Ammo, Formation };
    PickerWindow(SettingsWindows& windows, Kind kind);

    QComboBox* combo() const { return m_combo; }
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Kind m_kind;
    QString m_field;
    QComboBox* m_combo = nullptr;
};

// "frmSetTargetCustomEvents" (caption "Select target"): picks the NPC of a
// "When attacking to" / "When npc is attacking me" event and asks its key.
class TargetDialog : public SettingsWindow {
    Q_OBJECT
public:
    explicit TargetDialog(SettingsWindows& windows);

    // Double click, Enter in the list, or the add picture. From the picture, a
    // typed name that no row holds is taken as it stands (an NPC missing from
    // the list); otherwise the selected row is.
    void confirm(bool typedNameCounts = false);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAbstractItemView* m_list = nullptr;
};

// Opens the target dialog for the events list of the opener form, in a mode
// ("ATTACKING TO" or "ATTACKING ME").
void showTargetDialog(SettingsWindows& windows, const QString& opener, const QString& mode);

} // namespace velto
