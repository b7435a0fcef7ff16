#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class CommandSession;
class EventHub;
class LocalStore;
class Preferences;

// `lumrik watch`: prints each push that reaches the store after the watch began, and each
// mirrored phone notification, until the start goes away or the account signs out.
class WatchCommand : public QObject
{
    Q_OBJECT
public:
    // Lives as long as the session (its parent). The store and hub must outlive it.
    WatchCommand(LocalStore &store, const Preferences &preferences, EventHub &hub, bool json,
                 CommandSession *session);

    void showMirror(const QJsonObject &mirror);

private:
    void showNewPushes();

    LocalStore &store;
    const Preferences &prefs;
    QPointer<CommandSession> session;
    const bool json;
    double since = 0.0;  // pushes created up to here were there before the watch
    double cursor = 0.0; // the newest modification looked at
    QSet<QString> shown;
};
