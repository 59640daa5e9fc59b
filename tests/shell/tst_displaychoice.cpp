// Which display the tool picks under X and Wayland sessions, and when the
// browser can be docked.
#include "platform/displaychoice.h"

#include <QHash>
#include <QTest>

using namespace velto;
using namespace Qt::StringLiterals;

// Both tests run over tables of rows. choice() hands an invented environment to chooseDisplay()
// through a lookup function, so the real environment of the test process plays no part.
// tilingWindowManagers() passes a window manager's name to leaveTilingUndocked(), which changes a
// DisplayChoice in place. In both, the note has to be empty exactly when docking is possible.
class TstDisplayChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choice_data();
    void choice();
    void tilingWindowManagers_data();
    void tilingWindowManagers();
};

void TstDisplayChoice::choice_data()
{
    // The environment as "NAME=value" words, then the platform set and the docking.
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("canDock");
    // An empty platform column means that the choice sets none.
    QTest::newRow("plain X") << "DISPLAY=:0"
                             << "" << true;
    QTest::newRow("Wayland with XWayland") << "WAYLAND_DISPLAY=wayland-0 DISPLAY=:1"
                                           << "xcb" << true;
    QTest::newRow("Wayland alone") << "WAYLAND_DISPLAY=wayland-0"
                                   << "wayland" << false;
    QTest::newRow("Wayland session type only") << "XDG_SESSION_TYPE=wayland"
                                               << "wayland" << false;
    // A platform the user named is not set again, but it still decides the docking: with wayland
    // there is none, although DISPLAY offers an X server.
    QTest::newRow("user chose Wayland") << "QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=w DISPLAY=:1"
                                        << "" << false;
    QTest::newRow("user chose X") << "QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=w"
                                  << "" << true;
    QTest::newRow("offscreen stays") << "QT_QPA_PLATFORM=offscreen WAYLAND_DISPLAY=w"
                                     << "" << true;
    QTest::newRow("nothing") << ""
                             << "" << true;
}

void TstDisplayChoice::choice()
{
    QFETCH(QString, environment);
    QFETCH(QString, platform);
    QFETCH(bool, canDock);
    QHash<QString, QString> env;
    // "DISPLAY=:1" becomes the name DISPLAY and the value ":1"; later equals signs would stay in
    // the value. Skipping empty parts lets the row "nothing" give an empty table.
    for (const QString& word : environment.split(u' ', Qt::SkipEmptyParts))
        env.insert(word.section(u'=', 0, 0), word.section(u'=', 1));
    // A name that is not in the table gives an empty string, so unset and empty look alike to
    // chooseDisplay().
    const DisplayChoice c =
        chooseDisplay([&env](const char* name) { return env.value(QString::fromLatin1(name)); });
    QCOMPARE(c.platform, platform);
    QCOMPARE(c.canDock, canDock);
    // Said exactly when the docking is off.
    QCOMPARE(c.note.isEmpty(), canDock);
}

void TstDisplayChoice::tilingWindowManagers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("canDock");
    QTest::newRow("i3") << "i3" << false;
    QTest::newRow("bspwm") << "bspwm" << false;
    QTest::newRow("xmonad, as it names itself") << "LG3D" << false;
    QTest::newRow("openbox") << "Openbox" << true;
    QTest::newRow("xfwm4") << "Xfwm4" << true;
    QTest::newRow("none known") << "" << true;
}

void TstDisplayChoice::tilingWindowManagers()
{
    QFETCH(QString, name);
    QFETCH(bool, canDock);
    DisplayChoice c;
    leaveTilingUndocked(c, name);
    QCOMPARE(c.canDock, canDock);
    QCOMPARE(c.note.isEmpty(), canDock);
    // The user is told which window manager is the reason.
    if (!canDock)
        QVERIFY(c.note.contains(name));
    // Already undocked (Wayland without X): its own note stays.
    DisplayChoice wayland{QString(), false, u"Wayland"_s};
    // Done for the tiling names too: with "i3" the note would otherwise be replaced by one about
    // i3.
    leaveTilingUndocked(wayland, name);
    QCOMPARE(wayland.note, u"Wayland"_s);
}

QTEST_GUILESS_MAIN(TstDisplayChoice)
#include "tst_displaychoice.moc"
