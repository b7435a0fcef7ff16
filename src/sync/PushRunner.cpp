#include "PushRunner.h"

#include "ServiceConfig.h"
#include "StreamMessage.h"
#include "SyncLog.h"

#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <QWebSocket>

namespace {

// No stream message of the service comes near 1 MiB: a larger one is dropped, and the stream
// goes on. Qt closes the connection on a frame or message over its own limits, so those are
// the frame cap and a hard ceiling on what is ever held in memory.
constexpr qsizetype kMaxMessageSize = 1024 * 1024;
constexpr quint64 kMaxHeldMessageSize = 16 * 1024 * 1024;

// A connection may be dropped from inside one of its own signals; it goes on the next turn.
void deleteSocketLater(QWebSocket *socket)
{
    if (socket)
        socket->deleteLater();
}

} // namespace

PushRunner::PushRunner(const QString &stream, int watchdogMs, QObject *parent)
    : QObject(parent), streamUrl(stream), interval(watchdogMs),
      webSocket(nullptr, &deleteSocketLater)
{}

PushRunner::~PushRunner()
{
    // Nobody hears about a connection that ends with the runner.
    if (webSocket) {
        QObject::disconnect(webSocket.get(), nullptr, this, nullptr);
        webSocket->abort();
    }
}

bool PushRunner::isWatchdogArmed() const
{
    return timer && timer->isActive();
}

int PushRunner::watchdogRemaining() const
{
    return timer ? timer->remainingTime() : -1;
}

void PushRunner::setReconnectJitter(int maxMs, RandomSource random)
{
    jitterMaxMs = qMax(0, maxMs);
    randomBelow = std::move(random);
}

int PushRunner::watchdogPeriod() const
{
    if (jitterMaxMs <= 0)
        return interval;
    const int extra = randomBelow ? randomBelow(jitterMaxMs + 1)
                                  : int(QRandomGenerator::global()->bounded(jitterMaxMs + 1));
    return interval + qBound(0, extra, jitterMaxMs);
}

void PushRunner::armNewTimer()
{
    // One QTimer serves every "new" timer: restarting it is the same as replacing it.
    if (!timer) {
        timer = new QTimer(this);
        // Long coarse timers are kept to whole seconds; a re-arm must move the deadline.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, this, &PushRunner::watchdogFired);
    }
    timer->start(watchdogPeriod());
}

void PushRunner::watchdogFired()
{
    // The next period draws its own extra wait.
    if (jitterMaxMs > 0)
        timer->start(watchdogPeriod());
    connect();
}

void PushRunner::start()
{
    if (!timer)
        armNewTimer();
}

void PushRunner::stop()
{
    disconnect();
    if (timer)
        timer->stop(); // cancelled, but kept: start() now does nothing, reset() re-arms
}

void PushRunner::reset()
{
    if (timer)
        armNewTimer();
}

void PushRunner::disconnect()
{
    if (!webSocket)
        return;
    std::unique_ptr<QWebSocket, void (*)(QWebSocket *)> old = std::move(webSocket);
    webSocket = decltype(webSocket)(nullptr, &deleteSocketLater);
    // Detach first, so nothing from the old connection is reported afterwards.
    QObject::disconnect(old.get(), nullptr, this, nullptr);
    emit disconnected();
    if (old->state() == QAbstractSocket::ConnectedState)
        old->close();
    else
        old->abort();
}

void PushRunner::connect()
{
    disconnect();
    if (key.isEmpty())
        return;
    const QUrl address = ServiceConfig::streamAddress(streamUrl, key);
    webSocket.reset(new QWebSocket());
    webSocket->setMaxAllowedIncomingFrameSize(kMaxMessageSize);
    webSocket->setMaxAllowedIncomingMessageSize(kMaxHeldMessageSize);
    downReported = false;
    attach(webSocket.get());
    webSocket->open(QNetworkRequest(address));
}

void PushRunner::setAPIKey(const QString &newKey)
{
    if (newKey.isEmpty()) {
        stop();
        key.clear();
        return;
    }
    if (newKey == key)
        return;
    key = newKey;
    reset();
    connect();
}

void PushRunner::attach(QWebSocket *socket)
{
    QObject::connect(socket, &QWebSocket::connected, this, &PushRunner::opened);
    QObject::connect(socket, &QWebSocket::disconnected, this, &PushRunner::wentDown);
    QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                     &PushRunner::wentDown);
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, &PushRunner::textReceived);
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray &) {
        reset(); // binary frames carry nothing for us, but they show the stream is alive
    });
}

void PushRunner::opened()
{
    qCInfo(lcSync) << "stream connected";
    emit connected();
}

void PushRunner::wentDown()
{
    // Qt reports a dropped connection as an error and as a close; it is reported once.
    // The connection stays held until the next connect() or disconnect().
    if (downReported)
        return;
    downReported = true;
    qCInfo(lcSync) << "stream down; next attempt when the watchdog fires";
    emit disconnected();
}

void PushRunner::textReceived(const QString &text)
{
    reset();
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() > kMaxMessageSize) {
        qCWarning(lcSync) << "dropped a stream message of" << utf8.size() << "bytes (over 1 MiB)";
        return;
    }
    StreamMessage::dispatch(utf8, *this);
}

#include "moc_PushRunner.cpp"
