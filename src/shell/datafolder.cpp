/*
 * Settles which folder holds the program's data and fills a new one from a template. An explicit
 * folder wins, then a writable Data beside the program, then one under the user's data home. The
 * first and last are created and seeded, while the one beside the program is taken as it stands.
 * Callers get a DataFolderChoice and have to look at its error before using the paths.
 */
#include "datafolder.h"

#include "platform/programtrust.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace velto {

using namespace Qt::StringLiterals;

namespace {

bool writableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

DataFolderChoice made(const QString& dataFolder, const QString& templateFolder)
{
    DataFolderChoice c;
    // Made absolute and clean first because home is cut from it as the parent: /a/b/../Data
    // becomes /a/Data, which gives the home /a.
    c.dataFolder = QDir::cleanPath(QDir(dataFolder).absolutePath());
    c.home = QFileInfo(c.dataFolder).absolutePath();
    if (!QDir().mkpath(c.dataFolder) || !writableFolder(c.dataFolder)) {
        c.error = u"Cannot create or write the data folder "_s + c.dataFolder;
        return c;
    }
    seedDataFolder(templateFolder, c.dataFolder);
    return c;
}

} // namespace

QFileDevice::Permissions masked(QFileDevice::Permissions p)
{
    // Each bit set in the mask clears its flags, so 022 turns rw-rw-rw- into rw-r--r--. Owner and
    // User go as a pair, since on Unix either one left over would set the owner's bit again.
    const unsigned mask = currentUmask();
    const struct {
        unsigned bit;
        QFileDevice::Permissions flags;
    } bits[] = {{0400, QFileDevice::ReadOwner | QFileDevice::ReadUser},
                {0200, QFileDevice::WriteOwner | QFileDevice::WriteUser},
                {0100, QFileDevice::ExeOwner | QFileDevice::ExeUser},
                {0040, QFileDevice::ReadGroup},
                {0020, QFileDevice::WriteGroup},
                {0010, QFileDevice::ExeGroup},
                {0004, QFileDevice::ReadOther},
                {0002, QFileDevice::WriteOther},
                {0001, QFileDevice::ExeOther}};
    for (const auto& b : bits)
        if (mask & b.bit)
            p &= ~b.flags;
    return p;
}

void seedDataFolder(const QString& templateFolder, const QString& dataFolder)
{
    if (templateFolder.isEmpty() || !QFileInfo(templateFolder).isDir())
        return;
    const QDir from(templateFolder);
    QDirIterator it(templateFolder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = dataFolder + u'/' + from.relativeFilePath(source);
        if (QFileInfo::exists(target))
            continue;
        // QFile::copy makes no folders, so the parent has to exist first. The owner's write right
        // is added to the copied mode because a read-only template would otherwise leave files the
        // user cannot change.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A copy keeps its source's mode; a new file follows the user's mask.
        if (QFile::copy(source, target))
            QFile::setPermissions(target,
                                  masked(QFile::permissions(source) | QFileDevice::WriteOwner));
    }
}

DataFolderChoice chooseDataFolder(const QString& applicationFolder,
                                  const QString& explicitDataFolder, const QString& userDataHome,
                                  const QString& templateFolder)
{
    if (!explicitDataFolder.isEmpty())
        return made(explicitDataFolder, templateFolder);
    // Beside the program when a data folder is there and the user can write it,
    // as in a portable copy; an installed program has none beside it.
    const QString beside = applicationFolder + u"/Data"_s;
    if (writableFolder(beside)) {
        DataFolderChoice c;
        c.home = applicationFolder;
        c.dataFolder = beside;
        return c;
    }
    if (userDataHome.isEmpty()) {
        DataFolderChoice c;
        c.error = u"There is no folder for the tool's data: the user's data location is unknown"_s;
        return c;
    }
    return made(userDataHome + u"/velto-tool/Data"_s, templateFolder);
}

} // namespace velto
