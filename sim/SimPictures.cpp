#include "SimPictures.h"

#include "SimRouter.h"
#include "SimSampleFiles.h"

#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QPainter>
#include <QUrl>

namespace {

QByteArray picture(const QString &key)
{
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    const QColor background = QColor::fromHsv(quint8(digest[0]) * 359 / 255, 110, 200);
    QImage image(SimPictures::Side, SimPictures::Side, QImage::Format_RGB32);
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(background.lighter(160));
    const qreal side = SimPictures::Side;
    p.drawEllipse(QPointF(side / 2, side * 0.38), side * 0.18, side * 0.18);
    p.drawEllipse(QPointF(side / 2, side * 0.95), side * 0.34, side * 0.3);
    p.end();
    return SimSampleFiles::encode(image, "PNG");
}

} // namespace

QString SimPictures::path(const QString &folder, const QString &name)
{
    return QStringLiteral("/images/") + folder + QLatin1Char('/') +
           QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral(".png");
}

void SimPictures::install(SimRouter *router)
{
    router->addRoute("GET", QStringLiteral("/images/*/*"),
                     [](const SimHttpRequest &, const QStringList &c) {
                         if (!c.at(1).endsWith(QLatin1String(".png")))
                             return SimHttpResponse::error(404, QStringLiteral("No such picture."));
                         SimHttpResponse response;
                         response.contentType = "image/png";
                         response.body = picture(c.at(0) + QLatin1Char('/') + c.at(1));
                         return response;
                     });
}
