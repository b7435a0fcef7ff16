#pragma once

#include "SimHttpRequest.h"

#include <QString>

// Reads the access token from a request's "Authorization" header. The service's clients send
// "Basic " + Base64(token) with no colon; curl's `-u TOKEN:` form (Base64 of "TOKEN:") is
// taken too. Returns an empty text when there is no usable token.
class SimAuth
{
public:
    static QString tokenFromRequest(const SimHttpRequest &request);
};
