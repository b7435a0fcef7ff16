#pragma once

#include "DragZoneView.h"
#include "PanelGeometry.h"
#include "PushComposer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class BackgroundView;
class DragZoneView;
class PanelWindow;
class TrayIconView;
class QAbstractAnimation;
class QLabel;
class QMenu;
class QToolButton;
class QuickSendForm;

// The tray panel's window: opening it under the icon and closing it with their animations,
// the signed-in form or the signed-out view, and the cog menu, whose choices it announces.
class QuickSendPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasActivePanel READ hasActivePanel WRITE setHasActivePanel NOTIFY
                   hasActivePanelChanged)
public:
    // The panel hangs from `icon`; without one (or while it is not shown) it opens as a window.
    // It starts signed in.
    explicit QuickSendPanel(PushComposer::Services services, TrayIconView *icon = nullptr,
                            QObject *parent = nullptr);
    ~QuickSendPanel() override;

    bool hasActivePanel() const { return active; }
    void setHasActivePanel(bool flag);
    void togglePanel();

    void setPushAPI(OrvendelAPI *api);
    // Drops anywhere on the panel go here (the application's routing of shared content).
    void setDropHandlers(QObject *context, DragZoneView::Handlers handlers);

    PanelGeometry::StatusRect statusRectForWindow() const;
    void openPanel();
    void closePanel();

    void setSigned(bool flag);
    void userSignin();
    void userSignout();

    void showCogMenu();

    // Whether the panel closed by losing the focus a moment ago: the click on the icon that
    // took the focus must not open it again.
    bool justLostFocus() const;

    PanelWindow *window() const { return panel.get(); }
    BackgroundView *backgroundView() const { return background; }
    QuickSendForm *form() const { return quickSend; }
    QWidget *signedView() const;
    QWidget *unsignedView() const { return unsigned_; }
    QMenu *cogMenu() const { return cog.get(); }
    QToolButton *cogButton() const { return cogTool; }
    DragZoneView *dropZone() const { return drops; }
    const PanelGeometry::Placement &placement() const { return lastPlacement; }
    int lastOpenDuration() const { return openMs; }

signals:
    void hasActivePanelChanged(bool hasActivePanel);
    // The cog menu's choices and the signed-out view's sign-in button (the main window).
    void mainWindowRequested();
    void aboutWindowRequested();
    void settingsWindowRequested();
    void quitRequested();

private:
    void loadWindow();
    void focusLost();
    void closing();
    void resized();
    void escapePressed();

    QPointer<TrayIconView> icon;
    std::unique_ptr<PanelWindow> panel;
    std::unique_ptr<QMenu> cog;
    BackgroundView *background = nullptr;
    DragZoneView *drops = nullptr;
    QuickSendForm *quickSend = nullptr;
    QWidget *unsigned_ = nullptr;
    QToolButton *cogTool = nullptr;
    QLabel *heading = nullptr;
    PushComposer::Services services;
    bool active = false;
    PanelGeometry::StatusRect status;
    PanelGeometry::Placement lastPlacement;
    int openMs = 0;
    QPointer<QAbstractAnimation> animation;
    QTimer hideTimer;
    QElapsedTimer focusLostTimer;
};
