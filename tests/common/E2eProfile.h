#pragma once

#include <QProcessEnvironment>
#include <QString>

class QProcess;

// What the end-to-end tests share: the real local service and a private profile for lumrik.
namespace E2eProfile {

// A loopback port free at the time of asking; 0 when none could be had.
quint16 freePort();

// Starts the local service on a free port and adds the addresses it prints ("LUMRIK_...=")
// to `environment`. False when it did not come up.
bool startService(QProcess &service, const QString &program, QProcessEnvironment *environment);

// A profile signed in by an earlier build: the token waits under "api_key".
bool writeCarriedOverProfile(const QString &configFolder, const QString &token);

// Private folders under `home`, offscreen, the service at those ports and the given watchdog.
QProcessEnvironment streamEnvironment(const QString &home, quint16 port, quint16 streamPort,
                                      int watchdogMs);

} // namespace E2eProfile
