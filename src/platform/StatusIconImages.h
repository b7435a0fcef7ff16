#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The status icon images, drawn at run time: "mb_on" and "mb_off" are dark for light panels,
// "mb_on_white" and "mb_off_white" light for dark panels. Connected is a filled badge,
// not connected an outline.
class StatusIconImages
{
public:
    static bool isKnown(const QString &name);
    static QImage image(const QString &name, int size = 22);
    static QIcon icon(const QString &name);
};
