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
    const auto tooLarge = [](const QSize &size) {
        return qint64(size.width()) * size.height() * 4 > MaxDecodedBytes;
    };
    const QSize size = reader.size();
    if (!size.isValid() || tooLarge(size))
        return {};
    // The header is the sender's word: a GIF's frames may reach beyond its screen size. Qt
    // refuses larger buffers while decoding, and the result is checked again.
    reader.setAllocationLimit(int(MaxDecodedBytes / (1024 * 1024)));
    QImage image;
    if (!reader.read(&image) || tooLarge(image.size()))
        return {};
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
