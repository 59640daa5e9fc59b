/*
 * Makes each settings window from a registered factory when its form is first asked for, then
 * finds it again by form name. Showing a window runs as an opening, so what it fills in is not
 * taken for a change to the profile, and gives it an owner among the windows in sight. The same
 * lookup by name serves the rules between windows: what refuses a close, what is raised, and who
 * receives a picked ammunition or formation. Factories have to be added first, since an unknown
 * form yields null.
 */
#include "settingswindows.h"

#include "l10n/translations.h"

#include "generalsettingswindow.h"
#include "platform/x11windows.h"
#include "settings/search.h"
#include <QApplication>

#include "profile/defaults.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "settingswindow.h"
#include "shell/programsettings.h"
#include "text/ini.h"

namespace velto {

using namespace Qt::StringLiterals;

namespace {
const QString kViewSection = u"View"_s;
const QString kHighlightKey = u"HighlightChanged"_s;

QString programSettingsFile(const SettingsEnv& env)
{
    return env.dataFolder + u'/' + QString::fromLatin1(kProgramSettingsFile);
}
} // namespace

SettingsWindows::SettingsWindows(SettingsEnv env, QObject* parent)
    : QObject(parent), m_env(std::move(env))
{
    // Without a data folder there is no program settings file to read, and the highlight stays
    // off. Just the text "1" turns it on; a missing or different value leaves it off.
    if (!m_env.dataFolder.isEmpty())
        m_highlight = readIniValue(kViewSection, kHighlightKey, programSettingsFile(m_env)) == u"1";
}

const SettingsStore& SettingsWindows::templateSettings()
{
    // Read once and then kept, so the returned reference stays good for as long as this object
    // lives.
    if (!m_template) {
        const QString blank = QString::fromUtf16(kBlankProfile);
        const QString file = m_env.profiles ? m_env.profiles->profilePath(blank)
                                            : m_env.dataFolder + u"/Profiles/"_s + blank;
        // The velto:: prefix is needed: inside the class the plain name would find this method
        // instead of the free function.
        m_template = velto::templateSettings(m_env.store, file);
    }
    return *m_template;
}

void SettingsWindows::setHighlightChanged(bool on)
{
    // Setting the value it already has neither writes nor signals, so a listener that sets it back
    // ends here instead of looping.
    if (m_highlight == on)
        return;
    m_highlight = on;
    if (!m_env.dataFolder.isEmpty())
        writeIniValue(programSettingsFile(m_env), kViewSection, kHighlightKey, on ? u"1" : u"0");
    Q_EMIT highlightChangedSet(on);
}

SettingsWindows::~SettingsWindows()
{
    // The windows hold a reference to this registry, so they go here, while its members still
    // exist. A window destroyed earlier has left a null pointer, which delete ignores.
    for (const QPointer<SettingsWindow>& w : std::as_const(m_windows))
        delete w.data();
}

void SettingsWindows::add(const QString& form, Factory factory)
{
    // Adding a form again replaces its factory, but a window already made stays in use because
    // window() looks for that first.
    m_factories.insert(form, std::move(factory));
}

SettingsWindow* SettingsWindows::existing(const QString& form) const
{
    return m_windows.value(form).data();
}

QList<std::pair<QString, SettingsWindow*>> SettingsWindows::made() const
{
    QList<std::pair<QString, SettingsWindow*>> out;
    for (auto it = m_windows.cbegin(); it != m_windows.cend(); ++it)
        if (it.value())
            out.append({it.key(), it.value().data()});
    return out;
}

SettingsWindow* SettingsWindows::window(const QString& form)
{
    if (SettingsWindow* w = existing(form))
        return w;
    const auto factory = m_factories.constFind(form);
    if (factory == m_factories.cend())
        return nullptr;
    SettingsWindow* w = nullptr;
    asOpening([&] {
        w = (*factory)(*this);
        // Entered before the signal goes out, so a listener that asks existing() for the form
        // finds the new window.
        m_windows.insert(form, w);
        Q_EMIT windowCreated(form, w);
    });
    return w;
}

void SettingsWindows::asOpening(const std::function<void()>& open)
{
    // What a window fills in or tidies as it is made or shown is no change of
    // the user's: a profile unchanged before stays unchanged after.
    ProfileBox* box = m_showing ? nullptr : m_env.profiles;
    // Read before open() runs, because afterwards the answer would include what the opening itself
    // altered. When show() calls window(), the inner call finds m_showing set, gets no box, and
    // leaves the profile to the outer one.
    const bool changedBefore = !box || box->selectedProfileChanged();
    m_showing = true;
    open();
    m_showing = false;
    if (box)
        box->takeOpeningAsLoaded(changedBefore);
}

bool SettingsWindows::isVisible(const QString& form) const
{
    // Looks without creating, so asking about a form never makes its window. Qt also counts a
    // minimised or covered window as visible.
    const SettingsWindow* w = existing(form);
    return w && w->isVisible();
}

const SettingsIndex& SettingsWindows::searchIndex()
{
    if (!m_index) {
        QHash<QString, QStringList> texts =
            m_env.translatedTexts ? m_env.translatedTexts() : QHash<QString, QStringList>();
        FormRegistry forms;
        forms.forms = m_env.store.forms();
        // The captions and tips the tool's own table gives, where the binding
        // table gives none: a setting is found by the words its window shows.
        for (const FormDef& form : std::as_const(forms.forms))
            for (const FieldDef& f : form.fields) {
                // The lookup adds an empty entry for a control the translations do not hold; if it
                // is still empty at the end it is removed again. Texts that came from
                // translatedTexts win over the tool's table.
                QStringList& shown = texts[form.name + u'.' + f.control];
                if (!shown.isEmpty())
                    continue;
                // The first is the hit's caption: the tip only beside a caption.
                if (!f.caption.isEmpty() && uiText(f.caption) != f.caption) {
                    // uiText() handing the caption back unaltered is taken as having no text for
                    // it, and then neither caption nor tip is added.
                    shown << uiText(f.caption);
                    if (!f.tip.isEmpty() && uiText(f.tip) != f.tip)
                        shown << uiText(f.tip);
                }
                if (shown.isEmpty())
                    texts.remove(form.name + u'.' + f.control);
            }
        // Forms without a factory are kept out, as a hit there would have no window to open.
        m_index = std::make_unique<SettingsIndex>(SettingsIndex::build(
            forms, texts, [this](const QString& form) { return knows(form); }));
    }
    return *m_index;
}

void SettingsWindows::dropSearchIndex()
{
    // References handed out by searchIndex() end here; the next call builds a new index.
    m_index.reset();
}

void SettingsWindows::reveal(const QString& form, const QString& control)
{
    if (SettingsWindow* w = show(form))
        w->reveal(control);
}

void SettingsWindows::showSearch()
{
    if (auto* general = qobject_cast<GeneralSettingsWindow*>(show(u"frmSettings"_s)))
        general->focusSearch();
}

SettingsWindow* SettingsWindows::show(const QString& form, std::optional<QPoint> at)
{
    SettingsWindow* w = nullptr;
    asOpening([&] {
        w = window(form);
        // Leaves just the lambda: asOpening() still finishes, and the caller gets null.
        if (!w)
            return;
        if (at)
            w->move(*at);
        // The window it was opened from owns it: tiling window managers float it
        // instead of cutting it into a column, and others keep it in front.
        QWidget* opener = w->isVisible() ? nullptr : openerOf(w);
        w->show();
        // Set once shown: Qt clears the hint of a plain window when it maps it.
        if (opener) {
            // The owner is set and noted together; openerOf() follows these notes to avoid a
            // circle. A window that was already visible has no opener here and keeps the owner it
            // had.
            setWindowOwner(w->winId(), opener->winId());
            m_owners.insert(w, opener);
        }
        // Noted after openerOf() has run, which needs the window shown before this one.
        m_lastShown = w;
        w->raise();
        w->activateWindow();
    });
    return w;
}

QWidget* SettingsWindows::openerOf(const QWidget* window) const
{
    // The window the user works in; else the settings window shown last, while
    // it is in sight; else the main window. Never one the window itself owns
    // (the NPC editor closing shows the general settings again): no circle.
    const auto ownedBy = [this](const QWidget* w, const QWidget* owner) {
        // Climbs from a window through its noted owners. If N was opened from G and G is shown
        // again while N is active, the climb goes N, then G, and so N is refused as G's owner. The
        // limit of 16 steps ends the climb even if the notes form a ring.
        for (int depth = 0; w && depth < 16; ++depth) {
            if (w == owner)
                return true;
            w = m_owners.value(w).data();
        }
        return false;
    };
    const auto usable = [&](QWidget* w) {
        return w && w != window && w->isVisible() && !ownedBy(w, window);
    };
    if (QWidget* active = QApplication::activeWindow(); usable(active))
        return active;
    if (usable(m_lastShown.data()))
        return m_lastShown.data();
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops)
        if (top != window && top->objectName() == u"mainForm" && top->isVisible())
            return top;
    return nullptr;
}

void SettingsWindows::hide(const QString& form)
{
    // Hiding sends no close event, so close blockers and closeAllowed() are not asked.
    if (SettingsWindow* w = existing(form))
        w->hide();
}

void SettingsWindows::setCloseBlockers(const QString& form, const QStringList& children)
{
    m_closeBlockers.insert(form, children);
}

bool SettingsWindows::closeBlocked(const QString& form) const
{
    // A form without an entry gives an empty list and is never blocked; a child that was never
    // made counts as not visible.
    const QStringList children = m_closeBlockers.value(form);
    for (const QString& child : children) {
        if (isVisible(child))
            return true;
    }
    return false;
}

void SettingsWindows::setFrontOrder(const QString& opener, const QStringList& children)
{
    m_frontOrder.insert(opener, children);
}

void SettingsWindows::bringChildrenToFront(const QString& opener)
{
    // Activating a child activates nothing further back.
    if (m_bringing)
        return;
    m_bringing = true;
    const QStringList children = m_frontOrder.value(opener);
    for (const QString& child : children) {
        // Each visible child is raised over the one before, so the last ends up on top: with A, B,
        // C and B hidden, A is raised, then C.
        if (SettingsWindow* w = existing(child); w && w->isVisible()) {
            w->raise();
            w->activateWindow();
        }
    }
    m_bringing = false;
}

const QStringList& SettingsWindows::ammoDeliveryOrder()
{
    static const QStringList order{
        u"frmGG_ABG_Settings"_s,       u"frmGG_Delta_Settings"_s,  u"frmGG_Epsilon_Settings"_s,
        u"frmGG_EternalBL_Settings"_s, u"frmGG_GoP_Settings"_s,    u"frmGG_HadesSettings"_s,
        u"frmGG_Kappa_Settings"_s,     u"frmGG_Kronos_Settings"_s, u"frmGG_Lambda_Settings"_s,
        u"frmGG_LoW_Settings"_s,       u"frmGG_QZ_Settings"_s,     u"frmGG_ToT_Settings"_s,
        u"frmGG_Z_Settings"_s,         u"frmSettings_Npc"_s};
    return order;
}

const QStringList& SettingsWindows::formationDeliveryOrder()
{
    // Differs from the ammunition list in more than order: frmGuardianSettings is here, while
    // frmGG_LoW_Settings is not.
    static const QStringList order{
        u"frmGG_QZ_Settings"_s,      u"frmGG_Delta_Settings"_s,     u"frmGG_Z_Settings"_s,
        u"frmGG_Kappa_Settings"_s,   u"frmGG_Lambda_Settings"_s,    u"frmGG_Kronos_Settings"_s,
        u"frmGG_Epsilon_Settings"_s, u"frmGG_EternalBL_Settings"_s, u"frmGG_ABG_Settings"_s,
        u"frmSettings_Npc"_s,        u"frmGuardianSettings"_s,      u"frmGG_GoP_Settings"_s,
        u"frmGG_HadesSettings"_s,    u"frmGG_ToT_Settings"_s};
    return order;
}

void SettingsWindows::deliverAmmo(const QString& ammo)
{
    // A form outside the list gets nothing even when open, and a listed window that is hidden or
    // not yet made is skipped.
    for (const QString& form : ammoDeliveryOrder()) {
        if (SettingsWindow* w = existing(form); w && w->isVisible())
            w->modifyAmmo(ammo);
    }
}

void SettingsWindows::deliverFormation(const QString& formation)
{
    for (const QString& form : formationDeliveryOrder()) {
        if (SettingsWindow* w = existing(form); w && w->isVisible())
            w->modifyFormation(formation);
    }
}

void SettingsWindows::storeSection(QStringView tag, QStringView listField)
{
    storeListBody(m_env.sections, m_env.store, tag, listField);
}

void SettingsWindows::keepOpenLists()
{
    for (const QPointer<SettingsWindow>& w : std::as_const(m_windows)) {
        if (w && w->isVisible())
            w->keepLists();
    }
}

} // namespace velto
