#include "ComposerFile.h"

#include "FileIcons.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>

Alert ComposerFile::readError()
{
    return Alert::make(
        Alert::Style::Critical, QCoreApplication::translate("ComposerFile", "Read error"),
        QCoreApplication::translate("ComposerFile", "Could not open the selected file."));
}

Alert ComposerFile::tooBig()
{
    return Alert::make(
        Alert::Style::Critical, QCoreApplication::translate("ComposerFile", "File is too big"),
        QCoreApplication::translate("ComposerFile", "The file must be smaller than 20MB."));
}

namespace {

// A picture shows as itself; anything else by the icon of its type.
QIcon thumbnailOr(const QImage &picture, const QIcon &otherwise)
{
    if (picture.isNull())
        return otherwise;
    constexpr int Side = 128;
    return QIcon(QPixmap::fromImage(
        picture.width() > Side || picture.height() > Side
            ? picture.scaled(Side, Side, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture));
}

QIcon thumbnailOr(const QByteArray &bytes, const QIcon &otherwise)
{
    return thumbnailOr(QImage::fromData(bytes), otherwise);
}

// Only a picture is read whole, to draw it; other files by the icon of their type.
QIcon fileThumbnail(const QUrl &url)
{
    const QString path = url.toLocalFile();
    return thumbnailOr(QImage(path), FileIcons::iconForFile(path));
}

} // namespace

std::optional<qint64> ComposerFile::checkFile(const QUrl &url, std::optional<Alert> *alert) const
{
    QFile file(url.toLocalFile());
    // Only regular files: a folder or a device would "read" as something else.
    if (!url.isLocalFile() || !QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly)) {
        *alert = readError();
        return std::nullopt;
    }
    // The upload reads the file later, in pieces; here only its size counts.
    const qint64 fileSize = file.size();
    if (fileSize > MaxSize) {
        *alert = tooBig();
        return std::nullopt;
    }
    return fileSize;
}

std::optional<Alert> ComposerFile::setFileURL(const QUrl &url)
{
    if (url.isEmpty()) {
        icon = QIcon();
        fileURL.clear();
        return std::nullopt;
    }
    std::optional<Alert> alert;
    if (!checkFile(url, &alert))
        return alert;
    icon = fileThumbnail(url);
    fileURL = url;
    isSharingData = false;
    data.clear();
    return std::nullopt;
}

std::optional<Alert> ComposerFile::setFileData(const QByteArray &bytes, const QString &mimeType,
                                               const QString &fileName)
{
    if (bytes.size() > MaxSize)
        return tooBig();
    icon = thumbnailOr(bytes, FileIcons::iconForMimeType(mimeType));
    isSharingData = true;
    type = mimeType;
    data = bytes;
    name = fileName;
    return std::nullopt;
}

std::optional<Alert> ComposerFile::didDropFile(const QUrl &url)
{
    std::optional<Alert> alert;
    const std::optional<qint64> fileSize = checkFile(url, &alert);
    if (!fileSize)
        return alert;
    size = quint64(*fileSize);
    icon = fileThumbnail(url);
    name = url.fileName();
    type = FileIcons::mimeTypeForFile(url.toLocalFile());
    fileURL = url;
    isSharingData = false;
    data.clear();
    return std::nullopt;
}

std::optional<Alert> ComposerFile::didDropImage(const QImage &image, const QString &imageName)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return Alert::make(
            Alert::Style::Critical, QCoreApplication::translate("ComposerFile", "Read error"),
            QCoreApplication::translate("ComposerFile", "Could not encode the dropped image."));
    size = quint64(png.size());
    icon = thumbnailOr(image, FileIcons::iconForMimeType(QStringLiteral("image/png")));
    name = imageName;
    data = png;
    fileURL.clear();
    type = QStringLiteral("image/png");
    isSharingData = true;
    return std::nullopt;
}

void ComposerFile::clear()
{
    *this = ComposerFile();
}

std::optional<ComposerFile::Content> ComposerFile::panelContent(std::optional<Alert> *alert) const
{
    Content content;
    if (isSharingData) {
        content.bytes = data;
        content.name = name;
        content.type = type;
        content.size = quint64(data.size());
    } else if (!fileURL.isEmpty()) {
        const std::optional<qint64> fileSize = checkFile(fileURL, alert);
        if (!fileSize)
            return std::nullopt;
        content.file = fileURL;
        content.size = quint64(*fileSize);
        content.name = fileURL.fileName();
        content.type = FileIcons::mimeTypeForFile(fileURL.toLocalFile());
    } else {
        return std::nullopt;
    }
    content.icon = icon;
    return content;
}

std::optional<ComposerFile::Content> ComposerFile::windowContent(const QString &fileName,
                                                                 std::optional<Alert> *alert) const
{
    Content content;
    if (!fileURL.isEmpty() && !isSharingData) {
        const std::optional<qint64> fileSize = checkFile(fileURL, alert);
        if (!fileSize)
            return std::nullopt;
        content.file = fileURL;
        // The file may have changed since it was chosen: the window shows what is sent.
        content.size = quint64(*fileSize);
    } else if (isSharingData) {
        content.bytes = data;
        content.size = quint64(data.size());
    } else {
        return std::nullopt;
    }
    content.name = fileName;
    content.type = type;
    content.icon = icon;
    return content;
}
