#include "files.h"

#include "cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <functional>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {

ReadResult readFileBytes(const QString& path, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    if (path.isEmpty())
        return ReadResult::Missing;
    // Opened without blocking (a pipe would wait for a writer) and then asked what
    // it is: only a regular file is read, and never more than its kind may hold.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Unreadable;
    struct stat st {};
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &st) != 0) {
        result = ReadResult::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        result = ReadResult::NotAFile;
    } else if (st.st_size > limit) {
        result = ReadResult::TooLarge;
    } else {
        // One byte more than allowed tells a file that grew past the limit.
        bytes.resize(qsizetype(st.st_size));
        qsizetype done = 0;
        for (;;) {
            // A full buffer grows by at most 4096 bytes and never beyond limit + 1. With limit 10
            // and 4 bytes read it grows to 11: a read of 0 then ends an unchanged file with Ok,
            // while a file that grew past the limit fills all 11 and becomes TooLarge.
            if (done == bytes.size()) {
                if (done > limit)
                    break;
                bytes.resize(std::min<qsizetype>(qsizetype(limit) + 1, done + 4096));
            }
            const ssize_t n = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                result = ReadResult::Unreadable;
                break;
            }
            if (n == 0)
                break;
            done += n;
        }
        bytes.resize(done);
        if (result == ReadResult::Ok && done > limit)
            result = ReadResult::TooLarge;
    }
    ::close(fd);
    // Data is handed out only with Ok; a read that broke off halfway leaves bytes empty, not
    // partly filled.
    if (result != ReadResult::Ok)
        bytes.clear();
    return result;
}

QString readFailureText(ReadResult result, const QString& path)
{
    switch (result) {
    case ReadResult::Ok:
        return {};
    case ReadResult::Missing:
        return QStringLiteral("The file is missing: ") + path;
    case ReadResult::NotAFile:
        return QStringLiteral("This is not a regular file: ") + path;
    case ReadResult::TooLarge:
        return QStringLiteral("The file is larger than a file of its kind can be: ") + path;
    case ReadResult::Unreadable:
        break;
    }
    return QStringLiteral("The file cannot be read: ") + path;
}

bool WatchedFile::refresh()
{
    // The state is taken before the content is read, so a write between the two can still show as
    // a difference at the next refresh.
    struct stat st {};
    const bool there = ::stat(QFile::encodeName(m_path).constData(), &st) == 0;
    const qint64 mtime = there ? qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec : -1;
    // m_seen lets the first call through, as the initial m_size of -1 already looks like a missing
    // file. Later, a file that is still missing matches on -1 alone.
    if (m_seen && (there ? (quint64(st.st_dev) == m_device && quint64(st.st_ino) == m_inode &&
                            qint64(st.st_size) == m_size && mtime == m_mtimeNs)
                         : m_size == -1))
        return false;
    m_seen = true;
    ++m_generation;
    m_device = there ? quint64(st.st_dev) : 0;
    m_inode = there ? quint64(st.st_ino) : 0;
    m_size = there ? qint64(st.st_size) : -1;
    m_mtimeNs = mtime;
    QByteArray bytes;
    const ReadResult read = there ? readFileBytes(m_path, m_limit, bytes) : ReadResult::Missing;
    m_tooLarge = read == ReadResult::TooLarge;
    // After a failed read bytes is empty, so a file that vanished or grew too large turns the text
    // empty, which counts as a change only if there was text before.
    QString text = cp1252::decode(bytes);
    if (text == m_text)
        return false;
    m_text = std::move(text);
    return true;
}

QString readTextFile(const QString& path, qint64 limit)
{
    QByteArray bytes;
    if (readFileBytes(path, limit, bytes) != ReadResult::Ok)
        return {};
    return cp1252::decode(bytes);
}

namespace {
std::function<void(const QString&)>& refusalReporter()
{
    static std::function<void(const QString&)> report;
    return report;
}

QString& guardedFolder()
{
    static QString folder; // absolute, clean
    return folder;
}

// Within the guarded folder, the folder a file is written in must lie in it
// too: a planted link in place of "Logs" would lead the write elsewhere.
bool folderLeadsOut(const QFileInfo& info)
{
    const QString root = guardedFolder();
    if (root.isEmpty())
        return false;
    const QString folder = QDir::cleanPath(info.absolutePath());
    if (folder != root && !folder.startsWith(root + u'/'))
        return false;
    const QString realRoot = QFileInfo(root).canonicalFilePath();
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    if (realRoot.isEmpty() || realFolder.isEmpty())
        return false; // not there (yet): the write fails by itself
    return realFolder != realRoot && !realFolder.startsWith(realRoot + u'/');
}

// A link in place of one of our files that leads out of its folder: a write
// through it would land wherever whoever planted it chose. Said, and refused.
void reportRefusal(const QString& line)
{
    static bool reporting = false; // the report itself may go to such a file
    if (refusalReporter() && !reporting) {
        reporting = true;
        refusalReporter()(line);
        reporting = false;
    }
}

bool refusedLink(const QString& path)
{
    const QFileInfo info(path);
    if (folderLeadsOut(info)) {
        reportRefusal(QStringLiteral("Not written: its folder leads out of the data folder: ") +
                      path);
        return true;
    }
    if (!info.isSymLink() || isFileInFolder(info.absolutePath(), info.fileName()))
        return false;
    reportRefusal(QStringLiteral("Not written: a link that leads out of its folder stands at ") +
                  path);
    return true;
}
} // namespace

void setWriteRefusalReporter(std::function<void(const QString&)> report)
{
    refusalReporter() = std::move(report);
}

void setGuardedFolder(const QString& folder)
{
    guardedFolder() =
        folder.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    if (refusedLink(path))
        return false;
    // Only a regular file is replaced: never a folder, a pipe or a device (a link
    // to one included), and never through a link that leads nowhere yet.
    const QFileInfo info(path);
    if (path.isEmpty() || (info.exists() && !info.isFile()) || (info.isSymLink() && !info.exists()))
        return false;
    QSaveFile f(path);
    // Unbuffered: a buffered write reports every byte as written, and a full disk
    // or a size limit would then show only at commit, after the old file is gone.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != bytes.size() || f.error() != QFileDevice::NoError) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeTextFile(const QString& path, QStringView text)
{
    QByteArray bytes = cp1252::encode(text);
    bytes += "\r\n";
    return writeFileBytes(path, bytes);
}

bool appendTextLine(const QString& path, QStringView line)
{
    if (refusedLink(path))
        return false;
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() && !writeTextFile(path, u""))
        return false;
    // Without blocking, and only to a regular file: a pipe in the log's place must
    // not hold up the tool.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    QByteArray bytes = cp1252::encode(line);
    bytes += "\r\n";
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    ::close(fd);
    return ok;
}

bool appendWholeLine(const QString& path, QStringView line)
{
    if (refusedLink(path))
        return false;
    // A new file starts empty: its first line is the one appended.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink() &&
        !writeFileBytes(path, QByteArray()))
        return false;
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    const off_t before = st.st_size;
    QByteArray bytes = cp1252::encode(line) + "\r\n";
    char last = '\n';
    if (ok && before > 0 && ::pread(fd, &last, 1, before - 1) == 1 && last != '\n')
        bytes.prepend("\r\n");
    qsizetype done = 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    if (!ok && done > 0) {
        // Nothing of a torn line stays.
        [[maybe_unused]] const int undone = ::ftruncate(fd, before);
    }
    ::close(fd);
    return ok;
}

QString base64Encode(QStringView text)
{
    // Characters outside the code page are encoded as "?". The euro sign is the single byte 0x80
    // and gives "gA==".
    return QString::fromLatin1(cp1252::encode(text).toBase64());
}

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

bool folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool deleteFile(const QString& path)
{
    const QFileInfo info(path);
    // A link that leads nowhere passes this test and is removed below; a link to a folder counts
    // as a folder and stays.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir())
        return false;
    return QFile::remove(path);
}

bool isFileInFolder(const QString& folder, const QString& name)
{
    const QFileInfo info(folder + u'/' + name);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile())
        return false;
    // Both sides have their links resolved, so folder may itself be a link. A name in /a that
    // links to /b/x compares /b with /a and is refused; a target in a subfolder is refused too.
    const QString target = QFileInfo(info.canonicalFilePath()).absolutePath();
    return !target.isEmpty() && target == QFileInfo(folder).canonicalFilePath();
}

bool canReplaceFile(const QString& path, QString* reason)
{
    const auto refuse = [&](const QString& why) {
        if (reason)
            *reason = why + QStringLiteral(": ") + path;
        return false;
    };
    const QFileInfo info(path);
    const QFileInfo folder(info.absolutePath());
    // Required for an existing file too, since a replacement is first written as a new file beside
    // it.
    if (!folder.isDir() || !folder.isWritable())
        return refuse(QStringLiteral("The folder cannot be written"));
    if (info.exists() || info.isSymLink()) {
        if (!info.isFile())
            return refuse(QStringLiteral("This is not a file"));
        if (!info.isWritable())
            return refuse(QStringLiteral("The file cannot be written"));
        return true;
    }
    // The name itself: made and taken away again.
    QFile probe(path);
    // NewOnly fails if the name has appeared meanwhile, so the remove below takes away only a file
    // made here.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return refuse(QStringLiteral("The file cannot be made (") + probe.errorString() +
                      QStringLiteral(")"));
    probe.close();
    probe.remove();
    return true;
}

bool isPlainFileName(const QString& name)
{
    // ".." is refused anywhere in the name, so "a..b" fails, while a single leading dot as in
    // ".conf" passes.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QStringLiteral("..")) && !name.contains(QChar(0)) && name != u"." &&
           !name.startsWith(u'~');
}

} // namespace velto
