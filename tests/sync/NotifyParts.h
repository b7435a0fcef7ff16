#pragma once

#include "NotificationServices.h"
#include "RecordingAlertPresenter.h"
#include "RecordingUrlOpener.h"
#include "SessionState.h"

#include <QString>

// What the application hands to the notification duties: a signed-in session, the store, the
// service's addresses, the downloads folder, and recording stand-ins for the URL opener and the
// alerts.
class NotifyParts
{
public:
    NotifyParts() { session.setSignedOut(false); }
    NotifyParts(const NotifyParts &) = delete;

    // Made when a notifier is: the session, the opener, the alerts and the folder are followed,
    // the addresses and the store copied.
    NotificationServices services()
    {
        NotificationServices s;
        s.session = &session;
        s.store = localStore;
        s.config = config;
        s.opener = &opener;
        s.alerts = &alerts;
        s.downloadsFolder = [this] {
            return folder;
        };
        return s;
    }

    SessionState session;
    LocalStore *localStore = nullptr;
    ServiceConfig config = ServiceConfig::defaults();
    QString folder;
    RecordingUrlOpener opener;
    RecordingAlertPresenter alerts;
};
