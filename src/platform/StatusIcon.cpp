#include "StatusIcon.h"

#include "StatusIconImages.h"
#include "XEmbedTrayWatcher.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QSystemTrayIcon>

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
        watchForTray();
        return;
    }
    // Once shown, the icon follows the tray host by itself.
    delete watcher;
    watcher = nullptr;
    delete xembedWatcher;
    xembedWatcher = nullptr;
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

void StatusIcon::watchForTray()
{
    // A tray host may start after us (a panel restarting, a late session). Rather than poll,
    // wait for the StatusNotifier watcher to take its name on the session bus, or for an
    // XEmbed tray to announce itself on the X11 root window.
    if (!watcher) {
        watcher = new QDBusServiceWatcher(QStringLiteral("org.kde.StatusNotifierWatcher"),
                                          QDBusConnection::sessionBus(),
                                          QDBusServiceWatcher::WatchForRegistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
                &StatusIcon::createWhenTrayAppears, Qt::QueuedConnection);
    }
    if (!xembedWatcher) {
        xembedWatcher = new XEmbedTrayWatcher(this);
        connect(xembedWatcher, &XEmbedTrayWatcher::trayAnnounced, this,
                &StatusIcon::createWhenTrayAppears);
    }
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

#include "moc_StatusIcon.cpp"
