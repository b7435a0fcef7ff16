#pragma once

#include <QString>

// What this computer tells the service about itself when it registers as a device.
struct ComputerIdentity {
    QString hostName;
    QString macAddress; // null when no interface qualifies
    QString manufacturer;
    QString model;

    // Read from the system; preferredInterface names the interface to identify by, if any.
    static ComputerIdentity current(const QString &preferredInterface = {});

    // The registration nickname: the host name, or "Lumrik" when it is empty or blank.
    static QString nicknameFor(const QString &hostName);
    // {"mac_address": "<address>"}, one space after the colon; a null address gives "".
    static QString fingerprintFor(const QString &macAddress);
};
