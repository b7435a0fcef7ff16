#include "UserPictureDataTransformer.h"

QImage UserPictureDataTransformer::transformedValue(const QByteArray &data)
{
    if (!data.isEmpty()) {
        QImage image;
        if (image.loadFromData(data))
            return image;
    }
    return applicationImage();
}

QImage UserPictureDataTransformer::applicationImage()
{
    return QImage(QStringLiteral(":/images/lumrik.png"));
}
