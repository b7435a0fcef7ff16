#include "DownloadWindows.h"

#include "DownloadQueue.h"
#include "FileDownloader.h"
#include "FileTransferController.h"
#include "LocalStore.h"
#include "NotificationHost.h"
#include "OrvendelAPI.h"

DownloadWindows::DownloadWindows(NotificationHost *h, DownloadQueue *q, QObject *parent)
    : QObject(parent), host(h), queue(q ? q : new DownloadQueue(DownloadQueue::DefaultLimit, this))
{}

void DownloadWindows::startDownload(const QString &url, const QString &fileName)
{
    startDownloadWindow(url, fileName);
}

FileTransferController *DownloadWindows::startDownloadWindow(const QString &url,
                                                             const QString &fileName)
{
    auto *window = new FileTransferController(this);
    window->setName(fileName);
    window->setShowOnFirst(true);
    connect(window, &FileTransferController::closed, window, &QObject::deleteLater);
    connect(window, &FileTransferController::downloaded, this, [this, url](const QString &path) {
        if (LocalStore *store = host ? host->store() : nullptr)
            store->setDownloadedFile(url, path);
    });
    // The account and the folder are those of the moment the download starts.
    NotificationHost *folderHost = host;
    queue->enqueue(window, [folderHost, url, fileName](FileTransferController *shown) {
        OrvendelAPI *api = folderHost ? folderHost->pushAPI() : nullptr;
        return FileDownloader::initWithURLString(
            api ? api->network() : nullptr, url, fileName, shown->resultCallback(),
            shown->progressHandler(),
            [folderHost] { return folderHost ? folderHost->downloadsFolder() : QString(); });
    });
    emit started(window, url, fileName);
    return window;
}

QList<FileTransferController *> DownloadWindows::windows() const
{
    return findChildren<FileTransferController *>(QString(), Qt::FindDirectChildrenOnly);
}
