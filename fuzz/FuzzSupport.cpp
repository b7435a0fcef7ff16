#include "FuzzSupport.h"

#include <QCoreApplication>

namespace FuzzSupport {

void initialize(int *argc, char ***argv)
{
    qputenv("QT_LOGGING_RULES", "*=false");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance())
        new QCoreApplication(*argc, *argv); // lives as long as the process
}

} // namespace FuzzSupport
