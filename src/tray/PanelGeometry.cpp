#include "PanelGeometry.h"

#include <QtMath>
#include <algorithm>

namespace PanelGeometry {

namespace {

// The side of the screen whose bar holds the point: where the available area leaves the
// screen, else (a bar that hides itself) the nearest side, top or bottom on a tie.
Edge barEdge(const QPoint &point, const QRect &screen, const QRect &available)
{
    if (point.y() < available.top())
        return Edge::Top;
    if (point.y() > available.bottom())
        return Edge::Bottom;
    if (point.x() < available.left())
        return Edge::Left;
    if (point.x() > available.right())
        return Edge::Right;
    const int top = point.y() - screen.top();
    const int bottom = screen.bottom() - point.y();
    const int left = point.x() - screen.left();
    const int right = screen.right() - point.x();
    if (std::min(left, right) < std::min(top, bottom))
        return left <= right ? Edge::Left : Edge::Right;
    return top <= bottom ? Edge::Top : Edge::Bottom;
}

int centreX(const QRect &rect)
{
    return qRound(rect.x() + rect.width() / 2.0);
}

int centreY(const QRect &rect)
{
    return qRound(rect.y() + rect.height() / 2.0);
}

} // namespace

StatusRect statusRectForWindow(const QRect &iconGeometry, const std::optional<QPoint> &cursor,
                               const QRect &screen, const QRect &available)
{
    StatusRect status;
    if (!iconGeometry.isEmpty()) {
        status.edge = barEdge(iconGeometry.center(), screen, available);
        const int w = iconGeometry.width(), h = iconGeometry.height();
        const QPoint shift = status.edge == Edge::Top      ? QPoint(0, h)
                             : status.edge == Edge::Bottom ? QPoint(0, -h)
                             : status.edge == Edge::Left   ? QPoint(w, 0)
                                                           : QPoint(-w, 0);
        status.rect = iconGeometry.translated(shift);
        return status;
    }
    if (cursor) {
        // The cursor lies on the icon inside the bar: the panel meets the bar's inner edge.
        status.edge = barEdge(*cursor, screen, available);
        const int x = cursor->x() - StatusItemWidth / 2;
        const int y = cursor->y() - StatusBarThickness / 2;
        switch (status.edge) {
        case Edge::Top:
            status.rect = QRect(x, std::max(cursor->y(), available.top()), StatusItemWidth,
                                StatusBarThickness);
            break;
        case Edge::Bottom:
            status.rect =
                QRect(x, std::min(cursor->y(), available.bottom()) - StatusBarThickness + 1,
                      StatusItemWidth, StatusBarThickness);
            break;
        case Edge::Left:
            status.rect = QRect(std::max(cursor->x(), available.left()), y, StatusBarThickness,
                                StatusItemWidth);
            break;
        case Edge::Right:
            status.rect = QRect(std::min(cursor->x(), available.right()) - StatusBarThickness + 1,
                                y, StatusBarThickness, StatusItemWidth);
            break;
        }
        return status;
    }
    const int x = screen.x() + qRound((screen.width() - StatusItemWidth) / 2.0);
    status.rect = QRect(x, screen.top() + StatusBarThickness, StatusItemWidth, StatusBarThickness);
    return status;
}

int arrowXFor(const QRect &status, int windowX)
{
    const int lowest = Inset + CornerRadius + ArrowWidth / 2;
    return std::clamp(centreX(status) - windowX, lowest, Width - lowest);
}

Placement place(const StatusRect &status, const QRect &available)
{
    Placement p;
    p.edge = status.edge;
    int x = centreX(status.rect) - Width / 2;
    int y = status.rect.top();
    QPoint slide(0, -ArrowHeight);
    switch (status.edge) {
    case Edge::Top:
        break;
    case Edge::Bottom:
        y = status.rect.bottom() + 1 - Height;
        slide = QPoint(0, ArrowHeight);
        break;
    case Edge::Left:
        x = status.rect.left();
        y = centreY(status.rect);
        slide = QPoint(-ArrowHeight, 0);
        break;
    case Edge::Right:
        x = status.rect.right() + 1 - Width;
        y = centreY(status.rect);
        slide = QPoint(ArrowHeight, 0);
        break;
    }
    const int rightLimit = available.right() + 1 - RightMargin;
    if (x + Width > rightLimit)
        x -= x + Width - rightLimit;
    x = std::max(x, available.left());
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - Height));
    p.frame = QRect(x, y, Width, Height);
    // The panel keeps its size (its form would reflow at every step) and slides out of the bar.
    p.start = p.frame.translated(slide);
    // Beside a side bar the arrow stays on top, at the end next to the icon.
    p.arrowX = arrowXFor(status.rect, x);
    return p;
}

Placement placeTopRight(const QRect &available)
{
    Placement p;
    p.frame = QRect(available.right() + 1 - RightMargin - Width, available.top(), Width, Height);
    p.start = p.frame;
    p.arrowX = Width / 2;
    p.arrow = false;
    return p;
}

int openDuration(Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    return held == Qt::ShiftModifier || held == (Qt::ShiftModifier | Qt::AltModifier) ? SlowOpenMs
                                                                                      : OpenMs;
}

bool logsRectangles(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == (Qt::ShiftModifier | Qt::AltModifier);
}

QString rectText(const QRect &rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QString logMessage(const QRect &status, const QRect &screen, const QRect &frame)
{
    return QStringLiteral("Icon is at %1\n\tMenu is on screen %2\n\tWill be animated to %3")
        .arg(rectText(status), rectText(screen), rectText(frame));
}

} // namespace PanelGeometry
