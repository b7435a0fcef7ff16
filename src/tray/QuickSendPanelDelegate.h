#pragma once

class QuickSendPanel;
class TrayIconView;

// What the panel asks of the application: the icon to hang from, the sign-in state, and the
// windows its cog menu opens.
class QuickSendPanelDelegate
{
public:
    virtual ~QuickSendPanelDelegate() = default;
    // Null when there is no icon to place the panel against.
    virtual TrayIconView *iconViewForPanel(QuickSendPanel *controller) = 0;
    virtual bool signedOut() const = 0;
    virtual void togglePanel() = 0;
    virtual void openMainWindow() = 0;
    virtual void openAboutWindow() = 0;
    // The settings window, created once and set up again each time.
    virtual void openSettingsWindow() = 0;
    virtual void quitApp() = 0;
};
