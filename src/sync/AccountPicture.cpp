#include "AccountPicture.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

QByteArray AccountPicture::circularPng(const QImage &original)
{
    if (original.isNull())
        return QByteArray();
    // The picture is kept in the preferences and shown small: the service's size is no limit.
    const QImage image =
        original.width() > MaxSide || original.height() > MaxSide
            ? original.scaled(MaxSide, MaxSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : original;
    const qreal ratio = image.devicePixelRatio();
    const QRectF bounds(0, 0, image.width() / ratio, image.height() / ratio);

    QImage drawn(image.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath ellipse;
        ellipse.setFillRule(Qt::OddEvenFill);
        ellipse.addEllipse(bounds);
        painter.setClipPath(ellipse);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setOpacity(1.0);
        painter.drawImage(bounds, image);
        painter.setPen(QPen(QColor(Qt::gray), 4.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(ellipse);
    }

    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !drawn.save(&buffer, "PNG"))
        return QByteArray();
    return png;
}
