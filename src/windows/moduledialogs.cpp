/*
 * Builds the dialogs of the separate modules from the form definitions in the settings store and
 * ties their buttons and keys to functions that change that store. Most dialogs derive from
 * FormDialog: its constructor lays out the fields not placed by hand, the subclass adds its own
 * rows, and finish() binds and sizes the window. The quest window lays itself out in full, and the
 * labyrinth window does the steps of finish() itself. Lists are edited in the store, and several
 * windows turn them into a profile section when they close, so closing() is part of saving.
 */
#include "moduledialogs.h"

#include "formbinder.h"
#include "platform/prompter.h"
#include "profile/profilebox.h"
#include "profile/sections.h"
#include "settings/forms/extra_actions.h"
#include "settings/forms/general_actions.h"
#include "settings/forms/general_group.h"
#include "settings/settingsstore.h"
#include "settingsstyle.h"
#include "settingswindows.h"
#include "shell/ui/buttonlooks.h"
#include "text/color.h"
#include "text/files.h"
#include "text/ini.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

// Gives the form's fields in definition order, without those of kind Value and those named in
// skip. The match is on the exact control name, so a name in skip that the form lacks has no
// effect and its field, if spelled differently, still gets an automatic line.
QList<FieldDef> fieldsExcept(const SettingsStore& store, const QString& form,
                             const QStringList& skip)
{
    QList<FieldDef> out;
    for (const FieldDef& d : store.form(form)->fields) {
        if (d.kind != FieldKind::Value && !skip.contains(d.control))
            out << d;
    }
    return out;
}

} // namespace

// ---- the shared frame

FormDialog::FormDialog(SettingsWindows& windows, const QString& form,
                       const QStringList& placedByHand)
    : SettingsWindow(windows, form)
{
    // The caption comes from the form definition, so the form has to exist in the store before the
    // dialog is built.
    setWindowTitle(store().form(form)->caption);
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(12, 12, 12, 12);
    // A control the subclass builds itself has to be named in placedByHand, or it would appear
    // twice: once in the automatic lines and once in the subclass's row.
    const QList<FieldDef> fields = fieldsExcept(store(), form, placedByHand);
    // With every field placed by hand no block of lines is made, and placeAfter then puts its row
    // at the end of the body.
    if (!fields.isEmpty()) {
        m_lines = fieldLines(this, store(), form, fields);
        m_body->addWidget(m_lines);
    }
}

void FormDialog::placeAfter(const QString& control, QWidget* row)
{
    auto* lines = m_lines ? qobject_cast<QVBoxLayout*>(m_lines->layout()) : nullptr;
    QWidget* anchor = m_lines ? m_lines->findChild<QWidget*>(control) : nullptr;
    for (int i = 0; lines && anchor && i < lines->count(); ++i) {
        QLayout* line = lines->itemAt(i)->layout();
        if (line && line->indexOf(anchor) >= 0) {
            row->setParent(m_lines);
            lines->insertWidget(i + 1, row);
            return;
        }
    }
    m_body->addWidget(row);
}

// Makes an image button for a form field, with a hand cursor and a border while it is held. Its
// parent is the dialog, and the caller still has to put it into a layout.
ImageButton* FormDialog::pressButton(const QString& name, const QString& picture,
                                     const QString& tip)
{
    const FieldWidgets f(store(), form(), this);
    ImageButton* b = f.imageButton(name, picture, tip);
    b->setCursor(Qt::PointingHandCursor);
    bordersWhileHeld(b);
    return b;
}

// Last step of the building: it comes after the subclass has added its rows, because binding needs
// the widgets to exist and the size hint has to count them. The minimum is a floor for each side,
// so {320, 0} with a hint of 280 by 150 gives 320 by 150, the height being left to the content.
void FormDialog::finish(QSize minimum)
{
    bindForm();
    setEscapeCloses(true);
    resize(sizeHint().expandedTo(minimum));
}

// ---- palladium seller

PalladiumWindow::PalladiumWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmPalladiumSellSettings"_s, {u"cmd_updateHangarList"_s})
{
    // The tooltip is taken from the field's own definition, where other dialogs here pass a fixed
    // text.
    const FieldDef* def = store().def(u"frmPalladiumSellSettings.cmd_updateHangarList");
    ImageButton* update = pressButton(u"cmd_updateHangarList"_s, u"load"_s, def->tip);
    connect(update, &ImageButton::clicked, this,
            [this] { refreshHangarLists(store(), env().dataFolder); });
    body()->addWidget(widgetRow(this, {update}));
    finish({320, 0});
}

// ---- retriever manager

DispatchWindow::DispatchWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmDispatch"_s,
                 {u"comboRetriever"_s, u"ListRetrievers"_s, u"cmd_Add"_s, u"cmd_Delete"_s})
{
    const FieldWidgets f(store(), form(), this);
    QComboBox* names = f.combo(u"comboRetriever"_s, false);
    ImageButton* add = pressButton(u"cmd_Add"_s, u"add"_s, u"Add"_s);
    ImageButton* remove = pressButton(u"cmd_Delete"_s, u"delete"_s, u"Delete selected"_s);
    body()->addWidget(widgetRow(this, {f.caption(u"comboRetriever"_s), names, add, remove}));
    QAbstractItemView* list = f.list(u"ListRetrievers"_s, true);
    list->setMinimumHeight(160);
    // The stretch of 1 gives the list the spare height when the window grows, while the row above
    // keeps its own.
    body()->addWidget(list, 1);
    // Shared by the button and the Delete key, so both remove the same selection. The captured
    // this stays valid because the connected widgets are children of the dialog.
    const auto removeRows = [this] { removeSelectedRows(store(), u"frmDispatch.ListRetrievers"); };
    connect(add, &ImageButton::clicked, this, [this] { addRetriever(store()); });
    connect(remove, &ImageButton::clicked, this, removeRows);
    onKey(names, Qt::Key_Return, [this] { addRetriever(store()); });
    onKey(list, Qt::Key_Delete, removeRows);
    finish({300, 360});
}

// Rebuilds the whole DISPATCH section from the list. Adding and deleting rows work on the store,
// and this is the step that carries the result into the sections.
void DispatchWindow::closing()
{
    env().sections.setBody(u"DISPATCH", getDispatchList(store()));
}

// ---- Behemoth killer

BehemothWindow::BehemothWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmSettings_Behe"_s, {u"cm_setNpcList"_s})
{
    const FieldWidgets f(store(), form(), this);
    LabelButton* npcs = f.labelButton(u"cm_setNpcList"_s);
    npcs->setCursor(Qt::PointingHandCursor);
    connect(npcs, &LabelButton::clicked, this, [this] {
        // The NPC list is changed first and its section stored straight after, as that list
        // belongs to another form, which this window's closing would not save.
        SetNpcList(store());
        // Written with this-> because the constructor's parameter is also called windows and would
        // hide the method inside the lambda.
        this->windows().storeSection(u"NPC_SETTINGS_2", u"frmSettings_Npc.list_npc_details");
    });
    body()->addWidget(widgetRow(this, {npcs}));
    // Comes before the connections below because Qt calls slots in the order they were connected:
    // the binder's slot, connected here, runs before adjustCords reads the map.
    finish({320, 0});
    // A click on a map box gives its coordinates even when the map stays the
    // same (after the binder has taken the new map).
    for (int map = 1; map <= 3; ++map) {
        // The boxes are among the automatic lines, so they are found by object name: ComboMap1,
        // ComboMap2 and ComboMap3.
        auto* combo = findChild<QComboBox*>(u"ComboMap"_s + QString::number(map));
        // The activated signal comes from a choice by the user and not from code that sets the
        // box, so filling in a loaded profile doesn't run adjustCords. The map number is captured
        // by value, as the loop variable is gone by the time of a click.
        connect(combo, &QComboBox::activated, this, [this, map] { adjustCords(store(), map); });
    }
}

// ---- Cubikon killer

CubikonWindow::CubikonWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmSettings_Cubikon"_s, {u"cmd_Cloack_1"_s, u"cmd_Cloack_2"_s})
{
    // The index runs from 0 for the array, while control names, pictures and movement types count
    // from 1: m_images[0] is cmd_Cloack_1 with picture cubikon_move1.
    for (int i = 0; i < 2; ++i) {
        const QString name = u"cmd_Cloack_"_s + QString::number(i + 1);
        const FieldWidgets f(store(), form(), this);
        m_images[i] = f.imageButton(name, u"cubikon_move"_s + QString::number(i + 1),
                                    u"Movement type "_s + QString::number(i + 1));
        m_images[i]->setFixedSize(40, 40);
        m_images[i]->setCursor(Qt::PointingHandCursor);
        connect(m_images[i], &ImageButton::clicked, this, [this, i] {
            clickCubikonMovement(store(), i + 1);
            showMovement();
        });
    }
    body()->addWidget(widgetRow(this, {m_images[0], m_images[1]}));
    // The movement type comes from the selected profile's file when the dialog opens.
    const QString profile = store().text(u"frmSettings.ComboProfileList");
    QString stored;
    if (isPlainFileName(profile) && env().profiles)
        stored =
            readIniValue(u"settings", u"CubikonMovementType", env().profiles->profilePath(profile));
    // The type it fills in for a profile without one is no change of the user's
    // (the window registry takes what a window's opening fills in as loaded).
    openCubikonDialog(store(), stored);
    // Has to follow openCubikonDialog, which may fill in the type that the borders are drawn from.
    showMovement();
    finish({300, 0});
}

// Redraws both borders from the stored movement type, so the buttons keep no state of their own.
// Where cubikonImageRaised gives no answer for a picture, its border stays as it was.
void CubikonWindow::showMovement()
{
    const QString type = store().text(u"values.cubikonMovementType");
    for (int i = 0; i < 2; ++i) {
        if (const std::optional<bool> raised = cubikonImageRaised(type, i + 1))
            m_images[i]->setBorder(*raised ? 1 : 0);
    }
}

void CubikonWindow::closing()
{
    closeCubikonDialog(store());
}

// ---- guardian

GuardianWindow::GuardianWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmGuardianSettings"_s,
                 {u"LabelCollectorFormation"_s, u"cGuardian_CollectorFormation"_s})
{
    // The label and the button share one handmade row, which is why both names are kept out of the
    // automatic lines.
    const FieldWidgets f(store(), form(), this);
    LabelButton* formation = f.labelButton(u"cGuardian_CollectorFormation"_s);
    formation->setMinimumWidth(110);
    formation->setCursor(Qt::PointingHandCursor);
    formation->setToolTip(u"Click to choose the collector's formation"_s);
    // Opens the formation chooser and returns at once without a result; a chosen formation reaches
    // this form through modifyFormation.
    connect(formation, &LabelButton::clicked, this,
            [this] { this->windows().show(u"frmSetFormation"_s); });
    // Done before finish() so that the inserted row is bound and counted in the window's size.
    placeAfter(u"check_guardianCollector"_s,
               widgetRow(this, {f.label(u"LabelCollectorFormation"_s), formation}));
    finish({340, 0});
}

// Writes the formation to the store field rather than to the button, so the store remains the one
// source of the value.
void GuardianWindow::modifyFormation(const QString& formation)
{
    store().setText(u"frmGuardianSettings.cGuardian_CollectorFormation", formation);
}

// ---- group categories

GroupCategoryWindow::GroupCategoryWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmGroupCategory"_s,
                 {u"cboSavedPlayers"_s, u"ListPlayersToInvite"_s, u"cmd_AddMember"_s,
                  u"cmd_Delete"_s, u"btn_categories"_s, u"LabelCancel"_s})
{
    const FieldWidgets f(store(), form(), this);
    QComboBox* saved = f.combo(u"cboSavedPlayers"_s, false);
    ImageButton* add = pressButton(u"cmd_AddMember"_s, u"person_add"_s, u"Add to the members"_s);
    ImageButton* remove = pressButton(u"cmd_Delete"_s, u"delete"_s, u"Delete selected"_s);
    body()->addWidget(widgetRow(this, {saved, add, remove}));
    body()->addWidget(f.caption(u"ListPlayersToInvite"_s));
    QAbstractItemView* members = f.list(u"ListPlayersToInvite"_s, true);
    members->setMinimumHeight(150);
    body()->addWidget(members, 1);
    LabelButton* accept = f.labelButton(u"btn_categories"_s);
    accept->setMinimumWidth(90);
    QLabel* cancel = f.label(u"LabelCancel"_s);
    body()->addWidget(widgetRow(this, {accept, cancel}));
    // One handler for the button and the Delete key, taking the selection from the store's list.
    const auto removeRows = [this] {
        removeSelectedRows(store(), u"frmGroupCategory.ListPlayersToInvite");
    };
    connect(add, &ImageButton::clicked, this, [this] { addCategoryMember(store()); });
    connect(remove, &ImageButton::clicked, this, removeRows);
    onKey(saved, Qt::Key_Return, [this] { addCategoryMember(store()); });
    onKey(members, Qt::Key_Delete, removeRows);
    // Accepting hands the list to acceptGroupCategory together with the group folder, then hides
    // the window. hide() sends no close event, unlike close(), so saving must be complete before
    // that line.
    connect(accept, &LabelButton::clicked, this, [this] {
        acceptGroupCategory(store(), env().groupFolder());
        hide();
    });
    finish({320, 380});
}

// ---- quests

QuestsWindow::QuestsWindow(SettingsWindows& windows) : SettingsWindow(windows, u"frmQuests"_s)
{
    setWindowTitle(store().form(form())->caption);
    const FieldWidgets f(store(), form(), this);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(12, 12, 12, 12);
    g->setHorizontalSpacing(16);

    // The settings and the to-do list.
    auto* left = new QWidget(this);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    // A separate FieldWidgets for each column makes the controls children of that column's widget
    // instead of the window.
    const FieldWidgets lf(store(), form(), left);
    for (const char16_t* check :
         {u"CheckActivateQuestMode", u"CheckCompleteToDoQuests", u"CheckAcceptDailyQuests",
          u"CheckCompleteRunningQuests", u"CheckCompleteUrgentQuests", u"checkQuest_KeepBotting"})
        ll->addWidget(lf.check(QString::fromUtf16(check)));
    ll->addWidget(widgetRow(
        left, {lf.label(u"LabelFormationComplete"_s), lf.combo(u"cbo_QuestFormation"_s)}));
    ll->addWidget(widgetRow(left, {lf.label(u"LabelNpcAmmo"_s), lf.combo(u"cboAmmo"_s)}));
    ll->addWidget(lf.label(u"LabelToDoCaption"_s));
    QAbstractItemView* toDo = lf.list(u"ListToDo_user"_s, true);
    ll->addWidget(toDo, 1);
    // The whole catalogue lines, row for row with the names: kept, never shown.
    QAbstractItemView* lines = lf.list(u"ListToDo"_s, true);
    lines->hide();
    // The visible names and the hidden lines must stay row for row, so deletion goes through a
    // function of its own and not through removeSelectedRows, which is given a single list.
    onKey(toDo, Qt::Key_Delete, [this] { RemoveTODOQuest(store()); });
    g->addWidget(left, 0, 0);

    // The quest chooser and the progress tree.
    auto* right = new QWidget(this);
    auto* rl = new QGridLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    const FieldWidgets rf(store(), form(), right);
    QLineEdit* search = rf.text(u"txtSortQuest"_s, 0);
    search->setFont(QFont(u"Tahoma"_s, 9, QFont::Bold));
    rl->addWidget(rf.label(u"LabelSearchQuest"_s), 0, 0);
    rl->addWidget(search, 0, 1);
    rl->addWidget(rf.label(u"LabelQuestLevel"_s), 1, 0);
    rl->addWidget(widgetRow(right, {rf.combo(u"ComboQuestListLevel"_s)}), 1, 1);
    QAbstractItemView* quests = rf.list(u"list_acceptableQuests"_s, false);
    quests->setMinimumHeight(180);
    rl->addWidget(quests, 2, 0, 1, 2);
    // Does for the right column what pressButton does in FormDialog, which this class doesn't
    // inherit. Capturing rf by reference is fine as long as the lambda is used within the
    // constructor.
    const auto imageButton = [&rf](const QString& name, const QString& picture,
                                   const QString& tip) {
        ImageButton* b = rf.imageButton(name, picture, tip);
        b->setCursor(Qt::PointingHandCursor);
        bordersWhileHeld(b);
        return b;
    };
    ImageButton* add = imageButton(u"cmd_addQuest"_s, u"add"_s, u"Add to the to-do list"_s);
    QLabel* id = rf.label(u"questDetailsLabel"_s);
    QFont underlined = id->font();
    underlined.setUnderline(true);
    id->setFont(underlined);
    id->setCursor(Qt::PointingHandCursor);
    rl->addWidget(widgetRow(right, {add, id}), 3, 0, 1, 2);
    ImageButton* update =
        imageButton(u"updateQuestsProgress"_s, u"load"_s, u"Update the progress"_s);
    rl->addWidget(widgetRow(right, {rf.label(u"QuestProgress_Menu"_s), update}), 4, 0, 1, 2);
    m_tree = new QTreeWidget(right);
    m_tree->setObjectName(u"questsTree"_s);
    // The tree has no form field behind it; rebuildQuestTree fills it. The mark is set before
    // bindForm runs below.
    m_tree->setProperty("unbound", true);
    m_tree->setHeaderHidden(true);
    QPalette pal = m_tree->palette();
    pal.setColor(QPalette::Base, vbColor(kQuestTreeBackground));
    m_tree->setPalette(pal);
    m_tree->setMinimumHeight(140);
    rl->addWidget(m_tree, 5, 0, 1, 2);
    g->addWidget(right, 0, 1);
    // The right column takes the extra width when the window is widened.
    g->setColumnStretch(1, 1);

    bindForm();
    setEscapeCloses(true);
    connect(add, &ImageButton::clicked, this, &QuestsWindow::addQuest);
    // The signal's index is dropped, as addQuest takes no argument and works from the store.
    connect(quests, &QAbstractItemView::doubleClicked, this, &QuestsWindow::addQuest);
    connect(quests, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { showQuestId(store(), index.row()); });
    // The request callback may be unset, and the button then does nothing.
    connect(update, &ImageButton::clicked, this, [this] {
        if (env().requestQuestsInfo)
            env().requestQuestsInfo();
    });
    // A catalogue that can't be loaded brings a warning, but the window still opens with its
    // settings usable.
    if (!loadQuestCatalogue(store(), env().dataFolder))
        env().prompter.message(u"Error loading quests lang file"_s, MsgIcon::Warning, QString());
    // Empties the quest id, so nothing is shown there until a row of the catalogue is clicked.
    store().setText(u"frmQuests.questDetailsLabel", QString());
    resize(720, 560);
}

// Adds a quest to the to-do list and stores the section at once, without waiting for closing. With
// no result from addQuest_TODO it stops there, so neither the section nor the selection changes.
// The Down key is posted rather than sent, so it is handled after the current mouse event has
// finished; Qt takes over and deletes the event. It goes to whichever widget has the focus, and
// with no focus nothing is posted.
void QuestsWindow::addQuest()
{
    const std::optional<QString> body = addQuest_TODO(store(), env().prompter);
    if (!body)
        return;
    env().sections.setBody(u"QUESTDO_SETTINGS", *body);
    // After a double click the catalogue's selection moves on to the next quest.
    if (QWidget* focus = QApplication::focusWidget())
        QCoreApplication::postEvent(focus,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
}

// Replaces the whole tree from a flat list, in which a parent has to come before its children. A
// node whose parent key is empty or not yet seen becomes a top-level item: "a" followed by a node
// with parent "a" gives a child, the reverse order gives two top-level items. If a key occurs
// twice, later children go under the latest item with it.
void QuestsWindow::rebuildQuestTree(const QList<QuestNode>& nodes)
{
    m_tree->clear();
    // Local to one rebuild, because clear() has deleted the items that earlier pointers led to.
    QHash<QString, QTreeWidgetItem*> byKey;
    for (const QuestNode& n : nodes) {
        QTreeWidgetItem* parent = byKey.value(n.parentKey);
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, n.text);
        item->setForeground(0, QColor::fromRgb(n.colour));
        // A node without a key can't be a parent. Keeping empty keys out also makes an empty
        // parent key find nothing, which is what puts such a node at the top level.
        if (!n.key.isEmpty())
            byKey.insert(n.key, item);
    }
    m_tree->expandAll();
}

void QuestsWindow::closing()
{
    // Stores the list again although addQuest has done so, since a deletion with the Delete key
    // changes the lists without setting the section.
    env().sections.setBody(u"QUESTDO_SETTINGS", questToDoBody(store()));
    // Closing this window brings the general settings back into view.
    windows().show(u"frmSettings"_s);
}

// ---- assembly

AssemblyWindow::AssemblyWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmAssembly"_s,
                 {u"LabelSProfile"_s, u"CheckEnableAssembly"_s, u"Label_CategorysTitle"_s,
                  u"cbo_categorys"_s, u"ListAvaliableItems"_s, u"btn_addItem"_s, u"Label1"_s,
                  u"ListCraftItemList"_s, u"btn_delete"_s, u"editAmmount_Menu"_s})
{
    const FieldWidgets f(store(), form(), this);
    QLabel* title = f.label(u"LabelSProfile"_s);
    QFont big = title->font();
    // Scales the font the label already has, so a 10 point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title->setFont(big);
    body()->addWidget(title);
    body()->addWidget(f.check(u"CheckEnableAssembly"_s));
    // Created without a parent, as addLayout below hands it to the body. Column 0 holds the
    // categories and available items, column 1 the add button, column 2 the craft list across rows
    // 1 and 2 with the delete button under it.
    auto* g = new QGridLayout;
    g->addWidget(f.label(u"Label_CategorysTitle"_s), 0, 0);
    g->addWidget(f.combo(u"cbo_categorys"_s), 1, 0);
    QAbstractItemView* items = f.list(u"ListAvaliableItems"_s, false);
    g->addWidget(items, 2, 0);
    ImageButton* add = pressButton(u"btn_addItem"_s, u"add"_s, u"Add to the craft list"_s);
    g->addWidget(add, 2, 1, Qt::AlignCenter);
    g->addWidget(f.label(u"Label1"_s), 0, 2);
    QAbstractItemView* craft = f.list(u"ListCraftItemList"_s, true);
    // The list comes as a general item view, so the cast is needed to reach this option. Rows are
    // measured one by one, which lets them differ in height.
    if (auto* rows = qobject_cast<QListView*>(craft))
        rows->setUniformItemSizes(false);
    g->addWidget(craft, 1, 2, 2, 1);
    ImageButton* remove = pressButton(u"btn_delete"_s, u"delete"_s, u"Delete selected"_s);
    g->addWidget(remove, 3, 2, Qt::AlignRight);
    g->setColumnStretch(0, 1);
    g->setColumnStretch(2, 2);
    g->setRowStretch(2, 1);
    body()->addLayout(g, 1);

    auto* menu = new QMenu(this);
    menu->setObjectName(u"Menu1"_s);
    // Made without a text; its object name is the form's field name, which is also among the names
    // kept out of the automatic lines.
    QAction* edit = menu->addAction(QString());
    edit->setObjectName(u"editAmmount_Menu"_s);
    connect(edit, &QAction::triggered, this, [this] { editCraftAmount(store(), env().prompter); });
    craft->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is relative to the viewport, not to the list's frame, so it is mapped from
    // there to the screen. Without a selected row no menu appears, as there would be no amount to
    // edit. popup() returns at once, and the action does the work when chosen.
    connect(craft, &QWidget::customContextMenuRequested, this, [this, craft, menu](QPoint at) {
        if (store().list(u"frmAssembly.ListCraftItemList").hasSelection())
            menu->popup(craft->viewport()->mapToGlobal(at));
    });
    const auto removeRows = [this] {
        removeSelectedRows(store(), u"frmAssembly.ListCraftItemList");
    };
    connect(add, &ImageButton::clicked, this, [this] { addCraftItem(store(), env().prompter); });
    connect(remove, &ImageButton::clicked, this, removeRows);
    onKey(craft, Qt::Key_Delete, removeRows);
    finish({560, 420});
}

// Carries the craft list into its section; adding, deleting and changing amounts before this work
// on the store.
void AssemblyWindow::closing()
{
    env().sections.setBody(u"ASSEMBLY_SETTINGS", GetAssemblyListToSave(store()));
}

// ---- labyrinth

LabyrinthWindow::LabyrinthWindow(SettingsWindows& windows)
    : FormDialog(windows, u"frmLabyrinth"_s, {u"btn_addNpcsToList"_s})
{
    setEscapeCloses(true); // as every window with a close box
    const FieldWidgets f(store(), form(), this);
    LabelButton* preset = f.labelButton(u"btn_addNpcsToList"_s);
    preset->setMinimumWidth(140);
    preset->setCursor(Qt::PointingHandCursor);
    // The preset changes the NPC list of another form, so its section is stored here straight
    // after, as in the Behemoth dialog.
    connect(preset, &LabelButton::clicked, this, [this] {
        addLabyrinthNpcs(store(), env().prompter);
        this->windows().storeSection(u"NPC_SETTINGS_2", u"frmSettings_Npc.list_npc_details");
    });
    body()->addWidget(widgetRow(this, {preset}));
    // Binding follows the handmade row and sizing comes last, the same order as in finish(). The
    // window is at least 380 wide and as high as its content asks.
    bindForm();
    resize(sizeHint().expandedTo({380, 0}));
}

} // namespace velto
