#include "NotificationImageData.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QImage>

NotificationImageData NotificationImageData::fromImage(const QImage &image)
{
    QImage rgba = image;
    if (rgba.width() > MaximumSide || rgba.height() > MaximumSide)
        rgba = rgba.scaled(MaximumSide, MaximumSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    rgba = rgba.convertToFormat(QImage::Format_RGBA8888);

    NotificationImageData result;
    result.width = rgba.width();
    result.height = rgba.height();
    // Rows without Qt's padding, so the stride is exactly what the server reads.
    result.rowstride = rgba.width() * 4;
    result.data.reserve(result.rowstride * result.height);
    for (int y = 0; y < rgba.height(); ++y)
        result.data.append(reinterpret_cast<const char *>(rgba.constScanLine(y)), result.rowstride);
    return result;
}

void NotificationImageData::registerType()
{
    qDBusRegisterMetaType<NotificationImageData>();
}

QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImageData &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowstride << image.hasAlpha
             << image.bitsPerSample << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImageData &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowstride >> image.hasAlpha >>
        image.bitsPerSample >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}
