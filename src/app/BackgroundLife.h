#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class BackgroundPortal;

// Life without a tray: Lumrik keeps running when its last window closes, so that pushes still
// show. The first time in a run it asks the desktop for leave to run in the background (the
// background portal, which also lists Lumrik among the background apps); the user is told
// how to get the window back until that has been said once.
class BackgroundLife : public QObject
{
    Q_OBJECT
public:
    explicit BackgroundLife(const QDBusConnection &bus, QObject *parent = nullptr);

    // Lumrik's last window closed and no tray shows its icon. `told`: the notice was given
    // before (in any run).
    void lastWindowClosed(bool told);

    static QString notice();

signals:
    // Show `text` as a desktop notification and remember that it was given.
    void tell(const QString &text);

private:
    BackgroundPortal *portal;
    bool asked = false;
    bool toldInThisRun = false;
};
