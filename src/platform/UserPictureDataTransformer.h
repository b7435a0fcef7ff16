#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Turns stored picture data (the account picture) into an image, falling back to the
// application's own image "lumrik" when there is no data or it cannot be decoded. One-way.
class UserPictureDataTransformer
{
public:
    static QString name() { return QStringLiteral("UserPictureDataTransformer"); }
    static bool allowsReverseTransformation() { return false; }

    static QImage transformedValue(const QByteArray &data);
    static QImage applicationImage();
};
