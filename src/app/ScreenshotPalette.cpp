#include "ScreenshotPalette.h"

#include "DarkPalette.h"

#include <QApplication>
#include <QStyleFactory>

namespace ScreenshotPalette {

void applyFromEnvironment()
{
    if (qEnvironmentVariable("LUMRIK_SCREENSHOT_PALETTE") != QLatin1String("dark"))
        return;
    // Fusion follows the application palette everywhere; desktop styles may not.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
}

} // namespace ScreenshotPalette
