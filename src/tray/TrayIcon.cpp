/*
 * Owns the status icon and the view over it, sending image and highlight calls to the view and the
 * menu straight to the icon.
 */
#include "TrayIcon.h"

#include "StatusIcon.h"
#include "TrayIconView.h"

TrayIcon::TrayIcon(QObject *parent)
    : QObject(parent), item(std::make_unique<StatusIcon>()),
      view(std::make_unique<TrayIconView>(item.get()))
{}

TrayIcon::~TrayIcon()
{
    // The view holds a pointer to the icon, so it is destroyed while the icon still exists.
    view.reset();
}

bool TrayIcon::hasActiveIcon() const
{
    return view->isHighlighted();
}

void TrayIcon::setHasActiveIcon(bool flag)
{
    view->setHighlighted(flag);
}

void TrayIcon::setImage(const QString &name)
{
    view->setImage(name);
}

void TrayIcon::setAlternateImage(const QString &name)
{
    view->setAlternateImage(name);
}

void TrayIcon::setContextMenu(QMenu *menu)
{
    item->setContextMenu(menu);
}

#include "moc_TrayIcon.cpp"
