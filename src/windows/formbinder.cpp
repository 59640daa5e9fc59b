/*
 * Ties the named widgets of one settings window to fields of the store and keeps the two in step.
 * bind() walks the widget tree once; add() registers a binding under the full field name, fills
 * the widget through show(), and only then lets connectUser() listen to it. A user edit goes from
 * the widget to the store and back through show(), so a value the store altered is seen at once; a
 * change of a list's selection skips that last step. Changes made elsewhere arrive through the
 * store's signals and end in the same show(). Signal blockers, m_writing and m_syncing keep a
 * value from echoing back to where it came from.
 */
#include "formbinder.h"

#include "l10n/translations.h"
#include "percentbar.h"
#include "rowtable.h"
#include "settings/settingsstore.h"
#include "shell/ui/captions.h"
#include "storelistmodel.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <algorithm>

namespace velto {

namespace {
// A check list row toggles on a click anywhere on it, its text included, not
// only on the small box.
class WholeRowCheck : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The toggle hangs on the release of the left button inside the row. A double click arrives as
    // press, release, double click, release, so it toggles twice and leaves the row as it was.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const Qt::ItemFlags flags = model->flags(index);
        // A row that is disabled or has no check box keeps the standard behaviour.
        if (!(flags & Qt::ItemIsUserCheckable) || !(flags & Qt::ItemIsEnabled))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return false; // the row is selected as usual
        case QEvent::MouseButtonDblClick:
            return true; // two clicks, two toggles
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton ||
                !option.rect.contains(mouse->position().toPoint()))
                return false;
            // Whatever is not fully checked becomes checked, so a partly checked row goes to
            // checked first, and to unchecked on the next click.
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        // Key presses come this way too: the base class toggles the row on Space.
        default:
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        }
    }
};

const char* const kFieldProperty = "field";

// The store's model behind a view. A RowTable is asked for it, since the model it displays may be
// another one; for other views the result is null when their model is not a StoreListModel.
StoreListModel* rowsOf(const QAbstractItemView* view)
{
    if (const auto* table = qobject_cast<const RowTable*>(view))
        return table->rows();
    return qobject_cast<StoreListModel*>(view->model());
}

// The stored row of an index in a view (a sorted table shows rows out of order).
int storedRow(const QAbstractItemView* view, const QModelIndex& index)
{
    if (const auto* table = qobject_cast<const RowTable*>(view))
        return table->storedRow(index);
    return index.row();
}

// Widgets that show a value; a name on any other widget (frames, image buttons)
// is only a name.
bool carriesValue(const QWidget* w)
{
    // Subclasses of the listed widgets count as well, except for labels: the meta-object
    // comparison takes a plain QLabel only, so a label class of its own (a button drawn as a
    // label, say) is not reported as unknown.
    return qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
           qobject_cast<const PercentBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
           w->metaObject() == &QLabel::staticMetaObject;
}

} // namespace

// The root becomes the parent, so the binder is deleted with the window it serves. m_prefix is
// built from m_form, not from the parameter, which has been moved from by then; this relies on
// m_form being declared before m_prefix.
FormBinder::FormBinder(SettingsStore& store, QString form, QWidget* root)
    : QObject(root), m_store(store), m_form(std::move(form)), m_prefix(m_form + u'.'), m_root(root)
{
    connect(&m_store, &SettingsStore::changed, this, &FormBinder::onChanged);
    connect(&m_store, &SettingsStore::itemsChanged, this, &FormBinder::onItemsChanged);
}

// The property holds a full name ("form.control") and wins over the object name. For an object
// without a name the result is the bare prefix, so callers have to check the name themselves.
QString FormBinder::fieldOf(const QObject* object) const
{
    const QVariant other = object->property(kFieldProperty);
    return other.isValid() ? other.toString() : m_prefix + object->objectName();
}

void FormBinder::bind()
{
    const auto widgets = m_root->findChildren<QWidget*>();
    // Captions name their controls for the keyboard and screen readers.
    for (QWidget* w : widgets) {
        auto* label = qobject_cast<QLabel*>(w);
        const QString of = label ? label->property("captionOf").toString() : QString();
        if (of.isEmpty() || label->buddy())
            continue;
        if (QWidget* control = m_root->findChild<QWidget*>(of))
            label->setBuddy(control);
    }
    // Runs after the explicit "captionOf" pairs above, which have set their buddies by now.
    tieCaptions(m_root);
    nameControlsByCaptions(m_root);
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        // A widget marked "unbound" shows what no field holds (a progress tree).
        if (name.isEmpty() || name.startsWith(u"qt_") || w->property("unbound").toBool())
            continue;
        const QString field = fieldOf(w);
        const FieldDef* def = m_store.def(field);
        // Value fields are not shown by name; they steer a widget through bindEnabled() or
        // bindVisible(). A widget that lands here is reported only if it could have shown
        // something.
        if (!def || def->kind == FieldKind::Value) {
            if (carriesValue(w))
                m_unknown << name;
            continue;
        }
        // The field comes from the "field" property and differs from the widget's own name. It has
        // to be in m_foreign, or onChanged() and onItemsChanged() would drop its changes for
        // lacking this form's prefix.
        if (field != m_prefix + name) {
            // A widget that shows another form's field takes its caption from its own
            // name's field, where there is one.
            m_foreign.insert(field);
            const FieldDef* own = m_store.def(m_prefix + name);
            if (own && own->kind == FieldKind::Label) {
                // Such a widget stands in two bindings: its own label field supplies the caption,
                // the other field supplies the value. Both count as shown.
                m_shown.insert(m_prefix + name);
                add(w, m_prefix + name, Target::Caption);
            } else if (def->kind == FieldKind::Check || def->kind == FieldKind::Option) {
                setCaption(w, def->caption); // the window's language follows as it shows
            }
        }
        add(w, field);
    }
    // Actions are display only: connectUser() has no branch for them, so whoever creates an action
    // connects its trigger. One whose name is no field is skipped without a warning.
    const auto actions = m_root->findChildren<QAction*>();
    for (QAction* a : actions) {
        const QString field = fieldOf(a);
        if (!a->objectName().isEmpty() && m_store.has(field))
            add(a, field);
    }
    for (const QString& name : std::as_const(m_unknown))
        qWarning("%s: widget %s shows no field", qUtf8Printable(m_form), qUtf8Printable(name));
    for (const QString& field : unboundFields())
        qWarning("%s: no widget shows %s", qUtf8Printable(m_form), qUtf8Printable(field));
}

// Takes effect at once, as add() ends in show(), and again on each change of the field. It does
// not mark the field as shown, because only value bindings do that in add().
void FormBinder::bindEnabled(QWidget* widget, const QString& control)
{
    add(widget, m_prefix + control, Target::Enabled);
}

void FormBinder::bindVisible(QWidget* widget, const QString& control)
{
    add(widget, m_prefix + control, Target::Visible);
}

QStringList FormBinder::unboundFields() const
{
    QStringList out;
    const FormDef* form = m_store.form(m_form);
    if (!form)
        return out;
    for (const FieldDef& f : form->fields) {
        if (f.kind != FieldKind::Value && !m_shown.contains(m_prefix + f.control))
            out << f.control;
    }
    return out;
}

// Null when nothing is bound to the control, when the bound object is an action, or when the
// widget has since been destroyed.
QWidget* FormBinder::widget(const QString& control) const
{
    const auto it = m_bindings.constFind(m_prefix + control);
    return it == m_bindings.cend() ? nullptr : qobject_cast<QWidget*>(it->object.data());
}

QMultiHash<QString, QWidget*> FormBinder::valueWidgets() const
{
    QMultiHash<QString, QWidget*> out;
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it) {
        // Enabled, Visible and Caption bindings are left out, and so are actions and destroyed
        // widgets.
        if (it->target == Target::Value)
            if (auto* w = qobject_cast<QWidget*>(it->object.data()))
                out.insert(it.key(), w);
    }
    return out;
}

// The order matters. Models and combo items are put in place first, then show() fills in the
// value, and connectUser() comes last, so the first filling finds no handler that could write it
// back. The connection to a list's selection also needs the model set by then, since setModel()
// gives the view a new selection model.
void FormBinder::add(QObject* object, const QString& field, Target target)
{
    Binding b{object, target, nullptr};
    const FieldDef* def = m_store.def(field);
    if (target == Target::Value && def) {
        m_shown.insert(field);
        if (!def->tip.isEmpty())
            if (auto* w = qobject_cast<QWidget*>(object))
                w->setToolTip(def->tip);
        // A widget with a "field" property is passed over here: bind() has already settled its
        // caption.
        if (def->kind == FieldKind::Check || def->kind == FieldKind::Option)
            if (qobject_cast<QAbstractButton*>(object) && object->property(kFieldProperty).isNull())
                setCaption(object, def->caption);
        if (auto* view = qobject_cast<QAbstractItemView*>(object);
            view && (def->kind == FieldKind::List || def->kind == FieldKind::CheckList)) {
            // The view owns the model, so the plain pointer in the binding is good for as long as
            // the binding's object is not null.
            b.model = new StoreListModel(m_store, field, view);
            if (auto* table = qobject_cast<RowTable*>(view))
                table->setRows(b.model);
            else
                view->setModel(b.model);
            if (b.model->isCheckList())
                view->setItemDelegate(new WholeRowCheck(view));
        }
        if (auto* combo = qobject_cast<QComboBox*>(object)) {
            // Without this, Enter in an editable box would add the typed text to the list of
            // choices.
            combo->setInsertPolicy(QComboBox::NoInsert);
            showItems(combo, field);
        }
        // Qt refuses to uncheck the checked button of an exclusive group, which would keep show()
        // from clearing it when the store moves the choice to another field.
        if (auto* radio = qobject_cast<QRadioButton*>(object))
            radio->setAutoExclusive(false); // the store keeps the group exclusive
    }
    m_bindings.insert(field, b);
    show(b, field);
    if (target == Target::Value)
        connectUser(object, field);
}

// Most handlers follow one pattern: note the field in m_writing, so that onChanged() ignores the
// echo, write to the store, then let userEdited() clear the mark and show the result. Where Qt
// offers a signal for user actions only (clicked, textEdited, activated), that one is used; the
// others depend on the signal blockers in show() and showItems().
void FormBinder::connectUser(QObject* object, const QString& field)
{
    if (auto* check = qobject_cast<QCheckBox*>(object)) {
        connect(check, &QCheckBox::clicked, this, [this, check, field] {
            m_writing = field;
            m_store.setState(field, check->checkState() == Qt::Checked ? 1 : 0);
            userEdited(field);
        });
    } else if (auto* radio = qobject_cast<QRadioButton*>(object)) {
        // Writes 1 whatever the button shows. As it is not exclusive in Qt's eyes, a click on a
        // button already on switches it off; userEdited() then puts it back on from the store.
        connect(radio, &QRadioButton::clicked, this, [this, field] {
            m_writing = field;
            m_store.setState(field, 1);
            userEdited(field);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
            m_writing = field;
            m_store.setText(field, text);
            userEdited(field);
        });
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(object)) {
        // Tab moves the focus on, as in every other box: a tab character the
        // user did not mean to type never reaches a value.
        plain->setTabChangesFocus(true);
        connect(plain, &QPlainTextEdit::textChanged, this, [this, plain, field] {
            m_writing = field;
            m_store.setText(field, plain->toPlainText());
            userEdited(field);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
        connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
            m_writing = field;
            // Word lists carry the English text as item data, and that is what gets stored, not
            // the translation on screen. Items of other lists have no data, so their text is
            // stored.
            const QVariant english = combo->itemData(index);
            m_store.setText(field, english.isValid() ? english.toString() : combo->itemText(index));
            userEdited(field);
        });
        if (combo->lineEdit()) {
            // textChanged, not textEdited: the completer fills in the rest of a
            // typed name without an edit signal. Filling the box from the store
            // blocks the line's signals as well.
            connect(combo->lineEdit(), &QLineEdit::textChanged, this,
                    [this, field](const QString& text) {
                        // Nothing to write when the text already equals the stored one, so such a
                        // change causes no second edit.
                        if (m_store.text(field) == text)
                            return;
                        m_writing = field;
                        m_store.setText(field, text);
                        userEdited(field);
                    });
        }
    } else if (auto* view = qobject_cast<QAbstractItemView*>(object)) {
        StoreListModel* model = rowsOf(view);
        // Check lists store no selection; their ticks go through the model's setData().
        if (!model || model->isCheckList())
            return;
        connect(
            view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this, field, view](const QItemSelection& selected, const QItemSelection& deselected) {
                // show() blocks the signals of the view, but those of its selection model still
                // arrive. This flag is what keeps a selection set by syncSelection() from being
                // written back.
                if (m_syncing)
                    return;
                m_writing = field;
                // One call per row, not per cell of a row.
                for (const QModelIndex& i : deselected.indexes())
                    if (i.column() == 0)
                        m_store.setRowSelected(field, storedRow(view, i), false);
                for (const QModelIndex& i : selected.indexes())
                    if (i.column() == 0)
                        m_store.setRowSelected(field, storedRow(view, i), true);
                // No userEdited() here, hence no show(): the view already has the selection the
                // user made. Moving from row 2 to row 5 has written 2 off, then 5 on.
                m_writing.clear();
                Q_EMIT edited(field.mid(field.indexOf(u'.') + 1));
            });
    }
}

void FormBinder::userEdited(const QString& field)
{
    // Cleared before anything is shown, so that later changes of this field pass onChanged()
    // again.
    m_writing.clear();
    // A rule may have changed or refused the value: show what the store holds.
    for (auto it = m_bindings.constFind(field); it != m_bindings.cend() && it.key() == field; ++it)
        show(*it, field);
    // Cuts the form off: "frmSettings.CheckEscape" is reported as "CheckEscape". For another
    // form's field that form's name is dropped as well.
    Q_EMIT edited(field.mid(field.indexOf(u'.') + 1));
}

void FormBinder::onChanged(const QString& field)
{
    // The prefix ends in a dot, so a form whose name merely begins like this one does not match.
    // Only the field being written is held back; other fields that change in consequence still
    // reach their widgets.
    if (field == m_writing || (!field.startsWith(m_prefix) && !m_foreign.contains(field)))
        return;
    // Several widgets may show one field, and equal keys lie next to each other in the hash.
    // Nothing called from this loop may insert into m_bindings, since a growing hash would
    // invalidate the iterator.
    for (auto it = m_bindings.constFind(field); it != m_bindings.cend() && it.key() == field; ++it)
        show(*it, field);
}

void FormBinder::onItemsChanged(const QString& field)
{
    if (!field.startsWith(m_prefix) && !m_foreign.contains(field))
        return;
    for (auto it = m_bindings.constFind(field); it != m_bindings.cend() && it.key() == field;
         ++it) {
        if (it->object && it->target == Target::Value) {
            showItems(it->object, field);
            show(*it, field);
        }
    }
}

// Refills a combo box with the store's choices and does nothing for other widgets. Callers run
// show() afterwards: refilling can leave the wrong item current, and only show() picks the one
// that matches the stored value.
void FormBinder::showItems(QObject* object, const QString& field)
{
    auto* combo = qobject_cast<QComboBox*>(object);
    if (!combo)
        return;
    const QStringList items = m_store.items(field);
    // Words show in the user's language and keep their English as data.
    const FieldDef* def = m_store.def(field);
    const bool words = def && def->wordItems;
    combo->setProperty("wordItems", words);
    // An unchanged list is left alone, which spares the current item and an open popup. Word lists
    // are compared by their English data, not by the displayed text.
    bool same = combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = (words ? combo->itemData(i).toString() : combo->itemText(i)) == items[i];
    if (same)
        return;
    const QSignalBlocker block(combo);
    // The edit line emits its own signals, to which connectUser() is attached, so blocking the
    // combo box is not enough. For a box that is not editable the pointer is null, which
    // QSignalBlocker accepts.
    const QSignalBlocker blockLine(combo->lineEdit());
    const QString text = combo->currentText();
    combo->clear();
    if (words)
        for (const QString& item : items)
            combo->addItem(uiText(item), item);
    else
        combo->addItems(items);
    // clear() has emptied the edit line too; what stood there is put back.
    if (combo->isEditable())
        combo->setEditText(text);
}

// Rebuilds the view's selection from the store's row flags as ranges of neighbouring rows: stored
// rows 1, 2, 3 and 7 give the ranges 1 to 3 and 7 to 7. In a table the positions on screen count,
// so stored rows 0 and 4 shown at 5 and 4 are sorted and become the single range 4 to 5.
void FormBinder::syncSelection(const Binding& b, const QString& field)
{
    auto* view = qobject_cast<QAbstractItemView*>(b.object.data());
    if (!view || !view->selectionModel())
        return;
    QItemSelection selection;
    const int rows = b.model->rowCount();
    const int lastColumn = b.model->columnCount() - 1;
    if (auto* table = qobject_cast<RowTable*>(view)) {
        // The selected rows where the table shows them, in runs of neighbours.
        QList<int> shown;
        for (int i = 0; i < rows; ++i)
            if (m_store.rowSelected(field, i))
                shown << table->viewIndex(i).row();
        std::sort(shown.begin(), shown.end());
        const QAbstractItemModel* viewModel = view->model();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            qsizetype j = i;
            while (j + 1 < shown.size() && shown[j + 1] == shown[j] + 1)
                ++j;
            selection.select(viewModel->index(shown[i], 0), viewModel->index(shown[j], lastColumn));
            i = j;
        }
    } else {
        for (int i = 0; i < rows; ++i) {
            if (!m_store.rowSelected(field, i))
                continue;
            int j = i;
            while (j + 1 < rows && m_store.rowSelected(field, j + 1))
                ++j;
            selection.select(b.model->index(i), b.model->index(j, lastColumn));
            i = j;
        }
    }
    // With the same ranges already selected, the current row and the scroll position stay where
    // the user left them.
    if (view->selectionModel()->selection() == selection)
        return;
    m_syncing = true;
    view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // A row the tool selected (a search, a load) is brought into sight, and the
    // keys go on from it.
    if (!selection.isEmpty()) {
        const QModelIndex first = selection.first().topLeft();
        // NoUpdate moves the current row without touching the selection just made.
        view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        view->scrollTo(first);
    }
    m_syncing = false;
}

// The one way from store to widget, run for the first filling, after a user edit and on changes
// from elsewhere. It reads the store and writes only the widget.
void FormBinder::show(const Binding& b, const QString& field)
{
    // The object may have been destroyed since it was bound; its model went with it, so this check
    // has to precede any use of b.model.
    QObject* o = b.object.data();
    if (!o)
        return;
    if (b.target == Target::Caption) {
        setCaption(o, m_store.text(field));
        return;
    }
    if (b.target != Target::Value) {
        auto* w = qobject_cast<QWidget*>(o);
        // Only the exact text "1" enables or shows; everything else, an empty text included,
        // disables or hides.
        const bool on = m_store.text(field) == u"1";
        if (w && b.target == Target::Enabled)
            w->setEnabled(on);
        else if (w)
            w->setVisible(on);
        return;
    }
    const FieldDef* def = m_store.def(field);
    if (!def)
        return;
    const QSignalBlocker block(o);
    auto* ownCombo = qobject_cast<QComboBox*>(o);
    const QSignalBlocker blockLine(ownCombo ? ownCombo->lineEdit() : nullptr);
    if (b.model) {
        b.model->refresh();
        if (!b.model->isCheckList())
            syncSelection(b, field);
        return;
    }
    switch (def->kind) {
    case FieldKind::Check:
        if (auto* c = qobject_cast<QCheckBox*>(o)) {
            const int state = m_store.state(field);
            if (state == 2)
                c->setTristate(true);
            // Mapped by hand because the numbers differ: the store has 1 for checked and 2 for
            // partly checked, Qt has 2 for Checked and 1 for PartiallyChecked.
            c->setCheckState(state == 1   ? Qt::Checked
                             : state == 2 ? Qt::PartiallyChecked
                                          : Qt::Unchecked);
            // The third state is open only while the store holds it. Once the box is checked or
            // unchecked, clicks alternate between those two again.
            if (state != 2)
                c->setTristate(false);
        }
        return;
    case FieldKind::Option:
        if (auto* r = qobject_cast<QAbstractButton*>(o))
            r->setChecked(m_store.state(field) == 1);
        return;
    case FieldKind::Combo:
        if (auto* combo = qobject_cast<QComboBox*>(o)) {
            const QString text = m_store.text(field);
            const int index =
                def->wordItems
                    ? combo->findData(text, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive)
                    : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // "0" is what an absent key reads as: where the list lacks it, it shows
            // as nothing, not as a choice, and stays stored until one is picked.
            // Not while the user types in it: a "0" typed stays in sight.
            const bool typing = combo->lineEdit() && combo->lineEdit()->hasFocus();
            const QString shown = index < 0 && text == u"0" && !typing ? QString() : text;
            if (combo->isEditable()) {
                // The index goes first, because setting it rewrites the edit line. Text that is
                // not in the list (index -1) would be lost if it were put in before.
                if (combo->currentIndex() != index)
                    combo->setCurrentIndex(index);
                if (combo->currentText() != shown)
                    combo->setEditText(shown);
            } else {
                // A value not in the list shows as the placeholder, an empty one as
                // nothing. The placeholder goes first: changing it selects the first
                // item again.
                if (index < 0 && combo->placeholderText() != shown)
                    combo->setPlaceholderText(shown);
                combo->setCurrentIndex(index);
            }
            return;
        }
        break;
    case FieldKind::Label:
        setCaption(o, uiText(m_store.text(field)));
        return;
    default:
        break;
    }
    // From here the widget's type decides, not the field's kind; a Combo field bound to something
    // other than a combo box ends up here as well.
    if (auto* edit = qobject_cast<QLineEdit*>(o)) {
        const QString text = m_store.text(field);
        // userEdited() comes through here on each keystroke. Setting an equal text again would
        // throw the cursor to the end of the line; the plain text box below would lose its cursor
        // place and undo history.
        if (edit->text() != text)
            edit->setText(text);
        return;
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(o)) {
        const QString text = m_store.text(field);
        if (plain->toPlainText() != text)
            plain->setPlainText(text);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(o)) {
        // A value from a profile file: never markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(m_store.text(field));
        return;
    }
    // Any other widget: its USER property.
    const QMetaProperty user = o->metaObject()->userProperty();
    // The store's text is converted to the property's type where Qt can do so; a widget without a
    // USER property is left as it is.
    if (user.isValid())
        user.write(o, m_store.text(field));
}

} // namespace velto
