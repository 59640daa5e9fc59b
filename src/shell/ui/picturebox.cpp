/*
 * Keeps one finished image and copies it to the screen piece by piece, with black around it and an
 * optional hint on top. New pictures and hints only store their value and schedule a repaint;
 * paintEvent does the drawing later, from whatever is stored by then. Mouse and size events go out
 * as signals in widget coordinates, so the owner decides what a press or a drag means.
 */
#include "picturebox.h"

#include <QMouseEvent>
#include <QPainter>

namespace velto {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background before a paint, so paintEvent must cover each pixel it is
    // asked for; that is why the strips beside a small image are filled with black.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves are reported with no button held too.
    setMouseTracking(true);
}

void PictureBox::setImage(const QImage& image, const std::optional<QRegion>& changed)
{
    // Only what changed is painted again, unless the box showed something else.
    const bool partial = changed && !m_image.isNull() && m_image.size() == image.size() &&
                         m_image.devicePixelRatio() == image.devicePixelRatio();
    // The comparison above needs the old image, so it must come before this assignment.
    m_image = image;
    if (!partial)
        update();
    else if (!changed->isEmpty())
        update(*changed);
}

void PictureBox::clear()
{
    m_image = QImage();
    update();
}

void PictureBox::setHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect dirty = event->rect();
    const auto drawHint = [this, &p] {
        if (m_hint.isEmpty())
            return;
        QFont f = font();
        f.setPointSizeF(f.pointSizeF() * 1.4);
        p.setFont(f);
        p.setPen(QColor(0xC8, 0xC8, 0xC8));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_hint);
    };
    if (m_image.isNull()) {
        p.fillRect(dirty, Qt::black);
        drawHint();
        return;
    }
    // The image is drawn at the widget's device pixel ratio by its producer. Only
    // the part asked for is copied: a marker moving over the picture repaints a
    // few pixels, not the whole of it.
    const qreal dpr = m_image.devicePixelRatio();
    // The region is in widget units, the source in image pixels: at a ratio of 2, a part at (10,
    // 5) sized 20x10 is copied from (20, 10) sized 40x20.
    for (const QRect& part : event->region()) {
        const QRectF source(QPointF(part.topLeft()) * dpr, QSizeF(part.size()) * dpr);
        p.drawImage(QRectF(part), m_image, source);
    }
    const QSize shown = m_image.deviceIndependentSize().toSize();
    if (shown.width() < width())
        p.fillRect(QRect(shown.width(), 0, width() - shown.width(), height()), Qt::black);
    if (shown.height() < height())
        p.fillRect(QRect(0, shown.height(), width(), height() - shown.height()), Qt::black);
    drawHint();
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    m_pressedInside = true;
    Q_EMIT mousePressed(event->position().toPoint(), event->button(), event->buttons());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    Q_EMIT mouseMoved(event->position().toPoint(), event->buttons());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A press that began here but is released outside the box is no click.
    if (m_pressedInside && rect().contains(pos))
        Q_EMIT clicked(pos, event->button());
    m_pressedInside = false;
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Q_EMIT resized(size());
}

} // namespace velto
