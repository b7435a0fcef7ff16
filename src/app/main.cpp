#include "AppLog.h"
#include "ApplicationBus.h"
#include "ClipboardChoice.h"
#include "CommandClient.h"
#include "CommandDispatcher.h"
#include "CommandLine.h"
#include "CommandServer.h"
#include "CommandSession.h"
#include "DesktopUrlOpener.h"
#include "EventStream.h"
#include "FileDownloader.h"
#include "KeychainCredentialStore.h"
#include "LocalMessage.h"
#include "LumrikApplication.h"
#include "MessageBoxAlertPresenter.h"
#include "Preferences.h"
#include "ScreenCapture.h"
#include "ScreenshotPalette.h"
#include "ScrubbedArguments.h"
#include "ServiceConfig.h"
#include "ShareRouter.h"
#include "SingleInstance.h"
#include "Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <unistd.h>
#include <utility>

namespace {

// The most text `send -` takes from standard input; more is refused, never cut.
constexpr qint64 kMaxSharedText = 20 * 1024 * 1024;

struct AddressOption {
    QCommandLineOption option;
    QString ServiceConfig::*field;
};

// Everything a start decides before it knows whether it becomes the instance.
struct StartRequest {
    QStringList arguments;      // the command, resolved for forwarding
    QStringList addressOptions; // the service options given, for an instance this start runs
    ServiceConfig config;
};

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void setApplicationNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("lumrik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(LUMRIK_VERSION));
}

} // namespace

int main(int argc, char *argv[])
{
    // First of all: a sign-in callback's token must not stay readable in /proc/PID/cmdline.
    const ScrubbedArguments scrubbed = ScrubbedArguments::scrub(argc, argv);
    StartRequest start;
    CommandLine command;
    {
        // Options, help and every command that only talks to a running instance need no
        // display: only the instance itself creates the QApplication.
        QCoreApplication core(argc, argv);
        setApplicationNames();
        Translations::install(core);

        QCommandLineParser parser;
        parser.setApplicationDescription(QCoreApplication::translate("main",
                                                                     "Lumrik, a desktop client for "
                                                                     "Orvendel.\n\n") +
                                         CommandLine::commandsHelp());
        parser.addHelpOption();
        parser.addVersionOption();
        // What follows the command belongs to the command.
        parser.setOptionsAfterPositionalArgumentsMode(
            QCommandLineParser::ParseAsPositionalArguments);
        const QList<AddressOption> addresses = {
            {{QStringLiteral("api-url"),
              QCoreApplication::translate("main", "Service API address (…/v2)."),
              QStringLiteral("url")},
             &ServiceConfig::apiUrl},
            {{QStringLiteral("web-url"),
              QCoreApplication::translate("main", "Service web site address."),
              QStringLiteral("url")},
             &ServiceConfig::webUrl},
            {{QStringLiteral("stream-url"),
              QCoreApplication::translate("main", "Service stream address."),
              QStringLiteral("url")},
             &ServiceConfig::streamUrl},
            {{QStringLiteral("client-id"),
              QCoreApplication::translate("main", "OAuth client identifier."),
              QStringLiteral("id")},
             &ServiceConfig::clientId},
        };
        for (const AddressOption &a : addresses)
            parser.addOption(a.option);
        QCommandLineOption printUrl(
            QStringLiteral("print-url"),
            QCoreApplication::translate(
                "main", "With sign-in: print the sign-in address instead of opening a browser."));
        parser.addOption(printUrl);
        QCommandLineOption signOut(QStringLiteral("sign-out"));
        signOut.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(signOut);
        parser.addPositionalArgument(
            QStringLiteral("command"),
            QCoreApplication::translate(
                "main", "One of the commands above, or lumrik://oauth… (sign-in callback)."),
            QStringLiteral("[command [options]]"));
        parser.process(scrubbed.restore(argc, argv));

        start.config = ServiceConfig::fromEnvironment();
        for (const AddressOption &a : addresses) {
            if (parser.isSet(a.option)) {
                start.config.*a.field = parser.value(a.option);
                start.addressOptions << QStringLiteral("--") + a.option.names().constFirst()
                                     << parser.value(a.option);
            }
        }

        QStringList arguments = parser.positionalArguments();
        if (parser.isSet(signOut))
            arguments.prepend(QStringLiteral("--sign-out"));
        if (parser.isSet(printUrl)) // `sign-in` takes it; any other command with it is unknown
            arguments.insert(arguments.value(0) == QLatin1String("sign-in") ? 1 : 0,
                             QStringLiteral("--print-url"));
        arguments = CommandLine::resolvedForForwarding(arguments, QDir::currentPath());
        if (arguments == QStringList{QStringLiteral("send"), QStringLiteral("-")}) {
            QFile input;
            if (!input.open(stdin, QIODevice::ReadOnly))
                return 1;
            // A pipe hands over what it holds at a time: read on to the end, or past the most.
            QByteArray text;
            while (text.size() <= kMaxSharedText) {
                const QByteArray piece = input.read(kMaxSharedText + 1 - text.size());
                if (piece.isEmpty())
                    break;
                text += piece;
            }
            arguments = CommandLine::withStandardInput(arguments, QString::fromUtf8(text));
            // Text of control characters grows sixfold as JSON: it must fit one message too.
            if (text.size() > kMaxSharedText ||
                LocalMessage::request(arguments).size() > qsizetype(LocalMessage::MaxSize)) {
                print(stderr, QCoreApplication::translate(
                                  "main", "lumrik: standard input is too large to send; "
                                          "lumrik send - takes up to 20 MB of text.\n"));
                return 1;
            }
        }
        start.arguments = arguments;
        command = CommandLine::parse(arguments);
        switch (command.action) {
        case CommandLine::Action::Help:
            print(stdout, command.help);
            return 0;
        case CommandLine::Action::Unknown:
            print(stderr, command.error + QLatin1Char('\n'));
            return 2;
        default:
            break;
        }
        // A missing file is told here, where a relative path still means something.
        if (command.action == CommandLine::Action::Send && !command.textOnly) {
            for (const QString &item : command.items) {
                if (ShareRouter::classify(item).kind == ShareRouter::Kind::MissingFile) {
                    print(stderr,
                          QCoreApplication::translate("main", "No such file: %1\n").arg(item));
                    return 1;
                }
            }
        }
        if (command.action == CommandLine::Action::Push && command.kind == QLatin1String("file") &&
            !QFileInfo::exists(command.file)) {
            print(stderr,
                  QCoreApplication::translate("main", "No such file: %1\n").arg(command.file));
            return 1;
        }
        if (command.needsInstance()) {
            CommandClient::Options options;
            options.serverName = SingleInstance::defaultServerName();
            options.program = QCoreApplication::applicationFilePath();
            options.programArguments = start.addressOptions;
            options.progressBar = ::isatty(STDERR_FILENO);
            options.endsByInterrupt = command.action == CommandLine::Action::Watch;
            if (options.serverName.isEmpty()) {
                print(stderr, QCoreApplication::translate(
                                  "main", "lumrik: no private folder for the socket.\n"));
                return 1;
            }
            CommandClient client(options);
            QObject::connect(&client, &CommandClient::finished, &core, &QCoreApplication::exit,
                             Qt::QueuedConnection);
            client.start(arguments);
            return core.exec();
        }
        // A running instance takes the command; this start needs no display for that.
        SingleInstance probe(SingleInstance::defaultServerName());
        SingleInstance::Answer answer;
        switch (probe.forwardOrListen(arguments, false, &answer)) {
        case SingleInstance::Role::Forwarded:
            print(answer.status ? stderr : stdout, answer.output);
            return answer.status;
        case SingleInstance::Role::NoAnswer:
            print(stderr, QCoreApplication::translate(
                              "main", "lumrik: the running Lumrik does not answer\n"));
            return 1;
        case SingleInstance::Role::Listening: // none runs
        case SingleInstance::Role::Failed:
            break;
        }
    }

    // A Wayland desktop that shares the clipboard only with X11 programs gets one.
    const QByteArray platform = clipboardPlatformOverride();
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication app(argc, argv);
    setApplicationNames();
    Translations::install(app);
    QApplication::setApplicationDisplayName(QStringLiteral("Lumrik"));
    QApplication::setDesktopFileName(QStringLiteral("com.welkmar.Lumrik"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("lumrik"), QIcon(QStringLiteral(":/images/lumrik.png"))));
    // Lumrik lives on in the tray; the delegate decides when closing a window quits.
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenshotPalette::applyFromEnvironment();

    // Another start may have become the instance since the check above.
    SingleInstance instance(SingleInstance::defaultServerName());
    SingleInstance::Answer answer;
    switch (instance.forwardOrListen(start.arguments, true, &answer)) {
    case SingleInstance::Role::Forwarded:
        print(answer.status ? stderr : stdout, answer.output);
        return answer.status;
    case SingleInstance::Role::NoAnswer:
        print(stderr,
              QCoreApplication::translate("main", "lumrik: the running Lumrik does not answer\n"));
        return 1;
    case SingleInstance::Role::Listening:
    case SingleInstance::Role::Failed: // runs alone, without taking other starts' commands
        break;
    }

    LumrikApplication::Parts parts;
    parts.credentials = std::make_unique<KeychainCredentialStore>(
        QStringLiteral("Lumrik"),
        QStringLiteral("access_token ") + QDir::cleanPath(Preferences::defaultFilePath()));
    parts.alerts = std::make_unique<MessageBoxAlertPresenter>();
    parts.opener = std::make_unique<DesktopUrlOpener>();
    parts.runnerFactory = &EventStream::create;
    parts.config = start.config;
    LumrikApplication delegate(std::move(parts));

    CommandServer::Instance lent;
    lent.desktop = [&delegate](const CommandLine &command) {
        const CommandDispatcher::Result result = CommandDispatcher::dispatch(command, delegate);
        return CommandReports::Report{result.output, result.status};
    };
    lent.store = [&delegate] {
        return delegate.localStore();
    };
    lent.api = [&delegate] {
        return delegate.pushAPI();
    };
    lent.signedIn = [&delegate] {
        return !delegate.signedOut();
    };
    lent.connected = [&delegate] {
        return delegate.isConnected();
    };
    lent.hub = delegate.eventHub();
    lent.preferences = &delegate.preferences();
    CommandServer commands(std::move(lent));
    instance.setSessionHandler([&commands](const QStringList &args, CommandSession *session) {
        commands.handle(args, session);
    });
    QObject::connect(
        &delegate, &LumrikApplication::launchFinished, &commands, [&delegate, &commands] {
            // Phone notifications reach the watchers from the stream.
            if (StreamRunnerControl *stream = delegate.pushRunner())
                QObject::connect(stream, &StreamRunnerControl::mirrorReceived, &commands,
                                 &CommandServer::mirrorReceived, Qt::UniqueConnection);
            commands.launchFinished();
        });
    // Desktops that start Lumrik over D-Bus hand the browser's redirect to Open: it never
    // shows in any process's arguments. Addresses that come during the launch wait for its end.
    ApplicationBus bus;
    bool launched = false;
    QStringList openedEarly;
    const auto open = [&delegate](const QString &uri) {
        if (uri.startsWith(QLatin1String("lumrik:"), Qt::CaseInsensitive))
            CommandDispatcher::dispatch(CommandLine::parse({uri}), delegate);
    };
    QObject::connect(&bus, &ApplicationBus::opened, &delegate, [&](const QStringList &uris) {
        for (const QString &uri : uris) {
            if (launched)
                open(uri);
            else
                openedEarly.append(uri);
        }
    });
    QObject::connect(&bus, &ApplicationBus::activated, &delegate, [&] {
        if (launched)
            delegate.reopen();
    });
    QObject::connect(&delegate, &LumrikApplication::launchFinished, &delegate, [&] {
        launched = true;
        for (const QString &uri : std::exchange(openedEarly, {}))
            open(uri);
    });
    bus.registerOnBus();
    // A start with a command (the browser's redirect, a share) acts once the launch is done.
    if (command.action != CommandLine::Action::Reopen) {
        QObject::connect(&delegate, &LumrikApplication::launchFinished, &delegate,
                         [&delegate, command] {
                             const CommandDispatcher::Result result =
                                 CommandDispatcher::dispatch(command, delegate);
                             print(result.status ? stderr : stdout, result.output);
                         });
    }
    QObject::connect(&delegate, &LumrikApplication::launchFinished, &delegate, [&delegate] {
        FileDownloader::removeLeftovers(delegate.getDownloadsFolder().toLocalFile());
        ScreenCapture::removeLeftovers();
    });
    QTimer::singleShot(0, &delegate, &LumrikApplication::start);
    return app.exec();
}
