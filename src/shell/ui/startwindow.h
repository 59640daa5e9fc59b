#pragma once
// The small window that shows the start-up progress lines.

#include <QStringList>
#include <QWidget>

class QListWidget;

namespace velto {

class StartWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartWindow(QWidget* parent = nullptr);

    void addLine(const QString& text);
    // Adds to the newest line ("Loading settings..." + "Done!"); starts a
    // line when there is none yet.
    void appendToLastLine(const QString& text);
    QStringList lines() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_list;
    bool m_placed = false;
};

// Places a top-level window in the middle of the screen it is on.
void centreOnScreen(QWidget* window);
// Places a window in the middle of its owner, or of the screen without one.
void centreOnOwner(QWidget* window, const QWidget* owner);

} // namespace velto
