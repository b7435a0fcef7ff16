#include "StatusIconImages.h"

#include <QPainter>
#include <QPainterPath>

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

} // namespace

bool StatusIconImages::isKnown(const QString &name)
{
    Look look;
    return lookFor(name, &look);
}

QImage StatusIconImages::image(const QString &name, int size)
{
    Look look{false, false};
    lookFor(name, &look);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = look.white ? QColor(0xf5, 0xf5, 0xf5) : QColor(0x20, 0x20, 0x20);
    // A thin contrasting rim keeps the mark legible on panels of either shade.
    const QColor rim = look.white ? QColor(0, 0, 0, 110) : QColor(255, 255, 255, 110);
    const qreal s = size;
    const QRectF badge(s * 0.1, s * 0.1, s * 0.8, s * 0.8);
    QPainterPath arrow;
    arrow.moveTo(s * 0.5, s * 0.24);
    arrow.lineTo(s * 0.74, s * 0.52);
    arrow.lineTo(s * 0.58, s * 0.52);
    arrow.lineTo(s * 0.58, s * 0.76);
    arrow.lineTo(s * 0.42, s * 0.76);
    arrow.lineTo(s * 0.42, s * 0.52);
    arrow.lineTo(s * 0.26, s * 0.52);
    arrow.closeSubpath();
    if (look.connected) {
        p.setPen(QPen(rim, s * 0.06));
        p.setBrush(ink);
        p.drawEllipse(badge);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(arrow);
    } else {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rim, s * 0.14));
        p.drawEllipse(badge);
        p.setPen(QPen(ink, s * 0.08));
        p.drawEllipse(badge);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(arrow);
    }
    return image;
}

QIcon StatusIconImages::icon(const QString &name)
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addPixmap(QPixmap::fromImage(image(name, size)));
    return icon;
}
