/*
 * Keeps the tray icon's image names, highlight and click state, and passes images on to a
 * StatusIcon when there is one. The icon's activated signal leads through mouseDown to the action
 * set by the owner. Without an icon the setters still remember their values, and the queries
 * report not shown, an empty rectangle and no click.
 */
#include "TrayIconView.h"

#include "StatusIcon.h"

TrayIconView::TrayIconView(StatusIcon *statusItem, QObject *parent)
    : QObject(parent), item(statusItem)
{
    if (item)
        connect(item, &StatusIcon::activated, this, &TrayIconView::mouseDown);
}

void TrayIconView::setImage(const QString &name)
{
    if (name == imageName)
        return;
    imageName = name;
    if (item)
        item->setImage(name);
}

void TrayIconView::setAlternateImage(const QString &name)
{
    if (name == alternateName)
        return;
    alternateName = name;
    if (item)
        item->setAlternateImage(name);
}

void TrayIconView::setHighlighted(bool flag)
{
    // Tray hosts draw their own pressed state; the flag is what the panel and tests follow.
    highlighted = flag;
}

void TrayIconView::mouseDown()
{
    clicked = true;
    if (onClick)
        onClick();
}

// The icon is held by a QPointer, so this also turns false once the icon has been destroyed.
bool TrayIconView::isShown() const
{
    return item && item->isShown();
}

QRect TrayIconView::globalRect() const
{
    return item ? item->geometry() : QRect();
}

std::optional<QPoint> TrayIconView::activationPoint() const
{
    // Before the first click there is no position to report, and the caller gets nullopt instead
    // of a made-up point.
    if (!item || !clicked)
        return std::nullopt;
    return item->activationPosition();
}

Qt::KeyboardModifiers TrayIconView::activationModifiers() const
{
    return item && clicked ? item->activationModifiers() : Qt::NoModifier;
}

#include "moc_TrayIconView.cpp"
