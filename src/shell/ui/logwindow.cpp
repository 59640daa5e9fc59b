/*
 * Shows a read-only log that jumps to its last line whenever showText is called. The text box
 * normally has the focus, so Escape is caught in two places: the event filter on the box, and the
 * window's own key handler.
 */
#include "logwindow.h"

#include "text/color.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velto {

LogWindow::LogWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_box(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vbColor(0x002E2E2E));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(480, 320);

    m_box->setObjectName(QStringLiteral("TxtBotLog"));
    m_box->setReadOnly(true);
    m_box->setFrameShape(QFrame::NoFrame);
    m_box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette boxPal = m_box->palette();
    boxPal.setColor(QPalette::Base, vbColor(0x001A1C1C));
    boxPal.setColor(QPalette::Text, vbColor(0x0021AEEB));
    m_box->setPalette(boxPal);
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(9.75);
    m_box->setFont(font);
    // Escape closes the window even while the text box has the focus.
    m_box->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_box);
}

void LogWindow::showText(const QString& text)
{
    // Filling the box again rebuilds its whole document, so equal text is skipped; m_text holds
    // what the box was last given.
    if (text != m_text) {
        m_text = text;
        m_box->setPlainText(text);
    }
    // setPlainText puts the cursor back at the start, so this has to come after it. It runs for
    // unchanged text too, which brings a reader who scrolled up back to the end and drops any
    // selection.
    QTextCursor cursor = m_box->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_box->setTextCursor(cursor);
    m_box->ensureCursorVisible();
}

bool LogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        // Stops the key here, so the box does not see it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Covers the case where the window itself has the focus; other keys keep their default handling.
void LogWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace velto
