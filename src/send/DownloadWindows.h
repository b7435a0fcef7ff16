#pragma once

#include <QObject>
#include <QString>

#include "DownloadStarter.h"

class FileTransferController;
class NotificationHost;

// Starts the download of a pushed file in its own transfer window, shown at the first
// progress report. Holds each window until it is closed.
class DownloadWindows : public QObject, public DownloadStarter
{
    Q_OBJECT
public:
    explicit DownloadWindows(NotificationHost *host, QObject *parent = nullptr);

    void startDownload(const QString &url, const QString &fileName) override;
    FileTransferController *startDownloadWindow(const QString &url, const QString &fileName);
    QList<FileTransferController *> windows() const;

signals:
    void started(FileTransferController *window, const QString &url, const QString &fileName);

private:
    NotificationHost *host;
};
