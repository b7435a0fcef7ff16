#pragma once

#include <QList>
#include <QObject>

class FileTransferController;

// Makes the transfer windows of uploads and holds each until it closes.
class UploadWindows : public QObject
{
    Q_OBJECT
public:
    explicit UploadWindows(QObject *parent = nullptr);

    FileTransferController *newWindow();
    QList<FileTransferController *> windows() const;

signals:
    void started(FileTransferController *window);
};
