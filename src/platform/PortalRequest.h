#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// One request to the desktop portal (org.freedesktop.portal.Desktop): a method call that
// answers with a Request object, whose Response signal carries the outcome. Reports once.
class PortalRequest : public QObject
{
    Q_OBJECT
public:
    explicit PortalRequest(const QDBusConnection &bus, QObject *parent = nullptr);
    ~PortalRequest() override;

    // Calls `method` of the portal `interface` with `arguments` followed by `options`, to
    // which the handle token is added.
    void send(const QString &interface, const QString &method, const QVariantList &arguments,
              QVariantMap options);

signals:
    void responded(uint response, const QVariantMap &results);
    // No portal answered the call (not running, or without that interface).
    void unavailable(const QString &reason);

private slots:
    void onResponse(uint response, const QVariantMap &results);

private:
    bool listenOn(const QString &requestPath);
    void stopListening();

    QDBusConnection bus;
    QString listening;
    bool done = false;
};
