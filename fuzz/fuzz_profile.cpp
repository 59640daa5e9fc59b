// The profile loader takes any file; and what it accepts, written and loaded
// again, gives the same profile text (the store round-trips). The import's check
// and the history's comparison take any text, and a text differs from itself in
// nothing.
#include "profile/history.h"
#include "profile/profile.h"
#include "profile/sections.h"
#include "settings/settingsstore.h"
#include "text/files.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

using namespace velto;

namespace {

QString folder()
{
    static const QString path = [] {
        const QString p =
            QDir::tempPath() + QStringLiteral("/velto-fuzz-") + QString::number(::getpid());
        QDir().mkpath(p + QStringLiteral("/Profiles"));
        return p;
    }();
    return path;
}

QString loadAndWrite(const QString& file)
{
    SettingsStore store(allForms());
    SectionBodies sections;
    ProfileContext context{store,   sections, folder(), folder() + QStringLiteral("/Profiles"),
                           nullptr, nullptr,  nullptr,  {}};
    loadProfile(context, file);
    QString text, error;
    if (!buildProfileText(store, sections, text, error))
        return QString();
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = folder() + QStringLiteral("/Profiles/fuzz.json");
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    writeFileBytes(file, bytes);
    const QString raw = QString::fromLatin1(bytes);
    hasSettingsBlock(raw);
    if (!profileDifferences(raw, raw).isEmpty())
        std::abort();
    const QString first = loadAndWrite(file);
    if (first.isEmpty())
        return 0;
    writeTextFile(file, first);
    profileDifferences(raw, first);
    const QString second = loadAndWrite(file);
    if (second != first)
        std::abort();
    return 0;
}
