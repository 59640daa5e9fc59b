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

} // namespace velto
