#include "AgeText.h"
#include "DeviceIndex.h"
#include "MainImages.h"
#include "PushTexts.h"
#include "RecordKind.h"
#include "RecordTexts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

DeviceModel record(const char *text, int kind)
{
    DeviceModel r;
    r.copyFromJson(json(text), kind);
    return r;
}

// The records a target text is resolved against: a device, a friend, a client app.
DeviceIndex records()
{
    return DeviceIndex({
        record(R"({"iden": "udesk", "nickname": "Desk PC"})", RecordKindDevice),
        record(R"({"iden": "ufriend", "name": "Ines Moreau", "email": "ines@example.fr"})",
               RecordKindContact),
        record(R"({"iden": "ugrant", "client": {"iden": "cl1", "name": "Feed Robot"}})",
               RecordKindGrant),
        // A second record with the same e-mail: the first one names it.
        record(R"({"iden": "ufriend2", "name": "Other Ines", "email": "ines@example.fr"})",
               RecordKindContact),
    });
}

constexpr double Now = 1700000000.0;

} // namespace

// The texts of the pushes and records lists, as tables of cases.
class TestMainTexts : public QObject
{
    Q_OBJECT

private slots:
    void targetText_data();
    void targetText();
    void ageText_data();
    void ageText();
    void ageAfterAWeekIsMediumDate();
    void bodyAndTitle_data();
    void bodyAndTitle();
    void recordRow_data();
    void recordRow();
    void everyIconIsDrawn();
};

void TestMainTexts::targetText_data()
{
    QTest::addColumn<QString>("push");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, const char *p, const char *expected) {
        QTest::newRow(name) << QString::fromUtf8(p) << QString::fromUtf8(expected);
    };
    row("client app, known", R"({"client_iden": "cl1"})", "From Feed Robot");
    row("client app, unknown", R"({"client_iden": "cl9"})", "From <Unknown sender>");
    row("client app to a device names the device",
        R"({"client_iden": "cl1", "target_device_iden": "udesk"})", "To Desk PC");
    row("client app to an unknown device",
        R"({"client_iden": "cl1", "target_device_iden": "ugone"})", "To <Unknown device>");
    row("channel with sender name", R"({"channel_iden": "ch1", "sender_name": "Weather"})",
        "From Weather");
    row("channel without sender name", R"({"channel_iden": "ch1"})", "From <Unknown channel>");
    row("channel beats device", R"({"channel_iden": "ch1", "target_device_iden": "udesk"})",
        "From <Unknown channel>");
    row("to a device", R"({"target_device_iden": "udesk", "sender_iden": "ume"})", "To Desk PC");
    row("to an unknown device", R"({"target_device_iden": "ux"})", "To <Unknown device>");
    row("to me", R"({"sender_iden": "ume", "receiver_iden": "ume"})", "To me");
    row("sent to a friend",
        R"({"sender_iden": "ume", "receiver_iden": "uines", "receiver_email": "ines@example.fr"})",
        "To Ines Moreau");
    row("sent to a stranger",
        R"({"sender_iden": "ume", "receiver_iden": "ux", "receiver_email": "x@example.com"})",
        "To x@example.com");
    row("from a friend", R"({"sender_iden": "uines", "sender_email": "ines@example.fr"})",
        "From Ines Moreau");
    row("from a stranger", R"({"sender_iden": "ux", "sender_email": "stranger@example.com"})",
        "From stranger@example.com");
    row("no sender e-mail", R"({"sender_iden": "ux"})", "To me");
}

void TestMainTexts::targetText()
{
    QFETCH(QString, push);
    QFETCH(QString, expected);
    PushModel p;
    p.copyFromJson(QJsonDocument::fromJson(push.toUtf8()).object());
    QCOMPARE(PushTexts::targetText(p, records(), QStringLiteral("ume")), expected);
}

void TestMainTexts::ageText_data()
{
    QTest::addColumn<double>("age"); // seconds before now; negative: in the future
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *name, double age, const char *expected) {
        QTest::newRow(name) << age << QString::fromUtf8(expected);
    };
    row("now", 0, "Just now");
    row("4.9 s", 4.9, "Just now");
    row("5 s", 5, "5 seconds ago");
    row("59.9 s", 59.9, "59 seconds ago");
    row("60 s", 60, "A minute ago");
    row("90 s", 90, "A minute ago");
    row("120 s", 120, "2 minutes ago");
    row("59 min 59 s", 3599, "59 minutes ago");
    row("1 h", 3600, "An hour ago");
    row("1 h 59 min", 7199, "An hour ago");
    row("2 h", 7200, "2 hours ago");
    row("23 h 59 min", 86399, "23 hours ago");
    row("24 h", 86400, "Yesterday");
    row("47 h 59 min", 172799, "Yesterday");
    row("48 h", 172800, "2 days ago");
    row("3 days", 3 * 86400, "3 days ago");
    row("6 days 23 h", 604799, "6 days ago");
    row("exactly 7 days", 604800, "Last week");
    row("90 s ahead", -90, "A minute ago");
    row("3 days ahead", -3 * 86400 - 10, "3 days ago");
}

void TestMainTexts::ageText()
{
    QFETCH(double, age);
    QFETCH(QString, expected);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QCOMPARE(AgeText::text(Now - age, Now, english), expected);
}

void TestMainTexts::ageAfterAWeekIsMediumDate()
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (double age : {604801.0, 8 * 86400.0, -8 * 86400.0}) {
        const QDate day = QDateTime::fromSecsSinceEpoch(qint64(Now - age)).date();
        QCOMPARE(AgeText::text(Now - age, Now, english),
                 QStringLiteral("Nov %1, 2023").arg(day.day()));
    }
}

void TestMainTexts::bodyAndTitle_data()
{
    QTest::addColumn<QString>("push");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("hasExtra");
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QString>("icon");
    const auto row = [](const char *name, const char *p, const char *title, const char *body,
                        bool hasExtra, const char *extra, const char *icon) {
        QTest::newRow(name) << QString::fromUtf8(p) << QString::fromUtf8(title)
                            << QString::fromUtf8(body) << hasExtra << QString::fromUtf8(extra)
                            << QString::fromUtf8(icon);
    };
    row("note", R"({"type": "note", "title": "T", "body": "B"})", "T", "B", false, "", "note-rect");
    row("link", R"({"type": "link", "title": "T", "body": "B", "url": "http://a.example/"})", "T",
        "B", true, "http://a.example/", "link-rect");
    row("link without URL keeps its line", R"({"type": "link", "title": "T"})", "T", "", true, "",
        "link-rect");
    row("address", R"({"type": "address", "name": "Home", "address": "1 Main St", "title": "x"})",
        "Home", "1 Main St", false, "", "address-rect");
    row("file", R"({"type": "file", "file_name": "a.pdf", "title": "x", "body": "B"})", "a.pdf",
        "B", false, "", "file-rect");
    row("list, one item", R"({"type": "list", "title": "L", "items": [{"text": "milk"}]})", "L",
        "milk", false, "", "list-rect");
    row("list, two items",
        R"({"type": "list", "title": "L", "items": [{"text": "milk"}, {"text": "eggs"}]})", "L",
        "milk \neggs", false, "", "list-rect");
    row("list, three items and one without text",
        R"({"type": "list", "items": [{"text": "a"}, {"checked": true}, {"text": "b"},
            {"text": "c"}]})",
        "", "a \nb \nc", false, "", "list-rect");
    row("list, no items", R"({"type": "list", "title": "L", "items": []})", "L", "", false, "",
        "list-rect");
    row("list without items member", R"({"type": "list", "title": "L"})", "L", "", false, "",
        "list-rect");
    row("unknown type", R"({"type": "sticker", "title": "S"})", "S", "", false, "", "");
}

void TestMainTexts::bodyAndTitle()
{
    QFETCH(QString, push);
    PushModel p;
    p.copyFromJson(QJsonDocument::fromJson(push.toUtf8()).object());
    QTEST(PushTexts::title(p), "title");
    QTEST(PushTexts::body(p), "body");
    QTEST(PushTexts::hasExtraLine(p), "hasExtra");
    QTEST(PushTexts::extraLine(p), "extra");
    QTEST(PushTexts::iconName(p.type), "icon");
}

void TestMainTexts::recordRow_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("editable");
    const auto row = [](const char *name, const char *o, int kind, const char *n, const char *d,
                        const char *icon, bool editable) {
        QTest::newRow(name) << QString::fromUtf8(o) << kind << QString::fromUtf8(n)
                            << QString::fromUtf8(d) << QString::fromUtf8(icon) << editable;
    };
    row("mac", R"({"nickname": "Air", "kind": "stream", "manufacturer": "Apple",
        "model": "Mac OS X"})",
        RecordKindDevice, "Air", "Apple Mac OS X", "mac-device", true);
    row("stream with another model", R"({"nickname": "Box", "kind": "stream", "model": "Linux"})",
        RecordKindDevice, "Box", "Linux", "generic-device", true);
    row("only a manufacturer keeps its space",
        R"({"nickname": "Tab", "kind": "android", "manufacturer": "Acme"})", RecordKindDevice,
        "Tab", "Acme ", "android-device", true);
    row("nothing", R"({"nickname": "X"})", RecordKindDevice, "X", "Undefined", "generic-device",
        true);
    row("windows", R"({"kind": "windows", "model": "PC"})", RecordKindDevice, "", "PC",
        "windows-device", true);
    row("ios", R"({"kind": "ios"})", RecordKindDevice, "", "Undefined", "iphone-device", true);
    row("chrome", R"({"kind": "chrome"})", RecordKindDevice, "", "Undefined", "chrome-device",
        true);
    row("firefox", R"({"kind": "firefox"})", RecordKindDevice, "", "Undefined", "firefox-device",
        true);
    row("friend", R"({"name": "Ines", "email": "ines@example.fr", "nickname": "n"})",
        RecordKindContact, "Ines", "ines@example.fr", "contact-device", true);
    row("grant", R"({"client": {"name": "Robot", "website_url": "https://robot.example"}})",
        RecordKindGrant, "Robot", "https://robot.example", "grant-device", false);
    row("subscription", R"({"channel": {"name": "Weather", "tag": "weather"}})",
        RecordKindSubscription, "Weather", "weather", "subscription-device", false);
}

void TestMainTexts::recordRow()
{
    QFETCH(QString, object);
    QFETCH(int, kind);
    DeviceModel r;
    r.copyFromJson(QJsonDocument::fromJson(object.toUtf8()).object(), kind);
    QTEST(RecordTexts::name(r), "name");
    QTEST(RecordTexts::description(r), "description");
    QTEST(RecordTexts::iconName(r), "icon");
    QTEST(RecordTexts::isNameEditable(r), "editable");
}

void TestMainTexts::everyIconIsDrawn()
{
    const QStringList names = {
        QStringLiteral("note-rect"),      QStringLiteral("link-rect"),
        QStringLiteral("address-rect"),   QStringLiteral("list-rect"),
        QStringLiteral("file-rect"),      QStringLiteral("windows-device"),
        QStringLiteral("android-device"), QStringLiteral("iphone-device"),
        QStringLiteral("chrome-device"),  QStringLiteral("firefox-device"),
        QStringLiteral("mac-device"),     QStringLiteral("generic-device"),
        QStringLiteral("all-device"),     QStringLiteral("contact-device"),
        QStringLiteral("grant-device"),   QStringLiteral("subscription-device"),
    };
    for (const QString &name : names) {
        const QImage image = MainImages::pixmap(name, 32, 2.0).toImage();
        QCOMPARE(image.size(), QSize(64, 64));
        // Something was drawn: not every pixel is transparent.
        bool drawn = false;
        for (int y = 0; y < image.height() && !drawn; ++y)
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        QVERIFY2(drawn, qPrintable(name));
    }
    QVERIFY(MainImages::pixmap(QStringLiteral("no-such-image"), 32).isNull());
}

QTEST_MAIN(TestMainTexts)
#include "tst_main_texts.moc"
