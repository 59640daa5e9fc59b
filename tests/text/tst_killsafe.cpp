// Whole-file writes survive a kill at any moment: a child process saves a large
// profile and the program settings over and over; it is killed at random points
// a few hundred times, and each file is then the old one or the new one, whole.
#include "text/files.h"
#include "text/ini.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace velto;
using namespace Qt::StringLiterals;

namespace {

// The two versions of each file the writer alternates between.
QString profileText(int version)
{
    QString text = u"[settings]\r\nVersion="_s + QString::number(version) + u"\r\n"_s;
    for (int i = 0; i < 20000; ++i)
        text += u"[npc:Streuner "_s + QString::number(i) + u"] [Distance:600] [Ammo:x-"_s +
                QString::number(version) + u"]\r\n"_s;
    return text + u"<END>"_s;
}

int writer(const QString& folder)
{
    const QString profile = folder + u"/profile.json"_s;
    const QString settings = folder + u"/settings.ini"_s;
    const QString texts[2] = {profileText(1), profileText(2)};
    for (int round = 0;; ++round) {
        const int v = round % 2;
        writeTextFile(profile, texts[v]);
        writeIniValue(settings, u"Settings", u"Round", QString::number(v));
        writeIniValue(settings, u"Settings", u"Profile", v == 0 ? u"farm.json"_s : u"second.json"_s);
    }
}

} // namespace

class TstKillSafe : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void killedWriterLeavesWholeFiles();
};

void TstKillSafe::killedWriterLeavesWholeFiles()
{
    QTemporaryDir dir;
    const QString profile = dir.filePath(u"profile.json"_s);
    const QString settings = dir.filePath(u"settings.ini"_s);
    const QString versions[2] = {profileText(1) + u"\r\n"_s, profileText(2) + u"\r\n"_s};
    QRandomGenerator random(20261214);
    int checked = 0;
    for (int i = 0; i < 300; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {u"--writer"_s, dir.path()});
        QVERIFY(child.waitForStarted());
        QTest::qWait(int(random.bounded(5, 40)));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(5000));
        if (QFile::exists(profile)) {
            const QString text = readTextFile(profile);
            QVERIFY2(text == versions[0] || text == versions[1], qPrintable(QString::number(text.size())));
            ++checked;
        }
        if (QFile::exists(settings)) {
            const QString round = readIniValue(u"Settings", u"Round", settings);
            QVERIFY2(round == u"0" || round == u"1", qPrintable(round));
        }
    }
    QVERIFY(checked > 0);
}

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--writer") == 0)
        return writer(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TstKillSafe test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_killsafe.moc"
