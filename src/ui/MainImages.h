#pragma once

#include <QPixmap>
#include <QString>

// The main window's own artwork (type icons "note-rect", ..., record icons "windows-device",
// ..., "all-device"), drawn from the SVG resources and kept once drawn.
class MainImages
{
public:
    static bool exists(const QString &name);
    // A square picture `size` logical pixels wide; a null pixmap for an unknown name.
    static QPixmap pixmap(const QString &name, int size, qreal devicePixelRatio = 1.0);
};
