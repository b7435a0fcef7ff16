/*
 * Runs one command's conversation with the running instance over a local socket, from connecting
 * to the exit status. start() leads to connectNow(); a failed attempt goes through
 * connectFailed(), which launches the instance once and lets the timer try again. Once connected,
 * the request goes out and readReplies() handles the framed answers as they arrive. Outcomes meet
 * in end(), whose done flag makes the first one count and silences the signals that still follow.
 */
#include "CommandClient.h"

#include "InterruptSignals.h"
#include "LocalMessage.h"
#include "SingleInstance.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

constexpr int RetryMs = 100;

void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushed at once, since a piped stdout is otherwise held back until its buffer fills.
    std::fflush(stream);
}

} // namespace

CommandClient::CommandClient(Options o, QObject *parent)
    : QObject(parent), options(std::move(o)), socket(new QLocalSocket(this)),
      retry(new QTimer(this)), interrupts(new InterruptSignals(this))
{
    retry->setSingleShot(true);
    retry->setInterval(RetryMs);
    connect(retry, &QTimer::timeout, this, &CommandClient::connectNow);
    connect(socket, &QLocalSocket::connected, this, &CommandClient::connected);
    connect(socket, &QLocalSocket::errorOccurred, this, [this] {
        // Errors before the connection stands lead to a launch or a retry; later ones are left to
        // the disconnected handler.
        if (!talking && !done)
            connectFailed();
    });
    connect(socket, &QLocalSocket::readyRead, this, &CommandClient::readReplies);
    connect(socket, &QLocalSocket::disconnected, this, [this] {
        // Drains what arrived just before the close, so that a status in those last bytes wins
        // over the failure below.
        readReplies();
        end(1, tr("lumrik: the running Lumrik ended the conversation.\n"));
    });
    connect(interrupts, &InterruptSignals::interrupted, this, [this](int number) {
        // Other commands exit the way a shell reports a signal: SIGINT, number 2, gives 130.
        if (options.endsByInterrupt)
            end(0);
        else
            end(128 + number, tr("lumrik: interrupted.\n"));
        // Comes after end(), so a disconnected signal raised here finds done set and reports
        // nothing.
        socket->abort();
    });
}

CommandClient::~CommandClient() = default;

void CommandClient::start(const QStringList &args)
{
    arguments = args;
    sinceStart.start();
    connectNow();
}

void CommandClient::connectNow()
{
    if (done)
        return;
    // Drops what is left of the last attempt; connectToServer() needs an unconnected socket.
    socket->abort();
    socket->connectToServer(options.serverName);
}

void CommandClient::connectFailed()
{
    const auto error = socket->error();
    // Nobody listens: start Lumrik once and wait for it to.
    const bool nobody =
        error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
    if (!nobody) {
        end(1, tr("lumrik: cannot reach the running Lumrik: %1\n").arg(socket->errorString()));
        return;
    }
    if (!startedInstance) {
        startedInstance = true;
        // The time limit counts from the launch, not from the first attempt.
        sinceStart.restart();
        QProcess instance;
        instance.setProgram(options.program);
        instance.setArguments(options.programArguments);
        // With inherited streams, the instance would keep a caller's pipe open after this command
        // ended.
        instance.setStandardInputFile(QProcess::nullDevice());
        instance.setStandardOutputFile(QProcess::nullDevice());
        instance.setStandardErrorFile(QProcess::nullDevice());
        if (!instance.startDetached()) {
            end(1, tr("lumrik: cannot start Lumrik.\n"));
            return;
        }
    }
    // With the default limit of 10000 ms and pauses of 100 ms, about 100 attempts fit at most.
    if (sinceStart.elapsed() >= options.startTimeoutMs) {
        end(1, tr("lumrik: Lumrik did not start in time.\n"));
        return;
    }
    retry->start();
}

void CommandClient::connected()
{
    talking = true;
    if (!SingleInstance::peerIsThisUser(*socket)) {
        socket->abort();
        end(1, tr("lumrik: the Lumrik socket belongs to another user.\n"));
        return;
    }
    socket->write(LocalMessage::frame(LocalMessage::request(arguments)));
}

void CommandClient::readReplies()
{
    QByteArray payload;
    LocalMessage::Read read;
    // One readyRead may carry several messages or part of one; an incomplete one waits for the
    // next signal.
    while (!done &&
           (read = LocalMessage::take(socket, &payload)) != LocalMessage::Read::Incomplete) {
        const QJsonObject reply = LocalMessage::parseReply(payload);
        if (read == LocalMessage::Read::Oversized || reply.isEmpty()) {
            socket->abort();
            end(1, tr("lumrik: the running Lumrik answered something unreadable.\n"));
            return;
        }
        if (reply.contains(QLatin1String("print"))) {
            if (barShown) {
                write(stderr, QStringLiteral("\n"));
                barShown = false;
            }
            write(stdout, reply.value(QLatin1String("print")).toString());
        }
        if (reply.contains(QLatin1String("note")))
            write(stderr, reply.value(QLatin1String("note")).toString());
        if (reply.contains(QLatin1String("progress")))
            drawProgress(reply.value(QLatin1String("progress")).toDouble(),
                         reply.value(QLatin1String("total")).toDouble());
        if (reply.contains(QLatin1String("status"))) {
            // The status reply is the last one read; its output goes to stdout for 0, otherwise to
            // stderr.
            end(reply.value(QLatin1String("status")).toInt(),
                reply.value(QLatin1String("output")).toString());
            return;
        }
    }
}

void CommandClient::drawProgress(double sent, double total)
{
    if (!options.progressBar || total <= 0)
        return;
    constexpr int Width = 30;
    // 5 of 20 gives 0.25: 7 of 30 cells, since 7.5 is cut, and 25%. A count beyond the total stays
    // at 100%.
    const double share = qBound(0.0, sent / total, 1.0);
    const int filled = int(share * Width);
    write(stderr,
          QStringLiteral("\r[%1%2] %3%")
              .arg(QString(filled, QLatin1Char('#')), QString(Width - filled, QLatin1Char(' ')))
              .arg(int(share * 100), 3));
    barShown = true;
}

void CommandClient::end(int status, const QString &message)
{
    if (done)
        return;
    done = true;
    retry->stop();
    if (barShown)
        write(stderr, QStringLiteral("\n"));
    if (!message.isEmpty())
        write(status == 0 ? stdout : stderr, message);
    emit finished(status);
}

#include "moc_CommandClient.cpp"
