#include "FakeDesktopNotifications.h"
#include "MirrorNotifier.h"
#include "NotificationDuties.h"
#include "NotifyParts.h"
#include "Preferences.h"
#include "TestSandbox.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QJsonObject mirror(const QJsonObject &members = QJsonObject())
{
    QJsonObject m{{s("type"), s("mirror")},
                  {s("title"), s("Camille")},
                  {s("application_name"), s("Messages")},
                  {s("body"), s("On my way")},
                  {s("package_name"), s("com.example.messages")},
                  {s("notification_id"), s("1")},
                  {s("source_device_iden"), s("phone1")},
                  {s("dismissable"), true}};
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it.value().isNull())
            m.remove(it.key()); // null in the members removes the default
        else
            m.insert(it.key(), it.value());
    }
    return m;
}

QJsonObject payloadOf(const DesktopNotification &n)
{
    return QJsonDocument::fromJson(n.userInfo.value(s("payload")).toByteArray()).object();
}

QString pngBase64()
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(png.toBase64());
}

} // namespace

// Mirrored phone notifications and their dismissals.
class TestMirrors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleAndSubtitle_data();
    void titleAndSubtitle();
    void bodyTruncation_data();
    void bodyTruncation();
    void conversationStacks();
    void sameNotificationWithoutConversationReplaces();
    void mirrorsMatch_data();
    void mirrorsMatch();
    void buttons_data();
    void buttons();
    void replyButtonAndIcon_data();
    void replyButtonAndIcon();
    void storedPayload();
    void wrongTypedMembersNeverCrash_data();
    void wrongTypedMembersNeverCrash();
    void undeliverableIsLogged();
    void dismissalsWithdrawAlsoWhenMirrorsAreOff();
    void dismissalTagRule();

private:
    std::unique_ptr<TestSandbox> dir;
    std::unique_ptr<FakeDesktopNotifications> owned;
    FakeDesktopNotifications &center() { return *owned; }
    NotifyParts host;
    std::unique_ptr<MirrorNotifier> notifier;
    std::unique_ptr<NotificationDuties> duties;
};

void TestMirrors::init()
{
    dir = std::make_unique<TestSandbox>();
    Preferences prefs;
    prefs.setValue(Preferences::ShowMirrored, true);
    prefs.sync();
    owned = std::make_unique<FakeDesktopNotifications>();
    notifier = std::make_unique<MirrorNotifier>(owned.get());
    duties = std::make_unique<NotificationDuties>(host.services(), owned.get(), nullptr, nullptr);
}

void TestMirrors::cleanup()
{
    duties.reset();
    notifier.reset();
    dir.reset();
}

void TestMirrors::titleAndSubtitle_data()
{
    QTest::addColumn<QJsonValue>("title");
    QTest::addColumn<QJsonValue>("appName");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QString>("subtitle");
    const QJsonValue absent(QJsonValue::Null);
    QTest::newRow("title and application")
        << QJsonValue(s("Camille")) << QJsonValue(s("Messages")) << s("Camille") << s("Messages");
    QTest::newRow("title equal to application")
        << QJsonValue(s("Messages")) << QJsonValue(s("Messages")) << s("Messages") << QString();
    QTest::newRow("no title") << absent << QJsonValue(s("Messages")) << s("Messages") << QString();
    QTest::newRow("title not text")
        << QJsonValue(42) << QJsonValue(s("Messages")) << s("Messages") << QString();
    QTest::newRow("no application")
        << QJsonValue(s("Camille")) << absent << s("Camille") << QString();
    QTest::newRow("neither") << absent << absent << QString() << QString();
}

void TestMirrors::titleAndSubtitle()
{
    QFETCH(QJsonValue, title);
    QFETCH(QJsonValue, appName);
    QFETCH(QString, shownTitle);
    QFETCH(QString, subtitle);
    notifier->showMirror(mirror({{s("title"), title}, {s("application_name"), appName}}));
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(center().shown.first().title, shownTitle);
    QCOMPARE(center().shown.first().subtitle, subtitle);
    QVERIFY(!center().shown.first().soundName.isEmpty());
}

void TestMirrors::bodyTruncation_data()
{
    QTest::addColumn<QJsonValue>("body");
    QTest::addColumn<QString>("shown");
    const QString hundred(100, QLatin1Char('x'));
    QTest::newRow("150 characters")
        << QJsonValue(QString(150, QLatin1Char('x'))) << hundred + s("...");
    QTest::newRow("101 characters") << QJsonValue(hundred + s("y")) << hundred + s("...");
    QTest::newRow("100 characters") << QJsonValue(hundred) << hundred;
    // Counted in UTF-16 code units: the emoji takes two, and is not cut in half.
    QTest::newRow("code units") << QJsonValue(QString(98, QLatin1Char('x')) + s("\U0001F600"))
                                << QString(98, QLatin1Char('x')) + s("\U0001F600");
    QTest::newRow("pair at the cut") << QJsonValue(QString(99, QLatin1Char('x')) + s("\U0001F600"))
                                     << QString(99, QLatin1Char('x')) + s("...");
    QTest::newRow("not text") << QJsonValue(QJsonArray{1}) << QString();
    QTest::newRow("markup stays text") << QJsonValue(s("<b>a</b> & b")) << s("<b>a</b> & b");
}

void TestMirrors::bodyTruncation()
{
    QFETCH(QJsonValue, body);
    QFETCH(QString, shown);
    notifier->showMirror(mirror({{s("body"), body}}));
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(center().shown.first().informativeText, shown);
    QCOMPARE(payloadOf(center().shown.first()).value(s("body")).toString(), shown);
}

void TestMirrors::conversationStacks()
{
    const QJsonObject conversation{{s("conversation_iden"), s("+15550100")}};
    QJsonObject first = mirror(conversation);
    first.insert(s("body"), s("first"));
    QJsonObject second = mirror(conversation);
    second.insert(s("body"), s("second"));
    notifier->showMirror(first);
    notifier->showMirror(second);
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(center().shown.first().informativeText, s("first\nsecond"));

    // The joined text is cut like any other.
    QJsonObject third = mirror(conversation);
    third.insert(s("body"), QString(100, QLatin1Char('z')));
    notifier->showMirror(third);
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(center().shown.first().informativeText,
             s("first\nsecond\n") + QString(87, QLatin1Char('z')) + s("..."));
}

void TestMirrors::sameNotificationWithoutConversationReplaces()
{
    notifier->showMirror(mirror({{s("body"), s("first")}}));
    notifier->showMirror(mirror({{s("body"), s("second")}}));
    notifier->showMirror(mirror({{
                                     s("body"),
                                     s("other"),
                                 },
                                 {s("notification_id"), s("2")}}));
    QCOMPARE(center().shown.size(), 2);
    QCOMPARE(center().shown.at(0).informativeText, s("second"));
    QCOMPARE(center().shown.at(1).informativeText, s("other"));
}

void TestMirrors::mirrorsMatch_data()
{
    QTest::addColumn<QJsonObject>("a");
    QTest::addColumn<QJsonObject>("b");
    QTest::addColumn<bool>("match");
    const QJsonValue absent(QJsonValue::Null);
    QTest::newRow("same") << mirror() << mirror() << true;
    QTest::newRow("id 42 as text and number") << mirror({{s("notification_id"), s("42")}})
                                              << mirror({{s("notification_id"), 42}}) << true;
    QTest::newRow("equal non-numeric ids") << mirror({{s("notification_id"), s("abc")}})
                                           << mirror({{s("notification_id"), s("abc")}}) << false;
    QTest::newRow("ids absent") << mirror({{s("notification_id"), absent}})
                                << mirror({{s("notification_id"), absent}}) << false;
    QTest::newRow("different ids")
        << mirror({{s("notification_id"), 1}}) << mirror({{s("notification_id"), 2}}) << false;
    QTest::newRow("equal tags") << mirror({{s("notification_tag"), s("t")}})
                                << mirror({{s("notification_tag"), s("t")}}) << true;
    QTest::newRow("one tag absent")
        << mirror() << mirror({{s("notification_tag"), s("t")}}) << false;
    QTest::newRow("packages absent")
        << mirror({{s("package_name"), absent}}) << mirror({{s("package_name"), absent}}) << false;
    QTest::newRow("other package")
        << mirror() << mirror({{s("package_name"), s("com.other")}}) << false;
    QTest::newRow("one conversation absent")
        << mirror() << mirror({{s("conversation_iden"), s("c")}}) << false;
    QTest::newRow("different conversations") << mirror({{s("conversation_iden"), s("c")}})
                                             << mirror({{s("conversation_iden"), s("d")}}) << false;
}

void TestMirrors::mirrorsMatch()
{
    QFETCH(QJsonObject, a);
    QFETCH(QJsonObject, b);
    QFETCH(bool, match);
    QCOMPARE(MirrorNotifier::mirrorsMatch(a, b), match);
    QCOMPARE(MirrorNotifier::mirrorsMatch(b, a), match);
}

void TestMirrors::buttons_data()
{
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("button"); // empty: no action button
    QTest::addColumn<QStringList>("alternates");
    const QJsonObject valid{{s("label"), s("Mark read")}, {s("trigger_key"), s("read")}};
    const QJsonArray invalid{QJsonObject{{s("label"), s("No key")}},
                             QJsonObject{{s("trigger_key"), s("k")}, {s("label"), 3}}, s("text"),
                             7};
    QTest::newRow("dismissable") << QJsonObject() << true << s("Dismiss") << QStringList();
    QTest::newRow("not dismissable")
        << QJsonObject{{s("dismissable"), false}, {s("actions"), QJsonArray{valid}}} << true
        << QString() << QStringList();
    QTest::newRow("dismissable not a boolean")
        << QJsonObject{{s("dismissable"), s("true")}} << true << QString() << QStringList();
    QTest::newRow("one valid action")
        << QJsonObject{{s("actions"), QJsonArray{valid, invalid.at(0), invalid.at(1), s("text")}}}
        << true << s("Actions") << QStringList{s("Dismiss"), s("Mark read")};
    QTest::newRow("only invalid actions") << QJsonObject{{s("actions"), invalid}} << true
                                          << s("Actions") << QStringList{s("Dismiss")};
    QTest::newRow("empty actions")
        << QJsonObject{{s("actions"), QJsonArray()}} << true << s("Dismiss") << QStringList();
    QTest::newRow("actions not an array")
        << QJsonObject{{s("actions"), valid}} << true << s("Dismiss") << QStringList();
    QTest::newRow("plain center") << QJsonObject{{s("actions"), QJsonArray{valid}}} << false
                                  << s("Dismiss") << QStringList();
}

void TestMirrors::buttons()
{
    QFETCH(QJsonObject, members);
    QFETCH(bool, rich);
    QFETCH(QString, button);
    QFETCH(QStringList, alternates);
    center().rich = rich;
    notifier->showMirror(mirror(members));
    QCOMPARE(center().shown.size(), 1);
    const DesktopNotification &n = center().shown.first();
    QCOMPARE(n.hasActionButton, !button.isEmpty());
    QCOMPARE(n.actionButtonTitle, button);
    QCOMPARE(n.alternateActionTitles, alternates);
    QCOMPARE(n.alwaysShowAlternateActions, !alternates.isEmpty());
}

void TestMirrors::replyButtonAndIcon_data()
{
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<bool>("rich");
    QTest::addColumn<bool>("reply");
    QTest::addColumn<bool>("image");
    QTest::newRow("conversation and icon")
        << QJsonObject{{s("conversation_iden"), s("c")}, {s("icon"), pngBase64()}} << true << true
        << true;
    QTest::newRow("plain center") << QJsonObject{{s("conversation_iden"), s("c")},
                                                 {s("icon"), pngBase64()}}
                                  << false << false << false;
    QTest::newRow("conversation not text")
        << QJsonObject{{s("conversation_iden"), 5}} << true << false << false;
    QTest::newRow("icon not Base64")
        << QJsonObject{{s("icon"), s("%%% not base64 %%%")}} << true << false << false;
    QTest::newRow("icon not an image")
        << QJsonObject{{s("icon"), QString::fromLatin1(QByteArray("hello").toBase64())}} << true
        << false << false;
    QTest::newRow("icon not text")
        << QJsonObject{{s("icon"), QJsonArray{1}}} << true << false << false;
}

void TestMirrors::replyButtonAndIcon()
{
    QFETCH(QJsonObject, members);
    QFETCH(bool, rich);
    QFETCH(bool, reply);
    QFETCH(bool, image);
    center().rich = rich;
    notifier->showMirror(mirror(members));
    QCOMPARE(center().shown.size(), 1);
    const DesktopNotification &n = center().shown.first();
    QCOMPARE(n.hasReplyButton, reply);
    QCOMPARE(n.responsePlaceholder, reply ? s("Type a reply and press enter") : QString());
    QCOMPARE(!n.senderImage.isNull(), image);
}

void TestMirrors::storedPayload()
{
    const QJsonObject sent = mirror({{s("icon"), pngBase64()},
                                     {s("extra"), QJsonObject{{s("kept"), true}}},
                                     {s("body"), QString(120, QLatin1Char('b'))}});
    notifier->showMirror(sent);
    QCOMPARE(center().shown.size(), 1);
    const DesktopNotification &n = center().shown.first();
    QCOMPARE(n.userInfo.value(s("pushdata")).toMap(), (QVariantMap{{s("type"), s("mirror")}}));
    QJsonObject expected = sent;
    expected.remove(s("icon"));
    expected.insert(s("body"), QString(100, QLatin1Char('b')) + s("..."));
    QCOMPARE(payloadOf(n), expected);
}

void TestMirrors::wrongTypedMembersNeverCrash_data()
{
    QTest::addColumn<QJsonValue>("push");
    QTest::newRow("not an object") << QJsonValue(s("mirror"));
    QTest::newRow("no type") << QJsonValue(QJsonObject{{s("body"), s("x")}});
    QTest::newRow("type not text") << QJsonValue(QJsonObject{{s("type"), 1}});
    QTest::newRow("every member wrong")
        << QJsonValue(QJsonObject{{s("type"), s("mirror")},
                                  {s("title"), QJsonArray{}},
                                  {s("application_name"), 3},
                                  {s("body"), QJsonObject{}},
                                  {s("dismissable"), s("yes")},
                                  {s("conversation_iden"), QJsonArray{}},
                                  {s("icon"), 12},
                                  {s("actions"), s("none")},
                                  {s("notification_id"), QJsonObject{}},
                                  {s("package_name"), true}});
    QTest::newRow("huge body") << QJsonValue(
        mirror({{s("body"), QString(1 << 20, QLatin1Char('x'))}}));
}

void TestMirrors::wrongTypedMembersNeverCrash()
{
    QFETCH(QJsonValue, push);
    duties->handlePushReceivedMessage(push);
    duties->handlePushReceivedMessage(push);
    // A dismissal that names nothing leaves every notification.
    const int shown = center().shown.size();
    duties->handlePushReceivedMessage(QJsonObject{{s("type"), s("dismissal")}});
    QCOMPARE(center().shown.size(), shown);
    for (const DesktopNotification &n : std::as_const(center().shown))
        QVERIFY(n.informativeText.size() <= 103);
}

void TestMirrors::undeliverableIsLogged()
{
    center().accepts = false;
    QTest::ignoreMessage(QtInfoMsg, "Could not display.. Notification had too much info.");
    notifier->showMirror(mirror());
    QVERIFY(center().shown.isEmpty());
}

void TestMirrors::dismissalsWithdrawAlsoWhenMirrorsAreOff()
{
    duties->handlePushReceivedMessage(mirror());
    duties->handlePushReceivedMessage(mirror({{s("notification_id"), s("2")}}));
    QCOMPARE(center().shown.size(), 2);
    // A notification whose payload is not JSON is passed over.
    DesktopNotification broken;
    broken.userInfo.insert(s("payload"), QByteArray("{not json"));
    center().deliverNotification(broken);

    Preferences prefs;
    prefs.setValue(Preferences::ShowMirrored, false);
    prefs.sync();
    duties->handlePushReceivedMessage(mirror({{s("notification_id"), s("3")}}));
    QCOMPARE(center().shown.size(), 3);

    duties->handlePushReceivedMessage(QJsonObject{{s("type"), s("dismissal")},
                                                  {s("package_name"), s("com.example.messages")},
                                                  {s("notification_id"), 1}});
    QCOMPARE(center().shown.size(), 2);
    QCOMPARE(payloadOf(center().shown.first()).value(s("notification_id")).toString(), s("2"));
}

void TestMirrors::dismissalTagRule()
{
    duties->handlePushReceivedMessage(mirror());
    duties->handlePushReceivedMessage(mirror({{s("notification_tag"), s("t")}}));
    QCOMPARE(center().shown.size(), 2);
    const QJsonObject dismissal{{s("type"), s("dismissal")},
                                {s("package_name"), s("com.example.messages")},
                                {s("notification_id"), s("1")}};
    duties->handlePushReceivedMessage(dismissal);
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(payloadOf(center().shown.first()).value(s("notification_tag")).toString(), s("t"));
}

QTEST_MAIN(TestMirrors)
#include "tst_mirrors.moc"
