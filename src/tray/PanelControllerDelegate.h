#pragma once

class PanelController;
class StatusItemView;

// What the panel asks of the application: the icon to hang from, the sign-in state, and the
// windows its cog menu opens.
class PanelControllerDelegate
{
public:
    virtual ~PanelControllerDelegate() = default;
    // Null when there is no icon to place the panel against.
    virtual StatusItemView *statusItemViewForPanelController(PanelController *controller) = 0;
    virtual bool signedOut() const = 0;
    virtual void togglePanel() = 0;
    virtual void openMainWindow() = 0;
    virtual void openAboutWindow() = 0;
    // The settings window, created once and set up again each time.
    virtual void openSettingsWindow() = 0;
    virtual void quitApp() = 0;
};
