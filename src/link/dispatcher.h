#pragma once
// Acts on the four commands the engine may send on the client link.

#include <QString>
#include <functional>

namespace velto {

class Platform;
class Prompter;

struct DispatcherHooks {
    std::function<void()> initializeBrowser;       // start the bot browser
    std::function<void()> terminateBrowserProcess; // stop it
    std::function<QString()> clientUpdateTitle;    // translated texts of the
    std::function<QString()> clientUpdateText;     // unsupported-client dialog
    std::function<void(const QString&)> log;       // a line in the bot log
    std::function<void()> clientNotSupported;      // told before its dialog shows
};

class CommandDispatcher {
public:
    // clearCommand: the configured command that clears the system's browsing data
    // (program and arguments); empty to do nothing.
    CommandDispatcher(Platform& platform, Prompter& prompter, QString clearCommand,
                      DispatcherHooks hooks);

    void dispatchCommandFrame(const QString& text);
    void cleanCache();

private:
    Platform& m_platform;
    Prompter& m_prompter;
    QString m_clearCommand;
    DispatcherHooks m_hooks;
    bool m_clientDialogOpen = false; // one such dialog at a time
};

} // namespace velto
