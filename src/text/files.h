#pragma once
// Whole-file text I/O in Windows-1252 with CR LF line ends, and Base64.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>

namespace velto {

// Size limits by the kind of file: what is larger is no file of that kind.
inline constexpr qint64 kMaxTextFileSize = qint64(64) * 1024 * 1024; // profiles and the rest
inline constexpr qint64 kMaxSmallFileSize = qint64(1024) * 1024; // records, pid and choice files
inline constexpr qint64 kMaxStatisticsFileSize = qint64(16) * 1024 * 1024;

enum class ReadResult { Ok, Missing, NotAFile, TooLarge, Unreadable };
// The whole file's bytes, read only from a regular file (a pipe, a device or a
// folder is never opened for long, nor read) and only up to limit bytes.
ReadResult readFileBytes(const QString& path, qint64 limit, QByteArray& bytes);
// Why a read failed, with the path, for a message.
QString readFailureText(ReadResult result, const QString& path);
// The whole file as text; empty on any failure (missing, a folder, a special
// file, larger than the limit, unreadable).
QString readTextFile(const QString& path, qint64 limit = kMaxTextFileSize);
// Replaces the file with text + CR LF, atomically: the old file stays whole until
// the new one is complete. False on any failure.
bool writeTextFile(const QString& path, QStringView text);
// Appends line + CR LF to a regular file; a new file begins with one empty line.
// False when not every byte reached it.
bool appendTextLine(const QString& path, QStringView line);
// The same, all or nothing: a line that cannot be written whole is taken back,
// so the file never ends in a torn line of ours. After a torn line of someone
// else's, ours starts on a line of its own.
bool appendWholeLine(const QString& path, QStringView line);
// Replaces the file with exactly these bytes, atomically.
bool writeFileBytes(const QString& path, const QByteArray& bytes);
// Every writer above refuses a link in the file's place that leads out of its
// folder; report (the tool's log) is told of each refusal.
void setWriteRefusalReporter(std::function<void(const QString&)> report);
// Writes to a file below folder (the data folder) are refused as well when the
// folder they would land in leads out of it (a link in place of a subfolder).
void setGuardedFolder(const QString& folder);

// A file that another program rewrites, read again only when it changed (another
// file in its place, another size or time), and only up to its kind's limit.
class WatchedFile {
public:
    WatchedFile(QString path, qint64 limit) : m_path(std::move(path)), m_limit(limit) {}
    // Reads the file if it changed; true when its text changed. A file over the
    // limit reads as empty, and tooLarge() turns true until it is small again.
    bool refresh();
    const QString& text() const { return m_text; }
    bool tooLarge() const { return m_tooLarge; }
    const QString& path() const { return m_path; }
    // Counts the writes seen: moves whenever the file on disk was replaced or
    // touched since the last refresh, whether its text changed or not.
    quint64 generation() const { return m_generation; }

private:
    QString m_path;
    qint64 m_limit;
    quint64 m_generation = 0;
    QString m_text;
    bool m_tooLarge = false;
    bool m_seen = false;
    // What the file was when last read: device, inode, size, change time in ns.
    quint64 m_device = 0, m_inode = 0;
    qint64 m_size = -1, m_mtimeNs = -1;
};

// Standard Base64 of the text's Windows-1252 bytes.
QString base64Encode(QStringView text);

// True for an existing plain file under exactly this path (hidden ones and folders
// are not found).
bool fileExists(const QString& path);
bool folderExists(const QString& path);
// Deletes a file if it is there; true when no file is left.
bool deleteFile(const QString& path);

// The name in the folder is a regular file that lies in that folder, or nothing
// yet; a link that leads out of the folder, a folder or a special file is not.
bool isFileInFolder(const QString& folder, const QString& name);
// Whether a whole-file write to path can succeed, as far as can be told without
// writing: the folder takes new files, the name is one the file system takes,
// and what stands there now is a writable regular file. reason (if given) gets
// the cause of a refusal.
bool canReplaceFile(const QString& path, QString* reason = nullptr);

// A name from outside (a listing, a file, a prompt) that may become a file name in a
// folder of ours: not empty, no "/" or "\\", no "..", no NUL, not "." and no "~" start.
bool isPlainFileName(const QString& name);

} // namespace velto
