#pragma once
// The general settings window "frmSettings": a menu column on the left, one
// section in view at a time, the profile box and its message line at the foot.

#include "settingswindow.h"

#include <QHash>
#include <functional>

class QLabel;
class QStackedWidget;
class QTimer;

namespace velto {

class PercentBar;
class ProfileHistoryWindow;
class SettingsSearchBox;

class LabelButton;
enum class MessageKind;

class GeneralSettingsWindow : public SettingsWindow {
    Q_OBJECT
public:
    explicit GeneralSettingsWindow(SettingsWindows& windows);

    // Brings a section into view by its frame name ("fGeneral" ... "fPET",
    // "MenuModules").
    void showSection(const QString& frame);
    // The search field at the top of the menu column, ready for typing.
    void focusSearch();
    QString currentSection() const;
    // The message line: yellow for Normal, red for Alert, hidden after 2 s.
    void showProfileMessage(const QString& text, MessageKind kind);
    // The zones editor, when the game's map is known.
    void showGridWindow();
    // History..., Export... and Import... of the profile box.
    void showProfileHistory();
    void exportProfile();
    void importProfile();

protected:
    void showPage(QWidget* page) override;
    QString defaultsSection() const override { return currentSection(); }
    bool closeAllowed() override;
    void closing() override;

private:
    QWidget* buildMenu();
    QWidget* buildGeneral();
    QWidget* buildShip();
    QWidget* buildTasks();
    QWidget* buildKeys();
    QWidget* buildCollection();
    QWidget* buildGates();
    QWidget* buildGroup();
    QWidget* buildPet();
    QWidget* buildModules();
    QWidget* buildProfileBox();
    void wireKeys();
    QWidget* page(const QString& frame);
    void openChild(const QString& form, QPoint offsetInTwips = {});
    void fillFollowsWidth(PercentBar* bar, const QString& widthField);
    void addEvent(); // the event builder, from Enter in the condition box or the add button
    void eventsChanged();
    void timedKeysChanged();

    SettingsSearchBox* m_search = nullptr;
    std::function<void(int)> m_selectGateTab; // the normal or special gates, marked
    QStackedWidget* m_sections = nullptr;
    QHash<QString, QWidget*> m_pages;
    QHash<QString, LabelButton*> m_menuButtons; // by frame
    QLabel* m_message = nullptr;
    QTimer* m_messageTimer = nullptr;
    ProfileHistoryWindow* m_history = nullptr;
    QStackedWidget* m_gateTabs = nullptr;
};

} // namespace velto
