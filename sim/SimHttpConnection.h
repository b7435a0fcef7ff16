#pragma once

#include "SimHttpHandler.h"

#include <QObject>
#include <QPointer>

class QTcpSocket;

// One client connection: reads HTTP/1.1 requests one after another (keep-alive, Content-Length
// bodies), hands each to the handler and writes the reply as the reply asks, faults included.
class SimHttpConnection : public QObject
{
    Q_OBJECT
public:
    SimHttpConnection(QTcpSocket *socket, SimHttpHandler handler, qint64 maxBodySize,
                      QObject *parent = nullptr);
    ~SimHttpConnection() override;

signals:
    // A reply held back by a delay has been sent, or its connection closed before.
    void heldReplyEnded();

private:
    enum class State { Head, Body, Discard, Busy, Closed };

    void readAvailable();
    void process();
    bool parseHead(const QByteArray &head);
    void dispatch();
    void send(const SimHttpResponse &response);
    // Keeps an endless body's write queue topped up while the client reads.
    void pumpEndless();
    void reject(int status, const QString &message, bool close);
    void close(bool abort);

    QPointer<QTcpSocket> m_socket;
    SimHttpHandler m_handler;
    qint64 m_maxBodySize;
    QByteArray m_buffer;
    State m_state = State::Head;
    SimHttpRequest m_request;
    qint64 m_remaining = 0;
    bool m_keepAlive = true;
    bool m_holding = false;
};
