#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QWebSocket;
class QWebSocketServer;
class QTimer;

// The event stream: WebSocket connections on "/websocket/<token>" that receive change
// announcements ("tickle") and relayed ephemerals ("push"), with a "nop" every 30 seconds.
class SimStreamServer : public QObject
{
    Q_OBJECT
public:
    using TokenCheck = std::function<bool(const QString &token)>;

    explicit SimStreamServer(TokenCheck check, QObject *parent = nullptr);
    ~SimStreamServer() override;

    bool listen(quint16 port);
    quint16 port() const;
    int connectionCount() const { return int(m_clients.size()); }

    void send(const QJsonObject &message);
    // Raw frames, for clients that must cope with bad input.
    void sendText(const QString &text);
    void sendBinary(const QByteArray &data);
    // The "nop" keeps clients from taking a quiet stream for a dead one; 30 s, as the real one.
    void setNopInterval(int ms);
    void tickle(const QString &subtype);
    void relayEphemeral(const QJsonObject &push);
    // Closes every stream connection (as when the service restarts).
    void dropAll();
    // A stalled stream stays open but sends nothing (no tickles, relays or nops) until resumed;
    // then each connection still open gets what was held back for it, in order, as a network
    // path that stops carrying data and recovers delivers it late but whole.
    void setStalled(bool stalled);
    bool isStalled() const { return m_stalled; }

signals:
    void clientConnected();
    void clientDisconnected();

private:
    void accept();
    struct Frame {
        QString text;
        QByteArray binary;
        bool isBinary = false;
    };
    void deliver(QWebSocket *client, const Frame &frame);

    struct Held {
        QPointer<QWebSocket> client;
        Frame frame;
    };

    TokenCheck m_check;
    QWebSocketServer *m_server;
    QTimer *m_nopTimer;
    QList<QPointer<QWebSocket>> m_clients;
    QList<Held> m_held;
    bool m_stalled = false;
};
