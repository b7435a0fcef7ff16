#include "CommandDispatcher.h"

#include "AppLog.h"
#include "EventHub.h"
#include "LumrikApplication.h"
#include "ShareRouter.h"
#include "SignInWindow.h"

#include <QCoreApplication>

CommandDispatcher::Result CommandDispatcher::dispatch(const CommandLine &command,
                                                      LumrikApplication &delegate)
{
    switch (command.action) {
    case CommandLine::Action::Reopen:
        delegate.reopen();
        break;
    case CommandLine::Action::AuthorizationCallback:
        // The address may carry a token: it is never logged.
        qCInfo(lcApp) << "received an authorization callback";
        delegate.handleURLEvent(command.url);
        break;
    case CommandLine::Action::Send: {
        if (!delegate.shareRouter())
            return {QCoreApplication::translate("CommandDispatcher", "Lumrik is still starting.\n"),
                    1};
        const ShareRouter::Result shared =
            delegate.shareRouter()->shareArguments(command.items, command.textOnly);
        switch (shared.outcome) {
        case ShareRouter::Outcome::Routed:
            break;
        case ShareRouter::Outcome::SignedOut:
            return {QCoreApplication::translate("CommandDispatcher", "Not signed in to Lumrik.\n"),
                    1};
        case ShareRouter::Outcome::NoSuchFile:
            return {QCoreApplication::translate("CommandDispatcher", "No such file: %1\n")
                        .arg(shared.path),
                    1};
        }
        break;
    }
    case CommandLine::Action::SignIn:
        if (!delegate.signedOut() || !delegate.signInWindow())
            return {QCoreApplication::translate("CommandDispatcher", "Already signed in.\n"), 0};
        if (command.printUrl)
            return {delegate.signInWindow()->beginAuthorization().toString() + QLatin1Char('\n'),
                    0};
        delegate.signInWindow()->activateSheet();
        break;
    case CommandLine::Action::SignOut:
        if (!delegate.signedOut())
            emit delegate.eventHub()->NotificationUserSignout();
        break;
    case CommandLine::Action::Unknown:
        qCInfo(lcApp) << "ignored an unknown command";
        return {command.error + QLatin1Char('\n'), 2};
    case CommandLine::Action::Help:
        return {command.help, 0};
    case CommandLine::Action::Targets:
    case CommandLine::Action::Push:
    case CommandLine::Action::List:
    case CommandLine::Action::Watch:
    case CommandLine::Action::Sms:
    case CommandLine::Action::Status:
        // These answer through CommandServer, which waits for them to finish.
        break;
    }
    return {};
}
