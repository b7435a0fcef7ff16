#include "WatchCommand.h"

#include "AgeText.h"
#include "CommandSession.h"
#include "CommandTexts.h"
#include "DeviceIndex.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "Preferences.h"

WatchCommand::WatchCommand(LocalStore &s, const Preferences &preferences, EventHub &hub,
                           bool asJson, CommandSession *session)
    : QObject(session), store(s), prefs(preferences), session(session), json(asJson)
{
    // The newest push is the first of the unfiltered list; everything later is news.
    const PushList all = store.filteredPushes(QString(), std::nullopt);
    if (!all.isEmpty())
        since = all.at(0).created.value_or(0.0);
    cursor = since;
    connect(&hub, &EventHub::NotificationPushesUpdated, this, &WatchCommand::showNewPushes);
    session->note(tr("Watching for new pushes and phone notifications.\n"));
    connect(&hub, &EventHub::NotificationUserSignout, this, [this] {
        if (this->session)
            this->session->finish(tr("Not signed in to Lumrik.\n"), 1);
    });
}

void WatchCommand::showNewPushes()
{
    if (!session)
        return;
    const QList<PushModel> pushes = store.pushesModifiedAfter(cursor);
    if (pushes.isEmpty())
        return;
    const DeviceIndex records(store.allDeviceRecords());
    const QString userIden = prefs.userIden();
    const double now = AgeText::systemClock()();
    for (const PushModel &push : pushes) {
        cursor = qMax(cursor, push.modified.value_or(0.0));
        if (push.iden.isEmpty() || push.created.value_or(0.0) <= since || shown.contains(push.iden))
            continue;
        shown.insert(push.iden);
        const CommandTexts::PushRow row = CommandTexts::rowOf(push, records, userIden, now);
        if (json) {
            QJsonObject o = CommandTexts::pushJson(push, row);
            o.insert(QStringLiteral("event"), QStringLiteral("push"));
            session->print(CommandTexts::jsonLine(o));
        } else {
            session->print(QStringLiteral("push\t") + CommandTexts::pushLine(push, row));
        }
    }
}

void WatchCommand::showMirror(const QJsonObject &mirror)
{
    if (session)
        session->print(json ? CommandTexts::jsonLine(CommandTexts::mirrorJson(mirror))
                            : CommandTexts::mirrorLine(mirror));
}

#include "moc_WatchCommand.cpp"
