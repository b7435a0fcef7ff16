#include "ComposerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawShape(QPainter &p, const QString &name)
{
    // Shapes on a 24 by 24 grid.
    if (name == QLatin1String("note-template")) {
        p.drawRoundedRect(QRectF(5, 3, 14, 18), 2, 2);
        for (int y : {8, 12, 16})
            p.drawLine(QPointF(8, y), QPointF(16, y));
    } else if (name == QLatin1String("link-template")) {
        p.drawRoundedRect(QRectF(3, 9, 10, 6), 3, 3);
        p.drawRoundedRect(QRectF(11, 9, 10, 6), 3, 3);
    } else if (name == QLatin1String("list-template")) {
        for (int y : {6, 12, 18}) {
            p.drawRect(QRectF(4, y - 2, 4, 4));
            p.drawLine(QPointF(11, y), QPointF(20, y));
        }
    } else if (name == QLatin1String("file-template")) {
        QPainterPath page;
        page.moveTo(6, 3);
        page.lineTo(14, 3);
        page.lineTo(19, 8);
        page.lineTo(19, 21);
        page.lineTo(6, 21);
        page.closeSubpath();
        p.drawPath(page);
        p.drawPolyline(QPolygonF({QPointF(14, 3), QPointF(14, 8), QPointF(19, 8)}));
    } else if (name == QLatin1String("address-template")) {
        QPainterPath pin;
        pin.moveTo(12, 21);
        pin.cubicTo(6, 14, 5, 11, 5, 9);
        pin.arcTo(QRectF(5, 2, 14, 14), 180, -180);
        pin.cubicTo(19, 11, 18, 14, 12, 21);
        p.drawPath(pin);
        p.drawEllipse(QPointF(12, 9), 2.5, 2.5);
    } else if (name == QLatin1String("screen-template")) {
        p.drawRoundedRect(QRectF(3, 4, 18, 12), 1.5, 1.5);
        p.drawLine(QPointF(12, 16), QPointF(12, 20));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
    } else if (name == QLatin1String("dragzone")) {
        QPen dashed = p.pen();
        dashed.setStyle(Qt::DashLine);
        dashed.setWidthF(1.0);
        p.setPen(dashed);
        p.drawRoundedRect(QRectF(2, 2, 20, 20), 3, 3);
        p.setPen(QPen(p.pen().color(), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(12, 6), QPointF(12, 16));
        p.drawPolyline(QPolygonF({QPointF(8, 12), QPointF(12, 16), QPointF(16, 12)}));
    }
}

QPixmap render(const QString &name, const QColor &color, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    drawShape(p, name);
    return pixmap;
}

} // namespace

QIcon ComposerIcons::icon(const QString &name, const QColor &color)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(render(name, color, size));
    return icon;
}
