#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QVariantMap>

// A screenshot portal on its own bus connection: answers each request with the response and
// file it is told to, after the request's reply, as the desktop portal does.
class TestScreenshotPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    TestScreenshotPortal();
    ~TestScreenshotPortal() override;

    bool registerOnBus();
    void unregister();

    uint response = 0;
    QString uri;
    QList<QVariantMap> requests;
    QStringList senders;

public slots:
    QDBusObjectPath Screenshot(const QString &parentWindow, const QVariantMap &options,
                               const QDBusMessage &message);

private:
    QDBusConnection bus;
};
