#pragma once
// What the tool needs of the operating system: processes, other programs'
// windows, the desktop, special folders, the locale and the network state.

#include "peers.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace velto {

// Special folder numbers as the tool names them.
enum class SpecialFolder { Documents = 5, RoamingAppData = 26, LocalAppData = 28 };

class Platform {
public:
    virtual ~Platform() = default;

    // Starts a companion, which ends with the tool; its process id, or 0 when it
    // could not start.
    virtual qint64 startProgram(const QString& program, const QStringList& arguments,
                                bool minimised) = 0;
    // Why the last startProgram gave 0, in the system's words.
    virtual QString lastStartError() const { return {}; }
    // Starts one of the user's programs, which outlives the tool and is never
    // ended by it; false when it could not start.
    virtual bool startDetached(const QString& program, const QStringList& arguments)
    {
        return startProgram(program, arguments, true) != 0;
    }
    // Ends a process by force. Refuses ids of 0 or less.
    virtual bool killProcess(qint64 pid) = 0;
    virtual bool processRunning(qint64 pid) = 0;
    // Reaps the programs we started that have ended, so none is left a zombie;
    // the ids of those now wholly gone (a launcher whose browser still runs is
    // not gone). Their ids are no longer ours to end.
    virtual QList<qint64> reapEnded() { return {}; }
    virtual qint64 currentProcessId() = 0;

    // Top-level window of another program, found by its exact title.
    virtual std::optional<QRect> findWindow(const QString& title) = 0;
    virtual bool moveWindow(const QString& title, const QPoint& topLeft) = 0;
    // The frame of one of our windows in the window system's own pixels (the
    // ones findWindow and moveWindow speak), by its native id.
    virtual std::optional<QRect> windowFrame(quintptr /*window*/) { return std::nullopt; }
    // What the window manager calls itself; empty when none is known.
    virtual QString windowManagerName() { return {}; }
    // Minimises the window with this title, or shows it again; false where the
    // desktop cannot be asked.
    virtual bool minimiseWindow(const QString& /*title*/, bool /*minimised*/) { return false; }
    // Reports every map, move and resize of the window with this title through
    // changed; its end too, after which windowWatched() is false. False while no
    // such window is there (the caller looks again later). One window at a time.
    virtual bool watchWindow(const QString& title, std::function<void()> changed) = 0;
    virtual void unwatchWindow() = 0;
    virtual bool windowWatched() const = 0;

    virtual bool openUrl(const QUrl& url) = 0;
    // The folder path with a trailing "/".
    virtual QString specialFolder(SpecialFolder folder) = 0;
    // The locale's language name with its territory, e.g. "Español (España)".
    virtual QString localeLanguageName() = 0;
    // Some non-loopback interface is up and running.
    virtual bool networkUp() = 0;
    // Companion components this platform needs, as paths under the roaming
    // application data folder. Empty where the companions need none.
    virtual QStringList requiredComponents() = 0;
    // A notice on the desktop (the freedesktop notification service); false when
    // the desktop offers none. Never waits for the desktop.
    virtual bool notify(const QString& /*title*/, const QString& /*text*/) { return false; }
    // Starts finding out, without waiting, whether the desktop offers notices,
    // so that the first notice already knows.
    virtual void prepareNotices() {}
    // Full path of a program found on PATH, or empty.
    virtual QString findProgram(const QString& name) = 0;

    // Whether pid is ancestor itself or one of its descendants (a browser that a
    // launcher we started forked).
    virtual bool descendsFrom(qint64 pid, qint64 ancestor) = 0;
    // Counts pid, a descendant of the companion ancestor (the real browser a
    // launcher forked), as part of that companion: stopping the companion ends it
    // too, even when it left the companion's group, and so does the next start
    // after a crash. Ignored unless pid descends from a companion we started.
    virtual void adoptDescendant(qint64 /*pid*/, qint64 /*ancestor*/) {}
    // Keeps the record of the programs we start in this file, and first ends what
    // a run that crashed left running: exactly the processes the file names that
    // run one of the companion programs and still match in id, start time and
    // program; asked to end (SIGTERM) first, by force after a grace. Nothing on
    // platforms without it.
    virtual void keepStartedRecord(const QString& /*file*/, const QStringList& /*companions*/) {}
    // Who holds the other end of our connected socket from local to remote, and
    // whether it is open in one of the companions (processes we started, or a
    // descendant we counted as part of one) or their descendants. An id that is no
    // longer a companion of ours counts for nothing. By default it cannot tell.
    virtual PeerVerdict peerOf(const TcpEnd& /*local*/, const TcpEnd& /*remote*/,
                               const QList<qint64>& /*companions*/)
    {
        return {};
    }
};

} // namespace velto
