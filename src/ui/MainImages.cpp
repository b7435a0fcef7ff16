/*
 * Draws named SVG resources as square pixmaps and keeps them in the application-wide QPixmapCache,
 * keyed by name, size and pixel ratio.
 */
#include "MainImages.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

namespace {

QString resourcePath(const QString &name)
{
    return QStringLiteral(":/ui/main/images/%1.svg").arg(name);
}

} // namespace

bool MainImages::exists(const QString &name)
{
    return !name.isEmpty() && QFile::exists(resourcePath(name));
}

QPixmap MainImages::pixmap(const QString &name, int size, qreal devicePixelRatio)
{
    if (!exists(name))
        return QPixmap();
    const QString key =
        QStringLiteral("lumrik-main:%1:%2:%3").arg(name).arg(size).arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    // Size 24 at ratio 1.5 gives a bitmap of 36 by 36 pixels, which the ratio set on it below
    // turns back into 24 logical pixels.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap drawn(pixels, pixels);
    drawn.fill(Qt::transparent);
    QSvgRenderer renderer(resourcePath(name));
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    drawn.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, drawn);
    return drawn;
}
