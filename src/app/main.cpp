#include "AppDelegate.h"
#include "AppLog.h"
#include "CommandDispatcher.h"
#include "CommandLine.h"
#include "DesktopUrlOpener.h"
#include "EventStream.h"
#include "FileDownloader.h"
#include "KeychainCredentialStore.h"
#include "LocalMessage.h"
#include "MessageBoxAlertPresenter.h"
#include "Preferences.h"
#include "ScreenshotPalette.h"
#include "ScrubbedArguments.h"
#include "ServiceConfig.h"
#include "ShareRouter.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QTimer>
#include <cstdio>

namespace {

// Text read from standard input for `send -`: inside what one forwarded message carries, even
// with every byte escaped as \\uXXXX, with room left for the other arguments.
constexpr qint64 kMaxSharedText = (LocalMessage::MaxSize - 64 * 1024) / 6;

struct AddressOption {
    QCommandLineOption option;
    QString ServiceConfig::*field;
};

} // namespace

int main(int argc, char *argv[])
{
    // First of all: a sign-in callback's token must not stay readable in /proc/PID/cmdline.
    const ScrubbedArguments scrubbed = ScrubbedArguments::scrub(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumrik"));
    QApplication::setApplicationDisplayName(QStringLiteral("Lumrik"));
    QApplication::setApplicationVersion(QStringLiteral(LUMRIK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("lumrik"));
    QApplication::setWindowIcon(
        QIcon::fromTheme(QStringLiteral("lumrik"), QIcon(QStringLiteral(":/images/lumrik.png"))));
    // Lumrik lives on in the tray; the delegate decides when closing a window quits.
    QApplication::setQuitOnLastWindowClosed(false);
    ScreenshotPalette::applyFromEnvironment();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Lumrik, a desktop client for Orvendel."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QList<AddressOption> addresses = {
        {{QStringLiteral("api-url"), QStringLiteral("Service API address (…/v2)."),
          QStringLiteral("url")},
         &ServiceConfig::apiUrl},
        {{QStringLiteral("web-url"), QStringLiteral("Service web site address."),
          QStringLiteral("url")},
         &ServiceConfig::webUrl},
        {{QStringLiteral("stream-url"), QStringLiteral("Service stream address."),
          QStringLiteral("url")},
         &ServiceConfig::streamUrl},
        {{QStringLiteral("client-id"), QStringLiteral("OAuth client identifier."),
          QStringLiteral("id")},
         &ServiceConfig::clientId},
    };
    for (const AddressOption &a : addresses)
        parser.addOption(a.option);
    QCommandLineOption printUrl(
        QStringLiteral("print-url"),
        QStringLiteral("With sign-in: print the sign-in address instead of opening a browser."));
    parser.addOption(printUrl);
    QCommandLineOption signOut(QStringLiteral("sign-out"));
    signOut.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(signOut);
    parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("sign-in, lumrik://oauth… (sign-in callback) or send FILE|URL|TEXT…"),
        QStringLiteral("[command]"));
    parser.process(scrubbed.restore(argc, argv));

    ServiceConfig config = ServiceConfig::fromEnvironment();
    for (const AddressOption &a : addresses) {
        if (parser.isSet(a.option))
            config.*a.field = parser.value(a.option);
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
        arguments = CommandLine::withStandardInput(arguments,
                                                   QString::fromUtf8(input.read(kMaxSharedText)));
    }
    const CommandLine command = CommandLine::parse(arguments);
    if (command.action == CommandLine::Action::Unknown) {
        std::fprintf(stderr, "lumrik: unknown command; see --help\n");
        return 2;
    }
    // A missing file is told here, where a relative path still means something.
    if (command.action == CommandLine::Action::Send && !command.textOnly) {
        for (const QString &item : command.items) {
            if (ShareRouter::classify(item).kind == ShareRouter::Kind::MissingFile) {
                std::fprintf(stderr, "No such file: %s\n", qPrintable(item));
                return 1;
            }
        }
    }

    SingleInstance instance(SingleInstance::defaultServerName());
    SingleInstance::Answer answer;
    const bool mayListen = command.action != CommandLine::Action::SignOut;
    switch (instance.forwardOrListen(arguments, mayListen, &answer)) {
    case SingleInstance::Role::Forwarded:
        std::fputs(answer.output.toLocal8Bit().constData(), answer.status ? stderr : stdout);
        return answer.status;
    case SingleInstance::Role::NoAnswer:
        std::fprintf(stderr, "lumrik: the running Lumrik does not answer\n");
        return 1;
    case SingleInstance::Role::Listening:
    case SingleInstance::Role::Failed: // runs alone, without taking other starts' commands
        break;
    }
    if (!mayListen) {
        std::fprintf(stderr, "lumrik: not running\n");
        return 1;
    }

    AppDelegate::Parts parts;
    parts.credentials = std::make_unique<KeychainCredentialStore>(
        QStringLiteral("Lumrik"),
        QStringLiteral("access_token ") + QDir::cleanPath(Preferences::defaultFilePath()));
    parts.alerts = std::make_unique<MessageBoxAlertPresenter>();
    parts.opener = std::make_unique<DesktopUrlOpener>();
    parts.runnerFactory = &EventStream::create;
    parts.config = config;
    AppDelegate delegate(std::move(parts));

    instance.setHandler([&delegate](const QStringList &args) {
        const CommandDispatcher::Result result =
            CommandDispatcher::dispatch(CommandLine::parse(args), delegate);
        return SingleInstance::Answer{result.output, result.status};
    });
    // A start with a command (the browser's redirect, a share) acts once the launch is done.
    if (command.action != CommandLine::Action::Reopen) {
        QObject::connect(&delegate, &AppDelegate::launchFinished, &delegate, [&delegate, command] {
            const CommandDispatcher::Result result = CommandDispatcher::dispatch(command, delegate);
            std::FILE *stream = result.status ? stderr : stdout;
            std::fputs(result.output.toLocal8Bit().constData(), stream);
            std::fflush(stream);
        });
    }
    QObject::connect(&delegate, &AppDelegate::launchFinished, &delegate, [&delegate] {
        FileDownloader::removeLeftovers(delegate.getDownloadsFolder().toLocalFile());
    });
    QTimer::singleShot(0, &delegate, &AppDelegate::applicationDidFinishLaunching);
    return app.exec();
}
