#include "TestScreenshotPortal.h"

#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

TestScreenshotPortal::TestScreenshotPortal()
    : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("testPortal")))
{}

TestScreenshotPortal::~TestScreenshotPortal()
{
    unregister();
    QDBusConnection::disconnectFromBus(QStringLiteral("testPortal"));
}

bool TestScreenshotPortal::registerOnBus()
{
    return bus.isConnected() && bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
           bus.registerService(kService);
}

void TestScreenshotPortal::unregister()
{
    bus.unregisterService(kService);
    bus.unregisterObject(kPath);
}

QDBusObjectPath TestScreenshotPortal::Screenshot(const QString &, const QVariantMap &options,
                                                 const QDBusMessage &message)
{
    requests << options;
    senders << message.service();
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString path =
        QStringLiteral("%1/request/%2/%3")
            .arg(kPath, sender, options.value(QStringLiteral("handle_token")).toString());
    const uint code = response;
    const QString file = uri;
    QTimer::singleShot(0, this, [this, path, code, file] {
        QDBusMessage signal = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        QVariantMap results;
        if (!file.isEmpty())
            results.insert(QStringLiteral("uri"), file);
        signal << code << results;
        bus.send(signal);
    });
    return QDBusObjectPath(path);
}
