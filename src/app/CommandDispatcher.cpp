#include "CommandDispatcher.h"

#include "AppDelegate.h"
#include "AppLog.h"
#include "EventHub.h"

void CommandDispatcher::dispatch(const CommandLine &command, AppDelegate &delegate)
{
    switch (command.action) {
    case CommandLine::Action::Reopen:
        delegate.applicationShouldHandleReopen();
        break;
    case CommandLine::Action::AuthorizationCallback:
        // The address may carry a token: it is never logged.
        qCInfo(lcApp) << "received an authorization callback";
        delegate.handleURLEvent(command.url);
        break;
    case CommandLine::Action::Send:
        // The panel that takes shared content is not part of this build yet.
        qCInfo(lcApp) << "received content to send:" << command.items.size() << "item(s)"
                      << command.items;
        break;
    case CommandLine::Action::SignOut:
        if (!delegate.signedOut())
            emit delegate.eventHub()->NotificationUserSignout();
        break;
    case CommandLine::Action::Unknown:
        qCInfo(lcApp) << "ignored an unknown command";
        break;
    }
}
