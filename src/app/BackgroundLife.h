#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class BackgroundPortal;
class DesktopNotifications;
class Preferences;

// Life without a tray: Lumrik keeps running when its last window closes, so that pushes still
// show. The first time in a run it asks the desktop for leave to run in the background (the
// background portal, which also lists Lumrik among the background apps), and the first time
// in this profile it tells the user how to get the window back.
class BackgroundLife : public QObject
{
    Q_OBJECT
public:
    // The notice goes to `notices` (not owned).
    BackgroundLife(Preferences &preferences, const QDBusConnection &bus,
                   DesktopNotifications *notices, QObject *parent = nullptr);

    // Lumrik's last window closed and no tray shows its icon.
    void lastWindowClosed();

    static QString notice();

private:
    Preferences &prefs;
    BackgroundPortal *portal;
    DesktopNotifications *notices;
    bool asked = false;
};
