#include "BackgroundPortal.h"
#include "FakeBackgroundPortal.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>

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
    QVERIFY(fake.start());

    BackgroundPortal portal(QDBusConnection::sessionBus());
    QSignalSpy answered(&portal, &BackgroundPortal::answered);
    portal.request(QStringLiteral("Shows your pushes"));
    QTRY_COMPARE(answered.count(), 1);
    QCOMPARE(answered.at(0).at(0).toBool(), allowed);
    QCOMPARE(fake.requests.size(), 1);
    QCOMPARE(fake.requests[0].value(QStringLiteral("reason")).toString(),
             QStringLiteral("Shows your pushes"));
    QCOMPARE(fake.requests[0].value(QStringLiteral("autostart")).toBool(), false);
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
