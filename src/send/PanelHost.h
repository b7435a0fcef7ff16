#pragma once

// The panel window around the quick-send form: whether it is open and the application's
// toggle-panel operation.
class PanelHost
{
public:
    virtual ~PanelHost() = default;
    virtual bool hasActivePanel() const = 0;
    virtual void togglePanel() = 0;
};
