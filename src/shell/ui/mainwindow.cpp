#include "mainwindow.h"

#include "l10n/translations.h"

#include <QPushButton>
#include <QShortcut>

#include "buttonlooks.h"
#include "captions.h"
#include "picturebox.h"
#include "text/color.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>
#include <QtMath>

namespace velto {

namespace {
constexpr int kTwips = 15; // twips per pixel
// Colours have red in the low byte and blue in the third, so 0x00000080 is a dark red, not a dark
// blue.
constexpr quint32 kTabColour = 0x00404040;
constexpr quint32 kTabHover = 0x00000080;

// Integer division drops any remainder, so keep the inputs multiples of 15: px(1620) is 108, but
// px(1630) would be 108 as well.
int px(int twips)
{
    return twips / kTwips;
}

void styleTab(LabelButton* tab)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    tab->setFont(f);
    tab->setAlignment(Qt::AlignCenter);
    tab->setFrameShape(QFrame::Box);
    setLabelColours(tab, {vbColor(kTabColour), Qt::white});
}
} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("mainForm"));
    setWindowTitle(QStringLiteral("Velto-tool"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vbColor(0x001C1C1C));
    setPalette(pal);
    setMouseTracking(true);
    resize(px(10710), px(6285));

    m_border = new QLabel(this);
    m_border->setObjectName(QStringLiteral("WindowBorder_control"));
    m_border->setFrameShape(QFrame::Box);
    m_border->setScaledContents(true);
    m_border->setGeometry(1, 1, width() - 1, 32);
    m_border->setMouseTracking(true);
    m_border->installEventFilter(this);
    m_border->setStyleSheet(QStringLiteral("QLabel { border-image: url(:/icons/window_border.svg); "
                                           "border: 1px solid #2a2a2a; }"));

    auto image = [this](const char* name, const QString& normal, const QString& pressed, int x,
                        int y, int size) {
        auto* b = new ImageButton(normal, pressed, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(px(x), px(y), size, size);
        return b;
    };
    m_play = image("btn_play", QStringLiteral("img_play_normal"),
                   QStringLiteral("img_play_pressed"), 105, 105, 20);
    m_play->setEnabled(false); // the splash enables it
    m_langs = image("ButtonLangs", QStringLiteral("img_lang_normal"),
                    QStringLiteral("img_lang_pressed"), 555, 105, 20);
    m_discord = image("ButtonDiscord", QStringLiteral("ButtonDiscord_up"),
                      QStringLiteral("ButtonDiscord_down"), 990, 105, 20);
    m_discord->setToolTip(QStringLiteral("Help"));
    m_topMost = image("cmd_topMost", QStringLiteral("topmost"), QString(), 1500, 105, 20);
    m_topMost->setBorder(0);
    m_updateGameInfo =
        image("cmd_updateGameInfo", QStringLiteral("update_game_info"), QString(), 1920, 90, 22);
    m_updateGameInfo->setToolTip(QStringLiteral("Update to latest game client"));
    m_updateGameInfo->setBorder(0);
    m_gameInfo = image("cmd_gameInfo", QStringLiteral("game_info"), QString(), 0, 480, 18);
    m_gameInfo->setBorder(1);
    m_settingsImage = image("cmd_settings", QStringLiteral("img_settings_normal"),
                            QStringLiteral("img_settings_pressed"), 0, 0, 20);
    m_settingsImage->setVisible(false);

    m_mapView = new LabelButton(QStringLiteral("Map View"), this);
    m_mapView->setObjectName(QStringLiteral("cmd_mapView"));
    m_mapView->setFocusPolicy(Qt::NoFocus); // the tab in sight; a click on it does nothing
    m_mapView->setGeometry(px(15), px(510), px(1620), px(285));
    styleTab(m_mapView);
    m_settingsSection = new LabelButton(QStringLiteral("Settings"), this);
    m_settingsSection->setObjectName(QStringLiteral("cmd_settingsSection"));
    m_settingsSection->setGeometry(px(1650), px(510), px(1605), px(285));
    styleTab(m_settingsSection);
    m_statistics = new LabelButton(QStringLiteral("Statistics"), this);
    m_statistics->setObjectName(QStringLiteral("cmd_statistics"));
    m_statistics->setGeometry(px(3270), px(510), px(1605), px(285));
    styleTab(m_statistics);
    // What this desktop keeps from the tool (the docking under Wayland), said
    // beside the buttons; hidden while there is nothing to say.
    m_desktopNote = new QLabel(this);
    m_desktopNote->setObjectName(QStringLiteral("LabelDesktopNote"));
    m_desktopNote->setTextFormat(Qt::PlainText);
    m_desktopNote->setStyleSheet(QStringLiteral("QLabel { color: #E0C060; }"));
    m_desktopNote->setVisible(false);
    // Why the bot stopped and when it plays again, with a way to call that off.
    m_restartNote = new QLabel(this);
    m_restartNote->setObjectName(QStringLiteral("LabelRestart"));
    m_restartNote->setTextFormat(Qt::PlainText);
    m_restartNote->setStyleSheet(QStringLiteral("QLabel { color: #F0A050; }"));
    m_restartNote->setVisible(false);
    m_cancelRestart = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelRestart->setObjectName(QStringLiteral("cmd_cancelRestart"));
    m_cancelRestart->setToolTip(QStringLiteral("Do not play the bot again"));
    m_cancelRestart->setVisible(false);
    connect(m_cancelRestart, &QPushButton::clicked, this, &MainWindow::cancelRestartClicked);

    m_minimap = new PictureBox(this);
    m_minimap->setObjectName(QStringLiteral("EmmulationMM"));
    m_pet = new QLabel(m_minimap);
    m_pet->setObjectName(QStringLiteral("ShapePET"));
    m_pet->setGeometry(0, 0, 6, 8);
    drawPetShape();
    m_pet->setVisible(false);
    m_pet->setAttribute(Qt::WA_TransparentForMouseEvents);
    buildSlidePanel();
    buildMenus();

    // Events.
    connect(m_play, &ImageButton::clicked, this, &MainWindow::playClicked);
    connect(m_langs, &ImageButton::clicked, this, &MainWindow::languagesClicked);
    connect(m_discord, &ImageButton::clicked, this,
            [this] { m_helpMenu->popup(m_discord->mapToGlobal(QPoint(0, m_discord->height()))); });
    connect(m_topMost, &ImageButton::clicked, this,
            [this] { setAlwaysOnTop(m_topMost->border() == 0); });
    connect(m_updateGameInfo, &ImageButton::pressed, this,
            [this](Qt::MouseButton) { m_updateGameInfo->setBorder(1); });
    connect(m_updateGameInfo, &ImageButton::released, this,
            [this](Qt::MouseButton) { m_updateGameInfo->setBorder(0); });
    connect(m_updateGameInfo, &ImageButton::clicked, this, &MainWindow::updateGameInfoClicked);
    connect(m_gameInfo, &ImageButton::clicked, this, &MainWindow::toggleSlidePanel);
    connect(m_settingsSection, &LabelButton::clicked, this, &MainWindow::settingsSectionClicked);
    connect(m_statistics, &LabelButton::clicked, this, &MainWindow::statisticsClicked);
    // Every command from the keyboard: Tab reaches the picture buttons, and the
    // three a user needs most have keys of their own.
    m_play->setToolTip(QStringLiteral("Play or pause the bot (F5)"));
    m_langs->setToolTip(QStringLiteral("Language"));
    m_topMost->setToolTip(QStringLiteral("Keep this window on top"));
    m_gameInfo->setToolTip(QStringLiteral("Game details beside the minimap"));
    m_settingsSection->setToolTip(QStringLiteral("Settings (Ctrl+,)"));
    m_statistics->setToolTip(QStringLiteral("Statistics (Ctrl+Shift+S)"));
    const auto key = [this](const QKeySequence& sequence, PressLabel* button, const char* name) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setObjectName(QString::fromLatin1(name));
        connect(shortcut, &QShortcut::activated, button, &PressLabel::activate);
    };
    // Reading order: the game details button stands at the right end of the tabs' row.
    QWidget::setTabOrder(m_statistics, m_gameInfo);
    key(QKeySequence(Qt::Key_F5), m_play, "key_play");
    key(QKeySequence(Qt::CTRL | Qt::Key_Comma), m_settingsSection, "key_settings");
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), m_statistics, "key_statistics");
    // The minimap's menu from the keyboard, as a right click opens it.
    for (const QKeySequence& sequence :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setObjectName(QStringLiteral("key_mainMenu"));
        connect(shortcut, &QShortcut::activated, this, [this] {
            m_mainMenu->popup(m_minimap->mapToGlobal(QPoint(8, 8)));
            if (!m_mainMenu->actions().isEmpty())
                m_mainMenu->setActiveAction(m_mainMenu->actions().constFirst());
        });
    }
    for (LabelButton* tab : {m_mapView, m_settingsSection, m_statistics}) {
        connect(tab, &LabelButton::mouseMoved, this,
                [tab](QPoint, Qt::MouseButtons) { setLabelBackground(tab, vbColor(kTabHover)); });
    }
    connect(m_minimap, &PictureBox::mousePressed, this,
            [this](QPoint pos, Qt::MouseButton button, Qt::MouseButtons) {
                if (button == Qt::RightButton)
                    m_mainMenu->popup(m_minimap->mapToGlobal(pos));
                else
                    Q_EMIT steerRequested(pos);
            });
    connect(m_minimap, &PictureBox::mouseMoved, this, [this](QPoint pos, Qt::MouseButtons buttons) {
        m_minimap->setCursor(Qt::PointingHandCursor);
        resetTabColours();
        if (buttons & Qt::LeftButton)
            Q_EMIT steerRequested(pos);
    });
    connect(m_minimap, &PictureBox::clicked, this, [this] { m_slide->setVisible(false); });
    connect(m_minimap, &PictureBox::resized, this, &MainWindow::minimapResized);

    layoutControls();
}

void MainWindow::buildSlidePanel()
{
    m_slide = new QFrame(m_minimap);
    m_slide->setObjectName(QStringLiteral("slideMenu1"));
    m_slide->setAutoFillBackground(true);
    QPalette pal = m_slide->palette();
    pal.setColor(QPalette::Window, vbColor(0x00262626));
    pal.setColor(QPalette::WindowText, vbColor(0x00E0E0E0));
    m_slide->setPalette(pal);
    m_slide->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(m_slide);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(1);
    const char* names[] = {"LabelFPS",         "LabelRAM",         "LabelPING",
                           "LabelBooster_dmg", "LabelBooster_shd", "LabelBooster_HP",
                           "LabelBooster_CD",  "LabelBooster_HON", "LabelBooster_XP"};
    const char* captions[] = {"FPS:", "RAM:", "MS:", "", "", "", "", "", ""};
    const char* tips[] = {
        "", "", "", "Damage", "Shield", "Hit points", "Ability cooldown", "Honour", "Experience"};
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8);
    for (int i = 0; i < 9; ++i) {
        auto* l = new QLabel(QString::fromLatin1(captions[i]), m_slide);
        l->setObjectName(QString::fromLatin1(names[i]));
        l->setTextFormat(Qt::PlainText); // they show what the frames say
        l->setFont(f);
        if (*tips[i])
            l->setToolTip(QString::fromLatin1(tips[i]));
        layout->addWidget(l);
    }
    m_slide->resize(150, 150);
    m_slide->setVisible(false);
}

// Needs no control to exist yet. The entries carry no action of their own: each triggered signal
// is passed on as a signal of the window. The Game and GUI sub-menus are left empty here and
// reached through their getters.
void MainWindow::buildMenus()
{
    m_mainMenu = new QMenu(QStringLiteral("MenuAppear"), this);
    m_mainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* info = m_mainMenu->addMenu(QStringLiteral("Information"));
    info->setObjectName(QStringLiteral("Extra_MM"));
    QAction* logWindow = info->addAction(QStringLiteral("Log window"));
    logWindow->setObjectName(QStringLiteral("LogWindowMM"));
    connect(logWindow, &QAction::triggered, this, &MainWindow::logWindowRequested);
    QAction* toolLog = info->addAction(QStringLiteral("Tool log"));
    toolLog->setObjectName(QStringLiteral("logfile_menu"));
    connect(toolLog, &QAction::triggered, this, &MainWindow::toolLogRequested);
    QMenu* map = m_mainMenu->addMenu(QStringLiteral("Map View"));
    map->setObjectName(QStringLiteral("MapMM"));
    m_gameMenu = map->addMenu(QStringLiteral("Game"));
    m_gameMenu->setObjectName(QStringLiteral("viewGameDet_menu"));
    m_guiMenu = map->addMenu(QStringLiteral("GUI"));
    m_guiMenu->setObjectName(QStringLiteral("gui_settingsMenu"));
    map->addSeparator()->setObjectName(QStringLiteral("line1"));
    m_fpsAction = map->addAction(QStringLiteral("Minimap FPS"));
    m_fpsAction->setObjectName(QStringLiteral("SlowModeMapView_Menu"));

    m_helpMenu = new QMenu(QStringLiteral("Discord Menu"), this);
    m_helpMenu->setObjectName(QStringLiteral("discord_menu"));
    QAction* app = m_helpMenu->addAction(QStringLiteral("Discord App"));
    app->setObjectName(QStringLiteral("Discord_appMenu"));
    connect(app, &QAction::triggered, this, &MainWindow::discordAppRequested);
    m_helpMenu->addSeparator();
    QAction* browser = m_helpMenu->addAction(QStringLiteral("Discord Browser version"));
    browser->setObjectName(QStringLiteral("discord_browserMenu"));
    connect(browser, &QAction::triggered, this, &MainWindow::discordBrowserRequested);
}

// Looks the label up by object name at each call and returns null when no label has that name, so
// a mistyped name shows up only at run time.
QLabel* MainWindow::slideLabel(const QString& objectName) const
{
    return m_slide->findChild<QLabel*>(objectName);
}

// The picture shows what a click would do, not the present state: paused gives the play picture,
// running gives the pause picture.
void MainWindow::showPlayImage(bool paused)
{
    m_play->setPicture(paused ? QStringLiteral("img_play_normal")
                              : QStringLiteral("img_pause_normal"));
}

bool MainWindow::alwaysOnTop() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Changing a window flag makes Qt hide the window and set it up anew, so the position and
// visibility are read first and put back afterwards. A window that was hidden stays hidden.
void MainWindow::setAlwaysOnTop(bool on)
{
    // Set before the early return, so the button matches the flag even when nothing else has to
    // change.
    m_topMost->setBorder(on ? 1 : 0);
    if (alwaysOnTop() == on)
        return;
    const QRect geometry = this->geometry();
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    setGeometry(geometry);
    if (shown)
        show();
}

void MainWindow::toggleSlidePanel()
{
    m_slide->setVisible(!m_slide->isVisible());
    m_slide->raise();
}

// Sets all three, since no record is kept of which tab is lit.
void MainWindow::resetTabColours()
{
    setLabelBackground(m_mapView, vbColor(kTabColour));
    setLabelBackground(m_settingsSection, vbColor(kTabColour));
    setLabelBackground(m_statistics, vbColor(kTabColour));
}

void MainWindow::layoutControls()
{
    const int w = width();
    const int h = height();
    const int top = m_mapView->geometry().bottom() + 1 + 2;
    m_minimap->setGeometry(1, top, qMax(1, w - 2), qMax(1, h - 55));
    m_border->resize(qMax(1, w - 1), m_border->height());
    m_gameInfo->move(w - m_gameInfo->width() - 2, px(480));
    m_slide->move(m_minimap->width() - m_slide->width(), 0);
    const int noteLeft = px(2400);
    m_desktopNote->setGeometry(noteLeft, px(90), qMax(1, w - noteLeft - 6), 22);
    const int buttonWidth = m_cancelRestart->sizeHint().width();
    m_cancelRestart->setGeometry(w - buttonWidth - 6, px(90), buttonWidth, 22);
    m_restartNote->setGeometry(noteLeft, px(90), qMax(1, w - noteLeft - buttonWidth - 12), 22);
}

void MainWindow::showRestartNote(const QString& english, bool cancellable)
{
    // In the user's language; the tool log keeps the English.
    const QString text = uiText(english);
    m_restartNote->setText(text);
    m_restartNote->setToolTip(plainToolTip(text));
    m_restartNote->setVisible(!text.isEmpty());
    m_cancelRestart->setVisible(!text.isEmpty() && cancellable);
    // The more pressing line has the place.
    m_desktopNote->setVisible(text.isEmpty() && !m_desktopNote->text().isEmpty());
}

void MainWindow::showDesktopNote(const QString& english)
{
    const QString text = uiText(english);
    m_desktopNote->setText(text);
    m_desktopNote->setToolTip(plainToolTip(text));
    m_desktopNote->setVisible(!text.isEmpty() && !m_restartNote->isVisible());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window never gets narrower than 300 or lower than 70 pixels.
    if (!isMinimized() && (width() <= 300 || height() <= 70))
        resize(qMax(width(), 300), qMax(height(), 70));
    if (isMinimized())
        return;
    layoutControls();
    Q_EMIT resized();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Q_EMIT geometryChanged();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        setAlwaysOnTop(false);
        if (!(static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
            Q_EMIT minimised();
    }
    if (event->type() == QEvent::WindowStateChange && !isMinimized() &&
        (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized))
        Q_EMIT restored();
    // Maximised or back: the state the window manager has just set decides the
    // docking, not one read at the resize before it.
    if (event->type() == QEvent::WindowStateChange && !isMinimized() &&
        ((static_cast<QWindowStateChangeEvent*>(event)->oldState() ^ windowState()) &
         Qt::WindowMaximized))
        Q_EMIT maximisedChanged();
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        resetTabColours();
}

void MainWindow::drawPetShape()
{
    // A square shape in its 6 by 8 box: orange inside a two-pixel blue border.
    const qreal dpr = devicePixelRatioF();
    // Rounded up so that a fractional scale cuts nothing off: at 1.25 the 7.5 by 10 pixels become
    // 8 by 10. With the ratio set on the pixmap, the painting below stays in 6 by 8 units.
    QPixmap shape(QSize(qCeil(6 * dpr), qCeil(8 * dpr)));
    shape.setDevicePixelRatio(dpr);
    shape.fill(Qt::transparent);
    QPainter p(&shape);
    p.fillRect(QRectF(0, 1, 6, 6), vbColor(0x00F38D1D));
    // A 2 by 2 core at (2, 3) inside the 6 by 6 square at (0, 1) leaves two units on each side.
    // The top and bottom rows of the box stay transparent.
    p.fillRect(QRectF(2, 3, 2, 2), vbColor(0x000080FF));
    p.end();
    m_pet->setPixmap(shape);
}

// The base class goes first, as it dispatches to the other handlers, and its result is returned
// unchanged.
bool MainWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // On a screen of another scale the minimap and the PET's mark are drawn
    // again for its pixels.
    bool newScale = event->type() == QEvent::ScreenChangeInternal;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    newScale = newScale || event->type() == QEvent::DevicePixelRatioChange;
#endif
    // The pointers are null until the constructor has made both widgets, and events can arrive
    // before that. The size sent may be the same as before; the signal serves here as a call to
    // redraw.
    if (newScale && m_minimap && m_pet) {
        drawPetShape();
        Q_EMIT minimapResized(m_minimap->size());
    }
    return handled;
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    resetTabColours();
    QWidget::mouseMoveEvent(event);
}

// Only watches: the base class result is passed on, so the strip still receives its events.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_border && event->type() == QEvent::MouseMove)
        resetTabColours();
    return QWidget::eventFilter(watched, event);
}

// With no guard set, each request is accepted. A refusal leaves before closing() is emitted, so
// listeners hear of it only when the close goes ahead.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    Q_EMIT closing();
    event->accept();
}

} // namespace velto
