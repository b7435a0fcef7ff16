#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "DownloadStarter.h"
#include "NotificationServices.h"

class DownloadQueue;
class FileTransferController;
class TaskbarPresence;

// Starts the download of a pushed file in its own transfer window, shown at the first
// progress report, or at once as waiting when the queue has no room for it yet. Holds each
// window until it is closed.
class DownloadWindows : public QObject, public DownloadStarter
{
    Q_OBJECT
public:
    // Of the services, the account, the store and the downloads folder count. The queue is
    // shared with the application's other downloads; without one the windows get their own.
    // The windows follow the taskbar presence (may be null).
    explicit DownloadWindows(NotificationServices services, DownloadQueue *queue = nullptr,
                             const TaskbarPresence *taskbar = nullptr, QObject *parent = nullptr);

    void startDownload(const QString &url, const QString &fileName,
                       bool automatic = false) override;
    FileTransferController *startDownloadWindow(const QString &url, const QString &fileName,
                                                bool automatic = false);
    QList<FileTransferController *> windows() const;

signals:
    void started(FileTransferController *window, const QString &url, const QString &fileName);

private:
    NotificationServices services;
    QPointer<DownloadQueue> queue;
    const TaskbarPresence *taskbar;
};
