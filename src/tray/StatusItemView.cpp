/*
 * Stands between a StatusIcon, which may be null, and the code that sets its images and asks where
 * it is. A click travels from the icon's activated signal to mouseDown and on to the action. The
 * activation methods answer only once mouseDown has noted a click.
 */
#include "StatusItemView.h"

#include "StatusIcon.h"

StatusItemView::StatusItemView(StatusIcon *statusItem, QObject *parent)
    : QObject(parent), item(statusItem)
{
    if (item)
        connect(item, &StatusIcon::activated, this, &StatusItemView::mouseDown);
}

void StatusItemView::setImage(const QString &name)
{
    // A repeated name stops here, so the icon is not given the same image twice.
    if (name == imageName)
        return;
    imageName = name;
    if (item)
        item->setImage(name);
}

void StatusItemView::setAlternateImage(const QString &name)
{
    if (name == alternateName)
        return;
    alternateName = name;
    if (item)
        item->setAlternateImage(name);
}

void StatusItemView::setHighlighted(bool flag)
{
    // Tray hosts draw their own pressed state; the flag is what the panel and tests follow.
    highlighted = flag;
}

void StatusItemView::mouseDown()
{
    // Noted before the action runs, because the action may ask for activationPoint.
    clicked = true;
    if (onClick)
        onClick();
}

bool StatusItemView::isShown() const
{
    return item && item->isShown();
}

QRect StatusItemView::globalRect() const
{
    return item ? item->geometry() : QRect();
}

std::optional<QPoint> StatusItemView::activationPoint() const
{
    if (!item || !clicked)
        return std::nullopt;
    return item->activationPosition();
}

Qt::KeyboardModifiers StatusItemView::activationModifiers() const
{
    return item && clicked ? item->activationModifiers() : Qt::NoModifier;
}
