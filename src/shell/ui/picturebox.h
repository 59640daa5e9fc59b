#pragma once
// A picture box: shows a finished picture as it is, black where there is none.
// The minimap draws into a back buffer and hands the result here in one step.

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <optional>

namespace velto {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // changed: where the new picture differs from the one shown; empty: anywhere.
    // changed: where the image differs from the one shown (empty: nowhere); not
    // given when that is not known.
    void setImage(const QImage& image, const std::optional<QRegion>& changed = std::nullopt);
    const QImage& image() const { return m_image; }
    void clear();
    // A line over the picture (what to do while there is nothing to show);
    // empty hides it.
    void setHint(const QString& hint);
    QString hint() const { return m_hint; }

Q_SIGNALS:
    void mousePressed(QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons);
    void mouseMoved(QPoint pos, Qt::MouseButtons buttons);
    void clicked(QPoint pos, Qt::MouseButton button);
    void resized(QSize size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_image;
    QString m_hint;
    bool m_pressedInside = false;
};

} // namespace velto
