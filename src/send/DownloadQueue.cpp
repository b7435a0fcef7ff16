#include "DownloadQueue.h"

#include "FileDownloader.h"
#include "FileTransferController.h"

DownloadQueue::DownloadQueue(int max, QObject *parent) : QObject(parent), limit(qMax(max, 1)) {}

void DownloadQueue::enqueue(FileTransferController *window, Start start)
{
    if (!window)
        return;
    if (running < limit && waiting.isEmpty()) {
        begin(window, start);
        return;
    }
    waiting.append({window, std::move(start)});
    QPointer<FileTransferController> queued(window);
    connect(window, &FileTransferController::closed, this, [this, queued] {
        waiting.removeIf([&](const Waiting &w) { return w.window == queued; });
    });
    window->setWaiting(true);
}

void DownloadQueue::begin(FileTransferController *window, const Start &start)
{
    window->setWaiting(false);
    const QPointer<FileDownloader> downloader = start(window);
    window->setWorker(downloader);
    if (!downloader)
        return;
    ++running;
    // A downloader deletes itself once it has ended: finished, failed or cancelled.
    connect(downloader, &QObject::destroyed, this, [this] {
        --running;
        startNext();
    });
}

void DownloadQueue::startNext()
{
    while (running < limit && !waiting.isEmpty()) {
        const Waiting next = waiting.takeFirst();
        if (!next.window)
            continue;
        disconnect(next.window, &FileTransferController::closed, this, nullptr);
        begin(next.window, next.start);
    }
}

#include "moc_DownloadQueue.cpp"
