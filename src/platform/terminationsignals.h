#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, kill, Ctrl+C) as an event of the event
// loop: the handler only writes the signal's number into a pipe, and the loop
// reads it and emits received(), where the tool can end in order.

#include <QObject>

class QSocketNotifier;

namespace velto {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    void received(int signal);

private:
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace velto
