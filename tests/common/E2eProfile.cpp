#include "E2eProfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>

namespace E2eProfile {

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

bool startService(QProcess &service, const QString &program, QProcessEnvironment *environment)
{
    service.setProgram(program);
    service.setArguments({QStringLiteral("--port"), QStringLiteral("0")});
    service.start();
    if (!service.waitForStarted())
        return false;
    // The last address printed; every one before it has come too.
    QByteArray out;
    const QDeadlineTimer deadline(20000);
    while (!out.contains("LUMRIK_STATIC_MAP") && !deadline.hasExpired()) {
        service.waitForReadyRead(int(deadline.remainingTime()));
        out += service.readAllStandardOutput();
    }
    if (!out.contains("LUMRIK_STATIC_MAP"))
        return false;
    for (const QByteArray &line : out.split('\n')) {
        if (line.startsWith("LUMRIK_")) {
            const int eq = line.indexOf('=');
            environment->insert(QString::fromUtf8(line.left(eq)),
                                QString::fromUtf8(line.mid(eq + 1)).trimmed());
        }
    }
    return true;
}

bool writeCarriedOverProfile(const QString &configFolder, const QString &token)
{
    if (!QDir().mkpath(configFolder + QStringLiteral("/lumrik")))
        return false;
    QFile ini(configFolder + QStringLiteral("/lumrik/lumrik.ini"));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    ini.write("[General]\ncurrentBuild=11\nshowInDock=false\napi_key=" + token.toUtf8() + "\n");
    return true;
}

QProcessEnvironment streamEnvironment(const QString &home, quint16 port, quint16 streamPort,
                                      int watchdogMs)
{
    const QDir dir(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LUMRIK_API_URL"),
               QStringLiteral("http://127.0.0.1:%1/v2").arg(port));
    env.insert(QStringLiteral("LUMRIK_WEB_URL"), QStringLiteral("http://127.0.0.1:%1").arg(port));
    env.insert(QStringLiteral("LUMRIK_STREAM_URL"),
               QStringLiteral("ws://127.0.0.1:%1").arg(streamPort));
    env.insert(QStringLiteral("LUMRIK_STREAM_WATCHDOG_MS"), QString::number(watchdogMs));
    return env;
}

} // namespace E2eProfile
