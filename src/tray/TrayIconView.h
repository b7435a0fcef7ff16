#pragma once

#include "StatusIcon.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

// The tray icon's side of the panel: its images, its highlight (the panel is open), where it
// is and what a click on it does. Tray icons take no drops here: drops go to the panel.
class TrayIconView : public QObject
{
    Q_OBJECT
public:
    // statusItem (not owned) may be null: no icon, the panel opens as an ordinary window.
    explicit TrayIconView(StatusIcon *statusItem, QObject *parent = nullptr);

    StatusIcon *statusItem() const { return item; }
    void setImage(const QString &name);
    void setAlternateImage(const QString &name);
    QString image() const { return imageName; }
    QString alternateImage() const { return alternateName; }
    bool isHighlighted() const { return highlighted; }
    void setHighlighted(bool flag);

    // The operation of a click (the application's togglePanel).
    void setAction(std::function<void()> action) { onClick = std::move(action); }
    void mouseDown();

    // Whether an icon is shown in a tray now.
    virtual bool isShown() const;
    // The icon on screen; empty when the tray does not tell.
    virtual QRect globalRect() const;
    // The cursor at the last click, when there was one.
    virtual std::optional<QPoint> activationPoint() const;
    virtual Qt::KeyboardModifiers activationModifiers() const;

private:
    QPointer<StatusIcon> item;
    QString imageName;
    QString alternateName;
    bool highlighted = false;
    bool clicked = false;
    std::function<void()> onClick;
};
