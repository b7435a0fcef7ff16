/*
 * Synthesised drag and drop events, or direct performDrop() calls, are given to a DragZoneView,
 * and a DropReceiver notes what its handlers take as "kind:value" strings. A table of payloads and
 * flag settings drives the main test, which checks the answer to the hover first and then the
 * recorded call. The remaining tests cover refusing handlers, a context that dies before the view,
 * the advertised drag types, double clicks and the generated image name. The file rows depend on
 * the entries that initTestCase() makes in the shared temporary directory.
 */
#include "DragZoneView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Records every drop handed to its handlers; takes only the kinds it is told to.
class DropReceiver : public QObject
{
public:
    // The lambdas capture this, so they are valid only while the receiver lives. The tests
    // therefore also pass the receiver to setHandlers() as the context.
    DragZoneView::Handlers handlers()
    {
        DragZoneView::Handlers h;
        h.file = [this](const QUrl &url) {
            return take(u"file"_s, url.toLocalFile());
        };
        h.image = [this](const QImage &image, const QString &name) {
            // Kept even when take() then refuses the kind, so lastImage alone is no proof that an
            // image was taken.
            lastImage = image;
            return take(u"image"_s, name);
        };
        h.link = [this](const QString &url, const QString &title) {
            return take(u"url"_s, url + QLatin1Char('|') + title);
        };
        h.text = [this](const QString &text) {
            return take(u"text"_s, text);
        };
        h.doubleClick = [this] {
            take(u"double"_s, QString());
        };
        return h;
    }

    // Answers for every handler. A kind absent from answers returns false and leaves no trace, so
    // calls holds accepted deliveries only, in order of arrival.
    bool take(const QString &kind, const QString &value)
    {
        if (!answers.contains(kind))
            return false;
        calls << kind + QLatin1Char(':') + value;
        return true;
    }

    // Everything is taken by default; a test shortens this list to make a handler refuse.
    QStringList answers{u"file"_s, u"image"_s, u"url"_s, u"text"_s, u"double"_s};
    QStringList calls;
    QImage lastImage;
};

// Gives the raw code units in host byte order, with no byte order mark or terminator. size()
// counts 16-bit units, hence the doubling: "ab" gives four bytes. The QByteArray constructor
// copies them, so the result may outlive text.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

using MakeData = std::function<QMimeData *(const QString &dir)>;
// The table holds factories instead of payloads because QMimeData is a QObject and cannot be
// copied. Each row builds its own, and the caller owns the result.
Q_DECLARE_METATYPE(MakeData)

// Drops synthesised as the window system delivers them.
class DragZoneTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drops_data();
    void drops();
    void handlerThatDoesNotTakeAKindRefuses();
    void noHandlersTakeNoDrags();
    void dragTypesFollowTheFlags();
    void doubleClick();
    void imageName();

private:
    QTemporaryDir dir;
};

void DragZoneTest::initTestCase()
{
    QVERIFY(dir.isValid());
    // The entries really exist on disk, since a URL alone does not tell a file from a folder.
    for (const char *name : {"one.txt", "two.txt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
}

void DragZoneTest::drops_data()
{
    QTest::addColumn<MakeData>("data");
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("links");
    QTest::addColumn<bool>("text");
    // Agrees with call in every row: true where a call is expected, false where the drop is
    // refused, so a hover never promises what the drop then denies.
    QTest::addColumn<bool>("hoverCopies");
    QTest::addColumn<QString>("call"); // empty: the drop is refused

    // The names are captured by value because the returned factory runs later, in drops(), when
    // the argument has gone.
    auto urls = [](QStringList names) {
        return [names](const QString &d) {
            auto *m = new QMimeData;
            QList<QUrl> list;
            for (const QString &name : names)
                list << QUrl::fromLocalFile(d + QLatin1Char('/') + name);
            m->setUrls(list);
            return m;
        };
    };
    const MakeData oneFile = urls({u"one.txt"_s});
    const MakeData twoFiles = urls({u"one.txt"_s, u"two.txt"_s});
    const MakeData folder = urls({u"folder"_s});
    const MakeData fileAndFolder = urls({u"one.txt"_s, u"folder"_s});
    // Offers an image and an address together, so the flags decide: the image wins with files on,
    // the address is used with only links on.
    const MakeData imageAndUrl = [](const QString &) {
        auto *m = new QMimeData;
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        m->setImageData(image);
        m->setUrls({QUrl(u"https://example.org/pic.png"_s)});
        return m;
    };
    const MakeData mozUrl = [](const QString &) {
        auto *m = new QMimeData;
        // The address and the title are separated by a line feed. The URL list and plain text set
        // below carry no title, so the expected "A page" can come only from this format.
        m->setData(u"text/x-moz-url"_s, utf16(u"https://example.org/page\nA page"_s));
        m->setUrls({QUrl(u"https://example.org/page"_s)});
        m->setText(u"https://example.org/page"_s);
        return m;
    };
    const MakeData bareUrl = [](const QString &) {
        auto *m = new QMimeData;
        m->setUrls({QUrl(u"https://example.org/bare"_s)});
        return m;
    };
    const MakeData plainText = [](const QString &) {
        auto *m = new QMimeData;
        m->setText(u"hello there"_s);
        return m;
    };

    const QString file = u"file:"_s + dir.path() + u"/one.txt"_s;
    // name, data, files, links, text, hover copies, call
    QTest::newRow("one file") << oneFile << true << true << true << true << file;
    // With files off the same payload is taken as a link: the recorded value is the whole file
    // URL, not the local path, and the title is empty.
    QTest::newRow("one file, files off: a link")
        << oneFile << false << true << true << true
        << u"url:"_s + QUrl::fromLocalFile(dir.path() + u"/one.txt"_s).toString() + u"|"_s;
    // Several entries are refused as a whole. The first file is not picked out, and allowing links
    // does not turn them into a link.
    QTest::newRow("two files") << twoFiles << true << true << true << false << QString();
    QTest::newRow("folder") << folder << true << true << true << false << QString();
    QTest::newRow("file and folder") << fileAndFolder << true << true << true << false << QString();
    // The asterisk is a marker that drops() compares literally. The image name is generated during
    // the drop, so the table cannot give it.
    QTest::newRow("image and url, files on")
        << imageAndUrl << true << true << true << true << u"image:*"_s;
    QTest::newRow("image and url, links only")
        << imageAndUrl << false << true << false << true << u"url:https://example.org/pic.png|"_s;
    QTest::newRow("moz url with title")
        << mozUrl << true << true << true << true << u"url:https://example.org/page|A page"_s;
    QTest::newRow("url without title")
        << bareUrl << true << true << true << true << u"url:https://example.org/bare|"_s;
    QTest::newRow("text") << plainText << true << true << true << true << u"text:hello there"_s;
    // The files flag does not let a web address through.
    QTest::newRow("url, links and text off")
        << bareUrl << true << false << false << false << QString();
    QTest::newRow("text, text off") << plainText << true << true << false << false << QString();
    QTest::newRow("nothing allowed") << oneFile << false << false << false << false << QString();
}

void DragZoneTest::drops()
{
    QFETCH(MakeData, data);
    QFETCH(bool, files);
    QFETCH(bool, links);
    QFETCH(bool, text);
    QFETCH(bool, hoverCopies);
    QFETCH(QString, call);

    DropReceiver delegate;
    DragZoneView zone;
    zone.resize(100, 100);
    zone.setHandlers(&delegate, delegate.handlers());
    zone.setAllowsFiles(files);
    zone.setAllowsLinks(links);
    zone.setAllowsText(text);
    zone.show();
    // The events keep only a raw pointer to the payload, so it has to live until both have been
    // handled.
    std::unique_ptr<QMimeData> mime(data(dir.path()));

    const QPointF at(50, 50);
    // The source offers copy and move. The check on dropAction() makes sure that copy is chosen,
    // as a move would allow the source to remove its original.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&zone, &enter);
    QCOMPARE(enter.isAccepted(), hoverCopies);
    if (hoverCopies)
        QCOMPARE(enter.dropAction(), Qt::CopyAction);

    // Sent even when the hover was refused, so the drop handling must reach the same refusal by
    // itself.
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&zone, &drop);
    QCOMPARE(drop.isAccepted(), !call.isEmpty());
    if (call.isEmpty()) {
        QVERIFY(delegate.calls.isEmpty());
    } else if (call == u"image:*"_s) {
        QCOMPARE(delegate.calls.size(), 1);
        QVERIFY(delegate.calls.first().startsWith(u"image:Lumrik-"_s));
        QCOMPARE(delegate.lastImage.size(), QSize(3, 2));
    } else {
        QCOMPARE(delegate.calls,
                 QStringList{call.startsWith(u"file:"_s) ? u"file:"_s + dir.path() + u"/one.txt"_s
                                                         : call});
    }
}

void DragZoneTest::handlerThatDoesNotTakeAKindRefuses()
{
    DropReceiver delegate;
    delegate.answers = {u"double"_s}; // the panel answers only the double click
    DragZoneView zone;
    zone.setHandlers(&delegate, delegate.handlers());
    // Files and images stay allowed, so the refusals below come from the handlers returning false
    // and not from a flag.
    zone.setAllowsLinks(false);
    zone.setAllowsText(false);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.filePath(u"one.txt"_s))});
    QVERIFY(!zone.performDrop(&mime));
    QImage image(2, 2, QImage::Format_RGB32);
    // The file URL is still in the payload, so now neither the image nor the file may be taken.
    mime.setImageData(image);
    QVERIFY(!zone.performDrop(&mime));
    QVERIFY(delegate.calls.isEmpty());
    // A kind without a handler is refused as well.
    delegate.answers = {u"file"_s, u"image"_s};
    zone.setHandlers(&delegate, {});
    // Handlers without functions still leave the zone accepting drags, so the refusal has to come
    // from performDrop().
    QVERIFY(zone.acceptDrops());
    QVERIFY(!zone.performDrop(&mime));
    QVERIFY(delegate.calls.isEmpty());
}

void DragZoneTest::noHandlersTakeNoDrags()
{
    DragZoneView zone;
    QVERIFY(!zone.acceptDrops());
    {
        // Destroyed at the end of this block while the zone lives on with lambdas that captured
        // it.
        DropReceiver delegate;
        zone.setHandlers(&delegate, delegate.handlers());
        QVERIFY(zone.acceptDrops());
    }
    // The handlers' context has gone: drops are refused, not delivered to a dead object.
    QMimeData mime;
    mime.setText(u"x"_s);
    QVERIFY(!zone.performDrop(&mime));
}

void DragZoneTest::dragTypesFollowTheFlags()
{
    DragZoneView zone;
    using T = DragZoneView::DragType;
    // The lists are compared in order, so the order of the types is checked along with their
    // presence.
    QCOMPARE(zone.dragTypes(), (QList<T>{T::Image, T::Files, T::Link, T::Text}));
    zone.setAllowsLinks(false);
    zone.setAllowsText(false);
    QCOMPARE(zone.dragTypes(), (QList<T>{T::Image, T::Files}));
    // This one flag removes two types, Image and Files; with text on again, only Text is left.
    zone.setAllowsFiles(false);
    zone.setAllowsText(true);
    QCOMPARE(zone.dragTypes(), QList<T>{T::Text});
}

void DragZoneTest::doubleClick()
{
    DropReceiver delegate;
    DragZoneView zone;
    zone.resize(50, 50);
    zone.setHandlers(&delegate, delegate.handlers());
    zone.show();
    // A single click must record nothing, so the one entry expected below belongs to the double
    // click.
    QTest::mouseClick(&zone, Qt::LeftButton);
    QVERIFY(delegate.calls.isEmpty());
    QTest::mouseDClick(&zone, Qt::LeftButton);
    QCOMPARE(delegate.calls, QStringList{u"double:"_s});
}

void DragZoneTest::imageName()
{
    // Anchored at both ends, so everything but the fourteen digits is fixed; drops() checks only
    // the prefix.
    QVERIFY(QRegularExpression(u"^Lumrik-\\d{14}\\.png$"_s)
                .match(DragZoneView::imageName())
                .hasMatch());
}

QTEST_MAIN(DragZoneTest)
#include "tst_drag_zone.moc"
