// lumrik-probe: the application as main() composes it (delegate, stream runner, event handler,
// tray icon, store), offscreen, with the access token handed in on the command line instead of
// read from the keyring, so that benchmarks can measure a signed-in process from outside.
//
//   lumrik-probe --ini FILE --store FOLDER --token TOKEN   (service addresses: LUMRIK_* env)
//
// Prints "PROBE connected" once the stream is open and "PROBE synced" after the first push
// listing has been saved and handled. Reads commands on stdin: "search TEXT" runs a search of
// the stored pushes and prints "PROBE searched N"; "quit" ends the process.

#include "AlertPresenter.h"
#include "CredentialStore.h"
#include "DesktopUrlOpener.h"
#include "EventHub.h"
#include "EventStream.h"
#include "LocalStore.h"
#include "LumrikApplication.h"
#include "Preferences.h"
#include "PushList.h"
#include "ServiceConfig.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

namespace {

class MemoryCredentialStore : public CredentialStore
{
public:
    explicit MemoryCredentialStore(const QString &t) : token(t) {}
    void readToken(ReadHandler handler) override
    {
        QTimer::singleShot(0, this, [handler, value = token] { handler(value); });
    }
    void writeToken(const QString &value, WriteHandler handler) override
    {
        token = value;
        QTimer::singleShot(0, this, [handler] {
            if (handler)
                handler(true);
        });
    }
    void deleteToken(DeleteHandler handler) override
    {
        token.clear();
        QTimer::singleShot(0, this, [handler] {
            if (handler)
                handler();
        });
    }

private:
    QString token;
};

class SilentAlertPresenter : public AlertPresenter
{
public:
    void showAlert(const Alert &, QWidget *) override {}
};

void say(const QByteArray &line)
{
    std::fputs(("PROBE " + line + '\n').constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QCommandLineParser parser;
    const QCommandLineOption ini(QStringLiteral("ini"), QString(), QStringLiteral("file"));
    const QCommandLineOption store(QStringLiteral("store"), QString(), QStringLiteral("folder"));
    const QCommandLineOption token(QStringLiteral("token"), QString(), QStringLiteral("token"));
    parser.addOptions({ini, store, token});
    parser.process(app);
    Preferences::setDefaultFilePath(parser.value(ini));

    LumrikApplication::Parts parts;
    parts.credentials = std::make_unique<MemoryCredentialStore>(parser.value(token));
    parts.alerts = std::make_unique<SilentAlertPresenter>();
    parts.opener = std::make_unique<DesktopUrlOpener>();
    parts.runnerFactory = &EventStream::create;
    parts.config = ServiceConfig::fromEnvironment();
    parts.storeFolder = parser.value(store);
    LumrikApplication delegate(std::move(parts));

    // The delegate has no signal for the connection; a short poll until it is open, which
    // stops before anything is measured idle.
    QTimer connection;
    connection.setInterval(2);
    connection.setTimerType(Qt::PreciseTimer);
    QObject::connect(&connection, &QTimer::timeout, &delegate, [&] {
        if (!delegate.isConnected())
            return;
        connection.stop();
        say("connected");
    });
    connection.start();

    bool synced = false;
    QObject::connect(delegate.eventHub(), &EventHub::NotificationPushesUpdated, &delegate, [&] {
        if (synced || !delegate.isConnected())
            return;
        synced = true;
        // After the application's own handlers of the same notification.
        QTimer::singleShot(0, &delegate, [] { say("synced"); });
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &delegate, [&] {
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, n);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray command = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (command == "quit") {
                QCoreApplication::quit();
            } else if (command.startsWith("search ")) {
                const PushList found = delegate.localStore()->filteredPushes(
                    QString::fromUtf8(command.mid(7)), std::nullopt);
                say("searched " + QByteArray::number(found.size()));
            }
        }
    });

    QTimer::singleShot(0, &delegate, &LumrikApplication::start);
    return app.exec();
}
