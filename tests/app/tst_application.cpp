// The application object: launch decisions from stored state, sign-out, the downloads
// folder, the connection icon, the main window and the authorization callback's guard.
#include "AccountHeader.h"
#include "AppFixture.h"
#include "CommandDispatcher.h"
#include "ComposerPages.h"
#include "DragZoneView.h"
#include "EventHub.h"
#include "FileTransferController.h"
#include "FileTransferWindow.h"
#include "MainWindow.h"
#include "MessageBoxAlertPresenter.h"
#include "PanelWindow.h"
#include "PushesView.h"
#include "QuickSendForm.h"
#include "QuickSendPanel.h"
#include "SendPushDialog.h"
#include "SignInWindow.h"
#include "StatusIcon.h"
#include "TaskbarPresence.h"
#include "TrayIcon.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

// Prepares preferences, a device store and credentials, then makes the application through
// AppFixture and checks what it decides and shows. Stored state is written before make(), the
// fixture's fake credentials are set between make() and the launch, and launchAndWait() returns
// when the launch has finished. Sign-in and sign-out are mostly triggered by emitting event hub
// signals or setting flags, so no service is involved. Results are read from the windows, the
// fixture's recorded alerts and runner, and Preferences objects opened on the same stored
// settings.
class TestApplication : public QObject
{
    Q_OBJECT
private slots:
    void launch_data();
    void launch();
    void signOutKeepsOptions();
    void downloadsFolder_data();
    void downloadsFolder();
    void connectionIcon();
    void mainWindowFollowsSignInAndViewPush();
    void callbackWhileSignedInChangesNothing();
    void tokenNotKeptIsToldOnce();
    void sendOpensThePanel();
    void sharesReuseTheSendWindow();
    void storeOpenErrorReachesTheUser();
    void windowsMadeLaterFollowTaskbarPresence();
    void alertShowsServiceTextPlain();

private:
    // Call it before the application is made, so that the application finds the device already on
    // disk.
    static void storeOneDevice(const AppFixture &f);
    static void launchAndWait(LumrikApplication &delegate);
};

// Uses a store of its own on the fixture's folder and lets it go on return. saveDevices() puts the
// record on disk, where the application's store will read it. The one device is what later shows
// whether the local data was wiped.
void TestApplication::storeOneDevice(const AppFixture &f)
{
    LocalStore store(f.storeFolder(), nullptr);
    store.updateInsertOrDeleteDevice(QJsonObject{{"iden", "dev1"},
                                                 {"active", true},
                                                 {"nickname", "Phone"},
                                                 {"created", 1.0},
                                                 {"modified", 2.0}},
                                     0);
    store.saveDevices();
    QCOMPARE(store.allDeviceRecords().size(), 1);
}

void TestApplication::launchAndWait(LumrikApplication &delegate)
{
    // The spy must exist before start(), or a quickly finished launch would go unnoticed. A
    // timeout returns from this helper only; the calling test carries on with the failure
    // recorded.
    QSignalSpy finished(&delegate, &LumrikApplication::launchFinished);
    delegate.start();
    QTRY_COMPARE(finished.size(), 1);
}

// The rows pair a stored build with the places a token may be found. A missing build or one below
// 11 triggers the reset, and the token is dropped wherever it was; from 11 on it is kept.
void TestApplication::launch_data()
{
    QTest::addColumn<int>("storedBuild"); // -1: none stored
    QTest::addColumn<QString>("keychain");
    QTest::addColumn<QString>("apiKey");
    QTest::addColumn<bool>("keychainPersists");
    QTest::addColumn<QString>("token"); // "" = signed out
    QTest::addColumn<QString>("keychainAfter");
    QTest::addColumn<bool>("apiKeyKept");
    QTest::addColumn<bool>("resetRuns");

    QTest::newRow("first launch") << -1 << ""
                                  << "" << true << ""
                                  << "" << false << true;
    // Build 10 is the last to be reset: the stored token is erased and the user has to sign in
    // again.
    QTest::newRow("build 10 with a token") << 10 << "o.tok"
                                           << "" << true << ""
                                           << "" << false << true;
    QTest::newRow("build 10 with an api_key") << 10 << ""
                                              << "o.old" << true << ""
                                              << "" << false << true;
    QTest::newRow("build 11 with a token") << 11 << "o.tok"
                                           << "" << true << "o.tok"
                                           << "o.tok" << false << false;
    // A build above 11 is not reset either, although launch() expects the stored number to read 11
    // afterwards.
    QTest::newRow("build 12 with a token") << 12 << "o.tok"
                                           << "" << true << "o.tok"
                                           << "o.tok" << false << false;
    QTest::newRow("empty token") << 11 << ""
                                 << "" << true << ""
                                 << "" << false << false;
    // A token found only under api_key is moved: it ends up in the credential store and the
    // preference is removed.
    QTest::newRow("token only under api_key") << 11 << ""
                                              << "o.old" << true << "o.old"
                                              << "o.old" << false << false;
    // When the credential store cannot keep the token, api_key is the only lasting copy, so
    // removing it would sign the user out at the next launch.
    QTest::newRow("api_key, credential store unavailable: api_key stays")
        << 11 << ""
        << "o.old" << false << "o.old"
        << "o.old" << true << false;
    // With a token in the credential store nothing is moved, and api_key stays as it was found
    // even though its value is not used.
    QTest::newRow("credential store wins over api_key") << 11 << "o.new"
                                                        << "o.old" << true << "o.new"
                                                        << "o.new" << true << false;
}

void TestApplication::launch()
{
    QFETCH(int, storedBuild);
    QFETCH(QString, keychain);
    QFETCH(QString, apiKey);
    QFETCH(bool, keychainPersists);
    QFETCH(QString, token);
    QFETCH(QString, keychainAfter);
    QFETCH(bool, apiKeyKept);
    QFETCH(bool, resetRuns);

    AppFixture f;
    {
        // The braces end this object before the application is made, and sync() writes the values
        // out, so the launch reads them as left by an earlier run.
        Preferences prefs;
        if (storedBuild >= 0)
            prefs.setValue(Preferences::CurrentBuild, storedBuild);
        if (!apiKey.isEmpty())
            prefs.setValue(Preferences::ApiKey, apiKey);
        // Traces for the reset to remove or spare: the device and user name should go, the
        // channels mark and the dock option should stay.
        prefs.setValue(Preferences::ThisDevice, QStringLiteral("dev1"));
        prefs.setValue(Preferences::UserName, QStringLiteral("Camille"));
        prefs.setValue(Preferences::LastModifiedChannels, 5.0);
        prefs.setValue(Preferences::ShowInDock, false);
        prefs.sync();
    }
    storeOneDevice(f);
    LumrikApplication &d = f.make();
    // The launch reads the credentials, so they are set after make() and before start().
    f.credentials->token = keychain;
    f.credentials->persists = keychainPersists;
    launchAndWait(d);

    // The expected token decides the whole branch: an empty one means the sign-in window, any
    // other means a working API object with that key.
    const bool signedIn = !token.isEmpty();
    QCOMPARE(d.signedOut(), !signedIn);
    QVERIFY(f.runner && f.runner->started);
    QCOMPARE(f.runner->apiKey, token);
    if (signedIn) {
        QVERIFY(d.pushAPI());
        QCOMPARE(d.pushAPI()->apiKey(), token);
        QVERIFY(!d.signInFrame()->isVisible());
        // Without a tray the main window is the only way in; with one, no window opens.
        QCOMPARE(d.signedWindow()->isVisible(), !QSystemTrayIcon::isSystemTrayAvailable());
    } else {
        QVERIFY(!d.pushAPI());
        QVERIFY(d.signInFrame()->isVisible());
        QVERIFY(!d.signedWindow()->isVisible());
    }
    // The credential store may finish a write or removal after the launch is reported, so this
    // check and the one for api_key wait for their values.
    QTRY_COMPARE(f.credentials->token, keychainAfter);

    Preferences prefs;
    QTRY_COMPARE(prefs.contains(Preferences::ApiKey), apiKeyKept);
    // The launch stores 11 in every row, including those that began with no build, with 10 or with
    // 12.
    QCOMPARE(prefs.integer(Preferences::CurrentBuild), 11);
    QCOMPARE(prefs.contains(Preferences::ThisDevice), !resetRuns);
    QCOMPARE(prefs.contains(Preferences::UserName), !resetRuns);
    QCOMPARE(prefs.doubleValue(Preferences::LastModifiedChannels), 5.0); // the reset keeps it
    QCOMPARE(d.localStore()->allDeviceRecords().isEmpty(), resetRuns);
    // Defaults registered, stored options untouched.
    QCOMPARE(prefs.boolValue(Preferences::ShowPushes), true);
    QCOMPARE(prefs.boolValue(Preferences::UseDownloadsFolder), true);
    QCOMPARE(prefs.boolValue(Preferences::LaunchAtLogin), false);
    QCOMPARE(prefs.boolValue(Preferences::ShowInDock), false);
    // The token never lands in the preferences file (api_key aside, which the launch found).
    if (!apiKeyKept && signedIn) {
        // The raw file is searched for the token's bytes, so a copy under any key would be found,
        // not just one under a key known here.
        QFile file(prefs.fileName());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains(token.toUtf8()));
    }
}

void TestApplication::signOutKeepsOptions()
{
    AppFixture f;
    {
        Preferences prefs;
        // With build 11 stored the launch runs no reset. Otherwise the values below would be gone
        // before the sign-out under test could remove them.
        prefs.setValue(Preferences::CurrentBuild, 11);
        prefs.setValue(Preferences::ThisDevice, QStringLiteral("dev1"));
        for (const QString &key : {Preferences::UserName, Preferences::UserIden,
                                   Preferences::UserEmail, Preferences::UserEmailNormalized})
            prefs.setValue(key, QStringLiteral("x"));
        prefs.setValue(Preferences::UserPicture, QByteArray("\x89PNG"));
        for (const QString &key :
             {Preferences::LastModified, Preferences::LastModifiedDevices,
              Preferences::LastModifiedContacts, Preferences::LastModifiedGrants,
              Preferences::LastModifiedSubscriptions, Preferences::LastModifiedChannels})
            prefs.setValue(key, 3.5);
        prefs.setValue(Preferences::ShowInDock, false);
        prefs.setValue(Preferences::AutoDownload, false);
        prefs.setValue(Preferences::ShowMirrored, false);
        prefs.setValue(Preferences::UniversalCopyPaste, false);
        // Launching at login is off and the downloads folder is on by default, as launch() checks,
        // so these opposite values show that the options were kept and not filled in again from
        // the defaults.
        prefs.setValue(Preferences::LaunchAtLogin, true);
        prefs.setValue(Preferences::UseDownloadsFolder, false);
        // The folder exists, so the application has no ground to fall back to the standard one and
        // change the option.
        prefs.setValue(Preferences::BookmarkData, f.dir.path());
        prefs.sync();
    }
    storeOneDevice(f);
    LumrikApplication &d = f.make();
    f.credentials->token = QStringLiteral("o.tok");
    launchAndWait(d);
    QVERIFY(!d.signedOut());
    // Kept to compare the pointer after the sign-out: the API object must be the same one, not a
    // replacement.
    OrvendelAPI *api = d.pushAPI();

    // The handlers run within this emit, so the windows and the runner's key are checked straight
    // away; only the credential store is waited for.
    emit d.eventHub()->NotificationUserSignout();

    QVERIFY(d.signedOut());
    QVERIFY(d.signInFrame()->isVisible());
    QVERIFY(!d.signedWindow()->isVisible());
    QCOMPARE(f.runner->apiKey, QString());
    QTRY_COMPARE(f.credentials->token, QString());
    QCOMPARE(d.pushAPI(), api); // stays until the next sign-in
    QVERIFY(d.localStore()->allDeviceRecords().isEmpty());

    Preferences prefs;
    // Everything tied to the account has to be absent, not just empty, including the marks of what
    // was last fetched. A mark left behind would belong to the previous user's data.
    for (const QString &key :
         {Preferences::ApiKey, Preferences::ThisDevice, Preferences::UserName,
          Preferences::UserIden, Preferences::UserEmail, Preferences::UserEmailNormalized,
          Preferences::UserPicture, Preferences::LastModified, Preferences::LastModifiedDevices,
          Preferences::LastModifiedContacts, Preferences::LastModifiedGrants,
          Preferences::LastModifiedSubscriptions, Preferences::LastModifiedChannels})
        QVERIFY2(!prefs.contains(key), qPrintable(key));
    QCOMPARE(prefs.boolValue(Preferences::ShowInDock), false);
    QCOMPARE(prefs.boolValue(Preferences::AutoDownload), false);
    QCOMPARE(prefs.boolValue(Preferences::ShowMirrored), false);
    QCOMPARE(prefs.boolValue(Preferences::UniversalCopyPaste), false);
    QCOMPARE(prefs.boolValue(Preferences::LaunchAtLogin), true);
    QCOMPARE(prefs.boolValue(Preferences::UseDownloadsFolder), false);
    QCOMPARE(prefs.string(Preferences::BookmarkData), f.dir.path());
    QCOMPARE(prefs.integer(Preferences::CurrentBuild), 11);

    // A second launch after the sign-out asks to sign in.
    f.delegate.reset();
    LumrikApplication &again = f.make();
    launchAndWait(again);
    QVERIFY(again.signedOut());
    QVERIFY(again.signInFrame()->isVisible());
}

// The chosen folder is returned only if the standard one is not preferred, a path is stored and
// that path is an existing folder. Each of the other rows breaks one of these conditions.
void TestApplication::downloadsFolder_data()
{
    QTest::addColumn<bool>("useDownloads");
    QTest::addColumn<QString>("folder"); // "exists", "gone", "file", "none"
    QTest::addColumn<bool>("chosenReturned");

    QTest::newRow("standard folder") << true << "exists" << false;
    QTest::newRow("chosen folder") << false << "exists" << true;
    QTest::newRow("no folder stored") << false << "none" << false;
    QTest::newRow("stored folder gone") << false << "gone" << false;
    QTest::newRow("stored path is a file") << false << "file" << false;
}

void TestApplication::downloadsFolder()
{
    QFETCH(bool, useDownloads);
    QFETCH(QString, folder);
    QFETCH(bool, chosenReturned);

    AppFixture f;
    const QString chosen = f.dir.filePath(QStringLiteral("chosen"));
    QString stored = chosen;
    // "gone" has no branch of its own: the path is stored but nothing is created there.
    if (folder == QLatin1String("exists")) {
        QVERIFY(QDir().mkpath(chosen));
    } else if (folder == QLatin1String("file")) {
        // Opening for writing creates an empty file at the path, so it exists without being a
        // folder.
        QFile file(chosen);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (folder == QLatin1String("none")) {
        stored.clear();
    }
    {
        Preferences prefs;
        prefs.setValue(Preferences::UseDownloadsFolder, useDownloads);
        if (!stored.isEmpty())
            prefs.setValue(Preferences::BookmarkData, stored);
        prefs.sync();
    }
    // No launch is needed; the folder is worked out from the preferences at the moment of the
    // call.
    LumrikApplication &d = f.make();
    const QUrl result = d.getDownloadsFolder();
    const QUrl downloads =
        QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QCOMPARE(result, chosenReturned ? QUrl::fromLocalFile(chosen) : downloads);

    Preferences prefs;
    // Falling back also switches the option on. For "gone" it is stored as false, the standard
    // folder is returned and the option then reads true; only "chosen folder" leaves it false.
    QCOMPARE(prefs.boolValue(Preferences::UseDownloadsFolder), !chosenReturned);
    // The stored folder is neither renewed nor removed.
    QCOMPARE(prefs.string(Preferences::BookmarkData), stored);
}

void TestApplication::connectionIcon()
{
    AppFixture f;
    LumrikApplication &d = f.make();
    launchAndWait(d);
    // The launch alone does not connect, so the icon starts in its off form. Both images must
    // change together, as the alternate is named after the main one with _white added.
    QCOMPARE(d.statusIcon()->image(), QStringLiteral("mb_off"));
    QCOMPARE(d.statusIcon()->alternateImage(), QStringLiteral("mb_off_white"));
    d.setConnected(true);
    QCOMPARE(d.statusIcon()->image(), QStringLiteral("mb_on"));
    QCOMPARE(d.statusIcon()->alternateImage(), QStringLiteral("mb_on_white"));
    d.setConnected(false);
    QCOMPARE(d.statusIcon()->image(), QStringLiteral("mb_off"));
    QCOMPARE(d.statusIcon()->alternateImage(), QStringLiteral("mb_off_white"));
}

void TestApplication::mainWindowFollowsSignInAndViewPush()
{
    AppFixture f;
    Preferences prefs;
    // Keeps the launch from running the reset, which would remove the user name that the account
    // header has to show later.
    prefs.setValue(Preferences::CurrentBuild, 11);
    prefs.setValue(Preferences::UserName, QStringLiteral("Camille"));
    prefs.sync();
    LumrikApplication &d = f.make();
    launchAndWait(d);
    MainWindow *window = d.mainWindow();
    QVERIFY(window);
    QCOMPARE(d.signedWindow(), window);
    QVERIFY(!window->isVisible());

    // Sign-in: the window comes forward with no push shown.
    window->userSelectedPush(PushModel());
    // Only the signal is emitted, with no token or service behind it; the test is about how the
    // window follows it.
    emit d.eventHub()->NotificationUserSignin();
    QVERIFY(window->isVisible());
    QVERIFY(!window->shownPush());
    QCOMPARE(window->accountHeader()->nameText(), QStringLiteral("Camille"));
    d.setConnected(true);
    QCOMPARE(window->accountHeader()->connectionText(), QStringLiteral("Connected"));

    // A push from a notification is selected and shown.
    for (const char *iden : {"p1", "p2"}) {
        d.localStore()->updateInsertOrDeletePush(
            {{QStringLiteral("iden"), QString::fromLatin1(iden)},
             {QStringLiteral("active"), true},
             {QStringLiteral("type"), QStringLiteral("note")},
             {QStringLiteral("created"), iden[1] == '1' ? 100.0 : 50.0}});
    }
    d.localStore()->savePushes();
    // Hidden first, so that viewPush() has to bring the window back itself.
    window->hide();
    d.viewPush(d.localStore()->pushWithIden(QStringLiteral("p2")));
    QVERIFY(window->isVisible());
    QCOMPARE(window->shownPush()->iden, QStringLiteral("p2"));
    QCOMPARE(window->pushesView()->selectedIdens(), QStringList{QStringLiteral("p2")});

    // Sign-out closes it; the tray's "Open Lumrik" then opens the sign-in window.
    emit d.eventHub()->NotificationUserSignout();
    QVERIFY(!window->isVisible());
    // The same call that would show the main window must lead to the sign-in window while signed
    // out, leaving the main window closed.
    d.openMainWindow();
    QVERIFY(!window->isVisible());
    QVERIFY(d.signInFrame()->isVisible());
}

void TestApplication::callbackWhileSignedInChangesNothing()
{
    AppFixture f;
    Preferences prefs;
    prefs.setValue(Preferences::CurrentBuild, 11);
    prefs.sync();
    LumrikApplication &d = f.make();
    f.credentials->token = QStringLiteral("o.tok");
    launchAndWait(d);
    OrvendelAPI *api = d.pushAPI();

    // Neither a new token nor a denial may disturb a running session. The pointer comparison below
    // catches an API object rebuilt even with the same key.
    d.handleURLEvent(QStringLiteral("lumrik://oauth#access_token=o.other"));
    d.handleURLEvent(QStringLiteral("lumrik://oauth?error=access_denied"));

    QCOMPARE(d.pushAPI(), api);
    QCOMPARE(d.pushAPI()->apiKey(), QStringLiteral("o.tok"));
    QVERIFY(!d.signInWindow()->signing());
    QVERIFY(f.alerts->alerts.isEmpty());
}

void TestApplication::tokenNotKeptIsToldOnce()
{
    AppFixture f;
    LumrikApplication &d = f.make();
    // Set before the launch, so the application works from the start with a credential store that
    // cannot keep what it is given.
    f.credentials->persists = false;
    launchAndWait(d);
    // Two writes in a row fail to last, yet only one warning may appear; the count of 1 covers the
    // launch as well.
    f.credentials->writeToken(QStringLiteral("o.a"), {});
    f.credentials->writeToken(QStringLiteral("o.b"), {});
    QCOMPARE(f.alerts->alerts.size(), 1);
    QCOMPARE(f.alerts->alerts.first().style, Alert::Style::Warning);
    QVERIFY(f.alerts->alerts.first().informativeText.contains(
        QStringLiteral("next launch will ask you to sign in again")));
}

// `lumrik send` in the running instance: refused while signed out, then routed into the
// panel, whose icon highlight follows it however it closes.
void TestApplication::sendOpensThePanel()
{
    AppFixture f;
    LumrikApplication &d = f.make();
    launchAndWait(d);
    QVERIFY(d.signedOut());
    // Parses the arguments as the command line would be and dispatches them to the running
    // application, so both the answer text and the effect on the panel can be checked.
    const auto send = [&d](const QStringList &arguments) {
        return CommandDispatcher::dispatch(
            CommandLine::parse(QStringList{QStringLiteral("send")} + arguments), d);
    };

    CommandDispatcher::Result result = send({QStringLiteral("note-text")});
    QCOMPARE(result.status, 1);
    QCOMPARE(result.output, QStringLiteral("Not signed in to Lumrik.\n"));
    // A refused command must leave no trace: neither the panel nor the icon's highlight may come
    // on.
    QVERIFY(!d.quickSendPanel()->hasActivePanel());
    QVERIFY(!d.trayIcon()->hasActiveIcon());

    // Signed-in state is set directly on the application and on its panel, which is all that this
    // routing needs.
    d.setSignedOut(false);
    d.quickSendPanel()->setSigned(true);
    // An argument that looks like a path is taken as a file and must exist; the command fails
    // before the panel opens.
    result = send({QStringLiteral("/no/such/file.txt")});
    QCOMPARE(result.status, 1);
    QCOMPARE(result.output, QStringLiteral("No such file: /no/such/file.txt\n"));
    QVERIFY(!d.quickSendPanel()->hasActivePanel());

    // ignoreMessage() is also a check: the test fails if the message does not appear. It has to be
    // called before the action that logs it.
    QTest::ignoreMessage(QtInfoMsg, "routed text to the note tab");
    // With --text even an argument that looks like a path is plain text, so the path itself lands
    // in the note body.
    result = send({QStringLiteral("--text"), QStringLiteral("/etc/hostname")});
    QCOMPARE(result.status, 0);
    QuickSendForm *form = d.quickSendPanel()->form();
    QVERIFY(d.quickSendPanel()->hasActivePanel());
    QVERIFY(d.trayIcon()->hasActiveIcon());
    QCOMPARE(form->fields().noteBody, QStringLiteral("/etc/hostname"));

    QTest::ignoreMessage(QtInfoMsg, "routed a link to the link tab");
    QCOMPARE(send({QStringLiteral("https://example.org/")}).status, 0);
    // Tab 1 is the link tab and tab 0 the note tab, as the drop further down shows when it
    // switches back.
    QCOMPARE(form->composer()->selectedTab(), 1);
    QVERIFY(d.quickSendPanel()->hasActivePanel());

    // Drops on the main window take the same road.
    QMimeData dropped;
    dropped.setText(QStringLiteral("dropped on the main window"));
    QTest::ignoreMessage(QtInfoMsg, "routed text to the note tab");
    QVERIFY(d.mainWindow()->dropZone()->performDrop(&dropped));
    QCOMPARE(form->composer()->selectedTab(), 0);
    QCOMPARE(form->fields().noteBody, QStringLiteral("dropped on the main window"));

    // The panel closing by itself (its window closed) takes the highlight with it.
    d.quickSendPanel()->window()->close();
    QVERIFY(!d.quickSendPanel()->hasActivePanel());
    QVERIFY(!d.trayIcon()->hasActiveIcon());
    d.togglePanel();
    QVERIFY(d.quickSendPanel()->hasActivePanel());
    QVERIFY(d.trayIcon()->hasActiveIcon());
}

// Shared links and texts fill the one kept send window; "Send a push" replaces it.
void TestApplication::sharesReuseTheSendWindow()
{
    AppFixture f;
    LumrikApplication &d = f.make();
    launchAndWait(d);
    MainWindow *window = d.mainWindow();
    window->show();
    // Looks the send windows up anew on each call. Hidden ones are found too, which is what shows
    // that a cancelled window was kept and not doubled.
    const auto sendWindows = [window] {
        return window->findChildren<SendPushDialog *>();
    };

    window->shareLink(QStringLiteral("https://example.com"), QStringLiteral("Example"));
    QCOMPARE(sendWindows().size(), 1);
    // A QPointer turns null when the dialog is deleted, so it can tell a kept window from a
    // replaced one without touching freed memory.
    QPointer<SendPushDialog> kept = sendWindows().constFirst();
    window->shareText(QStringLiteral("hello"));
    QCOMPARE(sendWindows().size(), 1);
    QCOMPARE(kept->composer()->selectedTab(), int(PushComposer::Note));
    QCOMPARE(kept->fields().noteBody, QStringLiteral("hello"));
    // Filling in the note leaves the link from the earlier share in place; only the selected tab
    // has moved.
    QCOMPARE(kept->fields().linkUrl, QStringLiteral("https://example.com"));
    kept->cancel();
    // Runs pending deleteLater() calls at once. If cancelling had scheduled the dialog for
    // deletion, kept would be null on the next line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(kept);
    window->shareText(QStringLiteral("again"));
    QVERIFY(kept->isVisible());
    QCOMPARE(sendWindows().size(), 1);

    window->sendPush();
    // The old dialog is deleted through the event loop, and until then it would still be found
    // among the window's children. Waiting here makes the count of 1 refer to the new dialog
    // alone.
    QTRY_VERIFY(!kept);
    QCOMPARE(sendWindows().size(), 1);
    QCOMPARE(sendWindows().constFirst()->fields().noteBody, QString());
}

void TestApplication::storeOpenErrorReachesTheUser()
{
    AppFixture f;
    // A file where the store's folder belongs: the store cannot be opened.
    QFile blocker(f.storeFolder());
    // Opening creates the file, which has to be there before the application first tries to open
    // its store.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LumrikApplication &d = f.make();
    QVERIFY(!d.localStore()->ensureOpen());
    // The cause (101), then the store's own failure (9999).
    QCOMPARE(f.alerts->alerts.size(), 2);
    QCOMPARE(f.alerts->alerts.at(1).messageText, QStringLiteral("Failed to initialize the store"));
    const Alert &alert = f.alerts->alerts.constFirst();
    QCOMPARE(alert.style, Alert::Style::Critical);
    QCOMPARE(alert.messageText,
             QStringLiteral("Expected a folder to store application data, found a file (%1).")
                 .arg(f.storeFolder()));
}

void TestApplication::windowsMadeLaterFollowTaskbarPresence()
{
    AppFixture f;
    {
        Preferences prefs;
        // Stored before make(), so the launch itself takes up the hidden state and windows created
        // afterwards have to follow it.
        prefs.setValue(Preferences::ShowInDock, false);
        prefs.sync();
    }
    LumrikApplication &d = f.make();
    launchAndWait(d);
    d.openAboutWindow();
    QVERIFY(!TaskbarPresence::isInTaskbar(d.aboutWindow()));
    // The transfer window is made by its own controller and not by the application, so it can only
    // learn the setting from the presence object passed in.
    FileTransferController transfer(&d.taskbarPresence());
    QVERIFY(!TaskbarPresence::isInTaskbar(transfer.window()));

    // The change has to reach both kinds of window: the one made after it, and the about window
    // that was already open.
    d.taskbarPresence().apply(true);
    FileTransferController shown(&d.taskbarPresence());
    QVERIFY(TaskbarPresence::isInTaskbar(shown.window()));
    QVERIFY(TaskbarPresence::isInTaskbar(d.aboutWindow()));
}

void TestApplication::alertShowsServiceTextPlain()
{
    // A service message with markup in it is shown as the text it is.
    const QString message =
        QStringLiteral("<img src=\"http://evil.test/x.png\"><b>Bad</b> request");
    MessageBoxAlertPresenter presenter;
    // The message is wrapped the way a service error arrives, so the text passes through
    // Alert::failure() before it is shown.
    presenter.showAlert(Alert::failure(QJsonObject{{"error", QJsonObject{{"message", message}}}}),
                        nullptr);
    QMessageBox *box = nullptr;
    // The box comes up through the event loop. The assignment sits inside the macro so that each
    // retry looks for the modal window again.
    QTRY_VERIFY((box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())));
    QCOMPARE(box->informativeText(), message);
    int shown = 0;
    for (QLabel *label : box->findChildren<QLabel *>()) {
        // A QLabel returns its text as it was set, markup included, so the literal tag identifies
        // the label that carries the message.
        if (label->text().contains(QLatin1String("Bad</b>"))) {
            ++shown;
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }
    // Without this count the test would pass even if no label matched, since the format check in
    // the loop would not run.
    QCOMPARE(shown, 1);
    // Closes the modal box so that it does not stay open past the test.
    box->close();
}

QTEST_MAIN(TestApplication)
#include "tst_application.moc"
