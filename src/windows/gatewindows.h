#pragma once
// The galaxy gate windows: one class for all thirteen, driven by the gate table
// (preset rows, options, distance rule, menu variants, Escape), the Eternal
// window's two pages and booster list, and the spinner window.

#include "settings/forms/gates_forms.h"
#include "settingswindow.h"

class QLabel;
class QListView;
class QMenu;
class QStackedWidget;

namespace velto {

class LabelButton;

class GateSettingsWindow : public SettingsWindow {
    Q_OBJECT
public:
    GateSettingsWindow(SettingsWindows& windows, const GateWindow& gate);

    const GateWindow& gate() const { return m_gate; }
    QMenu* rowMenu() const { return m_rowMenu; }
    // Opens the row menu at a global position while a row is selected.
    void openRowMenu(QPoint globalPos);
    // The Eternal window's pages: 0 the NPC list, 1 the options.
    void showPage(int index);

protected:
    void showPage(QWidget* page) override;

public:
    // Asks the gate's distance rule and sets it on the selected rows.
    void askDistance();

    void modifyAmmo(const QString& ammo) override;
    void modifyFormation(const QString& formation) override;
    void keepLists() override;

protected:
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildList(QWidget* parent);
    QWidget* buildEternalNpcPage();
    void buildRowMenu();
    void buildBoosterMenu(QAbstractItemView* boosters);
    void setField(const QString& tag, const QString& value);

    GateWindow m_gate;
    QString m_list; // the list field
    QMenu* m_rowMenu = nullptr;
    QMenu* m_boosterMenu = nullptr;
    QStackedWidget* m_pages = nullptr;
    QList<LabelButton*> m_pageButtons;
};

// "frmGGSpinner" (caption "Settings"): how gates are built.
class SpinnerWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit SpinnerWindow(SettingsWindows& windows);
};

} // namespace velto
