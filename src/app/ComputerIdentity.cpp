#include "ComputerIdentity.h"

#include "HardwareAddress.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSysInfo>

namespace {

QString readFirstLine(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readLine()).trimmed();
}

// Firmware fills these with placeholders on many machines.
bool isPlaceholder(const QString &value)
{
    static const QStringList placeholders = {
        QStringLiteral("To Be Filled By O.E.M."), QStringLiteral("System manufacturer"),
        QStringLiteral("System Product Name"), QStringLiteral("Default string"),
        QStringLiteral("Not Specified")};
    return value.isEmpty() || placeholders.contains(value, Qt::CaseInsensitive);
}

} // namespace

ComputerIdentity ComputerIdentity::current(const QString &preferredInterface)
{
    ComputerIdentity id;
    id.hostName = QSysInfo::machineHostName();
    id.macAddress = HardwareAddress::getMACAddress(false, preferredInterface);
    const QString vendor = readFirstLine(QStringLiteral("/sys/class/dmi/id/sys_vendor"));
    const QString product = readFirstLine(QStringLiteral("/sys/class/dmi/id/product_name"));
    id.manufacturer = isPlaceholder(vendor) ? QSysInfo::kernelType() : vendor;
    id.model = isPlaceholder(product) ? QSysInfo::prettyProductName() : product;
    return id;
}

QString ComputerIdentity::nicknameFor(const QString &hostName)
{
    if (hostName.trimmed().isEmpty())
        return QStringLiteral("Lumrik");
    return hostName;
}

QString ComputerIdentity::fingerprintFor(const QString &macAddress)
{
    // A one-element JSON array gives the address as an escaped JSON string.
    const QByteArray array = QJsonDocument(QJsonArray{macAddress.isNull() ? QString() : macAddress})
                                 .toJson(QJsonDocument::Compact);
    const QString quoted = QString::fromUtf8(array.mid(1, array.size() - 2));
    return QStringLiteral("{\"mac_address\": ") + quoted + QLatin1Char('}');
}
