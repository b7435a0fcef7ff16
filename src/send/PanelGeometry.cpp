#include "PanelGeometry.h"

#include <QtMath>
#include <algorithm>

namespace PanelGeometry {

namespace {

// The bar nearest to the point: top or bottom of the screen.
Edge nearestEdge(const QPoint &point, const QRect &screen)
{
    return point.y() - screen.top() <= screen.bottom() - point.y() ? Edge::Top : Edge::Bottom;
}

int centreX(const QRect &rect)
{
    return qRound(rect.x() + rect.width() / 2.0);
}

} // namespace

StatusRect statusRectForWindow(const QRect &iconGeometry, const std::optional<QPoint> &cursor,
                               const QRect &screen, const QRect &available)
{
    StatusRect status;
    if (!iconGeometry.isEmpty()) {
        status.edge = nearestEdge(iconGeometry.center(), screen);
        const int shift = status.edge == Edge::Top ? iconGeometry.height() : -iconGeometry.height();
        status.rect = iconGeometry.translated(0, shift);
        return status;
    }
    if (cursor) {
        // The cursor lies on the icon inside the bar: the panel meets the bar's inner edge.
        status.edge = nearestEdge(*cursor, screen);
        const int x = cursor->x() - StatusItemWidth / 2;
        if (status.edge == Edge::Top) {
            const int top = std::max(cursor->y(), available.top());
            status.rect = QRect(x, top, StatusItemWidth, StatusBarThickness);
        } else {
            const int bottom = std::min(cursor->y(), available.bottom());
            status.rect =
                QRect(x, bottom - StatusBarThickness + 1, StatusItemWidth, StatusBarThickness);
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
    int y = status.edge == Edge::Top ? status.rect.top() : status.rect.bottom() + 1 - Height;
    const int rightLimit = available.right() + 1 - RightMargin;
    if (x + Width > rightLimit)
        x -= x + Width - rightLimit;
    x = std::max(x, available.left());
    y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - Height));
    p.frame = QRect(x, y, Width, Height);
    // The panel keeps its size (its form would reflow at every step) and slides out of the bar.
    p.start = p.frame.translated(0, status.edge == Edge::Top ? -ArrowHeight : ArrowHeight);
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
