#include "BackgroundPortal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

// A background portal on its own connection that answers as it is told, after its reply.
class FakeBackgroundPortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Background")
public:
    FakeBackgroundPortal()
        : bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                            QStringLiteral("fakePortal")))
    {}
    ~FakeBackgroundPortal() override
    {
        bus.unregisterService(kService);
        bus.unregisterObject(kPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("fakePortal"));
    }
    bool registerOnBus()
    {
        return bus.registerObject(kPath, this, QDBusConnection::ExportAllSlots) &&
               bus.registerService(kService);
    }

    uint response = 0;
    QVariantMap results;
    QVariantMap options;

public slots:
    QDBusObjectPath RequestBackground(const QString &, const QVariantMap &requestOptions,
                                      const QDBusMessage &message)
    {
        options = requestOptions;
        QString sender = message.service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString path =
            QStringLiteral("%1/request/%2/%3")
                .arg(kPath, sender, options.value(QStringLiteral("handle_token")).toString());
        QTimer::singleShot(0, this, [this, path] {
            QDBusMessage signal = QDBusMessage::createSignal(
                path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
            signal << response << results;
            bus.send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QDBusConnection bus;
};

class TestBackgroundPortal : public QObject
{
    Q_OBJECT

private slots:
    void answer_data();
    void answer();
    void withoutPortal();
};

void TestBackgroundPortal::answer_data()
{
    QTest::addColumn<uint>("response");
    QTest::addColumn<QVariantMap>("results");
    QTest::addColumn<bool>("allowed");
    const QString background = QStringLiteral("background");
    QTest::newRow("allowed") << 0u << QVariantMap{{background, true}} << true;
    QTest::newRow("refused") << 0u << QVariantMap{{background, false}} << false;
    QTest::newRow("no answer in the results") << 0u << QVariantMap() << false;
    QTest::newRow("cancelled") << 1u << QVariantMap{{background, true}} << false;
}

void TestBackgroundPortal::answer()
{
    QFETCH(uint, response);
    QFETCH(QVariantMap, results);
    QFETCH(bool, allowed);
    FakeBackgroundPortal fake;
    fake.response = response;
    fake.results = results;
    QVERIFY(fake.registerOnBus());

    BackgroundPortal portal(QDBusConnection::sessionBus());
    QSignalSpy answered(&portal, &BackgroundPortal::answered);
    portal.request(QStringLiteral("Shows your pushes"));
    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toBool(), allowed);
    QCOMPARE(fake.options.value(QStringLiteral("reason")).toString(),
             QStringLiteral("Shows your pushes"));
    QCOMPARE(fake.options.value(QStringLiteral("autostart")).toBool(), false);
}

void TestBackgroundPortal::withoutPortal()
{
    BackgroundPortal portal(QDBusConnection::sessionBus());
    QSignalSpy answered(&portal, &BackgroundPortal::answered);
    QSignalSpy unavailable(&portal, &BackgroundPortal::unavailable);
    portal.request(QStringLiteral("Shows your pushes"));
    QTRY_COMPARE(unavailable.count(), 1);
    QCOMPARE(answered.count(), 0);
}

QTEST_GUILESS_MAIN(TestBackgroundPortal)
#include "tst_background_portal.moc"
