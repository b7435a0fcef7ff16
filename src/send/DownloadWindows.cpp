#include "DownloadWindows.h"

#include "FileDownloader.h"
#include "FileTransferController.h"
#include "NotificationHost.h"
#include "OrvendelAPI.h"

DownloadWindows::DownloadWindows(NotificationHost *h, QObject *parent) : QObject(parent), host(h) {}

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
    NotificationHost *folderHost = host;
    OrvendelAPI *api = host ? host->pushAPI() : nullptr;
    const QPointer<FileDownloader> downloader = FileDownloader::initWithURLString(
        api ? api->network() : nullptr, url, fileName, window->resultCallback(),
        window->progressHandler(),
        [folderHost] { return folderHost ? folderHost->downloadsFolder() : QString(); });
    window->setWorker(downloader);
    emit started(window, url, fileName);
    return window;
}

QList<FileTransferController *> DownloadWindows::windows() const
{
    return findChildren<FileTransferController *>(QString(), Qt::FindDirectChildrenOnly);
}
