/*
 * Frames each reply onto the socket until finish() or a disconnect, after which further output is
 * silently dropped and closed() is emitted only if no final status was sent.
 */
#include "CommandSession.h"

#include "LocalMessage.h"

#include <QLocalSocket>

CommandSession::CommandSession(QLocalSocket *s) : QObject(s), socket(s)
{
    connect(s, &QLocalSocket::disconnected, this, [this] {
        if (!finished)
            emit closed();
    });
}

void CommandSession::print(const QString &text)
{
    send(LocalMessage::printReply(text));
}

void CommandSession::note(const QString &text)
{
    send(LocalMessage::noteReply(text));
}

void CommandSession::progress(qint64 done, qint64 total)
{
    // With a total of 300, 1 and 2 both give 0 and only the first is sent; 3 gives 1 and is sent.
    // An unknown total gives -1.
    const int percent = total > 0 ? int(done * 100 / total) : -1;
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    send(LocalMessage::progressReply(done, total));
}

void CommandSession::finish(const QString &output, int status)
{
    if (finished)
        return;
    send(LocalMessage::finalReply(output, status));
    // Set after sending, because send() drops everything once it is true.
    finished = true;
    if (socket)
        socket->disconnectFromServer(); // after what is still to be written
}

void CommandSession::send(const QByteArray &payload)
{
    if (finished || !socket || socket->state() != QLocalSocket::ConnectedState)
        return;
    socket->write(LocalMessage::frame(payload));
}

#include "moc_CommandSession.cpp"
