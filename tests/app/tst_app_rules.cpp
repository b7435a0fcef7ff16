// Pure rules of the shell: callback parsing, device matching, registration values, the
// hardware-address rule, failure alerts, the authorization address and command lines.
#include "Alert.h"
#include "AuthorizationCallback.h"
#include "CommandLine.h"
#include "ComputerIdentity.h"
#include "DeviceMatcher.h"
#include "HardwareAddress.h"
#include "ResultCallback.h"
#include "ServiceConfig.h"
#include "SignInController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using Iface = HardwareAddress::Interface;
// Lets addColumn and QFETCH carry a list of interfaces, which Qt Test stores as a QVariant.
Q_DECLARE_METATYPE(QList<Iface>)

class TestAppRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first and then runs its partner once for each row, so
    // the column names and types in both have to agree.
    void callbackParsing_data();
    void callbackParsing();
    void deviceMatching_data();
    void deviceMatching();
    void nickname_data();
    void nickname();
    void fingerprint_data();
    void fingerprint();
    void hardwareAddress_data();
    void hardwareAddress();
    void failureAlert_data();
    void failureAlert();
    void authorizationUrl();
    void callbackState_data();
    void callbackState();
    void commandLine_data();
    void commandLine();
    void relativeFilesForwardedAbsolute();
};

// The tokens column lists the accepted tokens in the order of the address, and denials is a count.
// The rows pin down that tokens come from the fragment only and denials from the query only.
void TestAppRules::callbackParsing_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("tokens");
    QTest::addColumn<int>("denials");

    QTest::newRow("token") << "lumrik://oauth#access_token=o.abc123" << QStringList{"o.abc123"}
                           << 0;
    QTest::newRow("token among other pieces")
        << "lumrik://oauth#token_type=Bearer&access_token=tok1&state=x" << QStringList{"tok1"} << 0;
    // Cut at each equals sign, the piece gives "access_token", "abc" and "def"; the second part is
    // the token and the rest is dropped.
    QTest::newRow("token value cut at the next =")
        << "lumrik://oauth#access_token=abc=def" << QStringList{"abc"} << 0;
    // The first piece has no value and is passed over without ending the search, so "t2" is still
    // found.
    QTest::newRow("piece without = skipped")
        << "lumrik://oauth#access_token&access_token=t2" << QStringList{"t2"} << 0;
    QTest::newRow("two tokens, both passed")
        << "lumrik://oauth#access_token=a1&access_token=b2" << QStringList{"a1", "b2"} << 0;
    QTest::newRow("error in the query")
        << "lumrik://oauth?error=access_denied" << QStringList{} << 1;
    // The presence of the name counts as a denial, with an empty value or, as in the next row,
    // without an equals sign.
    QTest::newRow("error whatever its value") << "lumrik://oauth?error=" << QStringList{} << 1;
    QTest::newRow("error without a value") << "lumrik://oauth?error" << QStringList{} << 1;
    QTest::newRow("error without a value among others")
        << "lumrik://oauth?state=x&error" << QStringList{} << 1;
    // The name has to match as a whole; "errors" begins with "error" but is a different parameter.
    QTest::newRow("piece that only starts with error")
        << "lumrik://oauth?errors=x" << QStringList{} << 0;
    // The two results are independent: a denial does not suppress the token, and both are
    // reported.
    QTest::newRow("token and error")
        << "lumrik://oauth?error=x#access_token=t" << QStringList{"t"} << 1;
    QTest::newRow("token in the query is no token")
        << "lumrik://oauth?access_token=t" << QStringList{} << 0;
    QTest::newRow("error in the fragment is no denial")
        << "lumrik://oauth#error=x" << QStringList{} << 0;
    QTest::newRow("other host") << "lumrik://other#access_token=t" << QStringList{} << 0;
    QTest::newRow("other scheme") << "https://oauth#access_token=t" << QStringList{} << 0;
    QTest::newRow("scheme in capitals is the same scheme")
        << "LUMRIK://oauth#access_token=t" << QStringList{"t"} << 0;
    QTest::newRow("no token") << "lumrik://oauth" << QStringList{} << 0;
    QTest::newRow("empty token") << "lumrik://oauth#access_token=" << QStringList{} << 0;
    // The token is judged in its raw form "a%20b". Decoding it first would turn it into a text
    // with a space.
    QTest::newRow("percent-encoded token not decoded, dropped")
        << "lumrik://oauth#access_token=a%20b" << QStringList{} << 0;
    QTest::newRow("token with odd characters")
        << "lumrik://oauth#access_token=a<b>\"c" << QStringList{} << 0;
    QTest::newRow("not a URL") << "lumrik:/ /oauth#access_token=t" << QStringList{} << 0;
}

void TestAppRules::callbackParsing()
{
    QFETCH(QString, url);
    QFETCH(QStringList, tokens);
    QFETCH(int, denials);
    const AuthorizationCallback c = AuthorizationCallback::parse(url);
    QCOMPARE(c.tokens, tokens);
    QCOMPARE(c.denials, denials);
}

// hasState separates an absent state from an empty one, since the state string is empty in both
// cases.
void TestAppRules::callbackState_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("hasState");
    QTest::addColumn<QString>("state");
    QTest::newRow("none") << "lumrik://oauth#access_token=t" << false << "";
    QTest::newRow("in the fragment") << "lumrik://oauth#access_token=t&state=s1" << true << "s1";
    // Unlike the token, the state is accepted from the query too, because a denial arrives there.
    QTest::newRow("in the query, beside a denial")
        << "lumrik://oauth?error=access_denied&state=s2" << true << "s2";
    // With the equals sign the parameter counts as given, though empty; the next row has the bare
    // name and counts as not given.
    QTest::newRow("empty") << "lumrik://oauth#access_token=t&state=" << true << "";
    QTest::newRow("piece without =") << "lumrik://oauth#access_token=t&state" << false << "";
}

void TestAppRules::callbackState()
{
    QFETCH(QString, url);
    QFETCH(bool, hasState);
    QFETCH(QString, state);
    const AuthorizationCallback c = AuthorizationCallback::parse(url);
    QCOMPARE(c.hasState, hasState);
    QCOMPARE(c.state, state);
}

// Builds one entry of a device list. Passing an undefined value leaves the key out altogether. The
// default nickname keeps an entry eligible, so that most rows vary the fingerprint alone.
static QJsonObject device(const char *iden, const QJsonValue &fingerprint,
                          const QJsonValue &nickname = QStringLiteral("Phone"))
{
    QJsonObject d{{"iden", QString::fromLatin1(iden)}};
    if (!nickname.isUndefined())
        d.insert(QStringLiteral("nickname"), nickname);
    if (!fingerprint.isUndefined())
        d.insert(QStringLiteral("fingerprint"), fingerprint);
    return d;
}

void TestAppRules::deviceMatching_data()
{
    // A QJsonValue rather than an array, so that a row can also hold null for a reply without a
    // device list.
    QTest::addColumn<QJsonValue>("devices");
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("expected");

    const QString mac = QStringLiteral("02:fc:00:00:00:01");
    // The fingerprint is a string that contains JSON, not a nested object; the row "fingerprint
    // not a string" covers the object.
    const QString fp = QStringLiteral("{\"mac_address\": \"02:fc:00:00:00:01\"}");
    QTest::newRow("match") << QJsonValue(QJsonArray{device("d1", fp)}) << mac << "d1";
    // d1 and d2 both match and d3 does not, so the result d2 shows that the last match is taken
    // and not just the last entry.
    QTest::newRow("last match wins")
        << QJsonValue(QJsonArray{device("d1", fp), device("d2", fp), device("d3", "{}")}) << mac
        << "d2";
    // Without the space after the colon the text differs from what this computer registers, so the
    // fingerprint has to be parsed, not compared as text.
    QTest::newRow("compact JSON form matches too")
        << QJsonValue(QJsonArray{device("d1", "{\"mac_address\":\"02:fc:00:00:00:01\"}")}) << mac
        << "d1";
    // The address itself is compared exactly. It works because HardwareAddress::choose returns
    // lower case, the form that gets registered.
    QTest::newRow("letter case differs")
        << QJsonValue(QJsonArray{device("d1", "{\"mac_address\": \"02:FC:00:00:00:01\"}")}) << mac
        << QString();
    // An unreadable entry is skipped and must not end the search, as d2 behind it still matches.
    QTest::newRow("fingerprint not JSON")
        << QJsonValue(QJsonArray{device("d1", "mac=02:fc:00:00:00:01"), device("d2", fp)}) << mac
        << "d2";
    QTest::newRow("fingerprint a JSON array")
        << QJsonValue(QJsonArray{device("d1", "[\"02:fc:00:00:00:01\"]")}) << mac << QString();
    QTest::newRow("fingerprint not a string")
        << QJsonValue(QJsonArray{device("d1", QJsonObject{{"mac_address", mac}})}) << mac
        << QString();
    QTest::newRow("mac_address not a string")
        << QJsonValue(QJsonArray{device("d1", "{\"mac_address\": 2}")}) << mac << QString();
    // The fingerprint fits, yet an entry without the nickname key is passed over.
    QTest::newRow("no nickname is no candidate")
        << QJsonValue(QJsonArray{device("d1", fp, QJsonValue::Undefined)}) << mac << QString();
    QTest::newRow("no interface") << QJsonValue(QJsonArray{device("d1", fp)}) << QString()
                                  << QString();
    // Two empty addresses must not count as equal. A computer without an interface registers an
    // empty address, so a plain comparison would make it take over the device of another such
    // computer.
    QTest::newRow("no interface and an empty fingerprint address")
        << QJsonValue(QJsonArray{device("d1", "{\"mac_address\": \"\"}")}) << QString()
        << QString();
    QTest::newRow("empty listing") << QJsonValue(QJsonArray{}) << mac << QString();
    // A default QJsonValue is null, as when the reply has no list; the result is the same as for
    // an empty list.
    QTest::newRow("devices missing") << QJsonValue() << mac << QString();
}

void TestAppRules::deviceMatching()
{
    QFETCH(QJsonValue, devices);
    QFETCH(QString, mac);
    QFETCH(QString, expected);
    QCOMPARE(DeviceMatcher::matchingIden(devices, mac), expected);
}

void TestAppRules::nickname_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("expected");
    QTest::newRow("name") << "workbench"
                          << "workbench";
    QTest::newRow("spaces inside kept") << "Camille's laptop"
                                        << "Camille's laptop";
    QTest::newRow("empty") << ""
                           << "Lumrik";
    // A name made of spaces counts as empty and gets the fallback, while the row above keeps inner
    // spaces unchanged.
    QTest::newRow("only spaces") << "   "
                                 << "Lumrik";
}

void TestAppRules::nickname()
{
    QFETCH(QString, host);
    QFETCH(QString, expected);
    QCOMPARE(ComputerIdentity::nicknameFor(host), expected);
}

void TestAppRules::fingerprint_data()
{
    QTest::addColumn<QString>("mac");
    QTest::addColumn<QString>("expected");
    QTest::newRow("address") << "02:fc:00:00:00:01"
                             << "{\"mac_address\": \"02:fc:00:00:00:01\"}";
    // The key stays in the text with an empty value, so the registration has the same shape with
    // or without an interface.
    QTest::newRow("no interface") << QString() << "{\"mac_address\": \"\"}";
}

void TestAppRules::fingerprint()
{
    QFETCH(QString, mac);
    QFETCH(QString, expected);
    const QString text = ComputerIdentity::fingerprintFor(mac);
    // Compared as exact text, including the space after the colon, because the service stores this
    // string as it is and other code compares it as a whole.
    QCOMPARE(text, expected);
    // What we register is what we recognise later.
    if (!mac.isNull()) {
        // Feeds the generated text back through the matcher. The null address is left out because
        // the matcher finds nothing for it.
        const QJsonArray listing{device("me", text)};
        QCOMPARE(DeviceMatcher::matchingIden(listing, mac), QStringLiteral("me"));
    }
}

void TestAppRules::hardwareAddress_data()
{
    QTest::addColumn<QList<Iface>>("interfaces");
    QTest::addColumn<QString>("preferred");
    QTest::addColumn<QString>("expected");

    // The braces give index, name, up, loopback and hardware address, in this order.
    const Iface lo{1, "lo", true, true, "00:00:00:00:00:00"};
    const Iface downWifi{2, "wlan0", false, false, "AA:BB:CC:DD:EE:01"};
    const Iface eth{4, "eth0", true, false, "02:FC:00:00:00:01"};
    const Iface docker{3, "docker0", true, false, "02:42:00:00:00:09"};
    const Iface tun{5, "tun0", true, false, ""};
    // The index decides, not the position in the list: lo (1) is a loopback, wlan0 (2) is down, so
    // docker0 (3) comes before eth0 (4), although eth0 is listed first.
    QTest::newRow("first up by index, lower case")
        << QList<Iface>{eth, lo, downWifi, docker} << QString() << "02:42:00:00:00:09";
    // Only eth0 is left, and its address "02:FC:00:00:00:01" comes back in lower case.
    QTest::newRow("down and loopback skipped")
        << QList<Iface>{lo, downWifi, eth} << QString() << "02:fc:00:00:00:01";
    QTest::newRow("no hardware address skipped")
        << QList<Iface>{tun, eth} << QString() << "02:fc:00:00:00:01";
    // docker0 has the lower index and would win by the general rule, but the name given takes
    // precedence.
    QTest::newRow("named interface first") << QList<Iface>{docker, eth} << "eth0"
                                           << "02:fc:00:00:00:01";
    // No interface is called wlp2s0, so the name is ignored and the lowest usable index decides,
    // here docker0 with 3.
    QTest::newRow("named interface missing: the rule") << QList<Iface>{docker, eth} << "wlp2s0"
                                                       << "02:42:00:00:00:09";
    // lo is a loopback and tun0 is up but has no address, so nothing qualifies and the result is a
    // null string.
    QTest::newRow("none") << QList<Iface>{lo, tun} << QString() << QString();
}

void TestAppRules::hardwareAddress()
{
    QFETCH(QList<Iface>, interfaces);
    QFETCH(QString, preferred);
    QFETCH(QString, expected);
    const QString chosen = HardwareAddress::choose(interfaces, preferred);
    QCOMPARE(chosen, expected);
    // QCOMPARE treats a null and an empty string as equal, so this separate check is what requires
    // a null string when there is no interface.
    QCOMPARE(chosen.isNull(), expected.isNull());
}

void TestAppRules::failureAlert_data()
{
    QTest::addColumn<QJsonObject>("envelope");
    QTest::addColumn<bool>("hasInformative");
    QTest::addColumn<QString>("informative");
    // Only the first letter is raised. The "try" after the full stop stays in lower case, and the
    // rest of the text is passed on as it came.
    QTest::newRow("lower-case first letter")
        << QJsonObject{{"error", QJsonObject{{"message", "invalid access token. try again"}}}}
        << true << "Invalid access token. try again";
    // An empty message still counts as present. Only when the key is missing, as in the next row,
    // does the alert have no informative text.
    QTest::newRow("empty message")
        << QJsonObject{{"error", QJsonObject{{"message", ""}}}} << true << "";
    QTest::newRow("no message") << QJsonObject{{"error", QJsonObject{{"title", "Oops"}}}} << false
                                << "";
}

void TestAppRules::failureAlert()
{
    QFETCH(QJsonObject, envelope);
    QFETCH(bool, hasInformative);
    QFETCH(QString, informative);
    const Alert a = Alert::failure(envelope);
    // Style and headline are the same in each row; just the informative text depends on the reply.
    QCOMPARE(a.style, Alert::Style::Critical);
    QCOMPARE(a.messageText, QStringLiteral("Communication failure"));
    QCOMPARE(a.hasInformativeText, hasInformative);
    QCOMPARE(a.informativeText, informative);
}

void TestAppRules::authorizationUrl()
{
    ServiceConfig config = ServiceConfig::defaults();
    // The trailing slash is deliberate test data: the address below must have a single slash
    // before "authorize".
    config.webUrl = QStringLiteral("http://127.0.0.1:8787/");
    config.clientId = QStringLiteral("LumrikLocalSimClient00000000000a");
    const QUrl url = SignInController::authorizationUrl(config, QStringLiteral("s-1_x"));
    QCOMPARE(url.toString(QUrl::RemoveQuery), QStringLiteral("http://127.0.0.1:8787/authorize"));
    // The raw form is examined because the decoded value would look the same whether or not the
    // colon and slashes had been encoded.
    const QString query = url.query(QUrl::FullyEncoded);
    QVERIFY2(query.contains(QStringLiteral("redirect_uri=lumrik%3A%2F%2Foauth")),
             qPrintable(query));
    const QUrlQuery items(url);
    QCOMPARE(items.queryItemValue(QStringLiteral("client_id")), config.clientId);
    QCOMPARE(items.queryItemValue(QStringLiteral("response_type")), QStringLiteral("token"));
    QCOMPARE(items.queryItemValue(QStringLiteral("scope")), QStringLiteral("everything"));
    // Fully decoded for comparison with the plain address; the default form may keep some
    // characters encoded.
    QCOMPARE(items.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded),
             QStringLiteral("lumrik://oauth"));
    QCOMPARE(items.queryItemValue(QStringLiteral("state")), QStringLiteral("s-1_x"));
    // Every sign-in has a state of its own that no one can guess.
    const QString state = SignInController::newState();
    QVERIFY(state.size() >= 20);
    QVERIFY(state != SignInController::newState());
    // Percent-encoding leaves the state unchanged, so it consists only of characters that need no
    // encoding and comes back in the redirect exactly as it was sent.
    QCOMPARE(QString::fromLatin1(QUrl::toPercentEncoding(state)), state);
}

void TestAppRules::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The action is stored as an int, which a test table can carry without registering the enum;
    // both sides are cast for the comparison.
    QTest::addColumn<int>("action");
    QTest::addColumn<QStringList>("items");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << int(A::Reopen) << QStringList{};
    // The address is recognised by its form, without a command word, and does not appear among the
    // items.
    QTest::newRow("callback") << QStringList{"lumrik://oauth#access_token=t"}
                              << int(A::AuthorizationCallback) << QStringList{};
    // The items are what follows the command word, one for each argument, so "hello there" stays
    // one item.
    QTest::newRow("send") << QStringList{"send", "https://example.com", "hello there"}
                          << int(A::Send) << QStringList{"https://example.com", "hello there"};
    // A send with nothing to send is refused here as unknown, so code that handles the action can
    // count on at least one item.
    QTest::newRow("send without content")
        << QStringList{"send"} << int(A::Unknown) << QStringList{};
    QTest::newRow("sign-out") << QStringList{"--sign-out"} << int(A::SignOut) << QStringList{};
    QTest::newRow("sign-in") << QStringList{"sign-in"} << int(A::SignIn) << QStringList{};
    QTest::newRow("sign-in, print the address")
        << QStringList{"sign-in", "--print-url"} << int(A::SignIn) << QStringList{};
    // An extra word makes the whole line unknown; it is not ignored.
    QTest::newRow("sign-in with something else")
        << QStringList{"sign-in", "now"} << int(A::Unknown) << QStringList{};
    // The option belongs to sign-in alone, and with another command the line is refused, even
    // though "send x" by itself would be valid.
    QTest::newRow("print the address without sign-in")
        << QStringList{"--print-url", "send", "x"} << int(A::Unknown) << QStringList{};
    QTest::newRow("unknown") << QStringList{"frobnicate"} << int(A::Unknown) << QStringList{};
}

void TestAppRules::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QStringList, items);
    const CommandLine c = CommandLine::parse(arguments);
    QCOMPARE(int(c.action), action);
    QCOMPARE(c.items, items);
    // Both conditions are needed: the row "print the address without sign-in" contains the option,
    // but its action is unknown, so printUrl must be false there.
    QCOMPARE(c.printUrl, arguments.contains(QStringLiteral("--print-url")) &&
                             action == int(CommandLine::Action::SignIn));
}

void TestAppRules::relativeFilesForwardedAbsolute()
{
    QTemporaryDir dir;
    // An existing file is needed because "notes.txt" and "missing.txt" look alike as words; only
    // the one that exists in the directory is taken for a file.
    QFile file(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Written paths become absolute even when missing; other words stay.
    const QStringList out = CommandLine::resolvedForForwarding(
        {QStringLiteral("send"), QStringLiteral("notes.txt"), QStringLiteral("missing.txt"),
         QStringLiteral("./gone/x.txt"), QStringLiteral("a/b text"),
         QStringLiteral("https://example.com")},
        dir.path());
    // "./gone/x.txt" is written as a path, so it becomes absolute without its "./" although there
    // is no such file. "a/b text" has a slash but neither exists nor starts like a path, so it
    // stays text, as does the web address.
    QCOMPARE(out,
             (QStringList{QStringLiteral("send"), file.fileName(), QStringLiteral("missing.txt"),
                          dir.filePath(QStringLiteral("gone/x.txt")), QStringLiteral("a/b text"),
                          QStringLiteral("https://example.com")}));
}

QTEST_GUILESS_MAIN(TestAppRules)
#include "tst_app_rules.moc"
