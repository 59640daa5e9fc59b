#include "translationapplier.h"

#include "l10n/tooltexts.h"

#include "l10n/translations.h"
#include "shell/ui/captions.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSet>
#include <QTabWidget>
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
    // An unset property reads as an invalid variant, while a stored empty text is valid. A control
    // designed without a caption is therefore also read just once.
    if (!kept.isValid()) {
        kept = toolTip ? toolTipOf(o) : captionOf(o);
        o->setProperty(property, kept);
    }
    return kept.toString();
}

QList<QObject*> named(QWidget* window, const QString& name)
{
    QList<QObject*> out;
    // findChildren looks only at descendants, so the window itself is tested apart.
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
        // An absolute size, so applying a translation again does not shrink the font further.
        small.setPointSizeF(7);
        w->setFont(small);
    } else if (control == u"CheckAcceptRandomInvites") {
        // Whole-number division: 5000 / 15 gives 333 pixels.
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

// One text of an object in the language: the designed English is the text it
// showed before the first change, or whatever code put there since.
template <typename Get, typename Set>
void relabel(QObject* o, const char* slot, const Translation& translation, Get get, Set set)
{
    const QByteArray englishProperty = QByteArray("l10nEnglish_") + slot;
    const QByteArray shownProperty = QByteArray("l10nShown_") + slot;
    const QString now = get();
    const QVariant before = o->property(shownProperty.constData());
    const QString english = before.isValid() && before.toString() == now
                                ? o->property(englishProperty.constData()).toString()
                                : now;
    if (english.trimmed().isEmpty() || toolTextKeyOf(english).isEmpty())
        return;
    const QString text = translation.shown(english);
    o->setProperty(englishProperty.constData(), english);
    o->setProperty(shownProperty.constData(), text);
    if (text != now)
        set(text);
}

// The texts no binding names, by their designed English: captions, tips, the
// title, a box's placeholder, tab names, the items of word lists.
void applyWindowTexts(QWidget* window, const QSet<QString>& captioned, const QSet<QString>& tipped,
                      const Translation& translation)
{
    relabel(
        window, "title", translation, [window] { return window->windowTitle(); },
        [window](const QString& t) { window->setWindowTitle(t); });
    QList<QObject*> objects;
    for (QWidget* w : window->findChildren<QWidget*>())
        objects << w;
    for (QAction* a : window->findChildren<QAction*>())
        objects << a;
    for (QObject* o : std::as_const(objects)) {
        const QString name = o->objectName();
        if (name.isEmpty() || !captioned.contains(name))
            relabel(
                o, "caption", translation, [o] { return captionOf(o); },
                [o](const QString& t) { setCaption(o, t); });
        if (name.isEmpty() || !tipped.contains(name))
            relabel(
                o, "tip", translation, [o] { return toolTipOf(o); },
                [o](const QString& t) { setToolTip(o, t); });
        if (auto* edit = qobject_cast<QLineEdit*>(o))
            relabel(
                o, "placeholder", translation, [edit] { return edit->placeholderText(); },
                [edit](const QString& t) { edit->setPlaceholderText(t); });
        if (auto* edit = qobject_cast<QPlainTextEdit*>(o))
            relabel(
                o, "placeholder", translation, [edit] { return edit->placeholderText(); },
                [edit](const QString& t) { edit->setPlaceholderText(t); });
        if (auto* tabs = qobject_cast<QTabWidget*>(o))
            for (int i = 0; i < tabs->count(); ++i)
                relabel(
                    o, QByteArray("tab" + QByteArray::number(i)).constData(), translation,
                    [tabs, i] { return tabs->tabText(i); },
                    [tabs, i](const QString& t) { tabs->setTabText(i, t); });
        // Word lists keep the English they store as each item's data.
        if (auto* combo = qobject_cast<QComboBox*>(o);
            combo && combo->property("wordItems").toBool())
            for (int i = 0; i < combo->count(); ++i) {
                const QString english = combo->itemData(i).toString();
                if (!english.isEmpty())
                    combo->setItemText(i, translation.shown(english));
            }
    }
}

// Longer texts than the designed ones: a window laid out by its layouts grows
// until all of it shows again, within its screen.
void growToFit(QWidget* window)
{
    if (!window->isWindow() || !window->layout() || qobject_cast<QMenu*>(window))
        return;
    // A window not shown yet keeps the sizes its layouts worked out before the
    // new texts: they work them out again.
    for (QLayout* layout : window->findChildren<QLayout*>())
        layout->invalidate();
    window->layout()->activate();
    const QSize need = window->minimumSizeHint();
    if (need.width() <= window->width() && need.height() <= window->height())
        return;
    QSize size = window->size().expandedTo(need);
    if (const QScreen* screen = window->screen())
        size = size.boundedTo(screen->availableGeometry().size());
    // A dialog of a fixed size keeps one, the size its texts need now.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

class LanguageOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || qobject_cast<QMenu*>(w) || w->objectName().isEmpty())
            return false;
        const int generation = currentTranslationGeneration();
        // Texts applied before the window was first shown: its sizes are known
        // only now, so it grows to them here.
        if (w->property("l10nGeneration").toInt() == generation) {
            growToFit(w);
            return false;
        }
        applyTranslationTo(w, w->objectName(), currentTranslation());
        return false;
    }
};

} // namespace

void applyLanguageToWindowsAsTheyShow()
{
    static LanguageOnShow* filter = nullptr;
    if (!filter && qApp) {
        filter = new LanguageOnShow(qApp);
        qApp->installEventFilter(filter);
    }
}

void applyTranslationTo(QWidget* window, QStringView form, const Translation& translation)
{
    if (!window)
        return;
    // Applied: showing it later needs no second time in the same language.
    window->setProperty("l10nGeneration", currentTranslationGeneration());
    applyColumnHeaders(window, translation);
    QSet<QString> captioned, tipped;
    for (const TranslationTarget& t : translationTable()) {
        if (t.form != form)
            continue;
        (t.toolTip ? tipped : captioned).insert(t.control.toString());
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
    applyWindowTexts(window, captioned, tipped, translation);
    nameControlsByCaptions(window);
    growToFit(window);
}

} // namespace velto
