/*
 * Builds small dialogs whose controls come from the store's form definitions and are bound to it
 * by name. A picker writes its choice to the store, hands it to the visible windows and closes.
 * The target dialog gets its opener and mode through the store: showTargetDialog() writes both
 * before showing it, confirm() reads the opener back to know whose events list to hand to the
 * profile, and hiding clears the mode. Both reset their fields on each showing, because the window
 * object is reused.
 */
#include "smalldialogs.h"

#include "formbinder.h"
#include "platform/prompter.h"
#include "settings/forms/general_actions.h"
#include "settings/settingsstore.h"
#include "settingsstyle.h"
#include "settingswindows.h"
#include "shell/ui/buttonlooks.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

// ---- shootback

ShootbackWindow::ShootbackWindow(SettingsWindows& windows)
    : SettingsWindow(windows, u"frm_shootbackSettings"_s)
{
    setWindowTitle(store().form(form())->caption);
    const FieldWidgets f(store(), form(), this);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(12, 12, 12, 12);
    g->addWidget(f.caption(u"ComboAmmo"_s), 0, 0);
    g->addWidget(f.combo(u"ComboAmmo"_s, false), 0, 1);
    g->addWidget(f.caption(u"ComboFormation"_s), 1, 0);
    g->addWidget(f.combo(u"ComboFormation"_s, false), 1, 1);
    g->addWidget(f.caption(u"txt_RocketKey"_s), 2, 0);
    g->addWidget(f.text(u"txt_RocketKey"_s, 60), 2, 1);
    // Rows 0 to 2 hold the captioned fields, so the five checks take rows 3 to 7.
    int r = 3;
    for (const char16_t* check : {u"CheckRSB", u"CheckFollowTarget", u"CheckStopWhenEnemyAway",
                                  u"CheckUseExtras", u"CheckUseRockets"})
        g->addWidget(f.check(QString::fromUtf16(check)), r++, 0, 1, 2);
    g->setColumnStretch(1, 1);
    bindForm();
    setEscapeCloses(true);
    // Measured once all controls are in place. The width is at least 300 and the height stays as
    // hinted: a hint of 260 x 210 becomes 300 x 210.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

// ---- pickers

PickerWindow::PickerWindow(SettingsWindows& windows, Kind kind)
    : SettingsWindow(windows, kind == Kind::Ammo ? u"frmSetAmmo"_s : u"frmSetFormation"_s),
      m_kind(kind)
{
    const QString control = kind == Kind::Ammo ? u"cbo_ammoName"_s : u"cbo_setFormationName"_s;
    // The store addresses a field as form and control joined by a dot, here
    // frmSetAmmo.cbo_ammoName for the ammunition picker.
    m_field = form() + u'.' + control;
    setWindowTitle(store().form(form())->caption);
    setWindowModality(Qt::ApplicationModal);
    if (kind == Kind::Formation) // a title bar without buttons
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const FieldWidgets f(store(), form(), this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(14, 12, 14, 12);
    m_combo = f.combo(control, false);
    l->addWidget(m_combo);
    l->addWidget(f.label(u"LabelConfirmHint"_s));
    l->addWidget(f.label(u"LabelCancelHint"_s));
    bindForm();

    // The list opens as soon as the combo has the focus; Enter chooses the
    // highlighted item and confirms at once, Escape cancels, list open or not.
    m_combo->installEventFilter(this);
    onKey(m_combo, Qt::Key_Return, [this] { confirm(); });
    onKey(m_combo, Qt::Key_Escape, [this] { close(); });
    // The open list is a widget of its own that receives the keys while it is shown, so it needs
    // its own Return and Escape actions beside the combo's.
    QAbstractItemView* popup = m_combo->view();
    onKey(popup, Qt::Key_Return, [this, popup] {
        // With no highlighted row the combo keeps its current item, and that item is confirmed.
        if (popup->currentIndex().isValid())
            m_combo->setCurrentIndex(popup->currentIndex().row());
        m_combo->hidePopup();
        confirm();
    });
    onKey(popup, Qt::Key_Escape, [this] {
        m_combo->hidePopup();
        close();
    });
    setEscapeCloses(true);
    setFixedSize(sizeHint().expandedTo(QSize(240, 0)));
}

void PickerWindow::confirm()
{
    // Copied first, so the value delivered is the one confirmed, whatever the store change or the
    // receiving windows do to the combo.
    const QString choice = m_combo->currentText();
    store().setText(m_field, choice);
    if (m_kind == Kind::Ammo)
        windows().deliverAmmo(choice);
    else
        windows().deliverFormation(choice);
    close();
}

void PickerWindow::showEvent(QShowEvent* event)
{
    // A picker starts from its default each time, as a new dialog would.
    if (const FieldDef* def = store().def(m_field))
        store().setText(m_field, def->initial);
    SettingsWindow::showEvent(event);
    // The focus comes last because gaining it is what makes eventFilter() open the list, by then
    // standing on the default item.
    m_combo->setFocus();
}

// The list opens from a zero timer, once the focus event has been dealt with, and not from inside
// it. The combo is the timer's context object, so the call is dropped if the combo is destroyed
// first.
bool PickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Not when the focus comes back from the list itself: a mouse choice there
    // would open it again over the hints.
    if (watched == m_combo && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, m_combo, [combo = m_combo] {
            // Tested again when the timer fires, since the focus may have moved on or the list may
            // already be open.
            if (combo->hasFocus() && !combo->view()->isVisible())
                combo->showPopup();
        });
    return SettingsWindow::eventFilter(watched, event);
}

// ---- target dialog

namespace {
const QString kTargetForm = u"frmSetTargetCustomEvents"_s;
const QString kTargetList = u"frmSetTargetCustomEvents.ListNPCs"_s;
const QString kSearch = u"frmSetTargetCustomEvents.txtSortNpc"_s;
} // namespace

TargetDialog::TargetDialog(SettingsWindows& windows) : SettingsWindow(windows, kTargetForm)
{
    setWindowTitle(store().form(kTargetForm)->caption);
    setWindowModality(Qt::ApplicationModal);
    const FieldWidgets f(store(), kTargetForm, this);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(12, 12, 12, 12);
    g->addWidget(f.caption(u"txtSortNpc"_s), 0, 0);
    QLineEdit* search = f.text(u"txtSortNpc"_s, 0);
    g->addWidget(search, 0, 1);
    ImageButton* add = f.imageButton(u"cmd_addNpcEvent"_s, u"add"_s, u"Add"_s);
    g->addWidget(add, 0, 2);
    m_list = f.list(u"ListNPCs"_s, false);
    m_list->setMinimumHeight(260);
    g->addWidget(m_list, 1, 0, 1, 3);
    QLabel* manual = f.label(u"LabelAddManuallyHint"_s);
    manual->setWordWrap(true);
    g->addWidget(manual, 2, 0, 1, 3);
    g->addWidget(f.label(u"LabelDoubleClickHint"_s), 3, 0, 1, 3);
    g->setColumnStretch(1, 1);
    bindForm();

    // textEdited reports typing only, so the clearing of the field in showEvent() does not start a
    // search.
    connect(search, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (selectFirstMatch(store(), kTargetList, text) && m_list->selectionModel())
            m_list->scrollTo(m_list->selectionModel()->selectedIndexes().value(0));
    });
    connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { confirm(); });
    onKey(m_list, Qt::Key_Return, [this] { confirm(); });
    connect(add, &ImageButton::clicked, this, [this] { confirm(true); });
    setEscapeCloses(true);
    resize(340, 420);
}

void TargetDialog::confirm(bool typedNameCounts)
{
    // On false the dialog stays open and no section is stored, leaving the user free to choose
    // again.
    if (!addTargetEvent(store(), env().prompter, targetDialogChoice(store(), typedNameCounts)))
        return;
    const QString opener = store().text(u"frmSetTargetCustomEvents.opener");
    // The events list is the opener's: frmWarToolSettings gives frmWarToolSettings.ListEvents. The
    // timed keys come from frmSettings whichever form opened the dialog.
    windows().storeSection(u"EVENTS", QString(opener + u".ListEvents"_s));
    windows().storeSection(u"TIMED_KEYS", u"frmSettings.ListTimedKeys");
    close();
}

void TargetDialog::showEvent(QShowEvent* event)
{
    // Each opening starts afresh: no search text, no row chosen.
    store().setText(kSearch, QString());
    // The selection is held in the store's list, so it is cleared there and not in the view.
    store().editList(kTargetList, [](ListModel& list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            list.setSelected(i, false);
    });
    SettingsWindow::showEvent(event);
    if (QWidget* search = binder().widget(u"txtSortNpc"_s))
        search->setFocus();
}

// Closing hides the window and so comes through here; whatever depends on the mode has to run
// before close(), as confirm() does.
void TargetDialog::hideEvent(QHideEvent* event)
{
    // The mode lives only while the dialog is open.
    store().setText(u"frmSetTargetCustomEvents.mode", QString());
    SettingsWindow::hideEvent(event);
}

void showTargetDialog(SettingsWindows& windows, const QString& opener, const QString& mode)
{
    // Both fields are written before the window is shown. The opener stays in the store after the
    // dialog closes; only the mode is cleared.
    SettingsStore& store = windows.env().store;
    store.setText(u"frmSetTargetCustomEvents.opener", opener);
    store.setText(u"frmSetTargetCustomEvents.mode", mode);
    // An opener at (100, 200) puts the dialog at (140, 240), so the opener stays partly in view.
    // With a hidden or not yet created opener no position is passed and the dialog is not moved.
    std::optional<QPoint> at;
    if (SettingsWindow* o = windows.existing(opener); o && o->isVisible())
        at = o->pos() + QPoint(40, 40);
    windows.show(kTargetForm, at);
}

} // namespace velto
