#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>
#include <optional>

// Where the tray panel goes, as pure functions of the icon, the cursor and the screen, in
// logical pixels with y growing downwards.
namespace PanelGeometry {

constexpr int Width = 276;
constexpr int Height = 295;
constexpr int RightMargin = 8;
constexpr int StatusItemWidth = 24;
constexpr int StatusBarThickness = 24;
constexpr int ArrowWidth = 12;
constexpr int ArrowHeight = 8;
constexpr int CornerRadius = 6;
constexpr int Inset = 1;

constexpr int OpenMs = 150;
constexpr int SlowOpenMs = 1500;
constexpr int FadeMs = 100;
constexpr int HideAfterMs = 200;

// The side of the screen the icon's bar lies on: the panel hangs below a top bar with the
// arrow on top and stands above a bottom bar with the arrow at the bottom. Beside a left or
// right bar it opens next to the icon, its top level with the icon's centre, and keeps the
// arrow on top at the end nearest the icon.
enum class Edge { Top, Bottom, Left, Right };

struct StatusRect {
    QRect rect; // the area just outside the icon, on the screen's side of it
    Edge edge = Edge::Top;
};

struct Placement {
    QRect start; // where the open animation begins, a little towards the icon
    QRect frame; // where it ends
    int arrowX = 0;
    Edge edge = Edge::Top;
    bool arrow = true;
};

// The icon's geometry when it is not empty, else the cursor read when the icon was activated,
// else a rectangle one bar below the middle of the screen's top. The bar is the side of the
// screen outside the available area where the icon lies, else the nearest side.
StatusRect statusRectForWindow(const QRect &iconGeometry, const std::optional<QPoint> &cursor,
                               const QRect &screen, const QRect &available);

// The panel under (or above, or beside) the status rectangle, kept 8 points inside the right
// edge and inside the available area, with the arrow at the icon's centre clear of the
// corners.
Placement place(const StatusRect &status, const QRect &available);

// Where the window system places windows itself (Wayland): top right, no arrow.
Placement placeTopRight(const QRect &available);

// Where the arrow's tip goes for a window at windowX: under the status rectangle's centre.
int arrowXFor(const QRect &status, int windowX);

// 1.5 s with exactly Shift (or Shift and Alt) held, else 0.15 s.
int openDuration(Qt::KeyboardModifiers modifiers);
// Shift and Alt exactly: the three rectangles go to the log.
bool logsRectangles(Qt::KeyboardModifiers modifiers);
QString logMessage(const QRect &status, const QRect &screen, const QRect &frame);
// "{{x, y}, {w, h}}"
QString rectText(const QRect &rect);

} // namespace PanelGeometry
