/*
 * Builds the settings windows of the gates from the form definitions in the store, plus a small
 * window that just lists its form's fields. Each gate window holds a list of rows, a context menu
 * that edits them and, below or on a second page, a line for each remaining field. Widgets and
 * menus are created first with their field names, then bindForm() connects them to the store. Menu
 * commands, prompts and label clicks meet in setField(), which edits the list in the store rather
 * than in the view. On closing, keepLists() hands the lists over to their sections.
 */
#include "gatewindows.h"

#include "formbinder.h"
#include "platform/prompter.h"
#include "settings/forms/gates_rows.h"
#include "settings/settingsstore.h"
#include "settingsstyle.h"
#include "settingswindows.h"
#include "shell/ui/buttonlooks.h"
#include "text/color.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// The form whose window differs from the rest: it has two pages, detail labels beside the list and
// a second list with its own menu. The special cases below compare against this name.
const QString kEternal = u"frmGG_EternalBL_Settings"_s;

// Tells the fields that get their place by hand from those that fieldLines() lays out. A new field
// falls into the second group by itself; one built by hand must be named here, or it would appear
// twice.
bool isMenuOrFrameField(const QString& control)
{
    static const QStringList own{
        u"LabelTitle"_s,          u"LabelHint"_s,          u"list_npc_details"_s,
        u"LabelNpcSettingsTab"_s, u"LabelCustomTab"_s,     u"Label_NpcName"_s,
        u"LabelNpc_Ammo"_s,       u"LabelNpc_formation"_s, u"LabelNpc_Distance"_s};
    return control.startsWith(u"mnu") || own.contains(control);
}

} // namespace

GateSettingsWindow::GateSettingsWindow(SettingsWindows& windows, const GateWindow& gate)
    : SettingsWindow(windows, gate.form), m_gate(gate), m_list(gate.form + u".list_npc_details"_s)
{
    // The form has to exist in the store, as the definition is used without a check.
    const FormDef* def = store().form(gate.form);
    setWindowTitle(def->caption);
    QList<FieldDef> options;
    for (const FieldDef& d : def->fields) {
        if (!isMenuOrFrameField(d.control))
            options << d;
    }

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(10, 10, 10, 10);
    if (gate.form == kEternal) {
        auto* tabs = new QWidget(this);
        auto* tl = new QHBoxLayout(tabs);
        tl->setContentsMargins(0, 0, 0, 0);
        const FieldWidgets tf(store(), gate.form, tabs);
        // Button and page share this index, so the order of the names here must match the order in
        // which the pages are added below: the list first, the options second.
        int index = 0;
        for (const char16_t* tab : {u"LabelNpcSettingsTab", u"LabelCustomTab"}) {
            LabelButton* b = tf.labelButton(QString::fromUtf16(tab));
            b->setMinimumWidth(120);
            connect(b, &LabelButton::clicked, this, [this, index] { showPage(index); });
            m_pageButtons << b;
            tl->addWidget(b);
            ++index;
        }
        tl->addStretch();
        l->addWidget(tabs);
        m_pages = new QStackedWidget(this);
        m_pages->addWidget(buildEternalNpcPage());
        auto* optionsPage = fieldLines(m_pages, store(), gate.form, options);
        optionsPage->setObjectName(u"optionsContainer"_s);
        m_pages->addWidget(optionsPage);
        l->addWidget(m_pages, 1);
        buildBoosterMenu(optionsPage->findChild<QAbstractItemView*>(u"ListEternalBoosters"_s));
    } else {
        l->addWidget(buildList(this), 1);
        if (!options.isEmpty())
            l->addWidget(fieldLines(this, store(), gate.form, options));
    }
    // The binder walks the widgets and actions once, so menus and pages have to be complete before
    // bindForm(); an entry added later would get no caption.
    buildRowMenu();
    bindForm();
    if (gate.form == kEternal) {
        connect(&binder(), &FormBinder::edited, this, [this](const QString& control) {
            // Reports a selection changed in any way, by keyboard included, after the store has
            // taken it.
            if (control == u"list_npc_details")
                showEternalSelection(store());
        });
        showPage(0);
    }
    setEscapeCloses(gate.escapeCloses);
    // At least 620 or 520 pixels wide, more if the captions need it; the height starts at 520
    // either way.
    resize(std::max(gate.form == kEternal ? 620 : 520, sizeHint().width()), 520);
}

QWidget* GateSettingsWindow::buildList(QWidget* parent)
{
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    const FieldWidgets f(store(), m_gate.form, w);
    v->addWidget(f.label(u"LabelTitle"_s));
    QAbstractItemView* list = f.list(u"list_npc_details"_s, true);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](QPoint at) { openRowMenu(list->viewport()->mapToGlobal(at)); });
    v->addWidget(list, 1);
    QLabel* hint = f.label(u"LabelHint"_s);
    // Muted but readable: a disabled label is too dim on the dark window.
    QPalette muted = hint->palette();
    muted.setColor(QPalette::WindowText, QColor(0xB4, 0xB4, 0xB4));
    hint->setPalette(muted);
    v->addWidget(hint);
    return w;
}

QWidget* GateSettingsWindow::buildEternalNpcPage()
{
    auto* page = new QWidget(m_pages);
    page->setObjectName(u"containerNpcSettings"_s);
    auto* g = new QGridLayout(page);
    g->setContentsMargins(0, 0, 0, 0);
    QWidget* list = buildList(page);
    // A click on a row already selected changes no selection and so raises no edited signal; this
    // connection refreshes the details in that case too.
    connect(list->findChild<QAbstractItemView*>(u"list_npc_details"_s), &QAbstractItemView::clicked,
            this, [this] { showEternalSelection(store()); });
    g->addWidget(list, 0, 0, 5, 1);
    const FieldWidgets f(store(), m_gate.form, page);
    int r = 0;
    for (const char16_t* name :
         {u"Label_NpcName", u"LabelNpc_Ammo", u"LabelNpc_formation", u"LabelNpc_Distance"}) {
        QLabel* label = f.label(QString::fromUtf16(name));
        label->setMinimumWidth(170);
        // A label has no click signals, so eventFilter() watches the mouse for it and tells the
        // labels apart by object name.
        label->installEventFilter(this);
        g->addWidget(label, r++, 1);
    }
    page->findChild<QLabel*>(u"LabelNpc_Ammo"_s)->setToolTip(u"Right click: ammunition"_s);
    page->findChild<QLabel*>(u"LabelNpc_formation"_s)->setToolTip(u"Double click: formation"_s);
    page->findChild<QLabel*>(u"LabelNpc_Distance"_s)->setToolTip(u"Double click: distance"_s);
    // The labels fill rows 0 to 3 of the second column. Row 4 takes the spare height, which keeps
    // them together at the top while the list spans all five rows.
    g->setRowStretch(4, 1);
    g->setColumnStretch(0, 1);
    return page;
}

// Which entries appear follows from the flags gateMenu() gives for this form. Entries start
// without text and are known by object name, through which the binder finds their captions.
void GateSettingsWindow::buildRowMenu()
{
    const GateMenu menu = gateMenu(m_gate.form);
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(u"gateMenu"_s);
    const auto item = [this](QMenu* to, const QString& name, std::function<void()> run) {
        QAction* a = to->addAction(QString());
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, std::move(run));
        return a;
    };
    const auto sub = [this](const QString& name) {
        auto* m = new QMenu(m_rowMenu);
        m->setObjectName(name);
        m_rowMenu->addMenu(m);
        return m;
    };
    const auto setter = [this](const QString& tag, const QString& value) {
        // Tag and value are captured as copies, because the handler runs long after this function
        // has returned. The entry made with "RSB" and "1" thus ends in setField("RSB", "1").
        return [this, tag, value] { setField(tag, value); };
    };
    item(m_rowMenu, u"mnuAmmo"_s, [this, acts = menu.ammoActs] {
        if (acts)
            windows().show(u"frmSetAmmo"_s);
    });
    QMenu* rsb = sub(u"mnuRSB"_s);
    item(rsb, u"mnuRSBEnable"_s, setter(u"RSB"_s, u"1"_s));
    item(rsb, u"mnuRSBDisable"_s, setter(u"RSB"_s, u"0"_s));
    if (menu.formation)
        item(m_rowMenu, u"mnuFormation"_s, [this] { windows().show(u"frmSetFormation"_s); });
    if (menu.distance) {
        // The name "mnuDistance" belongs to the submenu in one layout and to the entry itself in
        // the other; both lead to the same prompt.
        if (menu.distanceSubmenu)
            item(sub(u"mnuDistance"_s), u"mnuDistanceEdit"_s, [this] { askDistance(); });
        else
            item(m_rowMenu, u"mnuDistance"_s, [this] { askDistance(); });
    }
    if (menu.chase) {
        QMenu* chase = sub(u"mnuChase"_s);
        item(chase, u"mnuChaseEnable"_s, setter(u"AggressiveChase"_s, u"1"_s));
        item(chase, u"mnuChaseDisable"_s, setter(u"AggressiveChase"_s, u"0"_s));
    }
    if (menu.kamikazeActs) {
        QMenu* kamikaze = sub(u"mnuKamikaze"_s);
        item(kamikaze, u"mnuKamikazeEnable"_s, setter(u"Kamikaze"_s, u"1"_s));
        item(kamikaze, u"mnuKamikazeDisable"_s, setter(u"Kamikaze"_s, u"0"_s));
    } else if (menu.kamikaze) {
        item(m_rowMenu, u"mnuKamikaze"_s, [] {});
    }
    if (menu.sab)
        item(m_rowMenu, u"mnuSAB"_s, [] {});
}

// Offers the priorities 1 to 10. Each action keeps its own n and passes it on as text within a
// single edit of the list. Without a booster list there is no menu.
void GateSettingsWindow::buildBoosterMenu(QAbstractItemView* boosters)
{
    if (!boosters)
        return;
    m_boosterMenu = new QMenu(this);
    m_boosterMenu->setObjectName(u"boosterMenu"_s);
    auto* priority = new QMenu(m_boosterMenu);
    priority->setObjectName(u"mnuBoosterPriority"_s);
    m_boosterMenu->addMenu(priority);
    const QString field = m_gate.form + u".ListEternalBoosters"_s;
    for (int n = 1; n <= 10; ++n) {
        QAction* a = priority->addAction(QString::number(n));
        a->setObjectName(u"mnuBoosterPriority_"_s + QString::number(n));
        connect(a, &QAction::triggered, this, [this, field, n] {
            store().editList(
                field, [n](ListModel& list) { setBoosterPriority(list, QString::number(n)); });
        });
    }
    boosters->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(boosters, &QWidget::customContextMenuRequested, this,
            [this, boosters, field](QPoint at) {
                if (store().list(field).hasSelection())
                    m_boosterMenu->popup(boosters->viewport()->mapToGlobal(at));
            });
}

void GateSettingsWindow::openRowMenu(QPoint globalPos)
{
    // The store is asked, not the view: the binder writes each selection change there as it
    // happens. With no row selected no menu opens.
    if (store().list(m_list).hasSelection())
        m_rowMenu->popup(globalPos);
}

// Accepts one of the stacked pages and turns it into its index, so that the tab buttons follow;
// any other widget goes to the base class.
void GateSettingsWindow::showPage(QWidget* page)
{
    const int index = m_pages ? m_pages->indexOf(page) : -1;
    if (index >= 0)
        showPage(index);
    else
        SettingsWindow::showPage(page);
}

void GateSettingsWindow::showPage(int index)
{
    if (!m_pages)
        return;
    m_pages->setCurrentIndex(index);
    for (int i = 0; i < m_pageButtons.size(); ++i)
        markCurrentTab(m_pageButtons[i], i == index);
}

void GateSettingsWindow::askDistance()
{
    // Checked before the prompt, so that the user is not asked for a value no row would receive.
    if (!store().list(m_list).hasSelection())
        return;
    // An empty result from the prompt leaves the rows unchanged.
    if (const auto distance = askGateDistance(env().prompter, m_gate.distance))
        setField(u"Distance"_s, *distance);
}

void GateSettingsWindow::setField(const QString& tag, const QString& value)
{
    store().editList(m_list, [&](ListModel& list) { setGateField(list, tag, value); });
    // The binder's edited signal stands for changes made in a widget. An edit from a menu or
    // prompt raises none, so the details are refreshed here.
    if (m_gate.form == kEternal)
        showEternalSelection(store());
}

void GateSettingsWindow::modifyAmmo(const QString& ammo)
{
    setField(u"Ammo"_s, ammo);
}

void GateSettingsWindow::modifyFormation(const QString& formation)
{
    setField(u"Formation"_s, formation);
}

// Acts on the event but does not consume it: the base class still sees it and decides the result.
// The event type is tested before the cast to QMouseEvent, which is valid only for mouse events.
bool GateSettingsWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QString name = watched->objectName();
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (name == u"LabelNpc_Distance")
            askDistance();
        else if (name == u"LabelNpc_formation")
            windows().show(u"frmSetFormation"_s);
    } else if (event->type() == QEvent::MouseButtonPress && name == u"LabelNpc_Ammo" &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        windows().show(u"frmSetAmmo"_s);
    }
    return SettingsWindow::eventFilter(watched, event);
}

void GateSettingsWindow::closing()
{
    // The lists are handed over before the main settings window comes up.
    keepLists();
    if (m_gate.form == kEternal)
        windows().show(u"frmSettings"_s);
}

void GateSettingsWindow::keepLists()
{
    windows().storeSection(m_gate.section, m_list);
    if (m_gate.form == kEternal)
        windows().storeSection(u"ETERNAL_BOOSTERS_SETTINGS",
                               QString(m_gate.form + u".ListEternalBoosters"_s));
}

SpinnerWindow::SpinnerWindow(SettingsWindows& windows) : SettingsWindow(windows, u"frmGGSpinner"_s)
{
    const FormDef* def = store().form(form());
    setWindowTitle(def->caption);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    l->addWidget(fieldLines(this, store(), form(), def->fields));
    bindForm();
    setEscapeCloses(true);
    // Measured after binding, when the captions are in place. The width is at least 300 and the
    // height is left as it is: a hint of 240 by 180 gives 300 by 180.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

} // namespace velto
