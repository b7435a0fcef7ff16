#include "BenchService.h"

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

} // namespace BenchService
