#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class FileDownloader;
class FileTransferController;

// Runs at most `limit` downloads at once. The others wait their turn in their windows, shown
// at once as waiting, and start in order as running ones end, however they end. Closing a
// waiting window takes its download out of the queue.
class DownloadQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultLimit = 3;
    // Starts the download with the window's handlers.
    using Start = std::function<QPointer<FileDownloader>(FileTransferController *window)>;

    explicit DownloadQueue(int limit = DefaultLimit, QObject *parent = nullptr);

    // Starts the download in its window now when there is room, else lets it wait.
    void enqueue(FileTransferController *window, Start start);

    int runningCount() const { return running; }
    int waitingCount() const { return int(waiting.size()); }

private:
    struct Waiting {
        QPointer<FileTransferController> window;
        Start start;
    };

    void begin(FileTransferController *window, const Start &start);
    void startNext();

    const int limit;
    int running = 0;
    QList<Waiting> waiting;
};
