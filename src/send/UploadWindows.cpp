/*
 * Creates transfer windows as children of this object, so the child list is itself the record of
 * open windows.
 */
#include "UploadWindows.h"

#include "FileTransferController.h"

UploadWindows::UploadWindows(const TaskbarPresence *t, QObject *parent)
    : QObject(parent), taskbar(t)
{}

FileTransferController *UploadWindows::newWindow()
{
    auto *window = new FileTransferController(taskbar, this);
    connect(window, &FileTransferController::closed, window, &QObject::deleteLater);
    emit started(window);
    return window;
}

QList<FileTransferController *> UploadWindows::windows() const
{
    // A closed window stays listed until its deferred deletion has run.
    return findChildren<FileTransferController *>(QString(), Qt::FindDirectChildrenOnly);
}

#include "moc_UploadWindows.cpp"
