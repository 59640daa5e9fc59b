#pragma once
// The war tool window "frmWarToolSettings" (caption "Settings"): fighting
// against players and NPCs. Its tall panel scrolls; the NPC lock panel floats
// over it until closed. Closing stores the lock list and writes the working
// profile, which tells the engine to reload.

#include "settingswindow.h"

class QFrame;
class QScrollArea;

namespace velto {

class ImageButton;

class WarToolSettingsWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit WarToolSettingsWindow(SettingsWindows& windows);

    QScrollArea* scrollArea() const { return m_scroll; }
    QFrame* lockPanel() const { return m_lockPanel; }

protected:
    void showPartOf(QWidget* control) override;
    void keepLists() override;

protected:
    bool closeAllowed() override;
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildClientAndLocking(QWidget* panel);
    QWidget* buildLockKeys(QWidget* panel);
    QWidget* buildAttackRules(QWidget* panel);
    QWidget* buildPriorities(QWidget* panel);
    QWidget* buildRsbMixer(QWidget* panel);
    QWidget* buildGalaxyGates(QWidget* panel);
    QWidget* buildEvents(QWidget* panel);
    void buildLockPanel();
    void wireKeys();
    void showSpinner();
    void addEvent();
    void eventsChanged();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_panel = nullptr;
    QFrame* m_lockPanel = nullptr;
};

} // namespace velto
