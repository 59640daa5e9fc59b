#pragma once
// A line-based control on standard input for whole-program tests, switched on
// only by the variable VELTO_TEST_CONTROL. It presses widgets by object name the
// way a user would, answers modal boxes with their default button, and reports
// the run state on standard output.

#include <QObject>
#include <QStringList>
#include <functional>

class QSocketNotifier;

namespace velto {

class TestControl : public QObject {
    Q_OBJECT
public:
    // state: one line "key=value ..." describing the run.
    explicit TestControl(std::function<QString()> state, QObject* parent = nullptr);
    static bool enabled();
    // "ready", once: the main window is loaded and the start-up profile load has
    // run. Commands are taken before it (a start-up box can be answered).
    void announceReady();

private:
    void readCommands();
    void run(const QString& line);
    // The commands, one each.
    void tellState(const QString& line, const QStringList& words);
    void click(const QString& line, const QStringList& words);
    void acceptBox(const QString& line, const QStringList& words);
    void triggerMenuEntry(const QString& line, const QStringList& words);
    void choose(const QString& line, const QStringList& words);
    void type(const QString& line, const QStringList& words);
    void answerInput(const QString& line, const QStringList& words);
    void answerBox(const QString& line, const QStringList& words);
    void pressKey(const QString& line, const QStringList& words);
    void query(const QString& line, const QStringList& words);
    void tellSize(const QString& line, const QStringList& words);
    void window(const QString& line, const QStringList& words);
    void checkFit(const QString& line, const QStringList& words);
    void tellFocus(const QString& line, const QStringList& words);
    void shot(const QString& line, const QStringList& words);
    void tellTexts(const QString& line, const QStringList& words);
    void closeTool(const QString& line, const QStringList& words);
    std::function<QString()> m_state;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_pending;
    bool m_ready = false;
};

} // namespace velto
