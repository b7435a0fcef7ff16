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

using namespace Qt::StringLiterals;

namespace {

QString sixDecimals(double time)
{
    return QString::asprintf("%f", time);
}

QJsonArray listed(const SimTestReply &reply, const char *collection)
{
    return reply.json.value(QString::fromUtf8(collection)).toArray();
}

// Every object of a collection, page after page.
QJsonArray listAll(SimTestClient &client, const char *collection)
{
    QJsonArray all;
    QString cursor;
    for (int page = 0; page < 100; ++page) {
        const SimTestReply reply = client.get(
            u"/"_s + QString::fromUtf8(collection) + u"?limit=500"_s +
            (cursor.isEmpty()
                 ? QString()
                 : u"&cursor="_s + QString::fromLatin1(QUrl::toPercentEncoding(cursor))));
        for (const QJsonValue &v : listed(reply, collection))
            all.append(v);
        cursor = reply.json.value(u"cursor"_s).toString();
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
        return u"no PDF header or end marker"_s;
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    const qsizetype xref = pdf.mid(start + 10).split('\n').value(0).toLongLong();
    if (start < 0 || pdf.mid(xref, 5) != "xref\n")
        return u"startxref does not point at the cross-reference table"_s;
    const QList<QByteArray> lines = pdf.mid(xref).split('\n');
    const int count = lines.value(1).split(' ').value(1).toInt();
    if (count < 2)
        return u"no objects"_s;
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = lines.value(2 + i);
        if (entry.size() != 19) // 20 bytes with the line end
            return QStringLiteral("entry %1 is not 20 bytes long").arg(i);
        if (!pdf.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj"))
            return QStringLiteral("entry %1 does not point at its object").arg(i);
    }
    const QRegularExpressionMatch stream =
        QRegularExpression(u"/Length (\\d+) >>\nstream\n"_s).match(QString::fromLatin1(pdf));
    if (!stream.hasMatch())
        return u"no content stream"_s;
    const qsizetype data = stream.capturedEnd();
    if (pdf.mid(data + stream.captured(1).toLongLong(), 9) != "endstream")
        return u"the content stream's length is wrong"_s;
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
        return u"not a RIFF WAVE file with fmt and data"_s;
    if (u32(4) != quint32(wav.size() - 8) || u32(40) != quint32(wav.size() - 44))
        return u"the chunk sizes do not add up"_s;
    if (u16(20) != 1 || u16(34) != 16 || u32(28) != u32(24) * u16(22) * 2)
        return u"not 16-bit PCM"_s;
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
                  ->add(SimAccount::Devices, QJsonObject{{u"nickname"_s, u"Pixel"_s},
                                                         {u"kind"_s, u"android"_s},
                                                         {u"has_sms"_s, true}})
                  .value(u"iden"_s)
                  .toString();
    m_laptop = addDevice(u"Laptop"_s).value(u"iden"_s).toString();
    m_friend = u"amelie@example.org"_s;
    account->add(SimAccount::Contacts, QJsonObject{{u"name"_s, u"Amélie"_s},
                                                   {u"email"_s, m_friend},
                                                   {u"email_normalized"_s, m_friend}});
    m_channel = u"durand-family"_s;
    account->add(SimAccount::Channels,
                 QJsonObject{{u"tag"_s, m_channel}, {u"name"_s, u"Famille"_s}});
    account->add(SimAccount::Subscriptions,
                 QJsonObject{{u"channel"_s, QJsonObject{{u"iden"_s, u"chan1"_s},
                                                        {u"tag"_s, u"rail-status"_s},
                                                        {u"name"_s, u"Rail status"_s}}}});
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
                                 QJsonObject{{u"nickname"_s, nickname}, {u"kind"_s, u"stream"_s}});
}

void TestSim::authorization_data()
{
    QTest::addColumn<QByteArray>("credentials"); // Base64-encoded after "Basic ", unless raw
    QTest::addColumn<bool>("raw");
    QTest::addColumn<int>("status");
    const QByteArray token =
        SimAccountGenerator::minimalAccount().value(u"access_token"_s).toString().toUtf8();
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
        const SimTestReply reply = m_client->get(QString::fromUtf8(path));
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
    QCOMPARE(m_client->get(u"/users/me"_s).status, 200);
}

void TestSim::pagesOfAHundred()
{
    QSet<QString> added{m_phone, m_laptop};
    for (int i = 0; i < 248; ++i)
        added << addDevice(QStringLiteral("Device %1").arg(i)).value(u"iden"_s).toString();

    QSet<QString> seen;
    QList<int> sizes;
    QString cursor;
    do {
        const QString path =
            u"/devices?limit=100"_s +
            (cursor.isEmpty()
                 ? QString()
                 : u"&cursor="_s + QString::fromLatin1(QUrl::toPercentEncoding(cursor))) +
            u"&modified_after=0.000000"_s;
        const SimTestReply reply = m_client->get(path);
        QCOMPARE(reply.status, 200);
        const QJsonArray devices = listed(reply, "devices");
        sizes << int(devices.size());
        for (const QJsonValue &d : devices)
            seen << d.toObject().value(u"iden"_s).toString();
        cursor = reply.json.value(u"cursor"_s).toString();
        QCOMPARE(reply.json.contains(u"cursor"_s), !cursor.isEmpty());
    } while (!cursor.isEmpty() && sizes.size() < 10);
    QCOMPARE(sizes, (QList<int>{100, 100, 50}));
    QCOMPARE(seen, added);

    // Without a limit a page holds up to 500; a larger limit is cut to 500.
    QCOMPARE(listed(m_client->get(u"/devices"_s), "devices").size(), 250);
    for (int i = 0; i < 300; ++i)
        addDevice(QStringLiteral("More %1").arg(i));
    const SimTestReply big = m_client->get(u"/devices?limit=9999"_s);
    QCOMPARE(listed(big, "devices").size(), 500);
    QVERIFY(big.json.contains(u"cursor"_s));
}

void TestSim::modifiedAfterIsStrict()
{
    const QJsonObject a = addDevice(u"A"_s);
    const QJsonObject b = addDevice(u"B"_s);
    const QJsonObject c = addDevice(u"C"_s);
    const double ma = a.value(u"modified"_s).toDouble();
    const double mb = b.value(u"modified"_s).toDouble();
    QVERIFY(ma < mb);
    QVERIFY(mb < c.value(u"modified"_s).toDouble());

    // The time written with six decimals, as the client writes it, names b exactly.
    const SimTestReply reply =
        m_client->get(u"/devices?limit=100&modified_after="_s + sixDecimals(mb));
    const QJsonArray devices = listed(reply, "devices");
    QCOMPARE(devices.size(), 1);
    QCOMPARE(devices.at(0).toObject().value(u"iden"_s), c.value(u"iden"_s));
    QCOMPARE(
        listed(m_client->get(u"/devices?modified_after="_s + sixDecimals(ma)), "devices").size(),
        2);

    // Changes in quick succession still get distinct, increasing times.
    double last = c.value(u"modified"_s).toDouble();
    for (int i = 0; i < 50; ++i) {
        const SimTestReply r = m_client->post(u"/devices/"_s + b.value(u"iden"_s).toString(),
                                              QJsonObject{{u"nickname"_s, QString::number(i)}});
        const double modified = r.json.value(u"modified"_s).toDouble();
        QVERIFY(modified > last);
        last = modified;
    }
}

void TestSim::deletedObjectsStayListedInactive()
{
    const SimTestReply created = m_client->post(
        u"/contacts"_s, QJsonObject{{u"name"_s, u"Jörg"_s}, {u"email"_s, u"Joerg@Example.de"_s}});
    QCOMPARE(created.status, 200);
    const QString iden = created.json.value(u"iden"_s).toString();
    const double createdAt = created.json.value(u"modified"_s).toDouble();

    const SimTestReply deleted = m_client->del(u"/contacts/"_s + iden);
    QCOMPARE(deleted.status, 200);
    QCOMPARE(deleted.json, QJsonObject());

    const QJsonArray contacts =
        listed(m_client->get(u"/contacts?modified_after="_s + sixDecimals(createdAt)), "contacts");
    QCOMPARE(contacts.size(), 1);
    const QJsonObject stub = contacts.at(0).toObject();
    QCOMPARE(stub.value(u"iden"_s).toString(), iden);
    QCOMPARE(stub.value(u"active"_s), QJsonValue(false));
    QVERIFY(stub.value(u"modified"_s).toDouble() > createdAt);
    QVERIFY(!stub.contains(u"name"_s));

    // A deleted object is gone for every operation.
    QCOMPARE(m_client->del(u"/contacts/"_s + iden).status, 404);
    QCOMPARE(m_client->post(u"/contacts/"_s + iden, QJsonObject{{u"name"_s, u"x"_s}}).status, 404);
}

void TestSim::deviceContactAndSubscriptionOperations()
{
    const SimTestReply device =
        m_client->post(u"/devices"_s, QJsonObject{{u"nickname"_s, u"Desk"_s},
                                                  {u"type"_s, u"stream"_s},
                                                  {u"fingerprint"_s, u"{\"mac\":\"aa\"}"_s},
                                                  {u"manufacturer"_s, u"Dell"_s},
                                                  {u"model"_s, u"XPS"_s}});
    QCOMPARE(device.status, 200);
    for (const char *key : {"nickname", "type", "fingerprint", "manufacturer", "model"})
        QVERIFY2(device.json.value(QString::fromUtf8(key)).isString(), key);
    QCOMPARE(device.json.value(u"active"_s), QJsonValue(true));
    QCOMPARE(device.json.value(u"pushable"_s), QJsonValue(true));
    const QString iden = device.json.value(u"iden"_s).toString();
    QVERIFY(!iden.isEmpty());

    const SimTestReply renamed =
        m_client->post(u"/devices/"_s + iden, QJsonObject{{u"nickname"_s, u"Bureau"_s}});
    QCOMPARE(renamed.json.value(u"nickname"_s).toString(), u"Bureau"_s);
    QCOMPARE(renamed.json.value(u"model"_s).toString(), u"XPS"_s);
    QCOMPARE(m_sim->account()->collection(SimAccount::Devices).value(iden).value(u"nickname"_s),
             QJsonValue(u"Bureau"_s));

    const SimTestReply contact = m_client->post(
        u"/contacts"_s, QJsonObject{{u"name"_s, u"Zoë"_s}, {u"email"_s, u" Zoe@Example.ES "_s}});
    QCOMPARE(contact.json.value(u"email_normalized"_s).toString(), u"zoe@example.es"_s);
    QCOMPARE(m_client
                 ->post(u"/contacts"_s,
                        QJsonObject{{u"name"_s, u"Z"_s}, {u"email"_s, u"zoe@example.es"_s}})
                 .status,
             400);
    const SimTestReply contactRenamed =
        m_client->post(u"/contacts/"_s + contact.json.value(u"iden"_s).toString(),
                       QJsonObject{{u"name"_s, u"Zoë M."_s}});
    QCOMPARE(contactRenamed.json.value(u"name"_s).toString(), u"Zoë M."_s);

    const SimTestReply info = m_client->get(u"/channel-info?tag=weather-bulletin"_s);
    QCOMPARE(info.status, 200);
    QCOMPARE(info.json.value(u"tag"_s).toString(), u"weather-bulletin"_s);
    QVERIFY(!info.json.value(u"name"_s).toString().isEmpty());

    const SimTestReply subscription =
        m_client->post(u"/subscriptions"_s, QJsonObject{{u"channel_tag"_s, u"weather-bulletin"_s}});
    QCOMPARE(subscription.status, 200);
    QCOMPARE(subscription.json.value(u"channel"_s).toObject().value(u"iden"_s),
             info.json.value(u"iden"_s));
    QCOMPARE(
        m_client->post(u"/subscriptions"_s, QJsonObject{{u"channel_tag"_s, u"weather-bulletin"_s}})
            .status,
        400);
    QCOMPARE(
        m_client->del(u"/subscriptions/"_s + subscription.json.value(u"iden"_s).toString()).status,
        200);
    QCOMPARE(
        m_client->post(u"/subscriptions"_s, QJsonObject{{u"channel_tag"_s, u"weather-bulletin"_s}})
            .status,
        200);

    for (const char *collection : {"grants", "channels", "subscriptions", "pushes"})
        QCOMPARE(m_client->get(u"/"_s + QString::fromUtf8(collection)).status, 200);
}

void TestSim::pushTargets_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // "phone", "friend", "me", "channel" name a fixture value
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("member"); // member the push must carry, with "expected"
    QTest::addColumn<QString>("expected");

    QTest::newRow("device") << u"device_iden"_s << u"phone"_s << 200 << u"target_device_iden"_s
                            << u"phone"_s;
    QTest::newRow("friend by e-mail")
        << u"email"_s << u"friend"_s << 200 << u"receiver_email_normalized"_s << u"friend"_s;
    QTest::newRow("own e-mail") << u"email"_s << u"me"_s << 200 << u"receiver_iden"_s
                                << u"ujpah72o0sjAoRtnM0jc"_s;
    QTest::newRow("owned channel")
        << u"channel_tag"_s << u"channel"_s << 200 << u"channel_iden"_s << u"channel-iden"_s;
    QTest::newRow("no target") << QString() << QString() << 200 << u"receiver_iden"_s
                               << u"ujpah72o0sjAoRtnM0jc"_s;
    QTest::newRow("unknown device")
        << u"device_iden"_s << u"nope"_s << 404 << QString() << QString();
    QTest::newRow("unknown channel")
        << u"channel_tag"_s << u"nope"_s << 404 << QString() << QString();
    QTest::newRow("channel owned by others")
        << u"channel_tag"_s << u"rail-status"_s << 400 << QString() << QString();
    QTest::newRow("not an address") << u"email"_s << u"nobody"_s << 400 << QString() << QString();
}

void TestSim::pushTargets()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, status);
    QFETCH(QString, member);
    QFETCH(QString, expected);
    const QString channelIden =
        m_sim->account()->channelByTag(m_channel).value(u"iden"_s).toString();
    const auto resolve = [&](const QString &name) {
        if (name == u"phone"_s)
            return m_phone;
        if (name == u"friend"_s)
            return m_friend;
        if (name == u"me"_s)
            return u"Camille.Durand@example.com"_s;
        if (name == u"channel"_s)
            return m_channel;
        if (name == u"channel-iden"_s)
            return channelIden;
        return name;
    };

    const QStringList types{u"note"_s, u"link"_s, u"address"_s, u"list"_s, u"file"_s};
    for (const QString &type : types) {
        QJsonObject body{{u"type"_s, type},
                         {u"title"_s, u"Crème brûlée"_s},
                         {u"body"_s, u"Miam"_s},
                         {u"source_device_iden"_s, m_laptop}};
        if (type == u"link"_s)
            body.insert(u"url"_s, u"https://example.org/a?b=c"_s);
        if (type == u"address"_s)
            body.insert(u"address"_s, u"Pariser Platz, Berlin"_s);
        if (type == u"list"_s)
            body.insert(u"items"_s,
                        QJsonArray{QJsonObject{{u"text"_s, u"œufs"_s}, {u"checked"_s, false}}});
        if (type == u"file"_s) {
            body.insert(u"file_name"_s, u"a.txt"_s);
            body.insert(u"file_type"_s, u"text/plain"_s);
            body.insert(u"file_url"_s, u"https://files.example/a.txt"_s);
        }
        if (!key.isEmpty())
            body.insert(key, resolve(value));

        const SimTestReply reply = m_client->post(u"/pushes"_s, body);
        QCOMPARE(reply.status, status);
        if (status != 200) {
            QVERIFY(!reply.errorMessage().isEmpty());
            continue;
        }
        const QJsonObject push = reply.json;
        QCOMPARE(push.value(member).toString(), resolve(expected));
        QCOMPARE(push.value(u"type"_s).toString(), type);
        QCOMPARE(push.value(u"active"_s), QJsonValue(true));
        QCOMPARE(push.value(u"dismissed"_s), QJsonValue(false));
        QVERIFY(!push.value(u"iden"_s).toString().isEmpty());
        QCOMPARE(push.value(u"created"_s), push.value(u"modified"_s));
        QCOMPARE(push.value(u"owner_iden"_s).toString(), u"ujpah72o0sjAoRtnM0jc"_s);
        QCOMPARE(push.value(u"sender_iden"_s).toString(), u"ujpah72o0sjAoRtnM0jc"_s);
        QCOMPARE(push.value(u"sender_email"_s).toString(), u"camille.durand@example.com"_s);
        QCOMPARE(push.value(u"sender_name"_s).toString(), u"Camille Durand"_s);
        QCOMPARE(push.value(u"source_device_iden"_s).toString(), m_laptop);
        QCOMPARE(push.value(u"title"_s).toString(), u"Crème brûlée"_s);
        QCOMPARE(m_sim->account()
                     ->collection(SimAccount::Pushes)
                     .value(push.value(u"iden"_s).toString()),
                 push);
    }
}

void TestSim::pushUpdates()
{
    const SimTestReply list = m_client->post(
        u"/pushes"_s, QJsonObject{{u"type"_s, u"list"_s},
                                  {u"title"_s, u"Courses"_s},
                                  {u"items"_s, QJsonArray{QJsonObject{{u"text"_s, u"pain"_s},
                                                                      {u"checked"_s, false}}}}});
    const QString iden = list.json.value(u"iden"_s).toString();
    const QString path = u"/pushes/"_s + iden;

    SimTestReply reply = m_client->send("POST", path, "{\"dismissed\": true}");
    QCOMPARE(reply.json.value(u"dismissed"_s), QJsonValue(true));
    QVERIFY(reply.json.value(u"modified"_s).toDouble() > list.json.value(u"modified"_s).toDouble());
    reply = m_client->send("POST", path, "{\"dismissed\": false}");
    QCOMPARE(reply.json.value(u"dismissed"_s), QJsonValue(false));

    const QJsonArray items{QJsonObject{{u"text"_s, u"pain"_s}, {u"checked"_s, true}},
                           QJsonObject{{u"text"_s, u"café"_s}, {u"checked"_s, false}}};
    reply = m_client->post(path, QJsonObject{{u"items"_s, items}});
    QCOMPARE(reply.json.value(u"items"_s).toArray(), items);
    QCOMPARE(reply.json.value(u"title"_s).toString(), u"Courses"_s);

    QCOMPARE(m_client->send("POST", path, "{\"dismissed\": \"yes\"}").status, 400);
    QCOMPARE(m_client->send("POST", path, "{\"items\": [\"pain\"]}").status, 400);
    // A new list may name its items by their texts alone.
    const SimTestReply texts = m_client->send(
        "POST", u"/pushes"_s, "{\"type\": \"list\", \"items\": [\"pain\", \"café\"]}");
    QCOMPARE(texts.json.value(u"items"_s).toArray(),
             QJsonArray({QJsonObject{{u"text"_s, u"pain"_s}, {u"checked"_s, false}},
                         QJsonObject{{u"text"_s, u"café"_s}, {u"checked"_s, false}}}));
    QCOMPARE(m_client->send("POST", path, "{}").status, 400);
    QCOMPARE(m_client->del(path).status, 200);
    QCOMPARE(m_client->send("POST", path, "{\"dismissed\": true}").status, 404);
}

void TestSim::ephemeralsAndPhonebook()
{
    const QJsonObject clip{{u"type"_s, u"push"_s},
                           {u"targets"_s, QJsonArray{u"stream"_s, u"android"_s, u"ios"_s}},
                           {u"push"_s, QJsonObject{{u"type"_s, u"clip"_s}, {u"body"_s, u"hé"_s}}}};
    const SimTestReply reply = m_client->post(u"/ephemerals"_s, clip);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json, QJsonObject());
    QCOMPARE(m_sim->account()->ephemerals(), QJsonArray{clip});
    QCOMPARE(m_client->post(u"/ephemerals"_s, QJsonObject{{u"type"_s, u"push"_s}}).status, 400);

    const SimTestReply book = m_client->get(u"/permanents/phonebook_"_s + m_phone);
    QCOMPARE(book.status, 200);
    const QJsonArray entries = book.json.value(u"phonebook"_s).toArray();
    QVERIFY(!entries.isEmpty());
    for (const QJsonValue &e : entries) {
        for (const char *key : {"name", "phone", "phone_type"})
            QVERIFY(!e.toObject().value(QString::fromUtf8(key)).toString().isEmpty());
    }
    QCOMPARE(m_client->get(u"/permanents/phonebook_"_s + m_phone).json, book.json);
    QCOMPARE(m_client->get(u"/permanents/phonebook_"_s + m_laptop).status, 404);
    QCOMPARE(m_client->get(u"/permanents/phonebook_nope"_s).status, 404);

    // A text message sent through the phone is a reply ephemeral; the control route lists the
    // sent ones apart from everything else relayed.
    const QJsonObject sms{{u"type"_s, u"messaging_extension_reply"_s},
                          {u"package_name"_s, u"com.orvendel.android"_s},
                          {u"target_device_iden"_s, m_phone},
                          {u"source_user_iden"_s, u"ujpah72o0sjAoRtnM0jc"_s},
                          {u"message"_s, u"À ce soir"_s},
                          {u"source_device_iden"_s, m_laptop},
                          {u"conversation_iden"_s, u"+33 6 12 34 56 78"_s}};
    QCOMPARE(m_client
                 ->post(u"/ephemerals"_s,
                        QJsonObject{{u"type"_s, u"push"_s},
                                    {u"targets"_s, QJsonArray{u"stream"_s, u"android"_s, u"ios"_s}},
                                    {u"push"_s, sms}})
                 .status,
             200);
    SimTestClient control(m_sim->webUrl(), QString());
    const SimTestReply sent = control.get(u"/_sim/ephemerals?type=messaging_extension_reply"_s);
    QCOMPARE(sent.json.value(u"ephemerals"_s).toArray(), QJsonArray{sms});
    QCOMPARE(control.get(u"/_sim/ephemerals"_s).json.value(u"ephemerals"_s).toArray().size(), 2);
}

void TestSim::channelInfo_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("name"); // expected "name", or the error message

    QTest::newRow("owned") << u"durand-family"_s << 200 << u"Famille"_s;
    QTest::newRow("subscribed") << u"rail-status"_s << 200 << u"Rail status"_s;
    QTest::newRow("public catalogue") << u"cafe-creme"_s << 200 << u"Café crème"_s;
    QTest::newRow("unknown") << u"no-such-channel"_s << 404 << u"Channel not found"_s;
    QTest::newRow("case matters") << u"Rail-Status"_s << 404 << u"Channel not found"_s;
    QTest::newRow("empty") << QString() << 400 << u"Missing required parameter \"tag\""_s;
}

void TestSim::channelInfo()
{
    QFETCH(QString, tag);
    QFETCH(int, status);
    QFETCH(QString, name);
    const SimTestReply reply =
        m_client->get(u"/channel-info?tag="_s + QString::fromLatin1(QUrl::toPercentEncoding(tag)));
    QCOMPARE(reply.status, status);
    if (status != 200) {
        QCOMPARE(reply.json.keys(), QStringList{u"error"_s});
        QCOMPARE(reply.errorMessage(), name);
        return;
    }
    QCOMPARE(reply.json.value(u"tag"_s).toString(), tag);
    QCOMPARE(reply.json.value(u"name"_s).toString(), name);
    QVERIFY(!reply.json.value(u"iden"_s).toString().isEmpty());
}

void TestSim::demoAccountHoldsEveryKind()
{
    useDemoAccount();
    QSet<QString> kinds; // push type, and the MIME type for files
    bool someTicked = false;
    bool someOpen = false;
    for (const QJsonValue &v : listAll(*m_client, "pushes")) {
        const QJsonObject push = v.toObject();
        if (!push.value(u"active"_s).toBool() || push.value(u"dismissed"_s).toBool())
            continue;
        const QString type = push.value(u"type"_s).toString();
        kinds << (type == u"file"_s ? push.value(u"file_type"_s).toString() : type);
        if (type == u"list"_s && push.value(u"title"_s).toString() == u"Courses du week-end"_s) {
            for (const QJsonValue &item : push.value(u"items"_s).toArray()) {
                someTicked = someTicked || item.toObject().value(u"checked"_s).toBool();
                someOpen = someOpen || !item.toObject().value(u"checked"_s).toBool();
            }
        }
    }
    const QStringList expected{
        u"note"_s,       u"link"_s,      u"address"_s,         u"list"_s,
        u"image/jpeg"_s, u"image/png"_s, u"application/pdf"_s, u"text/plain"_s,
        u"audio/wav"_s};
    for (const QString &kind : expected)
        QVERIFY2(kinds.contains(kind), qPrintable(kind));
    QVERIFY(someTicked && someOpen);

    // Its phone sends text messages and has a phone book of named numbers, with the cases a
    // sort by name has to place: accented and lower-case first letters.
    QString phone;
    for (const QJsonValue &v : listAll(*m_client, "devices")) {
        const QJsonObject device = v.toObject();
        if (device.value(u"kind"_s).toString() == u"android"_s &&
            device.value(u"has_sms"_s).toBool())
            phone = device.value(u"iden"_s).toString();
    }
    QVERIFY(!phone.isEmpty());
    const SimTestReply book = m_client->get(u"/permanents/phonebook_"_s + phone);
    QCOMPARE(book.status, 200);
    const QJsonArray entries = book.json.value(u"phonebook"_s).toArray();
    QVERIFY(entries.size() >= 5);
    QStringList names;
    for (const QJsonValue &e : entries) {
        names << e.toObject().value(u"name"_s).toString();
        QVERIFY(QRegularExpression(u"^\\+[0-9 ]{8,}$"_s)
                    .match(e.toObject().value(u"phone"_s).toString())
                    .hasMatch());
        QVERIFY(!e.toObject().value(u"phone_type"_s).toString().isEmpty());
    }
    QVERIFY2(names.contains(u"Élodie Fabre"_s), qPrintable(names.join(u", "_s)));
    QVERIFY(names.contains(u"mamie"_s));
}

void TestSim::demoFilesAreServed_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("check"); // "image", "pdf", "text" or "wav"

    QTest::newRow("photo") << u"Marché du samedi.jpg"_s << u"image"_s;
    QTest::newRow("screenshot") << u"Capture d'écran 2024-05-17.png"_s << u"image"_s;
    QTest::newRow("PDF") << u"Billet de train.pdf"_s << u"pdf"_s;
    QTest::newRow("text") << u"Liste d'invités.txt"_s << u"text"_s;
    QTest::newRow("voice memo") << u"Mémo vocal.wav"_s << u"wav"_s;
}

void TestSim::demoFilesAreServed()
{
    QFETCH(QString, fileName);
    QFETCH(QString, check);
    useDemoAccount();
    QJsonObject push;
    for (const QJsonValue &v : listAll(*m_client, "pushes")) {
        if (v.toObject().value(u"file_name"_s).toString() == fileName)
            push = v.toObject();
    }
    QVERIFY(!push.isEmpty());

    SimTestClient download{QString(), QString()};
    download.setAuthorization(QByteArray());
    const QString fileUrl = push.value(u"file_url"_s).toString();
    QVERIFY2(fileUrl.startsWith(m_sim->webUrl() + u"/"_s), qPrintable(fileUrl));
    const SimTestReply file = download.get(fileUrl);
    QCOMPARE(file.status, 200);
    const QString fileType = push.value(u"file_type"_s).toString();
    QCOMPARE(QString::fromLatin1(file.contentType).section(QLatin1Char(';'), 0, 0), fileType);
    QCOMPARE(file.contentLength, QByteArray::number(file.body.size()));
    QVERIFY(!file.body.isEmpty());

    if (check == u"image"_s) {
        const QImage image =
            QImage::fromData(file.body, fileType.section(QLatin1Char('/'), 1).toUpper().toLatin1());
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), QSize(push.value(u"image_width"_s).toInt(),
                                     push.value(u"image_height"_s).toInt()));
        const SimTestReply picture = download.get(push.value(u"image_url"_s).toString());
        QCOMPARE(picture.status, 200);
        QVERIFY(!QImage::fromData(picture.body).isNull());
    } else if (check == u"pdf"_s) {
        const QString problem = pdfProblem(file.body);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else if (check == u"wav"_s) {
        const QString problem = wavProblem(file.body);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(file.body);
        QVERIFY(!utf8.hasError());
        QVERIFY(text.contains(QRegularExpression(u"[éèêœæ]"_s)));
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
                if (!it.key().endsWith(u"url"_s))
                    continue;
                const QUrl url(it.value().toString());
                const bool served = url.scheme() == own.scheme() && url.host() == own.host() &&
                                    url.port() == own.port();
                if (it.key() == u"url"_s || it.key() == u"website_url"_s) {
                    // The user's own web links, opened only on request, on reserved domains.
                    QVERIFY2(served || url.host().endsWith(u"example.org"_s) ||
                                 url.host().endsWith(u"orvendel.example"_s) ||
                                 url.host().endsWith(u".example.com"_s),
                             qPrintable(where + u": "_s + url.toString()));
                    ++links;
                    continue;
                }
                QVERIFY2(served, qPrintable(where + u" "_s + it.key() + u": "_s + url.toString()));
                fetched << it.value().toString();
            }
        };
    for (const char *collection : {"pushes", "contacts", "grants", "subscriptions", "channels"}) {
        for (const QJsonValue &v : listAll(*m_client, collection)) {
            visit(v.toObject(), QString::fromUtf8(collection));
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
    QCOMPARE(control.get(u"/_sim/requests"_s)
                 .json.value(u"requests"_s)
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(u"target"_s)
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
    const SimTestReply page = browser.get(u"?q=Nyhavn%2017%2C%20K%C3%B8benhavn%20%3Cb%3E"_s);
    QCOMPARE(page.status, 200);
    QVERIFY(page.contentType.startsWith("text/html"));
    const QString html = QString::fromUtf8(page.body);
    QVERIFY(html.startsWith(u"<!DOCTYPE html>"_s));
    QVERIFY2(html.contains(u"<h1>Nyhavn 17, København &lt;b&gt;</h1>"_s), qPrintable(html));
    QVERIFY(!html.contains(u"<b>"_s));

    // Without an address the page offers a search field; a trailing "/" is the same page.
    const SimTestReply empty = browser.get(u"/"_s);
    QCOMPARE(empty.status, 200);
    QVERIFY(empty.body.contains("<input name=\"q\""));
}

void TestSim::percentEncodedPathsAndQueries()
{
    m_sim->account()->add(SimAccount::Channels,
                          QJsonObject{{u"tag"_s, u"a b&c=d"_s}, {u"name"_s, u"Odd tag"_s}});
    const SimTestReply info = m_client->get(u"/channel-info?tag=a%20b%26c%3Dd"_s);
    QCOMPARE(info.status, 200);
    QCOMPARE(info.json.value(u"name"_s).toString(), u"Odd tag"_s);

    m_sim->account()->add(SimAccount::Devices,
                          QJsonObject{{u"iden"_s, u"odd/iden é"_s}, {u"nickname"_s, u"Odd"_s}});
    QCOMPARE(m_client->post(u"/devices/odd%2Fiden%20%C3%A9"_s, QJsonObject{{u"nickname"_s, u"x"_s}})
                 .json.value(u"nickname"_s),
             QJsonValue(u"x"_s));
    QCOMPARE(m_client->del(u"/devices/odd%2Fiden%20%C3%A9"_s).status, 200);
}

void TestSim::badInputGetsEnvelopes_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");

    QTest::newRow("malformed JSON")
        << QByteArray("POST") << u"/pushes"_s << QByteArray("{\"type\": \"note\",") << 400;
    QTest::newRow("empty body") << QByteArray("POST") << u"/devices"_s << QByteArray() << 400;
    QTest::newRow("array body") << QByteArray("POST") << u"/contacts"_s << QByteArray("[]") << 400;
    QTest::newRow("missing member")
        << QByteArray("POST") << u"/contacts"_s << QByteArray("{\"name\": \"x\"}") << 400;
    QTest::newRow("wrong type") << QByteArray("POST") << u"/devices"_s
                                << QByteArray("{\"nickname\": 5}") << 400;
    QTest::newRow("wrong type in push") << QByteArray("POST") << u"/pushes"_s
                                        << QByteArray("{\"type\": \"note\", \"title\": []}") << 400;
    QTest::newRow("unknown push type")
        << QByteArray("POST") << u"/pushes"_s << QByteArray("{\"type\": \"clip\"}") << 400;
    QTest::newRow("link without url")
        << QByteArray("POST") << u"/pushes"_s << QByteArray("{\"type\": \"link\"}") << 400;
    QTest::newRow("two targets") << QByteArray("POST") << u"/pushes"_s
                                 << QByteArray("{\"type\": \"note\", \"email\": \"a@b.c\", "
                                               "\"channel_tag\": \"x\"}")
                                 << 400;
    QTest::newRow("unknown device")
        << QByteArray("DELETE") << u"/devices/nope"_s << QByteArray() << 404;
    QTest::newRow("unknown push") << QByteArray("POST") << u"/pushes/nope"_s
                                  << QByteArray("{\"dismissed\": true}") << 404;
    QTest::newRow("unknown channel tag")
        << QByteArray("GET") << u"/channel-info?tag=nope"_s << QByteArray() << 404;
    QTest::newRow("missing tag") << QByteArray("GET") << u"/channel-info"_s << QByteArray() << 400;
    QTest::newRow("unknown subscription channel")
        << QByteArray("POST") << u"/subscriptions"_s << QByteArray("{\"channel_tag\": \"nope\"}")
        << 404;
    QTest::newRow("unknown path") << QByteArray("GET") << u"/nothing/here"_s << QByteArray() << 404;
    QTest::newRow("wrong method") << QByteArray("PUT") << u"/pushes"_s << QByteArray("{}") << 405;
    QTest::newRow("bad cursor") << QByteArray("GET") << u"/pushes?cursor=%21%21"_s << QByteArray()
                                << 400;
    QTest::newRow("bad limit") << QByteArray("GET") << u"/pushes?limit=-3"_s << QByteArray() << 400;
    QTest::newRow("bad time") << QByteArray("GET") << u"/pushes?modified_after=soon"_s
                              << QByteArray() << 400;
    QTest::newRow("huge body") << QByteArray("POST") << u"/pushes"_s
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
    QVERIFY(reply.json.value(u"error"_s).toObject().value(u"type"_s).isString());
    QCOMPARE(m_sim->account()->collection(SimAccount::Pushes).size(), pushes);

    // The service goes on answering.
    QCOMPARE(m_client->get(u"/users/me"_s).status, 200);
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

    SimFault fault = SimFault::make(SimFault::Kind(kind), "POST", u"/v2/pushes"_s);
    fault.status = kind == int(SimFault::Kind::Status) ? 503 : fault.status;
    fault.message = u"Try later"_s;
    fault.delayMs = 50;
    fault.size = 3 * 1024 * 1024;
    fault.body = "[]";
    if (fault.kind == SimFault::Kind::Redirect) {
        fault.status = 303;
        fault.body = (m_sim->apiUrl() + u"/users/me"_s).toUtf8();
    }
    // Every matching request: the client resends once when a kept-alive connection closes
    // without an answer.
    fault.count = -1;
    m_sim->injectFault(fault);

    const int pushes = m_sim->account()->collection(SimAccount::Pushes).size();
    const SimTestReply reply =
        m_client->post(u"/pushes"_s, QJsonObject{{u"type"_s, u"note"_s}, {u"body"_s, u"x"_s}});
    QVERIFY(reply.finished);
    QCOMPARE(reply.status, status);
    QCOMPARE(!reply.json.isEmpty(), json);
    QCOMPARE(m_sim->account()->collection(SimAccount::Pushes).size(),
             pushes + (carriedOut ? 1 : 0));
    switch (SimFault::Kind(kind)) {
    case SimFault::Kind::Status:
        QCOMPARE(reply.errorMessage(), u"Try later"_s);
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
        QCOMPARE(reply.json.value(u"body"_s).toString(), u"x"_s);
        break;
    case SimFault::Kind::Redirect:
        QCOMPARE(reply.json.value(u"iden"_s).toString(), u"ujpah72o0sjAoRtnM0jc"_s);
        break;
    case SimFault::Kind::Endless:
        QCOMPARE(reply.body, QByteArray(3 * 1024 * 1024, 'e'));
        break;
    case SimFault::Kind::Trickle: // never ends by itself: the downloader's stall tests use it
        break;
    }

    m_sim->clearFaults();
    const SimTestReply next =
        m_client->post(u"/pushes"_s, QJsonObject{{u"type"_s, u"note"_s}, {u"body"_s, u"y"_s}});
    QCOMPARE(next.status, 200);
    QCOMPARE(next.json.value(u"body"_s).toString(), u"y"_s);
}

void TestSim::delayedReplyOvertakenByAnother()
{
    m_sim->injectFault(SimFault::delay("GET", u"/users/me"_s, 400));
    QNetworkReply *slow = m_client->start("GET", u"/users/me"_s);
    QSignalSpy slowDone(slow, &QNetworkReply::finished);
    const SimTestReply quick = m_client->get(u"/devices"_s);
    QCOMPARE(quick.status, 200);
    QCOMPARE(slowDone.count(), 0);
    const SimTestReply late = SimTestClient::collect(slow);
    QCOMPARE(late.status, 200);
    QCOMPARE(late.json.value(u"iden"_s).toString(), u"ujpah72o0sjAoRtnM0jc"_s);

    // A delay longer than the client waits ends in the client's time-out.
    m_sim->injectFault(SimFault::delay("GET", u"/users/me"_s, 5000));
    m_client->setTransferTimeout(200);
    QCOMPARE(m_client->get(u"/users/me"_s).error, QNetworkReply::OperationCanceledError);
}

void TestSim::faultSkipCountAndMatching()
{
    SimFault fault = SimFault::error("GET", u"/users/me"_s, 500);
    fault.skip = 1;
    fault.count = 2;
    m_sim->injectFault(fault);
    QList<int> statuses;
    for (int i = 0; i < 4; ++i) {
        statuses << m_client->get(u"/users/me"_s).status;
        QCOMPARE(m_client->get(u"/devices"_s).status, 200); // other paths untouched
        QCOMPARE(m_client->post(u"/users/me"_s, QJsonObject()).status, 405); // other methods
    }
    QCOMPARE(statuses, (QList<int>{200, 500, 500, 200}));
    QVERIFY(m_sim->faults().isEmpty());

    SimFault always = SimFault::error(QByteArray(), u"/pushes"_s, 429);
    always.count = -1;
    const int id = m_sim->injectFault(always);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_client->get(u"/pushes?limit=1"_s).status, 429);
    m_sim->removeFault(id);
    QCOMPARE(m_client->get(u"/pushes?limit=1"_s).status, 200);
}

void TestSim::requestLogKeepsWhatWasSent()
{
    QSignalSpy received(m_sim.get(), &OrvendelSim::requestReceived);
    m_client->send("POST", u"/devices/"_s + m_laptop + u"?x=%C3%A9"_s, "{\"nickname\":\"é\"}");
    QCOMPARE(received.count(), 1);
    QCOMPARE(m_sim->requests().size(), 1);
    const SimHttpRequest &r = m_sim->requests().constFirst();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.target, (QByteArray("/v2/devices/") + m_laptop.toLatin1() + "?x=%C3%A9"));
    QCOMPARE(r.queryValue(u"x"_s), u"é"_s);
    QCOMPARE(r.header("accept"), QByteArray("application/json"));
    QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(r.header("User-Agent"), QByteArray("Lumrik for Orvendel"));
    QCOMPARE(r.header("Authorization"), SimTestClient::clientAuthorization(m_sim->accessToken()));
    QCOMPARE(r.body, QByteArray("{\"nickname\":\"é\"}"));
    QCOMPARE(m_sim->requestLog().matching("POST", u"/devices/"_s).size(), 1);
    QCOMPARE(m_sim->requestLog().matching("GET", u"/devices/"_s).size(), 0);
    m_sim->clearRequests();
    QVERIFY(m_sim->requests().isEmpty());
}

void TestSim::pushesAsFriendDeviceAndChannel()
{
    const QJsonObject note{{u"type"_s, u"note"_s}, {u"title"_s, u"Coucou"_s}};
    const QJsonObject fromFriend = m_sim->createPushAs(u"Amelie@Example.org"_s, note);
    QCOMPARE(fromFriend.value(u"sender_email_normalized"_s).toString(), m_friend);
    QCOMPARE(fromFriend.value(u"sender_name"_s).toString(), u"Amélie"_s);
    QCOMPARE(fromFriend.value(u"receiver_iden"_s).toString(), u"ujpah72o0sjAoRtnM0jc"_s);
    QCOMPARE(fromFriend.value(u"owner_iden"_s).toString(), u"ujpah72o0sjAoRtnM0jc"_s);
    QVERIFY(fromFriend.value(u"sender_iden"_s).toString() != u"ujpah72o0sjAoRtnM0jc"_s);

    QJsonObject toLaptop = note;
    toLaptop.insert(u"device_iden"_s, m_laptop);
    const QJsonObject fromPhone = m_sim->createPushAs(m_phone, toLaptop);
    QCOMPARE(fromPhone.value(u"source_device_iden"_s).toString(), m_phone);
    QCOMPARE(fromPhone.value(u"target_device_iden"_s).toString(), m_laptop);
    QCOMPARE(fromPhone.value(u"sender_iden"_s).toString(), u"ujpah72o0sjAoRtnM0jc"_s);

    const QJsonObject fromChannel = m_sim->createPushAs(u"rail-status"_s, note);
    QCOMPARE(fromChannel.value(u"channel_iden"_s).toString(), u"chan1"_s);

    QVERIFY(m_sim->createPushAs(u"stranger@example.org"_s, note).contains(u"error"_s));
    QVERIFY(
        m_sim->createPushAs(m_friend, QJsonObject{{u"type"_s, u"bogus"_s}}).contains(u"error"_s));

    // They show in the account's listing, newest first.
    const QJsonArray pushes = listed(m_client->get(u"/pushes?limit=3"_s), "pushes");
    QCOMPARE(pushes.size(), 3);
    QCOMPARE(pushes.at(0).toObject().value(u"iden"_s), fromChannel.value(u"iden"_s));
    QCOMPARE(pushes.at(2).toObject().value(u"iden"_s), fromFriend.value(u"iden"_s));
}

void TestSim::controlRoutes()
{
    SimTestClient control(m_sim->webUrl(), QString());
    control.setAuthorization(QByteArray());

    SimTestReply reply = control.post(u"/_sim/faults"_s, QJsonObject{{u"kind"_s, u"status"_s},
                                                                     {u"path"_s, u"/users/me"_s},
                                                                     {u"status"_s, 418},
                                                                     {u"message"_s, u"Teapot"_s}});
    QCOMPARE(reply.status, 200);
    QVERIFY(reply.json.value(u"id"_s).toInt() > 0);
    QCOMPARE(control.post(u"/_sim/faults"_s, QJsonObject{{u"kind"_s, u"meteor"_s}}).status, 400);
    QCOMPARE(m_client->get(u"/users/me"_s).errorMessage(), u"Teapot"_s);

    reply = control.post(
        u"/_sim/pushes"_s,
        QJsonObject{{u"sender"_s, m_friend},
                    {u"push"_s, QJsonObject{{u"type"_s, u"note"_s}, {u"body"_s, u"Salut"_s}}}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.json.value(u"sender_email"_s).toString(), m_friend);
    QCOMPARE(control
                 .post(u"/_sim/pushes"_s,
                       QJsonObject{{u"sender"_s, u"x@y.z"_s}, {u"push"_s, QJsonObject()}})
                 .status,
             404);

    // The log holds the REST request, not the control traffic.
    reply = control.get(u"/_sim/requests"_s);
    const QJsonArray requests = reply.json.value(u"requests"_s).toArray();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.at(0).toObject().value(u"target"_s).toString(), u"/v2/users/me"_s);

    const QString token =
        control.post(u"/_sim/tokens"_s, QJsonObject()).json.value(u"access_token"_s).toString();
    QVERIFY(m_sim->account()->isValidToken(token));
    QCOMPARE(control.get(u"/_sim/account"_s).json.value(u"pushes"_s).toArray().size(), 1);

    m_sim->injectFault(SimFault::error("GET", u"/devices"_s, 500));
    QCOMPARE(control.post(u"/_sim/reset"_s, QJsonObject()).status, 200);
    QCOMPARE(m_sim->account()->collection(SimAccount::Pushes).size(), 0);
    QCOMPARE(m_sim->account()->collection(SimAccount::Devices).size(), 0);
    QVERIFY(m_sim->faults().isEmpty());
    QVERIFY(m_sim->requests().isEmpty());
    QCOMPARE(m_client->get(u"/devices"_s).status, 200);
}

void TestSim::streamAnnouncesChanges()
{
    QWebSocket socket;
    QSignalSpy connected(&socket, &QWebSocket::connected);
    QSignalSpy messages(&socket, &QWebSocket::textMessageReceived);
    socket.open(QUrl(m_sim->streamUrl() + u"/websocket/"_s + m_sim->accessToken()));
    QVERIFY(connected.wait(5000));
    QTRY_COMPARE(m_sim->stream()->connectionCount(), 1);

    m_client->post(u"/pushes"_s, QJsonObject{{u"type"_s, u"note"_s}});
    QTRY_COMPARE(messages.count(), 1);
    QCOMPARE(QJsonDocument::fromJson(messages.at(0).at(0).toString().toUtf8()).object(),
             (QJsonObject{{u"type"_s, u"tickle"_s}, {u"subtype"_s, u"push"_s}}));

    m_client->post(u"/ephemerals"_s, QJsonObject{{u"type"_s, u"push"_s},
                                                 {u"push"_s, QJsonObject{{u"type"_s, u"clip"_s}}}});
    QTRY_COMPARE(messages.count(), 2);
    const QJsonObject relayed =
        QJsonDocument::fromJson(messages.at(1).at(0).toString().toUtf8()).object();
    QCOMPARE(relayed.value(u"type"_s).toString(), u"push"_s);
    QCOMPARE(relayed.value(u"push"_s).toObject().value(u"type"_s).toString(), u"clip"_s);

    QWebSocket stranger;
    QSignalSpy strangerGone(&stranger, &QWebSocket::disconnected);
    stranger.open(QUrl(m_sim->streamUrl() + u"/websocket/o.nope"_s));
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

    const QStringList counts{u"pushes:400"_s, u"devices:12"_s,      u"contacts:10"_s,
                             u"grants:5"_s,   u"subscriptions:6"_s, u"channels:3"_s};
    for (const QString &c : counts) {
        const QStringList parts = c.split(QLatin1Char(':'));
        QCOMPARE(account.value(parts.at(0)).toArray().size(), parts.at(1).toInt());
    }
    QSet<QString> types;
    QSet<QString> idens;
    bool accented = false;
    for (const QJsonValue &v : account.value(u"pushes"_s).toArray()) {
        const QJsonObject push = v.toObject();
        idens << push.value(u"iden"_s).toString();
        QVERIFY(push.value(u"modified"_s).toDouble() < options.now);
        if (!push.value(u"active"_s).toBool())
            continue;
        types << push.value(u"type"_s).toString();
        accented =
            accented || push.value(u"body"_s).toString().contains(QRegularExpression(u"[éèüøñ]"_s));
    }
    QCOMPARE(idens.size(), 400);
    QCOMPARE(types, (QSet<QString>{u"note"_s, u"link"_s, u"address"_s, u"list"_s, u"file"_s}));
    QVERIFY(accented);
    bool sms = false;
    for (const QJsonValue &v : SimAccountGenerator::demoAccount().value(u"devices"_s).toArray())
        sms = sms || (v.toObject().value(u"has_sms"_s).toBool() &&
                      v.toObject().value(u"kind"_s).toString() == u"android"_s);
    QVERIFY(sms);

    // A written account file is served as it stands.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"account.json"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(account).toJson());
    file.close();
    QVERIFY(m_sim->loadAccountFile(path));
    QCOMPARE(m_sim->account()->toJson().value(u"devices"_s).toArray().size(), 12);
    m_client = std::make_unique<SimTestClient>(m_sim->apiUrl(),
                                               account.value(u"access_token"_s).toString());
    QCOMPARE(listed(m_client->get(u"/pushes"_s), "pushes").size(), 400);
    // Changes come after everything in the file, even when its times lie ahead of the clock.
    double newest = 0;
    for (const QJsonValue &v : account.value(u"pushes"_s).toArray())
        newest = qMax(newest, v.toObject().value(u"modified"_s).toDouble());
    const SimTestReply created = m_client->post(u"/pushes"_s, QJsonObject{{u"type"_s, u"note"_s}});
    QVERIFY(created.json.value(u"modified"_s).toDouble() > newest);

    QString error;
    QVERIFY(!m_sim->loadAccount(QJsonObject{{u"user"_s, QJsonObject()}}, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!m_sim->loadAccountFile(dir.filePath(u"missing.json"_s), &error));
    // A failed load leaves the account as it was.
    QCOMPARE(m_client->get(u"/users/me"_s).status, 200);
}

void TestSim::generatorProfiles_data()
{
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<int>>("counts"); // pushes, devices, friends, grants, subs, channels

    const QList<int> defaults{300, 4, 3, 1, 1, 1};
    QTest::newRow("pushes and devices") << u"20:2"_s << true << QList<int>{20, 2, 3, 1, 1, 1};
    QTest::newRow("every count") << u"5:0:7:2:3:4"_s << true << QList<int>{5, 0, 7, 2, 3, 4};
    QTest::newRow("one count") << u"20"_s << false << defaults;
    QTest::newRow("a seventh field") << u"1:2:3:4:5:6:7"_s << false << defaults;
    QTest::newRow("not a number") << u"x:2"_s << false << defaults;
    QTest::newRow("negative") << u"-1:2"_s << false << defaults;
    QTest::newRow("empty field") << u"1::3"_s << false << defaults;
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
    const QString path = dir.filePath(u"account.json"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    SimAccountGenerator::Options options;
    options.pushes = 20;
    QJsonObject account = SimAccountGenerator::generate(options);
    account.insert(u"access_token"_s, u"o.ExecutableTestToken"_s);
    file.write(QJsonDocument(account).toJson());
    file.close();

    QProcess process;
    process.start(QString::fromUtf8(ORVENDEL_SIM_EXECUTABLE),
                  {u"--port"_s, u"0"_s, u"--account"_s, path});
    QVERIFY(process.waitForStarted());
    QStringList lines;
    while (lines.size() < 6) {
        if (!process.canReadLine())
            QVERIFY(QSignalSpy(&process, &QProcess::readyReadStandardOutput).wait(10000));
        while (process.canReadLine())
            lines << QString::fromUtf8(process.readLine()).trimmed();
    }
    QCOMPARE(lines.size(), 6);
    const QStringList names{u"LUMRIK_API_URL"_s,        u"LUMRIK_WEB_URL"_s,
                            u"LUMRIK_STREAM_URL"_s,     u"LUMRIK_CLIENT_ID"_s,
                            u"LUMRIK_MAP_SEARCH_URL"_s, u"LUMRIK_STATIC_MAP_URL"_s};
    QHash<QString, QString> env;
    for (int i = 0; i < 6; ++i) {
        QVERIFY2(lines.at(i).startsWith(names.at(i) + QLatin1Char('=')), qPrintable(lines.at(i)));
        env.insert(names.at(i), lines.at(i).section(QLatin1Char('='), 1));
    }
    QVERIFY(QRegularExpression(u"^http://127\\.0\\.0\\.1:\\d+/v2$"_s)
                .match(env.value(names.at(0)))
                .hasMatch());
    QVERIFY(QRegularExpression(u"^ws://127\\.0\\.0\\.1:\\d+$"_s)
                .match(env.value(names.at(2)))
                .hasMatch());
    QVERIFY(QRegularExpression(u"^[A-Za-z0-9]{32}$"_s).match(env.value(names.at(3))).hasMatch());

    SimTestClient client(env.value(names.at(0)), u"o.ExecutableTestToken"_s);
    client.setAuthorization("Basic " + QByteArray("o.ExecutableTestToken:").toBase64());
    QCOMPARE(client.get(u"/users/me"_s).status, 200);
    QCOMPARE(listed(client.get(u"/pushes?limit=100"_s), "pushes").size(), 20);

    process.kill();
    process.waitForFinished();
}

void TestSim::executableGeneratesByRandomState()
{
    QTemporaryDir dir;
    const auto write = [&dir](const QString &name, const QStringList &state) {
        QProcess process;
        const QString path = dir.filePath(name);
        process.start(QString::fromUtf8(ORVENDEL_SIM_EXECUTABLE),
                      QStringList{u"--generate"_s, u"30:3:2"_s, u"--write-account"_s, path} +
                          state);
        process.waitForFinished(20000);
        QFile file(path);
        const QByteArray written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return std::make_pair(process.exitCode(), QJsonDocument::fromJson(written).object());
    };
    const auto first = write(u"a.json"_s, {u"--random-state"_s, u"5"_s});
    const auto again = write(u"b.json"_s, {u"--random-state"_s, u"5"_s});
    const auto other = write(u"c.json"_s, {u"--random-state"_s, u"6"_s});
    QCOMPARE(first.first, 0);
    QCOMPARE(first.second.value(u"pushes"_s).toArray().size(), 30);
    QCOMPARE(first.second.value(u"contacts"_s).toArray().size(), 2);
    // Times follow the clock; everything else follows the random state.
    const auto idens = [](const QJsonObject &account) {
        QStringList list;
        for (const QJsonValue &v : account.value(u"pushes"_s).toArray())
            list << v.toObject().value(u"iden"_s).toString();
        return list;
    };
    QCOMPARE(idens(again.second), idens(first.second));
    QVERIFY(idens(other.second) != idens(first.second));
    QCOMPARE(write(u"d.json"_s, {u"--random-state"_s, u"many"_s}).first, 2);
}

QTEST_GUILESS_MAIN(TestSim)
#include "tst_sim.moc"
