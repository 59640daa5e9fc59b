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
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(bytes) != bytes.size()) {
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

bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') &&
           !name.contains(QStringLiteral("..")) && !name.contains(QChar(0)) && name != u"." &&
           !name.startsWith(u'~');
}

} // namespace velto
