#include "SimHttpServer.h"

#include "SimHttpConnection.h"

#include <QTcpServer>
#include <QTcpSocket>

SimHttpServer::SimHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &SimHttpServer::acceptConnections);
}

SimHttpServer::~SimHttpServer() = default;

bool SimHttpServer::listen(const QHostAddress &address, quint16 port)
{
    return m_server->listen(address, port);
}

quint16 SimHttpServer::port() const
{
    return m_server->serverPort();
}

bool SimHttpServer::isListening() const
{
    return m_server->isListening();
}

void SimHttpServer::close()
{
    m_server->close();
}

void SimHttpServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // The handler is called through this server so that a later setHandler applies to
        // open connections too.
        auto *connection = new SimHttpConnection(
            socket,
            [this](const SimHttpRequest &request) {
                return m_handler ? m_handler(request)
                                 : SimHttpResponse::error(503, QStringLiteral("Not ready"));
            },
            m_maxBodySize, this);
        connect(connection, &SimHttpConnection::heldReplyEnded, this,
                &SimHttpServer::heldReplyEnded);
    }
}

#include "moc_SimHttpServer.cpp"
