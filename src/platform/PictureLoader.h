#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Decodes every picture that comes from outside: pushed files, mirrored notification icons,
// account pictures. Only the common formats are decoded, never the many others an image plugin
// may read, and only when the picture's header promises a size within MaxDecodedBytes.
namespace PictureLoader {

constexpr qint64 MaxDecodedBytes = 64 * 1024 * 1024;

// Null when the data is no picture, of another format or too large.
QImage fromData(const QByteArray &data);
QImage fromFile(const QString &path);

} // namespace PictureLoader
