#pragma once

#include "OrvendelAPI.h"

#include <QPointer>

// The signed-in account as the running application keeps it: its API client (null before the
// first sign-in) and whether the user is signed out. The application owns the one instance and
// hands it to what needs either.
class SessionState
{
public:
    OrvendelAPI *api() const { return client; }
    // Not owned.
    void setApi(OrvendelAPI *api) { client = api; }
    bool signedOut() const { return isSignedOut; }
    void setSignedOut(bool value) { isSignedOut = value; }

private:
    QPointer<OrvendelAPI> client;
    bool isSignedOut = true;
};
