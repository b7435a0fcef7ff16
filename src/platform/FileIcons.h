#pragma once

#include <QIcon>
#include <QString>

// File types and their icons as the desktop shows them.
namespace FileIcons {
// The icon the file manager shows for this file.
QIcon iconForFile(const QString &path);
// The theme's icon for a MIME type, or a generic file icon.
QIcon iconForMimeType(const QString &mimeType);
// The MIME type of a file by its name and content; "application/octet-stream" when the
// system knows none.
QString mimeTypeForFile(const QString &path);
} // namespace FileIcons
