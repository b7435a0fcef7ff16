#pragma once

#include "PanelGeometry.h"
#include "PushComposer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class BackgroundView;
class DragZoneDelegate;
class DragZoneView;
class PanelWindow;
class QuickSendPanelDelegate;
class QAbstractAnimation;
class QLabel;
class QMenu;
class QToolButton;
class QuickSendForm;

// The tray panel's window: opening it under the icon and closing it with their animations,
// the signed-in form or the signed-out view, and the cog menu.
class QuickSendPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasActivePanel READ hasActivePanel WRITE setHasActivePanel NOTIFY
                   hasActivePanelChanged)
public:
    QuickSendPanel(QuickSendPanelDelegate *delegate, PushComposer::Services services,
                   QObject *parent = nullptr);
    ~QuickSendPanel() override;

    bool hasActivePanel() const { return active; }
    void setHasActivePanel(bool flag);
    // The application's toggle, so that the icon follows.
    void togglePanel();

    void setPushAPI(OrvendelAPI *api);
    // Drops anywhere on the panel go here (the application's routing of shared content).
    void setDropDelegate(DragZoneDelegate *delegate);

    PanelGeometry::StatusRect statusRectForWindow() const;
    void openPanel();
    void closePanel();

    void setSigned(bool flag);
    void userSignin();
    void userSignout();

    void showCogMenu();
    void openMainWindow();
    void openAboutWindow();
    void openSettingsWindow();
    void quitApp();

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

private:
    void loadWindow();
    void focusLost();
    void closing();
    void resized();
    void escapePressed();

    QuickSendPanelDelegate *delegate;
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
