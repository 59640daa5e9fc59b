#pragma once
// A percent bar: a track whose fill shows a percentage, with the value written
// to its right ("30%"). Its one USER property is the value text, so the binder
// shows a store field in it like any other control. A drag reports the pointer
// in twips across the bar; what the drag does is the store's business.

#include <QWidget>

namespace velto {

class PercentBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString value READ value WRITE setValue USER true)
public:
    // twipsWidth: how wide the bar is in the units the drag rules use.
    explicit PercentBar(int twipsWidth = 3990, QWidget* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& value);
    int twipsWidth() const { return m_twipsWidth; }
    // The percentage the value text starts with, within 0 ... 100.
    int percent() const;
    // How far the fill reaches, in twips across the bar: where the pointer left
    // it, which the value (a share of the bar's height) does not tell. Below 0
    // the fill shows the value.
    void setFillTwips(int twips);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The left button is held over the bar with the pointer at x (in twips).
    void dragged(double twips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QRectF trackRect() const;
    void report(const QPointF& pos);

    QString m_value;
    int m_twipsWidth;
    int m_fillTwips = -1;
};

} // namespace velto
