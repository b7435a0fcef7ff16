#include "CommandDispatcher.h"

#include "AppDelegate.h"
#include "AppLog.h"
#include "EventHub.h"

#include <QDir>
#include <QUrl>

namespace {

// What the shared items are, without what they say: "2 file(s), 1 text(s)".
QString kindsOf(const QStringList &items)
{
    int files = 0;
    int addresses = 0;
    for (const QString &item : items) {
        if (QDir::isAbsolutePath(item))
            ++files;
        else if (!QUrl(item, QUrl::StrictMode).scheme().isEmpty())
            ++addresses;
    }
    const int texts = int(items.size()) - files - addresses;
    return QStringLiteral("%1 file(s), %2 address(es), %3 text(s)")
        .arg(QString::number(files), QString::number(addresses), QString::number(texts));
}

} // namespace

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
        // Only the kinds: the items themselves may be private.
        qCInfo(lcApp).noquote() << "received content to send:" << kindsOf(command.items);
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
