#pragma once
// The tool in the desktop's tray, where there is one: a picture that tells
// whether the bot plays, is paused or stopped; a tool tip with the session's
// runtime and main rate; a menu to play or pause, show or hide the main window,
// open the statistics and quit.

#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace velto {

class ToolTray : public QObject {
    Q_OBJECT
public:
    enum class State { Playing, Paused, Stopped };

    explicit ToolTray(QObject* parent = nullptr);
    ~ToolTray() override;

    void setState(State state);
    // "Runtime: 01:02:03", "Uridium: 1,234/h".
    void setFigures(const QString& runtime, const QString& rate);
    // Whether the main window shows (the menu entry says the other).
    void setMainWindowShown(bool shown);
    // Its texts again, in the language now in use.
    void retranslate();

    State state() const { return m_state; }
    QString pictureName() const;
    QString toolTip() const;
    QMenu* menu() const { return m_menu; }
    QSystemTrayIcon* icon() const { return m_icon; }

Q_SIGNALS:
    void playPauseRequested();
    void showHideRequested();
    void statisticsRequested();
    void quitRequested();

private:
    void update();

    QSystemTrayIcon* m_icon = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_playPause = nullptr;
    QAction* m_showHide = nullptr;
    QAction* m_statistics = nullptr;
    QAction* m_quit = nullptr;
    bool m_shown = true;
    State m_state = State::Stopped;
    QString m_runtime;
    QString m_rate;
};

} // namespace velto
