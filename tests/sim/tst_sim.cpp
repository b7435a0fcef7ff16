// The local service, driven over loopback by QNetworkAccessManager as the client would.
#include "OrvendelSim.h"
#include "SimAccountGenerator.h"
#include "SimStreamServer.h"
#include "SimTestClient.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QtEndian>
#include <memory>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QString sixDecimals(double time)
{
    return QString::asprintf("%f", time);
}

QJsonArray listed(const SimTestReply &reply, const char *collection)
{
    return reply.json.value(s(collection)).toArray();
}

// Every object of a collection, page after page.
QJsonArray listAll(SimTestClient &client, const char *collection)
{
    QJsonArray all;
    QString cursor;
    for (int page = 0; page < 100; ++page) {
        const SimTestReply reply = client.get(
            s("/") + s(collection) + s("?limit=500") +
            (cursor.isEmpty()
                 ? QString()
                 : s("&cursor=") + QString::fromLatin1(QUrl::toPercentEncoding(cursor))));
        for (const QJsonValue &v : listed(reply, collection))
            all.append(v);
        cursor = reply.json.value(s("cursor")).toString();
        if (cursor.isEmpty())
            break;
    }
    return all;
}

// A GET sent as raw bytes, so that the target reaches the service exactly as written.
struct RawReply {
    int status = 0;
    QByteArray head;
    QByteArray body;
};

RawReply rawGet(quint16 port, const QByteArray &target)
{
    QTcpSocket socket;
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    if (socket.state() != QAbstractSocket::UnconnectedState)
        closed.wait(10000);
    const QByteArray all = socket.readAll();
    const qsizetype end = all.indexOf("\r\n\r\n");
    RawReply reply;
    reply.head = all.left(end);
    reply.body = end < 0 ? QByteArray() : all.mid(end + 4);
    reply.status = all.split(' ').value(1).toInt();
    return reply;
}

// What is wrong with a PDF file's structure: the cross-reference offsets must land on their
// objects and the content stream must be as long as it says. Empty when all holds.
QString pdfProblem(const QByteArray &pdf)
{
    if (!pdf.startsWith("%PDF-1.") || !pdf.endsWith("%%EOF\n"))
        return s("no PDF header or end marker");
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    const qsizetype xref = pdf.mid(start + 10).split('\n').value(0).toLongLong();
    if (start < 0 || pdf.mid(xref, 5) != "xref\n")
        return s("startxref does not point at the cross-reference table");
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const int count = lines.value(1).split(' ').value(1).toInt();
    if (count < 2)
        return s("no objects");
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = lines.value(2 + i);
        if (entry.size() != 19) // 20 bytes with the line end
            return QStringLiteral("entry %1 is not 20 bytes long").arg(i);
        if (!pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
            return QStringLiteral("entry %1 does not point at its object").arg(i);
    }
    const QRegularExpressionMatch stream =
        QRegularExpression(s("/Length (\\d+) >>\nstream\n")).match(QString::fromLatin1(pdf));
    if (!stream.hasMatch())
        return s("no content stream");
    const qsizetype data = stream.capturedEnd();
    if (pdf.mid(data + stream.captured(1).toLongLong(), 9) != "endstream")
        return s("the content stream's length is wrong");
    return QString();
}

// Empty when the bytes are a RIFF WAVE file of 16-bit PCM whose sizes add up.
QString wavProblem(const QByteArray &wav)
{
    const auto u32 = [&wav](int at) {
        return qFromLittleEndian<quint32>(wav.constData() + at);
    };
    const auto u16 = [&wav](int at) {
        return qFromLittleEndian<quint16>(wav.constData() + at);
    };
    if (wav.size() < 46 || !wav.startsWith("RIFF") || wav.mid(8, 8) != "WAVEfmt " ||
        wav.mid(36, 4) != "data")
        return s("not a RIFF WAVE file with fmt and data");
    if (u32(4) != quint32(wav.size() - 8) || u32(40) != quint32(wav.size() - 44))
        return s("the chunk sizes do not add up");
    if (u16(20) != 1 || u16(34) != 16 || u32(28) != u32(24) * u16(22) * 2)
        return s("not 16-bit PCM");
    return QString();
}

} // namespace

class TestSim : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void authorization_data();
    void authorization();
    void pagesOfAHundred();
    void modifiedAfterIsStrict();
    void deletedObjectsStayListedInactive();
    void deviceContactAndSubscriptionOperations();
    void pushTargets_data();
    void pushTargets();
    void pushUpdates();
    void ephemeralsAndPhonebook();
    void channelInfo_data();
    void channelInfo();
    void demoAccountHoldsEveryKind();
    void demoFilesAreServed_data();
    void demoFilesAreServed();
    void accountsNameOnlyServedAddresses_data();
    void accountsNameOnlyServedAddresses();
    void staticMap_data();
    void staticMap();
    void mapSearchPage();
    void percentEncodedPathsAndQueries();
    void badInputGetsEnvelopes_data();
    void badInputGetsEnvelopes();
    void faultKinds_data();
    void faultKinds();
    void delayedReplyOvertakenByAnother();
    void faultSkipCountAndMatching();
    void requestLogKeepsWhatWasSent();
    void pushesAsFriendDeviceAndChannel();
    void controlRoutes();
    void streamAnnouncesChanges();
    void accountFilesAndGenerator();
    void generatorProfiles_data();
    void generatorProfiles();
    void executablePrintsEnvironment();
    void executableGeneratesByRandomState();

private:
    QJsonObject addDevice(const QString &nickname);
    // Serves the demo account and points the client at it.
    void useDemoAccount();

    std::unique_ptr<OrvendelSim> m_sim;
    std::unique_ptr<SimTestClient> m_client;
    QString m_phone;   // device with "has_sms"
    QString m_laptop;  // device without
    QString m_friend;  // a contact's e-mail address
    QString m_channel; // tag of an owned channel
};

void TestSim::init()
{
    m_sim = std::make_unique<OrvendelSim>();
    QVERIFY(m_sim->loadAccount(SimAccountGenerator::minimalAccount()));
    QVERIFY(m_sim->start(0));
    m_client = std::make_unique<SimTestClient>(m_sim->apiUrl(), m_sim->accessToken());
    SimAccount *account = m_sim->account();
    m_phone = account
                  ->add(SimAccount::Devices, QJsonObject{{s("nickname"), s("Pixel")},
                                                         {s("kind"), s("android")},
                                                         {s("has_sms"), true}})
                  .value(s("iden"))
                  .toString();
    m_laptop = addDevice(s("Laptop")).value(s("iden")).toString();
    m_friend = s("amelie@example.org");
    account->add(SimAccount::Contacts, QJsonObject{{s("name"), s("Amélie")},
                                                   {s("email"), m_friend},
                                                   {s("email_normalized"), m_friend}});
    m_channel = s("durand-family");
    account->add(SimAccount::Channels,
                 QJsonObject{{s("tag"), m_channel}, {s("name"), s("Famille")}});
    account->add(SimAccount::Subscriptions,
                 QJsonObject{{s("channel"), QJsonObject{{s("iden"), s("chan1")},
                                                        {s("tag"), s("rail-status")},
                                                        {s("name"), s("Rail status")}}}});
}

void TestSim::cleanup()
{
    m_client.reset();
    m_sim.reset();
}

void TestSim::useDemoAccount()
{
    QVERIFY(m_sim->loadAccount(SimAccountGenerator::demoAccount()));
    m_client = std::make_unique<SimTestClient>(m_sim->apiUrl(), m_sim->accessToken());
}

QJsonObject TestSim::addDevice(const QString &nickname)
{
    return m_sim->account()->add(SimAccount::Devices,
                                 QJsonObject{{s("nickname"), nickname}, {s("kind"), s("stream")}});
}

void TestSim::authorization_data()
{
    QTest::addColumn<QByteArray>("credentials"); // Base64-encoded after "Basic ", unless raw
    QTest::addColumn<bool>("raw");
    QTest::addColumn<int>("status");
    const QByteArray token =
        SimAccountGenerator::minimalAccount().value(s("access_token")).toString().toUtf8();
    QTest::newRow("client form: token alone") << token << false << 200;
    QTest::newRow("curl form: token and colon") << token + ':' << false << 200;
    QTest::newRow("unknown token") << QByteArray("o.nope") << false << 401;
    QTest::newRow("token with a password") << token + ":secret" << false << 401;
    QTest::newRow("empty token") << QByteArray() << false << 401;
    QTest::newRow("no header") << QByteArray() << true << 401;
    QTest::newRow("not Basic") << QByteArray("Bearer ") + token << true << 401;
    QTest::newRow("not Base64") << QByteArray("Basic ***") << true << 401;
}

void TestSim::authorization()
{
    QFETCH(QByteArray, credentials);
    QFETCH(bool, raw);
    QFETCH(int, status);
    m_client->setAuthorization(raw ? credentials : "Basic " + credentials.toBase64());
    for (const char *path : {"/users/me", "/devices", "/no/such/path"}) {
        const SimTestReply reply = m_client->get(s(path));
        QVERIFY(reply.finished);
        if (status == 200) {
            QVERIFY2(reply.status != 401, path);
            continue;
        }
        QCOMPARE(reply.status, 401);
        QVERIFY(!reply.errorMessage().isEmpty());
    }
    // Every token of the account is good, also ones minted later.
    const QString minted = m_sim->account()->mintToken();
    m_client->setAuthorization(SimTestClient::clientAuthorization(minted));
    QCOMPARE(m_client->get(s("/users/me")).status, 200);
}

void TestSim::pagesOfAHundred()
{
    QSet<QString> added{m_phone, m_laptop};
    for (int i = 0; i < 248; ++i)
        added << addDevice(QStringLiteral("Device %1").arg(i)).value(s("iden")).toString();

    QSet<QString> seen;
    QList<int> sizes;
    QString cursor;
    do {
        const QString path =
            s("/devices?limit=100") +
            (cursor.isEmpty()
                 ? QString()
                 : s("&cursor=") + QString::fromLatin1(QUrl::toPercentEncoding(cursor))) +
            s("&modified_after=0.000000");
        const SimTestReply reply = m_client->get(path);
        QCOMPARE(reply.status, 200);
        const QJsonArray devices = listed(reply, "devices");
        sizes << int(devices.size());
        for (const QJsonValue &d : devices)
            seen << d.toObject().value(s("iden")).toString();
        cursor = reply.json.value(s("cursor")).toString();
        QCOMPARE(reply.json.contains(s("cursor")), !cursor.isEmpty());
    } while (!cursor.isEmpty() && sizes.size() < 10);
    QCOMPARE(sizes, (QList<int>{100, 100, 50}));
    QCOMPARE(seen, added);

    // Without a limit a page holds up to 500; a larger limit is cut to 500.
    QCOMPARE(listed(m_client->get(s("/devices")), "devices").size(), 250);
    for (int i = 0; i < 300; ++i)
        addDevice(QStringLiteral("More %1").arg(i));
    const SimTestReply big = m_client->get(s("/devices?limit=9999"));
    QCOMPARE(listed(big, "devices").size(), 500);
    QVERIFY(big.json.contains(s("cursor")));
}

void TestSim::modifiedAfterIsStrict()
{
    const QJsonObject a = addDevice(s("A"));
    const QJsonObject b = addDevice(s("B"));
    const QJsonObject c = addDevice(s("C"));
    const double ma = a.value(s("modified")).toDouble();
    const double mb = b.value(s("modified")).toDouble();
    QVERIFY(ma < mb);
    QVERIFY(mb < c.value(s("modified")).toDouble());

    // The time written with six decimals, as the client writes it, names b exactly.
    const SimTestReply reply =
        m_client->get(s("/devices?limit=100&modified_after=") + sixDecimals(mb));
    const QJsonArray devices = listed(reply, "devices");
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.at(0).toObject().value(s("iden")), c.value(s("iden")));
    QCOMPARE(
        listed(m_client->get(s("/devices?modified_after=") + sixDecimals(ma)), "devices").size(),
        2);

    // Changes in quick succession still get distinct, increasing times.
    double last = c.value(s("modified")).toDouble();
    for (int i = 0; i < 50; ++i) {
        const SimTestReply r = m_client->post(s("/devices/") + b.value(s("iden")).toString(),
                                              QJsonObject{{s("nickname"), QString::number(i)}});
        const double modified = r.json.value(s("modified")).toDouble();
        QVERIFY(modified > last);
        last = modified;
    }
}

void TestSim::deletedObjectsStayListedInactive()
{
    const SimTestReply created = m_client->post(
        s("/contacts"), QJsonObject{{s("name"), s("Jörg")}, {s("email"), s("Joerg@Example.de")}});
    QCOMPARE(created.status, 200);
    const QString iden = created.json.value(s("iden")).toString();
    const double createdAt = created.json.value(s("modified")).toDouble();

    const SimTestReply deleted = m_client->del(s("/contacts/") + iden);
    QCOMPARE(deleted.status, 200);
    QCOMPARE(deleted.json, QJsonObject());

    const QJsonArray contacts =
        listed(m_client->get(s("/contacts?modified_after=") + sixDecimals(createdAt)), "contacts");
    QCOMPARE(contacts.size(), 1);
    const QJsonObject stub = contacts.at(0).toObject();
    QCOMPARE(stub.value(s("iden")).toString(), iden);
    QCOMPARE(stub.value(s("active")), QJsonValue(false));
    QVERIFY(stub.value(s("modified")).toDouble() > createdAt);
    QVERIFY(!stub.contains(s("name")));

    // A deleted object is gone for every operation.
    QCOMPARE(m_client->del(s("/contacts/") + iden).status, 404);
    QCOMPARE(m_client->post(s("/contacts/") + iden, QJsonObject{{s("name"), s("x")}}).status, 404);
}

void TestSim::deviceContactAndSubscriptionOperations()
{
    const SimTestReply device =
        m_client->post(s("/devices"), QJsonObject{{s("nickname"), s("Desk")},
                                                  {s("type"), s("stream")},
                                                  {s("fingerprint"), s("{\"mac\":\"aa\"}")},
                                                  {s("manufacturer"), s("Dell")},
                                                  {s("model"), s("XPS")}});
    QCOMPARE(device.status, 200);
    for (const char *key : {"nickname", "type", "fingerprint", "manufacturer", "model"})
        QVERIFY2(device.json.value(s(key)).isString(), key);
    QCOMPARE(device.json.value(s("active")), QJsonValue(true));
    QCOMPARE(device.json.value(s("pushable")), QJsonValue(true));
    const QString iden = device.json.value(s("iden")).toString();
    QVERIFY(!iden.isEmpty());

    const SimTestReply renamed =
        m_client->post(s("/devices/") + iden, QJsonObject{{s("nickname"), s("Bureau")}});
    QCOMPARE(renamed.json.value(s("nickname")).toString(), s("Bureau"));
    QCOMPARE(renamed.json.value(s("model")).toString(), s("XPS"));
    QCOMPARE(m_sim->account()->collection(SimAccount::Devices).value(iden).value(s("nickname")),
             QJsonValue(s("Bureau")));

    const SimTestReply contact = m_client->post(
        s("/contacts"), QJsonObject{{s("name"), s("Zoë")}, {s("email"), s(" Zoe@Example.ES ")}});
    QCOMPARE(contact.json.value(s("email_normalized")).toString(), s("zoe@example.es"));
    QCOMPARE(m_client
                 ->post(s("/contacts"),
                        QJsonObject{{s("name"), s("Z")}, {s("email"), s("zoe@example.es")}})
                 .status,
             400);
    const SimTestReply contactRenamed =
        m_client->post(s("/contacts/") + contact.json.value(s("iden")).toString(),
                       QJsonObject{{s("name"), s("Zoë M.")}});
    QCOMPARE(contactRenamed.json.value(s("name")).toString(), s("Zoë M."));

    const SimTestReply info = m_client->get(s("/channel-info?tag=weather-bulletin"));
    QCOMPARE(info.status, 200);
    QCOMPARE(info.json.value(s("tag")).toString(), s("weather-bulletin"));
    QVERIFY(!info.json.value(s("name")).toString().isEmpty());

    const SimTestReply subscription =
        m_client->post(s("/subscriptions"), QJsonObject{{s("channel_tag"), s("weather-bulletin")}});
    QCOMPARE(subscription.status, 200);
    QCOMPARE(subscription.json.value(s("channel")).toObject().value(s("iden")),
             info.json.value(s("iden")));
    QCOMPARE(
        m_client->post(s("/subscriptions"), QJsonObject{{s("channel_tag"), s("weather-bulletin")}})
            .status,
        400);
    QCOMPARE(
        m_client->del(s("/subscriptions/") + subscription.json.value(s("iden")).toString()).status,
        200);
    QCOMPARE(
        m_client->post(s("/subscriptions"), QJsonObject{{s("channel_tag"), s("weather-bulletin")}})
            .status,
        200);

    for (const char *collection : {"grants", "channels", "subscriptions", "pushes"})
        QCOMPARE(m_client->get(s("/") + s(collection)).status, 200);
}

void TestSim::pushTargets_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "phone", "friend", "me", "channel" name a fixture value
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("member"); // member the push must carry, with "expected"
    QTest::addColumn<QString>("expected");

    QTest::newRow("device") << s("device_iden") << s("phone") << 200 << s("target_device_iden")
                            << s("phone");
    QTest::newRow("friend by e-mail")
        << s("email") << s("friend") << 200 << s("receiver_email_normalized") << s("friend");
    QTest::newRow("own e-mail") << s("email") << s("me") << 200 << s("receiver_iden")
                                << s("ujpah72o0sjAoRtnM0jc");
    QTest::newRow("owned channel")
        << s("channel_tag") << s("channel") << 200 << s("channel_iden") << s("channel-iden");
    QTest::newRow("no target") << QString() << QString() << 200 << s("receiver_iden")
                               << s("ujpah72o0sjAoRtnM0jc");
    QTest::newRow("unknown device")
        << s("device_iden") << s("nope") << 404 << QString() << QString();
    QTest::newRow("unknown channel")
        << s("channel_tag") << s("nope") << 404 << QString() << QString();
    QTest::newRow("channel owned by others")
        << s("channel_tag") << s("rail-status") << 400 << QString() << QString();
    QTest::newRow("not an address") << s("email") << s("nobody") << 400 << QString() << QString();
}

void TestSim::pushTargets()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, status);
    QFETCH(QString, member);
    QFETCH(QString, expected);
    const QString channelIden =
        m_sim->account()->channelByTag(m_channel).value(s("iden")).toString();
    const auto resolve = [&](const QString &name) {
        if (name == s("phone"))
            return m_phone;
        if (name == s("friend"))
            return m_friend;
        if (name == s("me"))
            return s("Camille.Durand@example.com");
        if (name == s("channel"))
            return m_channel;
        if (name == s("channel-iden"))
            return channelIden;
        return name;
    };

    const QStringList types{s("note"), s("link"), s("address"), s("list"), s("file")};
    for (const QString &type : types) {
        QJsonObject body{{s("type"), type},
                         {s("title"), s("Crème brûlée")},
                         {s("body"), s("Miam")},
                         {s("source_device_iden"), m_laptop}};
        if (type == s("link"))
            body.insert(s("url"), s("https://example.org/a?b=c"));
        if (type == s("address"))
            body.insert(s("address"), s("Pariser Platz, Berlin"));
        if (type == s("list"))
            body.insert(s("items"),
                        QJsonArray{QJsonObject{{s("text"), s("œufs")}, {s("checked"), false}}});
        if (type == s("file")) {
            body.insert(s("file_name"), s("a.txt"));
            body.insert(s("file_type"), s("text/plain"));
            body.insert(s("file_url"), s("https://files.example/a.txt"));
        }
        if (!key.isEmpty())
            body.insert(key, resolve(value));

        const SimTestReply reply = m_client->post(s("/pushes"), body);
        QCOMPARE(reply.status, status);
        if (status != 200) {
            QVERIFY(!reply.errorMessage().isEmpty());
            continue;
        }
        const QJsonObject push = reply.json;
        QCOMPARE(push.value(member).toString(), resolve(expected));
        QCOMPARE(push.value(s("type")).toString(), type);
        QCOMPARE(push.value(s("active")), QJsonValue(true));
        QCOMPARE(push.value(s("dismissed")), QJsonValue(false));
        QVERIFY(!push.value(s("iden")).toString().isEmpty());
        QCOMPARE(push.value(s("created")), push.value(s("modified")));
        QCOMPARE(push.value(s("owner_iden")).toString(), s("ujpah72o0sjAoRtnM0jc"));
        QCOMPARE(push.value(s("sender_iden")).toString(), s("ujpah72o0sjAoRtnM0jc"));
        QCOMPARE(push.value(s("sender_email")).toString(), s("camille.durand@example.com"));
        QCOMPARE(push.value(s("sender_name")).toString(), s("Camille Durand"));
        QCOMPARE(push.value(s("source_device_iden")).toString(), m_laptop);
        QCOMPARE(push.value(s("title")).toString(), s("Crème brûlée"));
        QCOMPARE(m_sim->account()
                     ->collection(SimAccount::Pushes)
                     .value(push.value(s("iden")).toString()),
                 push);
    }
}

void TestSim::pushUpdates()
{
    const SimTestReply list = m_client->post(
        s("/pushes"), QJsonObject{{s("type"), s("list")},
                                  {s("title"), s("Courses")},
                                  {s("items"), QJsonArray{QJsonObject{{s("text"), s("pain")},
                                                                      {s("checked"), false}}}}});
    const QString iden = list.json.value(s("iden")).toString();
    const QString path = s("/pushes/") + iden;

    SimTestReply reply = m_client->send("POST", path, "{\"dismissed\": true}");
    QCOMPARE(reply.json.value(s("dismissed")), QJsonValue(true));
    QVERIFY(reply.json.value(s("modified")).toDouble() > list.json.value(s("modified")).toDouble());
    reply = m_client->send("POST", path, "{\"dismissed\": false}");
    QCOMPARE(reply.json.value(s("dismissed")), QJsonValue(false));

    const QJsonArray items{QJsonObject{{s("text"), s("pain")}, {s("checked"), true}},
                           QJsonObject{{s("text"), s("café")}, {s("checked"), false}}};
    reply = m_client->post(path, QJsonObject{{s("items"), items}});
    QCOMPARE(reply.json.value(s("items")).toArray(), items);
    QCOMPARE(reply.json.value(s("title")).toString(), s("Courses"));

    QCOMPARE(m_client->send("POST", path, "{\"dismissed\": \"yes\"}").status, 400);
    QCOMPARE(m_client->send("POST", path, "{\"items\": [\"pain\"]}").status, 400);
    // A new list may name its items by their texts alone.
    const SimTestReply texts = m_client->send(
        "POST", s("/pushes"), "{\"type\": \"list\", \"items\": [\"pain\", \"café\"]}");
    QCOMPARE(texts.json.value(s("items")).toArray(),
             QJsonArray({QJsonObject{{s("text"), s("pain")}, {s("checked"), false}},
                         QJsonObject{{s("text"), s("café")}, {s("checked"), false}}}));
    QCOMPARE(m_client->send("POST", path, "{}").status, 400);
    QCOMPARE(m_client->del(path).status, 200);
    QCOMPARE(m_client->send("POST", path, "{\"dismissed\": true}").status, 404);
}

void TestSim::ephemeralsAndPhonebook()
{
    const QJsonObject clip{{s("type"), s("push")},
                           {s("targets"), QJsonArray{s("stream"), s("android"), s("ios")}},
                           {s("push"), QJsonObject{{s("type"), s("clip")}, {s("body"), s("hé")}}}};
    const SimTestReply reply = m_client->post(s("/ephemerals"), clip);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json, QJsonObject());
    QCOMPARE(m_sim->account()->ephemerals(), QJsonArray{clip});
    QCOMPARE(m_client->post(s("/ephemerals"), QJsonObject{{s("type"), s("push")}}).status, 400);

    const SimTestReply book = m_client->get(s("/permanents/phonebook_") + m_phone);
    QCOMPARE(book.status, 200);
    const QJsonArray entries = book.json.value(s("phonebook")).toArray();
    QVERIFY(!entries.isEmpty());
    for (const QJsonValue &e : entries) {
        for (const char *key : {"name", "phone", "phone_type"})
            QVERIFY(!e.toObject().value(s(key)).toString().isEmpty());
    }
    QCOMPARE(m_client->get(s("/permanents/phonebook_") + m_phone).json, book.json);
    QCOMPARE(m_client->get(s("/permanents/phonebook_") + m_laptop).status, 404);
    QCOMPARE(m_client->get(s("/permanents/phonebook_nope")).status, 404);

    // A text message sent through the phone is a reply ephemeral; the control route lists the
    // sent ones apart from everything else relayed.
    const QJsonObject sms{{s("type"), s("messaging_extension_reply")},
                          {s("package_name"), s("com.orvendel.android")},
                          {s("target_device_iden"), m_phone},
                          {s("source_user_iden"), s("ujpah72o0sjAoRtnM0jc")},
                          {s("message"), s("À ce soir")},
                          {s("source_device_iden"), m_laptop},
                          {s("conversation_iden"), s("+33 6 12 34 56 78")}};
    QCOMPARE(m_client
                 ->post(s("/ephemerals"),
                        QJsonObject{{s("type"), s("push")},
                                    {s("targets"), QJsonArray{s("stream"), s("android"), s("ios")}},
                                    {s("push"), sms}})
                 .status,
             200);
    SimTestClient control(m_sim->webUrl(), QString());
    const SimTestReply sent = control.get(s("/_sim/ephemerals?type=messaging_extension_reply"));
    QCOMPARE(sent.json.value(s("ephemerals")).toArray(), QJsonArray{sms});
    QCOMPARE(control.get(s("/_sim/ephemerals")).json.value(s("ephemerals")).toArray().size(), 2);
}

void TestSim::channelInfo_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name"); // expected "name", or the error message

    QTest::newRow("owned") << s("durand-family") << 200 << s("Famille");
    QTest::newRow("subscribed") << s("rail-status") << 200 << s("Rail status");
    QTest::newRow("public catalogue") << s("cafe-creme") << 200 << s("Café crème");
    QTest::newRow("unknown") << s("no-such-channel") << 404 << s("Channel not found");
    QTest::newRow("case matters") << s("Rail-Status") << 404 << s("Channel not found");
    QTest::newRow("empty") << QString() << 400 << s("Missing required parameter \"tag\"");
}

void TestSim::channelInfo()
{
    QFETCH(QString, tag);
    QFETCH(int, status);
    QFETCH(QString, name);
    const SimTestReply reply =
        m_client->get(s("/channel-info?tag=") + QString::fromLatin1(QUrl::toPercentEncoding(tag)));
    QCOMPARE(reply.status, status);
    if (status != 200) {
        QCOMPARE(reply.json.keys(), QStringList{s("error")});
        QCOMPARE(reply.errorMessage(), name);
        return;
    }
    QCOMPARE(reply.json.value(s("tag")).toString(), tag);
    QCOMPARE(reply.json.value(s("name")).toString(), name);
    QVERIFY(!reply.json.value(s("iden")).toString().isEmpty());
}

void TestSim::demoAccountHoldsEveryKind()
{
    useDemoAccount();
    QSet<QString> kinds; // push type, and the MIME type for files
    bool someTicked = false;
    bool someOpen = false;
    for (const QJsonValue &v : listAll(*m_client, "pushes")) {
        const QJsonObject push = v.toObject();
        if (!push.value(s("active")).toBool() || push.value(s("dismissed")).toBool())
            continue;
        const QString type = push.value(s("type")).toString();
        kinds << (type == s("file") ? push.value(s("file_type")).toString() : type);
        if (type == s("list") && push.value(s("title")).toString() == s("Courses du week-end")) {
            for (const QJsonValue &item : push.value(s("items")).toArray()) {
                someTicked = someTicked || item.toObject().value(s("checked")).toBool();
                someOpen = someOpen || !item.toObject().value(s("checked")).toBool();
            }
        }
    }
    const QStringList expected{
        s("note"),       s("link"),      s("address"),         s("list"),
        s("image/jpeg"), s("image/png"), s("application/pdf"), s("text/plain"),
        s("audio/wav")};
    for (const QString &kind : expected)
        QVERIFY2(kinds.contains(kind), qPrintable(kind));
    QVERIFY(someTicked && someOpen);

    // Its phone sends text messages and has a phone book of named numbers, with the cases a
    // sort by name has to place: accented and lower-case first letters.
    QString phone;
    for (const QJsonValue &v : listAll(*m_client, "devices")) {
        const QJsonObject device = v.toObject();
        if (device.value(s("kind")).toString() == s("android") &&
            device.value(s("has_sms")).toBool())
            phone = device.value(s("iden")).toString();
    }
    QVERIFY(!phone.isEmpty());
    const SimTestReply book = m_client->get(s("/permanents/phonebook_") + phone);
    QCOMPARE(book.status, 200);
    const QJsonArray entries = book.json.value(s("phonebook")).toArray();
    QVERIFY(entries.size() >= 5);
    QStringList names;
    for (const QJsonValue &e : entries) {
        names << e.toObject().value(s("name")).toString();
        QVERIFY(QRegularExpression(s("^\\+[0-9 ]{8,}$"))
                    .match(e.toObject().value(s("phone")).toString())
                    .hasMatch());
        QVERIFY(!e.toObject().value(s("phone_type")).toString().isEmpty());
    }
    QVERIFY2(names.contains(s("Élodie Fabre")), qPrintable(names.join(s(", "))));
    QVERIFY(names.contains(s("mamie")));
}

void TestSim::demoFilesAreServed_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("check"); // "image", "pdf", "text" or "wav"

    QTest::newRow("photo") << s("Marché du samedi.jpg") << s("image");
    QTest::newRow("screenshot") << s("Capture d'écran 2024-05-17.png") << s("image");
    QTest::newRow("PDF") << s("Billet de train.pdf") << s("pdf");
    QTest::newRow("text") << s("Liste d'invités.txt") << s("text");
    QTest::newRow("voice memo") << s("Mémo vocal.wav") << s("wav");
}

void TestSim::demoFilesAreServed()
{
    QFETCH(QString, fileName);
    QFETCH(QString, check);
    useDemoAccount();
    QJsonObject push;
    for (const QJsonValue &v : listAll(*m_client, "pushes")) {
        if (v.toObject().value(s("file_name")).toString() == fileName)
            push = v.toObject();
    }
    QVERIFY(!push.isEmpty());

    SimTestClient download{QString(), QString()};
    download.setAuthorization(QByteArray());
    const QString fileUrl = push.value(s("file_url")).toString();
    QVERIFY2(fileUrl.startsWith(m_sim->webUrl() + s("/")), qPrintable(fileUrl));
    const SimTestReply file = download.get(fileUrl);
    QCOMPARE(file.status, 200);
    const QString fileType = push.value(s("file_type")).toString();
    QCOMPARE(QString::fromLatin1(file.contentType).section(QLatin1Char(';'), 0, 0), fileType);
    QCOMPARE(file.contentLength, QByteArray::number(file.body.size()));
    QVERIFY(!file.body.isEmpty());

    if (check == s("image")) {
        const QImage image =
            QImage::fromData(file.body, fileType.section(QLatin1Char('/'), 1).toUpper().toLatin1());
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(push.value(s("image_width")).toInt(),
                                     push.value(s("image_height")).toInt()));
        const SimTestReply picture = download.get(push.value(s("image_url")).toString());
        QCOMPARE(picture.status, 200);
        QVERIFY(!QImage::fromData(picture.body).isNull());
    } else if (check == s("pdf")) {
        const QString problem = pdfProblem(file.body);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else if (check == s("wav")) {
        const QString problem = wavProblem(file.body);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(file.body);
        QVERIFY(!utf8.hasError());
        QVERIFY(text.contains(QRegularExpression(s("[éèêœæ]"))));
    }
}

void TestSim::accountsNameOnlyServedAddresses_data()
{
    QTest::addColumn<bool>("demo");
    QTest::newRow("demo") << true;
    QTest::newRow("generated") << false;
}

void TestSim::accountsNameOnlyServedAddresses()
{
    QFETCH(bool, demo);
    if (demo) {
        useDemoAccount();
    } else {
        SimAccountGenerator::Options options;
        options.randomState = 11;
        options.pushes = 400;
        options.friends = 8;
        options.grants = 4;
        options.subscriptions = 5;
        options.channels = 2;
        QVERIFY(m_sim->loadAccount(SimAccountGenerator::generate(options)));
        m_client = std::make_unique<SimTestClient>(m_sim->apiUrl(), m_sim->accessToken());
    }
    const QUrl own(m_sim->webUrl());

    // Addresses that the client fetches by itself must all be served here and answer.
    QSet<QString> fetched;
    int links = 0;
    const std::function<void(const QJsonObject &, const QString &)> visit =
        [&](const QJsonObject &object, const QString &where) {
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (it.value().isObject())
                    visit(it.value().toObject(), where);
                if (!it.key().endsWith(s("url")))
                    continue;
                const QUrl url(it.value().toString());
                const bool served = url.scheme() == own.scheme() && url.host() == own.host() &&
                                    url.port() == own.port();
                if (it.key() == s("url") || it.key() == s("website_url")) {
                    // The user's own web links, opened only on request, on reserved domains.
                    QVERIFY2(served || url.host().endsWith(s("example.org")) ||
                                 url.host().endsWith(s("orvendel.example")) ||
                                 url.host().endsWith(s(".example.com")),
                             qPrintable(where + s(": ") + url.toString()));
                    ++links;
                    continue;
                }
                QVERIFY2(served, qPrintable(where + s(" ") + it.key() + s(": ") + url.toString()));
                fetched << it.value().toString();
            }
        };
    for (const char *collection : {"pushes", "contacts", "grants", "subscriptions", "channels"}) {
        for (const QJsonValue &v : listAll(*m_client, collection)) {
            visit(v.toObject(), s(collection));
            if (QTest::currentTestFailed())
                return;
        }
    }
    QVERIFY(links > 0);
    QVERIFY(fetched.size() > 20);

    SimTestClient download{QString(), QString()};
    download.setAuthorization(QByteArray());
    for (const QString &url : std::as_const(fetched)) {
        const SimTestReply reply = download.get(url);
        QVERIFY2(reply.status == 200 && !reply.body.isEmpty(), qPrintable(url));
    }
}

void TestSim::staticMap_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("status");
    QTest::addColumn<QSize>("size"); // of the picture

    const QByteArray place = "Nyhavn%2017%2C%201051%20K%C3%B8benhavn";
    const QByteArray clientQuery = "?center=" + place +
                                   "&zoom=16&size=600x300&maptype=roadmap&markers=color:green%7C" +
                                   place + "&sensor=false&scale=2";
    QTest::newRow("as the client asks")
        << "/maps/static/maps/api/staticmap" + clientQuery << 200 << QSize(1200, 600);
    QTest::newRow("at the host's root")
        << "/maps/api/staticmap" + clientQuery << 200 << QSize(1200, 600);
    QTest::newRow("scale 1 by default")
        << QByteArray("/maps/static/maps/api/staticmap?center=x&size=320x200&markers=color:green")
        << 200 << QSize(320, 200);
    QTest::newRow("size not a number")
        << QByteArray("/maps/static/maps/api/staticmap?center=x&size=axb") << 400 << QSize();
    QTest::newRow("empty side") << QByteArray("/maps/static/maps/api/staticmap?center=x&size=0x100")
                                << 400 << QSize();
    QTest::newRow("scale out of range")
        << QByteArray("/maps/static/maps/api/staticmap?center=x&size=600x300&scale=9") << 400
        << QSize();
    QTest::newRow("too large once scaled")
        << QByteArray("/maps/static/maps/api/staticmap?center=x&size=1500x300&scale=2") << 400
        << QSize();
}

void TestSim::staticMap()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(QSize, size);
    QVERIFY(m_sim->staticMapUrl().startsWith(m_sim->webUrl()));

    const RawReply reply = rawGet(m_sim->port(), target);
    QCOMPARE(reply.status, status);
    // The request log holds the target exactly as sent, also through the control route.
    QCOMPARE(m_sim->requests().size(), 1);
    QCOMPARE(m_sim->requests().constFirst().target, target);
    SimTestClient control(m_sim->webUrl(), QString());
    QCOMPARE(control.get(s("/_sim/requests"))
                 .json.value(s("requests"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(s("target"))
                 .toString()
                 .toLatin1(),
             target);
    if (status != 200)
        return;

    QVERIFY(reply.head.contains("\r\nContent-Type: image/png\r\n"));
    QVERIFY(reply.head.contains("\r\nContent-Length: " + QByteArray::number(reply.body.size())));
    const QImage picture = QImage::fromData(reply.body, "PNG");
    QCOMPARE(picture.size(), size);
    // The green marker sits in the middle.
    const QColor middle = picture.pixelColor(size.width() / 2, size.height() / 2);
    QVERIFY2(middle.green() > middle.red() + 60 && middle.green() > middle.blue() + 60,
             qPrintable(middle.name()));
}

void TestSim::mapSearchPage()
{
    SimTestClient browser(m_sim->mapSearchUrl(), QString());
    browser.setAuthorization(QByteArray());
    const SimTestReply page = browser.get(s("?q=Nyhavn%2017%2C%20K%C3%B8benhavn%20%3Cb%3E"));
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("text/html"));
    const QString html = QString::fromUtf8(page.body);
    QVERIFY(html.startsWith(s("<!DOCTYPE html>")));
    QVERIFY2(html.contains(s("<h1>Nyhavn 17, København &lt;b&gt;</h1>")), qPrintable(html));
    QVERIFY(!html.contains(s("<b>")));

    // Without an address the page offers a search field; a trailing "/" is the same page.
    const SimTestReply empty = browser.get(s("/"));
    QCOMPARE(empty.status, 200);
    QVERIFY(empty.body.contains("<input name=\"q\""));
}

void TestSim::percentEncodedPathsAndQueries()
{
    m_sim->account()->add(SimAccount::Channels,
                          QJsonObject{{s("tag"), s("a b&c=d")}, {s("name"), s("Odd tag")}});
    const SimTestReply info = m_client->get(s("/channel-info?tag=a%20b%26c%3Dd"));
    QCOMPARE(info.status, 200);
    QCOMPARE(info.json.value(s("name")).toString(), s("Odd tag"));

    m_sim->account()->add(SimAccount::Devices,
                          QJsonObject{{s("iden"), s("odd/iden é")}, {s("nickname"), s("Odd")}});
    QCOMPARE(m_client->post(s("/devices/odd%2Fiden%20%C3%A9"), QJsonObject{{s("nickname"), s("x")}})
                 .json.value(s("nickname")),
             QJsonValue(s("x")));
    QCOMPARE(m_client->del(s("/devices/odd%2Fiden%20%C3%A9")).status, 200);
}

void TestSim::badInputGetsEnvelopes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    QTest::newRow("malformed JSON")
        << QByteArray("POST") << s("/pushes") << QByteArray("{\"type\": \"note\",") << 400;
    QTest::newRow("empty body") << QByteArray("POST") << s("/devices") << QByteArray() << 400;
    QTest::newRow("array body") << QByteArray("POST") << s("/contacts") << QByteArray("[]") << 400;
    QTest::newRow("missing member")
        << QByteArray("POST") << s("/contacts") << QByteArray("{\"name\": \"x\"}") << 400;
    QTest::newRow("wrong type") << QByteArray("POST") << s("/devices")
                                << QByteArray("{\"nickname\": 5}") << 400;
    QTest::newRow("wrong type in push") << QByteArray("POST") << s("/pushes")
                                        << QByteArray("{\"type\": \"note\", \"title\": []}") << 400;
    QTest::newRow("unknown push type")
        << QByteArray("POST") << s("/pushes") << QByteArray("{\"type\": \"clip\"}") << 400;
    QTest::newRow("link without url")
        << QByteArray("POST") << s("/pushes") << QByteArray("{\"type\": \"link\"}") << 400;
    QTest::newRow("two targets") << QByteArray("POST") << s("/pushes")
                                 << QByteArray("{\"type\": \"note\", \"email\": \"a@b.c\", "
                                               "\"channel_tag\": \"x\"}")
                                 << 400;
    QTest::newRow("unknown device")
        << QByteArray("DELETE") << s("/devices/nope") << QByteArray() << 404;
    QTest::newRow("unknown push") << QByteArray("POST") << s("/pushes/nope")
                                  << QByteArray("{\"dismissed\": true}") << 404;
    QTest::newRow("unknown channel tag")
        << QByteArray("GET") << s("/channel-info?tag=nope") << QByteArray() << 404;
    QTest::newRow("missing tag") << QByteArray("GET") << s("/channel-info") << QByteArray() << 400;
    QTest::newRow("unknown subscription channel")
        << QByteArray("POST") << s("/subscriptions") << QByteArray("{\"channel_tag\": \"nope\"}")
        << 404;
    QTest::newRow("unknown path") << QByteArray("GET") << s("/nothing/here") << QByteArray() << 404;
    QTest::newRow("wrong method") << QByteArray("PUT") << s("/pushes") << QByteArray("{}") << 405;
    QTest::newRow("bad cursor") << QByteArray("GET") << s("/pushes?cursor=%21%21") << QByteArray()
                                << 400;
    QTest::newRow("bad limit") << QByteArray("GET") << s("/pushes?limit=-3") << QByteArray() << 400;
    QTest::newRow("bad time") << QByteArray("GET") << s("/pushes?modified_after=soon")
                              << QByteArray() << 400;
    QTest::newRow("huge body") << QByteArray("POST") << s("/pushes")
                               << QByteArray(17 * 1024 * 1024, ' ') << 413;
}

void TestSim::badInputGetsEnvelopes()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    const int pushes = m_sim->account()->collection(SimAccount::Pushes).size();

    const SimTestReply reply = m_client->send(method, path, body);
    QVERIFY(reply.finished);
    QCOMPARE(reply.status, status);
    QVERIFY2(!reply.errorMessage().isEmpty(), reply.body.left(200).constData());
    QVERIFY(reply.json.value(s("error")).toObject().value(s("type")).isString());
    QCOMPARE(m_sim->account()->collection(SimAccount::Pushes).size(), pushes);

    // The service goes on answering.
    QCOMPARE(m_client->get(s("/users/me")).status, 200);
}

void TestSim::faultKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");      // expected HTTP status; 0: no answer
    QTest::addColumn<bool>("json");       // the body parses as a JSON object
    QTest::addColumn<bool>("carriedOut"); // the push was created anyway

    QTest::newRow("delay") << int(SimFault::Kind::Delay) << 200 << true << true;
    QTest::newRow("error status") << int(SimFault::Kind::Status) << 503 << true << false;
    QTest::newRow("HTML page") << int(SimFault::Kind::Html) << 502 << false << false;
    QTest::newRow("empty body") << int(SimFault::Kind::Empty) << 200 << false << false;
    QTest::newRow("closed mid-reply") << int(SimFault::Kind::CloseMidReply) << 200 << false << true;
    QTest::newRow("huge body") << int(SimFault::Kind::HugeBody) << 200 << true << false;
    QTest::newRow("dropped") << int(SimFault::Kind::Drop) << 0 << false << false;
    QTest::newRow("canned body") << int(SimFault::Kind::Body) << 200 << false << false;
    // A 303 to the user information: the client follows it with a GET.
    QTest::newRow("redirect") << int(SimFault::Kind::Redirect) << 200 << true << false;
    // Filler past the announced length: the client stops at the length.
    QTest::newRow("endless body") << int(SimFault::Kind::Endless) << 200 << false << false;
}

void TestSim::faultKinds()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(bool, json);
    QFETCH(bool, carriedOut);

    SimFault fault = SimFault::make(SimFault::Kind(kind), "POST", s("/v2/pushes"));
    fault.status = kind == int(SimFault::Kind::Status) ? 503 : fault.status;
    fault.message = s("Try later");
    fault.delayMs = 50;
    fault.size = 3 * 1024 * 1024;
    fault.body = "[]";
    if (fault.kind == SimFault::Kind::Redirect) {
        fault.status = 303;
        fault.body = (m_sim->apiUrl() + s("/users/me")).toUtf8();
    }
    // Every matching request: the client resends once when a kept-alive connection closes
    // without an answer.
    fault.count = -1;
    m_sim->injectFault(fault);

    const int pushes = m_sim->account()->collection(SimAccount::Pushes).size();
    const SimTestReply reply =
        m_client->post(s("/pushes"), QJsonObject{{s("type"), s("note")}, {s("body"), s("x")}});
    QVERIFY(reply.finished);
    QCOMPARE(reply.status, status);
    QCOMPARE(!reply.json.isEmpty(), json);
    QCOMPARE(m_sim->account()->collection(SimAccount::Pushes).size(),
             pushes + (carriedOut ? 1 : 0));
    switch (SimFault::Kind(kind)) {
    case SimFault::Kind::Status:
        QCOMPARE(reply.errorMessage(), s("Try later"));
        break;
    case SimFault::Kind::Html:
        QVERIFY(reply.contentType.startsWith("text/html"));
        QVERIFY(reply.body.startsWith("<!DOCTYPE html>"));
        break;
    case SimFault::Kind::Empty:
        QVERIFY(reply.body.isEmpty());
        break;
    case SimFault::Kind::CloseMidReply:
        QCOMPARE(reply.error, QNetworkReply::RemoteHostClosedError);
        break;
    case SimFault::Kind::HugeBody:
        QVERIFY(reply.body.size() >= 3 * 1024 * 1024 - 16);
        break;
    case SimFault::Kind::Drop:
        QVERIFY(reply.error != QNetworkReply::NoError);
        break;
    case SimFault::Kind::Body:
        QCOMPARE(reply.body, QByteArray("[]"));
        break;
    case SimFault::Kind::Delay:
        QCOMPARE(reply.json.value(s("body")).toString(), s("x"));
        break;
    case SimFault::Kind::Redirect:
        QCOMPARE(reply.json.value(s("iden")).toString(), s("ujpah72o0sjAoRtnM0jc"));
        break;
    case SimFault::Kind::Endless:
        QCOMPARE(reply.body, QByteArray(3 * 1024 * 1024, 'e'));
        break;
    case SimFault::Kind::Trickle: // never ends by itself: the downloader's stall tests use it
        break;
    }

    m_sim->clearFaults();
    const SimTestReply next =
        m_client->post(s("/pushes"), QJsonObject{{s("type"), s("note")}, {s("body"), s("y")}});
    QCOMPARE(next.status, 200);
    QCOMPARE(next.json.value(s("body")).toString(), s("y"));
}

void TestSim::delayedReplyOvertakenByAnother()
{
    m_sim->injectFault(SimFault::delay("GET", s("/users/me"), 400));
    QNetworkReply *slow = m_client->start("GET", s("/users/me"));
    QSignalSpy slowDone(slow, &QNetworkReply::finished);
    const SimTestReply quick = m_client->get(s("/devices"));
    QCOMPARE(quick.status, 200);
    QCOMPARE(slowDone.count(), 0);
    const SimTestReply late = SimTestClient::collect(slow);
    QCOMPARE(late.status, 200);
    QCOMPARE(late.json.value(s("iden")).toString(), s("ujpah72o0sjAoRtnM0jc"));

    // A delay longer than the client waits ends in the client's time-out.
    m_sim->injectFault(SimFault::delay("GET", s("/users/me"), 5000));
    m_client->setTransferTimeout(200);
    QCOMPARE(m_client->get(s("/users/me")).error, QNetworkReply::OperationCanceledError);
}

void TestSim::faultSkipCountAndMatching()
{
    SimFault fault = SimFault::error("GET", s("/users/me"), 500);
    fault.skip = 1;
    fault.count = 2;
    m_sim->injectFault(fault);
    QList<int> statuses;
    for (int i = 0; i < 4; ++i) {
        statuses << m_client->get(s("/users/me")).status;
        QCOMPARE(m_client->get(s("/devices")).status, 200); // other paths untouched
        QCOMPARE(m_client->post(s("/users/me"), QJsonObject()).status, 405); // other methods
    }
    QCOMPARE(statuses, (QList<int>{200, 500, 500, 200}));
    QVERIFY(m_sim->faults().isEmpty());

    SimFault always = SimFault::error(QByteArray(), s("/pushes"), 429);
    always.count = -1;
    const int id = m_sim->injectFault(always);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_client->get(s("/pushes?limit=1")).status, 429);
    m_sim->removeFault(id);
    QCOMPARE(m_client->get(s("/pushes?limit=1")).status, 200);
}

void TestSim::requestLogKeepsWhatWasSent()
{
    QSignalSpy received(m_sim.get(), &OrvendelSim::requestReceived);
    m_client->send("POST", s("/devices/") + m_laptop + s("?x=%C3%A9"), "{\"nickname\":\"é\"}");
    QCOMPARE(received.count(), 1);
    QCOMPARE(m_sim->requests().size(), 1);
    const SimHttpRequest &r = m_sim->requests().constFirst();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, (QByteArray("/v2/devices/") + m_laptop.toLatin1() + "?x=%C3%A9"));
    QCOMPARE(r.queryValue(s("x")), s("é"));
    QCOMPARE(r.header("accept"), QByteArray("application/json"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.header("User-Agent"), QByteArray("Lumrik for Orvendel"));
    QCOMPARE(r.header("Authorization"), SimTestClient::clientAuthorization(m_sim->accessToken()));
    QCOMPARE(r.body, QByteArray("{\"nickname\":\"é\"}"));
    QCOMPARE(m_sim->requestLog().matching("POST", s("/devices/")).size(), 1);
    QCOMPARE(m_sim->requestLog().matching("GET", s("/devices/")).size(), 0);
    m_sim->clearRequests();
    QVERIFY(m_sim->requests().isEmpty());
}

void TestSim::pushesAsFriendDeviceAndChannel()
{
    const QJsonObject note{{s("type"), s("note")}, {s("title"), s("Coucou")}};
    const QJsonObject fromFriend = m_sim->createPushAs(s("Amelie@Example.org"), note);
    QCOMPARE(fromFriend.value(s("sender_email_normalized")).toString(), m_friend);
    QCOMPARE(fromFriend.value(s("sender_name")).toString(), s("Amélie"));
    QCOMPARE(fromFriend.value(s("receiver_iden")).toString(), s("ujpah72o0sjAoRtnM0jc"));
    QCOMPARE(fromFriend.value(s("owner_iden")).toString(), s("ujpah72o0sjAoRtnM0jc"));
    QVERIFY(fromFriend.value(s("sender_iden")).toString() != s("ujpah72o0sjAoRtnM0jc"));

    QJsonObject toLaptop = note;
    toLaptop.insert(s("device_iden"), m_laptop);
    const QJsonObject fromPhone = m_sim->createPushAs(m_phone, toLaptop);
    QCOMPARE(fromPhone.value(s("source_device_iden")).toString(), m_phone);
    QCOMPARE(fromPhone.value(s("target_device_iden")).toString(), m_laptop);
    QCOMPARE(fromPhone.value(s("sender_iden")).toString(), s("ujpah72o0sjAoRtnM0jc"));

    const QJsonObject fromChannel = m_sim->createPushAs(s("rail-status"), note);
    QCOMPARE(fromChannel.value(s("channel_iden")).toString(), s("chan1"));

    QVERIFY(m_sim->createPushAs(s("stranger@example.org"), note).contains(s("error")));
    QVERIFY(
        m_sim->createPushAs(m_friend, QJsonObject{{s("type"), s("bogus")}}).contains(s("error")));

    // They show in the account's listing, newest first.
    const QJsonArray pushes = listed(m_client->get(s("/pushes?limit=3")), "pushes");
    QCOMPARE(pushes.size(), 3);
    QCOMPARE(pushes.at(0).toObject().value(s("iden")), fromChannel.value(s("iden")));
    QCOMPARE(pushes.at(2).toObject().value(s("iden")), fromFriend.value(s("iden")));
}

void TestSim::controlRoutes()
{
    SimTestClient control(m_sim->webUrl(), QString());
    control.setAuthorization(QByteArray());

    SimTestReply reply = control.post(s("/_sim/faults"), QJsonObject{{s("kind"), s("status")},
                                                                     {s("path"), s("/users/me")},
                                                                     {s("status"), 418},
                                                                     {s("message"), s("Teapot")}});
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.json.value(s("id")).toInt() > 0);
    QCOMPARE(control.post(s("/_sim/faults"), QJsonObject{{s("kind"), s("meteor")}}).status, 400);
    QCOMPARE(m_client->get(s("/users/me")).errorMessage(), s("Teapot"));

    reply = control.post(
        s("/_sim/pushes"),
        QJsonObject{{s("sender"), m_friend},
                    {s("push"), QJsonObject{{s("type"), s("note")}, {s("body"), s("Salut")}}}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json.value(s("sender_email")).toString(), m_friend);
    QCOMPARE(control
                 .post(s("/_sim/pushes"),
                       QJsonObject{{s("sender"), s("x@y.z")}, {s("push"), QJsonObject()}})
                 .status,
             404);

    // The log holds the REST request, not the control traffic.
    reply = control.get(s("/_sim/requests"));
    const QJsonArray requests = reply.json.value(s("requests")).toArray();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).toObject().value(s("target")).toString(), s("/v2/users/me"));

    const QString token =
        control.post(s("/_sim/tokens"), QJsonObject()).json.value(s("access_token")).toString();
    QVERIFY(m_sim->account()->isValidToken(token));
    QCOMPARE(control.get(s("/_sim/account")).json.value(s("pushes")).toArray().size(), 1);

    m_sim->injectFault(SimFault::error("GET", s("/devices"), 500));
    QCOMPARE(control.post(s("/_sim/reset"), QJsonObject()).status, 200);
    QCOMPARE(m_sim->account()->collection(SimAccount::Pushes).size(), 0);
    QCOMPARE(m_sim->account()->collection(SimAccount::Devices).size(), 0);
    QVERIFY(m_sim->faults().isEmpty());
    QVERIFY(m_sim->requests().isEmpty());
    QCOMPARE(m_client->get(s("/devices")).status, 200);
}

void TestSim::streamAnnouncesChanges()
{
    QWebSocket socket;
    QSignalSpy connected(&socket, &QWebSocket::connected);
    QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
    socket.open(QUrl(m_sim->streamUrl() + s("/websocket/") + m_sim->accessToken()));
    QVERIFY(connected.wait(5000));
    QTRY_COMPARE(m_sim->stream()->connectionCount(), 1);

    m_client->post(s("/pushes"), QJsonObject{{s("type"), s("note")}});
    QTRY_COMPARE(messages.count(), 1);
    QCOMPARE(QJsonDocument::fromJson(messages.at(0).at(0).toString().toUtf8()).object(),
             (QJsonObject{{s("type"), s("tickle")}, {s("subtype"), s("push")}}));

    m_client->post(s("/ephemerals"), QJsonObject{{s("type"), s("push")},
                                                 {s("push"), QJsonObject{{s("type"), s("clip")}}}});
    QTRY_COMPARE(messages.count(), 2);
    const QJsonObject relayed =
        QJsonDocument::fromJson(messages.at(1).at(0).toString().toUtf8()).object();
    QCOMPARE(relayed.value(s("type")).toString(), s("push"));
    QCOMPARE(relayed.value(s("push")).toObject().value(s("type")).toString(), s("clip"));

    QWebSocket stranger;
    QSignalSpy strangerGone(&stranger, &QWebSocket::disconnected);
    stranger.open(QUrl(m_sim->streamUrl() + s("/websocket/o.nope")));
    QVERIFY(strangerGone.wait(5000));
    QCOMPARE(m_sim->stream()->connectionCount(), 1);
}

void TestSim::accountFilesAndGenerator()
{
    SimAccountGenerator::Options options;
    options.randomState = 42;
    options.pushes = 400;
    options.devices = 12;
    options.friends = 10;
    options.grants = 5;
    options.subscriptions = 6;
    options.channels = 3;
    options.now = 1800000000;
    const QJsonObject account = SimAccountGenerator::generate(options);
    QCOMPARE(SimAccountGenerator::generate(options), account);
    options.randomState = 43;
    QVERIFY(SimAccountGenerator::generate(options) != account);

    const QStringList counts{s("pushes:400"), s("devices:12"),      s("contacts:10"),
                             s("grants:5"),   s("subscriptions:6"), s("channels:3")};
    for (const QString &c : counts) {
        const QStringList parts = c.split(QLatin1Char(':'));
        QCOMPARE(account.value(parts.at(0)).toArray().size(), parts.at(1).toInt());
    }
    QSet<QString> types;
    QSet<QString> idens;
    bool accented = false;
    for (const QJsonValue &v : account.value(s("pushes")).toArray()) {
        const QJsonObject push = v.toObject();
        idens << push.value(s("iden")).toString();
        QVERIFY(push.value(s("modified")).toDouble() < options.now);
        if (!push.value(s("active")).toBool())
            continue;
        types << push.value(s("type")).toString();
        accented =
            accented || push.value(s("body")).toString().contains(QRegularExpression(s("[éèüøñ]")));
    }
    QCOMPARE(idens.size(), 400);
    QCOMPARE(types, (QSet<QString>{s("note"), s("link"), s("address"), s("list"), s("file")}));
    QVERIFY(accented);
    bool sms = false;
    for (const QJsonValue &v : SimAccountGenerator::demoAccount().value(s("devices")).toArray())
        sms = sms || (v.toObject().value(s("has_sms")).toBool() &&
                      v.toObject().value(s("kind")).toString() == s("android"));
    QVERIFY(sms);

    // A written account file is served as it stands.
    QTemporaryDir dir;
    const QString path = dir.filePath(s("account.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(account).toJson());
    file.close();
    QVERIFY(m_sim->loadAccountFile(path));
    QCOMPARE(m_sim->account()->toJson().value(s("devices")).toArray().size(), 12);
    m_client = std::make_unique<SimTestClient>(m_sim->apiUrl(),
                                               account.value(s("access_token")).toString());
    QCOMPARE(listed(m_client->get(s("/pushes")), "pushes").size(), 400);
    // Changes come after everything in the file, even when its times lie ahead of the clock.
    double newest = 0;
    for (const QJsonValue &v : account.value(s("pushes")).toArray())
        newest = qMax(newest, v.toObject().value(s("modified")).toDouble());
    const SimTestReply created = m_client->post(s("/pushes"), QJsonObject{{s("type"), s("note")}});
    QVERIFY(created.json.value(s("modified")).toDouble() > newest);

    QString error;
    QVERIFY(!m_sim->loadAccount(QJsonObject{{s("user"), QJsonObject()}}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!m_sim->loadAccountFile(dir.filePath(s("missing.json")), &error));
    // A failed load leaves the account as it was.
    QCOMPARE(m_client->get(s("/users/me")).status, 200);
}

void TestSim::generatorProfiles_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("counts"); // pushes, devices, friends, grants, subs, channels

    const QList<int> defaults{300, 4, 3, 1, 1, 1};
    QTest::newRow("pushes and devices") << s("20:2") << true << QList<int>{20, 2, 3, 1, 1, 1};
    QTest::newRow("every count") << s("5:0:7:2:3:4") << true << QList<int>{5, 0, 7, 2, 3, 4};
    QTest::newRow("one count") << s("20") << false << defaults;
    QTest::newRow("a seventh field") << s("1:2:3:4:5:6:7") << false << defaults;
    QTest::newRow("not a number") << s("x:2") << false << defaults;
    QTest::newRow("negative") << s("-1:2") << false << defaults;
    QTest::newRow("empty field") << s("1::3") << false << defaults;
}

void TestSim::generatorProfiles()
{
    QFETCH(QString, profile);
    QFETCH(bool, ok);
    QFETCH(QList<int>, counts);
    SimAccountGenerator::Options options;
    options.pushes = 300;
    options.devices = 4;
    options.friends = 3;
    QCOMPARE(SimAccountGenerator::parseProfile(profile, &options), ok);
    if (!ok)
        return;
    QCOMPARE((QList<int>{options.pushes, options.devices, options.friends, options.grants,
                         options.subscriptions, options.channels}),
             counts);
}

void TestSim::executablePrintsEnvironment()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(s("account.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    SimAccountGenerator::Options options;
    options.pushes = 20;
    QJsonObject account = SimAccountGenerator::generate(options);
    account.insert(s("access_token"), s("o.ExecutableTestToken"));
    file.write(QJsonDocument(account).toJson());
    file.close();

    QProcess process;
    process.start(s(ORVENDEL_SIM_EXECUTABLE), {s("--port"), s("0"), s("--account"), path});
    QVERIFY(process.waitForStarted());
    QStringList lines;
    while (lines.size() < 6) {
        if (!process.canReadLine())
            QVERIFY(QSignalSpy(&process, &QProcess::readyReadStandardOutput).wait(10000));
        while (process.canReadLine())
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    QCOMPARE(lines.size(), 6);
    const QStringList names{s("LUMRIK_API_URL"),        s("LUMRIK_WEB_URL"),
                            s("LUMRIK_STREAM_URL"),     s("LUMRIK_CLIENT_ID"),
                            s("LUMRIK_MAP_SEARCH_URL"), s("LUMRIK_STATIC_MAP_URL")};
    QHash<QString, QString> env;
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(lines.at(i).startsWith(names.at(i) + QLatin1Char('=')), qPrintable(lines.at(i)));
        env.insert(names.at(i), lines.at(i).section(QLatin1Char('='), 1));
    }
    QVERIFY(QRegularExpression(s("^http://127\\.0\\.0\\.1:\\d+/v2$"))
                .match(env.value(names.at(0)))
                .hasMatch());
    QVERIFY(QRegularExpression(s("^ws://127\\.0\\.0\\.1:\\d+$"))
                .match(env.value(names.at(2)))
                .hasMatch());
    QVERIFY(QRegularExpression(s("^[A-Za-z0-9]{32}$")).match(env.value(names.at(3))).hasMatch());

    SimTestClient client(env.value(names.at(0)), s("o.ExecutableTestToken"));
    client.setAuthorization("Basic " + QByteArray("o.ExecutableTestToken:").toBase64());
    QCOMPARE(client.get(s("/users/me")).status, 200);
    QCOMPARE(listed(client.get(s("/pushes?limit=100")), "pushes").size(), 20);

    process.kill();
    process.waitForFinished();
}

void TestSim::executableGeneratesByRandomState()
{
    QTemporaryDir dir;
    const auto write = [&dir](const QString &name, const QStringList &state) {
        QProcess process;
        const QString path = dir.filePath(name);
        process.start(s(ORVENDEL_SIM_EXECUTABLE),
                      QStringList{s("--generate"), s("30:3:2"), s("--write-account"), path} +
                          state);
        process.waitForFinished(20000);
        QFile file(path);
        const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return std::make_pair(process.exitCode(), QJsonDocument::fromJson(written).object());
    };
    const auto first = write(s("a.json"), {s("--random-state"), s("5")});
    const auto again = write(s("b.json"), {s("--random-state"), s("5")});
    const auto other = write(s("c.json"), {s("--random-state"), s("6")});
    QCOMPARE(first.first, 0);
    QCOMPARE(first.second.value(s("pushes")).toArray().size(), 30);
    QCOMPARE(first.second.value(s("contacts")).toArray().size(), 2);
    // Times follow the clock; everything else follows the random state.
    const auto idens = [](const QJsonObject &account) {
        QStringList list;
        for (const QJsonValue &v : account.value(s("pushes")).toArray())
            list << v.toObject().value(s("iden")).toString();
        return list;
    };
    QCOMPARE(idens(again.second), idens(first.second));
    QVERIFY(idens(other.second) != idens(first.second));
    QCOMPARE(write(s("d.json"), {s("--random-state"), s("many")}).first, 2);
}

QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
