#pragma once

#include "SimHttpRequest.h"
#include "SimHttpResponse.h"

#include <functional>

// Turns one complete request into its reply; called on the main thread.
using SimHttpHandler = std::function<SimHttpResponse(const SimHttpRequest &)>;
