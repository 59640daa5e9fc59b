#pragma once
// What every settings window shares: it edits one form of the store through a
// binder, closing only hides it (its values live in the store anyway), Escape
// closes it where its rules say so, and getting the focus brings its open child
// windows in front.

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>

class QShortcut;

namespace velto {

class FormBinder;
class SettingsStore;
class SettingsWindows;
struct SettingsEnv;

class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(SettingsWindows& windows, const QString& form, QWidget* parent = nullptr);
    ~SettingsWindow() override;

    QString form() const { return m_form; }
    FormBinder& binder() const { return *m_binder; }

    // What the ammunition and formation pickers deliver to a visible window.
    virtual void modifyAmmo(const QString&) {}
    virtual void modifyFormation(const QString&) {}
    // Hands the lists this window gives the profile at its close to it now, so a
    // save or the tool's close while it is open loses none of them.
    virtual void keepLists() {}
    // Defaults: shows what it would change, asks, then sets the window's
    // settings (the page's, where defaultsSection names one) to the template's.
    void setDefaults();
    // The controls marked as differing from the template (while the highlight is on).
    QList<QWidget*> markedControls() const;

    // Brings a control into sight: its page shown, scrolled to, focused and
    // marked for a moment. False when the window has no such control.
    bool reveal(const QString& control);

protected:
    // The page Defaults keeps to; null: the whole window.
    virtual QString defaultsSection() const { return {}; }
    // Shows one page of a window with several (a section, a tab).
    virtual void showPage(QWidget* page);
    // Opens the part of the window that keeps a control out of sight (a panel
    // shown on demand).
    virtual void showPartOf(QWidget*) {}
    // Binds every named child; call once the widgets are built.
    void bindForm();
    // A close request: true lets the window hide. Runs only when no child
    // window that blocks the close is open.
    virtual bool closeAllowed() { return true; }
    // The window is about to hide after an allowed close.
    virtual void closing() {}
    void setEscapeCloses(bool on);
    // Runs action when key is pressed in widget (and in a combo's edit line);
    // Return also answers to the keypad's Enter.
    void onKey(QWidget* widget, int key, std::function<void()> action);

    SettingsWindows& windows() const { return m_windows; }
    SettingsEnv& env() const;
    SettingsStore& store() const;

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addDefaultsButton();
    void refreshMarks();
    void refreshMark(const QString& field);

    SettingsWindows& m_windows;
    QString m_form;
    FormBinder* m_binder = nullptr;
    QShortcut* m_escape = nullptr;
    QHash<QObject*, QList<QPair<int, std::function<void()>>>> m_keys;
    QStringList m_profileFields; // of this window's form
    QSet<QString> m_markable;    // the same, to look up
    QMultiHash<QString, QWidget*> m_valueWidgets;
    QHash<QObject*, QPointer<QWidget>> m_marks; // control -> its changed mark
};

} // namespace velto
