/*
 * Builds a fixed-size black window around one frameless list and appends progress text to it. The
 * list widget is the one store of that text: adding, extending and reading lines all go through
 * its items, so there is no second copy to keep in step. The window is centred when it is first
 * shown.
 */
#include "startwindow.h"

#include "buttonlooks.h"
#include "text/color.h"

#include <QListWidget>
#include <QVBoxLayout>

namespace velto {

StartWindow::StartWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("Zarnik"));
    // Both divisions come out even, so the window is 289 by 132 pixels.
    setFixedSize(4335 / 15, 1980 / 15);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    m_list->setObjectName(QStringLiteral("iCore"));
    QPalette listPal = m_list->palette();
    listPal.setColor(QPalette::Base, vbColor(0x00404040));
    listPal.setColor(QPalette::Text, Qt::white);
    m_list->setPalette(listPal);
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(9.75);
    m_list->setFont(font);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    // With selection off as well, the list is for display and takes no keyboard focus from other
    // widgets.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_list);
}

void StartWindow::addLine(const QString& text)
{
    m_list->addItem(text);
    m_list->scrollToBottom();
}

void StartWindow::appendToLastLine(const QString& text)
{
    QListWidgetItem* last = m_list->count() > 0 ? m_list->item(m_list->count() - 1) : nullptr;
    if (!last) {
        addLine(text);
        return;
    }
    // The item grows in place, so the list is not scrolled here as it is in addLine.
    last->setText(last->text() + text);
}

QStringList StartWindow::lines() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out.append(m_list->item(i)->text());
    return out;
}

void StartWindow::showEvent(QShowEvent* event)
{
    // Qt sends a show event again after a hide, so the flag keeps a position the user has since
    // dragged the window to.
    if (!m_placed) {
        centreOnScreen(this);
        m_placed = true;
    }
    QWidget::showEvent(event);
}

} // namespace velto
