/*
 * Drives a ComposeSmsDialog against the simulated service held by one SheetFixture, which Qt Test
 * sets up and tears down again around each test function and data row. A test first adds its
 * device records and phone books and injects its faults, then builds the sheet, so that open()
 * already finds them. From there it acts through the sheet's own widgets and checks two sides:
 * what the sheet reports and what requests the service received. Tests about late or absent
 * answers go through the fixture's fence before their last checks.
 */
#include "ComposeSmsDialog.h"
#include "SheetFixture.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// The text message composer against the local service: the phones it offers, the phone book,
// the counter and the reply ephemeral that carries the message.
class SmsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { f.tearDown(); }

    void phonesOffered_data();
    void phonesOffered();
    void phonebookEntriesSortedAndPicked();
    void counter_data();
    void counter();
    void sendsReplyEphemeral();
    void envelopeKeepsSheetOpen();
    void cancelWhilePhonebookLoads();
    void otherPhoneReplacesPendingBook();

private:
    QString addPhone(const QString &nickname, const QJsonArray &book = QJsonArray());
    static QStringList items(const QComboBox *box);

    SheetFixture f;
};

void SmsTest::init()
{
    f.setUp();
    // Each test brings its own phones.
    f.store->clearStores();
    // These two values come back as source_user_iden and source_device_iden in the message that
    // sendsReplyEphemeral() expects, so change them in both places.
    Preferences prefs;
    prefs.setValue(Preferences::UserIden, "u-camille");
    prefs.setValue(Preferences::ThisDevice, "d-this-computer");
    prefs.sync();
}

QString SmsTest::addPhone(const QString &nickname, const QJsonArray &book)
{
    // The record comes first because its iden is the key the phone book is filed under. The
    // android kind and the presence of has_sms are what get the device offered, as the rows of
    // phonesOffered() show.
    const QString iden = f.addRecord(RecordKindDevice, {{"nickname", nickname},
                                                        {"type", "android"},
                                                        {"kind", "android"},
                                                        {"pushable", true},
                                                        {"has_sms", true}})
                             .value("iden")
                             .toString();
    f.sim->account()->setPhonebook(iden, book);
    return iden;
}

QStringList SmsTest::items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

void SmsTest::phonesOffered_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("hasSms"); // -1: the device does not report it
    QTest::addColumn<bool>("offered");
    QTest::newRow("android with sms") << "android" << 1 << true;
    // Still offered: it is the presence of has_sms that counts, not its value. Compare the next
    // row, where the key is absent.
    QTest::newRow("android has_sms false") << "android" << 0 << true;
    QTest::newRow("android without has_sms") << "android" << -1 << false;
    QTest::newRow("ios with sms") << "ios" << 1 << false;
    QTest::newRow("computer with sms") << "stream" << 1 << false;
}

void SmsTest::phonesOffered()
{
    QFETCH(QString, kind);
    QFETCH(int, hasSms);
    QFETCH(bool, offered);
    QJsonObject device{{"nickname", "Phone"}, {"kind", kind}, {"type", kind}};
    // With -1 the key is left out altogether, which is a different case from has_sms being false
    // (0).
    if (hasSms >= 0)
        device.insert("has_sms", hasSms == 1);
    const QString iden = f.addRecord(RecordKindDevice, device).value("iden").toString();
    f.sim->account()->setPhonebook(iden, QJsonArray());

    ComposeSmsDialog sheet(f.store.get(), *f.prefs, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    QCOMPARE(sheet.allDevices().size(), offered ? 1 : 0);
    QCOMPARE(sheet.actionButton()->isEnabled(), offered);
    // Checked with no wait after open(): an offered phone means that its phone book is already
    // being fetched.
    QCOMPARE(sheet.isWorking(), offered);
    f.fence();
    // The whole list is compared, so a second fetch or one for another iden fails as well, and a
    // device that is not offered must cause no fetch at all.
    const QByteArrayList expected =
        offered ? QByteArrayList{"/v2/permanents/phonebook_" + iden.toUtf8()} : QByteArrayList();
    QCOMPARE(f.targets("GET", "/permanents/"), expected);
    if (offered) {
        QCOMPARE(sheet.allDevices()[0].iden, iden);
        QCOMPARE(sheet.allDevices()[0].name, "Phone");
    }
}

void SmsTest::phonebookEntriesSortedAndPicked()
{
    const auto entry = [](const char *name, const char *phone, const char *type) {
        return QJsonObject{{"name", name}, {"phone", phone}, {"phone_type", type}};
    };
    addPhone("Pixel 7",
             {entry("bob", "+1 555 0101", "mobile"), entry("Élodie", "+1 555 0102", "work"),
              entry("Carl", "+1 555 0103", "home"), entry("alice", "+1 555 0104", "mobile"),
              entry("Alice", "+1 555 0105", "home")});
    ComposeSmsDialog sheet(f.store.get(), *f.prefs, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    QTRY_VERIFY(!sheet.isWorking());
    QVERIFY(!sheet.isBusy());

    // Order ignores case: by plain character codes "Carl" would come before "alice". The two
    // Alices stand in the reverse of their order in the book, so a stable sort on the case-folded
    // name alone would not pass.
    const QStringList shown{"Alice (home)", "alice (mobile)", "bob (mobile)", "Carl (home)",
                            "Élodie (work)"};
    QCOMPARE(items(sheet.comboBox_pb()), shown);
    QCOMPARE(sheet.phonebook().size(), 5);
    // Filling the list must not choose a recipient by itself.
    QCOMPARE(sheet.number(), QString());

    // Picking an entry writes only its number.
    QComboBox *recipient = sheet.comboBox_pb();
    // Setting the index from code does not emit activated(), which Qt keeps for choices made by
    // the user, so the signal is emitted by hand. Index 3 is Carl in the sorted list but alice (+1
    // 555 0104) in the book as added, so the number also proves that the lookup follows the sorted
    // order.
    recipient->setCurrentIndex(3);
    emit recipient->activated(3);
    QCOMPARE(sheet.number(), "+1 555 0103");
    QCOMPARE(recipient->lineEdit()->text(), "+1 555 0103");
}

void SmsTest::counter_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The rows fit 160 - n % 160 before the slash and n / 160 + 1 after it. For 161 units that is
    // 160 - 1 = 159 and 1 + 1 = 2; an exact multiple such as 160 already shows a full, unused 160
    // of the next part.
    QTest::newRow("empty") << ""
                           << "160/1";
    QTest::newRow("1") << "a"
                       << "159/1";
    QTest::newRow("159") << QString(159, 'a') << "1/1";
    QTest::newRow("160") << QString(160, 'a') << "160/2";
    QTest::newRow("161") << QString(161, 'a') << "159/2";
    QTest::newRow("320") << QString(320, 'a') << "160/3";
    // Counted in UTF-16 code units: each of these takes two.
    QTest::newRow("80 emoji") << QString::fromUtf8("😀").repeated(80) << "160/2";
}

void SmsTest::counter()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    ComposeSmsDialog sheet(f.store.get(), *f.prefs, f.api.get(), &f.alerts, f.window.get());
    // Gives the empty row a real change to react to; otherwise its "160/1" could simply be the
    // label's initial text.
    sheet.messageField()->setPlainText("something else first");
    sheet.messageField()->setPlainText(message);
    QCOMPARE(sheet.message(), message);
    QCOMPARE(sheet.charCount(), shown);
    QCOMPARE(sheet.charCountLabel()->text(), shown);
    // A screen reader hears the count itself.
    QCOMPARE(QAccessible::queryAccessibleInterface(sheet.charCountLabel())->text(QAccessible::Name),
             shown);
}

void SmsTest::sendsReplyEphemeral()
{
    const QString phone = addPhone("Pixel 7");
    ComposeSmsDialog sheet(f.store.get(), *f.prefs, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    // The phone book fetch also counts as working, so it has to end before isWorking() below can
    // prove that Return started the send.
    QTRY_VERIFY(!sheet.isWorking());
    QTest::keyClicks(sheet.comboBox_pb()->lineEdit(), "+33 6 12 34 56 78");
    QTest::keyClicks(sheet.messageField(), "On my way");
    QTest::keyClick(sheet.messageField(), Qt::Key_Return);
    QVERIFY(sheet.isWorking());
    QVERIFY(sheet.isBusy());
    QTRY_VERIFY(!sheet.isVisible());
    QCOMPARE(sheet.result(), int(QDialog::Accepted));
    QVERIFY(f.alerts.shown.isEmpty());

    // Compared as a whole object, so an extra or missing key fails. The number is expected exactly
    // as typed, spaces included, and the Return that sent the message leaves no line break in it.
    const QJsonObject reply{
        {"type", "messaging_extension_reply"},
        {"package_name", "com.orvendel.android"},
        {"target_device_iden", phone},
        {"source_user_iden", "u-camille"},
        {"message", "On my way"},
        {"source_device_iden", "d-this-computer"},
        {"conversation_iden", "+33 6 12 34 56 78"},
    };
    const QList<SimHttpRequest> sent = f.requests("POST", "/v2/ephemerals");
    QCOMPARE(sent.size(), 1);
    QCOMPARE(SheetFixture::jsonBody(sent[0]),
             QJsonObject({{"type", "push"},
                          {"targets", QJsonArray{"stream", "android", "ios"}},
                          {"push", reply}}));

    // What the service relayed to the phone.
    QNetworkAccessManager network;
    QNetworkReply *relayed = network.get(
        QNetworkRequest(QUrl(f.sim->webUrl() + "/_sim/ephemerals?type=messaging_extension_reply")));
    QTRY_VERIFY(relayed->isFinished());
    QCOMPARE(QJsonDocument::fromJson(relayed->readAll())["ephemerals"].toArray(),
             QJsonArray{reply});
    // If a check above fails, the function returns before this line and the reply is deleted with
    // its parent, the network manager.
    delete relayed;
}

void SmsTest::envelopeKeepsSheetOpen()
{
    addPhone("Pixel 7");
    f.sim->injectFault(SimFault::error("POST", "/v2/ephemerals", 400, "phone is offline"));
    ComposeSmsDialog sheet(f.store.get(), *f.prefs, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    sheet.messageField()->setPlainText("Late again");
    QTest::keyClicks(sheet.comboBox_pb()->lineEdit(), "0612");
    // Return in the recipient field sends as well.
    QTest::keyClick(sheet.comboBox_pb()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(f.alerts.shown.size(), 1);

    QCOMPARE(f.alerts.shown[0].alert.messageText, "Communication failure");
    // The service's text is shown with its first letter capitalised.
    QCOMPARE(f.alerts.shown[0].alert.informativeText, "Phone is offline");
    QCOMPARE(f.alerts.shown[0].parent, &sheet);
    QVERIFY(sheet.isVisible());
    // Polled because nothing here waited for the phone book, whose fetch may still be running when
    // the alert appears.
    QTRY_VERIFY(!sheet.isWorking());
    QCOMPARE(sheet.message(), "Late again");
    QCOMPARE(sheet.number(), "0612");
    QVERIFY(sheet.actionButton()->isEnabled());
}

void SmsTest::cancelWhilePhonebookLoads()
{
    const QString phone = addPhone("Pixel 7", {QJsonObject{{"name", "Mum"}, {"phone", "1"}}});
    SimFault slow = SimFault::delay("GET", "/permanents/phonebook_", 300);
    // The delay has to hold for the fence's request too. If the first fetch used it up, the fence
    // could finish before the cancelled answer was due and the checks after it would prove
    // nothing.
    slow.count = -1;
    f.sim->injectFault(slow);
    ComposeSmsDialog sheet(f.store.get(), *f.prefs, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    // Cancelling only tests a pending answer once the request has really reached the service.
    QTRY_COMPARE(f.requests("GET", "/permanents/").size(), 1);
    QVERIFY(sheet.isWorking());
    QVERIFY(sheet.isBusy());

    sheet.cancelButton()->click();
    QVERIFY(!sheet.isVisible());
    QVERIFY(!sheet.isWorking());

    // The cancelled book would have arrived before this equally delayed one.
    f.fence([&phone](OrvendelAPI &a, ResultCallback rc) { a.getPhonebookFor(phone, rc); });
    QVERIFY(sheet.phonebook().isEmpty());
    QCOMPARE(sheet.comboBox_pb()->count(), 0);
    QVERIFY(f.alerts.shown.isEmpty());
    QVERIFY(!sheet.isWorking());
}

void SmsTest::otherPhoneReplacesPendingBook()
{
    const QString first = addPhone("Alpha", {QJsonObject{{"name", "Old"}, {"phone", "1"}}});
    addPhone("Beta", {QJsonObject{{"name", "New"}, {"phone", "2"}, {"phone_type", "home"}}});
    // Only Alpha's book is slow, so Beta's arrives first and Alpha's late answer gets its chance
    // to overwrite it.
    SimFault slow = SimFault::delay("GET", "/permanents/phonebook_" + first, 300);
    slow.count = -1;
    f.sim->injectFault(slow);
    ComposeSmsDialog sheet(f.store.get(), *f.prefs, f.api.get(), &f.alerts, f.window.get());
    sheet.open();
    QTRY_COMPARE(f.requests("GET", "/permanents/").size(), 1);

    sheet.setSelectedIndex(1);
    QTRY_COMPARE(items(sheet.comboBox_pb()), QStringList{"New (home)"});
    // Alpha's answer may still be outstanding here; a replaced fetch no longer counts as work.
    QVERIFY(!sheet.isWorking());
    f.fence([&first](OrvendelAPI &a, ResultCallback rc) { a.getPhonebookFor(first, rc); });
    // Same list as before the fence: by now Alpha's answer would have put "Old" in it.
    QCOMPARE(items(sheet.comboBox_pb()), QStringList{"New (home)"});
    QVERIFY(f.alerts.shown.isEmpty());
}

// The sheet is a widget, so this needs the variant of the macro that creates an application with
// GUI support.
QTEST_MAIN(SmsTest)
#include "tst_sms.moc"
