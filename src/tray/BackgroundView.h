#pragma once

#include <QPainterPath>
#include <QWidget>

// The panel's background: a rounded body with an arrow pointing at the tray icon, filled
// almost opaque and outlined outside the body only. The arrow sits on top for a panel under
// a top bar and at the bottom, pointing down, for a panel above a bottom bar.
class BackgroundView : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundView(QWidget *parent = nullptr);

    qint64 arrowX() const { return tipX; }
    void setArrowX(qint64 x);
    bool arrowAtBottom() const { return bottom; }
    void setArrowAtBottom(bool atBottom);
    bool hasArrow() const { return arrow; }
    void setHasArrow(bool shown);

    // The outline within bounds; without an arrow the body keeps the same size.
    static QPainterPath outline(const QRectF &bounds, qreal arrowX, bool arrowAtBottom,
                                bool withArrow = true);
    // The margins that keep contents inside the body, clear of the arrow.
    QMargins bodyMargins() const;

signals:
    void bodyMarginsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 tipX = 0;
    bool bottom = false;
    bool arrow = true;
};
