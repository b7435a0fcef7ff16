/*
 * Drives a details pane against a real store on disk and a simulated service, checking what it
 * shows, what it sends and what it opens. A push enters as JSON, goes into the store, comes back
 * as a PushModel and is handed to the pane. What the pane does outwards ends in recorders for
 * alerts, questions and opened addresses, or in the service's request list, and the tests read
 * those. Network results arrive through the event loop, so tests wait for them, and they inject
 * delays or errors before the action that is to meet them.
 */
#include "DetailsPane.h"
#include "EventHub.h"
#include "FileTransferController.h"
#include "FileTransferWindow.h"
#include "LocalStore.h"
#include "OpenableUrl.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "PushNotifier.h"
#include "RecordingAlertPresenter.h"
#include "RecordingUrlOpener.h"
#include "SimFault.h"
#include "SimStorage.h"
#include "StartedJob.h"
#include "StoreListingSink.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Text that doesn't parse gives an empty object, not a failure here, so a typo in a raw string
// shows up later as missing fields.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Encodes a real picture in memory. Tests give each source its own size, so the size of the
// decoded picture tells where it came from.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A details pane over a real store file and the local service, 700 points wide, with a
// downloads folder of its own.
struct DetailsFixture {
    // First because the initialiser of prefs takes a path from it. Members are destroyed in
    // reverse order, so the folder also outlives everything that has files in it.
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(u"lumrik.ini"_s)};
    EventHub hub;
    OrvendelSim sim;
    std::unique_ptr<LocalStore> store;
    QNetworkAccessManager network;
    std::unique_ptr<OrvendelAPI> api;
    // The pane is given plain pointers to both recorders, so they are declared ahead of it and
    // outlive it.
    RecordingAlertPresenter alerts;
    RecordingUrlOpener opener;
    std::unique_ptr<DetailsPane> pane;
    // Every question asked, in order, whereas answer holds just the callback of the latest one.
    // Calling answer(true) stands for pressing yes and answer(false) for pressing no.
    QList<Alert> questions;
    std::function<void(bool)> answer;

    DetailsFixture()
    {
        // Set before the store and the pane exist, so that settings opened through the default
        // path land in the temporary folder too.
        Preferences::setDefaultFilePath(dir.filePath(u"lumrik.ini"_s));
        store = std::make_unique<LocalStore>(dir.filePath(u"data"_s), &hub);
        QDir(dir.path()).mkdir(u"Downloads"_s);
        // If the service doesn't start, api stays null and the pane's lookup below returns null.
        // Tests that use api or fence() need the service running.
        if (sim.start()) {
            api = std::make_unique<OrvendelAPI>(&network, sim.accessToken(), sim.apiUrl());
            // The sink refers to the store, which is why the store is made before the api and
            // released after it.
            api->setListingSink(std::make_shared<StoreListingSink>(*store));
        }
        pane = std::make_unique<DetailsPane>(*store, prefs, &hub, &alerts,
                                             [this] { return api.get(); });
        pane->setNetworkAccess(&network);
        // Starts from the defaults and redirects the web, map search and static map addresses to
        // the local service, so its request list shows what the pane fetched.
        ServiceConfig config = ServiceConfig::defaults();
        config.webUrl = sim.webUrl();
        config.mapSearchUrl = sim.mapSearchUrl();
        config.staticMapUrl = sim.staticMapUrl();
        pane->setServiceConfig(config);
        pane->setUrlOpener(&opener);
        pane->setDownloadsFolder([this] { return downloads(); });
        // Takes the place of a dialog. Nothing is answered until the test calls answer, so a test
        // can look at the question first and then choose.
        pane->setQuestionAsker([this](QWidget *, const Alert &q, std::function<void(bool)> a) {
            questions.append(q);
            answer = std::move(a);
        });
        // The width matters because pictures are scaled to the view. The pane must be shown as
        // well: isVisible() is false for any child of a hidden parent, which would make the
        // visibility checks meaningless.
        pane->resize(700, 600);
        pane->show();
    }
    ~DetailsFixture()
    {
        // The pane goes first because it uses both the store and the api, then the api because its
        // sink writes to the store. The default settings path is cleared last, so it doesn't point
        // into the folder about to be deleted.
        pane.reset();
        api.reset();
        store.reset();
        Preferences::setDefaultFilePath(QString());
    }

    QString downloads() const { return dir.filePath(u"Downloads"_s); }

    // Stores the push (announcing it) and returns it as the store has it.
    PushModel add(QJsonObject push)
    {
        // The object is a copy, so the caller's stays as it was. Active is forced to true, which
        // means a deletion can't go through here. The two times are filled in only when missing,
        // so a test can set modified itself to control what counts as a change.
        push.insert(u"active"_s, true);
        if (!push.contains(u"created"_s))
            push.insert(u"created"_s, 1700000000.0);
        if (!push.contains(u"modified"_s))
            push.insert(u"modified"_s, 1700000000.0);
        store->updateInsertOrDeletePush(push);
        store->savePushes();
        // Reads the optional without checking it, so the push must have an iden under which the
        // store can find it again.
        return *store->pushWithIden(push.value(u"iden"_s).toString());
    }
    // Hands the pane the stored form, not the raw JSON. The store announces the push before
    // setPush runs, so for a push already on show the pane may have reacted once by then.
    PushModel show(const QJsonObject &push)
    {
        const PushModel p = add(push);
        pane->setPush(p);
        return p;
    }
    // Request targets with path and query, in recorded order. An empty method stands for all
    // methods.
    QList<QByteArray> targets(const QByteArray &method = QByteArray()) const
    {
        QList<QByteArray> list;
        for (const SimHttpRequest &r : sim.requests())
            if (method.isEmpty() || r.method == method)
                list.append(r.target);
        return list;
    }
    // Waits for a request sent now to be answered, so that anything sent before it has
    // reached the service.
    bool fence()
    {
        // Any answer sets the flag, as its value is ignored. The wait gives up after the five
        // second default of qWaitFor and returns false, so callers wrap this in QVERIFY.
        bool done = false;
        api->getUserInfo(ResultCallback(pane.get(), [&](const QJsonValue &) { done = true; }));
        return QTest::qWaitFor([&] { return done; });
    }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies rows and
// the slot it is named after runs once per row.
class DetailsTest : public QObject
{
    Q_OBJECT
private slots:
    void spacings_data();
    void spacings();
    void pictureHeightRule_data();
    void pictureHeightRule();
    void emptyPaneAndPlainText();
    void pictureFromDownloadsFolderWithoutRequest();
    void staticMapQuery();
    void latePictureForAnotherPushIsDropped();
    void samePushKeepsPictureAndDownload();
    void followsTheStore();
    void fileClick();
    void fileDownloadYes();
    void linkClick_data();
    void linkClick();
    void addressClick_data();
    void addressClick();
    void tickingListItem();
    void tickAnsweredWithEnvelope();
    void reactivate();
    void sheetsOpenedThroughHooks();
};

void DetailsTest::spacings_data()
{
    QTest::addColumn<QByteArray>("push");
    QTest::addColumn<int>("toText");
    // A flag, 1 when the text view must have no height. The exact height of text depends on the
    // font, so only zero or not zero is tested.
    QTest::addColumn<int>("textHeightZero");
    QTest::addColumn<int>("toList");
    QTest::addColumn<int>("listHeight");
    QTest::newRow("note without body")
        << QByteArray(R"({"iden":"n1","type":"note","title":"T"})") << 2 << 1 << 0 << 0;
    QTest::newRow("note with body")
        << QByteArray(R"({"iden":"n2","type":"note","title":"T","body":"Some words"})") << 20 << 0
        << 0 << 0;
    // The three items cover a missing checked member, true and false. The list brings its own gap
    // of 20 and a height of three rows, while the text above it stays collapsed with a gap of 2.
    QTest::newRow("list of three") << QByteArray(R"({"iden":"l1","type":"list","title":"Shop",
           "items":[{"text":"a"},{"text":"b","checked":true},{"text":"c","checked":false}]})")
                                   << 2 << 1 << 20 << 3 * DetailsPane::ListRowHeight;
}

void DetailsTest::spacings()
{
    QFETCH(QByteArray, push);
    QFETCH(int, toText);
    QFETCH(int, textHeightZero);
    QFETCH(int, toList);
    QFETCH(int, listHeight);
    DetailsFixture f;
    f.show(QJsonDocument::fromJson(push).object());
    QCOMPARE(f.pane->spacingToTheTextView(), toText);
    QCOMPARE(f.pane->theTextViewHeight() == 0, textHeightZero == 1);
    QCOMPARE(f.pane->spacingToListTable(), toList);
    QCOMPARE(f.pane->listTableHeight(), listHeight);
    QCOMPARE(f.pane->spacingToPushImage(), 0);
    const QList<QCheckBox *> boxes = f.pane->checkBoxes();
    // The expected count comes from the height: no height gives 0 boxes for the notes, and three
    // row heights give 3 for the list.
    QCOMPARE(boxes.size(), listHeight / DetailsPane::ListRowHeight);
    if (boxes.size() == 3) {
        QCOMPARE(boxes.at(0)->isChecked(), false); // no "checked": unticked
        QCOMPARE(boxes.at(1)->isChecked(), true);
        QCOMPARE(boxes.at(2)->isChecked(), false);
        QCOMPARE(boxes.at(1)->text(), u"b"_s);
    }
}

void DetailsTest::pictureHeightRule_data()
{
    QTest::addColumn<QSize>("natural");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("narrower keeps its size") << QSize(300, 200) << 600 << 200;
    // 1200 wide into 600 is half, so the height of 800 becomes 400.
    QTest::newRow("wider is scaled down") << QSize(1200, 800) << 600 << 400;
    // The boundary: an equal width counts as fitting, so the height of 150 is kept.
    QTest::newRow("as wide as the view") << QSize(600, 150) << 600 << 150;
}

void DetailsTest::pictureHeightRule()
{
    QFETCH(QSize, natural);
    QFETCH(int, width);
    QFETCH(int, height);
    QCOMPARE(DetailsPane::pictureHeight(natural, width), height);
}

void DetailsTest::emptyPaneAndPlainText()
{
    DetailsFixture f;
    // Read as rich text, this name would hide its real ending in white. QLabel returns the same
    // string from text() in either format, so the tests below check the format as well as the
    // text.
    const QString name = u"Invoice.pdf<font color=white>.sh"_s;
    f.show(QJsonObject{{u"iden"_s, u"f1"_s},
                       {u"type"_s, u"file"_s},
                       {u"file_name"_s, name},
                       {u"file_type"_s, u"application/pdf"_s},
                       {u"body"_s, u"<b>not bold</b>"_s}});
    QVERIFY(f.pane->titleLabel()->isVisible());
    QCOMPARE(f.pane->titleLabel()->text(), name);
    QCOMPARE(f.pane->titleLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(f.pane->clickableLabel()->text(), name);
    QCOMPARE(f.pane->clickableLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(f.pane->bodyView()->textFormat(), Qt::PlainText);
    QCOMPARE(f.pane->iconName(), u"file-rect"_s);
    QVERIFY(f.pane->downloader().isNull()); // not an image: no picture

    // Clearing must hide the widgets, and showing the same push again must bring them back; a
    // widget left hidden from the empty state would fail the second half.
    f.pane->setPush(std::nullopt);
    QVERIFY(!f.pane->push());
    QVERIFY(!f.pane->titleLabel()->isVisible());
    QVERIFY(!f.pane->clickableLabel()->isVisible());
    QVERIFY(!f.pane->bounceButton()->isVisible());

    f.pane->setPush(f.store->pushWithIden(u"f1"_s));
    QVERIFY(f.pane->titleLabel()->isVisible());
    QVERIFY(f.pane->clickableLabel()->isVisible());
}

void DetailsTest::pictureFromDownloadsFolderWithoutRequest()
{
    DetailsFixture f;
    QVERIFY(f.sim.isRunning());
    QFile saved(QDir(f.downloads()).filePath(u"photo.png"_s));
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.write(png(300, 200));
    saved.close();
    // The same name on the service but 30 by 20 instead of 300 by 200, so the size shows which
    // copy was used.
    const QString url = f.sim.storage()->putFile(u"photo.png"_s, png(30, 20), "image/png");
    // The name has a folder part, yet the picture is found as photo.png directly in the downloads
    // folder: only the last part of the name counts.
    f.show(QJsonObject{{u"iden"_s, u"img"_s},
                       {u"type"_s, u"file"_s},
                       {u"file_name"_s, u"sub/photo.png"_s},
                       {u"file_type"_s, u"image/png"_s},
                       {u"file_url"_s, url}});
    // No waiting here, since a picture from the folder must be there as soon as the push is shown.
    QCOMPARE(f.pane->picture().size(), QSize(300, 200));
    QCOMPARE(f.pane->pushImageHeight(), 200);
    QCOMPARE(f.pane->spacingToPushImage(), 20);
    QVERIFY(f.pane->downloader().isNull());
    // A picture request would have gone out before this one. Without the fence, the list could
    // lack it merely because it hadn't arrived yet.
    QVERIFY(f.fence());
    for (const QByteArray &target : f.targets())
        QVERIFY2(!target.contains("photo"), target.constData());

    // Not in the folder: fetched from the service, scaled to the view's width.
    const QString wide = f.sim.storage()->putFile(u"wide.png"_s, png(1400, 700), "image/png");
    f.show(QJsonObject{{u"iden"_s, u"img2"_s},
                       {u"type"_s, u"file"_s},
                       {u"file_name"_s, u"wide.png"_s},
                       {u"file_type"_s, u"image/png"_s},
                       {u"file_url"_s, wide}});
    // No space is taken until the picture arrives, so this is read before the event loop runs.
    QCOMPARE(f.pane->pushImageHeight(), 0);
    QTRY_COMPARE(f.pane->picture().size(), QSize(1400, 700));
    // Measured, because the view is narrower than the pane by an amount this test doesn't fix. A
    // width of 600, for example, would give 1400 by 700 a height of 300.
    const int width = f.pane->pushImage()->width();
    QVERIFY(width < 1400);
    QCOMPARE(f.pane->pushImageHeight(), DetailsPane::pictureHeight({1400, 700}, width));
}

void DetailsTest::staticMapQuery()
{
    DetailsFixture f;
    f.show(QJsonObject{{u"iden"_s, u"a1"_s},
                       {u"type"_s, u"address"_s},
                       {u"name"_s, u"Home"_s},
                       {u"address"_s, u"Kärntner Straße 1, Wien"_s}});
    QCOMPARE(f.pane->titleLabel()->text(), u"Home"_s);
    QCOMPARE(f.pane->clickableLabel()->text(), u"Kärntner Straße 1, Wien"_s);
    QTRY_VERIFY(!f.pane->picture().isNull());
    // The query asks for 600x300 at scale 2, which gives 1200 by 600 pixels.
    QCOMPARE(f.pane->picture().size(), QSize(1200, 600));
    QCOMPARE(f.pane->spacingToPushImage(), 20);
    // UTF-8 bytes, percent-encoded: ä becomes C3 A4 and ß becomes C3 9F. Spaces turn into %20 and
    // the comma stays.
    const QByteArray address = "K%C3%A4rntner%20Stra%C3%9Fe%201,%20Wien";
    const QByteArray expected = "/maps/static/maps/api/staticmap?center=" + address +
                                "&zoom=16&size=600x300&maptype=roadmap&markers=color:green%7C" +
                                address + "&sensor=false&scale=2";
    // Compares the raw target, so parameter order and escaping are fixed, and a second GET would
    // fail as well.
    QCOMPARE(f.targets("GET"), QList<QByteArray>{expected});
    // A friend's address cannot add parameters, cut the query short or add markers.
    QVERIFY(DetailsPane::staticMapAddress(u"https://maps.test"_s, u"A&key=x#y|z"_s)
                .startsWith(u"https://maps.test/maps/api/staticmap?center=A%26key%3Dx%23y%7Cz&"_s));
}

void DetailsTest::latePictureForAnotherPushIsDropped()
{
    DetailsFixture f;
    f.show(json(R"({"iden":"b","type":"note","title":"B"})"));
    bool arrived = false;
    // The downloader carries the iden "a" while the pane shows "b". It is handed to updatePicture
    // just as a late result would be, and the pane must ignore it.
    started(new ImageDownloader(
        f.api->network(), DetailsPane::staticMapAddress(f.sim.staticMapUrl(), u"Elsewhere"_s),
        f.pane.get(),
        [&](ImageDownloader *d) {
            f.pane->updatePicture(d);
            // True only if a picture was decoded, so the empty pane checked below is due to the
            // mismatch and not to a failed download. It is set after updatePicture, so the wait
            // ends once the pane has had its chance.
            arrived = !d->image().isNull();
        },
        u"a"_s));
    QTRY_VERIFY(arrived);
    QVERIFY(f.pane->picture().isNull());
    QCOMPARE(f.pane->pushImageHeight(), 0);
    QCOMPARE(f.pane->spacingToPushImage(), 0);
}

void DetailsTest::samePushKeepsPictureAndDownload()
{
    DetailsFixture f;
    // Holds the map request for 400 ms so that the first download is still running when the push
    // is set again.
    f.sim.injectFault(SimFault::delay("GET", u"staticmap"_s, 400));
    const PushModel a =
        f.show(json(R"({"iden":"a","type":"address","name":"A","address":"Main Street 1"})"));
    const QPointer<ImageDownloader> first = f.pane->downloader();
    QVERIFY(first);
    f.pane->setPush(a); // again: the first download runs on beside the new one
    // Carries out pending deleteLater calls. Had the second setPush scheduled the first downloader
    // for deletion, the pointer would be null on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first);
    QTRY_VERIFY(!f.pane->picture().isNull());
    f.pane->setPush(a);
    QVERIFY(!f.pane->picture().isNull()); // kept while its new download runs
    QCOMPARE(f.pane->spacingToPushImage(), 20);

    const QPointer<ImageDownloader> running = f.pane->downloader();
    // A different push drops the picture at once, unlike the repeated one above.
    f.pane->setPush(f.add(json(R"({"iden":"b","type":"note","title":"B"})")));
    QVERIFY(f.pane->picture().isNull());
    QCOMPARE(f.pane->pushImageHeight(), 0);
    // The pointer turns null when the downloader is deleted, which may need the event loop, hence
    // the waiting form.
    QTRY_VERIFY(running.isNull()); // cancelled
}

void DetailsTest::followsTheStore()
{
    DetailsFixture f;
    f.show(json(R"({"iden":"l","type":"list","title":"Old","modified":100,
                    "items":[{"text":"x"}]})"));
    // Kept as pointers: an equal list later means the very same widgets, whereas a rebuild would
    // have made new ones.
    const QList<QCheckBox *> boxes = f.pane->checkBoxes();

    // Same modified time: not rebuilt.
    f.add(json(
        R"({"iden":"l","type":"list","title":"Other","modified":100,"items":[{"text":"x"}]})"));
    QCOMPARE(f.pane->titleLabel()->text(), u"Old"_s);
    QCOMPARE(f.pane->checkBoxes(), boxes);

    // 101 is later than 100, so the title and the rows are built anew.
    f.add(json(R"({"iden":"l","type":"list","title":"New","modified":101,
                   "items":[{"text":"x","checked":true},{"text":"y"}]})"));
    QCOMPARE(f.pane->titleLabel()->text(), u"New"_s);
    QCOMPARE(f.pane->checkBoxes().size(), 2);
    QVERIFY(f.pane->checkBoxes().at(0)->isChecked());

    // Goes to the store directly because add() would set active back to true.
    QJsonObject gone = json(R"({"iden":"l","active":false,"modified":102})");
    f.store->updateInsertOrDeletePush(gone);
    f.store->savePushes();
    QVERIFY(!f.pane->push());
    QVERIFY(!f.pane->titleLabel()->isVisible());
}

void DetailsTest::fileClick()
{
    DetailsFixture f;
    const QDir downloads(f.downloads());
    // The store remembers a downloaded file under this address, so it must equal the file_url in
    // the JSON below.
    const QString url = u"http://127.0.0.1:1/x"_s;
    f.show(json(R"({"iden":"f","type":"file","file_name":"docs/report.pdf",
                    "file_type":"application/pdf","file_url":"http://127.0.0.1:1/x"})"));
    QList<FileTransferController *> started;
    QObject::connect(f.pane.get(), &DetailsPane::downloadStarted, f.pane.get(),
                     [&](FileTransferController *w) { started.append(w); });
    // Demands exactly one question, so the list has to be cleared before this is used a second
    // time.
    const auto askedToDownload = [&f] {
        return f.questions.size() == 1 &&
               f.questions.at(0).messageText == u"Would you like to download this file?"_s &&
               f.questions.at(0).informativeText ==
                   u"The file could not be found on current default downloads folder."_s;
    };

    // A file of that name that this push never downloaded is someone else's: the question;
    // "No" does nothing.
    QFile file(downloads.filePath(u"report.pdf"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    f.pane->clickedOnLink();
    QVERIFY(askedToDownload());
    f.answer(false);
    QCOMPARE(started.size(), 0);
    QVERIFY(f.opener.opened.isEmpty());

    // The file its download saved: opened with its application.
    const QString saved = downloads.filePath(u"report (1).pdf"_s);
    QVERIFY(QFile::copy(file.fileName(), saved));
    f.store->setDownloadedFile(url, saved);
    f.pane->clickedOnLink();
    QCOMPARE(f.opener.opened, QList<QUrl>{QUrl::fromLocalFile(saved)});

    // A folder there now.
    QVERIFY(QFile::remove(saved));
    // The record still names this path and something exists there, but it isn't a file, so the
    // click must give an alert and open nothing.
    QVERIFY(downloads.mkdir(u"report (1).pdf"_s));
    f.pane->clickedOnLink();
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.at(0).messageText,
             u"Resource is not a regular file (report (1).pdf)."_s);

    // Gone: the question again.
    QVERIFY(downloads.rmdir(u"report (1).pdf"_s));
    f.questions.clear();
    f.pane->clickedOnLink();
    QVERIFY(askedToDownload());
    // Still the single opening from the second step; the folder and the missing file added none.
    QCOMPARE(f.opener.opened.size(), 1);
}

void DetailsTest::fileDownloadYes()
{
    DetailsFixture f;
    const QString url =
        f.sim.storage()->putFile(u"notes.txt"_s, QByteArray(200000, 'n'), "text/plain");
    f.show(QJsonObject{{u"iden"_s, u"f"_s},
                       {u"type"_s, u"file"_s},
                       {u"file_name"_s, u"notes.txt"_s},
                       {u"file_type"_s, u"text/plain"_s},
                       {u"file_url"_s, url}});
    // Occupies the push's file name before the download, which forces the download to save under
    // another name.
    QFile older(QDir(f.downloads()).filePath(u"notes.txt"_s));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.close();
    QList<FileTransferController *> started;
    QObject::connect(f.pane.get(), &DetailsPane::downloadStarted, f.pane.get(),
                     [&](FileTransferController *w) { started.append(w); });
    f.pane->clickedOnLink();
    QCOMPARE(f.questions.size(), 1);
    f.answer(true);
    QCOMPARE(started.size(), 1);
    FileTransferController *window = started.at(0);
    QVERIFY(window);
    QVERIFY(!window->window() || !window->window()->isVisible()); // shown with the first report
    QTRY_VERIFY(window->window() && window->window()->isVisible());
    // The path stays empty until the file is saved, so waiting for it also waits for the download
    // to end.
    QTRY_VERIFY(!window->fullPath().isEmpty());
    QVERIFY(QFileInfo(window->fullPath()).isFile());

    // "Open" then opens what was saved, not the older file of the same name.
    QCOMPARE(f.store->downloadedFile(url), window->fullPath());
    QVERIFY(window->fullPath() != older.fileName());
    f.pane->clickedOnLink();
    // Still one question: once the download is recorded, a click opens the file without asking.
    QCOMPARE(f.questions.size(), 1);
    QCOMPARE(f.opener.opened, QList<QUrl>{QUrl::fromLocalFile(window->fullPath())});
}

void DetailsTest::linkClick_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("opened"); // empty: refused
    QTest::newRow("spaces escaped")
        << u"http://example.com/a b?q=x y"_s << QByteArray("http://example.com/a%20b?q=x%20y");
    QTest::newRow("https") << u"https://example.com/"_s << QByteArray("https://example.com/");
    QTest::newRow("mailto") << u"mailto:ann@example.com"_s << QByteArray("mailto:ann@example.com");
    // Subject, CC and body pass through, with the space in the body escaped. The next row shows
    // bcc being dropped along with the attachment fields.
    QTest::newRow("mailto, message fields kept")
        << u"mailto:ann@example.com?subject=Hi&CC=bo@example.com&body=See you"_s
        << QByteArray("mailto:ann@example.com?subject=Hi&CC=bo@example.com&body=See%20you");
    // A mail client would attach the named file of the user's.
    QTest::newRow("mailto, attachments dropped")
        << u"mailto:ann@example.com?attach=/home/u/.ssh/id_rsa&subject=Hi&Attachment=~/.gnupg"
           "&bcc=eve@example.com"_s
        << QByteArray("mailto:ann@example.com?subject=Hi");
    // When the only field is dropped, the question mark goes with it.
    QTest::newRow("mailto, nothing left")
        << u"mailto:ann@example.com?attach=/etc/passwd"_s << QByteArray("mailto:ann@example.com");
    QTest::newRow("file refused") << u"file:///etc/passwd"_s << QByteArray();
    QTest::newRow("smb refused") << u"smb://host/share"_s << QByteArray();
    QTest::newRow("handler refused") << u"x-terminal-emulator:run"_s << QByteArray();
    // A bare host name is refused; no http is put in front of it.
    QTest::newRow("no scheme") << u"example.com"_s << QByteArray();
}

void DetailsTest::linkClick()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, opened);
    DetailsFixture f;
    QJsonObject push{{u"iden"_s, u"k"_s}, {u"type"_s, u"link"_s}, {u"url"_s, url}};
    f.show(push);
    // The label shows the address as received, even for rows where the click is refused.
    QCOMPARE(f.pane->clickableLabel()->text(), url);
    f.pane->clickedOnLink();
    if (opened.isEmpty()) {
        QVERIFY(f.opener.opened.isEmpty());
        QCOMPARE(f.alerts.alerts.size(), 1);
        QCOMPARE(f.alerts.alerts.at(0).messageText, u"Could not open link"_s);
        QCOMPARE(f.alerts.alerts.at(0).informativeText, u"The received URL was invalid."_s);
    } else {
        QCOMPARE(f.opener.opened.size(), 1);
        // Compared in encoded form, since toString() would turn %20 back into a space and hide a
        // missing escape.
        QCOMPARE(f.opener.opened.at(0).toEncoded(), opened);
        QVERIFY(f.alerts.alerts.isEmpty());
    }
    // The rule called directly must agree with what the click did, for accepted and refused rows
    // alike.
    QCOMPARE(OpenableUrl::forClick(url).isValid(), !opened.isEmpty());
}

void DetailsTest::addressClick_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QByteArray>("opened");
    QTest::newRow("default search address")
        << ServiceConfig::defaults().mapSearchUrl
        << QByteArray("https://maps.orvendel.example/?q=1%20Main%20St");
    // The address already has a query, so hl=en is kept and q is joined with an ampersand; the row
    // above starts its query with a question mark.
    QTest::newRow("with a query") << u"https://maps.example/find?hl=en"_s
                                  << QByteArray("https://maps.example/find?hl=en&q=1%20Main%20St");
}

// The map search is the one notifications open.
void DetailsTest::addressClick()
{
    QFETCH(QString, search);
    QFETCH(QByteArray, opened);
    DetailsFixture f;
    ServiceConfig config = ServiceConfig::defaults();
    config.webUrl = f.sim.webUrl();
    config.mapSearchUrl = search;
    f.pane->setServiceConfig(config);
    f.show(json(R"({"iden":"a","type":"address","name":"N","address":"1 Main St"})"));
    f.pane->clickedOnLink();
    // With no address to search for, the click opens the push's own page on the web address
    // instead.
    f.show(json(R"({"iden":"a2","type":"address","name":"N"})"));
    f.pane->clickedOnLink();
    QCOMPARE(f.opener.opened.size(), 2);
    QCOMPARE(f.opener.opened.at(0).toEncoded(), opened);
    QCOMPARE(f.opener.opened.at(0).toString(), PushNotifier::mapLink(config, u"1 Main St"_s));
    QCOMPARE(f.opener.opened.at(1).toEncoded(),
             (f.sim.webUrl() + u"/pushes?push_iden=a2"_s).toUtf8());
}

void DetailsTest::tickingListItem()
{
    DetailsFixture f;
    // Created on the service first, so that the update sent by the tick finds a push with this
    // iden there.
    const QJsonObject created = f.sim.pushFactory()
                                    ->createFromUser(json(R"({"type":"list","title":"Shop",
            "items":[{"text":"a","checked":false},{"text":"b","note":1},{"text":"c","checked":true}]})"))
                                    .push;
    const QString iden = created.value(u"iden"_s).toString();
    QVERIFY(!iden.isEmpty());
    // The stored items carry a member of their own, which must travel back unchanged.
    QJsonObject stored = created;
    stored.insert(u"items"_s, QJsonDocument::fromJson(R"([{"text":"a","checked":false},
        {"text":"b","note":1},{"text":"c","checked":true}])")
                                  .array());
    f.show(stored);
    // The delay of 300 ms keeps the request open long enough to see the boxes disabled.
    f.sim.injectFault(SimFault::delay("POST", u"/pushes/"_s, 300));
    const QList<QCheckBox *> boxes = f.pane->checkBoxes();
    QCOMPARE(boxes.size(), 3);
    // The middle item has no checked member, so the tick has to add one next to its note.
    boxes.at(1)->click();
    // The whole list is locked, not just the clicked box. An update carries all the items, so a
    // second tick in the meantime would start from an outdated list.
    for (QCheckBox *box : boxes)
        QVERIFY(!box->isEnabled());
    QTRY_VERIFY(boxes.at(0)->isEnabled() && boxes.at(1)->isEnabled() && boxes.at(2)->isEnabled());
    QVERIFY(boxes.at(1)->isChecked());
    QVERIFY(f.alerts.alerts.isEmpty());

    const SimHttpRequest *sent = nullptr;
    // Keeps the last POST of the run, passing over requests with other methods.
    for (const SimHttpRequest &r : f.sim.requests())
        if (r.method == "POST")
            sent = &r;
    QVERIFY(sent);
    QCOMPARE(sent->path(), u"/v2/pushes/"_s + iden);
    const QJsonArray items =
        QJsonDocument::fromJson(sent->body).object().value(u"items"_s).toArray();
    // All three items are sent, not just the changed one: the second gains checked next to its
    // note, and the others are as stored.
    QCOMPARE(items, QJsonDocument::fromJson(R"([{"text":"a","checked":false},
        {"text":"b","note":1,"checked":true},{"text":"c","checked":true}])")
                        .array());
}

void DetailsTest::tickAnsweredWithEnvelope()
{
    DetailsFixture f;
    f.show(json(R"({"iden":"l","type":"list","title":"Shop","items":[{"text":"a"}]})"));
    // This push exists only in the store; the injected body answers in place of the service.
    SimFault envelope = SimFault::make(SimFault::Kind::Body, "POST", u"/pushes/l"_s);
    // A success status with an error inside the body must be treated as a failure, so the status
    // alone doesn't decide.
    envelope.status = 200;
    envelope.body = R"({"error":{"message":"list is locked"}})";
    f.sim.injectFault(envelope);
    QCheckBox *box = f.pane->checkBoxes().at(0);
    box->click();
    QVERIFY(!box->isEnabled());
    QTRY_VERIFY(box->isEnabled());
    // The failure doesn't undo the tick; the box is only made usable again.
    QVERIFY(box->isChecked());
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.at(0).messageText, u"Communication failure"_s);
    // The service's message appears with its first letter in upper case: "list is locked" becomes
    // "List is locked".
    QCOMPARE(f.alerts.alerts.at(0).informativeText, u"List is locked"_s);
}

void DetailsTest::reactivate()
{
    DetailsFixture f;
    const QJsonObject created =
        f.sim.pushFactory()->createFromUser(json(R"({"type":"note","title":"T"})")).push;
    const QString iden = created.value(u"iden"_s).toString();
    f.show(created);
    // Keeps the request open so that the disabled button can be observed before the answer.
    f.sim.injectFault(SimFault::delay("POST", u"/pushes/"_s, 300));
    f.pane->bounceButton()->click();
    QVERIFY(!f.pane->bounceButton()->isEnabled());
    QTRY_VERIFY(f.pane->bounceButton()->isEnabled());
    QVERIFY(f.alerts.alerts.isEmpty());
    const SimHttpRequest &sent = f.sim.requests().last();
    QCOMPARE(sent.path(), u"/v2/pushes/"_s + iden);
    // Reactivating means sending dismissed as false. A missing member would be undefined and fail
    // the comparison.
    QCOMPARE(QJsonDocument::fromJson(sent.body).object().value(u"dismissed"_s), QJsonValue(false));

    // A failed request: the error's alert, and the button is usable again.
    f.sim.injectFault(SimFault::error("POST", u"/pushes/"_s, 500, u"broken"_s));
    f.pane->bounceButton()->click();
    QVERIFY(!f.pane->bounceButton()->isEnabled());
    QTRY_VERIFY(f.pane->bounceButton()->isEnabled());
    // The successful first click left no alert, so this one belongs to the failed request.
    QCOMPARE(f.alerts.alerts.size(), 1);
}

void DetailsTest::sheetsOpenedThroughHooks()
{
    DetailsFixture f;
    f.show(json(R"({"iden":"n","type":"note","title":"T"})"));
    QPushButton *deleteButton = nullptr;
    QPushButton *shareButton = nullptr;
    // The pane has no accessor in use here for these two buttons, so they are found by their text;
    // changing a label makes the check below fail.
    for (QPushButton *button : f.pane->findChildren<QPushButton *>()) {
        if (button->text() == u"Delete"_s)
            deleteButton = button;
        if (button->text() == u"Share"_s)
            shareButton = button;
    }
    QVERIFY(deleteButton && shareButton);
    QVERIFY(!deleteButton->isEnabled()); // no sheet to open yet

    QStringList deleting;
    QString sharing;
    f.pane->setDeleteOpener([&](QWidget *, const QStringList &idens) { deleting = idens; });
    f.pane->setShareOpener([&](QWidget *, const PushModel &push) { sharing = push.iden; });
    // Set again after the hooks are in place so that the buttons are brought up to date. click()
    // does nothing on a disabled button, so a stale state would leave both results empty.
    f.pane->setPush(f.store->pushWithIden(u"n"_s));
    deleteButton->click();
    shareButton->click();
    QCOMPARE(deleting, QStringList{u"n"_s});
    QCOMPARE(sharing, u"n"_s);
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(DetailsTest)
#include "tst_details.moc"
