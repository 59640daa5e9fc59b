#pragma once
// The NPC list editor "frmSettings_Npc": the NPCs the bot hunts and how. The
// general settings window hides while it is up. Every change is written to the
// selected profile at once.

#include "settingswindow.h"

class QLabel;
class QMenu;
class QStackedWidget;
class QTimer;

namespace velto {

class ImageButton;
class LabelButton;

class NpcEditorWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit NpcEditorWindow(SettingsWindows& windows);

    void modifyAmmo(const QString& ammo) override;
    void modifyFormation(const QString& formation) override;
    // The status line: green for a success (0.5 s), red for an error (0.8 s).
    void showNpcMessage(const QString& text, bool ok);
    void showTab(int index);
    QMenu* rowMenu() const { return m_rowMenu; }
    // Sets the check marks from the last selected row and opens the menu at a
    // global position; nothing while no row is selected.
    void openRowMenu(QPoint globalPos);

protected:
    void closing() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showPage(QWidget* page) override;

private:
    QWidget* buildGeneral();
    QWidget* buildAmmo();
    QWidget* buildFormations();
    QWidget* buildAttack();
    void buildRowMenu();
    void buildPriorityMenu();
    // A detail box with confirm and cancel pictures shown while it is edited.
    QWidget* confirmBox(const QString& control, ImageButton** confirm, ImageButton** cancel);
    void confirmDistance(bool byEnter);
    void confirmAbilityKey();
    void cancelBox(const QString& control);
    void addNpc();
    void deleteRows();
    // After every change to the rows: the section body, then the selected profile.
    void saved();
    void setField(const QString& tag, const QString& value);

    QStackedWidget* m_tabs = nullptr;
    // The profile as it stood when the editor was shown: its close saves only
    // when the editor changed it (a row looked at changes nothing).
    QString m_profileAtShow;
    QList<LabelButton*> m_tabButtons;
    QLabel* m_events = nullptr;
    QTimer* m_eventsTimer = nullptr;
    QMenu* m_rowMenu = nullptr;
    QMenu* m_priorityMenu = nullptr;
    QHash<QString, QAction*> m_marks; // check-marked menu items by name
    QHash<QString, QPair<ImageButton*, ImageButton*>> m_boxImages;
    QString m_formationKind; // "KILLING" or "AGGRESIVE" while the picker is open
};

} // namespace velto
