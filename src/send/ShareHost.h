#pragma once

class QuickSendPanel;

// The application as shared content sees it: the sign-in state and the panel.
class ShareHost
{
public:
    virtual ~ShareHost() = default;
    virtual bool signedOut() const = 0;
    virtual QuickSendPanel *quickSendPanel() = 0;
    virtual void togglePanel() = 0;
};
