#pragma once

#include <QString>

class SimAccount;
class SimRouter;

// The authorization page at "/authorize": GET shows which client asks for access with approve
// and deny buttons; the form's POST redirects to lumrik://oauth with a new access token of the
// account in the fragment, or with "error=access_denied" in the query; the client's "state"
// comes back beside either. An unknown client, a
// redirect address other than lumrik://oauth or a response type other than "token" gets an
// error page and no redirect.
class SimAuthorizePage
{
public:
    static void install(SimRouter *router, SimAccount *account, const QString &clientId);
};
