#pragma once

#include <QObject>
#include <QStringList>

// The running instance on the session bus as org.freedesktop.Application, under the bus name
// its launcher entry is named after. Desktops that start applications over D-Bus hand a
// lumrik:// address to Open here, so the browser's redirect, token and all, never becomes a
// process argument, which every local user can read in /proc.
class ApplicationBus : public QObject
{
    Q_OBJECT
public:
    static const QString ServiceName;
    static const QString ObjectPath;

    explicit ApplicationBus(QObject *parent = nullptr);
    ~ApplicationBus() override;

    // Serves the interface and takes the name; false when there is no session bus or another
    // process holds the name (another profile's instance).
    bool registerOnBus();

signals:
    // Activate: the user started Lumrik again.
    void activated();
    // Open: the addresses the desktop hands over.
    void opened(const QStringList &uris);
};
