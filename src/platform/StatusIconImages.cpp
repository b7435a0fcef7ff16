#include "StatusIconImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

namespace {

struct Look {
    bool connected;
    bool white;
};

bool lookFor(const QString &name, Look *look)
{
    if (name == QLatin1String("mb_on"))
        *look = {true, false};
    else if (name == QLatin1String("mb_on_white"))
        *look = {true, true};
    else if (name == QLatin1String("mb_off"))
        *look = {false, false};
    else if (name == QLatin1String("mb_off_white"))
        *look = {false, true};
    else
        return false;
    return true;
}

const QColor Dark(0x1c, 0x1c, 0x1c);
const QColor Light(0xf7, 0xf7, 0xf7);
const QColor Blue(0x2f, 0x6f, 0xdb);

// The upward arrow of the mark, centred on (c, c), half as tall as `height`.
QPainterPath arrow(qreal c, qreal height)
{
    const qreal h = height / 2, w = height * 0.46, stem = height * 0.16;
    QPainterPath path;
    path.moveTo(c, c - h);
    path.lineTo(c + w, c + h * 0.05);
    path.lineTo(c + stem, c + h * 0.05);
    path.lineTo(c + stem, c + h);
    path.lineTo(c - stem, c + h);
    path.lineTo(c - stem, c + h * 0.05);
    path.lineTo(c - w, c + h * 0.05);
    path.closeSubpath();
    return path;
}

// The shape with an outline of the given width around it, as one area.
QPainterPath outlined(const QPainterPath &shape, qreal width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(2 * width);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(shape).united(shape);
}

} // namespace

bool StatusIconImages::isKnown(const QString &name)
{
    Look look;
    return lookFor(name, &look);
}

QString StatusIconImages::themeName(const QString &name)
{
    return QStringLiteral("lumrik-") + name;
}

QImage StatusIconImages::image(const QString &name, int size)
{
    Look look{false, false};
    lookFor(name, &look);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor ink = look.white ? Light : Dark;
    const QColor rim = look.white ? Dark : Light;

    const qreal s = size;
    const qreal c = s / 2;
    const qreal outline = qMax<qreal>(1.25, s * 0.07);
    const qreal radius = c - s * 0.03 - outline; // the badge, outline excluded
    QPainterPath badge;
    badge.addEllipse(QPointF(c, c), radius, radius);

    if (look.connected) {
        // Filled: a disc of the application's blue, which contrasts with black and with white
        // alike, with a white arrow and a thin rim of the panel's opposite shade.
        p.setBrush(ink);
        p.drawPath(outlined(badge, outline * 0.6));
        p.setBrush(Blue);
        p.drawPath(badge);
        p.setBrush(Qt::white);
        p.drawPath(arrow(c, radius * 1.1));
        return image;
    }

    // Hollow: a ring and a smaller arrow in ink. The ring is outlined outside only, so that on
    // a panel of the ink's shade it still reads as a ring rather than a disc.
    const qreal ringWidth = qMax<qreal>(1.75, s * 0.1);
    const qreal inner = radius - ringWidth;
    QPainterPath ring = badge;
    ring.addEllipse(QPointF(c, c), inner, inner);
    const QPainterPath mark = arrow(c, 2 * (inner - outline - 1));
    p.setBrush(rim);
    p.drawPath(outlined(badge, outline).subtracted(badge));
    p.drawPath(outlined(mark, outline));
    p.setBrush(ink);
    p.drawPath(ring);
    p.drawPath(mark);
    return image;
}

QIcon StatusIconImages::icon(const QString &name)
{
    QIcon drawn;
    for (int size : {16, 22, 24, 32, 44, 48, 64})
        drawn.addPixmap(QPixmap::fromImage(image(name, size)));
    return QIcon::fromTheme(themeName(name), drawn);
}
