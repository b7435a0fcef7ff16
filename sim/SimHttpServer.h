#pragma once

#include "SimHttpHandler.h"

#include <QHostAddress>
#include <QObject>

class QTcpServer;

// A small HTTP/1.1 server on a TCP port. Owning the socket lets the handler's reply delay,
// truncate or drop the answer, which a ready-made HTTP server does not allow.
class SimHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit SimHttpServer(QObject *parent = nullptr);
    ~SimHttpServer() override;

    void setHandler(SimHttpHandler handler) { m_handler = std::move(handler); }
    // Bodies longer than this get 413 with an error envelope.
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    qint64 maxBodySize() const { return m_maxBodySize; }

    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const;
    bool isListening() const;
    void close();

signals:
    // See SimHttpConnection::heldReplyEnded.
    void heldReplyEnded();

private:
    void acceptConnections();

    QTcpServer *m_server;
    SimHttpHandler m_handler;
    qint64 m_maxBodySize = 16 * 1024 * 1024;
};
