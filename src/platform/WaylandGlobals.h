#pragma once

#include <QStringList>

namespace WaylandGlobals {

// The interfaces the compositor named by WAYLAND_DISPLAY offers, asked on a connection of our
// own that is closed again; empty when none answers within `timeoutMs` or Lumrik was built
// without the Wayland client library.
QStringList offered(int timeoutMs = 1000);

} // namespace WaylandGlobals
