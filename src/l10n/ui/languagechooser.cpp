/*
 * Builds a small dialog for choosing a language code and hands the result out through the applied
 * signal, without checking or saving it. Applying hides the dialog and keeps the text in the box,
 * while rejecting it sets m_fresh. The next show then fills the box from m_current again, so a
 * code set in between appears only after a reject.
 */
#include "languagechooser.h"

#include "l10n/translations.h"
#include "shell/ui/buttonlooks.h"
#include "text/color.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

LanguageChooser::LanguageChooser(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(u"frmLangL"_s);
    setWindowTitle(u"Set your language"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vbColor(0x00404040));
    pal.setColor(QPalette::WindowText, vbColor(0x00E0E0E0));
    pal.setColor(QPalette::Base, vbColor(0x001C1C1C));
    pal.setColor(QPalette::Button, vbColor(0x001C1C1C));
    pal.setColor(QPalette::Text, vbColor(0x00E0E0E0));
    pal.setColor(QPalette::ButtonText, vbColor(0x00E0E0E0));
    setPalette(pal);

    auto* title = new QLabel(u"Language"_s, this);
    title->setObjectName(u"LabelBooster_dmg"_s);
    QFont arial(u"Arial"_s);
    arial.setPointSizeF(9.75);
    arial.setBold(true);
    title->setFont(arial);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(u"comboLang"_s);
    m_combo->setEditable(true);
    // Without this, Enter in the edit field would add the typed text to the list as a new item.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    // Each language by its own name beside its code; any code may be typed.
    for (const QString& code : languageCodes())
        m_combo->addItem(code + u"  "_s + languageName(code), code);
    m_combo->setFont(QFont(u"Tahoma"_s, 9));
    m_combo->setMinimumContentsLength(6);
    m_apply = new ImageButton(u"apply"_s, QString(), this);
    m_apply->setObjectName(u"cmd_apply"_s);
    m_apply->setBorder(1);
    m_apply->setFixedSize(26, 26);
    m_apply->setCursor(Qt::PointingHandCursor);
    m_apply->setToolTip(u"Apply"_s);
    connect(m_apply, &ImageButton::pressed, m_apply,
            [this](Qt::MouseButton) { m_apply->setBorder(0); });
    connect(m_apply, &ImageButton::released, m_apply,
            [this](Qt::MouseButton) { m_apply->setBorder(1); });
    connect(m_apply, &ImageButton::clicked, this, [this] {
        const QString text = m_combo->currentText().trimmed();
        // The match is exact and case-sensitive on the whole item text: "DE  Deutsch" is found and
        // gives "DE", while a typed "de" is not found and goes out as "de". An empty box emits an
        // empty string, so the receiver must check the code.
        const int picked = m_combo->findText(text);
        Q_EMIT applied(picked >= 0 ? m_combo->itemData(picked).toString() : text);
        hide();
    });

    auto* row = new QHBoxLayout;
    row->addWidget(m_combo, 1);
    row->addWidget(m_apply);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 12, 14, 14);
    l->addWidget(title);
    l->addLayout(row);
    // Measured last, since the size hint needs the filled layout; the width is at least 220.
    setFixedSize(sizeHint().expandedTo(QSize(220, 0)));
}

void LanguageChooser::reject()
{
    // Escape ends the dialog: it opens again as new, at "EN".
    m_fresh = true;
    QDialog::reject();
}

void LanguageChooser::showEvent(QShowEvent* event)
{
    if (m_fresh) {
        // A code outside the list gives -1, raised to 0 so that the first row is current.
        m_combo->setCurrentIndex(std::max(0, m_combo->findData(m_current)));
        // Must follow the index change, which writes the whole item text into the box; this leaves
        // just the code.
        m_combo->setEditText(m_current);
        m_fresh = false;
    }
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

} // namespace velto
