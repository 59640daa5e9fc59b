/*
 * Turns the command name in a frame into a call on a hook, a dialog or a started program. The
 * dispatcher keeps references to the platform and prompter, so both must outlive it, while the
 * hooks and the clear command are its own copies. Each hook may be left empty and is tested before
 * its call.
 */
#include "dispatcher.h"

#include "frames.h"
#include "platform/platform.h"
#include "platform/prompter.h"

#include <QProcess>

namespace velto {

CommandDispatcher::CommandDispatcher(Platform& platform, Prompter& prompter, QString clearCommand,
                                     DispatcherHooks hooks)
    : m_platform(platform), m_prompter(prompter), m_clearCommand(std::move(clearCommand)),
      m_hooks(std::move(hooks))
{}

void CommandDispatcher::dispatchCommandFrame(const QString& text)
{
    const QString command = frameCommand(text);
    if (command == u"initializeBrowser") {
        if (m_hooks.initializeBrowser)
            m_hooks.initializeBrowser();
    } else if (command == u"terminateBrowserProcess") {
        if (m_hooks.terminateBrowserProcess)
            m_hooks.terminateBrowserProcess();
    } else if (command == u"gameClientNotSupported") {
        if (m_hooks.clientNotSupported)
            m_hooks.clientNotSupported();
        // The dialog waits for the user; an engine that says it again meanwhile
        // adds no second one.
        if (m_clientDialogOpen)
            return;
        // Set before the dialog call and cleared after it: a repeat that arrives meanwhile still
        // reaches clientNotSupported, then returns above.
        m_clientDialogOpen = true;
        m_prompter.errorDialog(m_hooks.clientUpdateTitle ? m_hooks.clientUpdateTitle() : QString(),
                               m_hooks.clientUpdateText ? m_hooks.clientUpdateText() : QString());
        m_clientDialogOpen = false;
    } else if (command == u"CleanCache") {
        cleanCache();
    }
}

void CommandDispatcher::cleanCache()
{
    // Run as a program with its arguments, never through a shell.
    QStringList parts = QProcess::splitCommand(m_clearCommand);
    if (parts.isEmpty()) {
        if (m_hooks.log)
            m_hooks.log(QStringLiteral("CleanCache: no clear-browsing-data command is configured"));
        return;
    }
    // Leaves only the arguments in parts: tool "a b" -x starts tool with the two arguments a b and
    // -x.
    const QString program = parts.takeFirst();
    if (!m_platform.startDetached(program, parts) && m_hooks.log)
        m_hooks.log(QStringLiteral("CleanCache: could not start ") + program);
}

} // namespace velto
