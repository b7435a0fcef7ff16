#include "FreedesktopNotifications.h"
#include "NotificationImageData.h"
#include "NotificationReplyDialog.h"
#include "TestNotificationServer.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QStringList FullCapabilities{QStringLiteral("actions"), QStringLiteral("body"),
                                   QStringLiteral("body-markup"), QStringLiteral("inline-reply")};
const QStringList NoInlineReply{QStringLiteral("actions"), QStringLiteral("body")};

DesktopNotification mirrorNotification()
{
    DesktopNotification n;
    n.title = QStringLiteral("Anna");
    n.subtitle = QStringLiteral("Messages");
    n.informativeText = QStringLiteral("Dinner at eight?");
    n.soundName = QStringLiteral("default");
    n.hasActionButton = true;
    n.actionButtonTitle = QStringLiteral("Actions");
    n.alternateActionTitles = {QStringLiteral("Dismiss"), QStringLiteral("Call back")};
    n.alwaysShowAlternateActions = true;
    n.hasReplyButton = true;
    n.responsePlaceholder = QStringLiteral("Type a reply and press enter");
    n.userInfo = {{QStringLiteral("pushdata"),
                   QVariantMap{{QStringLiteral("type"), QStringLiteral("mirror")}}},
                  {QStringLiteral("payload"), QByteArray(R"({"package_name":"chat"})")}};
    return n;
}

// Left half red, right half blue, so scaling and byte order both show.
QImage twoColourImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}

QStringList identifiers(const QList<DesktopNotification> &notifications)
{
    QStringList result;
    for (const DesktopNotification &n : notifications)
        result << n.identifier;
    return result;
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void notifyArguments_data();
    void notifyArguments();
    void senderImageLayout();
    void markup_data();
    void markup();

    void activation_data();
    void activation();
    void replyWindowWhenServerCannotReplyInline();

    void registryForgetsClosedNotifications();
    void removeDeliveredNotification_data();
    void removeDeliveredNotification();
    void deliveringSameIdentifierReplaces();
    void registryKeepsTheNewest200();

    void serverAbsentThenAppearsThenVanishes();
    void serverRefusesNotification();
    void serverThatFailsToStartIsAbsent();

private:
    void startServer(const QStringList &capabilities);
    // A center that has heard the server's capabilities.
    void createCenter();
    // Delivers and waits for the server to give it an id; returns the server's id.
    uint deliverAndWait(const DesktopNotification &notification);

    std::unique_ptr<TestNotificationServer> m_server;
    std::unique_ptr<FreedesktopNotifications> m_center;
    // The center's activations, from the moment listen() was called.
    void listen()
    {
        m_activations =
            std::make_unique<QSignalSpy>(m_center.get(), &DesktopNotifications::activated);
    }
    QList<DesktopNotification> activations() const
    {
        QList<DesktopNotification> list;
        if (m_activations) {
            for (const QList<QVariant> &arguments : *m_activations)
                list.append(arguments.constFirst().value<DesktopNotification>());
        }
        return list;
    }
    std::unique_ptr<QSignalSpy> m_activations;
};

void TestNotifications::cleanup()
{
    m_center.reset();
    m_server.reset();
    m_activations.reset();
}

void TestNotifications::startServer(const QStringList &capabilities)
{
    m_server = std::make_unique<TestNotificationServer>(capabilities);
    QVERIFY(m_server->start());
}

void TestNotifications::createCenter()
{
    m_center = std::make_unique<FreedesktopNotifications>();
    listen();
    QSignalSpy probed(m_center.get(), &FreedesktopNotifications::serverStateChanged);
    QVERIFY(probed.wait());
}

uint TestNotifications::deliverAndWait(const DesktopNotification &notification)
{
    QSignalSpy shown(m_center.get(), &FreedesktopNotifications::notificationShown);
    const qsizetype before = m_server->notifyCalls().size();
    if (!m_center->deliverNotification(notification))
        return 0;
    if (!shown.wait() || m_server->notifyCalls().size() != before + 1)
        return 0;
    return m_server->notifyCalls().constLast().id;
}

void TestNotifications::notifyArguments_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<DesktopNotification>("notification");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QStringList>("hintKeys");

    DesktopNotification withButton = mirrorNotification();
    withButton.alternateActionTitles.clear();
    withButton.actionButtonTitle = QStringLiteral("View");
    withButton.senderImage = twoColourImage(40, 40);

    DesktopNotification plain;
    plain.title = QStringLiteral("Link");
    plain.informativeText = QStringLiteral("https://example.org");

    QTest::newRow("button, inline reply, image")
        << FullCapabilities << withButton << QStringLiteral("Messages\nDinner at eight?")
        << QStringList{QStringLiteral("default"),      QStringLiteral("Open"),
                       QStringLiteral("action"),       QStringLiteral("View"),
                       QStringLiteral("inline-reply"), QStringLiteral("Reply")}
        << QStringList{QStringLiteral("image-data"), QStringLiteral("sound-name"),
                       QStringLiteral("x-kde-reply-placeholder-text")};
    QTest::newRow("alternates replace the button, reply window")
        << NoInlineReply << mirrorNotification() << QStringLiteral("Messages\nDinner at eight?")
        << QStringList{QStringLiteral("default"), QStringLiteral("Open"),
                       QStringLiteral("alt-0"),   QStringLiteral("Dismiss"),
                       QStringLiteral("alt-1"),   QStringLiteral("Call back"),
                       QStringLiteral("reply"),   QStringLiteral("Reply")}
        << QStringList{QStringLiteral("sound-name")};
    QTest::newRow("server without actions")
        << QStringList{QStringLiteral("body")} << mirrorNotification()
        << QStringLiteral("Messages\nDinner at eight?") << QStringList()
        << QStringList{QStringLiteral("sound-name")};
    QTest::newRow("plain, body only")
        << NoInlineReply << plain << QStringLiteral("https://example.org")
        << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << QStringList();
}

void TestNotifications::notifyArguments()
{
    QFETCH(QStringList, capabilities);
    QFETCH(DesktopNotification, notification);
    QFETCH(QString, body);
    QFETCH(QStringList, actions);
    QFETCH(QStringList, hintKeys);

    startServer(capabilities);
    createCenter();
    QCOMPARE(m_center->capabilities(), capabilities);
    QCOMPARE(m_center->supportsRichNotifications(),
             capabilities.contains(QStringLiteral("actions")));
    QVERIFY(deliverAndWait(notification) != 0);

    const TestNotificationServer::NotifyCall call = m_server->notifyCalls().constFirst();
    QCOMPARE(call.appName, QStringLiteral("Lumrik"));
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.summary, notification.title);
    QCOMPARE(call.body, body);
    QCOMPARE(call.actions, actions);
    QCOMPARE(call.expireTimeout, -1);
    QStringList keys = call.hints.keys();
    keys.sort();
    QCOMPARE(keys, hintKeys);
    if (hintKeys.contains(QStringLiteral("sound-name")))
        QCOMPARE(call.hints.value(QStringLiteral("sound-name")).toString(),
                 QStringLiteral("message-new-instant"));
    if (hintKeys.contains(QStringLiteral("x-kde-reply-placeholder-text")))
        QCOMPARE(call.hints.value(QStringLiteral("x-kde-reply-placeholder-text")).toString(),
                 notification.responsePlaceholder);
}

void TestNotifications::senderImageLayout()
{
    startServer(FullCapabilities);
    createCenter();
    DesktopNotification notification = mirrorNotification();
    notification.senderImage = twoColourImage(300, 150);
    QVERIFY(deliverAndWait(notification) != 0);

    const QVariant hint =
        m_server->notifyCalls().constFirst().hints.value(QStringLiteral("image-data"));
    QVERIFY(hint.canConvert<QDBusArgument>());
    const QDBusArgument argument = hint.value<QDBusArgument>();
    QCOMPARE(argument.currentSignature(), QStringLiteral("(iiibiiay)"));
    NotificationImageData image;
    argument >> image;

    QCOMPARE(image.width, 128);
    QCOMPARE(image.height, 64);
    QCOMPARE(image.rowstride, 128 * 4);
    QVERIFY(image.hasAlpha);
    QCOMPARE(image.bitsPerSample, 8);
    QCOMPARE(image.channels, 4);
    QCOMPARE(image.data.size(), 128 * 4 * 64);
    const auto pixel = [&](int x, int y) {
        return image.data.mid(y * image.rowstride + x * 4, 4);
    };
    QCOMPARE(pixel(0, 0), QByteArray::fromHex("ff0000ff"));
    QCOMPARE(pixel(127, 63), QByteArray::fromHex("0000ffff"));
}

void TestNotifications::markup_data()
{
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");

    QTest::newRow("body-markup: escaped")
        << FullCapabilities
        << QStringLiteral("R&amp;D &lt;team&gt;\n&lt;a href=\"x\"&gt;win&lt;/a&gt; &amp;amp;");
    QTest::newRow("plain server: as it stands")
        << NoInlineReply << QStringLiteral("R&D <team>\n<a href=\"x\">win</a> &amp;");
}

void TestNotifications::markup()
{
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);

    startServer(capabilities);
    createCenter();
    DesktopNotification notification;
    notification.title = QStringLiteral("<b>Bob</b> & co");
    notification.subtitle = QStringLiteral("R&D <team>");
    notification.informativeText = QStringLiteral("<a href=\"x\">win</a> &amp;");
    QVERIFY(deliverAndWait(notification) != 0);

    const TestNotificationServer::NotifyCall call = m_server->notifyCalls().constFirst();
    QCOMPARE(call.summary, notification.title);
    QCOMPARE(call.body, body);
}

void TestNotifications::activation_data()
{
    QTest::addColumn<QString>("actionKey"); // empty: an inline reply instead
    QTest::addColumn<int>("activationType");
    QTest::addColumn<int>("alternateIndex");
    QTest::addColumn<QString>("response");

    QTest::newRow("body clicked") << QStringLiteral("default") << 1 << -1 << QString();
    QTest::newRow("action button") << QStringLiteral("action") << 2 << -1 << QString();
    QTest::newRow("first alternate") << QStringLiteral("alt-0") << 2 << 0 << QString();
    QTest::newRow("second alternate") << QStringLiteral("alt-1") << 2 << 1 << QString();
    QTest::newRow("inline reply") << QString() << 3 << -1 << QStringLiteral("on my way");
}

void TestNotifications::activation()
{
    QFETCH(QString, actionKey);
    QFETCH(int, activationType);
    QFETCH(int, alternateIndex);
    QFETCH(QString, response);

    startServer(FullCapabilities);
    createCenter();
    const DesktopNotification notification = mirrorNotification();
    const uint id = deliverAndWait(notification);
    QVERIFY(id != 0);

    // Signals for notifications of other applications come first and must be ignored.
    if (actionKey.isEmpty()) {
        emit m_server->NotificationReplied(id + 100, QStringLiteral("not ours"));
        emit m_server->NotificationReplied(id, response);
    } else {
        emit m_server->ActionInvoked(id + 100, actionKey);
        emit m_server->ActionInvoked(id, actionKey);
    }

    QTRY_COMPARE(activations().size(), 1);
    const DesktopNotification activated = activations().constFirst();
    QCOMPARE(int(activated.activationType), activationType);
    QCOMPARE(activated.alternateActionIndex, alternateIndex);
    QCOMPARE(activated.response, response);
    QCOMPARE(activated.identifier, m_center->deliveredNotifications().constFirst().identifier);
    QCOMPARE(activated.userInfo, notification.userInfo);
    QCOMPARE(activated.title, notification.title);
}

void TestNotifications::replyWindowWhenServerCannotReplyInline()
{
    startServer(NoInlineReply);
    createCenter();
    QPointer<NotificationReplyDialog> dialog;
    m_center->setReplyDialogFactory([&dialog](const DesktopNotification &notification) {
        dialog = new NotificationReplyDialog(notification);
        return dialog.data();
    });
    const DesktopNotification notification = mirrorNotification();
    const uint id = deliverAndWait(notification);
    QVERIFY(id != 0);

    // Servers usually close a notification once one of its actions is invoked.
    emit m_server->ActionInvoked(id, QStringLiteral("reply"));
    emit m_server->NotificationClosed(id, 2);
    QTRY_VERIFY(dialog && dialog->isVisible());
    QTRY_VERIFY(m_center->deliveredNotifications().isEmpty());
    QCOMPARE(dialog->lineEdit()->placeholderText(), notification.responsePlaceholder);

    // Enter on an empty line sends nothing and keeps the window.
    QTest::keyClick(dialog->lineEdit(), Qt::Key_Return);
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(activations().isEmpty());

    QTest::keyClicks(dialog->lineEdit(), QStringLiteral("on my way"));
    QTest::keyClick(dialog->lineEdit(), Qt::Key_Return);
    QCOMPARE(activations().size(), 1);
    const DesktopNotification activated = activations().constFirst();
    QCOMPARE(int(activated.activationType), int(DesktopNotification::Replied));
    QCOMPARE(activated.response, QStringLiteral("on my way"));
    QCOMPARE(activated.userInfo, notification.userInfo);
    QTRY_VERIFY(!dialog);
}

void TestNotifications::registryForgetsClosedNotifications()
{
    startServer(FullCapabilities);
    createCenter();
    DesktopNotification first = mirrorNotification();
    first.identifier = QStringLiteral("first");
    DesktopNotification second = mirrorNotification();
    second.identifier = QStringLiteral("second");
    const uint firstId = deliverAndWait(first);
    QVERIFY(firstId != 0);
    QVERIFY(deliverAndWait(second) != 0);
    QCOMPARE(identifiers(m_center->deliveredNotifications()),
             (QStringList{QStringLiteral("first"), QStringLiteral("second")}));

    emit m_server->NotificationClosed(firstId + 100, 2);
    emit m_server->NotificationClosed(firstId, 2);
    QTRY_COMPARE(identifiers(m_center->deliveredNotifications()),
                 QStringList{QStringLiteral("second")});
    QCOMPARE(m_center->deliveredNotifications().constFirst().userInfo, second.userInfo);

    // A closed notification's late action is not delivered.
    emit m_server->ActionInvoked(firstId, QStringLiteral("default"));
    emit m_server->ActionInvoked(m_server->notifyCalls().constLast().id, QStringLiteral("default"));
    QTRY_COMPARE(activations().size(), 1);
    QCOMPARE(activations().constFirst().identifier, QStringLiteral("second"));
}

void TestNotifications::removeDeliveredNotification_data()
{
    QTest::addColumn<bool>("afterServerAnswered");
    QTest::newRow("after the server answered") << true;
    QTest::newRow("before the server answered") << false;
}

void TestNotifications::removeDeliveredNotification()
{
    QFETCH(bool, afterServerAnswered);

    startServer(FullCapabilities);
    createCenter();
    DesktopNotification notification = mirrorNotification();
    notification.identifier = QStringLiteral("n1");
    if (afterServerAnswered)
        QVERIFY(deliverAndWait(notification) != 0);
    else
        QVERIFY(m_center->deliverNotification(notification));

    m_center->removeDeliveredNotification(QStringLiteral("n1"));
    QVERIFY(m_center->deliveredNotifications().isEmpty());
    QTRY_COMPARE(m_server->closeCalls().size(), 1);
    QCOMPARE(m_server->notifyCalls().size(), 1);
    QCOMPARE(m_server->closeCalls().constFirst(), m_server->notifyCalls().constFirst().id);
}

void TestNotifications::registryKeepsTheNewest200()
{
    startServer(FullCapabilities);
    createCenter();
    DesktopNotification notification = mirrorNotification();
    for (int i = 0; i < 203; ++i) {
        notification.identifier = QStringLiteral("n%1").arg(i);
        QVERIFY(m_center->deliverNotification(notification));
        // In batches: the test bus limits the calls awaiting a reply on one connection.
        if (i % 50 == 49)
            QTRY_COMPARE(m_server->notifyCalls().size(), i + 1);
    }
    const QList<DesktopNotification> kept = m_center->deliveredNotifications();
    QCOMPARE(kept.size(), 200);
    QCOMPARE(kept.constFirst().identifier, QStringLiteral("n3"));
    QCOMPARE(kept.constLast().identifier, QStringLiteral("n202"));
    // The three oldest are closed on the server too, once it has named them.
    QTRY_COMPARE(m_server->notifyCalls().size(), 203);
    QTRY_COMPARE(m_server->closeCalls().size(), 3);
    QList<uint> oldest;
    for (int i = 0; i < 3; ++i)
        oldest.append(m_server->notifyCalls().at(i).id);
    QList<uint> closed = m_server->closeCalls();
    std::sort(closed.begin(), closed.end());
    std::sort(oldest.begin(), oldest.end());
    QCOMPARE(closed, oldest);
}

void TestNotifications::deliveringSameIdentifierReplaces()
{
    startServer(FullCapabilities);
    createCenter();
    DesktopNotification notification = mirrorNotification();
    notification.identifier = QStringLiteral("n1");
    const uint id = deliverAndWait(notification);
    QVERIFY(id != 0);

    notification.informativeText = QStringLiteral("Dinner at nine?");
    QVERIFY(deliverAndWait(notification) == id);
    QCOMPARE(m_server->notifyCalls().constLast().replacesId, id);
    QCOMPARE(m_center->deliveredNotifications().size(), 1);
    QCOMPARE(m_center->deliveredNotifications().constFirst().informativeText,
             QStringLiteral("Dinner at nine?"));
}

void TestNotifications::serverAbsentThenAppearsThenVanishes()
{
    // One warning for the whole run of failures, however many notifications are dropped.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("no notification server")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    m_center = std::make_unique<FreedesktopNotifications>();
    QSignalSpy probed(m_center.get(), &FreedesktopNotifications::serverStateChanged);
    QSignalSpy failed(m_center.get(), &FreedesktopNotifications::deliveryFailed);

    // Before the center knows, a delivery is attempted and then dropped.
    DesktopNotification notification = mirrorNotification();
    notification.identifier = QStringLiteral("early");
    QVERIFY(m_center->deliverNotification(notification));
    QTRY_COMPARE(failed.size(), 1);
    QCOMPARE(failed.constFirst().constFirst().toString(), QStringLiteral("early"));
    QVERIFY(m_center->deliveredNotifications().isEmpty());
    QTRY_VERIFY(probed.size() >= 1);
    QVERIFY(!m_center->isServerAvailable());

    QVERIFY(!m_center->deliverNotification(mirrorNotification()));
    QVERIFY(!m_center->deliverNotification(mirrorNotification()));
    QVERIFY(m_center->deliveredNotifications().isEmpty());

    startServer(FullCapabilities);
    QTRY_VERIFY(m_center->isServerAvailable());
    QTRY_COMPARE(m_center->capabilities(), FullCapabilities);
    listen();
    const uint id = deliverAndWait(mirrorNotification());
    QVERIFY(id != 0);
    QCOMPARE(m_center->deliveredNotifications().size(), 1);
    // Signals of a server that started after the center still reach it.
    emit m_server->ActionInvoked(id, QStringLiteral("alt-1"));
    QTRY_COMPARE(activations().size(), 1);
    QCOMPARE(activations().constFirst().alternateActionIndex, 1);

    // The notifications of a server that quits go with it; a new run of failures is logged.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("no notification server")));
    m_server->stop();
    QTRY_VERIFY(m_center->deliveredNotifications().isEmpty());
    QTRY_VERIFY(!m_center->isServerAvailable());
}

void TestNotifications::serverRefusesNotification()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused")));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));

    startServer(FullCapabilities);
    createCenter();
    m_server->setFailNotify(true);
    QSignalSpy failed(m_center.get(), &FreedesktopNotifications::deliveryFailed);
    QVERIFY(m_center->deliverNotification(mirrorNotification()));
    QVERIFY(m_center->deliverNotification(mirrorNotification()));
    QTRY_COMPARE(failed.size(), 2);
    QVERIFY(m_center->deliveredNotifications().isEmpty());
    QVERIFY(m_center->isServerAvailable());

    m_server->setFailNotify(false);
    QVERIFY(deliverAndWait(mirrorNotification()) != 0);
    QCOMPARE(m_center->deliveredNotifications().size(), 1);
}

void TestNotifications::serverThatFailsToStartIsAbsent()
{
    // A bus of its own that knows a notification server it cannot start.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("services")));
    QFile service(dir.filePath(QStringLiteral("services/org.freedesktop.Notifications.service")));
    QVERIFY(service.open(QIODevice::WriteOnly));
    service.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
    service.close();
    QFile config(dir.filePath(QStringLiteral("bus.conf")));
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<busconfig><type>session</type><listen>unix:tmpdir=" + dir.path().toUtf8() +
                 "</listen><auth>EXTERNAL</auth><servicedir>" +
                 dir.filePath(QStringLiteral("services")).toUtf8() +
                 "</servicedir><policy context=\"default\">"
                 "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                 "<allow own=\"*\"/></policy></busconfig>");
    config.close();
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--config-file=") + config.fileName(),
                  QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    QVERIFY(daemon.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();
    const QString name = QStringLiteral("activation-fails");
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        QVERIFY(bus.isConnected());

        // One warning for the run, however many notifications are dropped.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("no notification server")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        m_center = std::make_unique<FreedesktopNotifications>(bus);
        QSignalSpy failed(m_center.get(), &FreedesktopNotifications::deliveryFailed);
        QVERIFY(m_center->deliverNotification(mirrorNotification()));
        QTRY_COMPARE(failed.size(), 1);
        QTRY_VERIFY(!m_center->isServerAvailable());
        QVERIFY(!m_center->deliverNotification(mirrorNotification()));
        QVERIFY(!m_center->deliverNotification(mirrorNotification()));
        QVERIFY(m_center->deliveredNotifications().isEmpty());
        m_center.reset();
    }
    QDBusConnection::disconnectFromBus(name);
    daemon.terminate();
    QVERIFY(daemon.waitForFinished(10000));
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
