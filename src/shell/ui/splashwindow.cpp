/*
 * Shows a frameless logo window, then hands over to the main window by signal. The first show
 * starts a 100 ms timer, whose handler emits showMainWindow() and hides the splash; a second timer
 * later takes the status label down. Closing the window instead stops the first timer and emits
 * closedByUser(). As there is no caption, dragging is done from the mouse handlers.
 */
#include "splashwindow.h"

#include "buttonlooks.h"
#include "graphics.h"
#include "text/color.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>

namespace velto {

namespace {
// 400 by 200 pixels, from twips at 15 to the pixel.
constexpr QSize kSplashSize(6000 / 15, 3000 / 15);
}

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_logo(new QLabel(this)),
      m_status(new QLabel(QStringLiteral("[Iniciando]"), this)), m_timer2(new QTimer(this)),
      m_labelEffect(new QTimer(this))
{
    setObjectName(QStringLiteral("frmStartScreen"));
    setFixedSize(kSplashSize);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    // The logo and the label let the mouse through, so a press anywhere drags.
    m_logo->setObjectName(QStringLiteral("Img_logo"));
    m_logo->setGeometry(rect());
    m_logo->setPixmap(Graphics::picture(QStringLiteral("logo"), size(), devicePixelRatioF()));
    m_logo->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_status->setObjectName(QStringLiteral("LabelStartStatus"));
    m_status->setGeometry(0, height() - 34, width(), 22);
    m_status->setAlignment(Qt::AlignCenter);
    QFont bold = m_status->font();
    bold.setBold(true);
    m_status->setFont(bold);
    QPalette statusPal = m_status->palette();
    statusPal.setColor(QPalette::WindowText, vbColor(0x00E0E0E0));
    m_status->setPalette(statusPal);
    m_status->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden explicitly, so showing the window does not bring the label up; onTimer2 does that.
    m_status->hide();

    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(100);
    connect(m_timer2, &QTimer::timeout, this, &SplashWindow::onTimer2);

    m_labelEffect->setObjectName(QStringLiteral("TimerLabelEffect"));
    m_labelEffect->setInterval(2100);
    connect(m_labelEffect, &QTimer::timeout, this, &SplashWindow::onLabelEffect);
}

void SplashWindow::setLabelEffectInterval(int ms)
{
    m_labelEffect->setInterval(ms);
}

// Runs at each show, but m_loaded lets the centring and the timer start happen only once.
void SplashWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The picture follows the screen's pixel density, known only once shown.
    m_logo->setPixmap(Graphics::picture(QStringLiteral("logo"), size(), devicePixelRatioF()));
    if (!m_loaded) {
        m_loaded = true;
        centreOnScreen(this);
        m_timer2->start();
    }
}

// Both timers repeat by default, so each handler has to stop its own. Directly connected slots of
// showMainWindow() run before hide(), so the main window can be up before the splash goes.
void SplashWindow::onTimer2()
{
    m_status->setText(QStringLiteral("[Loading..!]"));
    m_status->show();
    m_labelEffect->start();
    Q_EMIT showMainWindow();
    hide();
    m_timer2->stop();
}

void SplashWindow::onLabelEffect()
{
    m_status->hide();
    m_labelEffect->stop();
}

// hide() sends no close event, so the normal hand-over never gets here. Stopping the timer keeps a
// closed splash from still asking for the main window.
void SplashWindow::closeEvent(QCloseEvent* event)
{
    m_timer2->stop();
    event->accept();
    Q_EMIT closedByUser();
}

void SplashWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_manualDrag = false;
        // The grip point, measured from the frame's corner because move() also places the frame. A
        // press at (530, 340) on a window at (500, 300) gives (30, 40); dragging to (600, 400)
        // then moves it to (570, 360).
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    event->accept();
}

void SplashWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return;
    // Let the window system drag the window as if by its caption; where it
    // cannot, follow the mouse ourselves.
    if (!m_manualDrag) {
        QWindow* handle = windowHandle();
        if (handle && handle->startSystemMove()) {
            // The window system now owns the drag, so later moves are ignored until the next
            // press.
            m_dragging = false;
            return;
        }
        // Remembered until the release, so the system is asked only once per drag.
        m_manualDrag = true;
    }
    move(event->globalPosition().toPoint() - m_dragOffset);
}

void SplashWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    m_manualDrag = false;
    event->accept();
}

} // namespace velto
