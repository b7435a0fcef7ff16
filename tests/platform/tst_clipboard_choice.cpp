#include "ClipboardChoice.h"

#include <QTest>

Q_DECLARE_METATYPE(ClipboardAdapter)

// The clipboard adapter per desktop: the platform Qt runs on, the interfaces the compositor
// offers, DISPLAY and wl-clipboard.
class TestClipboardChoice : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestClipboardChoice::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QStringList>("globals");
    QTest::addColumn<bool>("display");
    QTest::addColumn<bool>("wlClipboard");
    QTest::addColumn<ClipboardAdapter>("adapter");

    const QStringList plain{"wl_compositor", "wl_seat", "wl_data_device_manager"};
    const QStringList wlr = plain + QStringList{"zwlr_data_control_manager_v1"};
    const QStringList ext = plain + QStringList{"ext_data_control_manager_v1"};
    using A = ClipboardAdapter;
    QTest::newRow("X11 session") << "xcb" << QStringList() << true << false << A::QtClipboard;
    QTest::newRow("XWayland, chosen by the user") << "xcb" << wlr << true << true << A::QtClipboard;
    QTest::newRow("offscreen") << "offscreen" << QStringList() << false << true << A::QtClipboard;
    QTest::newRow("wlroots / KWin") << "wayland" << wlr << true << true << A::DataControl;
    QTest::newRow("ext data control") << "wayland" << ext << false << true << A::DataControl;
    QTest::newRow("Wayland with a platform variant")
        << "wayland-egl" << wlr << false << true << A::DataControl;
    QTest::newRow("data control without wl-clipboard, XWayland")
        << "wayland" << wlr << true << false << A::XWayland;
    QTest::newRow("data control without wl-clipboard, no X")
        << "wayland" << wlr << false << false << A::FocusOnly;
    QTest::newRow("GNOME with XWayland") << "wayland" << plain << true << true << A::XWayland;
    QTest::newRow("GNOME without X") << "wayland" << plain << false << true << A::FocusOnly;
    QTest::newRow("compositor did not answer")
        << "wayland" << QStringList() << false << true << A::FocusOnly;
}

void TestClipboardChoice::choice()
{
    QFETCH(QString, platform);
    QFETCH(QStringList, globals);
    QFETCH(bool, display);
    QFETCH(bool, wlClipboard);
    QFETCH(ClipboardAdapter, adapter);

    ClipboardDesktop desktop;
    desktop.qtPlatform = platform;
    desktop.waylandGlobals = globals;
    desktop.hasDisplay = display;
    desktop.hasWlClipboard = wlClipboard;
    QCOMPARE(chooseClipboardAdapter(desktop), adapter);
}

QTEST_APPLESS_MAIN(TestClipboardChoice)
#include "tst_clipboard_choice.moc"
