#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The status icon images "mb_on", "mb_off" (dark, for light panels) and their alternates
// "mb_on_white", "mb_off_white" (light, for dark panels), drawn at run time. Connected is a
// blue filled badge, not connected a hollow ring in the panel's opposite shade, outlined in
// the other shade; each image stays legible on a panel of either shade. A desktop theme may
// restyle them under the names "lumrik-mb_on", "lumrik-mb_off", ... (themeName).
class StatusIconImages
{
public:
    static bool isKnown(const QString &name);
    // The drawn image, size by size pixels.
    static QImage image(const QString &name, int size = 22);
    // The theme's icon of that name when the theme has one, else the drawn images.
    static QIcon icon(const QString &name);
    static QString themeName(const QString &name);
};
