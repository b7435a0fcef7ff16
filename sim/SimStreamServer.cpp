#include "SimStreamServer.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <utility>

SimStreamServer::SimStreamServer(TokenCheck check, QObject *parent)
    : QObject(parent), m_check(std::move(check)),
      m_server(new QWebSocketServer(QStringLiteral("orvendel-sim"), QWebSocketServer::NonSecureMode,
                                    this)),
      m_nopTimer(new QTimer(this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &SimStreamServer::accept);
    m_nopTimer->setInterval(30000);
    connect(m_nopTimer, &QTimer::timeout, this, [this] {
        send(QJsonObject{{QStringLiteral("type"), QStringLiteral("nop")}});
    });
}

SimStreamServer::~SimStreamServer() = default;

bool SimStreamServer::listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
    m_nopTimer->start();
    return true;
}

void SimStreamServer::setNopInterval(int ms)
{
    m_nopTimer->setInterval(ms);
}

quint16 SimStreamServer::port() const
{
    return m_server->serverPort();
}

void SimStreamServer::accept()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const QString path = socket->requestUrl().path();
        const QString prefix = QStringLiteral("/websocket/");
        if (!path.startsWith(prefix) || !m_check(path.mid(prefix.size()))) {
            socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                          QStringLiteral("Invalid access token"));
            socket->deleteLater();
            continue;
        }
        m_clients.append(socket);
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            m_clients.removeAll(socket);
            socket->deleteLater();
            emit clientDisconnected();
        });
        emit clientConnected();
    }
}

void SimStreamServer::send(const QJsonObject &message)
{
    sendText(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void SimStreamServer::sendText(const QString &text)
{
    for (const QPointer<QWebSocket> &client : std::as_const(m_clients))
        deliver(client, Frame{text, QByteArray(), false});
}

void SimStreamServer::sendBinary(const QByteArray &data)
{
    for (const QPointer<QWebSocket> &client : std::as_const(m_clients))
        deliver(client, Frame{QString(), data, true});
}

void SimStreamServer::deliver(QWebSocket *client, const Frame &frame)
{
    if (!client)
        return;
    if (m_stalled)
        m_held.append(Held{client, frame});
    else if (frame.isBinary)
        client->sendBinaryMessage(frame.binary);
    else
        client->sendTextMessage(frame.text);
}

void SimStreamServer::setStalled(bool stalled)
{
    m_stalled = stalled;
    if (stalled)
        return;
    // Connections closed meanwhile have gone from m_clients; what was held for them is lost.
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &h : held) {
        if (h.client && m_clients.contains(h.client))
            deliver(h.client, h.frame);
    }
}

void SimStreamServer::tickle(const QString &subtype)
{
    send(QJsonObject{{QStringLiteral("type"), QStringLiteral("tickle")},
                     {QStringLiteral("subtype"), subtype}});
}

void SimStreamServer::relayEphemeral(const QJsonObject &push)
{
    send(QJsonObject{{QStringLiteral("type"), QStringLiteral("push")},
                     {QStringLiteral("push"), push}});
}

void SimStreamServer::dropAll()
{
    const QList<QPointer<QWebSocket>> clients = m_clients;
    for (const QPointer<QWebSocket> &client : clients) {
        if (client)
            client->abort();
    }
}
