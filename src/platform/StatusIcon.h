#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QDBusServiceWatcher;
class QMenu;
class QSystemTrayIcon;
class XEmbedTrayWatcher;

// The tray icon showing the connection state. It keeps the image names it was given; the
// tray shows the dark image, or the light alternate when the panel is dark. Without a tray
// nothing is shown, and the icon appears once a tray host starts.
class StatusIcon : public QObject
{
    Q_OBJECT
public:
    explicit StatusIcon(QObject *parent = nullptr);
    ~StatusIcon() override;

    void setImage(const QString &name);
    void setAlternateImage(const QString &name);
    const QString &image() const { return imageName; }
    const QString &alternateImage() const { return alternateName; }
    bool isShown() const;
    // Whether a tray host is there to show an icon now.
    static bool isTrayAvailable();

    // The menu of the icon; owned by the caller.
    void setContextMenu(QMenu *menu);

    // Where the icon is on screen; empty where the tray does not say (StatusNotifierItem).
    QRect geometry() const;
    // The cursor and the keyboard modifiers when the icon was last clicked.
    QPoint activationPosition() const { return clickPosition; }
    Qt::KeyboardModifiers activationModifiers() const { return clickModifiers; }

signals:
    // A left click on the icon.
    void activated();

private:
    void createWhenTrayAppears();
    void watchForTray();
    void refresh();
    static bool panelIsDark();

    QString imageName;
    QString alternateName;
    QPointer<QMenu> menu;
    QSystemTrayIcon *tray = nullptr;
    // While no tray is there: a StatusNotifier host on D-Bus, an XEmbed tray on X11.
    QDBusServiceWatcher *watcher = nullptr;
    XEmbedTrayWatcher *xembedWatcher = nullptr;
    QPoint clickPosition;
    Qt::KeyboardModifiers clickModifiers;
};
