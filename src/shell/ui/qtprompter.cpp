#include "qtprompter.h"

#include "l10n/translations.h"

#include "errordialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>

namespace velto {

namespace {

QMessageBox::Icon boxIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons boxButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::SaveDiscardCancel:
    case MsgButtons::SaveDiscardShowCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MsgAnswer answerOf(int button, MsgButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return MsgAnswer::Ok;
    case QMessageBox::Yes:
    case QMessageBox::Save:
        return MsgAnswer::Yes;
    case QMessageBox::Discard:
        return MsgAnswer::No;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    default:
        break;
    }
    // Closed some other way: the box's own way out.
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    default:
        return MsgAnswer::Cancel;
    }
}

// A long path has no blank to wrap at: it may break after a folder separator, or
// anywhere in a run that is still too long, so the box stays on the screen.
QString breakable(const QString& text)
{
    constexpr int kLongRun = 40;
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out += c;
        run = c.isSpace() ? 0 : run + 1;
        if (run >= kLongRun || (run > 1 && (c == u'/' || c == u'\\'))) {
            out += QChar(0x200B);
            run = 0;
        }
    }
    return out;
}

} // namespace

QWidget* QtPrompter::parentWindow() const
{
    // Over the window the user works in, so a box never hides behind it.
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active;
    return m_owner;
}

MsgAnswer QtPrompter::message(const QString& text, MsgIcon icon, const QString& title,
                              MsgButtons buttons)
{
    // A box that only tells, said again while the same one waits for the user,
    // adds no second one.
    const QString kind = title + u'\n' + text;
    if (buttons == MsgButtons::Ok && m_openErrors.contains(kind))
        return MsgAnswer::Ok;
    if (buttons == MsgButtons::Ok)
        m_openErrors.insert(kind);
    const auto done = qScopeGuard([this, kind, buttons] {
        if (buttons == MsgButtons::Ok)
            m_openErrors.remove(kind);
    });
    // In the user's language; what the code keeps (and logs) stays English.
    QMessageBox box(boxIcon(icon), uiText(title), breakable(uiText(text)), boxButtons(buttons),
                    parentWindow());
    box.setTextFormat(Qt::PlainText);
    // The first button is the default, as the system's message boxes have it.
    box.setDefaultButton(
        buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? QMessageBox::Ok
        : buttons == MsgButtons::SaveDiscardCancel || buttons == MsgButtons::SaveDiscardShowCancel
            ? QMessageBox::Save
            : QMessageBox::Yes);
    QPushButton* show = nullptr;
    if (buttons == MsgButtons::SaveDiscardShowCancel) {
        show = box.addButton(uiText(u"Show changes"), QMessageBox::ActionRole);
        show->setObjectName(QStringLiteral("cmd_boxShowChanges"));
    }
    const int button = box.exec();
    if (show && box.clickedButton() == show)
        return MsgAnswer::Show;
    return answerOf(button, buttons);
}

std::optional<QString> QtPrompter::input(const QString& prompt, const QString& title,
                                         const QString& initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), uiText(title), uiText(prompt),
                                               QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void QtPrompter::errorDialog(const QString& title, const QString& description)
{
    // One dialog of a kind at a time: what a peer says in a loop while one
    // waits for the user adds no second one.
    const QString kind = title + u'\n' + description;
    if (m_openErrors.contains(kind))
        return;
    // Told before the dialog waits for the user.
    if (errorShown)
        errorShown(title, description);
    m_openErrors.insert(kind);
    ErrorDialog::showModal(parentWindow(), uiText(title), uiText(description));
    m_openErrors.remove(kind);
}

} // namespace velto
