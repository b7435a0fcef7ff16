#pragma once

#include <QByteArray>
#include <QMetaType>

class QDBusArgument;
class QImage;

// The "image-data" hint of a notification: raw RGBA rows, D-Bus signature (iiibiiay).
struct NotificationImageData {
    static constexpr int MaximumSide = 128;

    int width = 0;
    int height = 0;
    int rowstride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;

    // Scaled down to at most MaximumSide pixels on either side, aspect kept.
    static NotificationImageData fromImage(const QImage &image);
    // Registers the D-Bus marshalling; safe to call more than once.
    static void registerType();
};

QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImageData &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImageData &image);

Q_DECLARE_METATYPE(NotificationImageData)
