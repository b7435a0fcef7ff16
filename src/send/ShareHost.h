#pragma once

class PanelController;

// The application as shared content sees it: the sign-in state and the panel.
class ShareHost
{
public:
    virtual ~ShareHost() = default;
    virtual bool signedOut() const = 0;
    virtual PanelController *panelController() = 0;
    virtual void togglePanel() = 0;
};
