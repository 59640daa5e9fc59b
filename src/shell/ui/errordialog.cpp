/*
 * Shows an error in a small black window at fixed positions, without a layout. showModal is the
 * short way in: it builds the dialog, fills in both texts and blocks until it closes. The setters
 * may also be used on a dialog the caller keeps, since the texts live in the labels themselves.
 */
#include "errordialog.h"

#include "buttonlooks.h"
#include "graphics.h"

#include <QLabel>

namespace velto {

namespace {

QFont sansSerif(qreal points, bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void makeWhite(QWidget* w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(pal);
}

} // namespace

ErrorDialog::ErrorDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_image(new QLabel(this)), m_title(new QLabel(QStringLiteral("Error : Files"), this)),
      m_description(new QLabel(QStringLiteral("Error description"), this)),
      m_close(new LabelButton(QStringLiteral("Ok"), this))
{
    setObjectName(QStringLiteral("frmErrorhandler"));
    setWindowTitle(QStringLiteral("Zarnik"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(405, 280);

    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setGeometry(15, 15, 48, 48);
    m_image->setPixmap(
        Graphics::picture(QStringLiteral("error"), m_image->size(), devicePixelRatioF()));

    m_title->setObjectName(QStringLiteral("LabelErrorTitle"));
    m_title->setGeometry(75, 18, 315, 36);
    // Keeps Qt from reading angle brackets in a message as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(sansSerif(18, true));
    makeWhite(m_title);

    // 4725 x 2475 twips; the text wraps and whatever does not fit is cut off.
    m_description->setObjectName(QStringLiteral("LabelErrorDescription"));
    // At 15 twips to the pixel this is 315 x 165, so the text ends at 227, above the button that
    // starts at 240.
    m_description->setGeometry(75, 62, 4725 / 15, 2475 / 15);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setFont(sansSerif(9.75, true));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    makeWhite(m_description);

    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setGeometry(310, 240, 80, 26);
    m_close->setAlignment(Qt::AlignCenter);
    m_close->setFont(sansSerif(9.75, true));
    // Puts the colours in the label's palette, from where the press look saves them and the
    // release restores them.
    setLabelColours(m_close, {Qt::black, Qt::white});
    m_close->setFrameShape(QFrame::Box);
    connect(m_close, &LabelButton::clicked, this, &QDialog::accept);
}

void ErrorDialog::setTitle(const QString& title)
{
    m_title->setText(title);
}

void ErrorDialog::setDescription(const QString& description)
{
    m_description->setText(description);
}

QString ErrorDialog::title() const
{
    return m_title->text();
}

QString ErrorDialog::description() const
{
    return m_description->text();
}

void ErrorDialog::showEvent(QShowEvent* event)
{
    // Fetched again because the pixel ratio can differ from the one at construction, once the
    // window is on its screen.
    m_image->setPixmap(
        Graphics::picture(QStringLiteral("error"), m_image->size(), devicePixelRatioF()));
    centreOnOwner(this, parentWidget());
    QDialog::showEvent(event);
}

void ErrorDialog::showModal(QWidget* owner, const QString& title, const QString& description)
{
    ErrorDialog dialog(owner);
    dialog.setTitle(title);
    dialog.setDescription(description);
    // Runs its own event loop, so other events are still handled while the caller waits. The
    // dialog and its labels are destroyed on return.
    dialog.exec();
}

} // namespace velto
