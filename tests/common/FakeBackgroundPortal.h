#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

// A background portal (org.freedesktop.portal.Background) on a connection of its own, that
// answers each request as it is told, after the request's reply, as the desktop portal does.
class FakeBackgroundPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Background")
public:
    FakeBackgroundPortal();
    ~FakeBackgroundPortal() override;

    // On the session bus, or on the bus at `busAddress`; false when the bus refused.
    bool start(const QString &busAddress = QString());

    uint response = 0;
    QVariantMap results{{QStringLiteral("background"), true}};
    QList<QVariantMap> requests; // the options of each request

public slots:
    QDBusObjectPath RequestBackground(const QString &parentWindow, const QVariantMap &options,
                                      const QDBusMessage &message);

private:
    QString connectionName;
};
