#include "captions.h"

#include <QSet>
#include <QTextDocument>
#include <QTextDocumentFragment>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextEdit>

namespace velto {

QString captionOf(const QObject* o)
{
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->text();
    if (auto* m = qobject_cast<const QMenu*>(o))
        return m->title();
    if (auto* g = qobject_cast<const QGroupBox*>(o))
        return g->title();
    if (auto* b = qobject_cast<const QAbstractButton*>(o))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(o))
        return l->text();
    return {};
}

void setCaption(QObject* o, const QString& text)
{
    if (auto* a = qobject_cast<QAction*>(o))
        a->setText(text);
    else if (auto* m = qobject_cast<QMenu*>(o))
        m->setTitle(text);
    else if (auto* g = qobject_cast<QGroupBox*>(o))
        g->setTitle(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(o))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
    }
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

namespace {

constexpr const char* kNamedByCaption = "namedByCaption";
// A check box that captions the field after it ("Reload every [ ] minutes").
constexpr const char* kCaptionedBy = "captionedBy";

bool takesInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QSlider*>(w);
}

// The control a layout item stands for: an input itself, or the first input of
// a row of widgets.
QWidget* inputOf(QLayoutItem* item)
{
    QWidget* w = item ? item->widget() : nullptr;
    if (!w || qobject_cast<QLabel*>(w))
        return nullptr;
    if (takesInput(w))
        return w;
    if (!w->layout())
        return nullptr;
    QLayout* inner = w->layout();
    for (int i = 0; i < inner->count(); ++i) {
        QWidget* c = inner->itemAt(i)->widget();
        if (c && takesInput(c))
            return c;
        if (c && qobject_cast<QLabel*>(c))
            return nullptr; // a row with captions of its own
    }
    return nullptr;
}

void tie(QLayoutItem* caption, QLayoutItem* control)
{
    QWidget* w = caption ? caption->widget() : nullptr;
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QWidget* input = inputOf(control);
        if (input && !input->property(kCaptionedBy).isValid())
            input->setProperty(kCaptionedBy, QVariant::fromValue<QObject*>(button));
        return;
    }
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || label->buddy())
        return;
    if (QWidget* input = inputOf(control))
        label->setBuddy(input);
}

void tieIn(QLayout* layout)
{
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c + 1 < grid->columnCount(); ++c)
                tie(grid->itemAtPosition(r, c), grid->itemAtPosition(r, c + 1));
        // A caption above a list.
        for (int r = 0; r + 1 < grid->rowCount(); ++r)
            for (int c = 0; c < grid->columnCount(); ++c) {
                QLayoutItem* below = grid->itemAtPosition(r + 1, c);
                if (below && qobject_cast<QAbstractItemView*>(below->widget()))
                    tie(grid->itemAtPosition(r, c), below);
            }
    } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
        const bool row = box->direction() == QBoxLayout::LeftToRight ||
                         box->direction() == QBoxLayout::RightToLeft;
        for (int i = 0; i + 1 < box->count(); ++i) {
            QLayoutItem* next = box->itemAt(i + 1);
            if (row || (next && qobject_cast<QAbstractItemView*>(next->widget())))
                tie(box->itemAt(i), next);
        }
    }
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout())
            tieIn(inner);
}

QString spoken(const QLabel* label)
{
    QString text = label->text();
    if (Qt::mightBeRichText(text) && label->textFormat() != Qt::PlainText) {
        QTextDocument d;
        d.setHtml(text);
        text = d.toPlainText();
    }
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    text = text.simplified();
    while (text.endsWith(u':'))
        text.chop(1);
    return text.trimmed();
}

} // namespace

void tieCaptions(QWidget* root)
{
    if (!root)
        return;
    if (root->layout())
        tieIn(root->layout());
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (w->layout())
            tieIn(w->layout());
}

void nameControlsByCaptions(QWidget* root)
{
    if (!root)
        return;
    const auto ours = [](const QWidget* control) {
        return control->accessibleName().isEmpty() || control->property(kNamedByCaption).toBool();
    };
    const auto name = [](QWidget* control, const QString& text) {
        if (text.isEmpty())
            return false;
        control->setAccessibleName(text);
        control->setProperty(kNamedByCaption, true);
        return true;
    };
    QSet<QWidget*> named;
    const auto labels = root->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        QWidget* control = label->buddy();
        if (control && ours(control) && name(control, spoken(label)))
            named.insert(control);
    }
    // Controls no label names: by the check box before them, else by the group
    // they stand in, else by their tip.
    const auto widgets = root->findChildren<QWidget*>();
    for (QWidget* control : widgets) {
        if (!takesInput(control) || named.contains(control) || !ours(control) ||
            qobject_cast<QComboBox*>(control->parentWidget()))
            continue;
        if (auto* button =
                qobject_cast<QAbstractButton*>(control->property(kCaptionedBy).value<QObject*>())) {
            QString text = button->text();
            text.remove(u'&');
            if (name(control, text.simplified()))
                continue;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(control);
            edit && name(control, edit->placeholderText().simplified()))
            continue;
        QString group;
        for (QWidget* up = control->parentWidget(); up && up != root->parentWidget();
             up = up->parentWidget())
            if (auto* box = qobject_cast<QGroupBox*>(up); box && !box->title().isEmpty()) {
                group = box->title();
                break;
            }
        if (!name(control, group.simplified()))
            name(control,
                 QTextDocumentFragment::fromHtml(control->toolTip()).toPlainText().simplified());
    }
}

} // namespace velto
