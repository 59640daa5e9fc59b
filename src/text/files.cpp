#include "files.h"

#include "cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velto {

namespace {
// The tool's files are small; anything larger is not one of them.
constexpr qint64 kMaxTextFileSize = qint64(256) * 1024 * 1024;
} // namespace

QString readTextFile(const QString& path)
{
    // Only plain files: a pipe or a device would block or never end.
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = f.size();
    if (size < 0 || size > kMaxTextFileSize)
        return {};
    const QByteArray bytes = f.read(size);
    if (f.error() != QFileDevice::NoError)
        return {};
    return cp1252::decode(bytes);
}

bool writeFileBytes(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty() || QFileInfo(path).isDir())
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

void appendTextLine(const QString& path, QStringView line)
{
    if (!QFileInfo::exists(path) && !writeTextFile(path, u""))
        return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes = cp1252::encode(line);
    bytes += "\r\n";
    f.write(bytes);
}

QString base64Encode(QStringView text)
{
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
    if (!probe.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return refuse(QStringLiteral("The file cannot be made (") + probe.errorString() +
                      QStringLiteral(")"));
    probe.close();
    probe.remove();
    return true;
}

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QStringLiteral("..")) && !name.contains(QChar(0)) && name != u"." &&
           !name.startsWith(u'~');
}

} // namespace velto
