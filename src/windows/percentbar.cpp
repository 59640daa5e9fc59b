/*
 * Draws a percentage as a filled track with its text at the right, and turns left-button presses
 * and drags into twips across the track. The pointer never moves the fill by itself: report() only
 * emits dragged(), and the picture changes when setValue() or setFillTwips() is called in answer.
 * Painting and pointer handling share trackRect(), so what is drawn and what is hit agree.
 */
#include "percentbar.h"

#include <QMouseEvent>
#include <QPainter>

namespace velto {

namespace {
constexpr int kTextWidth = 44; // room for "100%"
constexpr int kGap = 6;
const QColor kTrack(0x26, 0x26, 0x26);
const QColor kEdge(0x55, 0x55, 0x55);
const QColor kFill(0x2E, 0x8B, 0x57);
} // namespace

PercentBar::PercentBar(int twipsWidth, QWidget* parent) : QWidget(parent), m_twipsWidth(twipsWidth)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Leaves the fill override alone: while m_fillTwips is 0 or more, a new value changes the text but
// not the fill.
void PercentBar::setValue(const QString& value)
{
    if (m_value == value)
        return;
    m_value = value;
    update();
}

// Reads the leading digits only: "30%" gives 30, "250%" gives 100, and an empty text gives 0.
int PercentBar::percent() const
{
    qsizetype digits = 0;
    while (digits < m_value.size() && m_value[digits].isDigit())
        ++digits;
    const int n = m_value.left(digits).toInt();
    return n > 100 ? 100 : n;
}

void PercentBar::setFillTwips(int twips)
{
    if (m_fillTwips == twips)
        return;
    m_fillTwips = twips;
    update();
}

QSize PercentBar::sizeHint() const
{
    return {200 + kGap + kTextWidth, 18};
}

QSize PercentBar::minimumSizeHint() const
{
    return {80 + kGap + kTextWidth, 16};
}

// The floor of 10 keeps the track at least 9 wide, so report() never divides by zero in a narrow
// widget.
QRectF PercentBar::trackRect() const
{
    return QRectF(0.5, 2.5, qMax(10, width() - kTextWidth - kGap) - 1.0, height() - 5.0);
}

void PercentBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    p.setPen(kEdge);
    p.setBrush(kTrack);
    p.drawRoundedRect(track, 3, 3);
    const double share = m_fillTwips < 0 ? percent() / 100.0
                                         : qMin(1.0, double(m_fillTwips) / qMax(1, m_twipsWidth));
    if (share > 0) {
        QRectF fill = track.adjusted(1.5, 1.5, -1.5, -1.5);
        fill.setWidth(fill.width() * share);
        p.setPen(Qt::NoPen);
        p.setBrush(kFill);
        p.drawRoundedRect(fill, 2, 2);
    }
    p.setPen(palette().color(QPalette::WindowText));
    const QRectF text(track.right() + kGap, 0, kTextWidth, height());
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, m_value);
}

void PercentBar::report(const QPointF& pos)
{
    // The value written beside the track is no part of it: a pointer there is
    // at the track's end.
    const QRectF track = trackRect();
    // In a widget 250 wide the track starts at 0.5 and is 199 wide, so x = 100 gives 0.5, or 1995
    // of 3990 twips.
    const double along = qBound(0.0, (pos.x() - track.left()) / track.width(), 1.0);
    Q_EMIT dragged(along * m_twipsWidth);
}

void PercentBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        report(event->position());
}

void PercentBar::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button of its own, so the held buttons are tested here instead of
    // button().
    if (event->buttons() & Qt::LeftButton)
        report(event->position());
}

} // namespace velto
