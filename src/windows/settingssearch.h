#pragma once
// The search field of the general settings: as the user types, the settings
// whose words match drop down under it (caption, window and section, value);
// Enter or a click opens the window and brings the control into sight.

#include "settings/search.h"

#include <QLineEdit>

class QListWidget;

namespace velto {

class SettingsWindows;

class SettingsSearchBox : public QLineEdit {
    Q_OBJECT
public:
    SettingsSearchBox(SettingsWindows& windows, QWidget* parent);

    // The hits shown, best first.
    const QList<SettingHit>& hits() const { return m_hits; }
    QListWidget* results() const { return m_results; }
    // Opens the hit of this row (the first when the row is out of range).
    void openHit(int row);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh();
    void placeResults();

    SettingsWindows& m_windows;
    QListWidget* m_results = nullptr;
    QList<SettingHit> m_hits;
};

} // namespace velto
