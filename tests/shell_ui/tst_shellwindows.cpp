#include "shell/ui/buttonlooks.h"
#include "shell/ui/controlinstalldialog.h"
#include "shell/ui/errordialog.h"
#include "shell/ui/graphics.h"
#include "shell/ui/logwindow.h"
#include "shell/ui/qtprompter.h"
#include "shell/ui/splashwindow.h"
#include "shell/ui/startwindow.h"
#include "shell/ui/tooltray.h"
#include "support/fakes.h"
#include "text/color.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <utility>

using namespace velto;

namespace {

// Runs `act` on the next modal window that opens.
void whenModalOpens(const std::function<void(QWidget*)>& act)
{
    // Polling works because the modal window's event loop still delivers timers. Call this just
    // before the code that opens the window: the timer runs until it finds one, so if none opens
    // it would act on the next test's window.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before acting, since the action can run events itself and the timer would
            // then fire again on the same window.
            poll->stop();
            // Deletion is put off because this lambda belongs to the timer's connection and is
            // still running; act is used after this line.
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start();
}

QLabel* label(QWidget* parent, const char* name)
{
    auto* l = parent->findChild<QLabel*>(QLatin1String(name));
    // A missing label is a mistake in the test or a renamed object, so a debug build stops here
    // rather than going on with a null pointer.
    Q_ASSERT(l);
    return l;
}

} // namespace

class TstShellWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void pictures_data();
    void pictures();

    void startWindowProgressLines();

    void splashShowsMainWindowThenHidesLabel();
    void splashCloseEndsProgram();
    void splashDragsWithLeftButton();

    void logWindowKeepsNewestLinesInView();
    void logWindowEscapeHides();

    void errorDialogShowsTextsAndCloses_data();
    void errorDialogShowsTextsAndCloses();
    void errorDialogCutsLongDescription();

    void rememberedColourPair_data();
    void rememberedColourPair();
    void imageButtonSwapsPictures();
    void comboDropHeight();
    void treeBackColour();
    void trayTellsTheStateAndOffersItsMenu();

    void controlInstallContent_data();
    void controlInstallContent();
    void controlInstallDialogTexts_data();
    void controlInstallDialogTexts();
    void controlInstallDownloads_data();
    void controlInstallDownloads();
    void controlInstallCreatesFolderAndEnds();

    void prompterMessage_data();
    void prompterMessage();
    void prompterInput();
};

void TstShellWindows::initTestCase()
{
    // Once for the whole run, before any window asks for a picture.
    initGraphics();
}

void TstShellWindows::pictures_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"img_play_normal",
                             "img_play_pressed",
                             "img_pause_normal",
                             "img_lang_normal",
                             "img_lang_pressed",
                             "ButtonDiscord_up",
                             "ButtonDiscord_down",
                             "img_settings_normal",
                             "img_settings_pressed",
                             "topmost",
                             "update_game_info",
                             "game_info",
                             "logo",
                             "error",
                             "MouseIcon_MB",
                             "MouseIcon_SB1",
                             "MouseIcon_SB2",
                             "KeyIcon",
                             "apply",
                             "window_border"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstShellWindows::pictures()
{
    QFETCH(QString, name);
    QVERIFY(!Graphics::icon(name).isNull());
    // Drawn for the screen's density, laid out at the logical size.
    const QPixmap pm = Graphics::picture(name, QSize(30, 20), 2.0);
    // 30 x 20 at a density of 2.0 makes 60 x 40 real pixels. The pixmap carries the density, which
    // is how layouts still see 30 x 20.
    QCOMPARE(pm.size(), QSize(60, 40));
    QCOMPARE(pm.deviceIndependentSize(), QSizeF(30, 20));
    // An unknown name gives a null pixmap and not a placeholder, so callers can tell.
    QVERIFY(Graphics::picture(QStringLiteral("no_such_picture"), QSize(20, 20), 1.0).isNull());
}

void TstShellWindows::startWindowProgressLines()
{
    StartWindow start;
    const std::pair<const char*, const char*> steps[] = {
        {"Loading settings...", "Done!"},
        {"Generating Forms...", "Done!"},
        {"Checking bot status...", "Done!"},
        {"Checking bot installation...", "Done! "}};
    for (const auto& [line, done] : steps) {
        start.addLine(QString::fromLatin1(line));
        start.appendToLastLine(QString::fromLatin1(done));
    }
    QCOMPARE(start.lines(),
             QStringList({"Loading settings...Done!", "Generating Forms...Done!",
                          "Checking bot status...Done!", "Checking bot installation...Done! "}));

    QCOMPARE(start.windowTitle(), QStringLiteral("Zarnik"));
    QCOMPARE(start.size(), QSize(289, 132));
    QVERIFY(!(start.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    auto* list = start.findChild<QListWidget*>(QStringLiteral("iCore"));
    QVERIFY(list);
    // Eight calls, four rows: appendToLastLine() extends the row that addLine() made and does not
    // start another.
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->palette().color(QPalette::Base), vbColor(0x00404040));
}

void TstShellWindows::splashShowsMainWindowThenHidesLabel()
{
    SplashWindow splash;
    QLabel* status = label(&splash, "LabelStartStatus");
    QCOMPARE(status->text(), QStringLiteral("[Iniciando]"));
    // isVisibleTo() asks whether the label would show if the splash did. Plain isVisible() would
    // be false here in any case, as the splash is not shown yet.
    QVERIFY(!status->isVisibleTo(&splash));
    QCOMPARE(splash.timer2()->interval(), 100);
    QCOMPARE(splash.labelEffectTimer()->interval(), 2100);
    // The countdown starts with show(), so building the splash early costs none of its time.
    QVERIFY(!splash.timer2()->isActive());

    // Shortened from 2100 ms to keep the test quick. It has to come before show(), as the label
    // timer starts soon afterwards.
    splash.setLabelEffectInterval(300);
    QSignalSpy mainWindow(&splash, &SplashWindow::showMainWindow);
    splash.show();
    QVERIFY(splash.timer2()->isActive());

    // The first run of timer2, about 100 ms after show(), asks for the main window, hides the
    // splash, changes the label and starts the label timer.
    QTRY_COMPARE_WITH_TIMEOUT(mainWindow.count(), 1, 2000);
    QVERIFY(!splash.isVisible());
    QVERIFY(!splash.timer2()->isActive());
    QCOMPARE(status->text(), QStringLiteral("[Loading..!]"));
    QVERIFY(status->isVisibleTo(&splash));
    QVERIFY(splash.labelEffectTimer()->isActive());

    QTRY_VERIFY_WITH_TIMEOUT(!status->isVisibleTo(&splash), 3000);
    QVERIFY(!splash.labelEffectTimer()->isActive());
    // Longer than one 100 ms interval, so a timer2 that was still running would have asked for the
    // main window a second time.
    QTest::qWait(150);
    QCOMPARE(mainWindow.count(), 1);
}

void TstShellWindows::splashCloseEndsProgram()
{
    SplashWindow splash;
    QSignalSpy closed(&splash, &SplashWindow::closedByUser);
    QSignalSpy mainWindow(&splash, &SplashWindow::showMainWindow);
    splash.show();
    // Closing has to stop the countdown as well as report the user's wish; otherwise the main
    // window would still open after the program was told to end.
    splash.close();
    QCOMPARE(closed.count(), 1);
    // Twice the 100 ms countdown, enough for a timer left running to show itself.
    QTest::qWait(200);
    QCOMPARE(mainWindow.count(), 0);
}

void TstShellWindows::splashDragsWithLeftButton()
{
    SplashWindow splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    // Without this the splash would hide itself after 100 ms, perhaps in the middle of the drag.
    splash.timer2()->stop();
    const QPoint start = splash.pos();
    // On the logo, which covers the whole window.
    QTest::mousePress(&splash, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&splash, QPoint(70, 50));
    QTest::mouseRelease(&splash, Qt::LeftButton, {}, QPoint(70, 50));
    // The window follows the pointer's distance from where it was pressed: (70, 50) less (20, 20)
    // is (50, 30).
    QCOMPARE(splash.pos(), start + QPoint(50, 30));
}

void TstShellWindows::logWindowKeepsNewestLinesInView()
{
    LogWindow log;
    // Kept small so that 80 lines cannot fit and the box has to scroll.
    log.resize(300, 120);
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    auto* box = log.findChild<QPlainTextEdit*>(QStringLiteral("TxtBotLog"));
    QVERIFY(box);
    QVERIFY(box->isReadOnly());

    QString text;
    for (int i = 0; i < 80; ++i)
        text +=
            QStringLiteral("12:00:%1:ms [info] line %2\r\n").arg(i % 60, 2, 10, QChar(u'0')).arg(i);
    // A selection left by the user must not survive new text, which is checked below.
    box->selectAll();
    log.showText(text);
    // QPlainTextEdit gives back its line breaks as a bare line feed, so getting CR LF back shows
    // that the window returns the text as it was given.
    QCOMPARE(log.text(), text);
    QVERIFY(!box->textCursor().hasSelection());
    // characterCount() includes the paragraph end that closes every document, so the last caret
    // position is one less.
    QCOMPARE(box->textCursor().position(), box->document()->characterCount() - 1);
    // Both parts are needed: the box has really scrolled, and the caret, which marks the end of
    // the text, lies inside the visible area.
    const auto newestInView = [box] {
        return box->verticalScrollBar()->value() > 0 &&
               box->viewport()->rect().contains(box->cursorRect());
    };
    QVERIFY(newestInView());

    // The same text again still brings the caret back to the end.
    box->moveCursor(QTextCursor::Start);
    QVERIFY(!newestInView());
    log.showText(text);
    QVERIFY(newestInView());
}

void TstShellWindows::logWindowEscapeHides()
{
    LogWindow log;
    log.show();
    QVERIFY(QTest::qWaitForWindowExposed(&log));
    // Sent to the text box and not to the window, because the box normally has the focus; Escape
    // must work from there too.
    QTest::keyClick(log.findChild<QPlainTextEdit*>(QStringLiteral("TxtBotLog")), Qt::Key_Escape);
    QVERIFY(!log.isVisible());
    // Hiding does not cut the window off: text arriving meanwhile is kept for the next time it is
    // opened.
    log.showText(QStringLiteral("still kept"));
    QCOMPARE(log.text(), QStringLiteral("still kept"));
}

void TstShellWindows::errorDialogShowsTextsAndCloses_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Ok") << false;
    QTest::newRow("Escape") << true;
}

void TstShellWindows::errorDialogShowsTextsAndCloses()
{
    QFETCH(bool, byEscape);
    QWidget owner;
    owner.setGeometry(100, 100, 700, 500);
    owner.show();
    // Copied while the dialog is open, because its labels can no longer be asked once
    // errorDialog() has returned.
    QString caption, title, description;
    // Has to be set up first: errorDialog() does not return until the dialog is closed.
    whenModalOpens([&](QWidget* modal) {
        caption = modal->windowTitle();
        title = label(modal, "LabelErrorTitle")->text();
        description = label(modal, "LabelErrorDescription")->text();
        if (byEscape) {
            QTest::keyClick(modal, Qt::Key_Escape);
        } else {
            QLabel* ok = label(modal, "cmdClose");
            QCOMPARE(ok->text(), QStringLiteral("Ok"));
            // Ok is a label and not a push button, so it needs a real mouse click at its place.
            QTest::mouseClick(ok, Qt::LeftButton);
        }
    });
    QtPrompter prompter(&owner);
    prompter.errorDialog(QStringLiteral("File Error [1]"),
                         QStringLiteral("Bot files are corrupted\r\n * Add Zarnik folder"));
    QCOMPARE(caption, QStringLiteral("Zarnik"));
    QCOMPARE(title, QStringLiteral("File Error [1]"));
    QCOMPARE(description, QStringLiteral("Bot files are corrupted\r\n * Add Zarnik folder"));
    // Both ways of closing must end the modal state, or the owner would stay blocked.
    QVERIFY(!QApplication::activeModalWidget());
}

void TstShellWindows::errorDialogCutsLongDescription()
{
    ErrorDialog dialog;
    QCOMPARE(dialog.title(), QStringLiteral("Error : Files"));
    QCOMPARE(dialog.description(), QStringLiteral("Error description"));
    // No close button in the frame; the dialog is left through Ok or Escape.
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));

    dialog.setDescription(
        QStringLiteral("A long description that needs many lines. ").repeated(40));
    dialog.show();
    QLabel* description = label(&dialog, "LabelErrorDescription");
    QCOMPARE(description->size(), QSize(315, 165));
    QVERIFY(description->wordWrap());
    // The text would need more than 165 pixels at this width, yet the label keeps its size, so the
    // rest is cut off.
    QVERIFY(description->heightForWidth(315) > 165);
    // A size equal to both its minimum and maximum means that the user cannot resize the dialog
    // and long text cannot stretch it.
    QCOMPARE(dialog.size(), dialog.minimumSize());
    QCOMPARE(dialog.size(), dialog.maximumSize());
}

void TstShellWindows::rememberedColourPair_data()
{
    QTest::addColumn<bool>("releaseOverOther");
    QTest::newRow("released over itself") << false;
    QTest::newRow("released over another") << true;
}

// A press stores the button's colours in one pair shared by the label buttons, and a release
// paints that pair on whichever button receives it. Released elsewhere, the second button
// therefore takes the first one's colours.
void TstShellWindows::rememberedColourPair()
{
    QFETCH(bool, releaseOverOther);
    QWidget window;
    LabelButton first(QStringLiteral("Settings"), &window);
    LabelButton second(QStringLiteral("Map View"), &window);
    // The two pairs must differ, or the colours passing from one button to the other could not be
    // seen.
    const LabelColours firstColours{vbColor(0x00000080), Qt::white};
    const LabelColours secondColours{vbColor(0x001C1C1C), vbColor(0x0000FF00)};
    setLabelColours(&first, firstColours);
    setLabelColours(&second, secondColours);
    QSignalSpy clicked(&first, &LabelButton::clicked);

    QTest::mousePress(&first, Qt::LeftButton);
    QCOMPARE(labelColours(&first).background, vbColor(0x00404040));
    QCOMPARE(first.frameShape(), QFrame::Box);
    // What is remembered are the colours from before the press, not the pressed look now on the
    // label.
    QCOMPARE(rememberedButtonColours(), firstColours);

    LabelButton& target = releaseOverOther ? second : first;
    QTest::mouseRelease(&target, Qt::LeftButton);
    QCOMPARE(labelColours(&target), firstColours);
    QCOMPARE(target.frameShape(), QFrame::Box);
    QVERIFY(target.autoFillBackground());
    // A click needs press and release on the same button; a release over another one changes
    // colours but triggers nothing.
    QCOMPARE(clicked.count(), releaseOverOther ? 0 : 1);
}

void TstShellWindows::imageButtonSwapsPictures()
{
    ImageButton play(QStringLiteral("img_play_normal"), QStringLiteral("img_play_pressed"));
    play.resize(20, 20);
    QCOMPARE(play.cursor().shape(), Qt::PointingHandCursor);
    QSignalSpy clicked(&play, &ImageButton::clicked);
    // A handler that changes the picture on the click, which tests the order against the button's
    // own swap on release.
    connect(&play, &ImageButton::clicked, &play,
            [&play] { play.setPicture(QStringLiteral("img_pause_normal")); });

    QTest::mousePress(&play, Qt::LeftButton);
    QCOMPARE(play.picture(), QStringLiteral("img_play_pressed"));
    QTest::mouseRelease(&play, Qt::LeftButton);
    // The click comes after the release, so its picture is the one that stays.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(play.picture(), QStringLiteral("img_pause_normal"));

    QCOMPARE(play.border(), 0);
    // 1 draws a box around the picture and 0 removes it, so the same button can show a switched-on
    // state.
    play.setBorder(1);
    QCOMPARE(play.frameShape(), QFrame::Box);
    play.setBorder(0);
    QCOMPARE(play.frameShape(), QFrame::NoFrame);
}

void TstShellWindows::comboDropHeight()
{
    QWidget window;
    // Tall enough for the whole list to drop down, so the window's height does not limit the
    // result.
    window.resize(400, 900);
    QComboBox combo(&window);
    for (int i = 0; i < 40; ++i)
        combo.addItem(QStringLiteral("ATTACKING TO %1").arg(i));
    combo.setGeometry(20, 20, 160, 24);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    setComboDropHeight(&combo, 20);
    // Setting the drop height must leave the closed combo box where it was and as large as it was.
    QCOMPARE(combo.geometry(), QRect(20, 20, 160, 24));
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    QTRY_VERIFY(view->isVisible());
    // Measured and not assumed, because the row height depends on style and font.
    const int itemHeight = view->visualRect(combo.model()->index(0, 0)).height();
    QVERIFY(itemHeight > 0);
    // Asking for 20 gives 22 rows: with rows of 16 pixels the list is 352 high. The 40 entries are
    // more than enough to fill it.
    QCOMPARE(view->viewport()->height(), 22 * itemHeight);
    combo.hidePopup();
}

void TstShellWindows::treeBackColour()
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    // Three levels deep, so that colouring the top items alone would not pass.
    auto* quest = new QTreeWidgetItem(&tree, {QStringLiteral("Quest"), QStringLiteral("1")});
    auto* task = new QTreeWidgetItem(quest, {QStringLiteral("Kill"), QStringLiteral("20")});
    new QTreeWidgetItem(task, {QStringLiteral("Streuner"), QStringLiteral("5")});
    const QColor colour = vbColor(0x003F3F3F);
    setTreeBackColor(&tree, colour);
    QCOMPARE(tree.palette().color(QPalette::Base), colour);
    // The iterator walks nested items too, and both columns are checked because a background
    // belongs to one column of one item.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        for (int c = 0; c < 2; ++c)
            QCOMPARE((*it)->background(c).color(), colour);
}

void TstShellWindows::controlInstallContent_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("spanish");
    QTest::newRow("Spain") << "Español (España)" << true;
    QTest::newRow("Mexico") << "Español (México)" << true;
    QTest::newRow("English") << "English (United States)" << false;
    // The match is case-sensitive: the name counts as Spanish when it is written with a capital,
    // as in the two rows above.
    QTest::newRow("lower case espa") << "español" << false;
}

void TstShellWindows::controlInstallContent()
{
    QFETCH(QString, language);
    QFETCH(bool, spanish);
    // The namespace is needed because this test function has the same name. The two flags say
    // whether the Flash and the Winsock file are to be offered, in that order.
    const ControlInstallContent c = velto::controlInstallContent(language, true, false);
    QCOMPARE(c.title, spanish ? QStringLiteral("Algunos archivos necesitan instalarse")
                              : QStringLiteral("You need to Install some files!"));
    QVERIFY(c.offerFlash);
    QVERIFY(!c.offerWinsock);
}

void TstShellWindows::controlInstallDialogTexts_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("Spanish")
        << "Español (España)"
        << QStringList{"Algunos archivos necesitan instalarse",
                       "1- Antes de descargar estos archivos asegurate de que el antivirus este "
                       "apagado totalmente , esto incluye el antivirus de windows.",
                       "2- Despues de la descarga Ejecuta como administrador cada archivo",
                       "3- Despues de la Instalacion puedes borrar los archivos"};
    QTest::newRow("English")
        << "English (United States)"
        << QStringList{
               "You need to Install some files!",
               "1- Before download these files make sure that your antivirus is turned off.",
               "2- After download the files -> Right click on them and press 'Run as "
               "adminstrator'",
               "3- After the installation is completed just restart Zarnik (you can "
               "delete the files after installation)"};
}

void TstShellWindows::controlInstallDialogTexts()
{
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    QTemporaryDir root;
    test::FakePlatform platform;
    // The dialog creates a folder when it is built, so the fake platform must point into the
    // temporary folder first.
    platform.folderRoot = root.path() + u'/';
    platform.language = language;
    ControlInstallDialog dialog(platform, QStringLiteral("http://service.test"), false, true);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Before start"));
    QStringList shown;
    for (const char* name : {"LabelTitle", "LabelStep1", "LabelStep2", "LabelStep3"})
        shown << label(&dialog, name)->text();
    QCOMPARE(shown, texts);
    QCOMPARE(label(&dialog, "LabelFile1")->text(),
             QStringLiteral("Adobe Flash Player 32.0.0.344 (download)"));
    QCOMPARE(label(&dialog, "LabelFile2")->text(), QStringLiteral("Winsock control (download)"));
    // Flash was not asked for, so its line is hidden although its text is set; the Winsock line
    // takes its place in the offer.
    QVERIFY(!label(&dialog, "LabelFile1")->isVisible());
    QVERIFY(label(&dialog, "LabelFile2")->isVisible());
}

void TstShellWindows::controlInstallDownloads_data()
{
    QTest::addColumn<QString>("labelName");
    QTest::addColumn<QString>("address");
    QTest::newRow("Flash") << "LabelFile1"
                           << "http://service.test/RirorEzi/FlashFix.bat";
    QTest::newRow("Winsock") << "LabelFile2"
                             << "http://service.test/RirorEzi/winsock_fix.bat\"";
}

void TstShellWindows::controlInstallDownloads()
{
    QFETCH(QString, labelName);
    QFETCH(QString, address);
    QTemporaryDir root;
    test::FakePlatform platform;
    platform.folderRoot = root.path() + u'/';
    ControlInstallDialog dialog(platform, QStringLiteral("http://service.test"), true, true);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* file = dialog.findChild<QLabel*>(labelName);
    QVERIFY(file->isVisible());
    QTest::mouseClick(file, Qt::LeftButton);
    // The address goes to the platform to be opened, and the dialog itself fetches nothing in this
    // test.
    QCOMPARE(platform.opened, QList<QUrl>{QUrl(address)});
    // The line is disabled after its first click, which is what keeps the second click below from
    // opening the address again.
    QVERIFY(!file->isEnabled());
    QTest::mouseClick(file, Qt::LeftButton);
    QCOMPARE(platform.opened.size(), 1);
}

void TstShellWindows::controlInstallCreatesFolderAndEnds()
{
    QTemporaryDir root;
    test::FakePlatform platform;
    platform.folderRoot = root.path() + u'/';
    const QString folder = root.path() + QStringLiteral("/28/Zarnik Controls");
    QVERIFY(!QDir(folder).exists());
    ControlInstallDialog dialog(platform, QStringLiteral("http://service.test"), true, false);
    // Made by the constructor, before the dialog is shown, so the folder is there when the user
    // saves a file.
    QVERIFY(QDir(folder).exists());

    QSignalSpy ends(&dialog, &ControlInstallDialog::programEndRequested);
    dialog.show();
    dialog.close();
    // Closing the dialog asks for the program to end, and does so once; the dialog emits a signal
    // and leaves the ending to its owner.
    QCOMPARE(ends.count(), 1);
    // A folder that is already there is left as it is.
    ControlInstallDialog again(platform, QStringLiteral("http://service.test"), true, false);
    QVERIFY(QDir(folder).exists());
}

void TstShellWindows::prompterMessage_data()
{
    // The enums travel through the table as plain int and are turned back where they are used.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press"); // a standard button, or 0 for Escape
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes") << int(MsgButtons::YesNo) << int(QMessageBox::Yes) << int(MsgAnswer::Yes);
    QTest::newRow("No") << int(MsgButtons::YesNo) << int(QMessageBox::No) << int(MsgAnswer::No);
    // Qt lets Escape stand for the one button with a rejecting or No role, so leaving the question
    // unanswered counts as No.
    QTest::newRow("Escape on Yes/No") << int(MsgButtons::YesNo) << 0 << int(MsgAnswer::No);
    QTest::newRow("Ok") << int(MsgButtons::Ok) << int(QMessageBox::Ok) << int(MsgAnswer::Ok);
    QTest::newRow("Cancel") << int(MsgButtons::OkCancel) << int(QMessageBox::Cancel)
                            << int(MsgAnswer::Cancel);
}

void TstShellWindows::prompterMessage()
{
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Runs while message() is blocked below; pressing the button or Escape in here is what lets it
    // return.
    whenModalOpens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        if (press)
            box->button(QMessageBox::StandardButton(press))->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    QtPrompter prompter;
    const MsgAnswer got = prompter.message(QStringLiteral("Do you want to close the bot?"),
                                           MsgIcon::Question, QString(), MsgButtons(buttons));
    QCOMPARE(int(got), answer);
    QCOMPARE(text, QStringLiteral("Do you want to close the bot?"));
    // An empty title is passed on as it is and not replaced with the program's name.
    QCOMPARE(title, QString());
    QCOMPARE(icon, QMessageBox::Question);
}

void TstShellWindows::prompterInput()
{
    QtPrompter prompter;
    whenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        QVERIFY(dialog);
        QCOMPARE(dialog->labelText(), QStringLiteral("Profile name"));
        // setText() replaces whatever the field held, so the answer is exactly this word.
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("farm"));
        dialog->accept();
    });
    QCOMPARE(prompter.input(QStringLiteral("Profile name"), QStringLiteral("Zarnik")),
             std::optional<QString>(QStringLiteral("farm")));

    // Cancelling gives no value at all, which callers can tell apart from an empty text that was
    // accepted.
    whenModalOpens([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    QCOMPARE(prompter.input(QStringLiteral("Profile name"), QStringLiteral("Zarnik")),
             std::nullopt);
}

void TstShellWindows::trayTellsTheStateAndOffersItsMenu()
{
    ToolTray tray;
    QCOMPARE(tray.pictureName(), QStringLiteral("tray_stopped"));
    tray.setState(ToolTray::State::Playing);
    tray.setFigures(QStringLiteral("Runtime: 01:00:00"), QStringLiteral("Uridium: 1,200/h"));
    QCOMPARE(tray.pictureName(), QStringLiteral("tray_playing"));
    QCOMPARE(tray.toolTip(),
             QStringLiteral("Velto-tool: Playing\nRuntime: 01:00:00\nUridium: 1,200/h"));
    QVERIFY(!tray.icon()->icon().isNull());
    const auto action = [&tray](const char* name) {
        return tray.menu()->findChild<QAction*>(QString::fromLatin1(name));
    };
    QCOMPARE(action("tray_playPause")->text(), QStringLiteral("Pause"));
    tray.setState(ToolTray::State::Paused);
    QCOMPARE(tray.pictureName(), QStringLiteral("tray_paused"));
    QCOMPARE(action("tray_playPause")->text(), QStringLiteral("Play"));
    tray.setMainWindowShown(false);
    QCOMPARE(action("tray_showHide")->text(), QStringLiteral("Show"));
    // Each entry asks for its own thing.
    QSignalSpy play(&tray, &ToolTray::playPauseRequested),
        show(&tray, &ToolTray::showHideRequested), stats(&tray, &ToolTray::statisticsRequested),
        quit(&tray, &ToolTray::quitRequested);
    for (const char* name : {"tray_playPause", "tray_showHide", "tray_statistics", "tray_quit"})
        action(name)->trigger();
    QCOMPARE(play.size() + show.size() + stats.size() + quit.size(), 4);
    QCOMPARE(quit.size(), 1);
}

QTEST_MAIN(TstShellWindows)
#include "tst_shellwindows.moc"
