/*
 * Checks how mirrored phone notifications become desktop notifications and how dismissals take
 * them back, with a fake center that records what is shown. Tests build a push with mirror(), hand
 * it either straight to the notifier or through the duties, which also heed the ShowMirrored
 * preference, and then inspect the recorded notification and the JSON payload stored in it. Later
 * pushes and dismissals are matched against that payload, so its content is tested as closely as
 * the visible text. The center, notifier and duties are new for every test and data row.
 */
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

using namespace Qt::StringLiterals;

namespace {

// Builds a complete, dismissable mirror push and lays the given members over it: a notification_id
// of 42 replaces the text "1" by a number, and a null drops the member. A push with a member that
// is really null can therefore not be made here.
QJsonObject mirror(const QJsonObject &members = QJsonObject())
{
    QJsonObject m{{u"type"_s, u"mirror"_s},
                  {u"title"_s, u"Camille"_s},
                  {u"application_name"_s, u"Messages"_s},
                  {u"body"_s, u"On my way"_s},
                  {u"package_name"_s, u"com.example.messages"_s},
                  {u"notification_id"_s, u"1"_s},
                  {u"source_device_iden"_s, u"phone1"_s},
                  {u"dismissable"_s, true}};
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (it.value().isNull())
            m.remove(it.key()); // null in the members removes the default
        else
            m.insert(it.key(), it.value());
    }
    return m;
}

// Reads back the push stored with a notification. Bytes that are missing or not JSON give an empty
// object, so a comparison with real content fails instead of crashing.
QJsonObject payloadOf(const DesktopNotification &n)
{
    return QJsonDocument::fromJson(n.userInfo.value(u"payload"_s).toByteArray()).object();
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
    // A new center each time also undoes the rich and accepts switches that an earlier test may
    // have changed.
    owned = std::make_unique<FakeDesktopNotifications>();
    notifier = std::make_unique<MirrorNotifier>(owned.get());
    duties = std::make_unique<NotificationDuties>(dir->preferences(), host.services(), owned.get(),
                                                  nullptr, nullptr);
}

void TestMirrors::cleanup()
{
    // Duties and notifier were given a bare pointer to the center, so they go first; the center
    // itself stays until init() replaces it.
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
    // mirror() turns a null into a missing member, which is how these rows leave out the title or
    // the application.
    const QJsonValue absent(QJsonValue::Null);
    QTest::newRow("title and application")
        << QJsonValue(u"Camille"_s) << QJsonValue(u"Messages"_s) << u"Camille"_s << u"Messages"_s;
    QTest::newRow("title equal to application")
        << QJsonValue(u"Messages"_s) << QJsonValue(u"Messages"_s) << u"Messages"_s << QString();
    QTest::newRow("no title") << absent << QJsonValue(u"Messages"_s) << u"Messages"_s << QString();
    // A number is not converted to "42"; it counts as no title, and the application name moves up
    // from the subtitle.
    QTest::newRow("title not text")
        << QJsonValue(42) << QJsonValue(u"Messages"_s) << u"Messages"_s << QString();
    QTest::newRow("no application")
        << QJsonValue(u"Camille"_s) << absent << u"Camille"_s << QString();
    QTest::newRow("neither") << absent << absent << QString() << QString();
}

void TestMirrors::titleAndSubtitle()
{
    QFETCH(QJsonValue, title);
    QFETCH(QJsonValue, appName);
    QFETCH(QString, shownTitle);
    QFETCH(QString, subtitle);
    notifier->showMirror(mirror({{u"title"_s, title}, {u"application_name"_s, appName}}));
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
        << QJsonValue(QString(150, QLatin1Char('x'))) << hundred + u"..."_s;
    // One unit over the limit is enough: the 101st is dropped and the result, with its dots, is
    // 103 long.
    QTest::newRow("101 characters") << QJsonValue(hundred + u"y"_s) << hundred + u"..."_s;
    QTest::newRow("100 characters") << QJsonValue(hundred) << hundred;
    // Counted in UTF-16 code units: the emoji takes two, and is not cut in half.
    QTest::newRow("code units") << QJsonValue(QString(98, QLatin1Char('x')) + u"\U0001F600"_s)
                                << QString(98, QLatin1Char('x')) + u"\U0001F600"_s;
    // 99 + 2 makes 101 units, so it must be cut, but a cut at 100 would leave half of the pair.
    // The whole emoji goes, and 99 + 3 = 102 units remain.
    QTest::newRow("pair at the cut") << QJsonValue(QString(99, QLatin1Char('x')) + u"\U0001F600"_s)
                                     << QString(99, QLatin1Char('x')) + u"..."_s;
    QTest::newRow("not text") << QJsonValue(QJsonArray{1}) << QString();
    QTest::newRow("markup stays text") << QJsonValue(u"<b>a</b> & b"_s) << u"<b>a</b> & b"_s;
}

void TestMirrors::bodyTruncation()
{
    QFETCH(QJsonValue, body);
    QFETCH(QString, shown);
    notifier->showMirror(mirror({{u"body"_s, body}}));
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(center().shown.first().informativeText, shown);
    // The payload keeps the text as shown, not as sent, so a body cut for display is cut in the
    // stored push too.
    QCOMPARE(payloadOf(center().shown.first()).value(u"body"_s).toString(), shown);
}

// Mirrors that match and carry a conversation are merged: the new body goes on a new line below
// the old one, in a single notification.
void TestMirrors::conversationStacks()
{
    const QJsonObject conversation{{u"conversation_iden"_s, u"+15550100"_s}};
    QJsonObject first = mirror(conversation);
    first.insert(u"body"_s, u"first"_s);
    QJsonObject second = mirror(conversation);
    second.insert(u"body"_s, u"second"_s);
    notifier->showMirror(first);
    notifier->showMirror(second);
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(center().shown.first().informativeText, u"first\nsecond"_s);

    // The joined text is cut like any other.
    QJsonObject third = mirror(conversation);
    third.insert(u"body"_s, QString(100, QLatin1Char('z')));
    notifier->showMirror(third);
    QCOMPARE(center().shown.size(), 1);
    // The two older lines and their line breaks take 13 units (5 + 1 + 6 + 1), which leaves 87 of
    // the 100 for the new text before the dots.
    QCOMPARE(center().shown.first().informativeText,
             u"first\nsecond\n"_s + QString(87, QLatin1Char('z')) + u"..."_s);
}

// Without a conversation a match replaces: "second" takes the place of "first", while id 2 matches
// nothing and adds a second notification.
void TestMirrors::sameNotificationWithoutConversationReplaces()
{
    notifier->showMirror(mirror({{u"body"_s, u"first"_s}}));
    notifier->showMirror(mirror({{u"body"_s, u"second"_s}}));
    notifier->showMirror(mirror({{
                                     u"body"_s,
                                     u"other"_s,
                                 },
                                 {u"notification_id"_s, u"2"_s}}));
    QCOMPARE(center().shown.size(), 2);
    QCOMPARE(center().shown.at(0).informativeText, u"second"_s);
    QCOMPARE(center().shown.at(1).informativeText, u"other"_s);
}

// Package and id must be present and equal, the id also numeric; tag and conversation may be
// absent, but then on both sides.
void TestMirrors::mirrorsMatch_data()
{
    QTest::addColumn<QJsonObject>("a");
    QTest::addColumn<QJsonObject>("b");
    QTest::addColumn<bool>("match");
    const QJsonValue absent(QJsonValue::Null);
    QTest::newRow("same") << mirror() << mirror() << true;
    // Ids are compared as numbers, so the text "42" and the number 42 are the same notification.
    QTest::newRow("id 42 as text and number") << mirror({{u"notification_id"_s, u"42"_s}})
                                              << mirror({{u"notification_id"_s, 42}}) << true;
    // Text that is not a number is no usable id, so such a push does not even match its own copy.
    QTest::newRow("equal non-numeric ids") << mirror({{u"notification_id"_s, u"abc"_s}})
                                           << mirror({{u"notification_id"_s, u"abc"_s}}) << false;
    QTest::newRow("ids absent") << mirror({{u"notification_id"_s, absent}})
                                << mirror({{u"notification_id"_s, absent}}) << false;
    QTest::newRow("different ids")
        << mirror({{u"notification_id"_s, 1}}) << mirror({{u"notification_id"_s, 2}}) << false;
    QTest::newRow("equal tags") << mirror({{u"notification_tag"_s, u"t"_s}})
                                << mirror({{u"notification_tag"_s, u"t"_s}}) << true;
    QTest::newRow("one tag absent")
        << mirror() << mirror({{u"notification_tag"_s, u"t"_s}}) << false;
    // Two missing packages do not count as equal, unlike two missing tags, which the row "same"
    // accepts.
    QTest::newRow("packages absent")
        << mirror({{u"package_name"_s, absent}}) << mirror({{u"package_name"_s, absent}}) << false;
    QTest::newRow("other package")
        << mirror() << mirror({{u"package_name"_s, u"com.other"_s}}) << false;
    QTest::newRow("one conversation absent")
        << mirror() << mirror({{u"conversation_iden"_s, u"c"_s}}) << false;
    QTest::newRow("different conversations") << mirror({{u"conversation_iden"_s, u"c"_s}})
                                             << mirror({{u"conversation_iden"_s, u"d"_s}}) << false;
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
    const QJsonObject valid{{u"label"_s, u"Mark read"_s}, {u"trigger_key"_s, u"read"_s}};
    // An action needs both a label and a trigger_key as text; these lack the key, have a number as
    // label, or are no objects at all.
    const QJsonArray invalid{QJsonObject{{u"label"_s, u"No key"_s}},
                             QJsonObject{{u"trigger_key"_s, u"k"_s}, {u"label"_s, 3}}, u"text"_s,
                             7};
    QTest::newRow("dismissable") << QJsonObject() << true << u"Dismiss"_s << QStringList();
    // dismissable decides first: when it is false, even a valid action gives no button.
    QTest::newRow("not dismissable")
        << QJsonObject{{u"dismissable"_s, false}, {u"actions"_s, QJsonArray{valid}}} << true
        << QString() << QStringList();
    QTest::newRow("dismissable not a boolean")
        << QJsonObject{{u"dismissable"_s, u"true"_s}} << true << QString() << QStringList();
    // Invalid entries are skipped one by one. Dismiss is put in front, so Mark read sits at index
    // 1 of the alternates though it is the first action.
    QTest::newRow("one valid action")
        << QJsonObject{{u"actions"_s, QJsonArray{valid, invalid.at(0), invalid.at(1), u"text"_s}}}
        << true << u"Actions"_s << QStringList{u"Dismiss"_s, u"Mark read"_s};
    // The menu depends on the array having entries, not on their being valid: four unusable ones
    // still give Actions, with Dismiss alone in it.
    QTest::newRow("only invalid actions") << QJsonObject{{u"actions"_s, invalid}} << true
                                          << u"Actions"_s << QStringList{u"Dismiss"_s};
    QTest::newRow("empty actions")
        << QJsonObject{{u"actions"_s, QJsonArray()}} << true << u"Dismiss"_s << QStringList();
    QTest::newRow("actions not an array")
        << QJsonObject{{u"actions"_s, valid}} << true << u"Dismiss"_s << QStringList();
    // A center that is not rich gets no menu; the valid action is dropped and Dismiss becomes the
    // button itself.
    QTest::newRow("plain center") << QJsonObject{{u"actions"_s, QJsonArray{valid}}} << false
                                  << u"Dismiss"_s << QStringList();
}

void TestMirrors::buttons()
{
    QFETCH(QJsonObject, members);
    QFETCH(bool, rich);
    QFETCH(QString, button);
    QFETCH(QStringList, alternates);
    // Set before showMirror, because the buttons are chosen for the center as it is at that call.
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
        << QJsonObject{{u"conversation_iden"_s, u"c"_s}, {u"icon"_s, pngBase64()}} << true << true
        << true;
    // Both features need a rich center, so valid members give neither reply nor image here.
    QTest::newRow("plain center") << QJsonObject{{u"conversation_iden"_s, u"c"_s},
                                                 {u"icon"_s, pngBase64()}}
                                  << false << false << false;
    QTest::newRow("conversation not text")
        << QJsonObject{{u"conversation_iden"_s, 5}} << true << false << false;
    QTest::newRow("icon not Base64")
        << QJsonObject{{u"icon"_s, u"%%% not base64 %%%"_s}} << true << false << false;
    // Decodes well as Base64, but the five bytes are no picture, so it is the image decoding that
    // has to refuse them.
    QTest::newRow("icon not an image")
        << QJsonObject{{u"icon"_s, QString::fromLatin1(QByteArray("hello").toBase64())}} << true
        << false << false;
    QTest::newRow("icon not text")
        << QJsonObject{{u"icon"_s, QJsonArray{1}}} << true << false << false;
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
    QCOMPARE(n.responsePlaceholder, reply ? u"Type a reply and press enter"_s : QString());
    QCOMPARE(!n.senderImage.isNull(), image);
}

// Members with no part in the display, like extra, survive in the payload; the icon is left out,
// and the body of 120 units is stored as 100 and the dots.
void TestMirrors::storedPayload()
{
    const QJsonObject sent = mirror({{u"icon"_s, pngBase64()},
                                     {u"extra"_s, QJsonObject{{u"kept"_s, true}}},
                                     {u"body"_s, QString(120, QLatin1Char('b'))}});
    notifier->showMirror(sent);
    QCOMPARE(center().shown.size(), 1);
    const DesktopNotification &n = center().shown.first();
    QCOMPARE(n.userInfo.value(u"pushdata"_s).toMap(), (QVariantMap{{u"type"_s, u"mirror"_s}}));
    QJsonObject expected = sent;
    expected.remove(u"icon"_s);
    expected.insert(u"body"_s, QString(100, QLatin1Char('b')) + u"..."_s);
    QCOMPARE(payloadOf(n), expected);
}

void TestMirrors::wrongTypedMembersNeverCrash_data()
{
    QTest::addColumn<QJsonValue>("push");
    QTest::newRow("not an object") << QJsonValue(u"mirror"_s);
    QTest::newRow("no type") << QJsonValue(QJsonObject{{u"body"_s, u"x"_s}});
    QTest::newRow("type not text") << QJsonValue(QJsonObject{{u"type"_s, 1}});
    QTest::newRow("every member wrong")
        << QJsonValue(QJsonObject{{u"type"_s, u"mirror"_s},
                                  {u"title"_s, QJsonArray{}},
                                  {u"application_name"_s, 3},
                                  {u"body"_s, QJsonObject{}},
                                  {u"dismissable"_s, u"yes"_s},
                                  {u"conversation_iden"_s, QJsonArray{}},
                                  {u"icon"_s, 12},
                                  {u"actions"_s, u"none"_s},
                                  {u"notification_id"_s, QJsonObject{}},
                                  {u"package_name"_s, true}});
    QTest::newRow("huge body") << QJsonValue(
        mirror({{u"body"_s, QString(1 << 20, QLatin1Char('x'))}}));
}

void TestMirrors::wrongTypedMembersNeverCrash()
{
    QFETCH(QJsonValue, push);
    duties->handlePushReceivedMessage(push);
    // The second round meets what the first left behind, so wrong types are also tried while an
    // earlier notification is in the center.
    duties->handlePushReceivedMessage(push);
    // A dismissal that names nothing leaves every notification.
    const int shown = center().shown.size();
    duties->handlePushReceivedMessage(QJsonObject{{u"type"_s, u"dismissal"_s}});
    QCOMPARE(center().shown.size(), shown);
    // 100 units of text and three dots are the most a body can have, even for the row that sends
    // 2^20 of them.
    for (const DesktopNotification &n : std::as_const(center().shown))
        QVERIFY(n.informativeText.size() <= 103);
}

void TestMirrors::undeliverableIsLogged()
{
    center().accepts = false;
    // Registered before the call because it applies to messages still to come. The text must match
    // exactly, and the test fails if the message never appears.
    QTest::ignoreMessage(QtInfoMsg, "Could not display.. Notification had too much info.");
    notifier->showMirror(mirror());
    QVERIFY(center().shown.isEmpty());
}

void TestMirrors::dismissalsWithdrawAlsoWhenMirrorsAreOff()
{
    duties->handlePushReceivedMessage(mirror());
    duties->handlePushReceivedMessage(mirror({{u"notification_id"_s, u"2"_s}}));
    QCOMPARE(center().shown.size(), 2);
    // A notification whose payload is not JSON is passed over.
    DesktopNotification broken;
    broken.userInfo.insert(u"payload"_s, QByteArray("{not json"));
    // Third in the center, after the two mirrors. The dismissal below must neither stumble over it
    // nor withdraw it.
    center().deliverNotification(broken);

    Preferences prefs;
    prefs.setValue(Preferences::ShowMirrored, false);
    prefs.sync();
    duties->handlePushReceivedMessage(mirror({{u"notification_id"_s, u"3"_s}}));
    // Still the two mirrors and the broken one: with the preference off, id 3 is not shown.
    QCOMPARE(center().shown.size(), 3);

    // The number 1 names the mirror sent with the text "1". Withdrawing does not depend on the
    // preference, so a mirror shown earlier can still be taken back.
    duties->handlePushReceivedMessage(QJsonObject{{u"type"_s, u"dismissal"_s},
                                                  {u"package_name"_s, u"com.example.messages"_s},
                                                  {u"notification_id"_s, 1}});
    QCOMPARE(center().shown.size(), 2);
    QCOMPARE(payloadOf(center().shown.first()).value(u"notification_id"_s).toString(), u"2"_s);
}

void TestMirrors::dismissalTagRule()
{
    duties->handlePushReceivedMessage(mirror());
    duties->handlePushReceivedMessage(mirror({{u"notification_tag"_s, u"t"_s}}));
    // Same package and id, yet two notifications, because only one has a tag.
    QCOMPARE(center().shown.size(), 2);
    const QJsonObject dismissal{{u"type"_s, u"dismissal"_s},
                                {u"package_name"_s, u"com.example.messages"_s},
                                {u"notification_id"_s, u"1"_s}};
    // A dismissal without a tag means the mirror without a tag, not one with whatever tag: the
    // tagged one stays.
    duties->handlePushReceivedMessage(dismissal);
    QCOMPARE(center().shown.size(), 1);
    QCOMPARE(payloadOf(center().shown.first()).value(u"notification_tag"_s).toString(), u"t"_s);
}

QTEST_MAIN(TestMirrors)
#include "tst_mirrors.moc"
