#include "HardwareAddress.h"

#include <QNetworkInterface>
#include <QRegularExpression>
#include <algorithm>

namespace {

bool hasEthernetAddress(const HardwareAddress::Interface &i)
{
    static const QRegularExpression sixGroups(
        QStringLiteral("^[0-9A-Fa-f]{2}(:[0-9A-Fa-f]{2}){5}$"));
    return sixGroups.match(i.hardwareAddress).hasMatch() &&
           i.hardwareAddress != QLatin1String("00:00:00:00:00:00");
}

} // namespace

QString HardwareAddress::choose(QList<Interface> interfaces, const QString &preferredName)
{
    if (!preferredName.isEmpty()) {
        for (const Interface &i : interfaces) {
            if (i.name == preferredName && hasEthernetAddress(i))
                return i.hardwareAddress.toLower();
        }
    }
    std::stable_sort(interfaces.begin(), interfaces.end(),
                     [](const Interface &a, const Interface &b) { return a.index < b.index; });
    for (const Interface &i : interfaces) {
        if (i.up && !i.loopback && hasEthernetAddress(i))
            return i.hardwareAddress.toLower();
    }
    return QString();
}

QList<HardwareAddress::Interface> HardwareAddress::systemInterfaces()
{
    QList<Interface> list;
    for (const QNetworkInterface &n : QNetworkInterface::allInterfaces()) {
        Interface i;
        i.index = n.index();
        i.name = n.name();
        i.up = n.flags().testFlag(QNetworkInterface::IsUp);
        i.loopback = n.flags().testFlag(QNetworkInterface::IsLoopBack);
        i.hardwareAddress = n.hardwareAddress();
        list.append(i);
    }
    return list;
}

QString HardwareAddress::getMACAddress(bool strip, const QString &preferredName)
{
    QString address = choose(systemInterfaces(), preferredName);
    if (strip && !address.isNull())
        address.remove(QLatin1Char(':'));
    return address;
}
