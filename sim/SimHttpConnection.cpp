#include "SimHttpConnection.h"

#include "SimHttpHead.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr int kMaxHeadSize = 64 * 1024;
// Bodies over the size cap are read and thrown away up to this size so that the client gets
// to read the 413 reply; beyond it the connection is closed after the reply.
constexpr qint64 kMaxDiscardSize = 512LL * 1024 * 1024;
// How long a reply cut short stays open after its partial body.
constexpr int kCutDelayMs = 200;

} // namespace

SimHttpConnection::SimHttpConnection(QTcpSocket *socket, SimHttpHandler handler, qint64 maxBodySize,
                                     QObject *parent)
    : QObject(parent), m_socket(socket), m_handler(std::move(handler)), m_maxBodySize(maxBodySize)
{
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &SimHttpConnection::readAvailable);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    readAvailable();
}

SimHttpConnection::~SimHttpConnection()
{
    if (m_holding)
        emit heldReplyEnded();
}

void SimHttpConnection::readAvailable()
{
    if (!m_socket || m_state == State::Closed)
        return;
    // Read straight into the buffer, which holds room for a whole announced body.
    const qint64 available = m_socket->bytesAvailable();
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + available);
    const qint64 got = m_socket->read(m_buffer.data() + had, available);
    m_buffer.resize(had + qMax<qint64>(got, 0));
    process();
}

void SimHttpConnection::process()
{
    while (m_state != State::Busy && m_state != State::Closed) {
        if (m_state == State::Head) {
            const int end = m_buffer.indexOf("\r\n\r\n");
            if (end < 0) {
                if (m_buffer.size() > kMaxHeadSize)
                    reject(431, QStringLiteral("Request headers too large"), true);
                return;
            }
            const QByteArray head = m_buffer.left(end);
            m_buffer.remove(0, end + 4);
            if (!parseHead(head))
                return;
            continue;
        }
        if (m_state == State::Discard) {
            const qint64 n = qMin<qint64>(m_remaining, m_buffer.size());
            m_buffer.remove(0, int(n));
            m_remaining -= n;
            if (m_remaining > 0)
                return;
            reject(413, QStringLiteral("Request body too large"), false);
            continue;
        }
        // Body
        if (m_buffer.size() < m_remaining)
            return;
        m_request.body = m_buffer.left(int(m_remaining));
        m_buffer.remove(0, int(m_remaining));
        m_remaining = 0;
        dispatch();
    }
}

bool SimHttpConnection::parseHead(const QByteArray &text)
{
    SimHttpHead head = SimHttpHead::parse(text);
    if (!head.isValid()) {
        m_request = SimHttpRequest();
        reject(head.errorStatus, head.errorMessage, true);
        return false;
    }
    m_request = std::move(head.request);
    m_request.peer = m_socket->peerAddress();
    m_keepAlive = head.keepAlive;
    const qint64 length = head.contentLength;
    const bool expectContinue = head.expectContinue;
    if (length > m_maxBodySize) {
        if (expectContinue || length > kMaxDiscardSize) {
            reject(413, QStringLiteral("Request body too large"), true);
            return false;
        }
        m_remaining = length;
        m_state = State::Discard;
        return true;
    }
    if (expectContinue && length > 0)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_remaining = length;
    m_state = State::Body;
    // Room for the whole body at once: large uploads then grow no buffer piece by piece.
    if (length > m_buffer.size())
        m_buffer.reserve(length);
    return true;
}

void SimHttpConnection::dispatch()
{
    m_state = State::Busy;
    const SimHttpResponse response = m_handler(m_request);
    if (response.delayMs > 0) {
        m_holding = true;
        QTimer::singleShot(response.delayMs, this, [this, response] {
            m_holding = false;
            send(response);
            emit heldReplyEnded();
        });
    } else {
        send(response);
    }
}

void SimHttpConnection::reject(int status, const QString &message, bool closeAfter)
{
    m_state = State::Busy;
    SimHttpResponse response = SimHttpResponse::error(status, message);
    response.closeConnection = closeAfter;
    send(response);
}

void SimHttpConnection::send(const SimHttpResponse &response)
{
    if (!m_socket || m_state == State::Closed)
        return;
    if (response.delivery == SimHttpResponse::Delivery::Drop) {
        close(true);
        return;
    }
    const bool closeAfter = response.closeConnection || !m_keepAlive ||
                            response.omitContentLength ||
                            response.delivery == SimHttpResponse::Delivery::CloseMidBody;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' +
                     SimHttpResponse::reasonPhrase(response.status) + "\r\n";
    if (!response.contentType.isEmpty())
        out += "Content-Type: " + response.contentType + "\r\n";
    if (!response.omitContentLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto &h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    out += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    m_socket->write(out);
    if (response.delivery == SimHttpResponse::Delivery::Endless) {
        m_state = State::Closed;
        connect(m_socket, &QTcpSocket::bytesWritten, this, &SimHttpConnection::pumpEndless);
        pumpEndless();
        return;
    }
    if (response.delivery == SimHttpResponse::Delivery::Trickle) {
        m_state = State::Closed;
        auto *drip = new QTimer(this);
        connect(drip, &QTimer::timeout, this, [this] {
            if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
                m_socket->write("t", 1);
        });
        drip->start(response.trickleMs);
        return;
    }
    if (response.delivery == SimHttpResponse::Delivery::CloseMidBody) {
        m_socket->write(response.body.left(response.body.size() / 2));
        // Close a little later so that the client has taken in the partial body while still
        // connected: a close that arrives together with the data may pass for the end of a
        // complete reply instead of a lost connection.
        m_state = State::Closed;
        QTimer::singleShot(kCutDelayMs, this, [this] { close(false); });
        return;
    }
    m_socket->write(response.body);
    if (closeAfter) {
        close(false);
        return;
    }
    m_state = State::Head;
    // Requests that arrived while this one was being answered.
    QTimer::singleShot(0, this, &SimHttpConnection::process);
}

void SimHttpConnection::pumpEndless()
{
    static const QByteArray filler(64 * 1024, 'e');
    while (m_socket && m_socket->state() == QAbstractSocket::ConnectedState &&
           m_socket->bytesToWrite() < 4 * filler.size())
        m_socket->write(filler);
}

void SimHttpConnection::close(bool abort)
{
    m_state = State::Closed;
    m_buffer.clear();
    if (!m_socket)
        return;
    if (abort)
        m_socket->abort();
    else
        m_socket->disconnectFromHost(); // writes what is pending, then closes
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}

#include "moc_SimHttpConnection.cpp"
