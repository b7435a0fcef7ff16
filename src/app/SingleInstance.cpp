#include "SingleInstance.h"

#include "AppLog.h"
#include "Preferences.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace {

constexpr qint64 kMaxMessage = 1 << 20;

} // namespace

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent), name(serverName)
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    // Each profile (preferences file) has its own instance, so a demo profile runs beside the
    // user's own.
    const QByteArray profile =
        QCryptographicHash::hash(QDir::cleanPath(Preferences::defaultFilePath()).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(12);
    const QString file =
        QStringLiteral("lumrik-%1-%2.sock").arg(::getuid()).arg(QString::fromLatin1(profile));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? file : runtime + QLatin1Char('/') + file;
}

bool SingleInstance::forwardToRunning(const QStringList &arguments, Answer *answer, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray message =
        QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact);
    message.append('\n');
    socket.write(message);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running instance answers once it has taken the message.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    const QJsonObject reply = QJsonDocument::fromJson(socket.readLine(kMaxMessage)).object();
    if (answer) {
        answer->output = reply.value(QLatin1String("output")).toString();
        answer->status = reply.value(QLatin1String("status")).toInt();
    }
    return !reply.isEmpty();
}

bool SingleInstance::listen()
{
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // No instance answered, so the socket file is left over from a process that died.
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            qCWarning(lcApp) << "cannot listen for other instances:" << server->errorString();
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            readFrom(socket);
        }
    });
    return true;
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxMessage)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(kMaxMessage);
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    QStringList arguments;
    for (const QJsonValue &v : doc.array())
        arguments.append(v.toString());
    const Answer answer = doc.isArray() && onMessage ? onMessage(arguments) : Answer();
    QByteArray reply = QJsonDocument(QJsonObject{{QStringLiteral("output"), answer.output},
                                                 {QStringLiteral("status"), answer.status}})
                           .toJson(QJsonDocument::Compact);
    reply.append('\n');
    socket->write(reply);
    socket->flush();
    socket->disconnectFromServer();
}
