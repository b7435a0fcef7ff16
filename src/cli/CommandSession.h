#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLocalSocket;

// One conversation with a `lumrik` start on the instance's socket. A command's output goes
// down it as it comes and the conversation ends with the exit status; a command that lasts
// (a push waiting for the service, `watch`) keeps it open until then. When the start goes away
// first, closed() tells the command to stop.
class CommandSession : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the socket (its parent).
    explicit CommandSession(QLocalSocket *socket);

    // Text for the start's standard output.
    void print(const QString &text);
    // Text for its standard error, which scripts reading the output do not see.
    void note(const QString &text);
    // An upload's progress; sent only when the whole percentage changes.
    void progress(qint64 done, qint64 total);
    // The end: the text goes to standard error when the status is not 0.
    void finish(const QString &output, int status);
    bool isFinished() const { return finished; }

signals:
    void closed();

private:
    void send(const QByteArray &payload);

    QPointer<QLocalSocket> socket;
    bool finished = false;
    int lastPercent = -1;
};
