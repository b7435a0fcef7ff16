/*
 * Prepares an account file, launches the service process and follows its output. Both readers
 * consume stdout line by line, so a line passed over by one call is gone for the next, and callers
 * must wait for lines in the order they are printed.
 */
#include "BenchService.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace BenchService {

QString writeAccount(const QString &folder, const SimAccountGenerator::Options &options,
                     const QString &token)
{
    QJsonObject account = SimAccountGenerator::generate(options);
    account.insert(QStringLiteral("access_token"), token);
    QFile file(QDir(folder).filePath(QStringLiteral("account.json")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(account).toJson(QJsonDocument::Compact)) < 0)
        return QString();
    return file.fileName();
}

QString start(QProcess &service, const QStringList &arguments)
{
    service.setProgram(QStringLiteral(LUMRIK_SIM_EXECUTABLE));
    service.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    service.start();
    QString apiUrl;
    // The 20 s limit applies to each wait for more output, not to the whole start.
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
        // At least 1 ms, since QProcess takes -1 as no time limit; the wait also fails when the
        // process exits, which ends the loop before the deadline.
        if (!process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    return QByteArray();
}

} // namespace BenchService
