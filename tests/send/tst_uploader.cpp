/*
 * Sends files through OrvendelAPI::pushFile() to a local simulator and checks the requests it logs
 * and the callbacks that come back. An upload runs in three POST steps: a request for an upload
 * slot, the multipart body sent to storage, and a push that names the stored file. TransferOutcome
 * gathers replies, errors and progress, and the tests wait until its total reaches 1 before they
 * look at anything. The API object is built once after the simulator has started, while init()
 * resets the simulator and makes a new temporary folder for each run, data rows included.
 */
#include "FileUploader.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "TransferOutcome.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

using SimSetup = std::function<void(OrvendelSim &)>;
// Lets a test column carry a function, so that each row of outcomes_data() can bring its own fault
// setup.
Q_DECLARE_METATYPE(SimSetup)

namespace {

// Holds line breaks and a line that looks like a boundary, so any rewriting of the content on its
// way would show in the body comparison.
const QByteArray kContent = "hello\r\n--not-the-boundary\r\nworld";

// Also used on logged request bodies: one that is not a JSON object becomes an empty object and
// fails the comparison.
QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

SimFault fault(SimFault::Kind kind, const QByteArray &method, const char *path, int status = 200)
{
    SimFault f = SimFault::make(kind, method, QString::fromLatin1(path));
    f.status = status;
    return f;
}

// The HTTP client sends a request again once when its connection closes unanswered.
SimFault dropAll(const char *path)
{
    SimFault f = fault(SimFault::Kind::Drop, "POST", path);
    // -1 keeps the fault in force for repeats. If it ended after one request, the resend would be
    // answered and the upload would go on.
    f.count = -1;
    return f;
}

} // namespace

class UploaderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void multipartBody_data();
    void multipartBody();
    void storageStatus_data();
    void storageStatus();
    void outcomes_data();
    void outcomes();
    void targetKey_data();
    void targetKey();
    void cancel_data();
    void cancel();
    void headerSafeName_data();
    void headerSafeName();

private:
    QString writeFile(const QByteArray &content);
    // The counts of 0 and 1 in the tests rely on sim.reset() having emptied the log between rows.
    QList<SimHttpRequest> requestsTo(const char *path) const
    {
        return sim.requestLog().matching("POST", QString::fromLatin1(path));
    }

    OrvendelSim sim;
    QNetworkAccessManager network;
    // A pointer, because the token and address it needs exist only once the simulator runs. It is
    // declared after network, whose address it is given, and so is destroyed first.
    std::unique_ptr<OrvendelAPI> api;
    std::unique_ptr<QTemporaryDir> dir;
    const QString friendEmail = QStringLiteral("friend@example.org");
};

void UploaderTest::initTestCase()
{
    // On failure QVERIFY returns here and api stays null; QTest then runs none of the tests.
    QVERIFY(sim.start(0));
    // Built only once, so the token and address have to stay valid across each sim.reset().
    api = std::make_unique<OrvendelAPI>(&network, sim.accessToken(), sim.apiUrl());
}

void UploaderTest::init()
{
    sim.reset();
    // Replacing the pointer deletes the former folder with its contents, so a file left by one row
    // cannot affect the next.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

// Returns the full path, or a null string if the file cannot be opened or is not written in full.
// The file is closed on return, so the content is on disk when the caller uses the path. A second
// call overwrites the same file.
QString UploaderTest::writeFile(const QByteArray &content)
{
    const QString path = dir->filePath(QStringLiteral("up.bin"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// A row's head covers the body up to the file content; multipartBody() appends the content and the
// closing boundary. The content type of the file section comes from the form's content-type field,
// not from the argument of pushFile().
void UploaderTest::multipartBody_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("inMemory");
    QTest::addColumn<QByteArray>("expectedHead");

    // QJsonObject yields its members sorted by name.
    QTest::newRow("two fields, file")
        << QByteArray(R"({"key":"u1/a b.txt","content-type":"text/plain"})") << "a b.txt" << false
        << QByteArray("--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"content-type\"\r\n\r\n"
                      "text/plain\r\n--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"key\"\r\n\r\n"
                      "u1/a b.txt\r\n--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"file\"; filename=\"a b.txt\"\r\n"
                      "Content-Type: text/plain\r\n\r\n");
    // The call passes text/plain, yet image/png is expected because the form field says so. The
    // name goes out as plain UTF-8 bytes, with no further encoding.
    QTest::newRow("two fields, in memory")
        << QByteArray(R"({"acl":"public-read","content-type":"image/png"})")
        << QString::fromUtf8("bild ü.png") << true
        << QByteArray(
               "--thisisorvendelformboundary\r\n"
               "Content-Disposition: form-data; name=\"acl\"\r\n\r\n"
               "public-read\r\n--thisisorvendelformboundary\r\n"
               "Content-Disposition: form-data; name=\"content-type\"\r\n\r\n"
               "image/png\r\n--thisisorvendelformboundary\r\n"
               "Content-Disposition: form-data; name=\"file\"; filename=\"bild \xc3\xbc.png\"\r\n"
               "Content-Type: image/png\r\n\r\n");
    // With no form fields the body starts directly with the file section, and its Content-Type
    // header is still written, with an empty value.
    QTest::newRow("empty data")
        << QByteArray("{}") << "e.bin" << false
        << QByteArray("--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"file\"; filename=\"e.bin\"\r\n"
                      "Content-Type: \r\n\r\n");
    // JSON numbers are doubles, and default formatting could give 1e+20 or 1.7e+09. The form needs
    // whole numbers written out in digits, while 0.25 keeps its fraction.
    QTest::newRow("numbers as plain decimals")
        << QByteArray(R"({"big":1e20,"expires":1700000000,"ratio":0.25})") << "n.bin" << true
        << QByteArray("--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"big\"\r\n\r\n"
                      "100000000000000000000\r\n--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"expires\"\r\n\r\n"
                      "1700000000\r\n--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"ratio\"\r\n\r\n"
                      "0.25\r\n--thisisorvendelformboundary\r\n"
                      "Content-Disposition: form-data; name=\"file\"; filename=\"n.bin\"\r\n"
                      "Content-Type: \r\n\r\n");
    // The quote gets a backslash and the line breaks are dropped, which keeps the rest of the name
    // inside the quotes. With the breaks left in, "X-Evil: 1.txt" would start a header line of its
    // own.
    QTest::newRow("quote and line breaks in the name")
        << QByteArray(R"({"content-type":"text/plain"})") << "a\"b\r\nX-Evil: 1.txt" << true
        << QByteArray(
               "--thisisorvendelformboundary\r\n"
               "Content-Disposition: form-data; name=\"content-type\"\r\n\r\n"
               "text/plain\r\n--thisisorvendelformboundary\r\n"
               "Content-Disposition: form-data; name=\"file\"; filename=\"a\\\"bX-Evil: 1.txt\"\r\n"
               "Content-Type: text/plain\r\n\r\n");
}

void UploaderTest::multipartBody()
{
    QFETCH(QByteArray, fields);
    QFETCH(QString, fileName);
    QFETCH(bool, inMemory);
    QFETCH(QByteArray, expectedHead);

    // The simulator hands these fields out with the upload slot, and the uploader has to copy them
    // into the form.
    sim.storage()->setFormFields(json(fields));
    TransferOutcome outcome;
    // The content can be passed as bytes or as a file address; both must give the same body
    // layout.
    if (inMemory) {
        api->pushFile(friendEmail, 1, fileName, QStringLiteral("text/plain"), kContent,
                      outcome.rc(), outcome.progressHandler());
    } else {
        const QString path = writeFile(kContent);
        api->pushFile(friendEmail, 1, fileName, QStringLiteral("text/plain"),
                      QUrl::fromLocalFile(path), outcome.rc(), outcome.progressHandler());
    }
    QTRY_COMPARE(outcome.total(), 1);
    // The iden member shows that the last step, the push, was answered. On failure the whole reply
    // is printed.
    QVERIFY2(outcome.reply().contains(QLatin1String("iden")),
             QJsonDocument(outcome.reply()).toJson().constData());

    const QList<SimHttpRequest> uploads = requestsTo("/storage/");
    QCOMPARE(uploads.size(), 1);
    const SimHttpRequest &upload = uploads.first();
    // The line break before the last boundary belongs to the boundary, not to the file; it is
    // added even though the content has no line end.
    const QByteArray expected = expectedHead + kContent + "\r\n--thisisorvendelformboundary--\r\n";
    QCOMPARE(upload.body, expected);
    QCOMPARE(upload.header("Content-Type"),
             QByteArray("multipart/form-data; boundary=thisisorvendelformboundary"));
    // The access token goes to the API only. Storage relies on the form fields instead.
    QVERIFY(!upload.hasHeader("Authorization"));
    QCOMPARE(sim.storage()->fileCount(), 1);

    // Progress counts the whole body, headers and boundaries included.
    QVERIFY(!outcome.progress.isEmpty());
    const TransferOutcome::Report last = outcome.progress.constLast();
    QCOMPARE(last.total, qint64(expected.size()));
    QCOMPARE(last.done, last.total);
    // Uploads report a null type.
    QVERIFY(last.type.isNull());
}

void UploaderTest::storageStatus_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("succeeds");
    // The accepted range runs from 200 to 208. The rows take both ends, a value in between and the
    // nearest values outside, 199 and 209.
    QTest::newRow("200") << 200 << true;
    QTest::newRow("204") << 204 << true;
    QTest::newRow("208") << 208 << true;
    QTest::newRow("199") << 199 << false;
    QTest::newRow("209") << 209 << false;
    QTest::newRow("500") << 500 << false;
}

void UploaderTest::storageStatus()
{
    QFETCH(int, status);
    QFETCH(bool, succeeds);

    sim.storage()->setUploadStatus(status);
    TransferOutcome outcome;
    api->pushFile(friendEmail, 1, QStringLiteral("s.txt"), QStringLiteral("text/plain"), kContent,
                  outcome.rc(), {});
    QTRY_COMPARE(outcome.total(), 1);
    // A rejected status comes as an error envelope through the reply callback. The error callback
    // must stay unused.
    QCOMPARE(outcome.errors.size(), 0);
    if (succeeds) {
        QCOMPARE(outcome.reply().value(QLatin1String("type")).toString(), QStringLiteral("file"));
        QCOMPARE(requestsTo("/v2/pushes").size(), 1);
    } else {
        QCOMPARE(outcome.reply(),
                 json(R"({"error":{"message":"Unexpected response from server."}})"));
        // If storage refuses the file, no push may be sent, as it would point to a file that is
        // not there.
        QCOMPARE(requestsTo("/v2/pushes").size(), 0);
    }
}

void UploaderTest::outcomes_data()
{
    QTest::addColumn<SimSetup>("setup");
    QTest::addColumn<bool>("readable");
    // "error" is the error callback, used when no usable JSON reply came. "success" is the reply
    // callback carrying an error envelope, and "push" is the same callback with the reply to the
    // finished push.
    QTest::addColumn<QString>("handler"); // "success", "error" or "push"
    QTest::addColumn<QString>("message"); // expected envelope message
    QTest::addColumn<bool>("reachesStorage");
    QTest::addColumn<bool>("deleteWhenDone");

    struct Row {
        const char *name;
        SimSetup setup;
        bool readable;
        const char *handler;
        const char *message;
        bool reachesStorage;
    };
    const QString uploadRequest = QStringLiteral("/v2/upload-request");
    const QList<Row> rows{
        {"success", [](OrvendelSim &) {}, true, "push", "", true},
        {"upload request transport failure",
         [](OrvendelSim &s) { s.injectFault(dropAll("/v2/upload-request")); }, true, "error", "",
         false},
        {"upload request not JSON",
         [](OrvendelSim &s) {
             // A reply that is not JSON counts as a failed request, like a dropped connection, and
             // not as an error envelope.
             s.injectFault(fault(SimFault::Kind::Html, "POST", "/v2/upload-request"));
         },
         true, "error", "", false},
        {"upload request error reply",
         [](OrvendelSim &s) {
             // A JSON error from the service is passed on with its own message, even with status
             // 401.
             s.injectFault(SimFault::error("POST", QStringLiteral("/v2/upload-request"), 401,
                                           QStringLiteral("Access token is missing or invalid.")));
         },
         true, "success", "Access token is missing or invalid.", false},
        {"reply without upload_url",
         [](OrvendelSim &s) {
             SimFault f = fault(SimFault::Kind::Body, "POST", "/v2/upload-request");
             // Both other members are present, so only the lack of upload_url can stop the upload.
             f.body = R"({"data":{"content-type":"text/plain"},"file_url":"http://x/f"})";
             s.injectFault(f);
         },
         true, "success", "Unexpected response from server.", false},
        {"data not an object",
         [](OrvendelSim &s) {
             SimFault f = fault(SimFault::Kind::Body, "POST", "/v2/upload-request");
             // Here the address is present and data has the wrong type. The check has to come
             // before storage is contacted.
             f.body = R"({"data":"x","upload_url":"http://127.0.0.1:1/s"})";
             s.injectFault(f);
         },
         true, "success", "Unexpected response from server.", false},
        {"file cannot be read", [](OrvendelSim &) {}, false, "success", "Could not read file.",
         false},
        {"storage cannot start",
         [](OrvendelSim &s) {
             SimFault f = fault(SimFault::Kind::Body, "POST", "/v2/upload-request");
             // This grant is complete, but its ftp address cannot take the HTTP upload, so the
             // failure comes when the storage request is started.
             f.body = R"({"data":{},"upload_url":"ftp://127.0.0.1/s","file_url":"x"})";
             s.injectFault(f);
         },
         true, "success", "Could not start a connection.", false},
        {"storage status 209", [](OrvendelSim &s) { s.storage()->setUploadStatus(209); }, true,
         "success", "Unexpected response from server.", true},
        {"storage connection dropped", [](OrvendelSim &s) { s.injectFault(dropAll("/storage/")); },
         true, "error", "", true},
        {"file push error reply",
         [](OrvendelSim &s) {
             // By this step the file is already stored, so storage counts as reached although the
             // upload ends in an error.
             s.injectFault(SimFault::error("POST", QStringLiteral("/v2/pushes"), 400,
                                           QStringLiteral("push refused")));
         },
         true, "success", "push refused", true},
    };
    for (const Row &row : rows) {
        // Doubles the 11 cases to 22 rows, because the rule for deleting the local file must hold
        // for each way an upload can end.
        for (const bool remove : {true, false}) {
            QTest::addRow("%s, %s", row.name, remove ? "delete" : "keep")
                << row.setup << row.readable << QString::fromLatin1(row.handler)
                << QString::fromLatin1(row.message) << row.reachesStorage << remove;
        }
    }
}

void UploaderTest::outcomes()
{
    QFETCH(SimSetup, setup);
    QFETCH(bool, readable);
    QFETCH(QString, handler);
    QFETCH(QString, message);
    QFETCH(bool, reachesStorage);
    QFETCH(bool, deleteWhenDone);

    // Faults must be in place before pushFile() sends its first request.
    setup(sim);
    // The path for the unreadable case is never created in the fresh folder.
    const QString path = readable ? writeFile(kContent) : dir->filePath(QStringLiteral("missing"));
    TransferOutcome outcome;
    api->pushFile(friendEmail, 1, QStringLiteral("o.txt"), QStringLiteral("text/plain"),
                  QUrl::fromLocalFile(path), deleteWhenDone, outcome.rc(), {});
    // The total counts replies and errors together, so an upload has to end in one callback of
    // either kind.
    QTRY_COMPARE(outcome.total(), 1);

    if (handler == QLatin1String("error")) {
        QCOMPARE(outcome.errors.size(), 1);
    } else {
        QCOMPARE(outcome.replies.size(), 1);
        if (handler == QLatin1String("push"))
            QCOMPARE(outcome.reply().value(QLatin1String("file_name")).toString(),
                     QStringLiteral("o.txt"));
        else
            QCOMPARE(outcome.errorMessage(), message);
    }
    // The upload request always comes first, even for a file that cannot be read.
    QVERIFY(!requestsTo("/v2/upload-request").isEmpty());
    // Only contact is compared, not a count, because the dropped connection makes the client send
    // the storage request twice.
    QCOMPARE(!requestsTo("/storage/").isEmpty(), reachesStorage);
    if (readable) {
        // deleteWhenDone applies to failed uploads too: the file is gone after an error just as
        // after a success.
        QCOMPARE(QFile::exists(path), !deleteWhenDone);
        if (!deleteWhenDone) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), kContent);
        }
    }
}

// The kind number decides which JSON member carries the target in the push: 0 gives device_iden, 1
// gives email and 4 gives channel_tag.
void UploaderTest::targetKey_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("member");
    QTest::newRow("device") << 0 << "d1"
                            << "device_iden";
    QTest::newRow("contact") << 1 << "friend@example.org"
                             << "email";
    QTest::newRow("channel") << 4 << "durand-family"
                             << "channel_tag";
}

void UploaderTest::targetKey()
{
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QString, member);

    TransferOutcome outcome;
    api->pushFile(target, kind, QStringLiteral("t.txt"), QStringLiteral("text/plain"), kContent,
                  outcome.rc(), {});
    QTRY_COMPARE(outcome.total(), 1);

    // value(0) gives an empty request when none was logged, so the comparison fails cleanly where
    // first() would read past the list.
    const QJsonObject grant = json(requestsTo("/v2/upload-request").value(0).body);
    // The slot request holds just the name and type. The target is sent only later, in the push.
    QCOMPARE(grant, json(R"({"file_name":"t.txt","file_type":"text/plain"})"));
    const QList<SimHttpRequest> pushes = requestsTo("/v2/pushes");
    QCOMPARE(pushes.size(), 1);
    QVERIFY(pushes.first().hasHeader("Authorization"));
    const QJsonObject push = json(pushes.first().body);
    // The whole object is compared, so a second target member or an extra field would fail too.
    // The address is not known beforehand and is copied from the push itself; the last check then
    // proves that it names a stored file.
    const QJsonObject expected{{QStringLiteral("type"), QStringLiteral("file")},
                               {member, target},
                               {QStringLiteral("file_name"), QStringLiteral("t.txt")},
                               {QStringLiteral("file_type"), QStringLiteral("text/plain")},
                               {QStringLiteral("file_url"), push.value(QLatin1String("file_url"))},
                               {QStringLiteral("body"), QString(QLatin1String(""))}};
    QCOMPARE(push, expected);
    // The push names the stored file that the slot granted.
    QVERIFY(sim.storage()->fileAt(push.value(QLatin1String("file_url")).toString()));
}

void UploaderTest::cancel_data()
{
    QTest::addColumn<QString>("step"); // path of the request in flight when cancelling
    QTest::addColumn<bool>("deleteWhenDone");
    // Cancels in each of the three steps, once with and once without deletion.
    for (const char *step : {"/v2/upload-request", "/storage/", "/v2/pushes"}) {
        QTest::addRow("%s, delete", step) << QString::fromLatin1(step) << true;
        QTest::addRow("%s, keep", step) << QString::fromLatin1(step) << false;
    }
}

void UploaderTest::cancel()
{
    QFETCH(QString, step);
    QFETCH(bool, deleteWhenDone);

    // The step's reply is held back so the cancel lands while it is in flight.
    sim.injectFault(SimFault::delay("POST", step, 300));
    // Must exist before the upload starts, or the signal could be missed.
    QSignalSpy held(&sim, &OrvendelSim::heldReplyEnded);
    const QString path = writeFile(kContent);
    TransferOutcome outcome;
    QPointer<FileUploader> uploader = api->pushFile(
        friendEmail, 1, QStringLiteral("c.txt"), QStringLiteral("text/plain"),
        QUrl::fromLocalFile(path), deleteWhenDone, outcome.rc(), outcome.progressHandler());
    // Waits until the simulator has the chosen request, so that the earlier steps are done and
    // this one is open.
    QTRY_COMPARE(sim.requestLog().matching("POST", step).size(), 1);
    QVERIFY(uploader);
    uploader->cancel();
    // No event loop runs between cancel() and this check, so the file has to be deleted inside the
    // call. The uploader object itself goes later.
    QCOMPARE(QFile::exists(path), !deleteWhenDone);
    QTRY_VERIFY(!uploader);
    QTRY_COMPARE(held.size(), 1); // the held-back reply is over
    // A cancelled upload calls neither callback. Checking after the held reply has ended also
    // catches one that comes late.
    QCOMPARE(outcome.total(), 0);
    // Left out for the push step, where the push has already been sent and cancelling cannot take
    // it back.
    if (step != QLatin1String("/v2/pushes"))
        QCOMPARE(requestsTo("/v2/pushes").size(), 0);
}

void UploaderTest::headerSafeName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("safe");
    QTest::newRow("plain") << "report.pdf" << QByteArray("report.pdf");
    QTest::newRow("quote") << "say \"hi\".txt" << QByteArray("say \\\"hi\\\".txt");
    // CR and LF are dropped one by one, in pairs or alone, with nothing put in their place.
    QTest::newRow("line breaks") << "a\r\nb\nc\r.txt" << QByteArray("abc.txt");
    QTest::newRow("backslash") << "C:\\dir\\f.txt" << QByteArray("C:\\\\dir\\\\f.txt");
    // Left single, the backslash would escape the quote that closes the filename in the header.
    QTest::newRow("backslash at the end") << "name\\" << QByteArray("name\\\\");
    // The backslash is doubled and the quote gets its own, three backslashes in all. Escaping
    // quotes first and backslashes second would give four and leave the quote bare.
    QTest::newRow("backslash before a quote") << "a\\\"b" << QByteArray("a\\\\\\\"b");
    // Only quotes, backslashes and line breaks are touched; UTF-8 bytes, semicolons and percent
    // signs pass through.
    QTest::newRow("other bytes kept")
        << QString::fromUtf8("ü; =%0.txt") << QByteArray("\xc3\xbc; =%0.txt");
}

void UploaderTest::headerSafeName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, safe);
    QCOMPARE(FileUploader::headerSafeName(name), safe);
}

// No widgets are involved, so a QCoreApplication is enough; it still supplies the event loop that
// the network code needs.
QTEST_GUILESS_MAIN(UploaderTest)
#include "tst_uploader.moc"
