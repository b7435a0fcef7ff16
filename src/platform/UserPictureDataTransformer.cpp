#include "UserPictureDataTransformer.h"

#include "PictureLoader.h"

QImage UserPictureDataTransformer::transformedValue(const QByteArray &data)
{
    if (!data.isEmpty()) {
        const QImage image = PictureLoader::fromData(data);
        if (!image.isNull())
            return image;
    }
    return applicationImage();
}

QImage UserPictureDataTransformer::applicationImage()
{
    return QImage(QStringLiteral(":/images/lumrik.png"));
}
