#include "BackgroundView.h"

#include "PanelGeometry.h"

#include <QPainter>

using namespace PanelGeometry;

BackgroundView::BackgroundView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void BackgroundView::setArrowX(qint64 x)
{
    if (x == tipX)
        return;
    tipX = x;
    update();
}

void BackgroundView::setArrowAtBottom(bool atBottom)
{
    if (atBottom == bottom)
        return;
    bottom = atBottom;
    update();
    emit bodyMarginsChanged();
}

void BackgroundView::setHasArrow(bool shown)
{
    if (shown == arrow)
        return;
    arrow = shown;
    update();
}

QMargins BackgroundView::bodyMargins() const
{
    const int arrowSide = Inset + ArrowHeight;
    return bottom ? QMargins(Inset, Inset, Inset, arrowSide)
                  : QMargins(Inset, arrowSide, Inset, Inset);
}

QPainterPath BackgroundView::outline(const QRectF &bounds, qreal tip, bool atBottom, bool withArrow)
{
    // Drawn for an arrow on top; a bottom arrow is the same path mirrored.
    const QRectF body = bounds.adjusted(Inset, Inset, -Inset, -Inset);
    const qreal x = body.left(), X = body.right(), top = body.top(), y = body.bottom();
    const qreal a = ArrowWidth / 2.0, h = ArrowHeight, r = CornerRadius;
    QPainterPath path;
    path.moveTo(tip, withArrow ? top : top + h);
    path.lineTo(tip + a, top + h);
    path.lineTo(X - r, top + h);
    path.cubicTo(QPointF(X, top + h), QPointF(X, top + h), QPointF(X, top + h + r));
    path.lineTo(X, y - r);
    path.cubicTo(QPointF(X, y), QPointF(X, y), QPointF(X - r, y));
    path.lineTo(x + r, y);
    path.cubicTo(QPointF(x, y), QPointF(x, y), QPointF(x, y - r));
    path.lineTo(x, top + h + r);
    path.cubicTo(QPointF(x, top + h), QPointF(x, top + h), QPointF(x + r, top + h));
    path.lineTo(tip - a, top + h);
    path.closeSubpath();
    if (!atBottom)
        return path;
    QTransform mirror;
    mirror.translate(0, bounds.top() + bounds.bottom());
    mirror.scale(1, -1);
    return mirror.map(path);
}

void BackgroundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const QPainterPath path = outline(bounds, qreal(tipX), bottom, arrow);
    // White under a light palette; a dark palette's text needs its own window colour.
    const QColor window = palette().color(QPalette::Window);
    const bool dark = window.lightness() < 128;
    QColor fill = dark ? window : QColor(Qt::white);
    fill.setAlphaF(0.9f);
    p.fillPath(path, fill);
    // Only the outer half of the stroke shows: the clip is the bounds with the body cut out.
    p.save();
    QPainterPath outside;
    outside.addRect(bounds);
    outside.addPath(path);
    outside.setFillRule(Qt::OddEvenFill);
    p.setClipPath(outside);
    p.strokePath(path, QPen(dark ? palette().color(QPalette::Mid) : QColor(Qt::white), 2));
    p.restore();
}

#include "moc_BackgroundView.cpp"
