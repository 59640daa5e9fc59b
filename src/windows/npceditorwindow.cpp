#include "npceditorwindow.h"

#include "formbinder.h"
#include "percentbar.h"
#include "platform/prompter.h"
#include "profile/profilebox.h"
#include "settings/forms/general_npceditor.h"
#include "settings/forms/general_percent.h"
#include "settings/settingsstore.h"
#include "settingsstyle.h"
#include "settingswindows.h"
#include "shell/ui/buttonlooks.h"
#include "text/color.h"
#include "text/lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

const QString kNpcEditorForm = u"frmSettings_Npc"_s;
const QString kList = u"frmSettings_Npc.list_npc_details"_s;
// The low byte is red and the next one green, the order vbColor() is given, so 0x000000FF is red
// and not blue.
constexpr unsigned kGreen = 0x0000FF00;
constexpr unsigned kRed = 0x000000FF;

// The store is keyed by form and control, while the binder's edited signal gives the control
// alone. For example "ComboAmmo" becomes "frmSettings_Npc.ComboAmmo".
QString field(const QString& control)
{
    return kNpcEditorForm + u'.' + control;
}

// Changes one role on a copy of the widget's palette, so its other colours stay as they were.
void setTextColour(QWidget* w, unsigned vb)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, vbColor(vb));
    w->setPalette(pal);
}

// Menu items that set one field to one value.
struct FieldItem {
    // Object name of the menu action; its text is left empty when it is made.
    const char16_t* name;
    // Name of the row field the action writes, handed to setField().
    const char16_t* tag;
    // Text written to that field, such as "1" or "0".
    const char16_t* value;
};

} // namespace

NpcEditorWindow::NpcEditorWindow(SettingsWindows& windows) : SettingsWindow(windows, kNpcEditorForm)
{

    setWindowTitle(store().form(kNpcEditorForm)->caption);
    const FieldWidgets f(store(), kNpcEditorForm, this);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(10, 10, 10, 8);

    // Picking an NPC: map or category, then the name; Enter adds it.
    g->addWidget(f.label(u"LabelSortNpcByMap"_s), 0, 0);
    g->addWidget(f.combo(u"ComboNpcByMap"_s), 0, 1);
    g->addWidget(f.caption(u"Combo_npc_name"_s), 1, 0);
    QComboBox* names = f.combo(u"Combo_npc_name"_s);
    names->setMinimumContentsLength(22);
    names->setToolTip(u"Press ENTER to add the NPC"_s);
    g->addWidget(names, 1, 1);
    QCheckBox* killer = f.check(u"Check_NPCKiller"_s);
    g->addWidget(killer, 0, 2, 1, 2, Qt::AlignRight);

    QAbstractItemView* list = f.list(u"list_npc_details"_s, true);
    list->setMinimumSize(420, 260);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](QPoint at) { openRowMenu(list->viewport()->mapToGlobal(at)); });
    // A click shows the selected rows again, even when the selection stays.
    connect(list, &QAbstractItemView::clicked, this, [this] { showSelectedNpcRows(store()); });
    g->addWidget(list, 2, 0, 1, 4);

    // The detail panels behind four tab buttons.
    auto* tabRow = new QWidget(this);
    auto* tl = new QHBoxLayout(tabRow);
    tl->setContentsMargins(0, 0, 0, 0);
    const FieldWidgets tf(store(), kNpcEditorForm, tabRow);
    int index = 0;
    for (const char16_t* tab :
         {u"LabelGeneralTab", u"LabelAmmoTab", u"LabelFormationsTab", u"LabelAttackTab"}) {
        LabelButton* b = tf.labelButton(QString::fromUtf16(tab));
        b->setMinimumWidth(100);
        connect(b, &LabelButton::clicked, this, [this, index] { showTab(index); });
        m_tabButtons << b;
        tl->addWidget(b);
        ++index;
    }
    tl->addStretch();
    g->addWidget(tabRow, 3, 0, 1, 4);
    m_tabs = new QStackedWidget(this);
    m_tabs->addWidget(buildGeneral());
    m_tabs->addWidget(buildAmmo());
    m_tabs->addWidget(buildFormations());
    m_tabs->addWidget(buildAttack());
    g->addWidget(m_tabs, 4, 0, 1, 4);

    m_events = f.label(u"Label_events"_s);
    m_events->setVisible(false);
    g->addWidget(m_events, 5, 0, 1, 4);
    m_eventsTimer = new QTimer(this);
    m_eventsTimer->setObjectName(u"TimerShowEventError"_s);
    m_eventsTimer->setSingleShot(true);
    connect(m_eventsTimer, &QTimer::timeout, m_events, &QWidget::hide);
    g->setColumnStretch(3, 1);
    g->setRowStretch(2, 1);

    buildRowMenu();
    buildPriorityMenu();
    bindForm();

    // "Activate Task" is green when on, red when off.
    const auto killerColour = [this, killer] {
        setTextColour(killer, store().isOn(field(u"Check_NPCKiller"_s)) ? kGreen : kRed);
    };
    killerColour();
    connect(&store(), &SettingsStore::changed, killer, [killerColour](const QString& name) {
        if (name == u"frmSettings_Npc.Check_NPCKiller")
            killerColour();
    });

    // Only the user's own changes reach the rows; showing a row writes none.
    connect(&binder(), &FormBinder::edited, this, [this](const QString& control) {
        if (control == u"list_npc_details") {
            showSelectedNpcRows(store());
            return;
        }
        static const QStringList direct{u"checkCircles"_s,
                                        u"checkAgressiveMode"_s,
                                        u"checkDragPortal"_s,
                                        u"checkShoottilldeath"_s,
                                        u"CheckCollectCargoNpc"_s,
                                        u"CheckEnergyLeech"_s,
                                        u"checkKilloutsideGrid"_s,
                                        u"CheckSab"_s,
                                        u"checkRSB"_s,
                                        u"ComboAmmo"_s,
                                        u"ComboAttackingFormation"_s,
                                        u"ComboAgressiveFormation"_s,
                                        u"option_AF_Normal"_s,
                                        u"option_AF_onlyIfTaken"_s,
                                        u"option_AF_IgnoreAttackers"_s,
                                        u"option_AF_NpcAttacksFirst"_s};
        if (direct.contains(control)) {
            applyNpcControl(store(), control);
            saved();
        }
    });
    onKey(names, Qt::Key_Return, [this] { addNpc(); });
    onKey(list, Qt::Key_Delete, [this] { deleteRows(); });
    setEscapeCloses(true);
    showTab(0);
    // Sized for the widest tab now, polished as it will be shown, so the window
    // does not grow the first time another tab shows.
    ensurePolished();
    // As wide as the list's columns need, so no row is read by scrolling sideways.
    resize(QSize(std::max(560, sizeHint().width()), 600).expandedTo(minimumSizeHint()));
}

QWidget* NpcEditorWindow::confirmBox(const QString& control, ImageButton** confirm,
                                     ImageButton** cancel)
{
    auto* w = new QWidget(this);
    const FieldWidgets f(store(), kNpcEditorForm, w);
    QLineEdit* box = f.text(control, 70);
    *confirm = f.imageButton(control + u"_confirm"_s, u"apply"_s, u"Confirm"_s);
    *cancel = f.imageButton(control + u"_cancel"_s, u"delete"_s, u"Cancel"_s);
    (*confirm)->hide();
    (*cancel)->hide();
    m_boxImages.insert(control, {*confirm, *cancel});
    box->installEventFilter(this);
    // The pictures show while the box has the focus or is edited.
    const auto showImages = [this, control] {
        m_boxImages.value(control).first->show();
        m_boxImages.value(control).second->show();
    };
    connect(box, &QLineEdit::textEdited, this, showImages);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box);
    l->addWidget(*confirm);
    l->addWidget(*cancel);
    l->addStretch();
    connect(*cancel, &ImageButton::clicked, this, [this, control] { cancelBox(control); });
    return w;
}

QWidget* NpcEditorWindow::buildGeneral()
{
    auto* p = new QWidget(this);
    p->setObjectName(u"frameDetails1"_s);
    const FieldWidgets f(store(), kNpcEditorForm, p);
    auto* g = new QGridLayout(p);
    ImageButton* confirm = nullptr;
    ImageButton* cancel = nullptr;
    g->addWidget(f.label(u"LabelDistance"_s), 0, 0);
    g->addWidget(confirmBox(u"txtDistance"_s, &confirm, &cancel), 0, 1);
    connect(confirm, &ImageButton::clicked, this, [this] { confirmDistance(false); });
    onKey(findChild<QWidget*>(u"txtDistance"_s), Qt::Key_Return, [this] { confirmDistance(true); });

    QLabel* priorityCaption = f.label(u"LabelPriority"_s);
    LabelButton* priority = f.labelButton(u"labelPrioritySelect"_s);
    priority->setMinimumWidth(40);
    priority->setToolTip(store().def(field(u"LabelPriority"_s))->tip);
    priority->setCursor(Qt::PointingHandCursor);
    connect(priority, &LabelButton::clicked, this, [this, priority] {
        const QString current = store().text(field(u"labelPrioritySelect"_s));
        static const QStringList numbers{u"4"_s, u"3"_s, u"2"_s, u"1"_s};
        const QList<QAction*> items = m_priorityMenu->actions();
        bool matched = false;
        for (int i = 0; i < 4; ++i) {
            items[i]->setChecked(current == numbers[i]);
            matched = matched || current == numbers[i];
        }
        items.last()->setChecked(!matched);
        m_priorityMenu->popup(priority->mapToGlobal(QPoint(0, priority->height())));
    });
    g->addWidget(priorityCaption, 1, 0);
    g->addWidget(widgetRow(p, {priority}), 1, 1);

    LabelButton* conf = f.labelButton(u"Label_AgressiveConf"_s);
    conf->setMinimumWidth(40);
    conf->setCursor(Qt::PointingHandCursor);
    connect(conf, &LabelButton::clicked, this, [this] {
        cycleAggressiveConf(store());
        saved();
    });
    g->addWidget(f.label(u"LabelAggresiveConf"_s), 2, 0);
    g->addWidget(widgetRow(p, {conf}), 2, 1);
    int r = 0;
    for (const char16_t* check :
         {u"checkCircles", u"checkAgressiveMode", u"checkDragPortal", u"checkShoottilldeath",
          u"CheckCollectCargoNpc", u"CheckEnergyLeech", u"checkKilloutsideGrid"}) {
        g->addWidget(f.check(QString::fromUtf16(check)), r % 4, 2 + r / 4);
        ++r;
    }
    g->setColumnStretch(4, 1);
    return p;
}

QWidget* NpcEditorWindow::buildAmmo()
{
    auto* p = new QWidget(this);
    p->setObjectName(u"frameDetails2"_s);
    const FieldWidgets f(store(), kNpcEditorForm, p);
    auto* g = new QGridLayout(p);
    g->addWidget(f.label(u"LabelAmmo"_s), 0, 0);
    g->addWidget(widgetRow(p, {f.combo(u"ComboAmmo"_s, false)}), 0, 1);
    g->addWidget(f.check(u"CheckSab"_s), 1, 0);
    PercentBar* sab = f.percent(u"NpcSabControl"_s, percentbar::kWideTrack);
    sab->setMaximumWidth(300);
    connect(sab, &PercentBar::dragged, this, [this](double x) {
        dragSabBar(store(), x);
        saved();
    });
    g->addWidget(sab, 1, 1);
    g->addWidget(f.check(u"checkRSB"_s), 2, 0);
    ImageButton* confirm = nullptr;
    ImageButton* cancel = nullptr;
    g->addWidget(f.label(u"LabelDefensiveAbility"_s), 3, 0);
    g->addWidget(confirmBox(u"txtDefensiveAbilityKey"_s, &confirm, &cancel), 3, 1);
    connect(confirm, &ImageButton::clicked, this, [this] { confirmAbilityKey(); });
    onKey(findChild<QWidget*>(u"txtDefensiveAbilityKey"_s), Qt::Key_Return,
          [this] { confirmAbilityKey(); });
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    return p;
}

// Connects nothing itself: both combos are in the constructor's list of direct controls and reach
// the rows from there.
QWidget* NpcEditorWindow::buildFormations()
{
    auto* p = new QWidget(this);
    p->setObjectName(u"frameDetails3"_s);
    const FieldWidgets f(store(), kNpcEditorForm, p);
    auto* g = new QGridLayout(p);
    g->addWidget(f.label(u"labelAttackingFormation"_s), 0, 0);
    g->addWidget(f.combo(u"ComboAttackingFormation"_s, false), 0, 1);
    g->addWidget(f.label(u"LabelAggresiveFormation"_s), 1, 0);
    g->addWidget(f.combo(u"ComboAgressiveFormation"_s, false), 1, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(2, 1);
    return p;
}

QWidget* NpcEditorWindow::buildAttack()
{
    auto* p = new QWidget(this);
    p->setObjectName(u"frameDetails4"_s);
    const FieldWidgets f(store(), kNpcEditorForm, p);
    auto* l = new QVBoxLayout(p);
    for (const char16_t* option : {u"option_AF_Normal", u"option_AF_onlyIfTaken",
                                   u"option_AF_IgnoreAttackers", u"option_AF_NpcAttacksFirst"})
        l->addWidget(f.option(QString::fromUtf16(option)));
    l->addStretch();
    return p;
}

void NpcEditorWindow::buildRowMenu()
{
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(u"MenuOptions"_s);
    const auto item = [this](QMenu* menu, const char16_t* name, std::function<void()> run,
                             bool checkable = false) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromUtf16(name));
        a->setCheckable(checkable);
        if (checkable)
            m_marks.insert(a->objectName(), a);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    const auto sub = [this](const char16_t* name) {
        auto* menu = new QMenu(m_rowMenu);
        menu->setObjectName(QString::fromUtf16(name));
        m_rowMenu->addMenu(menu);
        return menu;
    };
    const auto setter = [this](const char16_t* tag, const char16_t* value) {
        return [this, tag, value] { setField(QString::fromUtf16(tag), QString::fromUtf16(value)); };
    };
    const auto prompt = [this](NpcPromptResult (*ask)(SettingsStore&, Prompter&)) {
        return [this, ask] {
            const NpcPromptResult result = ask(store(), env().prompter);
            if (!result.error.isEmpty())
                showNpcMessage(result.error, false);
            else if (result.changed)
                saved();
        };
    };

    item(m_rowMenu, u"AmmoMunitionMenu", [this] { windows().show(u"frmSetAmmo"_s); });
    item(m_rowMenu, u"Priority_Menu", prompt(&askNpcPriority));
    item(m_rowMenu, u"DisMenu", prompt(&askNpcDistance));
    QMenu* sab = sub(u"SAB_menu");
    item(sab, u"SABTrue_option", setter(u"SAB", u"1"), true);
    item(sab, u"SABFalse_Option", setter(u"SAB", u"0"), true);
    item(sab, u"shd_condition_menu", prompt(&askNpcSabCondition));
    const FieldItem pairs[][2] = {
        {{u"RSBTrue_option", u"RSB", u"1"}, {u"RSBFalse_option", u"RSB", u"0"}},
        {{u"CirclesTrue_option", u"Circles", u"1"}, {u"CirclesFalseOption", u"Circles", u"0"}},
        {{u"optionChaseTrue_Menu", u"ChaseNpc", u"1"},
         {u"optionChaseFalse_Menu", u"ChaseNpc", u"0"}},
    };
    const char16_t* pairMenus[] = {u"RSB_menu", u"Circles_npc", u"chase_npc_menu"};
    for (int i = 0; i < 3; ++i) {
        QMenu* menu = sub(pairMenus[i]);
        for (const FieldItem& it : pairs[i])
            item(menu, it.name, setter(it.tag, it.value));
    }
    QMenu* conf = sub(u"aggresiveConf_menu");
    item(conf, u"aggresiveConf0_option", setter(u"AggresiveConf", u"0"));
    item(conf, u"aggresiveConf1_option", setter(u"AggresiveConf", u"1"));
    item(conf, u"aggresiveConf2_option", setter(u"AggresiveConf", u"2"));
    QMenu* formations = sub(u"drone_formationsMenu");
    item(formations, u"normal_formationNpcMenu", [this] {
        m_formationKind = u"KILLING"_s;
        windows().show(u"frmSetFormation"_s);
    });
    item(formations, u"AggresiveFormationSet", [this] {
        m_formationKind = u"AGGRESIVE"_s;
        windows().show(u"frmSetFormation"_s);
    });
    const FieldItem morePairs[][2] = {
        {{u"dragNpcTrue_option", u"DragToPortal", u"1"},
         {u"dragNpcFalse_option", u"DragToPortal", u"0"}},
        {{u"energyleechTrue_option", u"EnergyLeech", u"1"},
         {u"energyleechFalse_option", u"EnergyLeech", u"0"}},
    };
    const char16_t* moreMenus[] = {u"drag_npc_portal", u"energy_leech_only_menu"};
    for (int i = 0; i < 2; ++i) {
        QMenu* menu = sub(moreMenus[i]);
        for (const FieldItem& it : morePairs[i])
            item(menu, it.name, setter(it.tag, it.value));
    }
    QMenu* flags = sub(u"attack_flagsMenu");
    item(flags, u"npc_menu_flag_normal", setter(u"S", u"0"), true);
    item(flags, u"npc_menu_flag_ignoreAttackers", setter(u"S", u"eveniftaken"), true);
    item(flags, u"npc_menu_flag_onlyiftaken", setter(u"S", u"onlyiftaken"), true);
    item(flags, u"npc_menu_flag_shotback", setter(u"S", u"whenAttackedBy"), true);
    QMenu* cargo = sub(u"cargoBox_menu");
    item(cargo, u"cargoBoxTrue_option", setter(u"CargoBox", u"1"));
    item(cargo, u"cargoBoxFalse_option", setter(u"CargoBox", u"0"));
    QMenu* grid = sub(u"targetOutsideGrid_Menu");
    item(grid, u"Enabled_targetOutsideGrid", setter(u"targetOutsideGrid", u"1"));
    item(grid, u"disabled_targetOutsideGrid", setter(u"targetOutsideGrid", u"0"));
    item(m_rowMenu, u"shootUntilNpcIsDeath_menu", setter(u"ShootTillDeath", u"1"));
    item(m_rowMenu, u"SelectAll_Items", [this] { selectAllNpcRows(store()); });
}

void NpcEditorWindow::buildPriorityMenu()
{
    m_priorityMenu = new QMenu(this);
    m_priorityMenu->setObjectName(u"Priority_EasyWay"_s);
    // Highest number first. The click handler in buildGeneral() counts on this order and on the
    // custom item coming last.
    const std::pair<const char16_t*, const char16_t*> items[] = {
        {u"NoReallyImportant_PriorityMenu", u"4"},
        {u"Important_PriorityMenu", u"3"},
        {u"ReallyImportant_PriorityMenu", u"2"},
        {u"MostImportant_PriorityMenu", u"1"},
    };
    for (const auto& [name, number] : items) {
        QAction* a = m_priorityMenu->addAction(QString());
        a->setObjectName(QString::fromUtf16(name));
        a->setCheckable(true);
        const QString value = QString::fromUtf16(number);
        connect(a, &QAction::triggered, this, [this, value] {
            // Updates the label's own field, which the next opening reads for its ticks;
            // setField() then writes the rows and saves.
            store().setText(field(u"labelPrioritySelect"_s), value);
            setField(u"Priority"_s, value);
        });
    }
    m_priorityMenu->addSeparator();
    QAction* custom = m_priorityMenu->addAction(QString());
    custom->setObjectName(u"CustomPriorityCheck_Menu"_s);
    custom->setCheckable(true);
    connect(custom, &QAction::triggered, this, [this] {
        const NpcPromptResult result = askNpcPriority(store(), env().prompter);
        if (!result.error.isEmpty())
            showNpcMessage(result.error, false);
        else if (result.changed)
            saved();
    });
}

// Brings the ticks in line with the rows and opens the menu at the given screen position.
void NpcEditorWindow::openRowMenu(QPoint globalPos)
{
    // The field items act on the selected rows, so without a selection no menu opens.
    if (!store().list(kList).hasSelection())
        return;
    const NpcMenuMarks marks = npcMenuMarks(store());
    const std::pair<const char16_t*, const char16_t*> flags[] = {
        {u"npc_menu_flag_normal", u"0"},
        {u"npc_menu_flag_ignoreAttackers", u"eveniftaken"},
        {u"npc_menu_flag_onlyiftaken", u"onlyiftaken"},
        {u"npc_menu_flag_shotback", u"whenAttackedBy"},
    };
    // Each name must have been added as checkable, since the looked-up action is used without a
    // null test. A rule of "onlyiftaken" ticks that item and clears the other three; an unlisted
    // rule clears all four.
    for (const auto& [name, rule] : flags)
        m_marks.value(QString::fromUtf16(name))->setChecked(marks.attackRule == QStringView(rule));
    // Two separate tests, so a value that is neither "1" nor "0" leaves both items unticked.
    m_marks.value(u"SABTrue_option"_s)->setChecked(marks.sab == u"1");
    m_marks.value(u"SABFalse_Option"_s)->setChecked(marks.sab == u"0");
    m_rowMenu->popup(globalPos);
}

// A page that is one of the tab panels is shown by switching to its tab, which also marks the
// button. For other widgets indexOf() gives -1 and the base class takes over.
void NpcEditorWindow::showPage(QWidget* page)
{
    const int tab = m_tabs->indexOf(page);
    if (tab >= 0)
        showTab(tab);
    else
        SettingsWindow::showPage(page);
}

// Changes the page and the button marks together; setting m_tabs directly would leave the wrong
// button marked.
void NpcEditorWindow::showTab(int index)
{
    m_tabs->setCurrentIndex(index);
    for (int i = 0; i < m_tabButtons.size(); ++i)
        markCurrentTab(m_tabButtons[i], i == index);
}

void NpcEditorWindow::showNpcMessage(const QString& text, bool ok)
{
    store().setText(field(u"Label_events"_s), text);
    setTextColour(m_events, ok ? kGreen : kRed);
    m_events->setVisible(true);
    // Starting a running timer begins its time again, so a new message is not cut short by an
    // older one. An error at 0 ms and another at 600 ms leave the label up until 1400 ms.
    m_eventsTimer->start(ok ? 500 : 800);
}

// On an error it returns early, so the pictures and the focus stay and the user can correct the
// number.
void NpcEditorWindow::confirmDistance(bool byEnter)
{
    const NpcPromptResult result = setNpcDistanceFromBox(store());
    if (!result.error.isEmpty()) {
        showNpcMessage(result.error, false);
        return;
    }
    if (result.changed)
        saved();
    // Gaining the focus shows the pictures, so the focus moves on first and the pictures are
    // hidden last.
    focusNextChild();
    m_boxImages.value(u"txtDistance"_s).first->hide();
    m_boxImages.value(u"txtDistance"_s).second->hide();
    if (byEnter)
        showNpcMessage(u"Saved!"_s, true);
}

void NpcEditorWindow::confirmAbilityKey()
{
    // Hidden before the key is checked, so they go away for a refused key too.
    m_boxImages.value(u"txtDefensiveAbilityKey"_s).first->hide();
    m_boxImages.value(u"txtDefensiveAbilityKey"_s).second->hide();
    if (setNpcAbilityKeyFromBox(store()).changed)
        saved();
    else // a key the rows cannot hold: said in the editor's status line
        showNpcMessage(u"Invalid key"_s, false);
}

// Writes no row and saves nothing. For the ability key box the field is also set to -1.
void NpcEditorWindow::cancelBox(const QString& control)
{
    m_boxImages.value(control).first->hide();
    m_boxImages.value(control).second->hide();
    if (control == u"txtDefensiveAbilityKey")
        store().setText(field(control), u"-1"_s);
}

// Adds the NPC picked in the name combo. Only the Added result saves; the refusals show a message,
// except for a missing name, which is passed over in silence.
void NpcEditorWindow::addNpc()
{
    switch (addNpcFromEditor(store())) {
    case NpcAdd::NoName:
        return;
    case NpcAdd::BadName:
        showNpcMessage(u"Invalid npc name"_s, false);
        return;
    case NpcAdd::BadDistance:
        showNpcMessage(u"Distance Error"_s, false);
        return;
    case NpcAdd::AlreadyListed:
        showNpcMessage(u"Npc already added"_s, false);
        return;
    case NpcAdd::Added:
        showNpcMessage(u"Npc added"_s, true);
        saved();
        return;
    }
}

void NpcEditorWindow::deleteRows()
{
    // The rows are removed from the store's list, the same list whose section saved() writes out
    // next.
    store().editList(kList, [](ListModel& list) { removeSelectedItems(list); });
    showNpcMessage(u"Deleted..!"_s, true);
    saved();
}

// Common end of the menu items that set a fixed value: writes one field on the selected rows, then
// saves.
void NpcEditorWindow::setField(const QString& tag, const QString& value)
{
    setNpcFieldOnSelection(store(), tag, value);
    saved();
}

// Call this after the store has been changed, as it writes what is there at that moment without
// comparing. The list section goes first and the profile second; without a profile box only the
// section is written.
void NpcEditorWindow::saved()
{
    windows().storeSection(u"NPC_SETTINGS_2", kList);
    if (env().profiles)
        env().profiles->saveProfileAfterEdit();
}

void NpcEditorWindow::modifyAmmo(const QString& ammo)
{
    modifyNpcAmmo(store(), ammo);
    saved();
}

void NpcEditorWindow::modifyFormation(const QString& formation)
{
    // Uses the kind set by the row menu, KILLING or AGGRESIVE, and clears it afterwards so that a
    // later call does not inherit an old choice.
    modifyNpcFormation(store(), formation, m_formationKind);
    m_formationKind.clear();
    saved();
}

// Shows the confirm and cancel pictures when a box gains the focus or is double-clicked; the
// double click brings them back when the box already has the focus. The event is then passed to
// the base class, not swallowed.
bool NpcEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonDblClick) {
        const auto it = m_boxImages.constFind(watched->objectName());
        // Objects without an entry in m_boxImages are left to the base class alone.
        if (it != m_boxImages.cend()) {
            it->first->show();
            it->second->show();
        }
    }
    return SettingsWindow::eventFilter(watched, event);
}

void NpcEditorWindow::showEvent(QShowEvent* event)
{
    SettingsWindow::showEvent(event);
    m_profileAtShow = env().profiles ? env().profiles->textNow() : QString();
}

void NpcEditorWindow::closing()
{
    windows().show(u"frmSettings"_s);
    // Opened and closed with nothing changed: the profile's file stays as it is.
    if (!env().profiles || env().profiles->textNow() != m_profileAtShow)
        saved();
    m_profileAtShow.clear();
}

} // namespace velto
