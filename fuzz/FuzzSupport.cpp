#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

namespace FuzzSupport {

void initialize(int *argc, char ***argv)
{
    qputenv("QT_LOGGING_RULES", "*=false");
    if (!QCoreApplication::instance())
        new QCoreApplication(*argc, *argv); // lives as long as the process
}

std::unique_ptr<QTemporaryDir> scratchFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    auto folder = std::make_unique<QTemporaryDir>((QDir(shm).exists() ? shm : QDir::tempPath()) +
                                                  QStringLiteral("/lumrik-fuzz-XXXXXX"));
    FUZZ_CHECK(folder->isValid());
    return folder;
}

} // namespace FuzzSupport
