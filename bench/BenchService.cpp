#include "BenchService.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace BenchService {

QString start(QProcess &service, const QStringList &arguments)
{
    service.setProgram(QStringLiteral(LUMRIK_SIM_EXECUTABLE));
    service.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    service.start();
    QString apiUrl;
    while (apiUrl.isEmpty() && service.waitForReadyRead(20000)) {
        while (service.canReadLine()) {
            const QString line = QString::fromUtf8(service.readLine()).trimmed();
            if (line.startsWith(QLatin1String("LUMRIK_API_URL=")))
                apiUrl = line.section(QLatin1Char('='), 1);
        }
    }
    return apiUrl;
}

QByteArray waitForLine(QProcess &process, const QByteArray &prefix, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QByteArray line = process.readLine().trimmed();
            if (line.startsWith(prefix))
                return line;
        }
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return QByteArray();
}

} // namespace BenchService
