/*
 * Feeds a transfer window controller with progress reports, reply envelopes, errors and clicks,
 * and checks the labels, alerts and visibility that follow. Some tests call the controller
 * directly with made-up numbers, while others run a real FileDownloader against a local simulator
 * and wait on the event loop. makeWindow() swaps the controller's clock, alert presenter and
 * revealer for lambdas that work on the test object's members, so time moves only when a test
 * changes clock, and alerts and revealed paths land in lists. init() empties that shared state
 * before each test run, data rows included.
 */
#include "FileDownloader.h"
#include "FileTransferController.h"
#include "FileTransferWindow.h"
#include "OrvendelSim.h"
#include "StartedJob.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// One progress report at a set clock time and the text it leaves.
struct Report {
    // Seconds on the fake clock. Values within one list must rise, as the speed comes from the
    // time between reports.
    double at;
    qint64 done;
    // Zero stands for an unknown total: the label then has no "of" and the bar no range.
    qint64 total;
    QString label;
};

// Text that does not parse gives an empty object rather than a failure here, so a typo in a
// literal shows up only in the later comparisons.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// QTest keeps column values in QVariant, which needs this registration. It specializes a Qt
// template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Report>)

class TransferWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // One simulator serves the whole run. If this check fails, QTest runs none of the test
    // functions.
    void initTestCase() { QVERIFY(sim.start(0)); }
    void init();

    void labels_data();
    void labels();
    void smoothing_data();
    void smoothing();
    void sampleWindow();
    void removeExtremes_data();
    void removeExtremes();
    void sizes_data();
    void sizes();
    void localeSeparator();
    void showOnFirst();
    void doneViewAfterDownload();
    void nameShownPlain();
    void envelopeAlerts_data();
    void envelopeAlerts();
    void writeErrorAlert();
    void alertBoxShowsMarkupAsText();
    void transportErrorClosesThenAlerts();
    void cancelStopsTransfer();

private:
    std::unique_ptr<FileTransferController> makeWindow();

    OrvendelSim sim;
    QNetworkAccessManager network;
    double clock = 0.0;
    QList<TransferAlert> alerts;
    QStringList revealed;
    // Window visibility at the moment of each alert, as 1 or 0, under the same index as in alerts.
    QList<int> visibleAtAlert;
};

void TransferWindowTest::init()
{
    sim.reset();
    clock = 0.0;
    alerts.clear();
    revealed.clear();
    visibleAtAlert.clear();
}

// The lambdas installed here point at this test object, so the returned controller must not
// outlive it; the tests hold it in a local variable.
std::unique_ptr<FileTransferController> TransferWindowTest::makeWindow()
{
    auto window = std::make_unique<FileTransferController>();
    window->setClock([this] { return clock; });
    // The unique_ptr is moved out to the caller, so the lambda takes the plain pointer. It stays
    // valid because the controller itself holds the lambda.
    FileTransferController *raw = window.get();
    window->setAlertPresenter([this, raw](const TransferAlert &alert) {
        alerts.append(alert);
        // Must be read now: once the test looks, the window is closed whichever came first, the
        // alert or the closing.
        visibleAtAlert.append(raw->window()->isVisible());
    });
    window->setRevealer([this](const QString &path) { revealed.append(path); });
    return window;
}

void TransferWindowTest::labels_data()
{
    QTest::addColumn<QList<Report>>("reports");
    const qint64 MB = 1024 * 1024;
    QTest::newRow("no total, no speed yet") << QList<Report>{{0.0, 300 * 1024, 0, "300 KB"}};
    // The speed at 1.0 s is 512 KB over the full second since the first report. Had the report at
    // 0.4 s started a new interval, it would be 256 KB in 0.6 s, about 427 KB/s.
    QTest::newRow("total then speed") << QList<Report>{
        {0.0, 1 * MB, 10 * MB, "1 MB of 10 MB"},
        {0.4, 1 * MB + 256 * 1024, 10 * MB, "1.3 MB of 10 MB"}, // within 0.5 s: no sample
        {1.0, 1 * MB + 512 * 1024, 10 * MB, "1.5 MB of 10 MB (512 KB/s)"},
        {1.3, 2 * MB, 10 * MB, "2 MB of 10 MB (512 KB/s)"}, // speed kept until the next sample
    };
    // 3073 bytes in 2 s give 1536.5 B/s, cut to 1536, which is 1.5 KB/s. If 0.5 s counted as a
    // sample, the mean of 2048 and 1366 B/s would show as 1.7 KB/s instead.
    QTest::newRow("unknown total with speed") << QList<Report>{
        {0.0, 0, 0, "0 B"},
        {0.5, 1024, 0, "1 KB"}, // exactly 0.5 s is no sample yet
        {2.0, 3 * 1024 + 1, 0, "3.1 KB (1.5 KB/s)"},
    };
    // 1536.9 bytes per second shows as 1536 bytes (1.5 KB), not 1537 (1.6 KB).
    QTest::newRow("speed truncated to whole bytes") << QList<Report>{
        {0.0, 0, 0, "0 B"},
        {10.0, 15369, 0, "15.1 KB (1.5 KB/s)"},
    };
}

void TransferWindowTest::labels()
{
    QFETCH(QList<Report>, reports);
    auto window = makeWindow();
    for (const Report &report : reports) {
        // Set before the report, because the controller reads the clock while handling it.
        clock = report.at;
        window->progressBack(report.done, report.total, QString());
        QCOMPARE(window->label(), report.label);
        QCOMPARE(window->window()->progressLabel->text(), report.label);
        if (report.total > 0)
            QCOMPARE(window->progressValue(), double(report.done) / double(report.total));
    }
    // Within a row the totals are either all zero or all positive, so the first report speaks for
    // the rest. A QProgressBar whose minimum and maximum are both 0 shows a busy indicator.
    const bool determinate = reports.first().total > 0;
    QCOMPARE(window->window()->progressBar->maximum() > 0, determinate);
}

void TransferWindowTest::smoothing_data()
{
    QTest::addColumn<QList<double>>("samples");
    QTest::addColumn<double>("rate");
    QTest::newRow("plain mean below five") << QList<double>{10, 20, 60} << 30.0;
    // Sorted, the samples are 0, 10, 20, 30, 1000. Dropping 1000 and 30, then 0 and 10, leaves 20,
    // so one burst or stall does not move the shown speed.
    QTest::newRow("two largest and two smallest removed")
        << QList<double>{10, 20, 30, 1000, 0} << 20.0;
    // Only one 9 and one 5 go as the largest and two 5s as the smallest, which leaves 5 and 5. An
    // untrimmed mean would be about 5.67.
    QTest::newRow("equal values") << QList<double>{5, 5, 5, 5, 5, 9} << 5.0;
}

void TransferWindowTest::smoothing()
{
    QFETCH(QList<double>, samples);
    QFETCH(double, rate);

    // One sample per second: each report adds the sample's bytes.
    auto window = makeWindow();
    double done = 0;
    // The first report only sets the starting point. With no interval behind it there is no sample
    // yet, and the rate reads -1.
    window->progressBack(0, 0, QString());
    QCOMPARE(window->rate(), -1.0);
    for (const double sample : samples) {
        // A full second is above the 0.5 s limit, so each report yields one sample whose rate
        // equals its bytes.
        clock += 1.0;
        done += sample;
        window->progressBack(qint64(done), 0, QString());
    }
    QCOMPARE(window->rate(), rate);
}

// Sample k has a rate of 10 * k, so a value in the list tells which sample it came from.
void TransferWindowTest::sampleWindow()
{
    auto window = makeWindow();
    window->progressBack(0, 0, QString());
    qint64 done = 0;
    for (int k = 1; k <= 25; ++k) {
        clock += 1.0;
        done += 10 * k;
        window->progressBack(done, 0, QString());
        // The 20th sample still takes part in the average, but the oldest is dropped before the
        // call returns, so 19 is the most seen from outside.
        QVERIFY(window->rateList().size() < 20);
    }
    // The last average spanned samples 6..25 (trimmed to 8..23); sample 6 is gone since.
    QCOMPARE(window->rate(), 155.0);
    QCOMPARE(window->rateList().size(), 19);
    // Sample 7 is now the oldest; 7 to 25 makes the 19 entries.
    QCOMPARE(window->rateList().first(), 70.0);
}

void TransferWindowTest::removeExtremes_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("withoutMax");
    QTest::addColumn<QList<double>>("withoutMin");
    QTest::newRow("empty") << QList<double>{} << QList<double>{} << QList<double>{};
    // With two 9s and two 1s, only the first of each goes and the remaining order is kept.
    // Removing all equal values would shrink the list too far when speeds repeat.
    QTest::newRow("earliest of equals")
        << QList<double>{3, 9, 1, 9, 1} << QList<double>{3, 1, 9, 1} << QList<double>{3, 9, 9, 1};
}

void TransferWindowTest::removeExtremes()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, withoutMax);
    QFETCH(QList<double>, withoutMin);
    const QList<double> before = values;
    QCOMPARE(FileTransferController::remove_max(values), withoutMax);
    QCOMPARE(FileTransferController::remove_min(values), withoutMin);
    // Both helpers hand back a new list and must leave the caller's list as it was.
    QCOMPARE(values, before);
    QCOMPARE(FileTransferController::sum(values), values.isEmpty() ? 0.0 : 23.0);
}

void TransferWindowTest::sizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64(0) << "0 B";
    QTest::newRow("1023") << qint64(1023) << "1023 B";
    QTest::newRow("1024") << qint64(1024) << "1 KB";
    // Sizes are rounded up to one decimal: 1025 / 1024 is about 1.001 and becomes 1.1. A decimal
    // of zero is left out, as in "1 KB".
    QTest::newRow("1025 rounds up") << qint64(1025) << "1.1 KB";
    QTest::newRow("1536") << qint64(1536) << "1.5 KB";
    // The unit is picked from the byte count before rounding. 1048575 is below 1 MB, so it stays
    // in KB even though 1023.999 rounds up to 1024.
    QTest::newRow("1 MiB - 1") << qint64(1048575) << "1024 KB";
    QTest::newRow("1 MiB") << qint64(1048576) << "1 MB";
    QTest::newRow("10 MiB") << qint64(10485760) << "10 MB";
    QTest::newRow("5 GiB, no larger unit") << qint64(5) * 1024 * 1024 * 1024 << "5120 MB";
}

void TransferWindowTest::sizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FileTransferController::humanSize(bytes), text);
}

void TransferWindowTest::localeSeparator()
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = FileTransferController::humanSize(1536);
    const QString big = FileTransferController::humanSize(qint64(5) * 1024 * 1024 * 1024);
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the German locale to the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(text, QStringLiteral("1,5 KB"));
    // German would group this as 5.120, so only the decimal mark follows the locale and digit
    // grouping stays off.
    QCOMPARE(big, QStringLiteral("5120 MB"));
}

void TransferWindowTest::showOnFirst()
{
    auto window = makeWindow();
    window->setName(QStringLiteral("pic.png"));
    window->setShowOnFirst(true);
    // The setting alone shows nothing; the first progress report opens the window.
    QVERIFY(!window->window()->isVisible());
    QCOMPARE(window->window()->fieldSize->text(), QStringLiteral("0 B"));
    window->progressBack(10, 100, QStringLiteral("image/png"));
    QVERIFY(window->window()->isVisible());
    QCOMPARE(window->window()->fieldName->text(), QStringLiteral("pic.png"));
    QVERIFY(!window->window()->fileIcon->pixmap().isNull());
}

void TransferWindowTest::nameShownPlain()
{
    auto window = makeWindow();
    const QString name = QStringLiteral("<img src=\"http://evil.test/x.png\">a.txt");
    window->setName(name);
    FileTransferWindow *view = window->window();
    // text() returns the raw string in any format, so this check alone would also pass with markup
    // rendered. A QLabel left on automatic format treats such a name as rich text, hence the two
    // format checks.
    QCOMPARE(view->fieldName->text(), name);
    QCOMPARE(view->fieldName->textFormat(), Qt::PlainText);
    QCOMPARE(view->fieldName_done->textFormat(), Qt::PlainText);
}

void TransferWindowTest::doneViewAfterDownload()
{
    QTemporaryDir folder;
    // An empty a.txt already sits in the folder, which forces the download to the name "a
    // (1).txt".
    QFile taken(folder.filePath(QStringLiteral("a.txt")));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QByteArray content(3 * 1024, 'd');
    const QString url = sim.storage()->putFile(QStringLiteral("a.txt"), content, "text/plain");

    auto window = makeWindow();
    window->setName(QStringLiteral("a.txt"));
    window->setShowOnFirst(true);
    const QString dir = folder.path();
    window->setWorker(
        started(new FileDownloader(&network, url, QStringLiteral("a.txt"), window->resultCallback(),
                                   window->progressHandler(), [dir] { return dir; })));

    FileTransferWindow *view = window->window();
    // Spins the event loop until the download ends. This button belongs to the finished view, so
    // its showing marks the switch from the running fields to the done fields.
    QTRY_VERIFY(view->revealInFileManager->isVisible());
    QVERIFY(view->isVisible());
    QVERIFY(!view->fieldName->isVisible());
    QVERIFY(!view->fieldSize->isVisible());
    QVERIFY(!view->progressBar->isVisible());
    // The done view shows the name the file was saved under, not the one given to setName().
    QCOMPARE(view->fieldName_done->text(), QStringLiteral("a (1).txt"));
    QCOMPARE(view->fieldSize_done->text(), QStringLiteral("3 KB"));
    QCOMPARE(window->fullPath(), folder.filePath(QStringLiteral("a (1).txt")));
    QVERIFY(alerts.isEmpty());

    QSignalSpy closed(window.get(), &FileTransferController::closed);
    QTest::mouseClick(view->revealInFileManager, Qt::LeftButton);
    // The replaced revealer only records the path, so no file manager opens. The click also closes
    // the window.
    QCOMPARE(revealed, QStringList{folder.filePath(QStringLiteral("a (1).txt"))});
    QCOMPARE(closed.size(), 1);
    QVERIFY(!view->isVisible());
}

// An error's title becomes the alert's heading and its message the smaller text, with the first
// letter raised. Without a title, or with an empty one, the heading falls back to "Communication
// failure".
void TransferWindowTest::envelopeAlerts_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("messageText");
    QTest::addColumn<QString>("informativeText"); // null: none
    QTest::newRow("title")
        << QByteArray(R"({"error":{"message":"could not save file.","title":"Write error"}})")
        << "Write error"
        << "Could not save file.";
    QTest::newRow("no title") << QByteArray(
                                     R"({"error":{"message":"unexpected response from server."}})")
                              << "Communication failure"
                              << "Unexpected response from server.";
    QTest::newRow("empty title") << QByteArray(R"({"error":{"message":"x","title":""}})")
                                 << "Communication failure"
                                 << "X";
    // An empty error object still counts as an error: the alert appears, just without the smaller
    // text.
    QTest::newRow("no message") << QByteArray(R"({"error":{}})") << "Communication failure"
                                << QString();
    // No error member means success. The null heading tells the test to expect no alert.
    QTest::newRow("upload done") << QByteArray(R"({"iden":"p1","type":"file"})") << QString()
                                 << QString();
}

void TransferWindowTest::envelopeAlerts()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, messageText);
    QFETCH(QString, informativeText);

    auto window = makeWindow();
    window->showWindow();
    QSignalSpy closed(window.get(), &FileTransferController::closed);
    window->pushCallback(json(reply));
    QCOMPARE(closed.size(), 1);
    QVERIFY(!window->window()->isVisible());
    if (messageText.isNull()) {
        QVERIFY(alerts.isEmpty());
        return;
    }
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(visibleAtAlert, QList<int>{1}); // the alert comes before the window closes
    QCOMPARE(alerts.first().messageText, messageText);
    // QString compares null and empty as equal, so the flag is checked apart from the text.
    QCOMPARE(alerts.first().hasInformativeText, !informativeText.isNull());
    QCOMPARE(alerts.first().informativeText, informativeText);
}

void TransferWindowTest::alertBoxShowsMarkupAsText()
{
    // The real message box: the service's text must not become a link or a picture.
    FileTransferController window;
    window.pushCallback(json(R"({"error":{"message":"<a href='http://x.test'>Update</a>",)"
                             R"("title":"<img src='http://x.test/p.png'>"}})"));
    QMessageBox *box = nullptr;
    // pushCallback() has to return while the box is open, since nobody is there to close it. The
    // box is then picked up as the active modal widget.
    QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
    const QList<QLabel *> labels = box->findChildren<QLabel *>();
    int texts = 0;
    for (const QLabel *label : labels) {
        if (label->text().contains(QLatin1String("x.test"))) {
            ++texts;
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }
    // One label for the heading and one for the message. Without the count the loop would pass
    // when no label matched.
    QCOMPARE(texts, 2);
    delete box;
}

void TransferWindowTest::writeErrorAlert()
{
    const QString url = sim.storage()->putFile(QStringLiteral("w.txt"), "w", "text/plain");
    auto window = makeWindow();
    window->setShowOnFirst(true);
    QSignalSpy closed(window.get(), &FileTransferController::closed);
    // The folder callback names a directory that does not exist, so saving fails.
    window->setWorker(started(new FileDownloader(
        &network, url, QStringLiteral("w.txt"), window->resultCallback(), window->progressHandler(),
        [] { return QStringLiteral("/nonexistent/lumrik-downloads"); })));
    // For this kind of error the alert comes before the closing, so once the window has closed the
    // alert is already recorded.
    QTRY_COMPARE(closed.size(), 1);
    QCOMPARE(alerts.size(), 1);
    QCOMPARE(alerts.first().messageText, QStringLiteral("Write error"));
    QCOMPARE(alerts.first().informativeText, QStringLiteral("Could not save file."));
    QVERIFY(!window->window()->isVisible());
}

void TransferWindowTest::transportErrorClosesThenAlerts()
{
    auto window = makeWindow();
    window->showWindow();
    ServiceError refused;
    refused.kind = ServiceErrorKind::Refused;
    refused.description = QStringLiteral("The server refused the connection.");
    window->pushErrorCallback(refused);
    QCOMPARE(alerts.size(), 1);
    // Unlike with an error envelope, the window is already hidden when this alert comes up.
    QCOMPARE(visibleAtAlert, QList<int>{0});
    QCOMPARE(alerts.first().messageText, refused.description);
    QCOMPARE(alerts.first().informativeText,
             QStringLiteral("Check your network connection and try again."));
}

void TransferWindowTest::cancelStopsTransfer()
{
    SimFault slow = SimFault::delay("GET", QStringLiteral("/files/"), 300);
    sim.injectFault(slow);
    // Set up before the request goes out, so that the signal cannot be missed.
    QSignalSpy held(&sim, &OrvendelSim::heldReplyEnded);
    const QString url = sim.storage()->putFile(QStringLiteral("c.txt"), "c", "text/plain");
    QTemporaryDir folder;
    const QString dir = folder.path();
    auto window = makeWindow();
    window->showWindow();
    QPointer<FileDownloader> downloader =
        started(new FileDownloader(&network, url, QStringLiteral("c.txt"), window->resultCallback(),
                                   window->progressHandler(), [dir] { return dir; }));
    window->setWorker(downloader);
    // Clicking before the simulator has logged the request would test a transfer that had not
    // begun.
    QTRY_COMPARE(sim.requestLog().matching("GET", QStringLiteral("/files/")).size(), 1);

    QSignalSpy closed(window.get(), &FileTransferController::closed);
    QTest::mouseClick(window->window()->cancelButton, Qt::LeftButton);
    QCOMPARE(closed.size(), 1);
    // Closing happens within the click, but the downloader is deleted later from the event loop;
    // the QPointer then turns null.
    QTRY_VERIFY(!downloader);
    QTRY_COMPARE(held.size(), 1); // the held-back reply is over
    // Checked only after the held reply has ended, so a late callback from the cancelled download
    // would be caught.
    QVERIFY(alerts.isEmpty());
    QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList());
}

// Widgets need a QApplication, which this macro creates. The .moc include is needed because a
// Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TransferWindowTest)
#include "tst_transfer_window.moc"
