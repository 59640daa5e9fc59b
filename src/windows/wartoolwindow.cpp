/*
 * Builds the war tool's settings window: a tall panel in a scroll area, a foot with a button to
 * the general settings, and a lock panel that floats over both. The widgets come mostly from
 * FieldWidgets, which is given the store, the form name and a parent, and their object names are
 * the field names that the key wiring looks up. Buttons, menus and keys change the store, and the
 * window reacts to the store's changes. Event list edits are written to their section at once,
 * while the lock list waits for the close. The constructor has to build all widgets and hang them
 * under the window before it wires the keys.
 */
#include "wartoolwindow.h"

#include "formbinder.h"
#include "platform/prompter.h"
#include "profile/profilebox.h"
#include "settings/forms/gates_forms.h"
#include "settings/forms/general_actions.h"
#include "settings/forms/wartool_actions.h"
#include "settings/settingsstore.h"
#include "settingsstyle.h"
#include "settingswindows.h"
#include "shell/ui/buttonlooks.h"
#include "smalldialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// Divides twips into pixels. The division is on integers and drops the remainder, so 9375 gives
// 625 and 200 gives 13.
constexpr int kWarToolTwips = 15;
const QString kWarToolForm = u"frmWarToolSettings"_s;
// The store knows a field by form name, dot and control name. The part after the dot has to stay
// equal to the name given to the list widget in buildEvents, and the same holds for the lock list
// in buildLockPanel.
const QString kEvents = u"frmWarToolSettings.ListEvents"_s;
const QString kLockList = u"frmWarToolSettings.list_npc_details"_s;

// A box of check boxes and options, one per line.
QGroupBox* column(QGroupBox* box, std::initializer_list<QWidget*> widgets)
{
    auto* l = new QVBoxLayout(box);
    l->setSpacing(2);
    for (QWidget* w : widgets) {
        // The parent matters for options: Qt makes auto-exclusive buttons exclude their siblings
        // under the same parent, so two groups built from one FieldWidgets stay independent only
        // once they sit in separate boxes.
        w->setParent(box);
        l->addWidget(w);
    }
    return box;
}

} // namespace

WarToolSettingsWindow::WarToolSettingsWindow(SettingsWindows& windows)
    : SettingsWindow(windows, kWarToolForm)
{
    // The store has to know this form already, as the result is used without a null check.
    setWindowTitle(store().form(kWarToolForm)->caption);

    // The tall panel: 9375 x 10770 twips, moved by the scroll bar.
    auto* panel = new QWidget;
    panel->setObjectName(u"controlGroup1"_s);
    panel->setMinimumWidth(9375 / kWarToolTwips);
    // Never narrower than its columns need: captions in another language are
    // longer, and the panel does not scroll sideways.
    panel->installEventFilter(this);
    // Until this is set, eventFilter passes everything on. Qt posts layout requests instead of
    // sending them directly, so m_scroll exists by the time the filter needs it.
    m_panel = panel;
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(14);
    grid->addWidget(buildClientAndLocking(panel), 0, 0, Qt::AlignTop);
    grid->addWidget(buildLockKeys(panel), 0, 1, Qt::AlignTop);
    grid->addWidget(buildAttackRules(panel), 1, 0, Qt::AlignTop);
    grid->addWidget(buildPriorities(panel), 1, 1, Qt::AlignTop);
    grid->addWidget(buildRsbMixer(panel), 2, 0, Qt::AlignTop);
    grid->addWidget(buildGalaxyGates(panel), 2, 1, Qt::AlignTop);
    // Spans both columns and has no top alignment, unlike the cells above, so the events list can
    // fill the height of its row.
    grid->addWidget(buildEvents(panel), 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrollPanel"_s);
    // The scroll area takes ownership of the panel, which was made without a parent. This also
    // makes the panel's widgets descendants of the window, which findChild in wireKeys depends on.
    m_scroll->setWidget(panel);
    // The panel grows with the viewport but not below its minimum width. With the sideways bar
    // off, anything wider than the viewport would be cut, which is why eventFilter widens the
    // window.
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->verticalScrollBar()->setObjectName(u"VScroll1"_s);
    m_scroll->verticalScrollBar()->setSingleStep(200 / kWarToolTwips);

    // The foot: the general settings, a click away from the first window users open.
    auto* foot = new QWidget(this);
    const FieldWidgets ff(store(), kWarToolForm, foot);
    LabelButton* general = ff.labelButton(u"cmd_generalSettings"_s);
    general->setMinimumWidth(150);
    // The war tool closes first (its lock list stored, the profile written): an
    // open war tool would hold the general settings' focus and refuse its close.
    connect(general, &LabelButton::clicked, this, [this] {
        close();
        // A window still visible after close() had its close refused, and then nothing else is
        // opened. Inside the lambda, this-> names the member function, since the constructor's
        // parameter is also called windows.
        if (!isVisible())
            this->windows().show(u"frmSettings"_s);
    });
    auto* footLayout = new QHBoxLayout(foot);
    footLayout->setContentsMargins(10, 4, 10, 8);
    footLayout->addStretch();
    footLayout->addWidget(general);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(foot);

    // The lock panel comes before wireKeys because two of the widgets looked up there, the NPC
    // name box and the lock list, are made in it.
    buildLockPanel();
    wireKeys();
    bindForm();
    setEscapeCloses(true);
    // The same sum as in eventFilter: panel width, scroll bar and 4 pixels. Change both together,
    // or the first layout request that alters the minimum will size the window differently.
    resize(panel->minimumWidth() + m_scroll->verticalScrollBar()->sizeHint().width() + 4, 600);
}

// Recomputes the panel's minimum width whenever its layout asks for a new pass, for example after
// longer captions, and widens the window to match. The window is not narrowed again when the need
// drops; only the panel's minimum is.
bool WarToolSettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::LayoutRequest && m_panel->layout()) {
        const int need = std::max(9375 / kWarToolTwips, m_panel->layout()->minimumSize().width());
        // Setting a minimum width can itself cause another layout request, so an unchanged value
        // has to end the cycle here.
        if (m_panel->minimumWidth() != need) {
            m_panel->setMinimumWidth(need);
            // With a need of 700 and a scroll bar 15 wide this gives 719: a window 644 wide grows
            // to 719, one 800 wide keeps its size. The height is left alone.
            const int window = need + m_scroll->verticalScrollBar()->sizeHint().width() + 4;
            if (width() < window)
                resize(window, height());
        }
    }
    // The event is looked at but not consumed, so the panel still does its own layout.
    return SettingsWindow::eventFilter(watched, event);
}

QWidget* WarToolSettingsWindow::buildClientAndLocking(QWidget* panel)
{
    auto* w = new QWidget(panel);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    const FieldWidgets f(store(), kWarToolForm, w);
    l->addWidget(column(f.group(u"frameBrowser"_s), {f.option(u"autolock_GameClient"_s),
                                                     f.option(u"autolock_GameClientKaiser"_s),
                                                     f.option(u"autolock_GameClientVertex"_s),
                                                     f.option(u"autolock_GameClientMaxthon"_s)}));
    l->addWidget(column(f.group(u"frameLockingMethod"_s),
                        {f.option(u"CheckNoAIMTarget"_s), f.option(u"CheckAIMTarget"_s)}));
    l->addStretch();
    return w;
}

QWidget* WarToolSettingsWindow::buildLockKeys(QWidget* panel)
{
    auto* w = new QWidget(panel);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 6, 0, 0);
    const FieldWidgets f(store(), kWarToolForm, w);
    struct LockKey {
        const char16_t* caption;
        const char16_t* box;
        const char16_t* image;
        const char16_t* menu;
    };
    // One row per kind of target: its caption, the text box that holds the key, the picture of
    // that key and the menu that sets it. A further row needs no other code, as the check boxes
    // below start at whatever row the loop ends on.
    const LockKey keys[] = {
        {u"labelPlayerTitle", u"txtAL_Players", u"lockShips_sideMouse", u"autolock_shipsMenu"},
        {u"LabelNpcTitle", u"txtAL_NPC", u"lockNpc_sideMouse", u"autolock_NpcMenu"},
        {u"LabelEnemysPETTitle", u"txtAL_PET", u"lockPET_sideMouse", u"autolock_PETMenu"},
    };
    const QStringList suffixes{u"_M1"_s, u"_M2"_s, u"_M3"_s};
    int r = 0;
    for (const LockKey& k : keys) {
        // Copied into the lambdas below, which run long after this loop iteration has ended.
        const QString boxField = kWarToolForm + u'.' + QString::fromUtf16(k.box);
        const FieldDef* imageDef = store().def(kWarToolForm + u'.' + QString::fromUtf16(k.image));
        ImageButton* image =
            f.imageButton(QString::fromUtf16(k.image), mouseKeyPicture(store().text(boxField)),
                          imageDef ? imageDef->tip : QString());
        image->setCursor(Qt::PointingHandCursor);
        auto* menu = new QMenu(image);
        menu->setObjectName(QString::fromUtf16(k.menu));
        const FieldDef* menuDef = store().def(kWarToolForm + u'.' + menu->objectName());
        const QStringList items = menuDef ? menuDef->items : QStringList();
        // Stops at the shorter of the two lists, so a caption without a key gets no entry. A field
        // without a definition has no items and leaves the menu empty.
        for (qsizetype i = 0; i < items.size() && i < lockMouseButtonKeys().size(); ++i) {
            QAction* a = menu->addAction(items[i]);
            // value() returns an empty string past the third suffix, so a fourth entry would carry
            // the menu's name alone instead of reading out of range.
            a->setObjectName(menu->objectName() + suffixes.value(i));
            const QString key = lockMouseButtonKeys()[i];
            // The menu writes to the store and leaves the picture alone; the changed signal below
            // updates it, the same way as for a key typed into the box.
            connect(a, &QAction::triggered, this,
                    [this, boxField, key] { store().setText(boxField, key); });
        }
        connect(image, &ImageButton::clicked, this,
                [image, menu] { menu->popup(image->mapToGlobal(QPoint(0, image->height()))); });
        // The picture shows the mouse button the box holds, whoever set it.
        connect(&store(), &SettingsStore::changed, image,
                [this, image, boxField](const QString& field) {
                    // The signal reports fields by full name, and each picture answers to its own
                    // box alone. The picture is also the connection's context object, so the
                    // connection ends with it.
                    if (field == boxField)
                        image->setPicture(mouseKeyPicture(store().text(boxField)));
                });
        g->addWidget(f.label(QString::fromUtf16(k.caption)), r, 0);
        g->addWidget(f.text(QString::fromUtf16(k.box), 80), r, 1);
        // The row advances with the last of the three widgets. After three keys r is 3, the six
        // check boxes take rows 3 to 8, and the stretch goes to the empty row 9.
        g->addWidget(image, r++, 2);
    }
    for (const char16_t* check :
         {u"Check_AutoTarget", u"CheckWarToolAutoAttack", u"Check_FollowTarget", u"CheckAntiCloak",
          u"CheckRadarWindow", u"CheckTargetWindowDetails"})
        g->addWidget(f.check(QString::fromUtf16(check)), r++, 0, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);
    return w;
}

QWidget* WarToolSettingsWindow::buildAttackRules(QWidget* panel)
{
    auto* w = new QWidget(panel);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    const FieldWidgets f(store(), kWarToolForm, w);
    QGroupBox* autoTarget = f.group(u"frameAutoTarget"_s);
    {
        // A second set of field widgets with the box as parent, so the two options belong to the
        // box and not to the surrounding column.
        const FieldWidgets a(store(), kWarToolForm, autoTarget);
        auto* al = new QHBoxLayout(autoTarget);
        al->addWidget(a.option(u"OptionAT_Ships"_s));
        al->addWidget(a.option(u"OptionAT_Npc"_s));
        al->addStretch();
    }
    l->addWidget(autoTarget);
    for (const char16_t* check :
         {u"CheckIgnoreShips_PVPProtection", u"Check_warTool_AttackLeadertarget",
          u"Check_warTool_AttackClanWars", u"Check_warTool_AttackPNA", u"Check_WarTool_AntiEMP",
          u"CheckBerserker_1", u"Check_LockOwnerOn_PETHPLINK", u"Check_slowDownTargetOnEMP"})
        l->addWidget(f.check(QString::fromUtf16(check)));
    l->addStretch();
    return w;
}

QWidget* WarToolSettingsWindow::buildPriorities(QWidget* panel)
{
    const FieldWidgets outer(store(), kWarToolForm, panel);
    QGroupBox* box = outer.group(u"frameAmmoMixer"_s);
    const FieldWidgets f(store(), kWarToolForm, box);
    auto* g = new QGridLayout(box);
    g->addWidget(f.check(u"checkPrioritiseTarget"_s), 0, 0);
    QLineEdit* npc = f.text(u"Txt_targetPrioName"_s, 0);
    // The field's caption serves as the placeholder. The definition has to exist, here and for the
    // player box below, since it is used unchecked.
    npc->setPlaceholderText(store().def(kWarToolForm + u".Txt_targetPrioName"_s)->caption);
    g->addWidget(npc, 0, 1);
    g->addWidget(f.check(u"CheckPlayerPriority"_s), 1, 0, Qt::AlignTop);
    auto* players = new QPlainTextEdit(box);
    // This box is made directly and not by FieldWidgets, so it has to be given its field's name by
    // hand.
    players->setObjectName(u"txtPriorityPlayer_UID"_s);
    players->setPlaceholderText(store().def(kWarToolForm + u".txtPriorityPlayer_UID"_s)->caption);
    players->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Room for four lines of text plus 12 pixels: a line spacing of 16 gives a height of 76.
    players->setFixedHeight(players->fontMetrics().lineSpacing() * 4 + 12);
    g->addWidget(players, 1, 1);
    g->setColumnStretch(1, 1);
    return box;
}

QWidget* WarToolSettingsWindow::buildRsbMixer(QWidget* panel)
{
    auto* box = new QGroupBox(u"RSB"_s, panel);
    const FieldWidgets f(store(), kWarToolForm, box);
    auto* l = new QVBoxLayout(box);
    l->setSpacing(2);
    l->addWidget(f.check(u"CheckRsbChanger"_s));
    l->addWidget(widgetRow(box, {f.combo(u"ComboPrimaryAmmo"_s, false), f.label(u"LabelRsbPlus"_s),
                                 f.combo(u"ComboRSBType"_s, false)}));
    for (const char16_t* check : {u"checkRSBNpc", u"Check_DisableRSB_Behemoth",
                                  u"Check_DisableRSB_Invoke", u"Check_WarTool_InfectTarget"})
        l->addWidget(f.check(QString::fromUtf16(check)));
    l->addStretch();
    return box;
}

QWidget* WarToolSettingsWindow::buildGalaxyGates(QWidget* panel)
{
    const FieldWidgets outer(store(), kWarToolForm, panel);
    QGroupBox* box = outer.group(u"frameGalaxyGates"_s);
    const FieldWidgets f(store(), kWarToolForm, box);
    auto* g = new QGridLayout(box);
    g->setVerticalSpacing(2);
    const char16_t* gates[] = {u"CheckPass_ABG", u"CheckPass_Delta", u"CheckPass_Epsilon",
                               u"CheckPass_Z", u"CheckPass_Kappa"};
    // The passes get a grid of their own, so their three columns do not disturb the caption and
    // combo columns of the outer grid.
    auto* passes = new QWidget(box);
    auto* pl = new QGridLayout(passes);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setVerticalSpacing(2);
    const FieldWidgets p(store(), kWarToolForm, passes);
    int i = 0;
    for (const char16_t* gate : gates) {
        // Fills rows of three from the left: the fifth pass, with i at 4, lands in row 1, column
        // 1.
        pl->addWidget(p.check(QString::fromUtf16(gate)), i / 3, i % 3);
        ++i;
    }
    // Column 3 stays empty and takes the spare width, which keeps the check boxes together on the
    // left.
    pl->setColumnStretch(3, 1);
    g->addWidget(passes, 0, 0, 1, 2);
    g->addWidget(f.check(u"CheckActivateGG"_s), 1, 0, 1, 2);
    g->addWidget(f.caption(u"cboFormationsGG"_s), 2, 0);
    g->addWidget(f.combo(u"cboFormationsGG"_s, false), 2, 1);
    g->addWidget(f.check(u"checkUsePETGG"_s), 3, 0, 1, 2);
    g->addWidget(f.check(u"checkUseVeteranGG"_s), 4, 0, 1, 2);
    LabelButton* spinner = f.labelButton(u"linkSpinnerSettings"_s);
    // From here the button is dressed as a text link: no frame, no pressed look, no background,
    // and a hand cursor.
    spinner->setFrameShape(QFrame::NoFrame);
    spinner->setPressLooks(false);
    spinner->setAutoFillBackground(false);
    spinner->setCursor(Qt::PointingHandCursor);
    spinner->setStyleSheet(u"color: #4aa3ff; text-decoration: underline;"_s);
    connect(spinner, &LabelButton::clicked, this, &WarToolSettingsWindow::showSpinner);
    g->addWidget(widgetRow(box, {f.check(u"CheckBuildGates"_s), spinner}), 5, 0, 1, 2);
    g->setColumnStretch(1, 1);
    return box;
}

QWidget* WarToolSettingsWindow::buildEvents(QWidget* panel)
{
    auto* w = new QWidget(panel);
    const FieldWidgets f(store(), kWarToolForm, w);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 6, 0, 0);
    LabelButton* lockSettings = f.labelButton(u"btn_SetNpcAmmo"_s);
    lockSettings->setMinimumWidth(140);
    connect(lockSettings, &LabelButton::clicked, this, [this] {
        // 56 by 121 pixels from the window's corner, not the scrolled panel's, as the window is
        // the parent. m_lockPanel is still null while this builder runs; the lambda reads it at
        // the click.
        m_lockPanel->move(840 / kWarToolTwips, 1815 / kWarToolTwips);
        m_lockPanel->raise();
        m_lockPanel->show();
    });
    g->addWidget(widgetRow(w, {f.check(u"Check_lockNpcInListOnly"_s), lockSettings}), 0, 0, 1, 4);
    g->addWidget(f.caption(u"ComboEventType"_s), 1, 0);
    g->addWidget(f.combo(u"ComboEventType"_s, false), 1, 1);
    g->addWidget(f.caption(u"ComboCondition1"_s), 1, 2);
    QComboBox* condition = f.combo(u"ComboCondition1"_s, false);
    condition->setToolTip(u"Press ENTER to add event"_s);
    g->addWidget(condition, 1, 3);
    ImageButton* addEvent = f.imageButton(u"cmd_addEvent"_s, u"add"_s, u"Add event"_s);
    connect(addEvent, &ImageButton::clicked, this, &WarToolSettingsWindow::addEvent);
    g->addWidget(addEvent, 1, 4);
    QAbstractItemView* events = f.list(u"ListEvents"_s, true);
    events->setMinimumHeight(140);
    events->setAccessibleName(u"Custom events"_s);
    g->addWidget(events, 2, 0, 1, 5);
    g->addWidget(f.label(u"LabelAddEventHint"_s), 3, 0, 1, 5, Qt::AlignRight);
    g->setColumnStretch(3, 1);
    return w;
}

// Makes a control reachable on screen before it is used. It acts on controls inside the lock panel
// and does nothing for others; opening an already open panel just puts it back in its place.
void WarToolSettingsWindow::showPartOf(QWidget* control)
{
    // The NPC lock panel opens as its button opens it.
    if (m_lockPanel->isAncestorOf(control)) {
        m_lockPanel->move(840 / kWarToolTwips, 1815 / kWarToolTwips);
        m_lockPanel->raise();
        m_lockPanel->show();
    }
}

void WarToolSettingsWindow::buildLockPanel()
{
    // A child of the window that is in no layout: it keeps the size set below and stays put while
    // the panel beneath it scrolls.
    m_lockPanel = new QFrame(this);
    m_lockPanel->setObjectName(u"npcSettingsF"_s);
    m_lockPanel->setFrameShape(QFrame::Box);
    // Without its own background a child widget lets what is beneath it show through, so the fill
    // and the palette colour belong together.
    m_lockPanel->setAutoFillBackground(true);
    QPalette pal = m_lockPanel->palette();
    pal.setColor(QPalette::Window, QColor(0x26, 0x26, 0x26));
    m_lockPanel->setPalette(pal);
    const FieldWidgets f(store(), kWarToolForm, m_lockPanel);
    auto* g = new QGridLayout(m_lockPanel);
    auto* title = new QLabel(u"Npc Lock settings"_s, m_lockPanel);
    LabelButton* close = f.labelButton(u"cmd_closeFNpc"_s);
    close->setText(u"X"_s);
    close->setFixedSize(22, 22);
    close->setToolTip(u"Close"_s);
    connect(close, &LabelButton::clicked, m_lockPanel, &QWidget::hide);
    g->addWidget(title, 0, 0, 1, 3);
    g->addWidget(close, 0, 3, Qt::AlignRight);
    g->addWidget(f.caption(u"ComboNpcByMap"_s), 1, 0);
    g->addWidget(f.combo(u"ComboNpcByMap"_s), 1, 1, 1, 3);
    g->addWidget(f.caption(u"Combo_npc_name"_s), 2, 0);
    QComboBox* names = f.combo(u"Combo_npc_name"_s);
    names->setMinimumContentsLength(18);
    g->addWidget(names, 2, 1, 1, 3);
    g->addWidget(f.caption(u"cboAmmo"_s), 3, 0);
    g->addWidget(f.combo(u"cboAmmo"_s, false), 3, 1);
    ImageButton* add = f.imageButton(u"npcAddF"_s, u"add"_s, u"Add"_s);
    ImageButton* remove = f.imageButton(u"deleteItem_B"_s, u"delete"_s, u"Delete selected rows"_s);
    // Adding and removing change the list in the store but do not write its section; keepLists
    // does that at the close.
    connect(add, &ImageButton::clicked, this, [this] { addLockNpc(store()); });
    connect(remove, &ImageButton::clicked, this,
            [this] { removeSelectedRows(store(), kLockList); });
    g->addWidget(widgetRow(m_lockPanel, {add, remove}), 3, 2, 1, 2, Qt::AlignRight);
    g->addWidget(f.list(u"list_npc_details"_s, true), 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    m_lockPanel->resize(420, 300);
    // An explicit hide keeps the panel closed when the window is shown; Qt would otherwise show it
    // along with its parent.
    m_lockPanel->hide();
}

void WarToolSettingsWindow::wireKeys()
{
    // Searches all descendants by object name and returns null when none matches, so renaming a
    // field means changing it here as well.
    const auto named = [this](const char16_t* name) {
        return findChild<QWidget*>(QString::fromUtf16(name));
    };
    onKey(named(u"Combo_npc_name"), Qt::Key_Return, [this] { addLockNpc(store()); });
    onKey(named(u"list_npc_details"), Qt::Key_Delete,
          [this] { removeSelectedRows(store(), kLockList); });
    QWidget* condition = named(u"ComboCondition1");
    // Return moves from the event type to the condition, and Return there adds the event, so an
    // event can be entered from the keyboard alone.
    onKey(named(u"ComboEventType"), Qt::Key_Return, [condition] { condition->setFocus(); });
    onKey(condition, Qt::Key_Return, [this] { addEvent(); });
    onKey(named(u"ListEvents"), Qt::Key_Delete, [this] {
        // The section is written right after the removal, whether or not a row was selected.
        removeSelectedRows(store(), kEvents);
        eventsChanged();
    });
}

// Shared by the add button and the Return key. An added event is written at once; one that needs a
// target opens the target dialog with the mode that came back, and nothing is written here. On
// other results this method does nothing more.
void WarToolSettingsWindow::addEvent()
{
    const EventBuild built = addCustomEvent(store(), env().prompter, kWarToolForm);
    if (built.result == EventBuild::Added)
        eventsChanged();
    else if (built.result == EventBuild::NeedsTarget)
        showTargetDialog(this->windows(), kWarToolForm, built.mode);
}

void WarToolSettingsWindow::showSpinner()
{
    const QString spinner = u"frmGGSpinner"_s;
    if (!windows().knows(spinner))
        return;
    // Fetched before it is shown because its size decides the position. With this window at left
    // 100 and 700 wide, a spinner 300 wide opens at 100 + 400 / 2 = 300.
    SettingsWindow* w = windows().window(spinner);
    const QRect frame = frameGeometry();
    const QSize size = w->frameGeometry().size();
    windows().show(spinner, QPoint(frame.left() + (frame.width() - size.width()) / 2,
                                   frame.top() + (frame.height() - size.height()) / 2));
}

void WarToolSettingsWindow::eventsChanged()
{
    windows().storeSection(u"EVENTS", kEvents);
}

// Has a side effect besides the answer: the lock list is stored here, before the window goes. This
// class itself does not refuse a close.
bool WarToolSettingsWindow::closeAllowed()
{
    keepLists();
    return true;
}

void WarToolSettingsWindow::keepLists()
{
    windows().storeSection(u"AUTOLOCKNPC_SETTINGS", kLockList);
}

void WarToolSettingsWindow::closing()
{
    // Without a profile box there is nothing to write to, and the close goes on without saving.
    if (env().profiles)
        env().profiles->saveWorkingProfile();
}

} // namespace velto
