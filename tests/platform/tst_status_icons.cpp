/*
 * Renders the tray images at several sizes, lays them over black and white, and measures the
 * result pixel by pixel with a contrast formula. Data functions supply image names and sizes,
 * onBackground turns each image into what a panel would show, and contrast judges the opaque
 * colours. The theme test instead writes a small icon theme to disk and checks which source an
 * icon came from. It changes the process-wide QIcon theme settings without restoring them, and
 * runs last because Qt Test runs slots in declaration order.
 */
#include "StatusIconImages.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// WCAG 2 relative luminance and contrast ratio.
double luminance(QRgb rgb)
{
    // Undoes the sRGB curve, since the weights below apply to linear light. Values 0 to 10 take
    // the straight branch (10 / 255 is about 0.039), and 11 upwards the power branch.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) +
           0.0722 * channel(qBlue(rgb));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    // Taking the larger luminance on top makes the argument order irrelevant. Equal colours give
    // 1, black against white gives 1.05 / 0.05 = 21.
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

QImage onBackground(const QImage &icon, QColor background)
{
    // RGB32 has no alpha, so translucent icon pixels blend into the background and the colours
    // read later are final. The fill must come first because a new QImage is uninitialised.
    QImage out(icon.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter p(&out);
    p.drawImage(0, 0, icon);
    return out;
}

constexpr double MinContrast = 3.0;

} // namespace

// The tray images: legible on dark and light panels, the two states told apart at a glance,
// and a desktop theme's icon preferred over the drawn one.
class TestStatusIcons : public QObject
{
    Q_OBJECT

private slots:
    void legibleOnBlackAndWhite_data();
    void legibleOnBlackAndWhite();
    void connectedDiffersFromNotConnected_data();
    void connectedDiffersFromNotConnected();
    void themeIconComesFirst();
};

void TestStatusIcons::legibleOnBlackAndWhite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    for (const char *name : {"mb_on", "mb_off", "mb_on_white", "mb_off_white"}) {
        for (int size : {16, 22, 44})
            QTest::addRow("%s %d", name, size) << QString::fromUtf8(name) << size;
    }
}

// On each background the part of the icon that contrasts with it at least 3:1 must trace the
// icon's outline (every edge pixel has one within a tenth of the icon's size) and be a real
// share of it, not a hairline.
void TestStatusIcons::legibleOnBlackAndWhite()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QImage icon = StatusIconImages::image(name, size);
    QCOMPARE(icon.size(), QSize(size, size));
    // Integer division with a floor of two pixels: 16 and 22 give 2, 44 gives 4.
    const int maxGap = qMax(2, size / 10);

    for (const QColor background : {QColor(Qt::black), QColor(Qt::white)}) {
        const QImage shown = onBackground(icon, background);
        // Coverage reads the icon's own alpha because the composited image has lost it; from half
        // opaque upwards a pixel counts.
        const auto covered = [&](int x, int y) {
            return qAlpha(icon.pixel(x, y)) >= 128;
        };
        const auto contrasting = [&](int x, int y) {
            return covered(x, y) && contrast(shown.pixel(x, y), background.rgb()) >= MinContrast;
        };
        int coveredCount = 0, contrastingCount = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                coveredCount += covered(x, y);
                contrastingCount += contrasting(x, y);
            }
        }
        // A fully transparent image would otherwise pass everything below, with 0 * 4 >= 0 and no
        // edge pixels to check.
        QVERIFY(coveredCount > 0);
        // At least a quarter must contrast, so 100 covered pixels need 25. Multiplying avoids the
        // rounding of an integer division.
        QVERIFY2(contrastingCount * 4 >= coveredCount,
                 qPrintable(u"%1 of %2 pixels contrast on %3"_s.arg(contrastingCount)
                                .arg(coveredCount)
                                .arg(background.name())));

        // Every pixel on the icon's edge has a contrasting pixel near it.
        const auto contrastNear = [&](int x, int y) {
            // Searches a square around the pixel, itself included: 5 by 5 for a gap of 2. The
            // clamping keeps pixel() inside the image near its borders.
            for (int v = qMax(0, y - maxGap); v <= qMin(size - 1, y + maxGap); ++v) {
                for (int u = qMax(0, x - maxGap); u <= qMin(size - 1, x + maxGap); ++u) {
                    if (contrasting(u, v))
                        return true;
                }
            }
            return false;
        };
        const auto onEdge = [&](int x, int y) {
            // The border tests come before the neighbour tests, so short-circuiting keeps the
            // lookups in range. Rims of holes inside the mark count as edges too.
            return covered(x, y) &&
                   (x == 0 || y == 0 || x == size - 1 || y == size - 1 || !covered(x - 1, y) ||
                    !covered(x + 1, y) || !covered(x, y - 1) || !covered(x, y + 1));
        };
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                QVERIFY2(!onEdge(x, y) || contrastNear(x, y),
                         qPrintable(u"edge pixel %1,%2 unseen on %3"_s.arg(x).arg(y).arg(
                             background.name())));
            }
        }
    }
}

void TestStatusIcons::connectedDiffersFromNotConnected_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::newRow("dark") << u"mb_on"_s << u"mb_off"_s;
    QTest::newRow("light") << u"mb_on_white"_s << u"mb_off_white"_s;
}

// At a glance: a large part of the mark changes between the two states, on either panel.
void TestStatusIcons::connectedDiffersFromNotConnected()
{
    QFETCH(QString, on);
    QFETCH(QString, off);
    const int size = 22;
    const QImage onImage = StatusIconImages::image(on, size);
    const QImage offImage = StatusIconImages::image(off, size);
    for (const QColor background : {QColor(Qt::black), QColor(Qt::white)}) {
        const QImage a = onBackground(onImage, background);
        const QImage b = onBackground(offImage, background);
        int marked = 0, differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                // Pixels empty in both images are left out, so the space around the mark does not
                // dilute the share. A pixel covered in just one image still counts and is compared
                // with the bare background.
                if (qAlpha(onImage.pixel(x, y)) < 128 && qAlpha(offImage.pixel(x, y)) < 128)
                    continue;
                ++marked;
                differing += contrast(a.pixel(x, y), b.pixel(x, y)) >= MinContrast;
            }
        }
        // Three tenths of the marked pixels must differ: 200 marked need 60.
        QVERIFY2(differing * 10 >= marked * 3,
                 qPrintable(u"%1 of %2 pixels differ on %3"_s.arg(differing).arg(marked).arg(
                     background.name())));
    }
}

void TestStatusIcons::themeIconComesFirst()
{
    QVERIFY(!StatusIconImages::icon(u"mb_on"_s).isNull());

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString theme = dir.filePath(u"testtheme"_s);
    QVERIFY(QDir().mkpath(theme + u"/22x22/status"_s));
    QFile index(theme + u"/index.theme"_s);
    QVERIFY(index.open(QIODevice::WriteOnly));
    // The folder listed under Directories needs a group of its own name, or the theme lookup has
    // no size for it. Fixed at 22 matches the pixmap requested below.
    index.write("[Icon Theme]\nName=testtheme\nDirectories=22x22/status\n\n"
                "[22x22/status]\nSize=22\nContext=Status\nType=Fixed\n");
    // Closing flushes the index to disk before QIcon reads it.
    index.close();
    QImage themed(22, 22, QImage::Format_ARGB32);
    themed.fill(Qt::red);
    QVERIFY(themed.save(theme + u"/22x22/status/lumrik-mb_on.png"_s));

    // The search path is the parent folder, and the theme name selects the subfolder within it.
    QIcon::setThemeSearchPaths({dir.path()});
    QIcon::setThemeName(u"testtheme"_s);
    const QIcon fromTheme = StatusIconImages::icon(u"mb_on"_s);
    QCOMPARE(fromTheme.name(), u"lumrik-mb_on"_s);
    // The name alone shows which icon was looked up; the red centre pixel shows that the file
    // written above was really loaded.
    QCOMPARE(fromTheme.pixmap(22, 22).toImage().pixelColor(11, 11), QColor(Qt::red));
    // Without the theme's icon the drawn one stands in.
    const QIcon drawn = StatusIconImages::icon(u"mb_off"_s);
    // The theme holds no file for mb_off, and an icon that did not come from a theme has an empty
    // name.
    QVERIFY(drawn.name().isEmpty());
    QVERIFY(!drawn.isNull());
}

QTEST_MAIN(TestStatusIcons)
#include "tst_status_icons.moc"
