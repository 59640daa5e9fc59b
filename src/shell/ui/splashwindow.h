#pragma once
// The splash window: the logo for a moment, then the main window.

#include <QPoint>
#include <QWidget>

class QLabel;
class QTimer;

namespace velto {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget* parent = nullptr);

    QTimer* timer2() const { return m_timer2; }
    QTimer* labelEffectTimer() const { return m_labelEffect; }
    // How long the status label stays up; 2100 ms unless changed.
    void setLabelEffectInterval(int ms);

Q_SIGNALS:
    // Time to show the main window and let the user press Play.
    void showMainWindow();
    // The window was closed rather than hidden: the program should end.
    void closedByUser();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onTimer2();
    void onLabelEffect();

    QLabel* m_logo;
    QLabel* m_status;
    QTimer* m_timer2;
    QTimer* m_labelEffect;
    bool m_loaded = false;
    bool m_dragging = false;
    bool m_manualDrag = false;
    QPoint m_dragOffset;
};

} // namespace velto
