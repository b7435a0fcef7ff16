/*
 * Checks single requests of the API client against a simulated service in the same process, from
 * both ends. On the service side it compares the method, target, headers and body that arrived; on
 * the client side it checks whether an answer came back as a reply or as an error. Much of it is
 * table-driven: a _data function supplies rows, and the test of the same name runs once for each,
 * with init() resetting the simulator in between. Tests create their own network manager and
 * client, wait on an Outcome and only then read the simulator's log.
 */
#include "Base64.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Outcome.h"
#include "StartedJob.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>
#include <functional>

using ApiCall = std::function<void(OrvendelAPI &, ResultCallback)>;
// Registers the callable with Qt's type system, so that a lambda can be stored in a test table
// column and read back with QFETCH.
Q_DECLARE_METATYPE(ApiCall)

namespace {

// Comparing parsed values makes member order and spacing irrelevant. Text that is not a JSON
// object comes back as an array, which is empty if the text does not parse.
QJsonValue parse(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

} // namespace

class ServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(sim.start(0)); }
    void init() { sim.reset(); }

    void operationRequests_data();
    void operationRequests();
    void requestHeaders();
    void redirectsKeepAuthorizationAtHome_data();
    void redirectsKeepAuthorizationAtHome();
    void replyOutcomes_data();
    void replyOutcomes();
    void transferThatCannotStart();
    void cancelBeforeReplyCallsNothing();
    void requestWithoutHandlers();
    void userInfoKeptBeforeCallback();
    void targetKeyForType_data();
    void targetKeyForType();

private:
    // Waits until `count` requests have reached the service after `before`.
    const SimHttpRequest &lastRequest() const { return sim.requests().constLast(); }

    OrvendelSim sim;
};

void ServiceTest::operationRequests_data()
{
    QTest::addColumn<ApiCall>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body"); // empty: no body; compared as JSON

    const QJsonArray items{QJsonObject{{"text", "milk"}, {"checked", false}}};
    // Turns plain literals into the column types, so that each row below reads as one call
    // followed by the request it must produce.
    auto row = [](const char *name, ApiCall call, const char *method, const char *target,
                  const char *body) {
        QTest::newRow(name) << call << QByteArray(method) << QByteArray(target) << QByteArray(body);
    };
    row(
        "getUserInfo", [](OrvendelAPI &a, ResultCallback rc) { a.getUserInfo(rc); }, "GET",
        "/v2/users/me", "");
    row(
        "createDevice",
        [](OrvendelAPI &a, ResultCallback rc) {
            // The fingerprint is itself JSON text, but it travels as a string: its quotes are
            // escaped in the body and it is not nested as an object. The type "stream" is added by
            // the client and is not an argument.
            a.createDevice("desk", "{\"mac_address\": \"aa:bb\"}", "ACME", "Box 3", rc);
        },
        "POST", "/v2/devices",
        R"({"nickname":"desk","type":"stream","fingerprint":"{\"mac_address\": \"aa:bb\"}","manufacturer":"ACME","model":"Box 3"})");
    // Idens are percent-encoded when they are put in the path: the space in "d 1" becomes %20.
    row(
        "setDeviceNick", [](OrvendelAPI &a, ResultCallback rc) { a.setDeviceNick("d 1", "N", rc); },
        "POST", "/v2/devices/d%201", R"({"nickname":"N"})");
    // The slash must be encoded as %2F. Left as it is, it would split the iden into two path
    // segments and address something else.
    row(
        "deleteDevice", [](OrvendelAPI &a, ResultCallback rc) { a.deleteDevice("d/1", rc); },
        "DELETE", "/v2/devices/d%2F1", "");
    row(
        "createContact",
        [](OrvendelAPI &a, ResultCallback rc) { a.createContact("Ann", "ann@x.example", rc); },
        "POST", "/v2/contacts", R"({"name":"Ann","email":"ann@x.example"})");
    row(
        "setContactName",
        [](OrvendelAPI &a, ResultCallback rc) { a.setContactName("c1", "B", rc); }, "POST",
        "/v2/contacts/c1", R"({"name":"B"})");
    row(
        "deleteContact", [](OrvendelAPI &a, ResultCallback rc) { a.deleteContact("c1", rc); },
        "DELETE", "/v2/contacts/c1", "");
    // The tag goes into the query, where a raw & would start a new parameter, so "a b&c" is sent
    // as a%20b%26c.
    row(
        "getChannelInfo", [](OrvendelAPI &a, ResultCallback rc) { a.getChannelInfo("a b&c", rc); },
        "GET", "/v2/channel-info?tag=a%20b%26c", "");
    row(
        "subscribeChannel", [](OrvendelAPI &a, ResultCallback rc) { a.subscribeChannel("t", rc); },
        "POST", "/v2/subscriptions", R"({"channel_tag":"t"})");
    row(
        "unsubscribeFrom", [](OrvendelAPI &a, ResultCallback rc) { a.unsubscribeFrom("s1", rc); },
        "DELETE", "/v2/subscriptions/s1", "");
    // A null title is sent as an empty string, unlike a null body, which is left out altogether in
    // the next row. The second argument picks the name of the target member; 0 gives device_iden.
    row(
        "pushNote null title",
        [](OrvendelAPI &a, ResultCallback rc) { a.pushNote("d1", 0, QString(), "hi", rc); }, "POST",
        "/v2/pushes", R"({"type":"note","title":"","body":"hi","device_iden":"d1"})");
    row(
        "pushNote contact null body",
        [](OrvendelAPI &a, ResultCallback rc) { a.pushNote("f@x.example", 1, "T", QString(), rc); },
        "POST", "/v2/pushes", R"({"type":"note","title":"T","email":"f@x.example"})");
    // Kind 2 has no target member of its own, so the value goes out under the key "unknown", in
    // line with targetKeyForType.
    row(
        "pushNote grant",
        [](OrvendelAPI &a, ResultCallback rc) { a.pushNote("g", 2, "T", "b", rc); }, "POST",
        "/v2/pushes", R"({"type":"note","title":"T","body":"b","unknown":"g"})");
    row(
        "pushLink channel",
        [](OrvendelAPI &a, ResultCallback rc) { a.pushLink("news", 4, "L", "http://x/", rc); },
        "POST", "/v2/pushes",
        R"({"type":"link","title":"L","url":"http://x/","channel_tag":"news"})");
    // The name of an address push follows the same rule as a note's title: null becomes an empty
    // string and the member stays in the body.
    row(
        "pushAddress null name",
        [](OrvendelAPI &a, ResultCallback rc) { a.pushAddress("d1", 0, QString(), "Main St", rc); },
        "POST", "/v2/pushes",
        R"({"type":"address","name":"","address":"Main St","device_iden":"d1"})");
    // A new list sends its items as plain strings. Compare setItems further down, which sends
    // objects with a text and a checked flag.
    row(
        "pushList",
        [items](OrvendelAPI &a, ResultCallback rc) {
            a.pushList("d1", 0, "L", {"milk", "eggs"}, rc);
        },
        "POST", "/v2/pushes",
        R"({"type":"list","title":"L","items":["milk","eggs"],"device_iden":"d1"})");
    // The object is sent as given: the client adds no member and does not touch the target that is
    // already in it.
    row(
        "sendPush",
        [](OrvendelAPI &a, ResultCallback rc) {
            a.sendPush(QJsonObject{{"type", "note"}, {"body", "fwd"}, {"email", "f@x.example"}},
                       rc);
        },
        "POST", "/v2/pushes", R"({"type":"note","body":"fwd","email":"f@x.example"})");
    // The space after the colon matters here, since operationRequests compares bodies that start
    // with "dismissed" byte by byte.
    row(
        "dismissPush", [](OrvendelAPI &a, ResultCallback rc) { a.dismissPush("p1", rc); }, "POST",
        "/v2/pushes/p1", R"({"dismissed": true})");
    row(
        "undismissPush", [](OrvendelAPI &a, ResultCallback rc) { a.undismissPush("p1", rc); },
        "POST", "/v2/pushes/p1", R"({"dismissed": false})");
    row(
        "setItems", [items](OrvendelAPI &a, ResultCallback rc) { a.setItems("p1", items, rc); },
        "POST", "/v2/pushes/p1", R"({"items":[{"text":"milk","checked":false}]})");
    row(
        "deletePush", [](OrvendelAPI &a, ResultCallback rc) { a.deletePush("p1", rc); }, "DELETE",
        "/v2/pushes/p1", "");
    // The one device argument "me" fills two members, device_iden and source_device_iden.
    row(
        "sendClip", [](OrvendelAPI &a, ResultCallback rc) { a.sendClip("text", "me", "u1", rc); },
        "POST", "/v2/ephemerals",
        R"({"type":"push","targets":["stream","android","ios"],"push":{"type":"clip","body":"text","device_iden":"me","source_device_iden":"me","source_user_iden":"u1"}})");
    // The notification id keeps its JSON type: the number 42 stays a number here, while the next
    // row passes "7" and expects a string. The null tag leaves no notification_tag member behind.
    row(
        "sendDismissal without tag",
        [](OrvendelAPI &a, ResultCallback rc) {
            a.sendDismissal(42, "com.chat", QString(), "me", "u1", "conv", rc);
        },
        "POST", "/v2/ephemerals",
        R"({"type":"push","targets":["stream","android"],"push":{"type":"dismissal","notification_id":42,"package_name":"com.chat","source_user_iden":"u1","source_device_iden":"me","conversation_iden":"conv"}})");
    // The call with one more argument adds trigger_action. The null conversation is left out, just
    // as the null tag was in the row above.
    row(
        "sendDismissal with trigger",
        [](OrvendelAPI &a, ResultCallback rc) {
            a.sendDismissal("7", "com.chat", "tag", "me", "u1", QString(), "archive", rc);
        },
        "POST", "/v2/ephemerals",
        R"({"type":"push","targets":["stream","android"],"push":{"type":"dismissal","notification_id":"7","package_name":"com.chat","notification_tag":"tag","source_user_iden":"u1","source_device_iden":"me","trigger_action":"archive"}})");
    // Several arguments are plain strings in a row, so the distinct values show that none are
    // swapped: "phone" is the target device, "u1" the user and "me" the sending device.
    row(
        "replyText",
        [](OrvendelAPI &a, ResultCallback rc) {
            a.replyText("ok", "com.chat", "phone", "u1", "me", "conv", rc);
        },
        "POST", "/v2/ephemerals",
        R"({"type":"push","targets":["stream","android","ios"],"push":{"type":"messaging_extension_reply","package_name":"com.chat","target_device_iden":"phone","source_user_iden":"u1","message":"ok","source_device_iden":"me","conversation_iden":"conv"}})");
    // The phonebook is addressed by a fixed prefix joined to the device iden, and only the iden
    // needs encoding: "ph 1" gives phonebook_ph%201.
    row(
        "getPhonebookFor", [](OrvendelAPI &a, ResultCallback rc) { a.getPhonebookFor("ph 1", rc); },
        "GET", "/v2/permanents/phonebook_ph%201", "");
}

// Makes the row's call, waits for its single outcome and then compares the request the simulator
// received last with the row.
void ServiceTest::operationRequests()
{
    QFETCH(ApiCall, call);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);

    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    Outcome outcome;
    call(api, outcome.rc());
    QTRY_COMPARE(outcome.total(), 1);
    // An error envelope from the service would count as a reply, not as an error, so a row may
    // name a record that the account does not hold. What is tested here is the request, not the
    // answer.
    QCOMPARE(outcome.errors.size(), 0);

    const SimHttpRequest &request = lastRequest();
    QCOMPARE(request.method, method);
    QCOMPARE(request.target, target);
    // An empty column demands that no body was sent at all, which is the case for the GET and
    // DELETE rows.
    if (body.isEmpty())
        QVERIFY(request.body.isEmpty());
    else if (method == "POST" && body.startsWith("{\"dismissed\""))
        QCOMPARE(request.body, body); // sent as a constant text
    else
        QCOMPARE(parse(request.body), parse(body));
}

void ServiceTest::requestHeaders()
{
    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    Outcome outcome;
    api.getUserInfo(outcome.rc());
    // A POST with a body and a GET without one are both sent, because the same four headers are
    // expected on either kind, Content-Type included.
    api.pushNote(QString(), 0, "t", "b", outcome.rc());
    QTRY_COMPARE(outcome.total(), 2);

    const QByteArray authorization = "Basic " + sim.accessToken().toUtf8().toBase64();
    // The two requests may arrive in either order, so the checks hold for both alike.
    for (const SimHttpRequest &request : sim.requests()) {
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("User-Agent"), QByteArray("Lumrik for Orvendel"));
        QCOMPARE(request.header("Authorization"), authorization);
    }
    // No user name and password pair: the token alone, and nothing after "Basic " without one.
    QCOMPARE(OrvendelWorker::authorizationHeader("abc"), QByteArray("Basic YWJj"));
    QCOMPARE(OrvendelWorker::authorizationHeader(QString()), QByteArray("Basic "));
}

void ServiceTest::redirectsKeepAuthorizationAtHome_data()
{
    QTest::addColumn<bool>("otherPort");
    QTest::newRow("same origin: followed, with the token") << false;
    QTest::newRow("another port: the token stays home") << true;
}

void ServiceTest::redirectsKeepAuthorizationAtHome()
{
    QFETCH(bool, otherPort);
    OrvendelSim other; // the same service on a second port: another origin
    QVERIFY(other.start(0));
    // The redirected request contains this same path, so the fault must be used up by the first
    // request. Its count is therefore left alone, unlike in replyOutcomes, and exactly one
    // followed request is expected.
    SimFault redirect =
        SimFault::make(SimFault::Kind::Redirect, "GET", QStringLiteral("/v2/users/me"));
    // For a redirect the fault's body holds the address to go to. The redirected=1 parameter tells
    // the followed request apart from the original one in the log.
    redirect.body =
        ((otherPort ? other.apiUrl() : sim.apiUrl()) + QStringLiteral("/users/me?redirected=1"))
            .toUtf8();
    sim.injectFault(redirect);

    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    Outcome outcome;
    api.getUserInfo(outcome.rc());
    // The call ends with one outcome in both rows, whether or not the redirect is followed.
    QTRY_COMPARE(outcome.total(), 1);
    // A fence: a later request to the second port, which arrives after any redirected one.
    OrvendelAPI fence(&network, QStringLiteral("o.fence"), other.apiUrl());
    Outcome fenced;
    fence.getUserInfo(fenced.rc());
    QTRY_COMPARE(fenced.total(), 1);

    const QByteArray authorization = "Basic " + sim.accessToken().toUtf8().toBase64();
    const QList<SimHttpRequest> followed =
        (otherPort ? other : sim).requestLog().matching("GET", QStringLiteral("redirected=1"));
    // A redirect to another port is not followed at all, which is stricter than following it
    // without the header.
    QCOMPARE(followed.size(), otherPort ? 0 : 1);
    if (!otherPort)
        QCOMPARE(followed.first().header("Authorization"), authorization);
    // The fence request is in this log as well. It uses a different token, so it passes, and it
    // ensures the loop has something to look at.
    for (const SimHttpRequest &r : other.requests())
        QVERIFY(r.header("Authorization") != authorization);
}

void ServiceTest::replyOutcomes_data()
{
    QTest::addColumn<int>("faultKind"); // -1: none
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("validToken");
    // "reply", "envelope", "[]", "error", or "error:<body>" for a body that is not JSON
    QTest::addColumn<QString>("expected");

    using K = SimFault::Kind;
    QTest::newRow("ok") << -1 << 200 << true << "reply";
    // With no fault set, the status column is not used. The wrong token alone makes the service
    // answer with its own error envelope.
    QTest::newRow("401 with JSON envelope") << -1 << 0 << false << "envelope";
    // A failing HTTP status does not decide the outcome: as long as the body is a JSON object, it
    // is delivered as a reply. The empty and HTML rows below have no such body and end as errors,
    // even with status 200.
    QTest::newRow("500 with JSON envelope") << int(K::Status) << 500 << true << "envelope";
    QTest::newRow("empty body 200") << int(K::Empty) << 200 << true << "error";
    QTest::newRow("empty body 204") << int(K::Empty) << 204 << true << "error";
    QTest::newRow("HTML page") << int(K::Html) << 502 << true << "error";
    QTest::newRow("closed mid reply") << int(K::CloseMidReply) << 200 << true << "error";
    QTest::newRow("dropped without answer") << int(K::Drop) << 200 << true << "error";
    // An array is accepted as a reply just like an object, even when it is empty.
    QTest::newRow("empty array") << int(K::Body) << 200 << true << "[]";
    // The text after the colon becomes the body. A bare 5 is neither an object nor an array, the
    // two forms a QJsonDocument can hold, so it ends as an error.
    QTest::newRow("bare number") << int(K::Body) << 200 << true << "error:5";
    QTest::newRow("reply over the size cap") << int(K::HugeBody) << 200 << true << "error";
}

void ServiceTest::replyOutcomes()
{
    QFETCH(int, faultKind);
    QFETCH(int, status);
    QFETCH(bool, validToken);
    QFETCH(QString, expected);

    if (faultKind >= 0) {
        SimFault fault = SimFault::make(SimFault::Kind(faultKind), "GET", "/users/me");
        fault.status = status;
        fault.count = -1; // the network stack may resend a request that got no answer
        // A little more than the worker accepts, enough to cross the limit without making the
        // transfer much larger than it has to be.
        fault.size = OrvendelWorker::MaxReplySize + 4096;
        // mid(6) cuts off the six characters of "error:", so "error:5" leaves the body "5". Rows
        // with a plain "error" keep the body that their fault kind comes with.
        if (expected.startsWith("error:"))
            fault.body = expected.mid(6).toUtf8();
        else if (expected == "[]")
            fault.body = "[]";
        sim.injectFault(fault);
    }
    QNetworkAccessManager network;
    OrvendelAPI api(&network, validToken ? sim.accessToken() : QStringLiteral("nope"),
                    sim.apiUrl());
    Outcome outcome;
    // The worker deletes itself, so the test watches it through a QPointer. It must still exist
    // when the call returns, since the reply cannot have been handled yet.
    QPointer<OrvendelWorker> worker = api.getUserInfo(outcome.rc());
    QVERIFY(worker);
    QTRY_COMPARE(outcome.total(), 1);
    // Released once the outcome is reported.
    QTRY_VERIFY(worker.isNull());

    if (expected == "[]") {
        // Checked before the object tests below, because toObject() on an array gives an empty
        // object and would hide the difference.
        QCOMPARE(outcome.replies, QList<QJsonValue>({QJsonArray()}));
        return;
    }
    if (expected.startsWith("error")) {
        QCOMPARE(outcome.errors.size(), 1);
        // An error must carry a description, whatever went wrong. The exact kind is compared only
        // for the reply that is too large.
        QVERIFY(!outcome.errors.first().description.isEmpty());
        if (faultKind == int(SimFault::Kind::HugeBody))
            QCOMPARE(outcome.errors.first().kind, ServiceErrorKind::TooLarge);
        return;
    }
    QCOMPARE(outcome.replies.size(), 1);
    const QJsonObject reply = outcome.replies.first().toObject();
    QCOMPARE(reply.contains("error"), expected == "envelope");
    if (expected == "envelope") {
        QVERIFY(reply.value("error").toObject().value("message").isString());
        // An error envelope must not be taken for user data, so the client's copy stays null. In
        // the successful case below it holds the same iden as the reply.
        QVERIFY(api.userData().isNull());
    } else {
        QCOMPARE(api.userData().toObject().value("iden"), reply.value("iden"));
    }
}

void ServiceTest::transferThatCannotStart()
{
    // One base has no scheme at all, and the other has a scheme that Qt's network access manager
    // does not support. Neither gets as far as a connection to the simulator.
    for (const QString &base :
         {QStringLiteral("not a url"), QStringLiteral("gopher://127.0.0.1/v2")}) {
        QNetworkAccessManager network;
        OrvendelAPI api(&network, sim.accessToken(), base);
        Outcome outcome;
        api.getUserInfo(outcome.rc());
        QTRY_COMPARE(outcome.total(), 1);
        // The failure is delivered as a reply shaped like the service's own error envelope, so a
        // caller that already handles envelopes needs no separate path for it.
        QCOMPARE(outcome.replies.size(), 1);
        QCOMPARE(
            outcome.replies.first().toObject(),
            QJsonObject({{"error", QJsonObject{{"message", "Could not start a connection"}}}}));
    }
}

void ServiceTest::cancelBeforeReplyCallsNothing()
{
    // The two delays are a pair: the cancelled request would be answered after 200 ms and the
    // later one after 400 ms. Once the later answer is in, the first would have shown up too.
    // Changing one delay means keeping this order.
    sim.injectFault(SimFault::delay("GET", "/users/me", 200));
    sim.injectFault(SimFault::delay("GET", "/devices", 400));
    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    Outcome cancelled, later;
    QPointer<OrvendelWorker> worker = api.getUserInfo(cancelled.rc());
    // Cancelled before the event loop has run, so no part of the reply can have been handled. The
    // worker still has to release itself, although no outcome is reported.
    worker->cancel();
    QTRY_VERIFY(worker.isNull());
    worker.clear();
    // A request answered after the cancelled one's delay shows the cancelled reply was dropped.
    api.setDeviceNick("x", "y", later.rc());
    started(new OrvendelWorker(api.network(), sim.apiUrl() + "/devices?limit=1", "GET",
                               sim.accessToken(), later.rc()));
    // Two outcomes are expected: the nickname change, a POST that the GET delays do not touch, and
    // the slow device listing.
    QTRY_COMPARE(later.total(), 2);
    QCOMPARE(cancelled.total(), 0);
    // Cancel after the end does nothing.
    if (worker)
        worker->cancel();
}

void ServiceTest::requestWithoutHandlers()
{
    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    // An empty callback must not keep the request from being sent. Nothing on the client side
    // reports its end, so the simulator's log is consulted below to see that it arrived.
    api.pushNote(QString(), 0, "quiet", "no handlers", ResultCallback());
    Outcome outcome;
    api.getUserInfo(outcome.rc());
    QTRY_COMPARE(outcome.total(), 1);
    QTRY_COMPARE(sim.requestLog().matching("POST", "/pushes").size(), 1);
    // A handler whose target has gone is not called either.
    {
        auto gone = std::make_unique<Outcome>();
        // The Outcome is destroyed at the end of this block, before the event loop can deliver the
        // reply, so the callback's target no longer exists when the answer comes.
        api.getUserInfo(gone->rc());
    }
    api.getUserInfo(outcome.rc());
    // One outcome from before the block and one from the last call make two. The request whose
    // target has gone adds nothing.
    QTRY_COMPARE(outcome.total(), 2);
}

void ServiceTest::userInfoKeptBeforeCallback()
{
    QNetworkAccessManager network;
    OrvendelAPI api(&network, sim.accessToken(), sim.apiUrl());
    QJsonValue seen;
    QObject target;
    // userData() is read inside the callback on purpose. Read after the wait, it would look right
    // even if the client stored the data only after calling back.
    api.getUserInfo(ResultCallback(&target, [&](const QJsonValue &) { seen = api.userData(); }));
    // A default QJsonValue is null, so this waits until the callback has run and found an object.
    QTRY_VERIFY(seen.isObject());
    QCOMPARE(seen.toObject().value("iden").toString(), sim.account()->userIden());
}

void ServiceTest::targetKeyForType_data()
{
    // The keys are those seen in the push bodies above: kind 0 gives device_iden, 1 gives email
    // and 4 gives channel_tag.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("key");
    QTest::newRow("device") << 0 << "device_iden";
    QTest::newRow("contact") << 1 << "email";
    QTest::newRow("grant") << 2 << "unknown";
    // Grants and subscriptions share "unknown" with numbers that are not a kind at all, such as
    // the 9 below, so the key alone does not tell these cases apart.
    QTest::newRow("subscription") << 3 << "unknown";
    QTest::newRow("channel") << 4 << "channel_tag";
    QTest::newRow("other") << 9 << "unknown";
}

void ServiceTest::targetKeyForType()
{
    QFETCH(int, kind);
    QFETCH(QString, key);
    QCOMPARE(OrvendelAPI::targetKeyForType(kind), key);
}

// Supplies a main() with a QCoreApplication, which gives the network code its event loop without
// needing a display.
QTEST_GUILESS_MAIN(ServiceTest)
#include "tst_service.moc"
