#include "DownloadWindows.h"

#include "DownloadQueue.h"
#include "FileDownloader.h"
#include "FileTransferController.h"
#include "LocalStore.h"
#include "OrvendelAPI.h"
#include "StartedJob.h"

#include <QDir>

DownloadWindows::DownloadWindows(NotificationServices s, DownloadQueue *q, const TaskbarPresence *t,
                                 QObject *parent)
    : QObject(parent), services(std::move(s)),
      queue(q ? q : new DownloadQueue(DownloadQueue::DefaultLimit, this)), taskbar(t)
{}

namespace {

QString automaticFolder(const QString &chosen)
{
    const QString folder = FileDownloader::automaticFolder(chosen);
    if (folder != chosen)
        QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

} // namespace

void DownloadWindows::startDownload(const QString &url, const QString &fileName, bool automatic)
{
    startDownloadWindow(url, fileName, automatic);
}

FileTransferController *
DownloadWindows::startDownloadWindow(const QString &url, const QString &fileName, bool automatic)
{
    auto *window = new FileTransferController(taskbar, this);
    window->setName(fileName);
    window->setShowOnFirst(true);
    window->setTakesFocus(!automatic);
    connect(window, &FileTransferController::closed, window, &QObject::deleteLater);
    connect(window, &FileTransferController::downloaded, this, [this, url](const QString &path) {
        if (services.store)
            services.store->setDownloadedFile(url, path);
    });
    // The account and the folder are those of the moment the download starts.
    queue->enqueue(
        window, [services = services, url, fileName, automatic](FileTransferController *shown) {
            OrvendelAPI *api = services.api();
            return ::started(new FileDownloader(
                api ? api->network() : nullptr, url, fileName, shown->resultCallback(),
                shown->progressHandler(), [folder = services.downloadsFolder, automatic] {
                    const QString chosen = folder ? folder() : QString();
                    return automatic ? automaticFolder(chosen) : chosen;
                }));
        });
    emit started(window, url, fileName);
    return window;
}

QList<FileTransferController *> DownloadWindows::windows() const
{
    return findChildren<FileTransferController *>(QString(), Qt::FindDirectChildrenOnly);
}

#include "moc_DownloadWindows.cpp"
