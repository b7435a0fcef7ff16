/*
 * Checks tray detection at two levels. The data rows build raw X events in memory and ask
 * isTrayAnnouncement to classify them, which needs no tray. The last test starts a fake tray after
 * the icon exists and waits for the icon to appear.
 */
#include "FakeXEmbedTray.h"
#include "StatusIcon.h"
#include "XEmbedTrayWatcher.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <xcb/xcb.h>

namespace {

// The ids are passed to isTrayAnnouncement as arguments, so the rows only need numbers that differ
// from one another.
constexpr quint32 Manager = 301;
constexpr quint32 TrayScreen0 = 302;
constexpr quint32 TrayScreen1 = 303;

xcb_client_message_event_t clientMessage(quint32 type, quint32 selection, quint8 format = 32)
{
    // Zeroing the struct gives the fields not set below a defined value, since the rows copy its
    // raw bytes.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = format;
    event.type = type;
    event.data.data32[0] = XCB_CURRENT_TIME;
    event.data.data32[1] = selection;
    event.data.data32[2] = 77; // the tray's window
    return event;
}

} // namespace

// The tray icon when the only tray is an XEmbed one (no StatusNotifier host on the private
// bus) and it starts after Lumrik. Runs on a real X server (Xvfb).
class TestXEmbedTray : public QObject
{
    Q_OBJECT

private slots:
    void announcement_data();
    void announcement();
    void iconAppearsWhenALateTrayAnnouncesItself();
};

void TestXEmbedTray::announcement_data()
{
    QTest::addColumn<QByteArray>("event");
    QTest::addColumn<bool>("announces");
    auto add = [](const char *name, xcb_client_message_event_t event, bool announces) {
        // The explicit size matters because the event contains zero bytes. QByteArray copies them,
        // so the row outlives this by-value parameter.
        QTest::newRow(name) << QByteArray(reinterpret_cast<const char *>(&event), sizeof event)
                            << announces;
    };
    add("this screen's tray", clientMessage(Manager, TrayScreen0), true);
    add("another screen's tray", clientMessage(Manager, TrayScreen1), true);
    xcb_client_message_event_t sent = clientMessage(Manager, TrayScreen0);
    // The top bit marks a sent event, turning type 33 into 161, so the check must ignore that bit
    // when comparing types.
    sent.response_type |= 0x80; // as delivered from another client's SendEvent
    add("sent by a client", sent, true);
    add("another selection's manager", clientMessage(Manager, 999), false);
    add("another message", clientMessage(Manager + 50, TrayScreen0), false);
    // Type and selection both match here; the format alone must cause the refusal, as the data is
    // then not declared as 32-bit words.
    add("8-bit data", clientMessage(Manager, TrayScreen0, 8), false);
    xcb_client_message_event_t notClientMessage = clientMessage(Manager, TrayScreen0);
    notClientMessage.response_type = XCB_PROPERTY_NOTIFY;
    add("not a client message", notClientMessage, false);
}

void TestXEmbedTray::announcement()
{
    QFETCH(QByteArray, event);
    QFETCH(bool, announces);
    QCOMPARE(XEmbedTrayWatcher::isTrayAnnouncement(event.constData(), Manager,
                                                   {TrayScreen0, TrayScreen1}),
             announces);
}

void TestXEmbedTray::iconAppearsWhenALateTrayAnnouncesItself()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        QSKIP("needs an X server");
    StatusIcon icon;
    icon.setImage(QStringLiteral("mb_off"));
    // Confirms that no tray is present before the fake one starts; otherwise the icon's later
    // appearance would prove nothing.
    QVERIFY(!StatusIcon::isTrayAvailable());
    QVERIFY(!icon.isShown());

    FakeXEmbedTray tray;
    QVERIFY(tray.start());
    // The announcement arrives through the event loop, which QTRY_VERIFY keeps running until the
    // icon shows or the wait times out.
    QTRY_VERIFY(icon.isShown());
    QVERIFY(StatusIcon::isTrayAvailable());
}

QTEST_MAIN(TestXEmbedTray)
#include "tst_xembed_tray.moc"
