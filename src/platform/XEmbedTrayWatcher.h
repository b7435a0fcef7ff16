#pragma once

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>

// Notices an XEmbed system tray that starts after us. Such a tray takes the selection
// "_NET_SYSTEM_TRAY_S<screen>" and announces it with a MANAGER client message to the root
// window; the watcher listens for that message (no polling) and reports it. Inactive outside
// X11, where there is no such tray.
class XEmbedTrayWatcher : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
public:
    explicit XEmbedTrayWatcher(QObject *parent = nullptr);
    ~XEmbedTrayWatcher() override;

    bool isActive() const { return active; }

    // Whether `event` (an xcb event) is a MANAGER message for one of `selections`.
    static bool isTrayAnnouncement(const void *event, quint32 managerAtom,
                                   const QList<quint32> &selections);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

signals:
    // A tray took one of the screens' tray selections. Queued after the event, so that Qt has
    // seen the new tray too when this arrives.
    void trayAnnounced();

private:
    bool active = false;
    quint32 managerAtom = 0;
    QList<quint32> selections; // one per screen
};
