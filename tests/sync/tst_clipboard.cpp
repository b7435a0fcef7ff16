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

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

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
    board()->clear();
    f = std::make_unique<NotifyFixture>();
    QVERIFY(f->start());
    Preferences prefs;
    prefs.setValue(Preferences::UniversalCopyPaste, true);
    prefs.sync();
    clipboard = std::make_unique<SystemClipboard>();
    duties =
        std::make_unique<NotificationDuties>(f->host.services(), nullptr, clipboard.get(), nullptr);
    // The window's length does not change what leaves in it; the tests do not wait 3 s for it.
    duties->clipboardSync()->setCheckDelay(200);
}

void TestClipboard::cleanup()
{
    duties.reset();
    clipboard.reset();
    f.reset();
}

QStringList TestClipboard::sentClips() const
{
    QStringList bodies;
    for (const QJsonObject &e : f->sentEphemerals()) {
        if (e.value(s("type")).toString() == QLatin1String("clip"))
            bodies.append(e.value(s("body")).toString());
    }
    return bodies;
}

void TestClipboard::copySendsOneClip()
{
    board()->setText(s("copied text"));
    duties->clipboardSync()->checkClipboard();
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), QStringList{s("copied text")});
    QVERIFY(settle(*f->sim, *f->api));
    QCOMPARE(sentClips().size(), 1);
    const QJsonObject clip = f->sentEphemerals().first();
    QCOMPARE(clip.value(s("source_device_iden")).toString(), f->thisDevice);
    QCOMPARE(clip.value(s("source_user_iden")).toString(), f->userIden);

    // The service's control interface lists it for tests run against the process.
    QNetworkAccessManager manager;
    QUrl url(f->sim->webUrl() + s("/_sim/ephemerals"));
    url.setQuery(s("type=clip&source_device_iden=") + f->thisDevice);
    std::unique_ptr<QNetworkReply> reply(manager.get(QNetworkRequest(url)));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait());
    const QJsonArray listed =
        QJsonDocument::fromJson(reply->readAll()).object().value(s("ephemerals")).toArray();
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().toObject().value(s("body")).toString(), s("copied text"));
}

void TestClipboard::sameTextTwiceSendsTwice()
{
    board()->setText(s("again"));
    duties->clipboardSync()->checkClipboard();
    board()->setText(s("again"));
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), (QStringList{s("again"), s("again")}));
}

void TestClipboard::copySendsWithoutBeingAsked()
{
    board()->setText(s("copied"));
    QVERIFY(duties->clipboardSync()->isCheckPending());
    QTRY_COMPARE_WITH_TIMEOUT(sentClips(), QStringList{s("copied")}, 10000);
    QVERIFY(!duties->clipboardSync()->isCheckPending());
}

// Several copies within the 3 s window leave as one clip carrying the last text; a copy after
// it opens the next window. In between nothing waits, so an idle process is not woken.
void TestClipboard::burstOfCopiesSendsTheLastOnce()
{
    board()->setText(s("first"));
    board()->setText(s("second"));
    board()->setText(s("last"));
    QTRY_COMPARE_WITH_TIMEOUT(sentClips(), QStringList{s("last")}, 10000);
    QVERIFY(!duties->clipboardSync()->isCheckPending());
    QVERIFY(settle(*f->sim, *f->api));
    QCOMPARE(sentClips(), QStringList{s("last")});

    board()->setText(s("next"));
    QTRY_COMPARE_WITH_TIMEOUT(sentClips(), (QStringList{s("last"), s("next")}), 10000);
}

void TestClipboard::incomingClipLandsAndIsNotSentBack()
{
    duties->handlePushReceivedMessage(QJsonObject{{s("type"), s("clip")},
                                                  {s("body"), s("from the phone")},
                                                  {s("source_device_iden"), s("phone1")}});
    QCOMPARE(board()->text(), s("from the phone"));
    duties->clipboardSync()->checkClipboard();
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());

    // A later copy of the same text by the user is sent.
    board()->setText(s("from the phone"));
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), QStringList{s("from the phone")});
}

void TestClipboard::ignoredIncomingClips_data()
{
    QTest::addColumn<QJsonObject>("clip");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("from this computer") << QJsonObject{{s("type"), s("clip")},
                                                       {s("body"), s("mine")},
                                                       {s("source_device_iden"), s("THIS")}}
                                        << true;
    QTest::newRow("body not text") << QJsonObject{{s("type"), s("clip")},
                                                  {s("body"), 5},
                                                  {s("source_device_iden"), s("phone1")}}
                                   << true;
    QTest::newRow("sync off") << QJsonObject{{s("type"), s("clip")},
                                             {s("body"), s("x")},
                                             {s("source_device_iden"), s("phone1")}}
                              << false;
}

void TestClipboard::ignoredIncomingClips()
{
    QFETCH(QJsonObject, clip);
    QFETCH(bool, enabled);
    if (clip.value(s("source_device_iden")).toString() == QLatin1String("THIS"))
        clip.insert(s("source_device_iden"), f->thisDevice);
    Preferences prefs;
    prefs.setValue(Preferences::UniversalCopyPaste, enabled);
    prefs.sync();
    board()->setText(s("before"));
    const qint64 count = clipboard->changeCount();
    duties->handlePushReceivedMessage(clip);
    QCOMPARE(board()->text(), s("before"));
    QCOMPARE(clipboard->changeCount(), count);
}

void TestClipboard::imageOnlySendsNothing()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    board()->setImage(image);
    QVERIFY(clipboard->changeCount() > 0);
    duties->clipboardSync()->checkClipboard();
    QCOMPARE(duties->clipboardSync()->changeCount(), clipboard->changeCount());
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());
}

void TestClipboard::passwordMarkedSecretIsNotSent()
{
    auto secret = std::make_unique<QMimeData>();
    secret->setText(s("hunter2"));
    secret->setData(s("x-kde-passwordManagerHint"), "secret");
    board()->setMimeData(secret.release());
    duties->clipboardSync()->checkClipboard();
    board()->setText(s("plain"));
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), QStringList{s("plain")});
}

void TestClipboard::nothingSentWhileSignedOut()
{
    f->host.session.setSignedOut(true);
    board()->setText(s("while signed out"));
    duties->clipboardSync()->checkClipboard();
    f->host.session.setSignedOut(false);
    duties->clipboardSync()->checkClipboard();
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());

    board()->setText(s("after sign-in"));
    duties->clipboardSync()->checkClipboard();
    QTRY_COMPARE(sentClips(), QStringList{s("after sign-in")});
}

void TestClipboard::switchedOffCopiesAreNotSentLater()
{
    Preferences prefs;
    prefs.setValue(Preferences::UniversalCopyPaste, false);
    prefs.sync();
    board()->setText(s("while off"));
    duties->clipboardSync()->checkClipboard();
    prefs.setValue(Preferences::UniversalCopyPaste, true);
    prefs.sync();
    duties->clipboardSync()->checkClipboard();
    QVERIFY(settle(*f->sim, *f->api));
    QVERIFY(sentClips().isEmpty());
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
