/*
 * Builds the main settings window: a menu column on the left, a stack of section pages beside it,
 * and a profile bar with a message line under the pages. The constructor creates every page up
 * front from a table of frame names and build methods, and wires keys and bindings afterwards,
 * because they look widgets up by object name. A section's frame name ties the parts together: it
 * is the page's object name, the key of its menu button and the argument of showSection. List and
 * group handlers change the settings store rather than the widgets, while other windows are opened
 * by form name through windows(). Profiles, file names and game state come through env(), where a
 * missing hook usually turns the action into nothing.
 */
#include "generalsettingswindow.h"

#include "l10n/translations.h"
#include "settingssearch.h"

#include "formbinder.h"
#include "percentbar.h"
#include "platform/prompter.h"
#include "profile/profilebox.h"
#include "profilehistorywindow.h"
#include "settings/forms/general_actions.h"
#include "settings/forms/general_group.h"
#include "settings/forms/general_percent.h"
#include "settings/settingsstore.h"
#include "settingsstyle.h"
#include "settingswindows.h"
#include "shell/ui/buttonlooks.h"
#include "smalldialogs.h"
#include "text/color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// Twips per pixel at 96 dpi (1440 / 96). Child window offsets are written in twips and divided by
// this in openChild.
constexpr int kTwips = 15;
// Serves both as the window's form name and as the prefix of its field names in the store, as in
// "frmSettings.ListEvents".
const QString kForm = u"frmSettings"_s;

// The menu column: button, caption-less frame it shows (empty: an action).
struct MenuEntry {
    const char16_t* button;
    const char16_t* frame;
};
// The order here is the order of the buttons in the column. A frame must match a name in the
// constructor's page table, or a click on its button shows nothing. The three entries with an
// empty frame get their action in buildMenu and are never marked as current.
constexpr MenuEntry kMenu[] = {
    {u"btn_general", u"fGeneral"},      {u"btn_repariHP", u"fShip"}, {u"btn_grid", u""},
    {u"btn_WorkMaps", u"fWorkMap"},     {u"btn_keys", u"fKeys"},     {u"btn_Miscellaneous", u""},
    {u"btn_Collector", u"fCollection"}, {u"btn_npc", u""},           {u"btn_Galaxy", u"fGG"},
    {u"btn_GroupSystem", u"fGroup"},    {u"btn_pet", u"fPET"},
};

// The gate check boxes with the settings button and window of each.
struct GateEntry {
    const char16_t* check;
    const char16_t* button;
    const char16_t* form;
};
// The position in the table decides the place in the grid: two gates to a row, filled from left to
// right.
constexpr GateEntry kNormalGates[] = {
    {u"GG_ABGOption", u"cmdSettings_ABG", u"frmGG_ABG_Settings"},
    {u"GG_ZetaOption", u"cmdSettings_ZETA", u"frmGG_Z_Settings"},
    {u"GG_EpsilonOption", u"cmdSettings_EPSILON", u"frmGG_Epsilon_Settings"},
    {u"GG_DeltaOption", u"cmdSettings_Delta", u"frmGG_Delta_Settings"},
    {u"GG_LambdaOption", u"cmdSettings_LAMBDA", u"frmGG_Lambda_Settings"},
    {u"GG_KappaOption", u"cmdSettings_KAPPA", u"frmGG_Kappa_Settings"},
    {u"GG_KronosOption", u"cmdSettings_KRONOS", u"frmGG_Kronos_Settings"},
    {u"GG_HadesOption", u"cmdSettings_Hades", u"frmGG_HadesSettings"},
};
// The last entry is built like the others but hidden in buildGates. Being last, it leaves no gap
// between the visible gates.
constexpr GateEntry kSpecialGates[] = {
    {u"GG_LoWOption", u"cmdSettings_LoWGate", u"frmGG_LoW_Settings"},
    {u"GG_EternalOption", u"cmdSettings_eternal", u"frmGG_EternalBL_Settings"},
    {u"GG_GoPOption", u"cmd_SettingsGoP", u"frmGG_GoP_Settings"},
    {u"GG_ToTOption", u"cmd_SettingsToT", u"frmGG_ToT_Settings"},
    {u"GG_QZOption", u"cmdSettings_QZ", u"frmGG_QZ_Settings"},
};

// The module buttons and the windows they open.
struct ModuleEntry {
    const char16_t* button;
    const char16_t* form;
};
// An empty form goes with a button whose click shows a message instead of a window. The click
// handler in buildModules picks the special cases by button name, so renaming a button here means
// changing it there too.
constexpr ModuleEntry kModules[] = {
    {u"btn_FrozenLabyrinth", u"frmLabyrinth"},
    {u"btn_assembly", u"frmAssembly"},
    {u"btn_quests", u"frmQuests"},
    {u"btn_behemoth", u""},
    {u"btn_guardian", u"frmGuardianSettings"},
    {u"btn_autolock", u"frmWarToolSettings"},
    {u"btn_escortMap", u"frmMimesisGateSettings"},
    {u"btn_dispatch", u"frmDispatch"},
    {u"btn_cubikonModule", u"frmSettings_Cubikon"},
};

// The tables keep plain char16_t pointers so that they can be constexpr; this makes the QString
// that lookups and comparisons need. An empty literal gives an empty string, which buildMenu tests
// for.
QString s(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// For captions that are fixed in this code, unlike those FieldWidgets makes from a control name of
// the form. The parent owns the label.
QLabel* plain(const QString& text, QWidget* parent)
{
    return new QLabel(text, parent);
}

} // namespace

GeneralSettingsWindow::GeneralSettingsWindow(SettingsWindows& windows)
    : SettingsWindow(windows, kForm)
{
    // The store must know this form: the pointer it returns is used without a test.
    setWindowTitle(store().form(kForm)->caption);

    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(8, 8, 8, 4);
    m_sections = new QStackedWidget(content);
    // The page names must agree with the frames in kMenu and with "MenuModules", the name used by
    // the extra menu button. The order sets the index in the stack, but nothing here depends on
    // that index, since pages are looked up by name.
    const std::pair<const char*, QWidget* (GeneralSettingsWindow::*)()> pages[] = {
        {"fGeneral", &GeneralSettingsWindow::buildGeneral},
        {"fShip", &GeneralSettingsWindow::buildShip},
        {"fWorkMap", &GeneralSettingsWindow::buildTasks},
        {"fKeys", &GeneralSettingsWindow::buildKeys},
        {"fCollection", &GeneralSettingsWindow::buildCollection},
        {"fGG", &GeneralSettingsWindow::buildGates},
        {"fGroup", &GeneralSettingsWindow::buildGroup},
        {"fPET", &GeneralSettingsWindow::buildPet},
        {"MenuModules", &GeneralSettingsWindow::buildModules},
    };
    for (const auto& [frame, build] : pages) {
        QWidget* p = (this->*build)();
        // Set from the table even though page() has already named the widget, so the key in
        // m_pages and the object name agree whatever a build method did. showPage relies on that.
        p->setObjectName(QString::fromLatin1(frame));
        m_pages.insert(p->objectName(), p);
        m_sections->addWidget(p);
    }
    contentLayout->addWidget(m_sections, 1);
    contentLayout->addWidget(buildProfileBox());

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The menu is built after the pages, so its controls stand behind theirs in Qt's focus chain.
    // That is why the chain is rearranged below.
    QWidget* menu = buildMenu();
    layout->addWidget(menu);
    layout->addWidget(content, 1);
    // Tab in reading order: the menu column on the left first, then the page.
    QList<QWidget*> chain;
    // The focus chain is a ring, so the walk starts after the window and stops when it comes round
    // to it again. The widgets are collected first because setTabOrder changes the very chain
    // being walked.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        chain << w;
    // A stable partition moves the menu's widgets to the front while both groups keep their inner
    // order: page1, page2, menu1, menu2 becomes menu1, menu2, page1, page2. A plain partition
    // could shuffle the controls within a page.
    std::stable_partition(chain.begin(), chain.end(),
                          [menu](const QWidget* w) { return menu->isAncestorOf(w); });
    // Links each widget to the next one. With the condition written as i + 1 < size, a chain of no
    // or one widget makes no call.
    for (qsizetype i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);

    // Needs the finished pages and profile box, since it finds its widgets by object name.
    wireKeys();
    bindForm();
    // After the binder's own handler: the name is in the store when the box acts,
    // so a refused selection is put back and stays back.
    auto* profiles = findChild<QComboBox*>(u"ComboProfileList"_s);
    // activated is sent when the user picks an entry, not when code changes the current one.
    // Putting the old name back after a refused selection therefore does not select a profile
    // again.
    connect(profiles, &QComboBox::activated, this, [this, profiles](int index) {
        if (env().profiles)
            env().profiles->selectProfile(profiles->itemText(index));
    });
    // Both frames are plain containers made in buildPet, found here by the object names given
    // there. The first is bound by its enabled state and the second by its visibility, so each
    // acts on a whole row of controls at once.
    binder().bindEnabled(m_pages.value(u"fPET"_s)->findChild<QWidget*>(u"FrameKamikazeOptions"_s),
                         u"FrameKamikazeOptions"_s);
    binder().bindVisible(m_pages.value(u"fPET"_s)->findChild<QWidget*>(u"FramePETLocator"_s),
                         u"FramePETLocator"_s);
    // Comes after buildMenu so that the matching menu button exists and is marked from the start.
    showSection(u"fGeneral"_s);
    setEscapeCloses(true);
    windows.setCloseBlockers(kForm, {u"frmSettings_Npc"_s, u"frmWarToolSettings"_s,
                                     u"frmGuardianSettings"_s, u"frmPalladiumSellSettings"_s,
                                     u"frmMiscellaneous"_s});
    // The same five names as in the blockers above, in the same order, plus
    // frmMimesisGateSettings, which takes part in the front order but does not block closing.
    windows.setFrontOrder(kForm, {u"frmSettings_Npc"_s, u"frmWarToolSettings"_s,
                                  u"frmGuardianSettings"_s, u"frmPalladiumSellSettings"_s,
                                  u"frmMiscellaneous"_s, u"frmMimesisGateSettings"_s});
    resize(760, 560);
}

// ---- building

QWidget* GeneralSettingsWindow::page(const QString& frame)
{
    // The window is the parent only for the time being: adding the page to m_sections reparents
    // it. In both cases Qt deletes the page along with its parent.
    auto* p = new QWidget(this);
    p->setObjectName(frame);
    return p;
}

// Builds the search box, the buttons from kMenu, the Modules button and the highlight switch, from
// top to bottom. It fills m_menuButtons, which showSection goes through to mark the current
// section, so it has to run before the first showSection.
QWidget* GeneralSettingsWindow::buildMenu()
{
    auto* menu = new QWidget(this);
    menu->setObjectName(u"Menu1"_s);
    // A child widget does not paint its palette's Window colour unless this is set; without it the
    // dark colour chosen below would not show.
    menu->setAutoFillBackground(true);
    QPalette pal = menu->palette();
    pal.setColor(QPalette::Window, QColor(0x14, 0x14, 0x14));
    menu->setPalette(pal);
    // As wide as its widest caption, which a translation may lengthen (an
    // explicit minimum would let the window squeeze it below that).
    menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* l = new QVBoxLayout(menu);
    l->addStrut(116); // 128 with the margins
    l->setContentsMargins(6, 8, 6, 8);
    l->setSpacing(4);
    m_search = new SettingsSearchBox(windows(), menu);
    l->addWidget(m_search);
    l->addSpacing(4);
    const FieldWidgets f(store(), kForm, menu);
    // Puts a button into the column and connects its action. It captures local variables by
    // reference, so it may be used only while buildMenu runs; the action outlives the call and is
    // therefore moved into the connection.
    auto addButton = [&](LabelButton* b, const QString& frame, std::function<void()> action) {
        b->setMinimumHeight(28);
        b->setMargin(5); // a long caption keeps clear of the frame
        l->addWidget(b);
        // Buttons that merely perform an action have no frame and stay out of the map. Otherwise
        // they would share the empty key and replace one another.
        if (!frame.isEmpty())
            m_menuButtons.insert(frame, b);
        connect(b, &LabelButton::clicked, this, std::move(action));
    };
    for (const MenuEntry& e : kMenu) {
        const QString frame = s(e.frame);
        LabelButton* b = f.labelButton(s(e.button));
        // The default action, replaced below for four buttons. The frame is captured by value
        // because the local string is gone by the time of a click.
        std::function<void()> action = [this, frame] { showSection(frame); };
        // The comparisons rely on labelButton giving the widget the control name from the table as
        // its object name.
        if (b->objectName() == u"btn_grid")
            action = [this] { showGridWindow(); };
        else if (b->objectName() == u"btn_Miscellaneous")
            action = [this] { openChild(u"frmMiscellaneous"_s, {2000, 400}); };
        else if (b->objectName() == u"btn_npc")
            action = [this] {
                // Tested before hide(): if the window were hidden first and the NPC window turned
                // out to be unknown, the user would be left with neither of them.
                if (!windows().knows(u"frmSettings_Npc"_s))
                    return;
                hide();
                windows().show(u"frmSettings_Npc"_s);
            };
        else if (b->objectName() == u"btn_GroupSystem")
            action = [this, frame] {
                // The saved players are read anew on each click of this button. Reaching the
                // section another way, through showPage or showSection, does not read them.
                showSection(frame);
                getSavedPlayersList(store(), env().groupFolder());
            };
        addButton(b, frame, std::move(action));
    }
    // The module dialogs, gathered on a page of their own.
    auto* modules = new LabelButton(u"Modules"_s, menu);
    // This button is not in kMenu, so its name, alignment, frame and colours are set by hand here.
    modules->setObjectName(u"btn_modules"_s);
    modules->setAlignment(Qt::AlignCenter);
    modules->setFrameShape(QFrame::Box);
    setLabelColours(modules, {vbColor(kMenuColour), Qt::white});
    addButton(modules, u"MenuModules"_s, [this] { showSection(u"MenuModules"_s); });
    l->addStretch();
    // Marks, in every settings window, each control that differs from a new
    // profile's value. A setting of the program, not of the profile.
    auto* highlight = new QCheckBox(u"Highlight changed settings"_s, menu);
    highlight->setObjectName(u"chkHighlightChanged"_s);
    // The box has no field in the form; its state goes straight to windows() in the handler below.
    highlight->setProperty("unbound", true);
    QPalette light = highlight->palette();
    light.setColor(QPalette::WindowText, Qt::white);
    highlight->setPalette(light);
    // Set before the signal is connected, so that showing the stored state does not write it back.
    highlight->setChecked(windows().highlightChanged());
    connect(highlight, &QCheckBox::toggled, this,
            [this](bool on) { windows().setHighlightChanged(on); });
    l->addWidget(highlight);
    return menu;
}

QWidget* GeneralSettingsWindow::buildGeneral()
{
    QWidget* p = page(u"fGeneral"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* g = new QGridLayout(p);
    int r = 0;
    // Puts two widgets side by side and moves on to the next row. Only the second call advances r,
    // so both land in the same row; wider rows advance the same counter themselves.
    auto pair = [&](QWidget* a, QWidget* b) {
        g->addWidget(a, r, 0);
        g->addWidget(b, r++, 1);
    };
    pair(f.label(u"LabelTPrio"_s), widgetRow(p, {f.combo(u"ComboTaskPriority"_s, false)}));
    pair(plain(u"Work map:"_s, p), widgetRow(p, {f.combo(u"CboMainMap"_s)}));
    pair(f.label(u"LabelReviveShip"_s), widgetRow(p, {f.combo(u"ComboReviveMode"_s)}));
    pair(f.label(u"LabelSecBef"_s), widgetRow(p, {f.text(u"TextWaitDead"_s)}));
    pair(f.label(u"LabelMaxDead"_s), widgetRow(p, {f.text(u"TextReviveLimit"_s)}));
    g->addWidget(f.check(u"CheckUseJumpCPU"_s), r++, 0, 1, 2);
    pair(f.check(u"CheckReloadGame"_s), widgetRow(p, {f.text(u"TextReloadGameMins"_s)}));
    pair(f.check(u"checkReloadGameRAM"_s), widgetRow(p, {f.text(u"TXT_GAME_RAM_LIMIT"_s)}));
    pair(f.label(u"LabelLoginPortal"_s), widgetRow(p, {f.combo(u"ComboLoginPortal"_s)}));
    pair(f.caption(u"ComboLoginPortalLang"_s), widgetRow(p, {f.combo(u"ComboLoginPortalLang"_s)}));

    // What differs between the three HP bars: the store field, the kind passed to dragHpBar, and
    // the track width in twips.
    struct Bar {
        const char16_t* field;
        HpBar bar;
        int twips;
    };
    const Bar bars[] = {{u"ImageHpKillNpc", HpBar::HuntMinimum, percentbar::kWideTrack},
                        {u"ImageHp", HpBar::HpLimit, percentbar::kWidth},
                        {u"ImageHpUntil", HpBar::RepairUntil, percentbar::kWidth}};
    // Runs parallel to bars: heads[i] is the caption or switch shown to the left of bars[i], so
    // both arrays must keep the same order and length.
    QWidget* heads[] = {f.check(u"CheckMinHpKillNpc"_s), f.check(u"CheckEscape"_s),
                        f.label(u"LabelRepairUntilCaption"_s)};
    for (int i = 0; i < 3; ++i) {
        PercentBar* bar = f.percent(s(bars[i].field), bars[i].twips);
        bar->setMaximumWidth(300);
        // Copied out of the array because the handler outlives this function, while bars does not.
        const HpBar which = bars[i].bar;
        // Dragging does not set the bar directly. dragHpBar gets the position and the store, and
        // the bars then follow what the store holds.
        connect(bar, &PercentBar::dragged, this,
                [this, which](double x) { dragHpBar(store(), which, x); });
        // The fill of the HP bars follows the image width the store keeps, so it
        // ends under the pointer that set it (their values stop at 95%). The
        // hunt bar's track is its whole range: its value is where its fill ends.
        if (which != HpBar::HuntMinimum)
            fillFollowsWidth(bar, hpBarWidthField(which));
        pair(heads[i], bar);
    }
    g->addWidget(f.check(u"CheckFleeEnemyCloser"_s), r++, 0, 1, 2);
    g->addWidget(f.check(u"CheckCancelFleeingOutOfSight"_s), r++, 0, 1, 2);
    g->addWidget(f.check(u"CheckFleeWhenAttacked"_s), r++, 0, 1, 2);
    // Here r is 16: rows 0 to 9 hold the fields, 10 to 12 the bars and 13 to 15 the flee options.
    // The empty row after them takes the spare height, so the rows stay together at the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    return p;
}

void GeneralSettingsWindow::fillFollowsWidth(PercentBar* bar, const QString& widthField)
{
    // Hands the width kept in the store to the bar. toInt returns 0 both for "0" and for text that
    // is no number, so the flag tells them apart: "0" sets a fill of 0, while an empty or
    // unreadable text sets -1, which marks the width as unknown.
    const auto follow = [this, bar, widthField] {
        bool known = false;
        const int twips = store().text(widthField).toInt(&known);
        bar->setFillTwips(known ? twips : -1);
    };
    // The signal reports later changes only, so the present value has to be applied once by hand.
    follow();
    // The bar is the context object, so the connection ends with it and the captured pointer is
    // not used after its deletion. The signal arrives for every field, hence the comparison.
    connect(&store(), &SettingsStore::changed, bar, [follow, widthField](const QString& field) {
        if (field == widthField)
            follow();
    });
}

QWidget* GeneralSettingsWindow::buildShip()
{
    QWidget* p = page(u"fShip"_s);
    auto* l = new QVBoxLayout(p);
    const FieldWidgets outer(store(), kForm, p);
    // This group box uses the page's own frame name as its control name. The fields below are made
    // with the group as parent, not the page.
    QGroupBox* ship = outer.group(u"fShip"_s);
    const FieldWidgets f(store(), kForm, ship);
    auto* g = new QGridLayout(ship);
    // One row for each configuration: its label, its text field, the label of the formation and
    // the formation's combo box.
    const std::array<std::array<const char16_t*, 4>, 3> confs{{
        {u"LabelAttackConf", u"txtAttackConf", u"LabelFormation1", u"ComboFormation_Attack"},
        {u"LabelRepConf", u"txtRepairConf", u"LabelFormation2", u"ComboFormation_Repair"},
        {u"LabelFlyingConf", u"txtCollectConf", u"LabelFormation3", u"ComboFormation_Flying"},
    }};
    int r = 0;
    for (const auto& c : confs) {
        g->addWidget(f.label(s(c[0])), r, 0);
        g->addWidget(f.text(s(c[1]), 50), r, 1);
        g->addWidget(f.label(s(c[2])), r, 2);
        g->addWidget(f.combo(s(c[3]), false), r++, 3);
    }
    // The label spans the first two columns and column 2 stays empty, so the combo box lines up
    // with the formation boxes of the rows above.
    g->addWidget(f.label(u"LabelRewardFormation"_s), r, 0, 1, 2);
    g->addWidget(f.combo(u"ComboFormation_GGReward"_s, false), r++, 3);
    g->addWidget(f.label(u"LabelCornersFormation"_s), r, 0, 1, 2);
    g->addWidget(f.combo(u"ComboFormation_GGCorners"_s, false), r++, 3);
    // Nothing is placed in column 4; it takes the spare width and keeps the fields on the left at
    // their natural size.
    g->setColumnStretch(4, 1);
    l->addWidget(ship);

    auto* skylab = new QGroupBox(u"Skylab"_s, p);
    // The group box is made by hand, with a fixed title, but its controls belong to the form as
    // usual. A separate FieldWidgets gives them the group as parent.
    const FieldWidgets k(store(), kForm, skylab);
    auto* sl = new QGridLayout(skylab);
    sl->addWidget(k.check(u"CheckSendResourcesFromSkylab"_s), 0, 0);
    sl->addWidget(widgetRow(skylab, {k.text(u"txtResourceAmmount"_s),
                                     k.combo(u"ComboResourceToSend"_s, false)}),
                  0, 1);
    sl->addWidget(k.check(u"CheckInstantSend"_s), 1, 0, 1, 2);
    sl->addWidget(k.label(u"LabelEvery1"_s), 2, 0);
    sl->addWidget(widgetRow(skylab, {k.text(u"txtMinsTrasferTime"_s), plain(u"minutes"_s, skylab)}),
                  2, 1);
    sl->setColumnStretch(1, 1);
    l->addWidget(skylab);
    l->addStretch();
    return p;
}

QWidget* GeneralSettingsWindow::buildTasks()
{
    QWidget* p = page(u"fWorkMap"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* g = new QGridLayout(p);
    g->addWidget(f.check(u"CheckTaskMode"_s), 0, 0, 1, 3);
    g->addWidget(f.label(u"LabelProfileTitle"_s), 1, 0);
    g->addWidget(f.combo(u"ComboProfileList2"_s, false), 1, 1);
    g->addWidget(f.caption(u"txtMinsPertask"_s), 2, 0);
    g->addWidget(widgetRow(p, {f.text(u"txtMinsPertask"_s)}), 2, 1);
    g->addWidget(f.label(u"LabelmapTask"_s), 3, 0);
    g->addWidget(f.combo(u"ComboMap_Task"_s, false), 3, 1);
    ImageButton* add = f.imageButton(u"cmd_AddMap"_s, u"add"_s, u"Add task"_s);
    ImageButton* remove =
        f.imageButton(u"cmd_DeleteMap"_s, u"delete"_s, u"Delete selected tasks"_s);
    bordersWhileHeld(add);
    bordersWhileHeld(remove);
    // Pressing Return in ComboProfileList2 makes the same call; see wireKeys. A change to what
    // adding means belongs in addTask, so that both ways stay alike.
    connect(add, &ImageButton::clicked, this, [this] { addTask(store()); });
    connect(remove, &ImageButton::clicked, this,
            [this] { removeSelectedRows(store(), u"frmSettings.ListMaps_loop"); });
    g->addWidget(widgetRow(p, {add, remove}), 4, 1);
    QAbstractItemView* tasks = f.list(u"ListMaps_loop"_s, true);
    tasks->setAccessibleName(u"Tasks"_s);
    g->addWidget(tasks, 5, 0, 1, 3);
    g->setRowStretch(5, 1);
    // Column 2 holds nothing but its share of the wide rows. Giving it the spare width keeps the
    // two combo boxes narrow while the task list still fills the page.
    g->setColumnStretch(2, 1);
    return p;
}

// Builds the timed keys above and the events below. Both lists are also kept as sections of their
// own, so each handler that changes one must call timedKeysChanged or eventsChanged afterwards, or
// the change stays in the list field alone.
QWidget* GeneralSettingsWindow::buildKeys()
{
    QWidget* p = page(u"fKeys"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* g = new QGridLayout(p);

    g->addWidget(f.caption(u"ListTimedKeys"_s), 0, 0);
    ImageButton* addKey = f.imageButton(u"cmd_addKey"_s, u"add"_s, u"Add a timed key"_s);
    ImageButton* deleteKey =
        f.imageButton(u"cmd_DeleteKey"_s, u"delete"_s, u"Delete selected timed keys"_s);
    connect(addKey, &ImageButton::clicked, this, [this] {
        // addTimedKey takes the prompter and tells whether a key was added; when it returns false,
        // nothing is stored.
        if (addTimedKey(store(), env().prompter))
            timedKeysChanged();
    });
    connect(deleteKey, &ImageButton::clicked, this, [this] {
        // The rows must be gone before the section is stored, since storeSection is given the
        // list's field. It runs whether or not a row was selected.
        removeSelectedRows(store(), u"frmSettings.ListTimedKeys");
        timedKeysChanged();
    });
    g->addWidget(widgetRow(p, {addKey, deleteKey}), 0, 1, Qt::AlignRight);
    g->addWidget(f.list(u"ListTimedKeys"_s, true), 1, 0, 1, 2);

    // The event controls get a container and a grid of their own. Their five columns would
    // otherwise have to share widths with the two columns of the page.
    auto* events = new QWidget(p);
    auto* el = new QGridLayout(events);
    el->setContentsMargins(0, 0, 0, 0);
    const FieldWidgets e(store(), kForm, events);
    el->addWidget(e.label(u"LabelActionTitle"_s), 0, 0);
    el->addWidget(e.combo(u"ComboEventType"_s, false), 0, 1);
    el->addWidget(e.label(u"LabelConditionTitle"_s), 0, 2);
    QComboBox* condition = e.combo(u"ComboCondition1"_s, false);
    condition->setToolTip(u"Press ENTER to add event"_s);
    el->addWidget(condition, 0, 3);
    ImageButton* addEvent = e.imageButton(u"cmd_addEvent"_s, u"add"_s, u"Add event"_s);
    connect(addEvent, &ImageButton::clicked, this, &GeneralSettingsWindow::addEvent);
    el->addWidget(addEvent, 0, 4);
    el->setColumnStretch(3, 1);
    g->addWidget(events, 2, 0, 1, 2);

    // Made with the event row as first parent; adding it to the page's grid moves it under the
    // page.
    g->addWidget(e.caption(u"ListEvents"_s), 3, 0);
    g->addWidget(f.label(u"LabelAddEventHint"_s), 3, 1, Qt::AlignRight);
    QAbstractItemView* list = f.list(u"ListEvents"_s, true);
    // With this policy the view sends customContextMenuRequested instead of handling the request
    // itself, which lets the handler below decide whether a menu appears.
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(list);
    menu->setObjectName(u"editEvent_menu"_s);
    QMenu* edit = menu->addMenu(u"Edit"_s);
    edit->setObjectName(u"editEvent_edit"_s);
    const struct {
        const char* caption;
        const char16_t* name;
        EventPart part;
    } parts[] = {{"Key", u"editEvent_key", EventPart::Key},
                 {"Healing condition", u"editEvent_healing", EventPart::HealingCondition},
                 {"Target", u"editEvent_target", EventPart::Target}};
    for (const auto& part : parts) {
        // The value is copied for the handler, because the table is local to this function.
        const EventPart which = part.part;
        QAction* a = edit->addAction(QString::fromLatin1(part.caption));
        a->setObjectName(s(part.name));
        connect(a, &QAction::triggered, this, [this, which] {
            // The events are stored only if the edit reports a change, so an edit that returns
            // false leaves the section as it was.
            if (editSelectedEvents(store(), env().prompter, which))
                eventsChanged();
        });
    }
    QAction* remove = menu->addAction(u"Delete"_s);
    remove->setObjectName(u"editEvent_delete"_s);
    connect(remove, &QAction::triggered, this, [this] {
        removeSelectedRows(store(), u"frmSettings.ListEvents");
        eventsChanged();
    });
    connect(list, &QWidget::customContextMenuRequested, this, [this, list, menu](QPoint at) {
        // A view without a model has no selection model, hence the first test. Without a selected
        // row the menu stays closed, as its entries work on the selection.
        if (list->selectionModel() && list->selectionModel()->hasSelection())
            menu->popup(list->viewport()->mapToGlobal(at));
    });
    g->addWidget(list, 4, 0, 1, 2);
    LabelButton* shootback = f.labelButton(u"cmd_shootbackSettings"_s);
    connect(shootback, &LabelButton::clicked, this, [this] {
        openChild(u"frm_shootbackSettings"_s, {2000, 400});
    });
    g->addWidget(widgetRow(p, {shootback}), 5, 0, 1, 2);
    // The spare height is shared one to two: of 300 extra pixels the timed keys get about 100 and
    // the events about 200.
    g->setRowStretch(1, 1);
    g->setRowStretch(4, 2);
    return p;
}

QWidget* GeneralSettingsWindow::buildCollection()
{
    QWidget* p = page(u"fCollection"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* g = new QGridLayout(p);
    const std::pair<const char*, const char16_t*> lists[] = {
        {"Boxes", u"list_Box_collect"},
        {"Booty", u"list_Booty_collect"},
        {"Resources", u"list_Resources_collect"}};
    int c = 0;
    for (const auto& [title, control] : lists) {
        g->addWidget(plain(QString::fromLatin1(title), p), 0, c);
        QAbstractItemView* view = f.list(s(control), true);
        // Replaces the selection mode the list was made with: rows of these three lists cannot be
        // selected.
        view->setSelectionMode(QAbstractItemView::NoSelection);
        // The counter moves on with the view, so each title and its list share a column.
        g->addWidget(view, 1, c++);
    }
    g->addWidget(widgetRow(p, {f.check(u"CheckCollectWhileShooting"_s),
                               f.text(u"txtCollectWhileShootingRadius"_s)}),
                 2, 0, 1, 3);
    g->addWidget(widgetRow(p, {f.label(u"LabelBootyLimitTitle"_s), f.text(u"txtMaxBotty"_s)}), 3, 0,
                 1, 3);
    ImageButton* palladium =
        f.imageButton(u"cmd_PalladiumSettings"_s, u"gear"_s, u"Palladium seller settings"_s);
    // A clickable title beside the gear. It is created without text and does not change its look
    // while pressed; both controls run the same openSeller.
    auto* title = new LabelButton(QString(), p);
    title->setObjectName(u"LabelPalladiumSellerTitle"_s);
    title->setPressLooks(false);
    const auto openSeller = [this] { windows().show(u"frmPalladiumSellSettings"_s); };
    connect(palladium, &ImageButton::clicked, this, openSeller);
    connect(title, &LabelButton::clicked, this, openSeller);
    g->addWidget(widgetRow(p, {palladium, title}), 4, 0, 1, 3);
    g->setRowStretch(1, 1);
    return p;
}

QWidget* GeneralSettingsWindow::buildGates()
{
    QWidget* p = page(u"fGG"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* l = new QVBoxLayout(p);
    l->addWidget(f.check(u"CheckEnableGG"_s));
    l->addWidget(widgetRow(p, {f.check(u"CheckRewardConf"_s), f.text(u"txtGGRewardConf"_s, 50)}));
    l->addWidget(f.check(u"CheckBuyLivesGG"_s));
    l->addWidget(f.check(u"CheckLogout_NoGates"_s));
    // The war tool's spinner switch, shown here beside the spinner's settings.
    QCheckBox* spinner = f.check(u"CheckBuildGates"_s);
    // The full field name points the box at another form's setting, so its own form and name are
    // not what it shows. It has to be in place before the constructor calls bindForm.
    spinner->setProperty("field", u"frmWarToolSettings.CheckBuildGates"_s);
    ImageButton* spinnerSettings =
        f.imageButton(u"cmd_SpinnerSettings"_s, u"gear"_s, u"Spinner settings"_s);
    connect(spinnerSettings, &ImageButton::clicked, this,
            [this] { windows().show(u"frmGGSpinner"_s); });
    l->addWidget(widgetRow(p, {spinner, spinnerSettings}));

    LabelButton* normal = f.labelButton(u"LabelGGTitle"_s);
    LabelButton* special = f.labelButton(u"LabelSpecialGatesTitle"_s);
    l->addWidget(widgetRow(p, {normal, special}));
    m_gateTabs = new QStackedWidget(p);
    // Builds one tab from a gate table. Taking the table as const auto& keeps its array type, so
    // the range loop works for tables of different lengths; taken by value it would decay to a
    // pointer.
    const auto tab = [&](const char* name, const auto& gates) {
        auto* t = new QWidget(m_gateTabs);
        t->setObjectName(QString::fromLatin1(name));
        auto* g = new QGridLayout(t);
        const FieldWidgets tf(store(), kForm, t);
        int i = 0;
        for (const GateEntry& e : gates) {
            QCheckBox* check = tf.check(s(e.check));
            ImageButton* settings = tf.imageButton(s(e.button), u"gear"_s, u"Gate settings"_s);
            const QString form = s(e.form);
            connect(settings, &ImageButton::clicked, this, [this, form] {
                // The Eternal window alone is given a position, this window's own corner; the
                // others are shown without one.
                if (form == u"frmGG_EternalBL_Settings")
                    windows().show(form, pos());
                else
                    windows().show(form);
            });
            // The controls are created and then hidden, so the option still exists as a control of
            // the form although it cannot be clicked.
            if (check->objectName() == u"GG_QZOption") {
                check->hide();
                settings->hide();
            }
            // Each gate takes two cells, the check box and its gear. Entry 3 of the normal gates,
            // for example, lands in row 1 with its check box in column 2 and its gear in column 3.
            g->addWidget(check, i / 2, (i % 2) * 2);
            g->addWidget(settings, i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        g->setColumnStretch(4, 1);
        // rowCount() is one past the last row used, so the spare height goes to an empty row.
        // Eight gates fill rows 0 to 3 and row 4 stretches.
        g->setRowStretch(g->rowCount(), 1);
        m_gateTabs->addWidget(t);
    };
    tab("tab_normalGates", kNormalGates);
    tab("tab_SpecialGates", kSpecialGates);
    l->addWidget(m_gateTabs, 1);
    // Switches the tab and marks its title in one step. Calling setCurrentIndex elsewhere would
    // leave the mark on the wrong title.
    const auto selectTab = [this, normal, special](int index) {
        m_gateTabs->setCurrentIndex(index);
        markCurrentTab(normal, index == 0);
        markCurrentTab(special, index == 1);
    };
    // Kept as a member so that showPage can pick a tab through the same step as a click on its
    // title.
    m_selectGateTab = selectTab;
    connect(normal, &LabelButton::clicked, this, [selectTab] { selectTab(0); });
    connect(special, &LabelButton::clicked, this, [selectTab] { selectTab(1); });
    selectTab(0);
    return p;
}

QWidget* GeneralSettingsWindow::buildGroup()
{
    QWidget* p = page(u"fGroup"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* g = new QGridLayout(p);
    g->addWidget(f.check(u"CheckGroupEnable"_s), 0, 0, 1, 3);
    g->addWidget(f.check(u"CheckGroupImLeader"_s), 1, 0, 1, 3);
    g->addWidget(
        widgetRow(p, {f.check(u"CheckGroupAcceptInvites"_s), f.combo(u"cboGroupLeaderName"_s)}), 2,
        0, 1, 3);
    g->addWidget(f.check(u"CheckAcceptRandomInvites"_s), 3, 0, 1, 3);
    g->addWidget(f.check(u"CheckInviteRandomPlayers"_s), 4, 0, 1, 3);
    g->addWidget(f.check(u"checkKeepGroupOpen"_s), 5, 0, 1, 3);

    ImageButton* addMember =
        f.imageButton(u"cmd_AddWhiteListMember"_s, u"person_add"_s, u"Save a player"_s);
    ImageButton* deleteMember =
        f.imageButton(u"cmd_DeleteWhiteListMember"_s, u"delete"_s, u"Delete the saved player"_s);
    g->addWidget(widgetRow(p, {f.caption(u"ListSavedMembers"_s), addMember, deleteMember}), 6, 0);
    g->addWidget(f.caption(u"ListPlayersToInvite"_s), 6, 2);
    g->addWidget(f.list(u"ListSavedMembers"_s, false), 7, 0);
    ImageButton* invite = f.imageButton(u"btnAddInviteList"_s, u"invite"_s, u"Invite"_s);
    // The invite button stands in its own column between the saved players and the players to
    // invite, pointing from the one list to the other.
    bordersWhileHeld(invite, 0, 1);
    g->addWidget(invite, 7, 1, Qt::AlignCenter);
    g->addWidget(f.list(u"ListPlayersToInvite"_s, true), 7, 2);

    ImageButton* load = f.imageButton(u"cmd_loadCategory"_s, u"load"_s, u"Load the category"_s);
    ImageButton* deleteCategory =
        f.imageButton(u"cmd_DeleteGroupCategory"_s, u"delete"_s, u"Delete the category"_s);
    ImageButton* categories = f.imageButton(u"btn_categories"_s, u"folder"_s, u"Edit categories"_s);
    g->addWidget(widgetRow(p, {f.label(u"LabelCategoryTitle"_s), f.combo(u"cboCategories"_s, false),
                               load, deleteCategory, categories}),
                 8, 0, 1, 3);
    // The two lists take the spare height, and columns 0 and 2 share the spare width equally while
    // the invite button's column stays narrow.
    g->setRowStretch(7, 1);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 1);

    connect(addMember, &ImageButton::clicked, this, [this] {
        // This button does not change the list itself. It passes two arguments to the launch hook,
        // and does nothing if there is no such hook.
        if (env().launchProxy)
            env().launchProxy({u"--command"_s, u"--opera"_s});
    });
    // The Delete key in the list of saved players makes the same call; see wireKeys.
    connect(deleteMember, &ImageButton::clicked, this,
            [this] { deleteMemberFromList(store(), env().groupFolder()); });
    connect(invite, &ImageButton::clicked, this, [this] { addSavedPlayersToInvites(store()); });
    connect(load, &ImageButton::clicked, this,
            [this] { loadCategory(store(), env().groupFolder()); });
    connect(deleteCategory, &ImageButton::clicked, this,
            [this] { deleteGroupCategory(store(), env().groupFolder(), env().prompter); });
    connect(categories, &ImageButton::clicked, this,
            [this] { windows().show(u"frmGroupCategory"_s, pos()); });
    return p;
}

QWidget* GeneralSettingsWindow::buildPet()
{
    QWidget* p = page(u"fPET"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* l = new QVBoxLayout(p);
    l->addWidget(f.check(u"CheckPETUsage"_s));
    l->addWidget(widgetRow(p, {plain(u"Gear:"_s, p), f.combo(u"ComboPETGear"_s, false)}));
    l->addWidget(widgetRow(p, {f.label(u"LabelCheckPETEveryTitle"_s),
                               f.text(u"TxtCheckPETEvery"_s, 50), f.label(u"LabelSeconds1"_s)}));
    // A container of its own lets the constructor bind the whole row at once. The object name is
    // what it is found by, and findChild needs the exact spelling.
    auto* kamikaze = new QWidget(p);
    kamikaze->setObjectName(u"FrameKamikazeOptions"_s);
    {
        const FieldWidgets k(store(), kForm, kamikaze);
        auto* kl = new QHBoxLayout(kamikaze);
        kl->setContentsMargins(0, 0, 0, 0);
        kl->addWidget(k.caption(u"txtKamiDelay"_s));
        kl->addWidget(k.text(u"txtKamiDelay"_s, 50));
        kl->addWidget(k.label(u"LabelSeconds2"_s));
        kl->addStretch();
    }
    l->addWidget(kamikaze);
    auto* locator = new QWidget(p);
    locator->setObjectName(u"FramePETLocator"_s);
    {
        // A second k with the locator as parent; the braces keep it apart from the one used for
        // the kamikaze row.
        const FieldWidgets k(store(), kForm, locator);
        auto* kl = new QHBoxLayout(locator);
        kl->setContentsMargins(0, 0, 0, 0);
        kl->addWidget(plain(u"Locate:"_s, locator));
        kl->addWidget(k.combo(u"ComboLocatorNpc"_s, false));
        kl->addWidget(k.check(u"CheckLocatorNpcPriority"_s));
        kl->addStretch();
    }
    l->addWidget(locator);
    l->addWidget(widgetRow(p, {f.check(u"CheckBuyPETFuel"_s), f.text(u"txt_PETFuel"_s)}));
    l->addWidget(
        widgetRow(p, {f.check(u"CheckPETReviveLimit"_s), f.text(u"TextPETReviveLimit"_s)}));
    l->addWidget(f.check(u"checkRepHP_PET"_s));
    l->addWidget(f.check(u"CheckUsePet_ComboHP"_s));
    l->addWidget(f.check(u"CheckNoPETTraveling"_s));
    l->addStretch();
    return p;
}

QWidget* GeneralSettingsWindow::buildModules()
{
    QWidget* p = page(u"MenuModules"_s);
    const FieldWidgets f(store(), kForm, p);
    auto* g = new QGridLayout(p);
    int i = 0;
    for (const ModuleEntry& m : kModules) {
        LabelButton* b = f.labelButton(s(m.button));
        b->setMinimumSize(150, 30);
        const QString form = s(m.form);
        connect(b, &LabelButton::clicked, this, [this, form, b] {
            // The cases are told apart by object name at the time of the click. This one never
            // uses its form, which is empty in the table.
            if (b->objectName() == u"btn_behemoth") {
                env().prompter.message(u"Not ready yet :)"_s, MsgIcon::None, QString());
            } else if (b->objectName() == u"btn_autolock" || b->objectName() == u"btn_quests") {
                // These two replace the settings window instead of opening beside it. As with the
                // NPC button, the form is checked first so that the window is not hidden for
                // nothing.
                if (!windows().knows(form))
                    return;
                hide();
                windows().show(form);
            } else if (b->objectName() == u"btn_assembly") {
                windows().show(form, pos());
            } else {
                windows().show(form);
            }
        });
        g->addWidget(b, i / 2, i % 2);
        ++i;
    }
    auto* hitac = new QLabel(u"Hitac"_s, p);
    hitac->setAlignment(Qt::AlignCenter);
    hitac->setEnabled(false);
    // The loop leaves i at 9 for the nine modules, so this disabled label fills the free cell at
    // row 4, column 1, next to the last button.
    g->addWidget(hitac, i / 2, i % 2);
    g->setRowStretch(g->rowCount(), 1);
    g->setColumnStretch(2, 1);
    return p;
}

// Builds the profile row, the history, import and export row, and the message line that
// showProfileMessage uses. It sets m_message and m_messageTimer, so no message may be shown before
// it has run.
QWidget* GeneralSettingsWindow::buildProfileBox()
{
    auto* box = new QWidget(this);
    const FieldWidgets f(store(), kForm, box);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 6, 0, 0);
    QComboBox* profiles = f.combo(u"ComboProfileList"_s, false);
    // Keeps room for about 18 characters, so short profile names do not shrink the box.
    profiles->setMinimumContentsLength(18);
    ImageButton* add = f.imageButton(u"cmd_addProfile"_s, u"new_profile"_s, u"New profile"_s);
    ImageButton* save = f.imageButton(u"cmd_SaveProfile"_s, u"save"_s, u"Save"_s);
    ImageButton* saveAs = f.imageButton(u"cmd_SaveProfileAs"_s, u"save_as"_s, u"Save as"_s);
    ImageButton* remove = f.imageButton(u"cmd_DeleteProfile"_s, u"delete"_s, u"Delete profile"_s);
    // The unsaved-changes mark, in the message line's colour so it is seen; a
    // click shows what changed. It shows the mark's field, so it has no face
    // (and takes no focus) while nothing changed.
    auto* changed = new QToolButton(box);
    changed->setObjectName(u"cmd_showChanges"_s);
    changed->setProperty("field", QString(kForm + u".LabelProfileChanged"_s));
    changed->setAutoRaise(true);
    changed->setToolTip(u"Show changes"_s);
    changed->setAccessibleName(u"Show changes"_s);
    QFont bold = changed->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    changed->setFont(bold);
    QPalette markColour = changed->palette();
    markColour.setColor(QPalette::ButtonText, vbColor(kMessageNormal));
    changed->setPalette(markColour);
    // Repeats the palette's colour as a style rule; the selector limits it to this one button.
    changed->setStyleSheet(
        u"QToolButton#cmd_showChanges { color: %1; }"_s.arg(vbColor(kMessageNormal).name()));
    // Keeps the button at least three asterisks wide, so it does not collapse when it shows a
    // single mark or nothing.
    changed->setMinimumWidth(changed->fontMetrics().horizontalAdvance(u'*') * 3);
    // An empty field means there is nothing to show, so the button is disabled as well. It follows
    // the store rather than its own text.
    const auto markShown = [this, changed] {
        changed->setEnabled(!store().text(kProfileChangedField).isEmpty());
    };
    // Sets the state for the profile that is already loaded; the connection below reports only
    // what changes from now on.
    markShown();
    connect(&store(), &SettingsStore::changed, changed, [markShown](const QString& field) {
        if (field == QStringView(kProfileChangedField))
            markShown();
    });
    connect(changed, &QToolButton::clicked, this,
            [this] { windows().show(u"frmProfileChanges"_s); });
    // Defaults for the section in view (the window's own handler is bound to it).
    auto* defaults = new QPushButton(u"Defaults"_s, box);
    defaults->setObjectName(u"cmd_defaults"_s);
    defaults->setToolTip(u"Sets the settings of this section to those of a new profile"_s);
    l->addWidget(widgetRow(box, {f.label(u"LabelSProfile"_s), profiles, changed, add, save, saveAs,
                                 remove, defaults}));
    LabelButton* history = f.labelButton(u"cmd_profileHistory"_s);
    LabelButton* import = f.labelButton(u"cmd_importProfile"_s);
    LabelButton* exportTo = f.labelButton(u"cmd_exportProfile"_s);
    // All three get the width of one sample caption as their minimum, so they look alike. As it is
    // only a minimum, a longer translated caption can still widen its button.
    for (LabelButton* b : {history, import, exportTo})
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(u"Import...    "_s));
    l->addWidget(widgetRow(box, {history, import, exportTo}));
    m_message = f.label(u"LabelProfileEventLog"_s);
    // Its room is kept while it is hidden, so the profile buttons never move
    // under the pointer as a message comes and goes.
    m_message->setFixedHeight(m_message->fontMetrics().height() + 4);
    QSizePolicy keepRoom = m_message->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    m_message->setSizePolicy(keepRoom);
    m_message->setVisible(false);
    l->addWidget(m_message);
    m_messageTimer = new QTimer(this);
    m_messageTimer->setObjectName(u"TimerLabelHide"_s);
    // Hides the line once, two seconds after the last message, as showProfileMessage starts the
    // timer anew each time.
    m_messageTimer->setSingleShot(true);
    m_messageTimer->setInterval(2000);
    connect(m_messageTimer, &QTimer::timeout, m_message, &QWidget::hide);

    // Turns a ProfileBox method into a click handler. The pointer is tested at the time of the
    // click, not while building, so without a profile box the buttons simply do nothing.
    const auto withBox = [this](auto command) {
        return [this, command] {
            if (env().profiles)
                (env().profiles->*command)();
        };
    };
    connect(add, &ImageButton::clicked, this, withBox(&ProfileBox::addProfile));
    connect(save, &ImageButton::clicked, this, withBox(&ProfileBox::saveProfile));
    connect(saveAs, &ImageButton::clicked, this, withBox(&ProfileBox::saveProfileAs));
    connect(remove, &ImageButton::clicked, this, withBox(&ProfileBox::deleteProfile));
    // These three go through methods of the window because they open another window or a file
    // dialog before or instead of calling the profile box.
    connect(history, &LabelButton::clicked, this, &GeneralSettingsWindow::showProfileHistory);
    connect(import, &LabelButton::clicked, this, &GeneralSettingsWindow::importProfile);
    connect(exportTo, &LabelButton::clicked, this, &GeneralSettingsWindow::exportProfile);
    return box;
}

// Gives certain controls keyboard equivalents of the buttons. The names must match those used in
// the build methods, and a handler here should do just what its button does, including the storing
// step.
void GeneralSettingsWindow::wireKeys()
{
    const auto named = [this](const char* name) {
        return findChild<QWidget*>(QString::fromLatin1(name));
    };
    // Up and Down change the number by one in the store, so the field shows the result through its
    // binding. The full field name is captured by value because the loop variable does not last.
    for (const char* counter : {"TextWaitDead", "TextReviveLimit"}) {
        const QString field = u"frmSettings."_s + QString::fromLatin1(counter);
        onKey(named(counter), Qt::Key_Up, [this, field] { stepCounterField(store(), field, 1); });
        onKey(named(counter), Qt::Key_Down,
              [this, field] { stepCounterField(store(), field, -1); });
    }
    onKey(named("ComboProfileList2"), Qt::Key_Return, [this] { addTask(store()); });
    onKey(named("ComboCondition1"), Qt::Key_Return, [this] { addEvent(); });
    onKey(named("ListMaps_loop"), Qt::Key_Delete,
          [this] { removeSelectedRows(store(), u"frmSettings.ListMaps_loop"); });
    onKey(named("ListPlayersToInvite"), Qt::Key_Delete,
          [this] { removeSelectedRows(store(), u"frmSettings.ListPlayersToInvite"); });
    onKey(named("ListSavedMembers"), Qt::Key_Delete,
          [this] { deleteMemberFromList(store(), env().groupFolder()); });
    // The events are stored after a deletion here as well, just as in the context menu. The other
    // Delete handlers have no such step.
    onKey(named("ListEvents"), Qt::Key_Delete, [this] {
        removeSelectedRows(store(), u"frmSettings.ListEvents");
        eventsChanged();
    });
}

// ---- behaviour

void GeneralSettingsWindow::showSection(const QString& frame)
{
    // An unknown or empty frame gives a null pointer, and the method returns before touching
    // anything: the current page and the marked button stay as they are.
    QWidget* p = m_pages.value(frame);
    if (!p)
        return;
    m_sections->setCurrentWidget(p);
    // Goes through all the buttons, not just the new one, since the former button has to lose its
    // mark.
    for (auto it = m_menuButtons.cbegin(); it != m_menuButtons.cend(); ++it)
        markCurrentTab(it.value(), it.key() == frame);
}

void GeneralSettingsWindow::focusSearch()
{
    // The old text is selected along with taking the focus, so typing starts a new search at once.
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
}

void GeneralSettingsWindow::showPage(QWidget* page)
{
    // Compares the pointer as well as the name, so a widget that merely shares a section's name,
    // as a group box inside a page may, is not taken for the page. An unknown name gives null,
    // which never equals the page.
    if (m_pages.value(page->objectName()) == page)
        showSection(page->objectName());
    else if (page->parentWidget() == m_gateTabs && m_selectGateTab)
        m_selectGateTab(m_gateTabs->indexOf(page));
    else
        SettingsWindow::showPage(page);
}

QString GeneralSettingsWindow::currentSection() const
{
    QWidget* p = m_sections->currentWidget();
    return p ? p->objectName() : QString();
}

void GeneralSettingsWindow::showProfileMessage(const QString& text, MessageKind kind)
{
    // The text goes through the store, which the label is bound to; colour and visibility are set
    // on the label itself.
    store().setText(u"frmSettings.LabelProfileEventLog", text);
    QPalette pal = m_message->palette();
    pal.setColor(QPalette::WindowText,
                 vbColor(kind == MessageKind::Alert ? kMessageAlert : kMessageNormal));
    m_message->setPalette(pal);
    m_message->setVisible(true);
    // Starting a running timer begins its interval again: a message that arrives 1500 ms after
    // another stays until 3500 ms, and is not cut short at 2000.
    m_messageTimer->start();
}

void GeneralSettingsWindow::showProfileHistory()
{
    if (!env().profiles)
        return;
    // Created on first use and kept, with this window as owner. It holds on to the profile box it
    // was given, so the test above has to come first.
    if (!m_history)
        m_history = new ProfileHistoryWindow(*env().profiles, this);
    // The window is reused, so its contents are renewed every time before it is shown. Raising and
    // activating matter when it is already open behind another window.
    m_history->refresh();
    m_history->show();
    m_history->raise();
    m_history->activateWindow();
}

void GeneralSettingsWindow::exportProfile()
{
    if (!env().profiles)
        return;
    const QString name = env().profiles->selectedProfile();
    // Without a profile no dialog: the box says why.
    QString target;
    // The hook, if there is one, takes the place of the file dialog. The selected name is offered
    // as the file name in the home directory.
    if (!name.isEmpty() && env().exportFileName)
        target = env().exportFileName(name);
    else if (!name.isEmpty())
        target = QFileDialog::getSaveFileName(this, uiText(u"Export profile"),
                                              QDir::home().filePath(name),
                                              uiText(u"Profiles (*.json);;All files (*)"));
    // Called even with an empty target, which arises when no profile is selected or the dialog is
    // cancelled. Telling the user is left to the profile box.
    env().profiles->exportProfile(target);
}

void GeneralSettingsWindow::importProfile()
{
    if (!env().profiles)
        return;
    // A cancelled dialog returns an empty string, which is passed on to the profile box just like
    // a chosen path.
    const QString source =
        env().importFileName
            ? env().importFileName()
            : QFileDialog::getOpenFileName(this, uiText(u"Import profile"), QDir::homePath(),
                                           uiText(u"Profiles (*.json);;All files (*)"));
    env().profiles->importProfile(source);
}

void GeneralSettingsWindow::showGridWindow()
{
    // A missing hook counts as a game that is not ready, so the user gets the alert in both cases
    // and the editor is not opened.
    if (!env().gameReady || !env().gameReady()) {
        showProfileMessage(u"Game not ready -> Press play first"_s, MessageKind::Alert);
        return;
    }
    if (env().showZonesEditor)
        env().showZonesEditor();
}

void GeneralSettingsWindow::openChild(const QString& form, QPoint offsetInTwips)
{
    // Places the child relative to this window's corner. QPoint rounds when divided: {2000, 400}
    // twips become 133 and 27 pixels, so a window at (100, 100) opens its child at (233, 127).
    windows().show(form, pos() + offsetInTwips / kTwips);
}

void GeneralSettingsWindow::addEvent()
{
    // The result decides what follows. An added event is stored at once; one that needs a target
    // is not stored here but handed to the target dialog with its mode. Any other result leaves
    // the section alone.
    const EventBuild built = addCustomEvent(store(), env().prompter, kForm);
    if (built.result == EventBuild::Added)
        eventsChanged();
    else if (built.result == EventBuild::NeedsTarget)
        showTargetDialog(windows(), kForm, built.mode);
}

void GeneralSettingsWindow::eventsChanged()
{
    // Has to follow every change to the list of events, since changing the list field does not by
    // itself store this section.
    windows().storeSection(u"EVENTS", u"frmSettings.ListEvents");
}

void GeneralSettingsWindow::timedKeysChanged()
{
    // The same for the timed keys, under their own section name.
    windows().storeSection(u"TIMED_KEYS", u"frmSettings.ListTimedKeys");
}

bool GeneralSettingsWindow::closeAllowed()
{
    // Saving comes first, and a hook that reports failure refuses the close. Without a hook this
    // step counts as passed. Since it runs before the map check, the program settings may already
    // be saved when the close is then refused.
    if (env().saveProgramSettings && !env().saveProgramSettings()) {
        env().prompter.message(u"Invalid profile , create a new profile or load one!"_s,
                               MsgIcon::Warning, QString());
        return false;
    }
    if (store().text(u"frmSettings.CboMainMap").isEmpty()) {
        env().prompter.message(u"Work map not valid"_s, MsgIcon::Warning, QString());
        // The focus goes to the field that has to be filled in. The lookup may give null, in which
        // case the message alone has to do.
        if (QWidget* map = binder().widget(u"CboMainMap"_s))
            map->setFocus();
        return false;
    }
    return true;
}

void GeneralSettingsWindow::closing()
{
    // The working profile is saved before the two windows below are hidden; without a profile box
    // only the hiding takes place.
    if (env().profiles)
        env().profiles->saveWorkingProfile();
    windows().hide(u"frmSettings_Npc"_s);
    windows().hide(u"frmLabyrinth"_s);
}

} // namespace velto
