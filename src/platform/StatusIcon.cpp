#include "StatusIcon.h"

#include "StatusIconImages.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>
#include <QTimer>

StatusIcon::StatusIcon(QObject *parent) : QObject(parent)
{
    createWhenTrayAppears();
}

StatusIcon::~StatusIcon() = default;

void StatusIcon::createWhenTrayAppears()
{
    if (tray)
        return;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // A tray host may start after us (a panel restarting, a late session).
        if (!watching) {
            watching = true;
            auto *timer = new QTimer(this);
            timer->setInterval(5000);
            connect(timer, &QTimer::timeout, this, [this, timer] {
                if (QSystemTrayIcon::isSystemTrayAvailable()) {
                    timer->stop();
                    timer->deleteLater();
                    createWhenTrayAppears();
                }
            });
            timer->start();
        }
        return;
    }
    tray = new QSystemTrayIcon(this);
    tray->setToolTip(QStringLiteral("Lumrik"));
    if (menu)
        tray->setContextMenu(menu);
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        // A double click also arrives as a click first; only the click toggles.
        if (r != QSystemTrayIcon::Trigger)
            return;
        clickPosition = QCursor::pos();
        clickModifiers = QGuiApplication::queryKeyboardModifiers();
        emit activated();
    });
    refresh();
    tray->show();
}

bool StatusIcon::panelIsDark()
{
    // Panels usually follow the desktop's colour scheme; a dark window colour means a dark panel.
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

void StatusIcon::refresh()
{
    if (!tray)
        return;
    const QString name = panelIsDark() && !alternateName.isEmpty() ? alternateName : imageName;
    if (StatusIconImages::isKnown(name))
        tray->setIcon(StatusIconImages::icon(name));
}

void StatusIcon::setImage(const QString &name)
{
    imageName = name;
    refresh();
}

void StatusIcon::setAlternateImage(const QString &name)
{
    alternateName = name;
    refresh();
}

bool StatusIcon::isShown() const
{
    return tray && tray->isVisible();
}

void StatusIcon::setContextMenu(QMenu *contextMenu)
{
    menu = contextMenu;
    if (tray)
        tray->setContextMenu(contextMenu);
}

QRect StatusIcon::geometry() const
{
    return tray ? tray->geometry() : QRect();
}

bool StatusIcon::isTrayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}
