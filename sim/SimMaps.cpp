#include "SimMaps.h"

#include "SimRouter.h"
#include "SimSampleFiles.h"

#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

SimHttpResponse textError(int status, const QString &message)
{
    SimHttpResponse response;
    response.status = status;
    response.contentType = "text/plain; charset=utf-8";
    response.body = message.toUtf8() + '\n';
    return response;
}

// The marker colour of a "markers" value ("color:green|address"); red when none is named.
QColor markerColour(const QString &markers)
{
    static const struct {
        const char *name;
        QRgb rgb;
    } kColours[] = {
        {"black", 0x202020},  {"brown", 0x8b5a2b}, {"green", 0x2e9e3e}, {"purple", 0x7b3fa0},
        {"yellow", 0xf2c200}, {"blue", 0x2a63c7},  {"gray", 0x808080},  {"orange", 0xf07d1a},
        {"red", 0xd93025},    {"white", 0xffffff},
    };
    const QStringList parts = markers.split(QLatin1Char('|'));
    for (const QString &part : parts) {
        if (!part.startsWith(QLatin1String("color:")))
            continue;
        const QString name = part.mid(6).toLower();
        for (const auto &c : kColours) {
            if (name == QLatin1String(c.name))
                return QColor(c.rgb);
        }
        if (name.startsWith(QLatin1String("0x")) && name.size() == 8) {
            bool ok = false;
            const uint rgb = name.mid(2).toUInt(&ok, 16);
            if (ok)
                return QColor(QRgb(rgb));
        }
    }
    return QColor(0xd93025);
}

quint32 stateFor(const QString &text)
{
    const QByteArray digest = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    return quint32(quint8(digest[0])) << 24 | quint32(quint8(digest[1])) << 16 |
           quint32(quint8(digest[2])) << 8 | quint32(quint8(digest[3]));
}

// Land, a park, a river and a few streets placed after the centre text, so that one address
// always gives the same picture; the marker sits exactly in the middle.
QImage mapPicture(const QSize &size, int scale, const QString &centre, const QColor &marker)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xece8df));
    QRandomGenerator random(stateFor(centre));
    const qreal w = size.width();
    const qreal h = size.height();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8e6c0));
    p.drawRect(QRectF(w * random.bounded(0.6), h * random.bounded(0.6), w * 0.25, h * 0.3));
    QPainterPath river(QPointF(0, h * random.bounded(1.0)));
    river.cubicTo(w * 0.3, h * random.bounded(1.0), w * 0.7, h * random.bounded(1.0), w,
                  h * random.bounded(1.0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xaad3df), 14 * scale));
    p.drawPath(river);
    for (int i = 0; i < 7; ++i) {
        const bool across = i % 2 == 0;
        const qreal at = (across ? h : w) * random.bounded(1.0);
        const QLineF street = across ? QLineF(0, at, w, at + h * (random.bounded(0.4) - 0.2))
                                     : QLineF(at, 0, at + w * (random.bounded(0.2) - 0.1), h);
        p.setPen(QPen(QColor(0xd0ccc2), 8 * scale));
        p.drawLine(street);
        p.setPen(QPen(Qt::white, 6 * scale));
        p.drawLine(street);
    }
    p.setPen(QPen(Qt::white, 2 * scale));
    p.setBrush(marker);
    p.drawEllipse(QPointF(w / 2, h / 2), 9 * scale, 9 * scale);
    return image;
}

QString staticMapQuery(const QString &address)
{
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(address));
    return u"center="_s + value +
           u"&zoom=16&size=600x300&maptype=roadmap&markers=color:green%7C"_s + value +
           u"&sensor=false&scale=2"_s;
}

} // namespace

void SimMaps::install(SimRouter *router)
{
    const auto picture = [](const SimHttpRequest &r, const QStringList &) {
        return staticMap(r);
    };
    router->addRoute("GET", staticMapPrefix() + u"/maps/api/staticmap"_s, picture);
    // The same without the prefix, for a client that puts the path at the host's root.
    router->addRoute("GET", u"/maps/api/staticmap"_s, picture);
    router->addRoute("GET", searchPath(),
                     [](const SimHttpRequest &r, const QStringList &) { return searchPage(r); });
}

SimHttpResponse SimMaps::staticMap(const SimHttpRequest &request)
{
    const QString size =
        request.hasQueryValue(u"size"_s) ? request.queryValue(u"size"_s) : u"600x300"_s;
    const QStringList sides = size.split(QLatin1Char('x'));
    bool widthOk = false;
    bool heightOk = false;
    bool scaleOk = true;
    const int width = sides.value(0).toInt(&widthOk);
    const int height = sides.value(1).toInt(&heightOk);
    int scale = 1;
    if (request.hasQueryValue(u"scale"_s))
        scale = request.queryValue(u"scale"_s).toInt(&scaleOk);
    if (sides.size() != 2 || !widthOk || !heightOk || !scaleOk || width < 1 || height < 1 ||
        scale < 1 || scale > 4 || width > MaxSide / scale || height > MaxSide / scale) {
        return textError(400, QStringLiteral("size must be WIDTHxHEIGHT and scale 1 to 4, with "
                                             "at most %1 pixels a side")
                                  .arg(MaxSide));
    }
    const QImage image =
        mapPicture(QSize(width * scale, height * scale), scale, request.queryValue(u"center"_s),
                   markerColour(request.queryValue(u"markers"_s)));
    SimHttpResponse response;
    response.contentType = "image/png";
    response.body = SimSampleFiles::encode(image, "PNG");
    return response;
}

SimHttpResponse SimMaps::searchPage(const SimHttpRequest &request)
{
    const QString address = request.queryValue(u"q"_s).trimmed();
    QString content;
    if (address.isEmpty()) {
        content = u"<h1>Map search</h1>\n<form action=\""_s + searchPath() +
                  u"\"><input name=\"q\" aria-label=\"Address\"> "
                  "<button>Search</button></form>\n"_s;
    } else {
        const QString picture =
            staticMapPrefix() + u"/maps/api/staticmap?"_s + staticMapQuery(address);
        content = u"<h1>"_s + address.toHtmlEscaped() +
                  u"</h1>\n<p>Found on the local map of the Orvendel service.</p>\n"
                  "<img width=\"600\" height=\"300\" alt=\"Map of "_s +
                  address.toHtmlEscaped() + u"\" src=\""_s + picture.toHtmlEscaped() + u"\">\n"_s;
    }
    SimHttpResponse page;
    page.contentType = "text/html; charset=utf-8";
    const QString title =
        address.isEmpty() ? u"Map search"_s : address.toHtmlEscaped() + u" - Map search"_s;
    page.body = (u"<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>"_s + title +
                 u"</title></head>\n<body>\n"_s + content + u"</body></html>\n"_s)
                    .toUtf8();
    return page;
}
