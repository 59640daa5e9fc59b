#pragma once
// The window registry: every settings window is created on first use and kept
// for the run (closing hides it). It knows the rules between windows: which
// open children refuse an opener's close, which are brought in front of it, and
// the fixed order in which the pickers deliver their choice.

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace velto {

class Prompter;
class ProfileBox;
class SectionBodies;
class SettingsStore;
class SettingsWindow;
class SettingsIndex;

// What the windows reach beyond the store: the profile box, the folders and the
// few actions of the rest of the tool.
struct SettingsEnv {
    SettingsStore& store;
    SectionBodies& sections;
    Prompter& prompter;
    ProfileBox* profiles = nullptr;
    QString dataFolder;
    // Writes the program settings file; false when no profile is selected while
    // the general settings window is visible.
    std::function<bool()> saveProgramSettings;
    // Starts the companion proxy program with these arguments.
    std::function<void(const QStringList&)> launchProxy;
    // The game's map size is known (the zones editor needs it).
    std::function<bool()> gameReady;
    // Asks the minimap for the quest progress of its next frame.
    std::function<void()> requestQuestsInfo;
    // Opens the zones editor on a snapshot of the minimap.
    std::function<void()> showZonesEditor;
    // What the language in use gives each control ("form.control" -> texts).
    std::function<QHash<QString, QStringList>()> translatedTexts;

    // The file a profile is exported to, and the one imported; empty on a cancel.
    // The file dialogs when not set.
    std::function<QString(const QString& suggested)> exportFileName;
    std::function<QString()> importFileName;

    QString groupFolder() const { return dataFolder + QStringLiteral("/Group"); }
};

class SettingsWindows : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<SettingsWindow*(SettingsWindows&)>;

    explicit SettingsWindows(SettingsEnv env, QObject* parent = nullptr);
    ~SettingsWindows() override;

    SettingsEnv& env() { return m_env; }

    void add(const QString& form, Factory factory);
    bool knows(const QString& form) const { return m_factories.contains(form); }
    // The window, created on first use; null for a form without a window.
    SettingsWindow* window(const QString& form);
    SettingsWindow* existing(const QString& form) const;
    // Every window made so far, by form.
    QList<std::pair<QString, SettingsWindow*>> made() const;
    bool isVisible(const QString& form) const;
    // Shows the window (at a screen position when given) and gives it the focus.
    SettingsWindow* show(const QString& form, std::optional<QPoint> at = {});
    void hide(const QString& form);

    // Children that, while visible, refuse the opener's close.
    void setCloseBlockers(const QString& form, const QStringList& children);
    bool closeBlocked(const QString& form) const;
    // Children brought in front, in this order, when the opener gets the focus.
    void setFrontOrder(const QString& opener, const QStringList& children);
    void bringChildrenToFront(const QString& opener);

    // The pickers' choice goes to every visible window of the list, in order.
    static const QStringList& ammoDeliveryOrder();
    static const QStringList& formationDeliveryOrder();
    void deliverAmmo(const QString& ammo);
    void deliverFormation(const QString& formation);

    // Finding a setting: the index over every window's form, built when first
    // asked and again after the language changes.
    const SettingsIndex& searchIndex();
    void dropSearchIndex();
    // Opens the window of a control and brings the control into sight.
    void reveal(const QString& form, const QString& control);
    // Ctrl+F in any settings window: the general settings' search field.
    void showSearch();

    // The settings a new profile starts with, read from the template when first
    // asked.
    const SettingsStore& templateSettings();
    // Whether every settings window marks the controls that differ from the
    // template; kept in the program settings file.
    bool highlightChanged() const { return m_highlight; }
    void setHighlightChanged(bool on);

    // A list handed to the profile as its section's body.
    void storeSection(QStringView tag, QStringView listField);
    // Every open window hands its lists to the profile (keepLists).
    void keepOpenLists();

Q_SIGNALS:
    void windowCreated(const QString& form, SettingsWindow* window);
    void highlightChangedSet(bool on);

private:
    SettingsEnv m_env;
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<SettingsWindow>> m_windows;
    QPointer<QWidget> m_lastShown;
    QHash<const QWidget*, QPointer<QWidget>> m_owners; // the owner each window was given
    QWidget* openerOf(const QWidget* window) const;
    QHash<QString, QStringList> m_closeBlockers;
    QHash<QString, QStringList> m_frontOrder;
    bool m_bringing = false;
    // Runs a window's making or showing as an opening (see the .cpp).
    void asOpening(const std::function<void()>& open);
    bool m_showing = false; // a window opens (and may open others)
    std::unique_ptr<SettingsIndex> m_index;
    std::unique_ptr<SettingsStore> m_template;
    bool m_highlight = false;
};

// Registers every settings window the tool has.
void registerSettingsWindows(SettingsWindows& windows);
// The profile box's messages and section changes, shown in the general settings window.
struct ProfileBoxHooks;
ProfileBoxHooks profileBoxHooks(SettingsWindows& windows);

} // namespace velto
