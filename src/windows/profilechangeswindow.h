#pragma once
// "Changes": every setting and list row that differs between the selected
// profile's file and the settings now, one line each, with a way back for one
// line or for all. It follows the settings while it is open.

#include "profile/changes.h"
#include "settingswindow.h"

class QListWidget;
class QPushButton;
class QTimer;

namespace velto {

class ProfileChangesWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit ProfileChangesWindow(SettingsWindows& windows);

    // The entries shown, in the list's order.
    const QList<ProfileChange>& changes() const { return m_changes; }
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void revertSelected();
    void revertAll();

    QListWidget* m_list = nullptr;
    QPushButton* m_revert = nullptr;
    QPushButton* m_revertAll = nullptr;
    QTimer* m_follow = nullptr;
    QList<ProfileChange> m_changes;
};

} // namespace velto
