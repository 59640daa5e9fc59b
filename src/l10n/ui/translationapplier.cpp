#include "translationapplier.h"

#include "l10n/tooltexts.h"

#include "l10n/translations.h"
#include "shell/ui/captions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

constexpr int kTwips = 15;

QString toolTipOf(const QObject* o)
{
    if (auto* a = qobject_cast<const QAction*>(o))
        return a->toolTip();
    if (auto* w = qobject_cast<const QWidget*>(o))
        return w->toolTip();
    return {};
}

void setToolTip(QObject* o, const QString& text)
{
    // The text of a downloaded file: shown as its characters.
    if (auto* a = qobject_cast<QAction*>(o))
        a->setToolTip(plainToolTip(text));
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(plainToolTip(text));
}

// The caption or tool tip as designed, kept on the object the first time.
QString designed(QObject* o, bool toolTip)
{
    const char* property = toolTip ? "designToolTip" : "designCaption";
    QVariant kept = o->property(property);
    if (!kept.isValid()) {
        kept = toolTip ? toolTipOf(o) : captionOf(o);
        o->setProperty(property, kept);
    }
    return kept.toString();
}

QList<QObject*> named(QWidget* window, const QString& name)
{
    QList<QObject*> out;
    if (window->objectName() == name)
        out << window;
    for (QObject* o : window->findChildren<QObject*>(name))
        if (qobject_cast<QWidget*>(o) || qobject_cast<QAction*>(o))
            out << o;
    return out;
}

// What every application does to a few controls before their captions.
void quirks(QObject* o, QStringView control)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!w)
        return;
    if (control == u"CheckSendResourcesFromSkylab" || control == u"CheckPETUsage" ||
        control == u"CheckNoPETTraveling") {
        QFont small = w->font();
        small.setPointSizeF(7);
        w->setFont(small);
    } else if (control == u"CheckAcceptRandomInvites") {
        w->setMinimumWidth(5000 / kTwips);
    }
}

// Row tables take the header text of every column key, so that a column which
// comes later (a new field in a row) has its text too.
void applyColumnHeaders(QWidget* window, const Translation& translation)
{
    QVariantHash texts;
    const auto views = window->findChildren<QAbstractItemView*>();
    for (QAbstractItemView* view : views) {
        QAbstractItemModel* model = view->model();
        if (!model || !model->headerData(0, Qt::Horizontal, kHeaderTagRole).isValid())
            continue;
        if (texts.isEmpty())
            for (const ToolText& t : toolTexts())
                if (t.key.startsWith(u"Column_"))
                    texts.insert(t.key.toString(), translation.text(t.key));
        model->setHeaderData(0, Qt::Horizontal, texts, kHeaderTextsRole);
    }
}

} // namespace

void applyTranslationTo(QWidget* window, QStringView form, const Translation& translation)
{
    if (!window)
        return;
    applyColumnHeaders(window, translation);
    for (const TranslationTarget& t : translationTable()) {
        if (t.form != form)
            continue;
        for (QObject* o : named(window, t.control.toString())) {
            const QString text =
                translation.has(t.key) ? translation.value(t.key) : designed(o, t.toolTip);
            designed(o, t.toolTip);
            if (t.toolTip) {
                setToolTip(o, text);
            } else {
                quirks(o, t.control);
                setCaption(o, text);
            }
        }
    }
    nameControlsByCaptions(window);
}

} // namespace velto
