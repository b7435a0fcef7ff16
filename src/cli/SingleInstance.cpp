#include "SingleInstance.h"

#include "CliLog.h"
#include "CommandSession.h"
#include "LocalMessage.h"
#include "Preferences.h"
#include "PrivateFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

bool SingleInstance::peerIsThisUser(QLocalSocket &socket)
{
#ifdef SO_PEERCRED
    struct ucred cred = {};
    socklen_t size = sizeof(cred);
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred, &size) ==
               0 &&
           cred.uid == ::getuid();
#else
    Q_UNUSED(socket);
    return true; // the private folder alone keeps others out
#endif
}

SingleInstance::SingleInstance(const QString &serverName, QObject *parent)
    : QObject(parent), name(serverName)
{}

SingleInstance::~SingleInstance() = default;

void SingleInstance::setHandler(Handler handler)
{
    onMessage = [handler](const QStringList &arguments, CommandSession *session) {
        const Answer answer = handler ? handler(arguments) : Answer();
        session->finish(answer.output, answer.status);
    };
}

QString SingleInstance::defaultServerName()
{
    // Each profile (preferences file) has its own instance, so a demo profile runs beside the
    // user's own. The socket and its lock live beside the preferences file, so that every start
    // on a profile finds them whatever its environment: cron and `sudo -u` have no
    // XDG_RUNTIME_DIR.
    const QString preferences = QDir::cleanPath(Preferences::defaultFilePath());
    const QByteArray profile =
        QCryptographicHash::hash(preferences.toUtf8(), QCryptographicHash::Sha256).toHex().left(12);
    const QString file =
        QStringLiteral("lumrik-%1-%2.sock").arg(::getuid()).arg(QString::fromLatin1(profile));
    const QString beside = QFileInfo(preferences).absolutePath();
    const QString path = beside + QLatin1Char('/') + file;
    if (PrivateFolder::make(beside) &&
        QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return path;
    // A folder that cannot be ours alone, or a path too long for a socket address.
    const QString folder = PrivateFolder::forSockets();
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + file;
}

SingleInstance::Role SingleInstance::forwardOrListen(const QStringList &arguments, bool mayListen,
                                                     Answer *answer, int timeoutMs)
{
    if (name.isEmpty()) {
        qCWarning(lcCli) << "no private folder for the single-instance socket";
        return Role::Failed;
    }
    // Two starts at once (autostart and the browser) take turns: the second one finds the
    // first listening.
    QLockFile lock(name + QStringLiteral(".lock"));
    if (!lock.tryLock(10 * timeoutMs)) {
        qCWarning(lcCli) << "another start of Lumrik holds the single-instance lock";
        return Role::NoAnswer;
    }
    const Role role = forward(arguments, answer, timeoutMs);
    if (role != Role::Listening || !mayListen)
        return role;
    return listen() ? Role::Listening : Role::Failed;
}

SingleInstance::Role SingleInstance::forward(const QStringList &arguments, Answer *answer,
                                             int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        // Only a socket that nobody listens on is left over from a process that died.
        const auto error = socket.error();
        if (error == QLocalSocket::ServerNotFoundError ||
            error == QLocalSocket::ConnectionRefusedError) {
            QLocalServer::removeServer(name);
            return Role::Listening;
        }
        return Role::NoAnswer;
    }
    if (!peerIsThisUser(socket)) {
        qCWarning(lcCli) << "the single-instance socket belongs to another user";
        return Role::Failed;
    }
    socket.write(LocalMessage::frame(LocalMessage::request(arguments)));
    if (!socket.waitForBytesWritten(timeoutMs))
        return Role::NoAnswer;
    // The running instance answers once it has carried the command out; printed text may come
    // first.
    Answer received;
    for (;;) {
        QByteArray reply;
        LocalMessage::Read read;
        while ((read = LocalMessage::take(&socket, &reply)) == LocalMessage::Read::Incomplete) {
            if (!socket.waitForReadyRead(timeoutMs))
                return Role::NoAnswer;
        }
        const QJsonObject object = LocalMessage::parseReply(reply);
        if (read != LocalMessage::Read::Complete || object.isEmpty())
            return Role::NoAnswer;
        if (object.contains(QLatin1String("print")))
            received.output += object.value(QLatin1String("print")).toString();
        if (object.contains(QLatin1String("status"))) {
            received.output += object.value(QLatin1String("output")).toString();
            received.status = object.value(QLatin1String("status")).toInt();
            break;
        }
    }
    if (answer)
        *answer = received;
    return Role::Forwarded;
}

bool SingleInstance::listen()
{
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        qCWarning(lcCli) << "cannot listen for other instances:" << server->errorString();
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(*socket)) {
                qCWarning(lcCli) << "refused a connection from another user";
                socket->abort();
                continue;
            }
            socket->setReadBufferSize(4 + LocalMessage::MaxSize);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            readFrom(socket);
        }
    });
    return true;
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    QByteArray payload;
    const LocalMessage::Read read = LocalMessage::take(socket, &payload);
    if (read == LocalMessage::Read::Incomplete)
        return;
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    LocalMessage::Request request;
    if (read == LocalMessage::Read::Oversized)
        request.error = LocalMessage::Request::Error::Oversized;
    else
        request = LocalMessage::parseRequest(payload);
    auto *session = new CommandSession(socket);
    if (!request.ok()) {
        qCWarning(lcCli) << "refused a"
                         << (request.error == LocalMessage::Request::Error::OtherVersion
                                 ? "request of another version"
                                 : "malformed or too large request")
                         << "from another start of Lumrik";
        session->finish(request.errorText() + QLatin1Char('\n'), 1);
        return;
    }
    if (onMessage)
        onMessage(request.arguments, session);
    else
        session->finish(QString(), 0);
}

#include "moc_SingleInstance.cpp"
