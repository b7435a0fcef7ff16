#include "DragZoneView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

namespace {

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Records every drop handed to its handlers; takes only the kinds it is told to.
class DropReceiver : public QObject
{
public:
    DragZoneView::Handlers handlers()
    {
        DragZoneView::Handlers h;
        h.file = [this](const QUrl &url) {
            return take(s("file"), url.toLocalFile());
        };
        h.image = [this](const QImage &image, const QString &name) {
            lastImage = image;
            return take(s("image"), name);
        };
        h.link = [this](const QString &url, const QString &title) {
            return take(s("url"), url + QLatin1Char('|') + title);
        };
        h.text = [this](const QString &text) {
            return take(s("text"), text);
        };
        h.doubleClick = [this] {
            take(s("double"), QString());
        };
        return h;
    }

    bool take(const QString &kind, const QString &value)
    {
        if (!answers.contains(kind))
            return false;
        calls << kind + QLatin1Char(':') + value;
        return true;
    }

    QStringList answers{s("file"), s("image"), s("url"), s("text"), s("double")};
    QStringList calls;
    QImage lastImage;
};

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

} // namespace

using MakeData = std::function<QMimeData *(const QString &dir)>;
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
    for (const char *name : {"one.txt", "two.txt"}) {
        QFile file(dir.filePath(s(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    QVERIFY(QDir(dir.path()).mkdir(s("folder")));
}

void DragZoneTest::drops_data()
{
    QTest::addColumn<MakeData>("data");
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("links");
    QTest::addColumn<bool>("text");
    QTest::addColumn<bool>("hoverCopies");
    QTest::addColumn<QString>("call"); // empty: the drop is refused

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
    const MakeData oneFile = urls({s("one.txt")});
    const MakeData twoFiles = urls({s("one.txt"), s("two.txt")});
    const MakeData folder = urls({s("folder")});
    const MakeData fileAndFolder = urls({s("one.txt"), s("folder")});
    const MakeData imageAndUrl = [](const QString &) {
        auto *m = new QMimeData;
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::red);
        m->setImageData(image);
        m->setUrls({QUrl(s("https://example.org/pic.png"))});
        return m;
    };
    const MakeData mozUrl = [](const QString &) {
        auto *m = new QMimeData;
        m->setData(s("text/x-moz-url"), utf16(s("https://example.org/page\nA page")));
        m->setUrls({QUrl(s("https://example.org/page"))});
        m->setText(s("https://example.org/page"));
        return m;
    };
    const MakeData bareUrl = [](const QString &) {
        auto *m = new QMimeData;
        m->setUrls({QUrl(s("https://example.org/bare"))});
        return m;
    };
    const MakeData plainText = [](const QString &) {
        auto *m = new QMimeData;
        m->setText(s("hello there"));
        return m;
    };

    const QString file = s("file:") + dir.path() + s("/one.txt");
    // name, data, files, links, text, hover copies, call
    QTest::newRow("one file") << oneFile << true << true << true << true << file;
    QTest::newRow("one file, files off: a link")
        << oneFile << false << true << true << true
        << s("url:") + QUrl::fromLocalFile(dir.path() + s("/one.txt")).toString() + s("|");
    QTest::newRow("two files") << twoFiles << true << true << true << false << QString();
    QTest::newRow("folder") << folder << true << true << true << false << QString();
    QTest::newRow("file and folder") << fileAndFolder << true << true << true << false << QString();
    QTest::newRow("image and url, files on")
        << imageAndUrl << true << true << true << true << s("image:*");
    QTest::newRow("image and url, links only")
        << imageAndUrl << false << true << false << true << s("url:https://example.org/pic.png|");
    QTest::newRow("moz url with title")
        << mozUrl << true << true << true << true << s("url:https://example.org/page|A page");
    QTest::newRow("url without title")
        << bareUrl << true << true << true << true << s("url:https://example.org/bare|");
    QTest::newRow("text") << plainText << true << true << true << true << s("text:hello there");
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
    std::unique_ptr<QMimeData> mime(data(dir.path()));

    const QPointF at(50, 50);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(&zone, &enter);
    QCOMPARE(enter.isAccepted(), hoverCopies);
    if (hoverCopies)
        QCOMPARE(enter.dropAction(), Qt::CopyAction);

    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, mime.get(), Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(&zone, &drop);
    QCOMPARE(drop.isAccepted(), !call.isEmpty());
    if (call.isEmpty()) {
        QVERIFY(delegate.calls.isEmpty());
    } else if (call == s("image:*")) {
        QCOMPARE(delegate.calls.size(), 1);
        QVERIFY(delegate.calls.first().startsWith(s("image:Lumrik-")));
        QCOMPARE(delegate.lastImage.size(), QSize(3, 2));
    } else {
        QCOMPARE(delegate.calls,
                 QStringList{call.startsWith(s("file:")) ? s("file:") + dir.path() + s("/one.txt")
                                                         : call});
    }
}

void DragZoneTest::handlerThatDoesNotTakeAKindRefuses()
{
    DropReceiver delegate;
    delegate.answers = {s("double")}; // the panel answers only the double click
    DragZoneView zone;
    zone.setHandlers(&delegate, delegate.handlers());
    zone.setAllowsLinks(false);
    zone.setAllowsText(false);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dir.filePath(s("one.txt")))});
    QVERIFY(!zone.performDrop(&mime));
    QImage image(2, 2, QImage::Format_RGB32);
    mime.setImageData(image);
    QVERIFY(!zone.performDrop(&mime));
    QVERIFY(delegate.calls.isEmpty());
    // A kind without a handler is refused as well.
    delegate.answers = {s("file"), s("image")};
    zone.setHandlers(&delegate, {});
    QVERIFY(zone.acceptDrops());
    QVERIFY(!zone.performDrop(&mime));
    QVERIFY(delegate.calls.isEmpty());
}

void DragZoneTest::noHandlersTakeNoDrags()
{
    DragZoneView zone;
    QVERIFY(!zone.acceptDrops());
    {
        DropReceiver delegate;
        zone.setHandlers(&delegate, delegate.handlers());
        QVERIFY(zone.acceptDrops());
    }
    // The handlers' context has gone: drops are refused, not delivered to a dead object.
    QMimeData mime;
    mime.setText(s("x"));
    QVERIFY(!zone.performDrop(&mime));
}

void DragZoneTest::dragTypesFollowTheFlags()
{
    DragZoneView zone;
    using T = DragZoneView::DragType;
    QCOMPARE(zone.dragTypes(), (QList<T>{T::Image, T::Files, T::Link, T::Text}));
    zone.setAllowsLinks(false);
    zone.setAllowsText(false);
    QCOMPARE(zone.dragTypes(), (QList<T>{T::Image, T::Files}));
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
    QTest::mouseClick(&zone, Qt::LeftButton);
    QVERIFY(delegate.calls.isEmpty());
    QTest::mouseDClick(&zone, Qt::LeftButton);
    QCOMPARE(delegate.calls, QStringList{s("double:")});
}

void DragZoneTest::imageName()
{
    QVERIFY(QRegularExpression(s("^Lumrik-\\d{14}\\.png$"))
                .match(DragZoneView::imageName())
                .hasMatch());
}

QTEST_MAIN(DragZoneTest)
#include "tst_drag_zone.moc"
