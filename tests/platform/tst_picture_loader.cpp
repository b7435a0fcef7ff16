// Pictures from outside: the formats decoded, the size bound, content over file names, and the
// account picture with its fallback.
#include "PictureLoader.h"
#include "UserPictureDataTransformer.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    return writer.write(image) ? buffer.data() : QByteArray();
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void userPicture();
};

void TestPictureLoader::decodes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size"); // invalid: refused

    QImage small(3, 2, QImage::Format_RGB32);
    small.fill(Qt::red);
    const QSize refused;
    QTest::newRow("PNG") << encoded(small, "png") << QSize(3, 2);
    QTest::newRow("JPEG") << encoded(small, "jpeg") << QSize(3, 2);
    QTest::newRow("BMP") << encoded(small, "bmp") << QSize(3, 2);
    QTest::newRow("GIF") << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                                       "!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01"
                                       "\x00\x00\x02\x02\x44\x01\x00;",
                                       43)
                         << QSize(1, 1);
    if (QImageWriter::supportedImageFormats().contains("webp"))
        QTest::newRow("WebP") << encoded(small, "webp") << QSize(3, 2);
    // Formats Qt or a plugin would read too, with parsers nobody needs for a pushed picture.
    QTest::newRow("XPM") << encoded(small, "xpm") << refused;
    QTest::newRow("PPM") << encoded(small, "ppm") << refused;
    QTest::newRow("SVG") << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='3' "
                                       "height='2'><rect width='3' height='2'/></svg>")
                         << refused;
    QTest::newRow("not a picture") << QByteArray("GIF89a but no more") << refused;
    // 64 MiB decoded is the most: a tiny file may promise a huge picture.
    QImage edge(4096, 4096, QImage::Format_Mono);
    edge.fill(0);
    QTest::newRow("at the bound") << encoded(edge, "png") << QSize(4096, 4096);
    QImage huge(4097, 4096, QImage::Format_Mono);
    huge.fill(0);
    QTest::newRow("over the bound") << encoded(huge, "png") << refused;
    // A GIF whose screen is within the bound but whose frame reaches beyond it.
    QTest::newRow("GIF frame over the bound")
        << QByteArray(
               "\x47\x49\x46\x38\x39\x61\x01\x01\xff\xff\x00\x00\x00\x2c\x00\x00\x00\xff\xff\x00"
               "\x00\x00\x2c\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x02\x02",
               40)
        << refused;
}

void TestPictureLoader::decodes()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QVERIFY(!data.isEmpty());
    const QSize none(0, 0); // a null image's
    QCOMPARE(PictureLoader::fromData(data).size(), size.isValid() ? size : none);
    // A file's name does not decide the format: every one is called .png here.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("picture.png")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QCOMPARE(PictureLoader::fromFile(file.fileName()).size(), size.isValid() ? size : none);
}

void TestPictureLoader::userPicture()
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "PNG"));

    QCOMPARE(UserPictureDataTransformer::transformedValue(png).size(), QSize(3, 2));
    const QImage fallback = UserPictureDataTransformer::applicationImage();
    QVERIFY(!fallback.isNull());
    QCOMPARE(UserPictureDataTransformer::transformedValue(QByteArray("not an image")), fallback);
    QCOMPARE(UserPictureDataTransformer::transformedValue(QByteArray()), fallback);
}

QTEST_GUILESS_MAIN(TestPictureLoader)
#include "tst_picture_loader.moc"
