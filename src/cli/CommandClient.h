#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>

class InterruptSignals;
class QLocalSocket;
class QTimer;

// A scripting command on the side of the start: connects to the running instance (starting
// Lumrik when none runs and waiting for it to listen), sends the request, prints what comes
// back as it comes and ends with the instance's exit status. Needs no display.
class CommandClient : public QObject
{
    Q_OBJECT
public:
    struct Options {
        QString serverName;
        QString program; // what starts the instance
        QStringList programArguments;
        int startTimeoutMs = 10000;   // for the started instance to listen
        bool progressBar = false;     // draw upload progress on standard error
        bool endsByInterrupt = false; // `watch`: an interruption is its normal end (status 0)
    };

    explicit CommandClient(Options options, QObject *parent = nullptr);
    ~CommandClient() override;

    // Starts the conversation; finished() follows once.
    void start(const QStringList &arguments);

signals:
    void finished(int status);

private:
    void connectNow();
    void connectFailed();
    void connected();
    void readReplies();
    void end(int status, const QString &message = QString());
    void drawProgress(double done, double total);

    Options options;
    QStringList arguments;
    QLocalSocket *socket;
    QTimer *retry;
    InterruptSignals *interrupts;
    QElapsedTimer sinceStart;
    bool startedInstance = false;
    bool talking = false; // connected: a failure now is no longer "nobody listens"
    bool done = false;
    bool barShown = false;
};
