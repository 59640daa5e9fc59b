/*
 * Keeps a tray icon, its tool tip and its menu in step with a stored state, two figure texts and
 * whether the main window shows. Setters store what changed and refresh the parts that depend on
 * it; update() rebuilds every text and the picture from the stored values. User actions change
 * nothing here: they leave as signals, and the owner reports the outcome through the setters.
 */
#include "tooltray.h"

#include "graphics.h"
#include "l10n/translations.h"

#include <QMenu>
#include <QSystemTrayIcon>

namespace velto {

using namespace Qt::StringLiterals;

ToolTray::ToolTray(QObject* parent) : QObject(parent)
{
    // A QMenu can only have a widget as parent and this object is none, so the destructor deletes
    // the menu.
    m_menu = new QMenu;
    m_menu->setObjectName(u"TrayMenu"_s);
    m_playPause = m_menu->addAction(u"Play"_s);
    m_playPause->setObjectName(u"tray_playPause"_s);
    connect(m_playPause, &QAction::triggered, this, &ToolTray::playPauseRequested);
    m_showHide = m_menu->addAction(u"Hide"_s);
    m_showHide->setObjectName(u"tray_showHide"_s);
    connect(m_showHide, &QAction::triggered, this, &ToolTray::showHideRequested);
    m_statistics = m_menu->addAction(u"Statistics"_s);
    m_statistics->setObjectName(u"tray_statistics"_s);
    connect(m_statistics, &QAction::triggered, this, &ToolTray::statisticsRequested);
    m_menu->addSeparator();
    m_quit = m_menu->addAction(u"Quit"_s);
    m_quit->setObjectName(u"tray_quit"_s);
    connect(m_quit, &QAction::triggered, this, &ToolTray::quitRequested);
    // The icon is a child of this object, but setContextMenu does not take over the menu.
    m_icon = new QSystemTrayIcon(this);
    m_icon->setContextMenu(m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                // Only a plain click toggles the window; other reasons, such as the request for
                // the context menu, are left alone.
                if (why == QSystemTrayIcon::Trigger)
                    Q_EMIT showHideRequested();
            });
    // Needs the icon and all four actions to exist; it replaces the English texts given above with
    // translated ones.
    update();
}

ToolTray::~ToolTray()
{
    delete m_menu;
}

void ToolTray::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void ToolTray::setFigures(const QString& runtime, const QString& rate)
{
    // Unchanged figures cost nothing, and changed ones touch the tool tip alone, not the icon or
    // the menu.
    if (m_runtime == runtime && m_rate == rate)
        return;
    m_runtime = runtime;
    m_rate = rate;
    m_icon->setToolTip(toolTip());
}

void ToolTray::setMainWindowShown(bool shown)
{
    m_shown = shown;
    m_showHide->setText(uiText(shown ? u"Hide"_s : u"Show"_s));
}

QString ToolTray::pictureName() const
{
    switch (m_state) {
    case State::Playing:
        return u"tray_playing"_s;
    case State::Paused:
        return u"tray_paused"_s;
    case State::Stopped:
        break;
    }
    return u"tray_stopped"_s;
}

QString ToolTray::toolTip() const
{
    const QString state = m_state == State::Playing  ? u"Playing"_s
                          : m_state == State::Paused ? u"Paused"_s
                                                     : u"Stopped"_s;
    // Playing with both figures set gives three lines: "Velto-tool: Playing", "Runtime: 01:02:03",
    // "Uridium: 1,234/h". An empty figure leaves out its line.
    QString tip = u"Velto-tool: "_s + uiText(state);
    if (!m_runtime.isEmpty())
        tip += u"\n"_s + uiText(m_runtime);
    if (!m_rate.isEmpty())
        tip += u"\n"_s + uiText(m_rate);
    return tip;
}

void ToolTray::update()
{
    m_icon->setIcon(Graphics::icon(pictureName()));
    m_icon->setToolTip(toolTip());
    // Paused and Stopped both offer Play.
    m_playPause->setText(uiText(m_state == State::Playing ? u"Pause"_s : u"Play"_s));
    m_showHide->setText(uiText(m_shown ? u"Hide"_s : u"Show"_s));
    m_statistics->setText(uiText(u"Statistics"));
    m_quit->setText(uiText(u"Quit"));
}

void ToolTray::retranslate()
{
    update();
}

} // namespace velto
