#pragma once

#include "SimAccountGenerator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

namespace BenchService {
// Writes a generated account whose token is `token` into `folder` for the service's
// --account option; its path, or empty when it could not be written.
QString writeAccount(const QString &folder, const SimAccountGenerator::Options &options,
                     const QString &token);
// Starts the local service process with `arguments` and returns its API address, or an empty
// string when it did not come up.
QString start(QProcess &service, const QStringList &arguments);
// Reads the process's stdout until a line starting with `prefix`; the line, or empty.
QByteArray waitForLine(QProcess &process, const QByteArray &prefix, int timeoutMs);
} // namespace BenchService
