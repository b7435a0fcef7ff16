#include "ComposerFixture.h"
#include "DragZoneView.h"
#include "FileTransferController.h"
#include "FileTransferWindow.h"
#include "ListItemsEditor.h"
#include "ScreenCapture.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

using Fill = std::function<void(ComposerPages &)>;
Q_DECLARE_METATYPE(Fill)
using FieldOf = std::function<QWidget *(ComposerPages &)>;
Q_DECLARE_METATYPE(FieldOf)

namespace {

QJsonObject json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

QString targetKey(int kind)
{
    return kind == 0 ? u"device_iden"_s : kind == 1 ? u"email"_s : u"channel_tag"_s;
}

} // namespace

// The push composer behind both send forms, against the local service and a real store.
class ComposerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void init()
    {
        f.reset();
        f.fillStore();
    }

    void sendsEachKind_data();
    void sendsEachKind();
    void returnInTheSendWindow_data();
    void returnInTheSendWindow();
    void errorReplyKeepsTheForm_data();
    void errorReplyKeepsTheForm();
    void transportErrorAlerts();
    void sizeLimit_data();
    void sizeLimit();
    void nothingChosenSendsNothing_data();
    void nothingChosenSendsNothing();
    void fileUploadShowsTransferWindow_data();
    void fileUploadShowsTransferWindow();
    void inMemoryContentSentOnce();
    void fileGoneBeforeSending_data();
    void fileGoneBeforeSending();
    void droppedImageInSendWindow();
    void doubleClickChoosesFile_data();
    void doubleClickChoosesFile();
    void targetsFollowTheStore();
    void noTargetsDisablesSend();
    void screenTabSendsCaptureAndDeletesIt();
    void discardedCaptureGivesReadError();
    void captureAlerts_data();
    void captureAlerts();
    void cancelStopsPushInFlight();

private:
    // Waits for a later request the service answers after anything the composer sent.
    void fence();
    QList<SimHttpRequest> posts(const char *path) const
    {
        return f.sim.requestLog().matching("POST", QString::fromLatin1(path));
    }
    QString writeFile(const QString &name, qint64 size);

    ComposerFixture f;
};

void ComposerTest::fence()
{
    bool done = false;
    f.api->getUserInfo(ResultCallback(this, [&done](const QJsonValue &) { done = true; }));
    QTRY_VERIFY(done);
}

QString ComposerTest::writeFile(const QString &name, qint64 size)
{
    const QString path = f.dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(size))
        return QString();
    return path;
}

void ComposerTest::sendsEachKind_data()
{
    QTest::addColumn<bool>("panel");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("targetKind");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QByteArray>("body"); // without the target

    const Fill note = [](ComposerPages &p) {
        p.noteTitle->setText(u"Hello"_s);
        p.noteBody->setPlainText(u"two\nlines"_s);
    };
    const Fill link = [](ComposerPages &p) {
        p.linkTitle->setText(u"Site"_s);
        p.linkURL->setText(u"https://example.org/a?b=c"_s);
    };
    const Fill list = [](ComposerPages &p) {
        p.listTitle->setText(u"Shop"_s);
        QTest::keyClicks(p.listItems->rows().at(0), u"milk"_s);
        QTest::keyClicks(p.listItems->rows().at(1), u"eggs"_s);
    };
    const Fill address = [](ComposerPages &p) {
        p.addressTitle->setText(u"Home"_s);
        p.addressBody->setPlainText(u"1 Main St"_s);
    };
    const Fill empty = [](ComposerPages &) {
    };
    for (bool panel : {true, false}) {
        const char *front = panel ? "panel" : "window";
        QTest::addRow("%s note to device", front)
            << panel << 0 << 0 << note
            << QByteArray(R"({"type":"note","title":"Hello","body":"two\nlines"})");
        QTest::addRow("%s link to contact", front)
            << panel << 1 << 1 << link
            << QByteArray(R"({"type":"link","title":"Site","url":"https://example.org/a?b=c"})");
        QTest::addRow("%s list to channel", front)
            << panel << 2 << 4 << list
            << QByteArray(R"({"type":"list","title":"Shop","items":["milk","eggs"]})");
        QTest::addRow("%s address to device", front)
            << panel << 4 << 0 << address
            << QByteArray(R"({"type":"address","name":"Home","address":"1 Main St"})");
        QTest::addRow("%s empty note to contact", front)
            << panel << 0 << 1 << empty << QByteArray(R"({"type":"note","title":"","body":""})");
    }
}

void ComposerTest::sendsEachKind()
{
    QFETCH(bool, panel);
    QFETCH(int, tab);
    QFETCH(int, targetKind);
    QFETCH(Fill, fill);
    QFETCH(QByteArray, body);

    Front front = f.makeFront(panel);
    const int index = ComposerFixture::firstOfKind(*front.composer, targetKind);
    QVERIFY(index >= 0);
    front.composer->setSelectedIndex(index);
    front.composer->setSelectedTab(tab);
    fill(*front.pages);
    front.composer->send();

    QTRY_COMPARE(posts("/v2/pushes").size(), 1);
    QJsonObject expected = json(body);
    expected.insert(targetKey(targetKind), front.composer->allDevices().at(index).iden);
    QCOMPARE(json(posts("/v2/pushes").first().body), expected);
    QTRY_VERIFY(!front.composer->pushWorker());
    QVERIFY(f.alerts.alerts.isEmpty());
    if (panel) {
        // Cleared and closed; the kind and the target stay.
        QCOMPARE(front.pages->noteTitle->text(), QString());
        QCOMPARE(front.pages->linkURL->text(), QString());
        QCOMPARE(front.pages->listItems->listItems(), QStringList{QString()});
        QCOMPARE(front.composer->selectedTab(), tab);
        QCOMPARE(front.composer->selectedIndex(), index);
        QCOMPARE(f.panel.open, false);
    } else {
        QVERIFY(!front.window->isVisible());
        QCOMPARE(front.window->result(), int(QDialog::Accepted));
    }
}

void ComposerTest::returnInTheSendWindow_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<FieldOf>("field");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("after"); // the field's text after "a" and the key
    QTest::addColumn<bool>("sends");

    const auto line = [](QLineEdit *ComposerPages::*member) {
        return FieldOf([member](ComposerPages &p) { return p.*member; });
    };
    const auto body = [](QPlainTextEdit *ComposerPages::*member) {
        return FieldOf([member](ComposerPages &p) { return p.*member; });
    };
    const FieldOf firstItem = [](ComposerPages &p) {
        return p.listItems->rows().at(0);
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
    QTest::newRow("note title") << 0 << line(&ComposerPages::noteTitle) << none << u"a"_s << false;
    QTest::newRow("note body") << 0 << body(&ComposerPages::noteBody) << none << u"a\n"_s << false;
    QTest::newRow("link title") << 1 << line(&ComposerPages::linkTitle) << none << u"a"_s << false;
    QTest::newRow("link") << 1 << line(&ComposerPages::linkURL) << none << u"a"_s << false;
    QTest::newRow("list title") << 2 << line(&ComposerPages::listTitle) << none << u"a"_s << false;
    QTest::newRow("list item") << 2 << firstItem << none << u"a"_s << false;
    QTest::newRow("file name") << 3 << line(&ComposerPages::fileTitle) << none << u"a"_s << false;
    QTest::newRow("address name") << 4 << line(&ComposerPages::addressTitle) << none << u"a"_s
                                  << false;
    QTest::newRow("address") << 4 << body(&ComposerPages::addressBody) << none << u"a\n"_s << false;
    QTest::newRow("ctrl, note title")
        << 0 << line(&ComposerPages::noteTitle) << ctrl << u"a"_s << true;
    QTest::newRow("ctrl, note body")
        << 0 << body(&ComposerPages::noteBody) << ctrl << u"a"_s << true;
    QTest::newRow("ctrl, list item") << 2 << firstItem << ctrl << u"a"_s << true;
}

// Return in the send window never sends: it belongs to the field; Ctrl+Return sends.
void ComposerTest::returnInTheSendWindow()
{
    QFETCH(int, tab);
    QFETCH(FieldOf, field);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, after);
    QFETCH(bool, sends);

    Front front = f.makeFront(false);
    QVERIFY(QTest::qWaitForWindowActive(front.window));
    front.composer->setSelectedTab(tab);
    QWidget *w = field(*front.pages);
    w->setFocus();
    QTest::keyClicks(w, u"a"_s);
    QTest::keyClick(w, Qt::Key_Return, modifiers);

    const auto *edit = qobject_cast<QPlainTextEdit *>(w);
    QCOMPARE(edit ? edit->toPlainText() : qobject_cast<QLineEdit *>(w)->text(), after);
    if (sends) {
        QTRY_COMPARE(posts("/v2/pushes").size(), 1);
        QTRY_VERIFY(!front.window->isVisible());
        return;
    }
    fence();
    QVERIFY(posts("/v2/pushes").isEmpty());
    QVERIFY(front.window->isVisible());
    QVERIFY(!front.composer->pushWorker());
    if (w == front.pages->listItems->rows().at(0))
        QCOMPARE(QApplication::focusWidget(), front.pages->listItems->rows().at(1));
}

void ComposerTest::errorReplyKeepsTheForm_data()
{
    QTest::addColumn<bool>("panel");
    QTest::newRow("panel") << true;
    QTest::newRow("window") << false;
}

void ComposerTest::errorReplyKeepsTheForm()
{
    QFETCH(bool, panel);
    f.sim.injectFault(SimFault::error("POST", u"/v2/pushes"_s, 400, u"push quota reached"_s));
    Front front = f.makeFront(panel);
    front.pages->noteTitle->setText(u"Kept"_s);
    front.composer->send();

    QTRY_COMPARE(f.alerts.alerts.size(), 1);
    const Alert alert = f.alerts.alerts.first();
    QCOMPARE(alert.messageText, u"Communication failure"_s);
    QCOMPARE(alert.informativeText, u"Push quota reached"_s);
    QCOMPARE(front.pages->noteTitle->text(), u"Kept"_s);
    QVERIFY(!front.composer->pushWorker());
    if (panel)
        QCOMPARE(f.panel.open, true);
    else
        QVERIFY(front.window->isVisible());
}

void ComposerTest::transportErrorAlerts()
{
    SimFault drop = SimFault::make(SimFault::Kind::Drop, "POST", u"/v2/pushes"_s);
    drop.count = -1; // the network stack may resend a request that got no answer
    f.sim.injectFault(drop);
    Front front = f.makeFront(true);
    front.pages->noteTitle->setText(u"Kept"_s);
    front.composer->send();
    QTRY_COMPARE(f.alerts.alerts.size(), 1);
    QVERIFY(f.alerts.alerts.first().messageText != u"Communication failure"_s);
    QCOMPARE(front.pages->noteTitle->text(), u"Kept"_s);
}

void ComposerTest::sizeLimit_data()
{
    QTest::addColumn<QString>("how"); // "panel file", "panel data", "window file"
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("accepted");
    for (const char *how : {"panel file", "panel data", "window file"}) {
        QTest::addRow("%s at the limit", how) << QString::fromUtf8(how) << qint64(20971520) << true;
        QTest::addRow("%s one byte over", how)
            << QString::fromUtf8(how) << qint64(20971521) << false;
    }
}

void ComposerTest::sizeLimit()
{
    QFETCH(QString, how);
    QFETCH(qint64, size);
    QFETCH(bool, accepted);

    Front front = f.makeFront(how.startsWith(QLatin1String("panel")));
    // A small file chosen first stays when the big one is refused.
    const QString small = writeFile(u"small.txt"_s, 10);
    const QString big = writeFile(u"big.bin"_s, size);
    if (how == QLatin1String("panel data")) {
        front.composer->setFileURL(QUrl::fromLocalFile(small));
        front.composer->setFileData(QByteArray(size, 'x'), u"application/zip"_s, u"big.zip"_s);
        QCOMPARE(front.composer->file().isSharingData, accepted);
    } else {
        const QUrl first = QUrl::fromLocalFile(small);
        const QUrl second = QUrl::fromLocalFile(big);
        if (how == QLatin1String("panel file")) {
            front.composer->setFileURL(first);
            front.composer->setFileURL(second);
        } else {
            front.composer->didDropFile(first);
            front.composer->didDropFile(second);
            QCOMPARE(front.pages->fileTitle->text(), accepted ? u"big.bin"_s : u"small.txt"_s);
        }
        QCOMPARE(front.composer->file().fileURL, accepted ? second : first);
    }
    if (accepted) {
        QVERIFY(f.alerts.alerts.isEmpty());
    } else {
        QCOMPARE(f.alerts.alerts.size(), 1);
        QCOMPARE(f.alerts.alerts.first().messageText, u"File is too big"_s);
        QCOMPARE(f.alerts.alerts.first().informativeText, u"The file must be smaller than 20MB."_s);
    }
}

void ComposerTest::nothingChosenSendsNothing_data()
{
    QTest::addColumn<bool>("panel");
    QTest::addColumn<int>("tab");
    QTest::newRow("panel file") << true << 3;
    QTest::newRow("panel screen") << true << 5;
    QTest::newRow("window file") << false << 3;
    QTest::newRow("window screen") << false << 5;
}

void ComposerTest::nothingChosenSendsNothing()
{
    QFETCH(bool, panel);
    QFETCH(int, tab);
    Front front = f.makeFront(panel);
    front.composer->setSelectedTab(tab);
    front.composer->send();
    fence();
    QCOMPARE(f.sim.requests().size(), 1); // the fence alone
    QVERIFY(f.alerts.alerts.isEmpty());
    QVERIFY(f.uploads->windows().isEmpty());
    QVERIFY(front.widget->isVisible() || panel);
}

void ComposerTest::fileUploadShowsTransferWindow_data()
{
    QTest::addColumn<bool>("panel");
    QTest::newRow("panel") << true;
    QTest::newRow("window") << false;
}

void ComposerTest::fileUploadShowsTransferWindow()
{
    QFETCH(bool, panel);
    Front front = f.makeFront(panel);
    const QString path = f.dir.filePath(u"notes.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("some notes\n");
    file.close();

    const int channel = ComposerFixture::firstOfKind(*front.composer, 4);
    front.composer->setSelectedIndex(channel);
    front.composer->setSelectedTab(PushComposer::File);
    if (panel) {
        front.form->setFileURL(QUrl::fromLocalFile(path));
    } else {
        front.window->didDropFile(QUrl::fromLocalFile(path));
        front.pages->fileTitle->setText(u"renamed.txt"_s); // the window sends the typed name
    }
    front.composer->send();

    QCOMPARE(f.uploads->windows().size(), 1);
    FileTransferController *window = f.uploads->windows().first();
    QVERIFY(window->window()->isVisible());
    const QString name = panel ? u"notes.txt"_s : u"renamed.txt"_s;
    QCOMPARE(window->window()->windowTitle(), name);
    if (panel) {
        QVERIFY(!front.composer->file().hasContent());
        QCOMPARE(f.panel.open, true); // an upload clears the form but leaves the panel open
    } else {
        QVERIFY(!front.window->isVisible());
    }

    QTRY_COMPARE(posts("/v2/pushes").size(), 1);
    const QJsonObject request = json(posts("/v2/upload-request").first().body);
    QCOMPARE(request, (QJsonObject{{u"file_name"_s, name}, {u"file_type"_s, u"text/plain"_s}}));
    const QJsonObject push = json(posts("/v2/pushes").first().body);
    QCOMPARE(push.value(u"channel_tag"_s).toString(),
             front.composer->allDevices().at(channel).iden);
    QTRY_VERIFY(f.uploads->windows().isEmpty()); // the upload ended and its window closed
    QVERIFY(f.alerts.alerts.isEmpty());
}

void ComposerTest::inMemoryContentSentOnce()
{
    Front front = f.makeFront(true);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    QVERIFY(buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG"));
    // A file chosen before: the in-memory content wins.
    const QString path = writeFile(u"other.bin"_s, 5);
    front.form->setFileURL(QUrl::fromLocalFile(path));
    front.form->setFileData(png, u"image/png"_s, u"shot.png"_s);
    QCOMPARE(front.pages->fileTitle->text(), u"shot.png"_s);
    front.composer->setSelectedTab(PushComposer::File);
    front.composer->send();

    QTRY_COMPARE(posts("/v2/pushes").size(), 1);
    QCOMPARE(json(posts("/v2/upload-request").first().body).value(u"file_name"_s).toString(),
             u"shot.png"_s);
    QCOMPARE(posts("/storage/").size(), 1);
    QVERIFY(posts("/storage/").first().body.contains(png));
    QCOMPARE(front.pages->fileTitle->text(), QString());

    // The cleared form has nothing left to send.
    f.sim.clearRequests();
    front.composer->send();
    fence();
    QCOMPARE(f.sim.requests().size(), 1);
    QVERIFY(f.alerts.alerts.isEmpty());
}

void ComposerTest::fileGoneBeforeSending_data()
{
    QTest::addColumn<bool>("panel");
    QTest::newRow("panel") << true;
    QTest::newRow("window") << false;
}

void ComposerTest::fileGoneBeforeSending()
{
    QFETCH(bool, panel);
    Front front = f.makeFront(panel);
    const QString path = writeFile(u"gone.txt"_s, 4);
    if (panel)
        front.composer->setFileURL(QUrl::fromLocalFile(path));
    else
        front.composer->didDropFile(QUrl::fromLocalFile(path));
    QVERIFY(QFile::remove(path));
    front.composer->setSelectedTab(PushComposer::File);
    front.composer->send();
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.first().messageText, u"Read error"_s);
    QCOMPARE(f.alerts.alerts.first().informativeText, u"Could not open the selected file."_s);
    QVERIFY(f.uploads->windows().isEmpty());

    // A folder is no file either.
    f.alerts.alerts.clear();
    front.composer->setFileURL(QUrl::fromLocalFile(f.dir.path()));
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.first().messageText, u"Read error"_s);
    fence();
    QCOMPARE(f.sim.requests().size(), 1);
}

void ComposerTest::droppedImageInSendWindow()
{
    Front front = f.makeFront(false);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(front.composer->didDropImage(image, u"Lumrik-20260101120000.png"_s));
    QCOMPARE(front.pages->fileTitle->text(), u"Lumrik-20260101120000.png"_s);
    QCOMPARE(front.composer->file().type, u"image/png"_s);
    QVERIFY(front.composer->file().isSharingData);
    QCOMPARE(QImage::fromData(front.composer->file().data, "PNG").size(), QSize(4, 3));

    // The panel takes no drops on its own zone.
    Front panel = f.makeFront(true);
    QVERIFY(!panel.composer->didDropImage(image, u"x.png"_s));
    QVERIFY(!panel.composer->didDropFile(QUrl::fromLocalFile(writeFile(u"d.txt"_s, 1))));
    QVERIFY(!panel.composer->file().hasContent());
}

void ComposerTest::doubleClickChoosesFile_data()
{
    QTest::addColumn<bool>("panel");
    QTest::addColumn<int>("count"); // files the chooser returns
    // Whether the panel was still open when the chooser closed: an ordinary window stays
    // open, a popup closes when the chooser takes the focus.
    QTest::addColumn<bool>("stayedOpen");
    QTest::newRow("panel one") << true << 1 << false;
    QTest::newRow("panel none") << true << 0 << false;
    QTest::newRow("panel window one") << true << 1 << true;
    QTest::newRow("panel window none") << true << 0 << true;
    QTest::newRow("window one") << false << 1 << false;
    QTest::newRow("window none") << false << 0 << false;
}

void ComposerTest::doubleClickChoosesFile()
{
    QFETCH(bool, panel);
    QFETCH(int, count);
    QFETCH(bool, stayedOpen);
    Front front = f.makeFront(panel);
    front.widget->show();
    if (count == 1)
        f.chosenFiles = {writeFile(u"picked.txt"_s, 3)};
    f.panel.open = stayedOpen;
    QTest::mouseDClick(front.pages->dragZone, Qt::LeftButton);
    QCOMPARE(front.composer->file().hasContent(), count == 1);
    QCOMPARE(front.pages->fileTitle->text(), count == 1 ? u"picked.txt"_s : QString());
    if (panel) {
        // The panel shows again whatever was chosen.
        QVERIFY(f.panel.open);
        QCOMPARE(f.panel.toggles, stayedOpen ? 0 : 1);
    }
}

void ComposerTest::targetsFollowTheStore()
{
    Front panelFront = f.makeFront(true);
    Front windowFront = f.makeFront(false);
    const int contact = ComposerFixture::firstOfKind(*panelFront.composer, 1);
    panelFront.form->targetChooser()->setCurrentIndex(contact);
    QCOMPARE(panelFront.composer->selectedIndex(), contact);
    const PushTarget chosen = panelFront.composer->allDevices().at(contact);
    const int before = int(panelFront.composer->allDevices().size());

    // A new device sorts before every contact: the selection moves with its target.
    f.store->updateInsertOrDeleteDevice(QJsonObject{{u"iden"_s, u"new-device"_s},
                                                    {u"nickname"_s, u"Zz new"_s},
                                                    {u"active"_s, true}},
                                        0);
    f.store->saveDevices();
    QCOMPARE(panelFront.composer->allDevices().size(), before + 1);
    QCOMPARE(panelFront.composer->allDevices().at(panelFront.composer->selectedIndex()), chosen);
    QCOMPARE(panelFront.form->targetChooser()->currentIndex(),
             panelFront.composer->selectedIndex());
    QCOMPARE(panelFront.form->targetChooser()->count(), before + 1);
    // The send window loaded its targets once.
    QCOMPARE(windowFront.composer->allDevices().size(), before);
}

void ComposerTest::noTargetsDisablesSend()
{
    f.store->clearStores();
    Front front = f.makeFront(true);
    QVERIFY(front.composer->allDevices().isEmpty());
    QCOMPARE(front.composer->selectedIndex(), -1);
    QVERIFY(!front.form->sendButton()->isEnabled());
    front.pages->noteTitle->setText(u"nowhere"_s);
    front.composer->send();
    fence();
    QCOMPARE(f.sim.requests().size(), 1);

    f.fillStore();
    QVERIFY(front.form->sendButton()->isEnabled());
    QCOMPARE(front.composer->selectedIndex(), 0);
}

void ComposerTest::screenTabSendsCaptureAndDeletesIt()
{
    Front front = f.makeFront(false);
    QImage image(16, 9, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QUrl output = QUrl::fromLocalFile(f.dir.filePath(u"capture.png"_s));
    QVERIFY(ScreenCapture::saveImage(image, output));
    f.captureState->output = output;
    front.composer->didEndScreenCapture(front.composer->capture(), 0);
    QVERIFY(!front.pages->hasCaptureView->isHidden());
    QVERIFY(front.pages->noCaptureView->isHidden());

    front.composer->setSelectedTab(PushComposer::Screen);
    front.composer->send();
    QCOMPARE(f.uploads->windows().size(), 1);
    QVERIFY(!front.window->isVisible());
    QTRY_COMPARE(posts("/v2/pushes").size(), 1);
    const QJsonObject request = json(posts("/v2/upload-request").first().body);
    QVERIFY2(QRegularExpression(u"^Lumrik-\\d{14}\\.png$"_s)
                 .match(request.value(u"file_name"_s).toString())
                 .hasMatch(),
             qPrintable(request.value(u"file_name"_s).toString()));
    QCOMPARE(request.value(u"file_type"_s).toString(), u"image/png"_s);
    QTRY_VERIFY(!QFile::exists(output.toLocalFile()));
}

void ComposerTest::discardedCaptureGivesReadError()
{
    Front front = f.makeFront(true);
    const QUrl output = QUrl::fromLocalFile(f.dir.filePath(u"discard.png"_s));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::black);
    QVERIFY(ScreenCapture::saveImage(image, output));
    f.captureState->output = output;
    front.composer->didEndScreenCapture(front.composer->capture(), 0);
    QVERIFY(front.composer->hasCapture());

    front.composer->discardCapture();
    QVERIFY(!QFile::exists(output.toLocalFile()));
    QVERIFY(!front.composer->hasCapture());
    QCOMPARE(front.composer->capture()->output(), output);
    front.composer->setSelectedTab(PushComposer::Screen);
    front.composer->send();
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.first().messageText, u"Read error"_s);
    QVERIFY(f.uploads->windows().isEmpty());
}

void ComposerTest::captureAlerts_data()
{
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("text");
    QTest::newRow("reason") << u"no capture tool"_s << u"No capture tool"_s;
    QTest::newRow("empty") << QString() << u"Unexpected exception."_s;
}

void ComposerTest::captureAlerts()
{
    QFETCH(QString, reason);
    QFETCH(QString, text);
    Front front = f.makeFront(true);
    front.composer->didThrowException(nullptr, reason);
    QCOMPARE(f.alerts.alerts.size(), 1);
    QCOMPARE(f.alerts.alerts.first().messageText, u"Could not capture screen"_s);
    QCOMPARE(f.alerts.alerts.first().informativeText, text);
    // A cancelled capture changes nothing.
    front.composer->didEndScreenCapture(front.composer->capture(), 1);
    QVERIFY(!front.composer->hasCapture());
}

void ComposerTest::cancelStopsPushInFlight()
{
    f.sim.injectFault(SimFault::delay("POST", u"/v2/pushes"_s, 2000));
    Front front = f.makeFront(false);
    front.pages->noteTitle->setText(u"slow"_s);
    front.composer->send();
    QVERIFY(front.composer->pushWorker());
    QTest::mouseClick(front.window->cancelButton(), Qt::LeftButton);
    QVERIFY(!front.window->isVisible());
    QCOMPARE(front.window->result(), int(QDialog::Rejected));
    QVERIFY(!front.composer->pushWorker());
    QVERIFY(f.alerts.alerts.isEmpty());
}

QTEST_MAIN(ComposerTest)
#include "tst_composer.moc"
