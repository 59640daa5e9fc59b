/*
 * Calls made through the fakes land in public lists, and results come from fields the test fills
 * beforehand, so a test sets up, runs the code, then reads the lists. The prompter takes queued
 * replies first and falls back to fixed ones. The platform keeps its windows and pids consistent
 * between calls, so a moved window is found at its new place. In the web client the three other
 * requests all end in get, which does the recording.
 */
#include "fakes.h"

#include <QFile>
#include <QSaveFile>
#include <QTimer>

namespace velto::test {

MsgAnswer FakePrompter::message(const QString& text, MsgIcon icon, const QString& title,
                                MsgButtons buttons)
{
    // Recorded before the reply is chosen, so a question without a queued answer still shows up in
    // the list.
    shown.append({QStringLiteral("message"), text, title, icon, buttons});
    if (!answers.isEmpty())
        return answers.dequeue();
    // With an empty queue a plain notice gets Ok and every other button set gets No.
    return buttons == MsgButtons::Ok ? MsgAnswer::Ok : MsgAnswer::No;
}

std::optional<QString> FakePrompter::input(const QString& prompt, const QString& title,
                                           const QString&)
{
    shown.append({QStringLiteral("input"), prompt, title, MsgIcon::None, MsgButtons::OkCancel});
    if (!inputs.isEmpty())
        return inputs.dequeue();
    return std::nullopt;
}

void FakePrompter::errorDialog(const QString& title, const QString& description)
{
    shown.append({QStringLiteral("error"), description, title, MsgIcon::None, MsgButtons::Ok});
}

QStringList FakePrompter::texts() const
{
    QStringList out;
    for (const Shown& s : shown)
        out.append(s.text);
    return out;
}

qint64 FakePlatform::startProgram(const QString& program, const QStringList& arguments, bool)
{
    // A failed start is not recorded and uses up no pid.
    if (startFails)
        return 0;
    started.append({program, arguments});
    return nextPid++;
}

bool FakePlatform::killProcess(qint64 pid)
{
    if (pid <= 0)
        return false;
    killed.append(pid);
    return true;
}

// Any positive pid below nextPid counts as running until killed: with nextPid at 1000, pid 7 does
// too.
bool FakePlatform::processRunning(qint64 pid)
{
    // What we started, and the processes the test says exist.
    return pid > 0 && (pid < nextPid || parents.contains(pid)) && !killed.contains(pid);
}

PeerVerdict FakePlatform::peerOf(const TcpEnd& local, const TcpEnd& remote,
                                 const QList<qint64>& companions)
{
    peerAsks.append({local, remote, companions});
    if (peerAnswer)
        return peerAnswer(companions);
    return {.found = true, .uid = currentUserId(), .heldByTree = true, .certain = true};
}

std::optional<QRect> FakePlatform::findWindow(const QString& title)
{
    if (!windows.contains(title))
        return std::nullopt;
    return windows.value(title);
}

bool FakePlatform::watchWindow(const QString& title, std::function<void()> changed)
{
    // Counted before the lookup, so failed attempts show as well; a failure leaves an earlier
    // watch in place.
    ++lookUps;
    if (!windows.contains(title))
        return false;
    watched = title;
    watchCallback = std::move(changed);
    return true;
}

bool FakePlatform::moveWindow(const QString& title, const QPoint& topLeft)
{
    if (!windows.contains(title))
        return false;
    moves.append({title, topLeft});
    windows[title].moveTopLeft(topLeft);
    return true;
}

bool FakePlatform::openUrl(const QUrl& url)
{
    opened.append(url);
    return true;
}

QString FakePlatform::specialFolder(SpecialFolder folder)
{
    // No separator goes between root and number: root "/tmp/x/" and value 2 give "/tmp/x/2/".
    return folderRoot + QString::number(int(folder)) + u'/';
}

HttpResult FakeHttpClient::get(const QUrl& url, const HttpHeaders& h)
{
    requests.append(url);
    headers.append(h);
    const QString key = url.toString(QUrl::RemoveQuery);
    if (!answers.contains(key))
        return {false, {}, QStringLiteral("Host not found")};
    return {true, answers.value(key), {}};
}

HttpResult FakeHttpClient::download(const QUrl& url, const QString& path)
{
    // Going through get adds an empty headers entry, which keeps requests and headers the same
    // length.
    HttpResult r = get(url, {});
    if (!r.ok)
        return r;
    QSaveFile f(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as
    // it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(r.body) != r.body.size() || !f.commit())
        return {false, {}, QStringLiteral("Cannot write ") + path};
    return r;
}

void FakeHttpClient::getLater(const QUrl& url, const HttpHeaders& h, HttpDone done)
{
    // The capture runs get at once; only done waits for the event loop. Answers changed after this
    // call don't affect it.
    QTimer::singleShot(0, [done = std::move(done), r = get(url, h)] { done(r); });
}

void FakeHttpClient::downloadLater(const QUrl& url, const QString& path, HttpDone done)
{
    QTimer::singleShot(0, [done = std::move(done), r = download(url, path)] { done(r); });
}

} // namespace velto::test
