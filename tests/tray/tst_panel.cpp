// The tray panel: where it goes, what it draws, how it opens and closes, and how shared
// content reaches its form.
#include "BackgroundView.h"
#include "ComposerPages.h"
#include "DarkPalette.h"
#include "DragZoneView.h"
#include "EventHub.h"
#include "LocalStore.h"
#include "PanelFixture.h"
#include "PanelGeometry.h"
#include "PanelWindow.h"
#include "Preferences.h"
#include "QuickSendForm.h"
#include "QuickSendPanel.h"
#include "RecordingAlertPresenter.h"
#include "ShareRouter.h"
#include "TabBarView.h"
#include "TaskbarPresence.h"
#include "TrayIconView.h"
#include "UploadWindows.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

using namespace PanelGeometry;

// Checks the panel at three levels: pure geometry functions, the painted background, and a whole
// panel run by a FakeApp with its icon, session and router. The data functions supply rows of
// input and expected results, and Qt Test runs init() and cleanup() around every row, so each
// starts with a new FakeApp. Tests then act as a user or the desktop would, through toggles, keys,
// drops and command-line arguments, and read the outcome from the panel, the form and the fake's
// counters. The rows share one temporary folder and one preferences object, so a test that changes
// a preference relies on cleanup() to undo it.
Q_DECLARE_METATYPE(PanelGeometry::Edge)

class TestPanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds init() and cleanup() by name among the private slots. A slot ending in _data
    // runs once before the rows of its namesake, and before init(), so it can use `dir` but not
    // `app`.
    void init();
    void cleanup();

    void placement_data();
    void placement();
    void centredFallback();
    void topRightWithoutPlacing();
    void openDurations_data();
    void openDurations();
    void rectanglesLogText();

    void backgroundPixels_data();
    void backgroundPixels();

    void opensUnderTheIconAndClosesOnEscapeAndFocusLoss();
    void ordinaryWindow_data();
    void ordinaryWindow();
    void opensBesideASideBar_data();
    void opensBesideASideBar();
    void signOutClearsTheFormAndShowsSignedOutView();
    void tabItems();
    void tabBarReportsAroundTheChange_data();
    void tabBarReportsAroundTheChange();
    void cogMenuActions();

    void classify_data();
    void classify();
    void dropsFillTheForm_data();
    void dropsFillTheForm();
    void dropOnTheFileTabsZone_data();
    void dropOnTheFileTabsZone();
    void sendArguments_data();
    void sendArguments();
    void signedOutOpensNothing();

    void screenshots();

private:
    // The result holds plain pointers into this object, so it is valid only while the store and
    // upload windows of the current row exist.
    PushComposer::Services services();
    QuickSendForm *form() const { return app->panel->form(); }

    // Declared before `prefs` because that member's initializer asks it for a path. Its files stay
    // until the test object is destroyed, so a file written by a _data function is still there for
    // every row.
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(u"lumrik.ini"_s)};
    TaskbarPresence taskbar;
    EventHub hub;
    std::unique_ptr<LocalStore> store;
    std::unique_ptr<UploadWindows> uploads;
    RecordingAlertPresenter alerts;
    // Declared last and therefore destroyed first, while the store, hub, alerts and preferences it
    // was given pointers to still exist.
    std::unique_ptr<FakeApp> app;
};

PushComposer::Services TestPanel::services()
{
    PushComposer::Services s;
    s.store = store.get();
    s.hub = &hub;
    s.alerts = &alerts;
    s.uploads = uploads.get();
    s.preferences = &prefs;
    return s;
}

void TestPanel::init()
{
    // Names the same file that `prefs` was opened on, so a Preferences object built on the default
    // path and the one used by the tests refer to one set of settings.
    Preferences::setDefaultFilePath(dir.filePath(u"lumrik.ini"_s));
    store = std::make_unique<LocalStore>(dir.filePath(u"store"_s), &hub);
    // Replacing the previous upload windows is possible here because cleanup() has already
    // destroyed the FakeApp that pointed to them.
    uploads = std::make_unique<UploadWindows>();
    app = std::make_unique<FakeApp>(services());
}

void TestPanel::cleanup()
{
    // The order matters: the app holds a plain pointer to the store through its services, so it
    // has to go first.
    app.reset();
    store.reset();
    // Without this, a row that chose the ordinary window would leave the next test with a framed
    // window instead of the popup it expects.
    prefs.remove(Preferences::PanelAsWindow);
    prefs.sync();
}

void TestPanel::placement_data()
{
    // Every row assumes a 1920 by 1080 screen; `available` is that screen less the bar. The
    // expected frame is always 276 by 295, and arrowX is counted from the frame's left edge, not
    // the screen's.
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<int>("arrowX");
    QTest::addColumn<Edge>("edge");

    const QRect top(0, 24, 1920, 1056); // a 24-pixel bar on top
    const QRect bottom(0, 0, 1920, 1040);
    const QRect left(48, 0, 1872, 1080); // 48-pixel bars at the sides
    const QRect right(0, 0, 1872, 1080);
    // Centred under the icon, hanging from its bottom edge.
    QTest::newRow("middle of a top bar")
        << QRect(900, 0, 24, 24) << top << QRect(912 - 138, 24, 276, 295) << 138 << Edge::Top;
    // Near the right end the panel stays 8 pixels inside and the arrow still meets the icon.
    QTest::newRow("right end of a top bar")
        << QRect(1870, 0, 24, 24) << top << QRect(1920 - 8 - 276, 24, 276, 295)
        << 1882 - (1920 - 8 - 276) << Edge::Top;
    // The arrow stays clear of the rounded corner when the icon is at the very edge.
    QTest::newRow("last pixel of a top bar")
        << QRect(1916, 0, 4, 24) << top << QRect(1920 - 8 - 276, 24, 276, 295) << 276 - 13
        << Edge::Top;
    // Centring would put the frame at 12 - 138 = -126, so it is held at 0. There is no 8-pixel
    // margin on this side. The icon's centre at 12 falls short of the arrow's smallest position,
    // which is 13.
    QTest::newRow("left end of a top bar")
        << QRect(0, 0, 24, 24) << top << QRect(0, 24, 276, 295) << 13 << Edge::Top;
    // Above a bottom bar, arrow at the bottom.
    QTest::newRow("bottom bar") << QRect(1500, 1040, 40, 40) << bottom
                                << QRect(1520 - 138, 1040 - 295, 276, 295) << 138 << Edge::Bottom;
    // Beside a side bar: against the bar's inner edge, top level with the icon's centre, the
    // arrow at the end next to the icon.
    QTest::newRow("left bar") << QRect(4, 500, 40, 40) << left << QRect(48, 520, 276, 295)
                              << 64 - 48 << Edge::Left;
    // The icon's centre is at y 1050, and 1050 + 295 would pass the bottom of the screen, so the
    // frame is moved up to 1080 - 295 = 785. The arrow's position does not change with that shift.
    QTest::newRow("foot of a left bar")
        << QRect(4, 1030, 40, 40) << left << QRect(48, 1080 - 295, 276, 295) << 16 << Edge::Left;
    // The 8-pixel margin holds beside a right bar too; the arrow keeps clear of the corner.
    QTest::newRow("right bar") << QRect(1876, 300, 40, 40) << right
                               << QRect(1872 - 8 - 276, 320, 276, 295) << 276 - 13 << Edge::Right;
    // With the icon at the very top its centre is at y 20, and the frame starts there, since the
    // space below is ample.
    QTest::newRow("head of a right bar")
        << QRect(1876, 0, 40, 40) << right << QRect(1872 - 8 - 276, 20, 276, 295) << 276 - 13
        << Edge::Right;
}

void TestPanel::placement()
{
    QFETCH(QRect, icon);
    QFETCH(QRect, available);
    QFETCH(QRect, frame);
    QFETCH(int, arrowX);
    QFETCH(Edge, edge);
    const QRect screen(0, 0, 1920, 1080);
    // The two steps under test: the first turns an icon rectangle or a cursor position into a
    // status rectangle with an edge, the second turns that into a frame, a start position and an
    // arrow.
    const StatusRect status = statusRectForWindow(icon, std::nullopt, screen, available);
    const Placement p = place(status, available);
    QCOMPARE(p.frame, frame);
    QCOMPARE(p.arrowX, arrowX);
    QCOMPARE(p.edge, edge);
    QVERIFY(p.arrow);
    QVERIFY(available.contains(p.frame));
    // Only the position may differ between start and end. A change of size would make the panel
    // grow while it opens.
    QCOMPARE(p.start.size(), frame.size());
    // It slides out of the bar, from the icon's side.
    QCOMPARE((p.frame.topLeft() - p.start.topLeft()).manhattanLength(), ArrowHeight);
    // The distance of exactly one arrow height says nothing about direction. Comparing the centres
    // does: the start has to be nearer to the icon than the end.
    QVERIFY((p.start.center() - icon.center()).manhattanLength() <
            (p.frame.center() - icon.center()).manhattanLength());
    // The cursor read at the click gives the same panel as the icon's geometry did, at the
    // bar's inner edge.
    const Placement byCursor =
        place(statusRectForWindow(QRect(), icon.center(), screen, available), available);
    // Only the coordinate across the bar is compared. Along the bar the results can differ
    // slightly, because QRect::center() rounds down: for the icon at 900 with width 24 it gives
    // 911, while the row above counts from 912.
    QCOMPARE(byCursor.edge, p.edge);
    if (edge == Edge::Left || edge == Edge::Right)
        QCOMPARE(byCursor.frame.x(), frame.x());
    else
        QCOMPARE(byCursor.frame.y(), frame.y());
}

void TestPanel::centredFallback()
{
    // Neither an icon rectangle nor a cursor position is given, and the available area equals the
    // screen, so no bar can be inferred either. The result is a 24-pixel square centred on the top
    // edge: 1366 / 2 = 683, less 12 is 671.
    const QRect screen(0, 0, 1366, 768);
    const StatusRect status = statusRectForWindow(QRect(), std::nullopt, screen, screen);
    QCOMPARE(status.rect, QRect(671, 24, 24, 24));
    QCOMPARE(status.edge, Edge::Top);
    QCOMPARE(place(status, screen).frame, QRect(683 - 138, 24, 276, 295));
}

void TestPanel::topRightWithoutPlacing()
{
    // No status rectangle takes part here: the frame depends on the available area alone. Its left
    // edge is 2560 - 8 - 276 = 2276 and its top is that of the area, 32. With no icon to point at,
    // there must be no arrow.
    const Placement p = placeTopRight(QRect(0, 32, 2560, 1408));
    QCOMPARE(p.frame, QRect(2560 - 8 - 276, 32, 276, 295));
    QVERIFY(!p.arrow);
}

void TestPanel::openDurations_data()
{
    // The modifiers have to match exactly. Shift alone or with Alt slows the opening tenfold, but
    // adding Control to Shift brings back 150. Logging needs Shift and Alt together; neither is
    // enough alone.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("duration");
    QTest::addColumn<bool>("logs");
    QTest::newRow("plain") << Qt::KeyboardModifiers() << 150 << false;
    QTest::newRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1500 << false;
    QTest::newRow("shift alt") << (Qt::ShiftModifier | Qt::AltModifier) << 1500 << true;
    QTest::newRow("shift control") << (Qt::ShiftModifier | Qt::ControlModifier) << 150 << false;
    QTest::newRow("alt") << Qt::KeyboardModifiers(Qt::AltModifier) << 150 << false;
}

void TestPanel::openDurations()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, duration);
    QFETCH(bool, logs);
    QCOMPARE(openDuration(modifiers), duration);
    QCOMPARE(logsRectangles(modifiers), logs);
}

void TestPanel::rectanglesLogText()
{
    // Each rectangle is written as {{x, y}, {width, height}}. The compiler joins the adjacent
    // literals before applying the u prefix and the _s suffix, so both hold for the whole text.
    QCOMPARE(logMessage(QRect(1, 2, 3, 4), QRect(0, 0, 1920, 1080), QRect(5, 6, 276, 295)),
             u"Icon is at {{1, 2}, {3, 4}}\n\tMenu is on screen {{0, 0}, {1920, 1080}}\n\t"
             "Will be animated to {{5, 6}, {276, 295}}"_s);
}

void TestPanel::backgroundPixels_data()
{
    // Both rows use the same sample points. The test mirrors them vertically for the second one,
    // so the two shapes must be exact reflections at those points.
    QTest::addColumn<bool>("bottom");
    QTest::newRow("arrow on top") << false;
    QTest::newRow("arrow at the bottom") << true;
}

void TestPanel::backgroundPixels()
{
    QFETCH(bool, bottom);
    BackgroundView view;
    view.resize(Width, Height);
    view.setArrowX(100);
    view.setArrowAtBottom(bottom);
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined content, and rendering with DrawChildren alone leaves out the
    // window background. Clearing first means that a pixel with alpha 0 is one the view did not
    // paint.
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // y as seen from the arrow's side.
    const auto at = [&](int x, int y) {
        // With the arrow at the bottom, y 5 becomes Height - 1 - 5, which is 289 for a height of
        // 295. The same call therefore reads five pixels in from the arrow's tip side in both
        // rows.
        return image.pixelColor(x, bottom ? Height - 1 - y : y);
    };

    const QColor body = at(138, 150);
    // The image stores premultiplied colours and the drawing is antialiased or rounded in places,
    // so the alpha may be off by one: 229 to 231 pass.
    const auto nearFill = [](const QColor &c) {
        return qAbs(c.alpha() - 230) <= 1;
    };
    // Full red in a pixel that is only partly opaque shows that pixelColor() has undone the
    // premultiplication; the stored red is no larger than the alpha.
    QCOMPARE(body.red(), 255);
    QVERIFY2(nearFill(body), qPrintable(body.name(QColor::HexArgb)));
    QVERIFY(nearFill(at(100, 5)));   // inside the arrow
    QCOMPARE(at(40, 3).alpha(), 0);  // beside the arrow
    QCOMPARE(at(120, 5).alpha(), 0); // on the other side
    // The outline shows outside the body only: opaque white at the edge.
    QCOMPARE(at(0, Height / 2), QColor(Qt::white));
    QCOMPARE(at(Width - 1, Height / 2), QColor(Qt::white));
    QCOMPARE(at(0, 0).alpha(), 0); // corners stay clear
    QCOMPARE(at(Width - 1, Height - 1).alpha(), 0);
}

void TestPanel::opensUnderTheIconAndClosesOnEscapeAndFocusLoss()
{
    QuickSendPanel &panel = *app->panel;
    // The highlight and the active state are read straight after the toggle, without waiting: they
    // must change at once, although the window is still sliding into place.
    app->togglePanel();
    QVERIFY(panel.hasActivePanel());
    QVERIFY(app->icon.isHighlighted());
    QVERIFY(panel.window()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(panel.window()));
    // The window starts at placement().start and slides to the frame, so its position is polled
    // until it arrives. The next check needs the final x.
    QTRY_COMPARE(panel.window()->pos(), panel.placement().frame.topLeft());
    // The arrow is measured inside the window, so the expected tip at screen x 512 has to be
    // reduced by the window's own x.
    QCOMPARE(panel.backgroundView()->arrowX(), 512 - panel.window()->x());

    // Escape from a field of the form.
    form()->pages()->noteTitle->setFocus();
    // The key goes to a field, not to the window, so this also shows that the field lets Escape
    // through to the panel.
    QTest::keyClick(form()->pages()->noteTitle, Qt::Key_Escape);
    QVERIFY(!panel.hasActivePanel());
    QVERIFY(!app->icon.isHighlighted());
    // Closing has two stages: the panel stops being active immediately, while the window may stay
    // visible a little longer. Hence the wait here but not for the two checks before it.
    QTRY_VERIFY(!panel.window()->isVisible());

    // Another window taking the focus. (It has it first: the offscreen platform leaves the
    // focus on a hidden window, so reopening would bring no activation.)
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    app->togglePanel();
    QVERIFY(QTest::qWaitForWindowActive(panel.window()));
    other.activateWindow();
    QTRY_VERIFY(!panel.hasActivePanel());
    QVERIFY(!app->icon.isHighlighted());
    // The panel must remember that it closed through loss of focus. This is read before the wait
    // below, since the state describes only a recent event.
    QVERIFY(panel.justLostFocus());
    QTRY_VERIFY(!panel.window()->isVisible());
}

void TestPanel::ordinaryWindow_data()
{
    // Either condition is enough for an ordinary window: the first row has no tray icon and leaves
    // the preference off, the second has the icon but sets the preference.
    QTest::addColumn<bool>("trayShown");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("no tray") << false << false;
    QTest::newRow("chosen in the settings") << true << true;
}

// An ordinary window: framed, no arrow, left open when another window takes the focus,
// closed by Escape and by its close button; the icon follows.
void TestPanel::ordinaryWindow()
{
    QFETCH(bool, trayShown);
    QFETCH(bool, chosen);
    app->icon.shown = trayShown;
    // Set before the first toggle, as the panel is expected to pick its kind of window when it
    // opens. The end of this test relies on that too: the same panel object turns back into a
    // popup at its next opening.
    prefs.setValue(Preferences::PanelAsWindow, chosen);
    prefs.sync();
    QuickSendPanel &panel = *app->panel;
    app->togglePanel();
    QVERIFY(panel.window()->isVisible());
    QVERIFY(!panel.window()->isPopup());
    QVERIFY(!(panel.window()->windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(!panel.backgroundView()->hasArrow());
    QVERIFY(!panel.placement().arrow);
    QVERIFY(QTest::qWaitForWindowActive(panel.window()));
    // The title says what the window is; the heading inside does not repeat it.
    QCOMPARE(panel.window()->windowTitle(), u"Send a push — Lumrik"_s);
    QVERIFY(!panel.window()->findChild<QLabel *>(u"panelTitle"_s)->isVisible());
    // Out of the taskbar with the other windows while the user wants it so.
    taskbar.apply(false);
    QVERIFY(!TaskbarPresence::isInTaskbar(panel.window()));
    taskbar.apply(true);
    QVERIFY(TaskbarPresence::isInTaskbar(panel.window()));
    taskbar.apply(false);
    // Shown and activated again after the taskbar changes, so that the focus checks below start
    // from a visible, active window whatever those changes did to it.
    panel.window()->show();
    panel.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.window()));

    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    // The opposite of the popup test: losing the focus must leave the panel active and the icon
    // highlighted.
    QVERIFY(panel.hasActivePanel());
    QVERIFY(app->icon.isHighlighted());
    // Moving the window keeps the arrow hidden.
    panel.window()->move(panel.window()->pos() + QPoint(30, 40));
    QVERIFY(!panel.backgroundView()->hasArrow());

    panel.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(panel.window()));
    QTest::keyClick(form()->pages()->noteTitle, Qt::Key_Escape);
    QVERIFY(!panel.hasActivePanel());
    QVERIFY(!app->icon.isHighlighted());
    // Checked without waiting, unlike in the popup test: an ordinary window has to be gone as soon
    // as it closes.
    QVERIFY(!panel.window()->isVisible());

    app->togglePanel();
    // Closes the window itself and not through the panel, as the frame's close button does. The
    // panel's state and the icon have to follow; otherwise the next toggle would try to close a
    // panel that is already hidden.
    panel.window()->close();
    QVERIFY(!panel.hasActivePanel());
    QVERIFY(!app->icon.isHighlighted());
    QVERIFY(!panel.window()->isVisible());

    // Back to the popup with its arrow once the tray is there and the choice is off.
    app->icon.shown = true;
    prefs.setValue(Preferences::PanelAsWindow, false);
    prefs.sync();
    app->togglePanel();
    QVERIFY(panel.window()->isPopup());
    QVERIFY(panel.backgroundView()->hasArrow());
    QVERIFY(panel.placement().arrow);
    QVERIFY(panel.window()->findChild<QLabel *>(u"panelTitle"_s)->isVisible());
    // A popup has no taskbar button, whatever the taskbar presence of the other windows.
    taskbar.apply(true);
    QVERIFY(!TaskbarPresence::isInTaskbar(panel.window()));
    QVERIFY(panel.window()->windowFlags() & Qt::FramelessWindowHint);
}

void TestPanel::opensBesideASideBar_data()
{
    QTest::addColumn<bool>("rightSide");
    QTest::newRow("left") << false;
    QTest::newRow("right") << true;
}

void TestPanel::opensBesideASideBar()
{
    QFETCH(bool, rightSide);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // QRect::right() is the last pixel inside, so right() - 23 with a width of 24 ends exactly at
    // the edge. On a screen 800 pixels wide that is 776 to 799.
    app->icon.rect = rightSide ? QRect(screen.right() - 23, screen.top() + 200, 24, 24)
                               : QRect(screen.left(), screen.top() + 200, 24, 24);
    QuickSendPanel &panel = *app->panel;
    app->togglePanel();
    QCOMPARE(panel.placement().edge, rightSide ? Edge::Right : Edge::Left);
    QTRY_COMPARE(panel.window()->pos(), panel.placement().frame.topLeft());
    QVERIFY(screen.contains(panel.window()->geometry()));
    // The icon lies inside the available area here, since no bar is taken off it. The panel
    // therefore has to keep clear of the icon itself, not just of a bar.
    QVERIFY(!panel.window()->geometry().intersects(app->icon.rect));
    QVERIFY(panel.backgroundView()->hasArrow());
    QVERIFY(!panel.backgroundView()->arrowAtBottom());
    // The icon is beyond the side of the panel, so the arrow stops at its limit, 13 pixels from
    // the nearer end: 13 on the left, 276 - 13 = 263 on the right.
    QCOMPARE(panel.backgroundView()->arrowX(), rightSide ? Width - 13 : 13);
}

void TestPanel::signOutClearsTheFormAndShowsSignedOutView()
{
    QuickSendPanel &panel = *app->panel;
    app->togglePanel();
    QVERIFY(panel.signedView()->isVisible());
    QVERIFY(!panel.unsignedView()->isVisible());
    // Two different tabs are filled, so clearing only the selected one would not pass.
    form()->setNoteBody(u"half written"_s);
    form()->setLinkURL(u"https://example.org/"_s);

    // The signal is emitted directly on the hub, which the panel reaches through its services. The
    // panel stays open and swaps its views in place.
    emit hub.NotificationUserSignout();
    QVERIFY(!panel.signedView()->isVisible());
    QVERIFY(panel.unsignedView()->isVisible());
    QVERIFY(form()->fields().noteBody.isEmpty());
    QVERIFY(form()->fields().linkUrl.isEmpty());

    emit hub.NotificationUserSignin();
    QVERIFY(panel.signedView()->isVisible());
    QVERIFY(!panel.unsignedView()->isVisible());
}

void TestPanel::tabItems()
{
    TabBarView *tabs = form()->tabBar();
    QCOMPARE(tabs->count(), 6);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // A button's tag equals its position. Other tests depend on this by using one number for
        // the tag, the index and the form's tab.
        QCOMPARE(tabs->tagAt(tab), tab);
        QCOMPARE(tabs->buttonAt(tab)->iconSize(), QSize(12, 12));
        QVERIFY(!tabs->buttonAt(tab)->icon().isNull());
        QCOMPARE(tabs->buttonAt(tab)->toolTip(), PushComposer::titleOf(tab));
        QCOMPARE(tabs->buttonAt(tab)->accessibleName(), PushComposer::titleOf(tab));
        // Tab 0 has Ctrl+0 and tab 5 has Ctrl+5. Adding an int to Qt::Key_0 gives an int, so it is
        // cast back to Qt::Key before it can be combined with the modifier.
        QCOMPARE(tabs->keyAt(tab), QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + tab)));
    }
    QCOMPARE(tabs->buttonAt(4)->toolTip(), u"Address"_s);
}

using TabAction = std::function<void(QuickSendForm *form)>;
// Lets a test column hold a function, so each row can bring its own way of choosing a tab. It has
// to follow the alias and come before the first use in addColumn.
Q_DECLARE_METATYPE(TabAction)

void TestPanel::tabBarReportsAroundTheChange_data()
{
    QTest::addColumn<TabAction>("action");
    // The tab that must be reported, or -1 when the action must cause no report at all.
    QTest::addColumn<int>("chosen");

    QTest::newRow("click") << TabAction([](QuickSendForm *f) {
        QTest::mouseClick(f->tabBar()->buttonAt(3), Qt::LeftButton);
    }) << 3;
    // The item's key from a field of the form.
    QTest::newRow("key") << TabAction([](QuickSendForm *f) {
        f->pages()->noteTitle->setFocus();
        // Sent to whatever widget has the focus, not to the tab bar, so the shortcut has to work
        // while the user is typing in a field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5, Qt::ControlModifier);
    }) << 5;
    QTest::newRow("arrow key") << TabAction([](QuickSendForm *f) {
        f->tabBar()->setFocus();
        QTest::keyClick(f->tabBar(), Qt::Key_Right);
    }) << 1;
    QTest::newRow("assistive press") << TabAction([](QuickSendForm *f) {
        QAccessibleInterface *item =
            QAccessible::queryAccessibleInterface(f->tabBar()->buttonAt(2));
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }) << 2;
    // No change, no report.
    QTest::newRow("selected item clicked") << TabAction([](QuickSendForm *f) {
        QTest::mouseClick(f->tabBar()->buttonAt(0), Qt::LeftButton);
    }) << -1;
    // The selection starts at 0, so Left has nowhere to go: it must not wrap round to the last
    // tab.
    QTest::newRow("arrow key at the start") << TabAction([](QuickSendForm *f) {
        f->tabBar()->setFocus();
        QTest::keyClick(f->tabBar(), Qt::Key_Left);
    }) << -1;
    // Unlike the two rows above, the selection does change, to tab 4. Only user actions are
    // reported, so the bar stays silent while it and the form still end up on the same tab.
    QTest::newRow("selected from code")
        << TabAction([](QuickSendForm *f) { f->setSelectedTab(4); }) << -1;
}

// The first report comes while the old tab is still selected, in the bar and in the form; on
// the second the bar shows the new one and the form has followed it.
void TestPanel::tabBarReportsAroundTheChange()
{
    QFETCH(TabAction, action);
    QFETCH(int, chosen);
    app->togglePanel();
    QVERIFY(QTest::qWaitForWindowActive(app->panel->window()));
    TabBarView *tabs = form()->tabBar();
    QCOMPARE(form()->composer()->selectedTab(), 0);
    QStringList reports;
    QObject watch; // the panel outlives this row; the connection must not
    // Passing `watch` as the context ends the connection when it is destroyed. It is declared
    // after `reports`, so it goes first, and the lambda can never write to a list that no longer
    // exists.
    connect(tabs, &TabBarView::selectionReported, &watch, [&](int event, int tag, int index) {
        // Bar, form and page are read at the moment of the report, which records the order of the
        // change as well as its result.
        reports << QStringLiteral("%1 tag %2 index %3: bar %4 form %5 page %6")
                       .arg(event)
                       .arg(tag)
                       .arg(index)
                       .arg(tabs->selectedIndex())
                       .arg(form()->composer()->selectedTab())
                       .arg(form()->pages()->currentIndex());
    });
    action(form());
    if (chosen < 0) {
        QVERIFY2(reports.isEmpty(), qPrintable(reports.join(QLatin1Char('\n'))));
        QCOMPARE(tabs->selectedIndex(), form()->composer()->selectedTab());
        for (int tab = 0; tab < tabs->count(); ++tab)
            QCOMPARE(tabs->buttonAt(tab)->isChecked(), tab == tabs->selectedIndex());
        return;
    }
    // Every %1 is replaced by the same number. For the click row the list must be "0 tag 3 index
    // 3: bar 0 form 0 page 0", then "1 tag 3 index 3: bar 3 form 3 page 3". A third report, or the
    // two in another order, fails.
    const QString n = QString::number(chosen);
    QCOMPARE(reports, QStringList({u"0 tag %1 index %1: bar 0 form 0 page 0"_s.arg(n),
                                   u"1 tag %1 index %1: bar %1 form %1 page %1"_s.arg(n)}));
    for (int tab = 0; tab < tabs->count(); ++tab)
        QCOMPARE(tabs->buttonAt(tab)->isChecked(), tab == chosen);
}

void TestPanel::cogMenuActions()
{
    QStringList titles;
    // Each entry is triggered as it is listed, including Quit, which the fake app only records.
    // The two lists compared below thus check both the wording and which action sits behind it.
    for (QAction *action : app->panel->cogMenu()->actions()) {
        if (!action->isSeparator()) {
            titles << action->text();
            action->trigger();
        }
    }
    QCOMPARE(titles, QStringList({u"Open Lumrik"_s, u"About Lumrik"_s, u"Settings"_s, u"Quit"_s}));
    QCOMPARE(app->calls, QStringList({u"main"_s, u"about"_s, u"settings"_s, u"quit"_s}));
    QVERIFY(!app->panel->cogButton()->accessibleName().isEmpty());
}

void TestPanel::classify_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("kind");
    // The file really exists, because the rows tell an existing path from a missing one. The bare
    // name "report.txt" further down refers to it as well.
    const QString file = dir.filePath(u"report.txt"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    QTest::newRow("existing file") << file << int(ShareRouter::Kind::File);
    QTest::newRow("file address") << QUrl::fromLocalFile(file).toString()
                                  << int(ShareRouter::Kind::File);
    QTest::newRow("https") << u"https://example.org/a?b=c"_s << int(ShareRouter::Kind::URL);
    QTest::newRow("http") << u"HTTP://example.org"_s << int(ShareRouter::Kind::URL);
    QTest::newRow("mailto") << u"mailto:ann@example.org"_s << int(ShareRouter::Kind::URL);
    QTest::newRow("other scheme") << u"ftp://example.org/x"_s << int(ShareRouter::Kind::Text);
    QTest::newRow("word") << u"note-text"_s << int(ShareRouter::Kind::Text);
    QTest::newRow("missing path") << dir.filePath(u"gone.pdf"_s)
                                  << int(ShareRouter::Kind::MissingFile);
    QTest::newRow("missing file address")
        << QUrl::fromLocalFile(dir.filePath(u"gone.pdf"_s)).toString()
        << int(ShareRouter::Kind::MissingFile);
    QTest::newRow("dot path") << u"./docs/gone.pdf"_s << int(ShareRouter::Kind::MissingFile);
    QTest::newRow("dot-dot path") << u"../gone.pdf"_s << int(ShareRouter::Kind::MissingFile);
    QTest::newRow("text with a slash") << u"Meeting moved to 3/4"_s << int(ShareRouter::Kind::Text);
    QTest::newRow("relative words") << u"a/b text"_s << int(ShareRouter::Kind::Text);
    // A name is looked up in the caller's folder by the command line, never here.
    QTest::newRow("name in this process's folder")
        << u"report.txt"_s << int(ShareRouter::Kind::Text);
    // An existing path is not enough to count as a file: a folder falls back to text.
    QTest::newRow("folder") << dir.path() << int(ShareRouter::Kind::Text);
    QTest::newRow("lines with a slash") << u"1/2 cup\nflour"_s << int(ShareRouter::Kind::Text);
}

void TestPanel::classify()
{
    QFETCH(QString, argument);
    QFETCH(int, kind);
    const QString before = QDir::currentPath();
    // Makes the folder with report.txt the current one, so a lookup relative to the process would
    // find it. The row with the bare name can then pass only if no such lookup is made.
    QVERIFY(QDir::setCurrent(dir.path()));
    const int found = int(ShareRouter::classify(argument).kind);
    // Restored before the comparison, because QCOMPARE returns from the function on failure and
    // the later tests would be left in the wrong folder.
    QDir::setCurrent(before);
    QCOMPARE(found, kind);
}

void TestPanel::dropsFillTheForm_data()
{
    QTest::addColumn<Drop>("drop");
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");

    const Drop file = Drops::file, link = Drops::link, text = Drops::text, image = Drops::image;
    // A picture file, red like the dragged image.
    const Drop picture = [](const QString &folder) {
        // Written each time the function runs, so the file is there when the drop is read, and any
        // earlier copy is replaced.
        const QString path = folder + u"/photo.png"_s;
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        red.save(path);
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        return data;
    };
    // Each kind of content runs twice, on a closed and on an open panel. addRow() formats its name
    // like printf, giving for example "file (closed)".
    for (bool open : {false, true}) {
        const char *state = open ? " (open)" : " (closed)";
        QTest::addRow("file%s", state) << file << open << 3 << u"photo notes.txt"_s;
        QTest::addRow("link%s", state) << link << open << 1 << u"https://example.org/page"_s;
        QTest::addRow("text%s", state) << text << open << 0 << u"shopping list"_s;
        // Only the start of the name is given, since a dragged image has no file name and gets a
        // generated one. The test compares with startsWith() for this reason.
        QTest::addRow("image%s", state) << image << open << 3 << u"Lumrik-"_s;
        QTest::addRow("picture file%s", state) << picture << open << 3 << u"photo.png"_s;
    }
}

void TestPanel::dropsFillTheForm()
{
    QFETCH(Drop, drop);
    QFETCH(bool, startOpen);
    QFETCH(int, tab);
    QFETCH(QString, field);
    if (startOpen) {
        app->togglePanel();
        // Puts an open panel on another tab first, so the drop has to select its own tab instead
        // of finding the one a fresh form starts with.
        form()->setSelectedTab(PushComposer::Screen);
    }
    const int opensBefore = app->opens;
    // The function returns a new object that the test owns. It stays alive to the end of the test,
    // well past the drop.
    std::unique_ptr<QMimeData> data(drop(dir.path()));
    // More than silencing: Qt Test fails the test if the expected message never comes, so this
    // also requires the router to log the drop. It has to be set up before the drop.
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^routed .* tab$"_s));
    QVERIFY(app->panel->dropZone()->performDrop(data.get()));

    QVERIFY(app->panel->hasActivePanel());
    QVERIFY(app->icon.isHighlighted());
    // Counts openings, not just the final state: a closed panel opens exactly once, and one that
    // is already open must not be opened again.
    QCOMPARE(app->opens - opensBefore, startOpen ? 0 : 1);
    QCOMPARE(form()->composer()->selectedTab(), tab);
    const ComposerFields fields = form()->fields();
    const QString shown = tab == 0 ? fields.noteBody : tab == 1 ? fields.linkUrl : fields.fileName;
    QVERIFY2(shown.startsWith(field), qPrintable(shown));
    if (tab == 1)
        QCOMPARE(fields.linkTitle, QString());
    if (tab == 3)
        QVERIFY(form()->composer()->file().hasContent());
    // A picture shows as a thumbnail of itself.
    if (field == u"Lumrik-"_s || field == u"photo.png"_s) {
        // The dropped pictures are red all over, so one pixel in the middle is enough to tell a
        // thumbnail of the content from a general file icon.
        const QImage shown = form()->pages()->fileIcon->pixmap().toImage();
        QCOMPARE(shown.pixelColor(shown.rect().center()), QColor(Qt::red));
    }
}

void TestPanel::dropOnTheFileTabsZone_data()
{
    QTest::addColumn<Drop>("drop");
    QTest::addColumn<QString>("name");
    QTest::newRow("file") << Drop(Drops::file) << u"photo notes.txt"_s;
    QTest::newRow("image") << Drop(Drops::image) << u"Lumrik-"_s;
}

// A drag delivered to the panel's window over the File tab's own drop area, as the desktop
// delivers it: the area under the pointer must not swallow it.
void TestPanel::dropOnTheFileTabsZone()
{
    QFETCH(Drop, drop);
    QFETCH(QString, name);
    app->togglePanel();
    QVERIFY(QTest::qWaitForWindowExposed(app->panel->window()));
    form()->setSelectedTab(PushComposer::File);
    DragZoneView *zone = form()->pages()->dragZone;
    QTRY_VERIFY(zone->isVisible());
    QWidget *window = app->panel->window();
    const QPoint at = zone->mapTo(window, zone->rect().center());
    // Confirms that the zone is the topmost widget at that point. If something else covered it,
    // the test would pass without trying the case it is for.
    QCOMPARE(window->childAt(at), zone);

    std::unique_ptr<QMimeData> data(drop(dir.path()));
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    // Sent to the native window handle, not to a widget, so Qt itself looks for the widget that
    // takes the drag. Calling the panel's drop code directly would skip that search.
    QCoreApplication::sendEvent(window->windowHandle(), &enter);
    QVERIFY(enter.isAccepted());
    // The source offers both copy and move. Copy has to be chosen, as a move would allow the
    // source to delete its file after the drop.
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^routed .* to the file tab$"_s));
    QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                       Qt::NoModifier);
    // Comes after the enter event, as in a real drag: Qt delivers the drop to the widget that took
    // the drag when it entered.
    QCoreApplication::sendEvent(window->windowHandle(), &dropped);
    QVERIFY(dropped.isAccepted());

    QCOMPARE(form()->composer()->selectedTab(), int(PushComposer::File));
    QVERIFY2(form()->fields().fileName.startsWith(name), qPrintable(form()->fields().fileName));
    QVERIFY(form()->composer()->file().hasContent());
}

void TestPanel::sendArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("textOnly");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("field");

    const QString file = dir.filePath(u"slides.pdf"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("%PDF");
    f.close();
    const int routed = int(ShareRouter::Outcome::Routed);
    QTest::newRow("file") << QStringList{file} << false << routed << 3 << u"slides.pdf"_s;
    QTest::newRow("url") << QStringList{u"https://example.org/x"_s} << false << routed << 1
                         << u"https://example.org/x"_s;
    QTest::newRow("text") << QStringList{u"note-text"_s} << false << routed << 0 << u"note-text"_s;
    // Several arguments that form no file or address are joined with single spaces into one note.
    QTest::newRow("words") << QStringList{u"buy"_s, u"milk"_s} << false << routed << 0
                           << u"buy milk"_s;
    // The same existing file as in the first row, but with textOnly set: the path must arrive as
    // the text of a note and must not be opened as a file.
    QTest::newRow("standard input") << QStringList{file} << true << routed << 0 << file;
    QTest::newRow("missing file") << QStringList{u"/no/such/file.txt"_s} << false
                                  << int(ShareRouter::Outcome::NoSuchFile) << -1
                                  << u"/no/such/file.txt"_s;
}

void TestPanel::sendArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, textOnly);
    QFETCH(int, outcome);
    QFETCH(int, tab);
    QFETCH(QString, field);
    for (bool open : {false, true}) {
        // Toggles only when the state differs from the one wanted. After a routed first pass the
        // panel is already open, while after the missing file it is still closed and has to be
        // opened here.
        if (open != app->panel->hasActivePanel())
            app->togglePanel();
        // Clears what the first pass filled in, so the second cannot pass on values left over from
        // it.
        form()->resetViews();
        if (tab >= 0)
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(u"^routed .* tab$"_s));
        const ShareRouter::Result result = app->router->shareArguments(arguments, textOnly);
        QCOMPARE(int(result.outcome), outcome);
        if (tab < 0) {
            QCOMPARE(result.path, field);
            // A missing file must leave the panel as it was, open or closed. The caller gets the
            // path back and nothing is logged as routed.
            QCOMPARE(app->panel->hasActivePanel(), open);
            continue;
        }
        QVERIFY(app->panel->hasActivePanel());
        QCOMPARE(form()->composer()->selectedTab(), tab);
        const ComposerFields fields = form()->fields();
        QCOMPARE(tab == 0 ? fields.noteBody : tab == 1 ? fields.linkUrl : fields.fileName, field);
    }
}

void TestPanel::signedOutOpensNothing()
{
    app->session.setSignedOut(true);
    const ShareRouter::Result result = app->router->shareArguments({u"note-text"_s});
    QCOMPARE(result.outcome, ShareRouter::Outcome::SignedOut);
    // Each way in is tried separately, since arguments, addresses, images and the drop zone enter
    // through different calls. All have to refuse, and the counter below has to stay at 0 for the
    // four together.
    QVERIFY(!app->router->didDropURL(u"https://example.org"_s, QString()));
    QVERIFY(!app->router->didDropImage(QImage(2, 2, QImage::Format_RGB32), u"x.png"_s));
    QMimeData data;
    data.setText(u"hello"_s);
    QVERIFY(!app->panel->dropZone()->performDrop(&data));
    QCOMPARE(app->opens, 0);
    QVERIFY(!app->panel->hasActivePanel());
    QVERIFY(!app->panel->window()->isVisible());
    QVERIFY(form()->fields().noteBody.isEmpty());
}

// With LUMRIK_SCREENSHOT_DIR set, the open panel is written there as PNGs (light and dark
// palette, signed in and out) over a plain desktop colour, to be looked at.
void TestPanel::screenshots()
{
    const QString folder = qEnvironmentVariable("LUMRIK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        QSKIP("LUMRIK_SCREENSHOT_DIR not set");
    // Kept so the normal palette can be used for the light pictures and put back after the loop.
    const QPalette light = QApplication::palette();
    const QPalette dark = darkPalette();
    for (bool isDark : {false, true}) {
        QApplication::setPalette(isDark ? dark : light);
        for (bool signedIn : {true, false}) {
            // Built after the palette is set, so the widgets are created with it. The new app is
            // complete before the assignment destroys the previous one, so for a moment both use
            // the same store.
            app = std::make_unique<FakeApp>(services());
            app->panel->setSigned(signedIn);
            app->togglePanel();
            // Waits until the panel has finished sliding, so no picture is taken halfway through
            // the opening.
            QTRY_COMPARE(app->panel->window()->pos(), app->panel->placement().frame.topLeft());
            // Leaves 20 pixels of desktop colour on each side, which makes the translucent body
            // and the arrow visible against it.
            QImage image(Width + 40, Height + 40, QImage::Format_ARGB32);
            image.fill(isDark ? QColor(24, 24, 28) : QColor(110, 140, 180));
            QPainter painter(&image);
            app->panel->window()->render(&painter, QPoint(20, 20), QRegion(),
                                         QWidget::DrawChildren);
            // Painting has to end before the image is scaled and saved, so that all drawing is in
            // it.
            painter.end();
            const QString name = QStringLiteral("%1/panel-%2-%3.png")
                                     .arg(folder, isDark ? u"dark"_s : u"light"_s,
                                          signedIn ? u"signed"_s : u"signed-out"_s);
            // Saved at twice the size, 632 by 670 for a panel of 276 by 295 with its margins.
            // QImage::save() does not create folders, so the one named in the variable has to
            // exist.
            QVERIFY(image.scaled(image.size() * 2).save(name));
        }
    }
    QApplication::setPalette(light);
}

QTEST_MAIN(TestPanel)
#include "tst_panel.moc"
