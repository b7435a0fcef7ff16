/*
 * A push is put into the store through the fixture, a SharePushDialog is opened on it, and the
 * sheet is driven by keys or its button. The requests that reached the simulated service and the
 * alerts shown are then compared with what was expected. A table covers what each type of push
 * sends and how its target is named; the other tests cover a failed request, a push removed while
 * the sheet is open, and use by keyboard.
 */
#include "SharePushDialog.h"
#include "SheetFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Forwarding a stored push with the share sheet, against the local service.
class ShareTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs init() and cleanup() around each data row too, not just around each test
    // function.
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    void forwardsStoredContent_data();
    void forwardsStoredContent();
    void envelopeKeepsSheetOpen();
    void removedPushSendsNothing();
    void keyboardAndNames();

private:
    std::unique_ptr<SharePushDialog> openSheet(const QJsonObject &stored);
    int firstTargetOfKind(const SharePushDialog &sheet, int kind) const;

    SheetFixture f;
};

// Looks the push up by its iden, so the sheet works from the stored record and not from the JSON
// passed in. The result is null when the store has no such push.
std::unique_ptr<SharePushDialog> ShareTest::openSheet(const QJsonObject &stored)
{
    const std::optional<PushModel> push = f.store->pushWithIden(stored.value("iden").toString());
    if (!push)
        return nullptr;
    // The caller owns the sheet although it also has the window as parent. A test's local pointer
    // deletes it before cleanup() runs, so the window cannot delete it a second time.
    auto sheet = std::make_unique<SharePushDialog>(*push, f.store.get(), &f.hub, f.api.get(),
                                                   &f.alerts, f.window.get());
    // open() returns at once, unlike exec(), which would block the test until the sheet closed.
    sheet->open();
    return sheet;
}

// The position found is the one setSelectedIndex() expects. It is -1 when no target has this kind,
// which the caller must check.
int ShareTest::firstTargetOfKind(const SharePushDialog &sheet, int kind) const
{
    for (int i = 0; i < sheet.allDevices().size(); ++i) {
        if (sheet.allDevices()[i].type == kind)
            return i;
    }
    return -1;
}

void ShareTest::forwardsStoredContent_data()
{
    QTest::addColumn<QJsonObject>("stored");
    QTest::addColumn<int>("targetKind");
    QTest::addColumn<QJsonObject>("sent"); // without the target member

    // Members of the stored push that a forward never carries.
    const QJsonObject received{{"dismissed", true},
                               {"direction", "incoming"},
                               {"sender_name", "Jörg Bauer"},
                               {"sender_email", "joerg.bauer@example.de"},
                               {"receiver_email", "camille.durand@example.com"}};
    // Adds the received members to a push, so every row also proves that they are dropped. The
    // capture by reference is enough because the lambda is used only within this function.
    const auto with = [&received](QJsonObject push) {
        for (auto it = received.begin(); it != received.end(); ++it)
            push.insert(it.key(), it.value());
        return push;
    };
    // Each item object is reduced to its text: milk (checked) and eggs (unchecked) go out as the
    // plain strings "milk" and "eggs".
    QTest::newRow("list without checked states")
        << with({{"type", "list"},
                 {"title", "Groceries"},
                 {"items", QJsonArray{QJsonObject{{"text", "milk"}, {"checked", true}},
                                      QJsonObject{{"text", "eggs"}, {"checked", false}}}}})
        << int(RecordKindDevice)
        << QJsonObject{
               {"type", "list"}, {"title", "Groceries"}, {"items", QJsonArray{"milk", "eggs"}}};
    // Items whose text is missing or is not a string are dropped, but an empty string is kept. Of
    // the four items here, the second and third go, leaving "tent" and "".
    QTest::newRow("list item without text")
        << with({{"type", "list"},
                 {"title", "Packing"},
                 {"items", QJsonArray{QJsonObject{{"text", "tent"}}, QJsonObject{{"checked", true}},
                                      QJsonObject{{"text", 3}}, QJsonObject{{"text", ""}}}}})
        << int(RecordKindDevice)
        << QJsonObject{{"type", "list"}, {"title", "Packing"}, {"items", QJsonArray{"tent", ""}}};
    // The file is passed on by the address it already has. The image members are left out, even
    // though image_url equals file_url here.
    QTest::newRow("file by its address")
        << with({{"type", "file"},
                 {"file_name", "report.pdf"},
                 {"file_type", "application/pdf"},
                 {"file_url", "/files/sample-pdf-1/report.pdf"},
                 {"image_url", "/files/sample-pdf-1/report.pdf"},
                 {"image_width", 10}})
        << int(RecordKindContact)
        << QJsonObject{{"type", "file"},
                       {"file_name", "report.pdf"},
                       {"file_type", "application/pdf"},
                       {"file_url", "/files/sample-pdf-1/report.pdf"}};
    QTest::newRow("note to a channel")
        << with({{"type", "note"}, {"title", "Build"}, {"body", "All green"}})
        << int(RecordKindChannel)
        << QJsonObject{{"type", "note"}, {"title", "Build"}, {"body", "All green"}};
    // A missing title stays missing; it is not sent as an empty string.
    QTest::newRow("note without title")
        << with({{"type", "note"}, {"body", "Call me"}}) << int(RecordKindDevice)
        << QJsonObject{{"type", "note"}, {"body", "Call me"}};
    QTest::newRow("link with body") << with({{"type", "link"},
                                             {"title", "Café"},
                                             {"url", "https://www.example.org/café"},
                                             {"body", "Look"}})
                                    << int(RecordKindContact)
                                    << QJsonObject{{"type", "link"},
                                                   {"title", "Café"},
                                                   {"url", "https://www.example.org/café"},
                                                   {"body", "Look"}};
    QTest::newRow("address")
        << with({{"type", "address"}, {"name", "Home"}, {"address", "12 rue de la Paix"}})
        << int(RecordKindDevice)
        << QJsonObject{{"type", "address"}, {"name", "Home"}, {"address", "12 rue de la Paix"}};
}

void ShareTest::forwardsStoredContent()
{
    QFETCH(QJsonObject, stored);
    QFETCH(int, targetKind);
    QFETCH(QJsonObject, sent);
    const QJsonObject push = f.addPush(stored);
    const std::unique_ptr<SharePushDialog> sheet = openSheet(push);
    QVERIFY(sheet);
    const int index = firstTargetOfKind(*sheet, targetKind);
    QVERIFY(index >= 0);
    sheet->setSelectedIndex(index);
    // Forgets what opening the sheet may have requested, so the later checks see only what Return
    // causes.
    f.sim->clearRequests();
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    // The sheet closes only once the reply has arrived through the event loop, hence the waiting
    // check.
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(sheet->result(), int(QDialog::Accepted));
    QVERIFY(f.alerts.shown.isEmpty());

    // The chooser lists the targets in the store's order.
    DeviceModel target;
    for (const DeviceModel &record : f.store->pushTargets()) {
        if (record.lumrikDType == targetKind) {
            target = record;
            break;
        }
    }
    // The kind decides which member names the target: a device goes by its iden, a contact by its
    // email, and what remains, a channel, by its tag.
    const QString key = targetKind == RecordKindDevice    ? "device_iden"
                        : targetKind == RecordKindContact ? "email"
                                                          : "channel_tag";
    const QString value = targetKind == RecordKindDevice    ? target.iden
                          : targetKind == RecordKindContact ? target.email
                                                            : target.tag;
    // Also catches the case where the loop found no target of this kind and left the default
    // record.
    QVERIFY(!value.isEmpty());
    // The table gives service files by path alone, such as "/files/sample-pdf-1/report.pdf", so
    // the expected body is resolved against the running service before the comparison.
    sent = f.sim->serviceUrls().resolve(sent);
    sent.insert(key, value);
    // Only the new push went out: nothing was downloaded or uploaded.
    QCOMPARE(f.targets("", ""), QByteArrayList{"/v2/pushes"});
    // Whole objects are compared, so a member too many fails as surely as one missing.
    QCOMPARE(SheetFixture::jsonBody(f.requests("POST", "/v2/pushes")[0]), sent);
}

void ShareTest::envelopeKeepsSheetOpen()
{
    // The fault serves one request: the first click meets it and the second gets through.
    f.sim->injectFault(SimFault::error("POST", "/v2/pushes", 400, "target is unreachable"));
    const std::unique_ptr<SharePushDialog> sheet =
        openSheet(f.addPush({{"type", "note"}, {"body", "x"}}));
    sheet->actionButton()->click();
    // Checked before the event loop runs again, so the sheet must become busy within the click
    // itself.
    QVERIFY(sheet->isBusy());
    QTRY_COMPARE(f.alerts.shown.size(), 1);
    QCOMPARE(f.alerts.shown[0].alert.messageText, "Communication failure");
    // The service's message is shown with its first letter in upper case: "target is unreachable"
    // becomes "Target is unreachable".
    QCOMPARE(f.alerts.shown[0].alert.informativeText, "Target is unreachable");
    QCOMPARE(f.alerts.shown[0].parent, sheet.get());
    QVERIFY(sheet->isVisible());
    QVERIFY(!sheet->isBusy());
    QVERIFY(sheet->actionButton()->isEnabled());

    // The same sheet can try again. The failed attempt was received as well, so the service counts
    // two requests.
    sheet->actionButton()->click();
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(f.requests("POST", "/v2/pushes").size(), 2);
}

void ShareTest::removedPushSendsNothing()
{
    const QJsonObject push = f.addPush({{"type", "note"}, {"body", "soon gone"}});
    const std::unique_ptr<SharePushDialog> sheet = openSheet(push);
    QVERIFY(sheet->actionButton()->isEnabled());

    // Marking the push inactive removes it from the store while the sheet is open. The sheet must
    // have disabled its button by the time savePushes() returns, as no event loop runs in between.
    f.store->updateInsertOrDeletePush({{"iden", push.value("iden")}, {"active", false}});
    f.store->savePushes();
    QVERIFY(!sheet->actionButton()->isEnabled());
    // Calling doShare() directly passes by the disabled button, so the method itself has to notice
    // that the push has gone. Return then tries the keyboard route.
    sheet->doShare();
    QTest::keyClick(sheet.get(), Qt::Key_Return);
    f.fence();
    QCOMPARE(f.requests("POST", "/v2/pushes").size(), 0);
    QVERIFY(sheet->isVisible());
    QVERIFY(f.alerts.shown.isEmpty());
}

void ShareTest::keyboardAndNames()
{
    // The title looks like markup on purpose: the label has to show the tags as typed, which plain
    // text format ensures.
    const std::unique_ptr<SharePushDialog> sheet =
        openSheet(f.addPush({{"type", "note"}, {"title", "<b>not bold</b>"}}));
    // As the default button it answers Return while the focus is in the target chooser, which is
    // how forwardsStoredContent() sends.
    QVERIFY(sheet->actionButton()->isDefault());
    QCOMPARE(sheet->focusWidget(), sheet->targetChooser());
    QCOMPARE(sheet->descriptionLabel()->text(), "<b>not bold</b>");
    QCOMPARE(sheet->descriptionLabel()->textFormat(), Qt::PlainText);
    for (QWidget *control : sheet->findChildren<QWidget *>()) {
        // Only controls that can take the focus and are not hidden within the sheet need a name.
        // On failure the class name tells which one lacks it.
        if (control->focusPolicy() != Qt::NoFocus && control->isVisibleTo(sheet.get()))
            QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }
    // Escape closes the sheet at once, so no waiting check is needed, and nothing may have been
    // posted.
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    QVERIFY(!sheet->isVisible());
    f.fence();
    QCOMPARE(f.requests("POST", "").size(), 0);
}

QTEST_MAIN(ShareTest)
#include "tst_share.moc"
