#pragma once

class EventHub;
class LocalStore;
class OrvendelAPI;

// What the event handler needs of the application object.
class EventHandlerHost
{
public:
    virtual ~EventHandlerHost() = default;
    // The signed-in account's API client; null before the first sign-in.
    virtual OrvendelAPI *pushAPI() const = 0;
    virtual bool signedOut() const = 0;
    virtual LocalStore *store() const = 0;
    virtual EventHub *hub() const = 0;
    // Shows whether the stream is open.
    virtual void setConnected(bool connected) = 0;
};
