#include "UploadWindows.h"

#include "FileTransferController.h"

UploadWindows::UploadWindows(QObject *parent) : QObject(parent) {}

FileTransferController *UploadWindows::newWindow()
{
    auto *window = new FileTransferController(this);
    connect(window, &FileTransferController::closed, window, &QObject::deleteLater);
    emit started(window);
    return window;
}

QList<FileTransferController *> UploadWindows::windows() const
{
    return findChildren<FileTransferController *>(QString(), Qt::FindDirectChildrenOnly);
}
