/*
 * Runs a download queue against a simulated service in the test process and checks how many
 * downloads go at once, what lets a waiting one begin, and what cancelling a waiting one does. A
 * test stores files with the service, makes a window per download and enqueues it with a start
 * function. Waiting then runs the event loop until windows report a saved path, after which the
 * request log, the folder and the recorded alerts are compared. Service, folder and windows are
 * renewed for each test.
 */
#include "DownloadQueue.h"
#include "FileDownloader.h"
#include "FileTransferController.h"
#include "FileTransferWindow.h"
#include "OrvendelSim.h"
#include "StartedJob.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class DownloadQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sim.start(0)); }
    void init();
    void cleanup();

    void atMostThreeAtOnce();
    void nextStartsWhenOneEnds_data();
    void nextStartsWhenOneEnds();
    void cancelWhileWaiting();

private:
    // A transfer window for a download of `name` as the application makes one, and the start
    // of that download into the test's folder.
    FileTransferController *makeWindow(const QString &name);
    DownloadQueue::Start startOf(const QString &url, const QString &name);
    QString putFile(const QString &name)
    {
        return sim.storage()->putFile(name, "content of " + name.toUtf8(), "text/plain");
    }
    int fileGets() const
    {
        return int(sim.requestLog().matching("GET", QStringLiteral("/files/")).size());
    }

    OrvendelSim sim;
    QNetworkAccessManager network;
    std::unique_ptr<QTemporaryDir> folder;
    // Parent of the windows from makeWindow(); resetting it deletes them together.
    std::unique_ptr<QObject> windows;
    QList<TransferAlert> alerts;
};

void DownloadQueueTest::init()
{
    sim.reset();
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
    windows = std::make_unique<QObject>();
    alerts.clear();
}

void DownloadQueueTest::cleanup()
{
    // The test function has returned by now, so its local queue was destroyed before the windows
    // it was given.
    windows.reset();
}

FileTransferController *DownloadQueueTest::makeWindow(const QString &name)
{
    auto *window = new FileTransferController(nullptr, windows.get());
    window->setName(name);
    window->setShowOnFirst(true);
    window->setAlertPresenter([this](const TransferAlert &alert) { alerts.append(alert); });
    return window;
}

DownloadQueue::Start DownloadQueueTest::startOf(const QString &url, const QString &name)
{
    const QString dir = folder->path();
    // The queue calls this when the download's turn comes, so no FileDownloader exists while it
    // waits. The strings are captured by value because the arguments of startOf() are gone by
    // then.
    return [this, url, name, dir](FileTransferController *window) {
        return started(new FileDownloader(&network, url, name, window->resultCallback(),
                                          window->progressHandler(), [dir] { return dir; }));
    };
}

void DownloadQueueTest::atMostThreeAtOnce()
{
    // Replies held back a while, so that downloads started together overlap at the service.
    SimFault slow = SimFault::delay("GET", QStringLiteral("/files/"), 150);
    // The delay has to hold for all five requests: one answered at once would not overlap with the
    // others.
    slow.count = -1;
    sim.injectFault(slow);
    // Raised when a file request arrives and lowered when its held reply ends, so it follows what
    // the service sees and not the queue's own count. mostInFlight keeps the peak.
    int inFlight = 0;
    int mostInFlight = 0;
    // The counters live on this stack frame: the connections end with it.
    QObject watch;
    connect(&sim, &OrvendelSim::requestReceived, &watch, [&](const SimHttpRequest &request) {
        if (request.path().startsWith(QLatin1String("/files/")))
            mostInFlight = qMax(mostInFlight, ++inFlight);
    });
    connect(&sim, &OrvendelSim::heldReplyEnded, &watch, [&] { --inFlight; });

    DownloadQueue queue;
    QList<FileTransferController *> started;
    for (int i = 1; i <= 5; ++i) {
        const QString name = QStringLiteral("f%1.txt").arg(i);
        started.append(makeWindow(name));
        queue.enqueue(started.last(), startOf(putFile(name), name));
    }
    // No limit was passed to the queue, so this is its default: of five downloads three start
    // within enqueue(), while f4 and f5 wait.
    QCOMPARE(queue.runningCount(), 3);
    QCOMPARE(queue.waitingCount(), 2);
    // The waiting ones are on screen and say why nothing moves.
    for (FileTransferController *window : {started.at(3), started.at(4)}) {
        QVERIFY(window->window()->isVisible());
        QCOMPARE(window->window()->progressLabel->text(), QStringLiteral("Waiting\u2026"));
    }

    for (FileTransferController *window : std::as_const(started))
        QTRY_VERIFY(!window->fullPath().isEmpty());
    QVERIFY(alerts.isEmpty());
    QCOMPARE(fileGets(), 5);
    QVERIFY2(mostInFlight <= 3, qPrintable(QString::number(mostInFlight)));
    QCOMPARE(queue.runningCount(), 0);
    for (int i = 1; i <= 5; ++i) {
        QFile file(folder->filePath(QStringLiteral("f%1.txt").arg(i)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("content of f") + QByteArray::number(i) + ".txt");
    }
}

void DownloadQueueTest::nextStartsWhenOneEnds_data()
{
    QTest::addColumn<QString>("end"); // how the running download ends
    QTest::newRow("saved") << "saved";
    QTest::newRow("failed") << "failed";
    QTest::newRow("cancelled") << "cancelled";
}

void DownloadQueueTest::nextStartsWhenOneEnds()
{
    QFETCH(QString, end);
    SimFault slow = SimFault::delay("GET", QStringLiteral("/files/"), 100);
    sim.injectFault(slow);

    // With a single slot, the second download can start only after the first has given the slot
    // up, whichever way it ended.
    DownloadQueue queue(1);
    FileTransferController *first = makeWindow(QStringLiteral("first.txt"));
    const QString firstUrl = end == QLatin1String("failed")
                                 ? sim.webUrl() + QStringLiteral("/files/999/gone.txt")
                                 : putFile(QStringLiteral("first.txt"));
    queue.enqueue(first, startOf(firstUrl, QStringLiteral("first.txt")));
    FileTransferController *second = makeWindow(QStringLiteral("second.txt"));
    queue.enqueue(second,
                  startOf(putFile(QStringLiteral("second.txt")), QStringLiteral("second.txt")));
    QCOMPARE(queue.waitingCount(), 1);
    QCOMPARE(second->label(), QStringLiteral("Waiting\u2026"));

    if (end == QLatin1String("cancelled")) {
        // Wait until the request has reached the service, so that cancel() meets a running
        // download whose reply is still held back. Cancelled earlier, the first download might
        // send no request, and the count of two below would not hold.
        QTRY_COMPARE(fileGets(), 1);
        first->cancel();
    }
    QTRY_VERIFY(!second->fullPath().isEmpty());
    QCOMPARE(fileGets(), 2);
    QCOMPARE(queue.waitingCount(), 0);
    // Expected by row: saved gives a path and no alert, failed gives no path and one alert,
    // cancelled gives neither.
    QCOMPARE(first->fullPath().isEmpty(), end != QLatin1String("saved"));
    QCOMPARE(alerts.size(), end == QLatin1String("failed") ? 1 : 0);
}

void DownloadQueueTest::cancelWhileWaiting()
{
    SimFault slow = SimFault::delay("GET", QStringLiteral("/files/"), 100);
    sim.injectFault(slow);

    DownloadQueue queue(1);
    const QStringList names{"a.txt", "b.txt", "c.txt"};
    QList<FileTransferController *> started;
    for (const QString &name : names) {
        started.append(makeWindow(name));
        queue.enqueue(started.last(), startOf(putFile(name), name));
    }
    QSignalSpy closed(started.at(1), &FileTransferController::closed);
    QTest::mouseClick(started.at(1)->window()->cancelButton, Qt::LeftButton);
    // The signal is already there when the click returns. b has left the queue, so the waiting
    // count falls from two to one.
    QCOMPARE(closed.size(), 1);
    QVERIFY(!started.at(1)->window()->isVisible());
    QCOMPARE(queue.waitingCount(), 1);

    // c comes after b in the queue: once c is saved, b would have been asked for already.
    QTRY_VERIFY(!started.at(2)->fullPath().isEmpty());
    QVERIFY(!started.at(0)->fullPath().isEmpty());
    // The last part of a request path is the file name, so the log becomes a list of names in the
    // order they were asked for.
    QStringList asked;
    for (const SimHttpRequest &request :
         sim.requestLog().matching("GET", QStringLiteral("/files/")))
        asked.append(request.path().section(u'/', -1));
    QCOMPARE(asked, (QStringList{"a.txt", "c.txt"}));
    QCOMPARE(QDir(folder->path()).entryList(QDir::Files), (QStringList{"a.txt", "c.txt"}));
    QVERIFY(alerts.isEmpty());
}

QTEST_MAIN(DownloadQueueTest)
#include "tst_download_queue.moc"
