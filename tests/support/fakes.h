#pragma once
// Fakes of the edges for tests: scripted answers, a hand-driven clock, a platform
// that records what it was asked, canned web answers.

#include "platform/clock.h"
#include "platform/httpclient.h"
#include "platform/platform.h"
#include "platform/prompter.h"

#include <QHash>
#include <QList>
#include <QQueue>

namespace velto::test {

class FakePrompter final : public Prompter {
public:
    struct Shown {
        QString kind; // "message", "input" or "error"
        QString text;
        QString title;
        MsgIcon icon = MsgIcon::None;
        MsgButtons buttons = MsgButtons::Ok;
    };
    QList<Shown> shown;
    QQueue<MsgAnswer> answers;             // next answers to questions
    QQueue<std::optional<QString>> inputs; // next answers to input boxes

    MsgAnswer message(const QString& text, MsgIcon icon, const QString& title,
                      MsgButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& initial) override;
    void errorDialog(const QString& title, const QString& description) override;
    QStringList texts() const;
};

class FakeClock final : public Clock {
public:
    quint32 ticks = 0;
    QDateTime time = QDateTime(QDate(2026, 3, 7), QTime(12, 0, 0));
    quint32 tick() const override { return ticks; }
    QDateTime now() const override { return time; }
    // Moves both clocks by the same span: advance(1500) adds 1500 to ticks and 1.5 seconds to
    // time. Setting one member by hand leaves the other where it was.
    void advance(quint32 ms)
    {
        // Wraps around after 4294967295 while time runs on. From 4294967000, advancing by 500
        // gives 204, which lets a test cross the wrap.
        ticks += ms;
        time = time.addMSecs(ms);
    }
};

class FakePlatform final : public Platform {
public:
    struct Started {
        QString program;
        QStringList arguments;
    };
    QList<Started> started;
    QList<qint64> killed;
    QList<QUrl> opened;
    QHash<QString, QRect> windows;
    QList<QPair<QString, QPoint>> moves;
    // Both the next pid to give out and the upper limit for processRunning(); raising it makes
    // every lower positive pid that was not killed count as running.
    qint64 nextPid = 1000;
    bool startFails = false;
    bool network = true;
    QString language = QStringLiteral("English (United States)");
    QStringList components;
    QString folderRoot;
    QHash<QString, QString> programs;

    qint64 startProgram(const QString& program, const QStringList& arguments, bool) override;
    bool killProcess(qint64 pid) override;
    bool processRunning(qint64 pid) override;
    qint64 currentProcessId() override { return 4242; }
    std::optional<QRect> findWindow(const QString& title) override;
    bool moveWindow(const QString& title, const QPoint& topLeft) override;
    // A watched window of windows; windowChanged() plays an event of it.
    QString watched;
    std::function<void()> watchCallback;
    int lookUps = 0;
    bool watchWindow(const QString& title, std::function<void()> changed) override;
    void unwatchWindow() override { watched.clear(); }
    bool windowWatched() const override { return !watched.isEmpty(); }
    void windowChanged()
    {
        if (watchCallback)
            watchCallback();
    }
    bool openUrl(const QUrl& url) override;
    QString specialFolder(SpecialFolder folder) override;
    QString localeLanguageName() override { return language; }
    bool networkUp() override { return network; }
    QStringList requiredComponents() override { return components; }
    QString findProgram(const QString& name) override { return programs.value(name); }
    // child pid -> parent pid
    QHash<qint64, qint64> parents;
    bool descendsFrom(qint64 pid, qint64 ancestor) override
    {
        for (int depth = 0; pid > 0 && depth < 64; ++depth) {
            if (pid == ancestor)
                return true;
            pid = parents.value(pid);
        }
        return false;
    }
    // adopted pid -> its companion
    QHash<qint64, qint64> adopted;
    void adoptDescendant(qint64 pid, qint64 ancestor) override
    {
        if (pid != ancestor && descendsFrom(pid, ancestor))
            adopted.insert(pid, ancestor);
    }
    // Who holds the other end of a link: the companions asked about, unless
    // peerAnswer says otherwise (the test's own sockets stand in for them).
    struct PeerAsk {
        TcpEnd local;
        TcpEnd remote;
        QList<qint64> companions;
    };
    QList<PeerAsk> peerAsks;
    std::function<PeerVerdict(const QList<qint64>& companions)> peerAnswer;
    PeerVerdict peerOf(const TcpEnd& local, const TcpEnd& remote,
                       const QList<qint64>& companions) override;
};

class FakeHttpClient final : public HttpClient {
public:
    // Keyed by the URL without its query; a missing key fails the request.
    QHash<QString, QByteArray> answers;
    // get() appends to requests and headers together, so the same index in both belongs to one
    // request. The URLs here keep their query, unlike the keys of answers.
    QList<QUrl> requests;
    QList<HttpHeaders> headers;

    HttpResult get(const QUrl& url, const HttpHeaders& headers) override;
    HttpResult download(const QUrl& url, const QString& path) override;
    // Answered as the two above, with done called from the event loop.
    void getLater(const QUrl& url, const HttpHeaders& headers, HttpDone done) override;
    void downloadLater(const QUrl& url, const QString& path, HttpDone done) override;
};

} // namespace velto::test
