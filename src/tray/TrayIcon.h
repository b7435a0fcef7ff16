#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QMenu;
class StatusIcon;
class TrayIconView;

// The application's tray icon: its images by connection state, its highlight while the panel
// is open and its menu. The icon appears when a tray host does.
class TrayIcon : public QObject
{
    Q_OBJECT
public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    StatusIcon *statusItem() const { return item.get(); }
    TrayIconView *iconView() const { return view.get(); }
    bool hasActiveIcon() const;
    void setHasActiveIcon(bool flag);
    void setImage(const QString &name);
    void setAlternateImage(const QString &name);
    // Owned by the caller.
    void setContextMenu(QMenu *menu);

private:
    std::unique_ptr<StatusIcon> item;
    std::unique_ptr<TrayIconView> view;
};
