#pragma once

#include "EventHandlerHost.h"

// A signed-in host for the stream's event handler, over the test's own API, store and hub.
class StreamHost : public EventHandlerHost
{
public:
    OrvendelAPI *pushAPI() const override { return api; }
    bool signedOut() const override { return false; }
    LocalStore *store() const override { return localStore; }
    EventHub *hub() const override { return eventHub; }
    void setConnected(bool) override {}
    OrvendelAPI *api = nullptr;
    LocalStore *localStore = nullptr;
    EventHub *eventHub = nullptr;
};
