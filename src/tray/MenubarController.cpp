#include "MenubarController.h"

#include "StatusIcon.h"
#include "StatusItemView.h"

MenubarController::MenubarController(QObject *parent)
    : QObject(parent), item(std::make_unique<StatusIcon>()),
      view(std::make_unique<StatusItemView>(item.get()))
{}

MenubarController::~MenubarController()
{
    view.reset();
}

bool MenubarController::hasActiveIcon() const
{
    return view->isHighlighted();
}

void MenubarController::setHasActiveIcon(bool flag)
{
    view->setHighlighted(flag);
}

void MenubarController::setImage(const QString &name)
{
    view->setImage(name);
}

void MenubarController::setAlternateImage(const QString &name)
{
    view->setAlternateImage(name);
}

void MenubarController::setContextMenu(QMenu *menu)
{
    item->setContextMenu(menu);
}
