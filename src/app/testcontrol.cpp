#include "testcontrol.h"

#include "windows/storelistmodel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSocketNotifier>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <memory>
#include <unistd.h>

// Qt's own entry for a key as the window system delivers it (the one its test
// library uses), so shortcuts and focus handling run as for a real key.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text = QString(), bool autorep = false,
                                    ushort count = 1);
// The same for the mouse: the window finds the widget under the pointer and
// makes a right press a context menu request, as for a real click.
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button,
                                      QEvent::Type type, Qt::KeyboardModifiers mods, int timestamp);

namespace velto {

namespace {
void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fflush(stdout);
}

// "name", or "window/name" where several windows have a widget of that name.
QWidget* widgetNamed(const QString& path)
{
    QString name = path;
    QString window;
    if (const qsizetype slash = path.indexOf(u'/'); slash > 0) {
        window = path.left(slash);
        name = path.mid(slash + 1);
    }
    // Hidden windows may share a name with one on the screen (the zones editor's
    // picture and the minimap): the one on the screen wins.
    QWidget* hidden = nullptr;
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (!window.isEmpty() && top->objectName() != window)
            continue;
        QWidget* w = top->objectName() == name ? top : top->findChild<QWidget*>(name);
        if (w && w->isVisible())
            return w;
        if (w && !hidden)
            hidden = w;
    }
    return hidden;
}

// "name", or "window/name": the gate windows share their menu entries' names.
QAction* actionNamed(const QString& path)
{
    QString name = path;
    QString window;
    if (const qsizetype slash = path.indexOf(u'/'); slash > 0) {
        window = path.left(slash);
        name = path.mid(slash + 1);
    }
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (!window.isEmpty() && top->objectName() != window)
            continue;
        if (auto* a = top->findChild<QAction*>(name))
            return a;
    }
    return nullptr;
}

// The current row's other cells of a table, " | " before each.
QString otherColumns(const QModelIndex& index)
{
    QString text;
    if (!index.isValid())
        return text;
    for (int c = 1; c < index.model()->columnCount(index.parent()); ++c)
        text += QStringLiteral(" | ") + index.siblingAtColumn(c).data().toString();
    return text;
}

// What a widget shows, for "query".
QString describe(QWidget* w)
{
    QString text;
    if (auto* c = qobject_cast<QComboBox*>(w))
        text = c->currentText();
    else if (auto* view = qobject_cast<QAbstractItemView*>(w))
        // The current row, whether it is in sight, and its text.
        text = QStringLiteral("row=%1 shown=%2 ")
                   .arg(view->currentIndex().row())
                   .arg(int(view->currentIndex().isValid() &&
                            view->viewport()->rect().intersects(
                                view->visualRect(view->currentIndex())))) +
               // A row table's row as it is stored, else the row's cells.
               (view->currentIndex().data(StoreListModel::RowTextRole).isValid()
                    ? view->currentIndex().data(StoreListModel::RowTextRole).toString()
                    : view->currentIndex().data().toString() + otherColumns(view->currentIndex()));
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        text = e->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        text = b->text() + (b->isChecked() ? QStringLiteral(" checked") : QString());
    else if (const QMetaProperty user = w->metaObject()->userProperty(); user.isValid())
        text = user.read(w).toString(); // a control of the tool's own (a percent bar)
    return QStringLiteral("visible=%1 text=%2").arg(int(w->isVisible())).arg(text);
}

// Types text into an edit line as keystrokes, replacing what it held.
void typeInto(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &down);
    }
}

void press(QWidget* w, Qt::MouseButton button, QPoint at)
{
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    const QPointF global(w->mapToGlobal(at));
    if (!window)
        return;
    // Far apart in time, so two clicks never make a double click.
    static int timestamp = 0;
    timestamp += 10000;
    const QPointF local(w->mapTo(top, at));
    const QPointer<QWidget> guard(w);
    qt_handleMouseEvent(window, local, global, button, button, QEvent::MouseButtonPress,
                        Qt::NoModifier, timestamp);
    // A press that opened a modal box or a menu returns when it closes; the window
    // may be gone by then.
    if (guard && window == top->windowHandle())
        qt_handleMouseEvent(window, local, global, Qt::NoButton, button, QEvent::MouseButtonRelease,
                            Qt::NoModifier, timestamp + 1);
}

// Lists take clicks on their rows: "click ListEvents 2" (a row number, from 0)
// or "click ListNPCs Streuner" (a row's text); without a row, the middle of the
// rows' area. Returns the widget that takes the click and where.
bool listTarget(QAbstractItemView* view, const QStringList& row, QWidget** target, QPoint* at)
{
    *target = view->viewport();
    *at = view->viewport()->rect().center();
    if (row.isEmpty())
        return true;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return false;
    bool isNumber = false;
    int number = row.size() == 1 ? row.first().toInt(&isNumber) : -1;
    QModelIndex index;
    if (isNumber) {
        index = model->index(number, 0, view->rootIndex());
    } else {
        const QString text = row.join(u' ');
        for (int r = 0; r < model->rowCount(view->rootIndex()) && !index.isValid(); ++r) {
            const QModelIndex candidate = model->index(r, 0, view->rootIndex());
            // A row's text is its first column; a row table's stored row works too.
            if (candidate.data().toString() == text ||
                candidate.data(StoreListModel::RowTextRole).toString() == text)
                index = candidate;
        }
    }
    if (!index.isValid())
        return false;
    view->scrollTo(index);
    // The part of the row in sight: a long row reaches past the right edge.
    *at = view->visualRect(index).intersected(view->viewport()->rect()).center();
    return true;
}

// Where a check box or option button takes a click: its indicator, since the
// box may stretch across its row far beyond its text.
QPoint indicatorOf(QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect r = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    return r.isValid() ? r.center() : button->rect().center();
}
} // namespace

bool TestControl::enabled()
{
    // Exactly "1": a stray "0" or an empty value leaves standard input alone.
    return qgetenv("VELTO_TEST_CONTROL") == "1";
}

TestControl::TestControl(std::function<QString()> state, QObject* parent)
    : QObject(parent), m_state(std::move(state))
{
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TestControl::readCommands);
}

void TestControl::announceReady()
{
    if (m_ready)
        return;
    m_ready = true;
    say(QStringLiteral("ready"));
}

void TestControl::readCommands()
{
    char buffer[4096];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
        m_notifier->setEnabled(false);
        return;
    }
    m_pending.append(buffer, n);
    qsizetype end;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(m_pending.left(end)).trimmed();
        m_pending.remove(0, end + 1);
        if (!line.isEmpty())
            run(line);
    }
}

void TestControl::run(const QString& line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    using Command = void (TestControl::*)(const QString&, const QStringList&);
    static const QHash<QString, Command> commands = {
        {QStringLiteral("state"), &TestControl::tellState},
        {QStringLiteral("click"), &TestControl::click},
        {QStringLiteral("rightclick"), &TestControl::click},
        {QStringLiteral("clickat"), &TestControl::click},
        {QStringLiteral("accept"), &TestControl::acceptBox},
        {QStringLiteral("menu"), &TestControl::triggerMenuEntry},
        {QStringLiteral("choose"), &TestControl::choose},
        {QStringLiteral("type"), &TestControl::type},
        {QStringLiteral("input"), &TestControl::answerInput},
        {QStringLiteral("cancel"), &TestControl::answerInput},
        {QStringLiteral("answer"), &TestControl::answerBox},
        {QStringLiteral("key"), &TestControl::pressKey},
        {QStringLiteral("query"), &TestControl::query},
        {QStringLiteral("size"), &TestControl::tellSize},
        {QStringLiteral("window"), &TestControl::window},
        {QStringLiteral("fits"), &TestControl::checkFit},
        {QStringLiteral("focus"), &TestControl::tellFocus},
        {QStringLiteral("shot"), &TestControl::shot},
        {QStringLiteral("texts"), &TestControl::tellTexts},
        {QStringLiteral("close"), &TestControl::closeTool},
    };
    const Command command = commands.value(words.value(0));
    if (!command) {
        say(QStringLiteral("error unknown ") + words.value(0));
        return;
    }
    (this->*command)(line, words);
}

void TestControl::tellState(const QString&, const QStringList&)
{
    say(QStringLiteral("state ") + m_state());
}

void TestControl::click(const QString& line, const QStringList& words)
{
    const QString verb = words.value(0);
    QWidget* w = widgetNamed(words.value(1));
    if (!w) {
        say(QStringLiteral("error no widget ") + words.value(1));
        return;
    }
    if (!w->isVisible()) { // no user can click what is not on the screen
        say(QStringLiteral("error hidden ") + words.value(1));
        return;
    }
    // A user scrolls a window's panel until the control is in sight.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(w);
    QPoint at = w->rect().center();
    if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
        if (!listTarget(view, verb == u"clickat" ? QStringList() : words.mid(2), &w, &at)) {
            say(QStringLiteral("error no row ") + words.mid(2).join(u' '));
            return;
        }
    }
    if (verb == u"clickat")
        at = QPoint(words.value(2).toInt(), words.value(3).toInt());
    auto* toggle = qobject_cast<QAbstractButton*>(w);
    const bool toggles = verb == u"click" && toggle && toggle->isCheckable() &&
                         (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w));
    if (!toggles) {
        say(QStringLiteral("ok ") + line); // before: the click may open a modal box
        press(w, verb == u"rightclick" ? Qt::RightButton : Qt::LeftButton, at);
        return;
    }
    // A check box must change. It says so as it changes, before what the
    // change sets off (a box) can keep the click from returning.
    if (!toggle->isEnabled() || (qobject_cast<QRadioButton*>(w) && toggle->isChecked())) {
        say(QStringLiteral("ok ") + line + QStringLiteral(" (nothing to change)"));
        return;
    }
    auto said = std::make_shared<bool>(false);
    const auto changed = [said, line] {
        if (!*said) {
            *said = true;
            say(QStringLiteral("ok ") + line);
        }
    };
    QMetaObject::Connection watch;
    if (auto* box = qobject_cast<QCheckBox*>(w))
        watch = connect(box, &QCheckBox::stateChanged, this, changed);
    else
        watch = connect(toggle, &QAbstractButton::toggled, this, changed);
    press(w, Qt::LeftButton, indicatorOf(toggle));
    disconnect(watch);
    if (!*said)
        say(QStringLiteral("error click changed nothing ") + words.value(1));
}

void TestControl::acceptBox(const QString&, const QStringList&)
{
    // The open modal box answers with its default button.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        say(QStringLiteral("error no box"));
        return;
    }
    say(QStringLiteral("ok box ") + QString(box->text()).remove(QChar(0x200B)));
    if (QAbstractButton* b = box->defaultButton())
        b->click();
    else
        box->accept();
}

void TestControl::triggerMenuEntry(const QString& line, const QStringList& words)
{
    QAction* a = actionNamed(words.value(1));
    if (!a) {
        say(QStringLiteral("error no action ") + words.value(1));
        return;
    }
    if (!a->isEnabled()) {
        say(QStringLiteral("error disabled ") + words.value(1));
        return;
    }
    say(QStringLiteral("ok ") + line);
    // As a click on the item does, the open menu closes first.
    for (QObject* o : a->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o); menu && menu->isVisible())
            menu->close();
    }
    a->trigger();
}

void TestControl::choose(const QString& line, const QStringList& words)
{
    // A page of a tab widget, by its caption (or its number, in any language),
    // as a click on its tab.
    if (auto* tabs = qobject_cast<QTabWidget*>(widgetNamed(words.value(1)))) {
        const QString caption = words.mid(2).join(u' ');
        bool numbered = false;
        const int number = caption.toInt(&numbered);
        for (int i = 0; i < tabs->count(); ++i) {
            if ((numbered ? i == number : tabs->tabText(i) == caption) && tabs->isVisible() &&
                tabs->isTabEnabled(i)) {
                say(QStringLiteral("ok ") + line);
                tabs->setCurrentIndex(i);
                return;
            }
        }
        say(QStringLiteral("error no tab ") + caption);
        return;
    }
    // Picks an item of a combo box as the user does from its list.
    auto* combo = qobject_cast<QComboBox*>(widgetNamed(words.value(1)));
    if (combo && (!combo->isVisible() || !combo->isEnabled())) {
        say(QStringLiteral("error out of reach ") + words.value(1));
        return;
    }
    const QString item = words.mid(2).join(u' ');
    // By what it shows, or by the English a word list keeps.
    int index = combo ? combo->findText(item) : -1;
    if (combo && index < 0)
        index = combo->findData(item);
    if (index < 0) {
        say(QStringLiteral("error no item ") + item);
        return;
    }
    say(QStringLiteral("ok ") + line);
    // As a click in the open list does: the list closes on the choice.
    combo->setCurrentIndex(index);
    if (combo->view()->isVisible()) {
        combo->view()->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
        combo->hidePopup();
    }
    Q_EMIT combo->activated(index);
}

void TestControl::type(const QString& line, const QStringList& words)
{
    QWidget* w = widgetNamed(words.value(1));
    QLineEdit* edit = qobject_cast<QLineEdit*>(w);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        edit = combo->lineEdit();
    if (!edit) {
        say(QStringLiteral("error no edit ") + words.value(1));
        return;
    }
    if (!edit->isVisible() || !edit->isEnabled()) {
        say(QStringLiteral("error out of reach ") + words.value(1));
        return;
    }
    say(QStringLiteral("ok ") + line);
    typeInto(edit, words.mid(2).join(u' '));
}

void TestControl::answerInput(const QString&, const QStringList& words)
{
    const QString verb = words.value(0);
    // Answers the open input box, or cancels the open box.
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog) {
        say(QStringLiteral("error no box"));
        return;
    }
    auto* input = qobject_cast<QInputDialog*>(dialog);
    say(QStringLiteral("ok ") + (input ? input->labelText() : QString()));
    if (verb == u"cancel") {
        dialog->reject();
    } else if (input) {
        input->setTextValue(words.mid(1).join(u' '));
        input->accept();
    }
}

void TestControl::answerBox(const QString&, const QStringList& words)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    const QString word = words.value(1);
    if (word == u"show" && box) {
        // "Show changes", the one choice that is no standard button.
        if (auto* show = box->findChild<QAbstractButton*>(QStringLiteral("cmd_boxShowChanges"))) {
            say(QStringLiteral("ok box ") + QString(box->text()).remove(QChar(0x200B)));
            show->click();
            return;
        }
    }
    const QMessageBox::StandardButton which = word == u"no"        ? QMessageBox::No
                                              : word == u"save"    ? QMessageBox::Save
                                              : word == u"discard" ? QMessageBox::Discard
                                                                   : QMessageBox::Yes;
    QAbstractButton* b = box ? box->button(which) : nullptr;
    if (!b) {
        say(QStringLiteral("error no box"));
        return;
    }
    say(QStringLiteral("ok box ") + QString(box->text()).remove(QChar(0x200B)));
    b->click();
}

void TestControl::pressKey(const QString& line, const QStringList& words)
{
    // A key pressed in a widget as the keyboard sends it, shortcuts included:
    // "key frmWarToolSettings Escape", "key ListEvents Delete". Sent to a
    // window, it goes where the focus is ("key mainForm Tab" walks on).
    QWidget* w = widgetNamed(words.value(1));
    const QKeySequence sequence = QKeySequence::fromString(words.value(2));
    QWindow* window = w ? w->window()->windowHandle() : nullptr;
    if (!window || sequence.isEmpty()) {
        say(QStringLiteral("error no key target ") + line);
        return;
    }
    say(QStringLiteral("ok ") + line);
    // Window shortcuts (Escape) answer only in the active window.
    w->window()->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!w->window()->isActiveWindow() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (w != w->window() || !w->window()->focusWidget())
        w->setFocus(Qt::OtherFocusReason);
    const QKeyCombination combination = sequence[0];
    const int key = combination.key();
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    const QString text = key == Qt::Key_Return   ? QStringLiteral("\r")
                         : key == Qt::Key_Escape ? QString(QChar(27))
                         : key == Qt::Key_Space  ? QStringLiteral(" ")
                                                 : QString();
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
    qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
}

void TestControl::query(const QString&, const QStringList& words)
{
    QWidget* w = widgetNamed(words.value(1));
    say(w ? QStringLiteral("ok ") + describe(w)
          : QStringLiteral("error no widget ") + words.value(1));
}

// The widget with the keyboard focus and its window: "ok CheckEscape in frmSettings";
// "focus frmSettings": the one that has it in that window.
void TestControl::tellFocus(const QString&, const QStringList& words)
{
    QWidget* w = QApplication::focusWidget();
    if (words.size() > 1) {
        QWidget* window = widgetNamed(words.value(1));
        w = window ? window->focusWidget() : nullptr;
    }
    say(w ? QStringLiteral("ok %1 in %2").arg(w->objectName(), w->window()->objectName())
          : QStringLiteral("ok none"));
}

void TestControl::tellTexts(const QString&, const QStringList& words)
{
    // Every text a user sees in a window: its title, captions, tips, headers,
    // menu entries and the items of its lists to pick from, one a line.
    QWidget* found = widgetNamed(words.value(1));
    QWidget* window = found ? found->window() : nullptr;
    if (!window) {
        say(QStringLiteral("error no window ") + words.value(1));
        return;
    }
    const auto name = [](const QObject* o) {
        return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                         : o->objectName();
    };
    const auto tell = [](const QString& who, const QString& text) {
        QString shown = text;
        if (Qt::mightBeRichText(shown))
            shown = QTextDocumentFragment::fromHtml(shown).toPlainText();
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        if (!shown.trimmed().isEmpty())
            say(QStringLiteral("text ") + who + u'\t' +
                shown.replace(u'\n', QStringLiteral("\\n")));
    };
    tell(name(window), window->windowTitle());
    const auto widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        const QString who = name(w);
        tell(who, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            tell(who, label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            tell(who, button->text());
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            tell(who, group->title());
        else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && edit->text().isEmpty())
            tell(who, edit->placeholderText());
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w);
                 plain && plain->toPlainText().isEmpty())
            tell(who, plain->placeholderText());
        // The items of word lists; other lists hold data.
        if (auto* combo = qobject_cast<QComboBox*>(w);
            combo && combo->property("wordItems").toBool())
            for (int i = 0; i < combo->count(); ++i)
                tell(who, combo->itemText(i));
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                tell(who, tabs->tabText(i));
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                tell(name(header->parentWidget() ? header->parentWidget() : header),
                     header->model()->headerData(i, header->orientation()).toString());
    }
    // A pop-up's own title is never shown.
    auto* popUp = qobject_cast<QMenu*>(window);
    const auto actions = window->findChildren<QAction*>();
    for (QAction* a : actions)
        if (!a->isSeparator() && !(popUp && a == popUp->menuAction()) &&
            !(a->menu() && a->associatedObjects().isEmpty())) // a pop-up no menu holds
            tell(name(a), a->text());
    say(QStringLiteral("ok texts ") + words.value(1));
}

void TestControl::tellSize(const QString&, const QStringList& words)
{
    QWidget* w = widgetNamed(words.value(1));
    say(w ? QStringLiteral("ok %1x%2").arg(w->width()).arg(w->height())
          : QStringLiteral("error no widget ") + words.value(1));
}

void TestControl::window(const QString&, const QStringList& words)
{
    // The X id of a widget's window and its scale, for a test that looks at it
    // through the window system: "window <name> id".
    QWidget* w = widgetNamed(words.value(1));
    w = w ? w->window() : nullptr;
    if (!w || words.value(2) != u"id") {
        say(QStringLiteral("error no window ") + words.value(1));
        return;
    }
    say(QStringLiteral("ok 0x%1 dpr=%2").arg(w->winId(), 0, 16).arg(w->devicePixelRatioF()));
}

// What a user could not see whole in a window: a control reaching past the
// window's edge, a caption wider than its control, a picture made for a coarser
// screen than the window's. "ok" or "misfit name: why; ...".
void TestControl::checkFit(const QString&, const QStringList& words)
{
    QWidget* top = widgetNamed(words.value(1));
    if (!top) {
        say(QStringLiteral("error no widget ") + words.value(1));
        return;
    }
    top = top->window();
    const qreal dpr = top->devicePixelRatioF();
    QStringList problems;
    const auto name = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                         : w->objectName();
    };
    const auto scrolled = [top](const QWidget* w) {
        for (const QWidget* p = w->parentWidget(); p && p != top; p = p->parentWidget())
            if (qobject_cast<const QAbstractScrollArea*>(p))
                return true;
        return false;
    };
    for (QWidget* w : top->findChildren<QWidget*>()) {
        if (w->window() != top || !w->isVisibleTo(top) || w->width() <= 0 || w->height() <= 0)
            continue; // an open list's popup is a window of its own
        if (!scrolled(w) && !top->rect().contains(QRect(w->mapTo(top, QPoint()), w->size())))
            problems << name(w) + QStringLiteral(": past the window's edge");
        const QFontMetrics fm = w->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (!label->pixmap().isNull() && label->pixmap().devicePixelRatio() < dpr)
                problems << name(w) + QStringLiteral(": picture for a coarser screen");
            const QString text = label->text();
            if (!label->wordWrap() && label->textFormat() != Qt::RichText &&
                !Qt::mightBeRichText(text) && !text.contains(u'\n') &&
                fm.horizontalAdvance(QString(text).remove(u'&')) >
                    label->contentsRect().width() + 1)
                problems << name(w) + QStringLiteral(": caption cut off");
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (!button->icon().isNull() &&
                button->icon().pixmap(button->iconSize(), dpr).devicePixelRatio() < dpr)
                problems << name(w) + QStringLiteral(": icon for a coarser screen");
            const QString text = QString(button->text()).remove(u'&');
            int room = button->width() - (button->icon().isNull() ? 0 : button->iconSize().width());
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
                QStyleOptionButton option;
                option.initFrom(button);
                const bool check = qobject_cast<QCheckBox*>(button);
                room -= button->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                           : QStyle::PM_ExclusiveIndicatorWidth,
                                                     &option, button) +
                        button->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                           : QStyle::PM_RadioButtonLabelSpacing,
                                                     &option, button);
            }
            if (!text.isEmpty() && !text.contains(u'\n') && fm.horizontalAdvance(text) > room + 1)
                problems << name(w) + QStringLiteral(": caption cut off");
        }
    }
    say(problems.isEmpty() ? QStringLiteral("ok")
                           : QStringLiteral("misfit ") + problems.join(u"; "));
}

void TestControl::shot(const QString& line, const QStringList& words)
{
    // A picture of a window as drawn, for looking at it.
    QWidget* w = widgetNamed(words.value(1));
    if (!w || !w->grab().save(words.value(2), "PNG")) {
        say(QStringLiteral("error no shot"));
        return;
    }
    say(QStringLiteral("ok ") + line);
}

void TestControl::closeTool(const QString&, const QStringList&)
{
    say(QStringLiteral("ok close"));
    if (QWidget* w = widgetNamed(QStringLiteral("mainForm")))
        w->close();
}

} // namespace velto
