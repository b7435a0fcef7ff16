#pragma once

#include <QList>
#include <QString>

// The hardware address that identifies this computer: the first interface, by interface index,
// that is up, is not a loopback and has an Ethernet-style address; a named interface
// (a preference) is taken first when it exists and has such an address. Lower case.
class HardwareAddress
{
public:
    struct Interface {
        int index = 0;
        QString name;
        bool up = false;
        bool loopback = false;
        QString hardwareAddress;
    };

    // The chosen address, or a null text when no interface qualifies.
    static QString choose(QList<Interface> interfaces, const QString &preferredName = {});
    // The same over the system's interfaces; strip removes every ":".
    static QString getMACAddress(bool strip, const QString &preferredName = {});
    static QList<Interface> systemInterfaces();
};
