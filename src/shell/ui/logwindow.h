#pragma once
// The log window: a read-only view of the bot log text.

#include <QString>
#include <QWidget>

class QPlainTextEdit;

namespace velto {

class LogWindow : public QWidget {
    Q_OBJECT
public:
    explicit LogWindow(QWidget* parent = nullptr);

    // Replaces the text and puts the caret at its end with nothing selected,
    // so the newest lines are in view.
    void showText(const QString& text);
    // The text as last given, line breaks untouched.
    QString text() const { return m_text; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPlainTextEdit* m_box;
    QString m_text;
};

} // namespace velto
