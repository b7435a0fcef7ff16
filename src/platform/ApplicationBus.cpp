#include "ApplicationBus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusError>
#include <QLoggingCategory>
#include <QVariantList>
#include <QVariantMap>

namespace {

Q_LOGGING_CATEGORY(lcBus, "lumrik.bus")

// The methods of org.freedesktop.Application; platform data (startup notification ids) and
// actions are not used.
class ApplicationAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")
public:
    explicit ApplicationAdaptor(ApplicationBus *bus) : QDBusAbstractAdaptor(bus), bus(bus) {}

public slots:
    void Activate(const QVariantMap &platformData)
    {
        Q_UNUSED(platformData);
        emit bus->activated();
    }
    void Open(const QStringList &uris, const QVariantMap &platformData)
    {
        Q_UNUSED(platformData);
        emit bus->opened(uris);
    }
    void ActivateAction(const QString &name, const QVariantList &parameter,
                        const QVariantMap &platformData)
    {
        Q_UNUSED(parameter);
        Q_UNUSED(platformData);
        qCInfo(lcBus) << "no action" << name;
    }

private:
    ApplicationBus *bus;
};

} // namespace

const QString ApplicationBus::ServiceName = QStringLiteral("com.welkmar.Lumrik");
const QString ApplicationBus::ObjectPath = QStringLiteral("/com/welkmar/Lumrik");

ApplicationBus::ApplicationBus(QObject *parent) : QObject(parent)
{
    new ApplicationAdaptor(this);
}

ApplicationBus::~ApplicationBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected() && bus.objectRegisteredAt(ObjectPath) == this) {
        bus.unregisterService(ServiceName);
        bus.unregisterObject(ObjectPath);
    }
}

bool ApplicationBus::registerOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // The object first: a launcher calls Open as soon as the name appears.
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors)) {
        qCWarning(lcBus) << "could not serve" << ObjectPath;
        return false;
    }
    if (!bus.registerService(ServiceName)) {
        qCInfo(lcBus) << ServiceName << "is held by another process:" << bus.lastError().message();
        bus.unregisterObject(ObjectPath);
        return false;
    }
    return true;
}

#include "ApplicationBus.moc"

#include "moc_ApplicationBus.cpp"
