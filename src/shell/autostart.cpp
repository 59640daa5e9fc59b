#include "autostart.h"

#include "text/files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

const QString kEntryFileName = u"velto-tool.desktop"_s;
const QString kEntryProgramName = u"velto-tool"_s;

// A path the entry can carry: the desktop reads it back exactly only without
// control characters, and a login starts in no known folder.
bool carriable(const QString& path)
{
    if (!path.startsWith(u'/') || !QStringView(path).isValidUtf16())
        return false;
    for (QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// Plain words need no quotes; anything else is quoted, which is always allowed.
bool needsQuotes(const QString& argument)
{
    if (argument.isEmpty())
        return true;
    for (QChar c : argument) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                           (u >= '0' && u <= '9') || QStringView(u"-_./+,:@").contains(c);
        if (!plain)
            return true;
    }
    return false;
}

QString execArgument(const QString& argument)
{
    QString out;
    if (needsQuotes(argument)) {
        out += u'"';
        for (QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                out += u'\\';
            out += c;
        }
        out += u'"';
    } else {
        out = argument;
    }
    // "%" starts a field code, in quotes or not.
    out.replace(u'%', u"%%"_s);
    return out;
}

// The general escaping of a string value: the value is read with "\\" for a
// backslash before its quotes are, and a space at its end would be trimmed.
QString stringValue(QString value)
{
    value.replace(u'\\', u"\\\\"_s);
    if (value.endsWith(u' '))
        value = value.chopped(1) + u"\\s"_s;
    return value;
}

} // namespace

QString autostartFile(const QString& xdgConfigHome, const QString& homeFolder)
{
    // The base folder rules: a relative value is no value.
    const QString config =
        QDir::isAbsolutePath(xdgConfigHome) ? xdgConfigHome : homeFolder + u"/.config"_s;
    return QDir::cleanPath(config + u"/autostart/"_s + kEntryFileName);
}

QString autostartEntryText(const QString& program, const QString& dataDir, bool tray, bool play)
{
    // GLib's launcher looks for the program under its Exec spelling, "%%" and
    // all, and would never find one whose path holds a "%".
    if (!carriable(program) || program.contains(u'%') ||
        (!dataDir.isEmpty() && !carriable(dataDir)))
        return {};
    QStringList exec{execArgument(program)};
    if (!dataDir.isEmpty())
        exec << u"--data-dir"_s << execArgument(dataDir);
    if (tray)
        exec << u"--tray"_s;
    if (play)
        exec << u"--play"_s;
    QString text = u"[Desktop Entry]\n"
                   "Type=Application\n"
                   "Version=1.4\n"
                   "Name=Velto-tool\n"
                   "Comment=Starts the bot's control tool when you log in\n"_s;
    text += u"Exec="_s + stringValue(exec.join(u' ')) + u'\n';
    // A copy that was moved or deleted is then skipped without an error.
    text += u"TryExec="_s + stringValue(program) + u'\n';
    // The name the package installs the icon under.
    text += u"Icon=net.velto.VeltoTool\n"
            "Terminal=false\n"
            "StartupNotify=false\n"
            "X-GNOME-Autostart-enabled=true\n"
            "X-Velto-Tool=1\n"_s;
    return text;
}

bool writeAutostartEntry(const QString& file, const QString& program, const QString& dataDir,
                         bool tray, bool play)
{
    const QString text = autostartEntryText(program, dataDir, tray, play);
    if (text.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    return writeFileBytes(file, text.toUtf8());
}

bool removeAutostartEntry(const QString& file)
{
    return deleteFile(file);
}

std::optional<QStringList> parseExecLine(QStringView value)
{
    // The string escapes; an unknown one stays as it is.
    QString line;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            line += c;
            continue;
        }
        const QChar next = value[++i];
        if (next == u's')
            line += u' ';
        else if (next == u'n')
            line += u'\n';
        else if (next == u't')
            line += u'\t';
        else if (next == u'r')
            line += u'\r';
        else if (next == u'\\')
            line += u'\\';
        else
            line += u'\\' + QString(next);
    }
    // Field codes: no file or address is given at a login, so they expand to
    // nothing; "%%" is a "%".
    QString expanded;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] != u'%' || i + 1 == line.size()) {
            expanded += line[i];
        } else if (line[++i] == u'%') {
            expanded += u'%';
        }
    }
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < expanded.size(); ++i) {
        const QChar c = expanded[i];
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < expanded.size() &&
                       QStringView(u"\"`$\\").contains(expanded[i + 1])) {
                current += expanded[++i];
            } else {
                current += c;
            }
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else {
            if (c == u'"')
                quoted = true;
            else
                current += c;
            inArgument = true;
        }
    }
    if (quoted)
        return std::nullopt;
    if (inArgument)
        arguments << current;
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

AutostartState readAutostartEntry(const QString& file)
{
    AutostartState state;
    QByteArray bytes;
    if (readFileBytes(file, kMaxSmallFileSize, bytes) != ReadResult::Ok)
        return state;
    // The keys of the main group; the first of a name counts.
    QHash<QString, QString> keys;
    bool inMain = false;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(u'\n')) {
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            inMain = trimmed == u"[Desktop Entry]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inMain || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString();
        if (!keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed().toString());
    }
    const std::optional<QStringList> exec = parseExecLine(keys.value(u"Exec"_s));
    const bool marked =
        keys.value(u"X-Velto-Tool"_s) == u"1" || keys.value(u"X-Velto-Tool"_s) == u"true";
    const bool named = exec && QFileInfo(exec->first()).fileName() == kEntryProgramName;
    const bool enabled = keys.value(u"Hidden"_s) != u"true" &&
                         keys.value(u"X-GNOME-Autostart-enabled"_s) != u"false";
    if ((!marked && !named) || !enabled)
        return state;
    state.present = true;
    if (!exec)
        return state;
    state.program = exec->first();
    for (qsizetype i = 1; i < exec->size(); ++i) {
        const QString& word = exec->at(i);
        if (word == u"--data-dir" && i + 1 < exec->size())
            state.dataDir = exec->at(++i);
        else if (word == u"--play")
            state.play = true;
        else if (word == u"--tray")
            state.tray = true;
    }
    return state;
}

} // namespace velto
