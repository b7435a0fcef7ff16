#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace BenchService {
// Starts the local service process with `arguments` and returns its API address, or an empty
// string when it did not come up.
QString start(QProcess &service, const QStringList &arguments);
} // namespace BenchService
