#include "testcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace velto {

namespace {
void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fflush(stdout);
}

QWidget* widgetNamed(const QString& name)
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops) {
        if (top->objectName() == name)
            return top;
        if (auto* w = top->findChild<QWidget*>(name))
            return w;
    }
    return nullptr;
}

void press(QWidget* w, Qt::MouseButton button, QPoint at)
{
    const QPointF local(at);
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent down(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}
} // namespace

bool TestControl::enabled()
{
    return qEnvironmentVariableIsSet("VELTO_TEST_CONTROL");
}

TestControl::TestControl(std::function<QString()> state, QObject* parent)
    : QObject(parent), m_state(std::move(state))
{
    m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TestControl::readCommands);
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
    const QString verb = words.value(0);
    if (verb == u"state") {
        say(QStringLiteral("state ") + m_state());
    } else if (verb == u"click" || verb == u"rightclick" || verb == u"clickat") {
        QWidget* w = widgetNamed(words.value(1));
        if (!w) {
            say(QStringLiteral("error no widget ") + words.value(1));
            return;
        }
        QPoint at = w->rect().center();
        if (verb == u"clickat")
            at = QPoint(words.value(2).toInt(), words.value(3).toInt());
        say(QStringLiteral("ok ") + line); // before: the click may open a modal box
        press(w, verb == u"rightclick" ? Qt::RightButton : Qt::LeftButton, at);
    } else if (verb == u"accept") {
        // The open modal box answers with its default button.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            say(QStringLiteral("error no box"));
            return;
        }
        say(QStringLiteral("ok box ") + box->text());
        if (QAbstractButton* b = box->defaultButton())
            b->click();
        else
            box->accept();
    } else if (verb == u"close") {
        say(QStringLiteral("ok close"));
        if (QWidget* w = widgetNamed(QStringLiteral("mainForm")))
            w->close();
    } else {
        say(QStringLiteral("error unknown ") + verb);
    }
}

} // namespace velto
