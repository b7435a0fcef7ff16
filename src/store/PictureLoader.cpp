#include "PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace PictureLoader {

namespace {

QImage read(QIODevice *device)
{
    QImageReader reader(device);
    // The bytes decide, never a file's name.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    static const QByteArrayList allowed = {"png", "jpeg", "gif", "webp", "bmp"};
    if (!allowed.contains(reader.format()))
        return {};
    const QSize size = reader.size();
    if (!size.isValid() || qint64(size.width()) * size.height() * 4 > MaxDecodedBytes)
        return {};
    QImage image;
    reader.read(&image);
    return image;
}

} // namespace

QImage fromData(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    return read(&buffer);
}

QImage fromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return read(&file);
}

} // namespace PictureLoader
