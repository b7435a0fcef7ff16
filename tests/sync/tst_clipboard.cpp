/*
 * Checks which clipboard changes leave as "clip" ephemerals and which incoming clips reach the
 * clipboard, using Qt's clipboard and a local simulated service. A test copies with setText() and
 * then either calls checkClipboard() to have the change looked at immediately or waits for the
 * delayed check that a copy schedules. What was sent is read back through sentClips(). Since a
 * missing clip cannot be waited for, such tests call settle() first or send a later clip and
 * compare the whole list.
 */
#include "ClipboardSync.h"
#include "NotificationDuties.h"
#include "NotifyFixture.h"
#include "OrvendelAPI.h"
#include "OrvendelSim.h"
#include "Preferences.h"
#include "Settle.h"
#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One clipboard serves the whole process, so its content outlives a test unless init() clears it.
QClipboard *board()
{
    return QGuiApplication::clipboard();
}

} // namespace

// Clipboard sync over the application's clipboard and the local service.
class TestClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void copySendsOneClip();
    void sameTextTwiceSendsTwice();
    void copySendsWithoutBeingAsked();
    void burstOfCopiesSendsTheLastOnce();
    void incomingClipLandsAndIsNotSentBack();
    void ignoredIncomingClips_data();
    void ignoredIncomingClips();
    void imageOnlySendsNothing();
    void passwordMarkedSecretIsNotSent();
    void nothingSentWhileSignedOut();
    void switchedOffCopiesAreNotSentLater();

private:
    QStringList sentClips() const;

    std::unique_ptr<NotifyFixture> f;
    std::unique_ptr<SystemClipboard> clipboard;
    std::unique_ptr<NotificationDuties> duties;
};

void TestClipboard::init()
{
    // Done before SystemClipboard and duties exist, so that the clearing does not reach them as a
    // copy.
    board()->clear();
    f = std::make_unique<NotifyFixture>();
    QVERIFY(f->start());
    Preferences prefs;
    prefs.setValue(Preferences::UniversalCopyPaste, true);
    prefs.sync();
    clipboard = std::make_unique<SystemClipboard>();
    duties = std::make_unique<NotificationDuties>(f->preferences(), f->host.services(), nullptr,
                                                  clipboard.get(), nullptr);
    // The window's length does not change what leaves in it; the tests do not wait 3 s for it.
    duties->clipboardSync()->setCheckDelay(200);
}

void TestClipboard::cleanup()
{
    // duties holds a plain pointer to the clipboard and uses the services of f, so it goes first
    // and f last.
    duties.reset();
    clipboard.reset();
    f.reset();
}

QStringList TestClipboard::sentClips() const
{
    QStringList bodies;
    for (const QJsonObject &e : f->sentEphemerals()) {
        // Other kinds of ephemerals are passed over; the clips keep the order in which the fixture
        // lists them.
        if (e.value(u"type"_s).toString() == QLatin1String("clip"))
            bodies.append(e.value(u"body"_s).toString());
    }
    return bodies;
}

void TestClipboard::copySendsOneClip()
{
    board()->setText(u"copied text"_s);
    duties->clipboardSync()->checkClipboard();
    // The second check finds no new change and must send nothing, which the count after settle()
    // confirms.
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), QStringList{u"copied text"_s});
    QVERIFY(settle(*f->sim, *f->api));
    QCOMPARE(sentClips().size(), 1);
    const QJsonObject clip = f->sentEphemerals().first();
    QCOMPARE(clip.value(u"source_device_iden"_s).toString(), f->thisDevice);
    QCOMPARE(clip.value(u"source_user_iden"_s).toString(), f->userIden);

    // The service's control interface lists it for tests run against the process.
    QNetworkAccessManager manager;
    QUrl url(f->sim->webUrl() + u"/_sim/ephemerals"_s);
    // Filtered by type and by this device, so the listing must hold exactly the one clip.
    url.setQuery(u"type=clip&source_device_iden="_s + f->thisDevice);
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait());
    const QJsonArray listed =
        QJsonDocument::fromJson(reply->readAll()).object().value(u"ephemerals"_s).toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().toObject().value(u"body"_s).toString(), u"copied text"_s);
}

void TestClipboard::sameTextTwiceSendsTwice()
{
    board()->setText(u"again"_s);
    duties->clipboardSync()->checkClipboard();
    // Setting equal text is still a new copy: changes are told apart by their occurrence, not by
    // comparing texts.
    board()->setText(u"again"_s);
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), (QStringList{u"again"_s, u"again"_s}));
}

void TestClipboard::copySendsWithoutBeingAsked()
{
    board()->setText(u"copied"_s);
    // No explicit check here: the copy alone must have scheduled one. It runs after the 200 ms set
    // in init(), and nothing may stay pending once the clip is out.
    QVERIFY(duties->clipboardSync()->isCheckPending());
    QTRY_COMPARE_WITH_TIMEOUT(sentClips(), QStringList{u"copied"_s}, 10000);
    QVERIFY(!duties->clipboardSync()->isCheckPending());
}

// Several copies within the 3 s window leave as one clip carrying the last text; a copy after
// it opens the next window. In between nothing waits, so an idle process is not woken.
void TestClipboard::burstOfCopiesSendsTheLastOnce()
{
    board()->setText(u"first"_s);
    board()->setText(u"second"_s);
    board()->setText(u"last"_s);
    QTRY_COMPARE_WITH_TIMEOUT(sentClips(), QStringList{u"last"_s}, 10000);
    QVERIFY(!duties->clipboardSync()->isCheckPending());
    // Gives a clip for "first" or "second" the time to turn up before the list is compared again.
    QVERIFY(settle(*f->sim, *f->api));
    QCOMPARE(sentClips(), QStringList{u"last"_s});

    board()->setText(u"next"_s);
    QTRY_COMPARE_WITH_TIMEOUT(sentClips(), (QStringList{u"last"_s, u"next"_s}), 10000);
}

void TestClipboard::incomingClipLandsAndIsNotSentBack()
{
    duties->handlePushReceivedMessage(QJsonObject{{u"type"_s, u"clip"_s},
                                                  {u"body"_s, u"from the phone"_s},
                                                  {u"source_device_iden"_s, u"phone1"_s}});
    QCOMPARE(board()->text(), u"from the phone"_s);
    // Writing the incoming text changed the clipboard too. The check must recognise that change as
    // its own, or the two devices would send the clip back and forth.
    duties->clipboardSync()->checkClipboard();
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());

    // A later copy of the same text by the user is sent.
    board()->setText(u"from the phone"_s);
    // The text is the same as the one received, so the protection against echoes must not go by
    // content.
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), QStringList{u"from the phone"_s});
}

void TestClipboard::ignoredIncomingClips_data()
{
    QTest::addColumn<QJsonObject>("clip");
    QTest::addColumn<bool>("enabled");
    // "THIS" is replaced in the test function: the data function runs before init(), when this
    // computer's iden is not known yet.
    QTest::newRow("from this computer") << QJsonObject{{u"type"_s, u"clip"_s},
                                                       {u"body"_s, u"mine"_s},
                                                       {u"source_device_iden"_s, u"THIS"_s}}
                                        << true;
    QTest::newRow("body not text") << QJsonObject{{u"type"_s, u"clip"_s},
                                                  {u"body"_s, 5},
                                                  {u"source_device_iden"_s, u"phone1"_s}}
                                   << true;
    QTest::newRow("sync off") << QJsonObject{{u"type"_s, u"clip"_s},
                                             {u"body"_s, u"x"_s},
                                             {u"source_device_iden"_s, u"phone1"_s}}
                              << false;
}

void TestClipboard::ignoredIncomingClips()
{
    QFETCH(QJsonObject, clip);
    QFETCH(bool, enabled);
    if (clip.value(u"source_device_iden"_s).toString() == QLatin1String("THIS"))
        clip.insert(u"source_device_iden"_s, f->thisDevice);
    Preferences prefs;
    prefs.setValue(Preferences::UniversalCopyPaste, enabled);
    prefs.sync();
    board()->setText(u"before"_s);
    // Taken after the test's own copy, so any later write raises the count, even one that leaves
    // the text as it was.
    const qint64 count = clipboard->changeCount();
    duties->handlePushReceivedMessage(clip);
    QCOMPARE(board()->text(), u"before"_s);
    QCOMPARE(clipboard->changeCount(), count);
}

void TestClipboard::imageOnlySendsNothing()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    board()->setImage(image);
    QVERIFY(clipboard->changeCount() > 0);
    duties->clipboardSync()->checkClipboard();
    // The image counts as seen although nothing was sent for it, so later checks do not come back
    // to it.
    QCOMPARE(duties->clipboardSync()->changeCount(), clipboard->changeCount());
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());
}

void TestClipboard::passwordMarkedSecretIsNotSent()
{
    auto secret = std::make_unique<QMimeData>();
    secret->setText(u"hunter2"_s);
    secret->setData(u"x-kde-passwordManagerHint"_s, "secret");
    // The clipboard takes ownership of the data, hence release().
    board()->setMimeData(secret.release());
    // Checked while the secret is still on the clipboard; otherwise the next copy would simply
    // replace it and the hint would go untested.
    duties->clipboardSync()->checkClipboard();
    board()->setText(u"plain"_s);
    duties->clipboardSync()->checkClipboard();
    // The later clip marks the end of the wait. Had the password gone out, the list would hold
    // "hunter2" as well and never match.
    QTRY_COMPARE(sentClips(), QStringList{u"plain"_s});
}

void TestClipboard::nothingSentWhileSignedOut()
{
    f->host.session.setSignedOut(true);
    board()->setText(u"while signed out"_s);
    // This check uses up the change although nothing may be sent, so the copy is not caught up on
    // after signing in.
    duties->clipboardSync()->checkClipboard();
    f->host.session.setSignedOut(false);
    duties->clipboardSync()->checkClipboard();
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());

    // Shows that sending works again, so the empty list above was not due to a sync that had
    // stopped altogether.
    board()->setText(u"after sign-in"_s);
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), QStringList{u"after sign-in"_s});
}

void TestClipboard::switchedOffCopiesAreNotSentLater()
{
    Preferences prefs;
    prefs.setValue(Preferences::UniversalCopyPaste, false);
    prefs.sync();
    board()->setText(u"while off"_s);
    duties->clipboardSync()->checkClipboard();
    prefs.setValue(Preferences::UniversalCopyPaste, true);
    prefs.sync();
    // The sync is on again and the text is still on the clipboard, but its change was already seen
    // while off. Only a new copy may be sent.
    duties->clipboardSync()->checkClipboard();
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
