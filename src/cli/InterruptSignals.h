#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM as a Qt signal on the main thread, so that a command that runs until it
// is interrupted ends through its event loop. One per process.
class InterruptSignals : public QObject
{
    Q_OBJECT
public:
    explicit InterruptSignals(QObject *parent = nullptr);
    ~InterruptSignals() override;

signals:
    void interrupted(int signalNumber);

private:
    QSocketNotifier *notifier = nullptr;
};
