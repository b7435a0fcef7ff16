#pragma once

#include <QList>
#include <QObject>

class FileTransferController;
class TaskbarPresence;

// Makes the transfer windows of uploads and holds each until it closes.
class UploadWindows : public QObject
{
    Q_OBJECT
public:
    // The windows follow the taskbar presence (not owned, may be null).
    explicit UploadWindows(const TaskbarPresence *taskbar = nullptr, QObject *parent = nullptr);

    FileTransferController *newWindow();
    QList<FileTransferController *> windows() const;

signals:
    void started(FileTransferController *window);

private:
    const TaskbarPresence *taskbar;
};
