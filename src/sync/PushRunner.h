#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QTimer;
class QWebSocket;

// Keeps one connection to the service's event stream open while a token is set, rebuilds it
// when it has been silent for one watchdog period, and turns each message into a signal. Main
// thread only.
class PushRunner : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultWatchdogMs = 35000;

    // streamUrl: the service's stream address, to which "/websocket/" and the token are added.
    explicit PushRunner(const QString &streamUrl, int watchdogMs = DefaultWatchdogMs,
                        QObject *parent = nullptr);
    ~PushRunner() override;

    void start();
    void stop();
    void reset();
    void connect();
    void disconnect();
    void setAPIKey(const QString &key);

    const QString &apiKey() const { return key; }
    int watchdogInterval() const { return interval; }
    // True once a watchdog timer exists, also a cancelled one.
    bool hasTimer() const { return timer != nullptr; }
    bool isWatchdogArmed() const;
    // Milliseconds until the watchdog fires; -1 when it is not armed.
    int watchdogRemaining() const;
    // Whether a connection is held (open, opening, or failed and not yet dropped).
    bool holdsConnection() const { return webSocket != nullptr; }

    // Every arming of the watchdog adds a random 0..maxMs to its period, so that clients
    // dropped together by the service do not all come back in the same second. randomBelow(n)
    // gives a number from 0 to n - 1; empty: the system's generator. maxMs 0: no extra.
    using RandomSource = std::function<int(int bound)>;
    void setReconnectJitter(int maxMs, RandomSource randomBelow = {});
    int reconnectJitter() const { return jitterMaxMs; }

signals:
    void connected();
    // The held connection failed or closed; reported once per connection.
    void disconnected();
    // A "tickle": the collection changed on the service.
    void devicesUpdated();
    void pushesUpdated();
    void contactsUpdated();
    void grantsUpdated();
    void subscriptionsUpdated();
    void channelsUpdated();
    // An ephemeral of the account: the "push" member of a message of type "push".
    void pushReceived(const QJsonValue &push);

private:
    void armNewTimer();
    void watchdogFired();
    int watchdogPeriod() const;
    void attach(QWebSocket *socket);
    void opened();
    void wentDown();
    void textReceived(const QString &text);

    const QString streamUrl;
    const int interval;
    int jitterMaxMs = 0;
    RandomSource randomBelow;
    QTimer *timer = nullptr; // owned through QObject parentage
    QString key;
    std::unique_ptr<QWebSocket, void (*)(QWebSocket *)> webSocket;
    bool downReported = false; // the held connection already reported its failure or close
};
