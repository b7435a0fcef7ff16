#include "WaylandGlobals.h"

#ifdef LUMRIK_HAVE_WAYLAND_CLIENT
#include <QDeadlineTimer>
#include <poll.h>
#include <wayland-client.h>
#endif

namespace WaylandGlobals {

#ifdef LUMRIK_HAVE_WAYLAND_CLIENT

namespace {

const wl_registry_listener registryListener = {
    [](void *names, wl_registry *, uint32_t, const char *interface, uint32_t) {
        static_cast<QStringList *>(names)->append(QString::fromUtf8(interface));
    },
    [](void *, wl_registry *, uint32_t) {},
};

const wl_callback_listener doneListener = {
    [](void *done, wl_callback *, uint32_t) { *static_cast<bool *>(done) = true; },
};

// Reads events until the sync callback has come or the deadline passed. A hung compositor
// must not hang the start-up, so this waits on the socket itself instead of a roundtrip.
bool dispatchUntil(wl_display *display, const bool &done, QDeadlineTimer deadline)
{
    while (!done) {
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        wl_display_flush(display);
        pollfd fd{wl_display_get_fd(display), POLLIN, 0};
        if (poll(&fd, 1, int(deadline.remainingTime())) <= 0) {
            wl_display_cancel_read(display);
            return false;
        }
        if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
            return false;
    }
    return true;
}

} // namespace

QStringList offered(int timeoutMs)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return {};
    QStringList names;
    bool done = false;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &names);
    wl_callback *sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &doneListener, &done);
    if (!dispatchUntil(display, done, QDeadlineTimer(timeoutMs)))
        names.clear();
    wl_callback_destroy(sync);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return names;
}

#else

QStringList offered(int)
{
    return {};
}

#endif

} // namespace WaylandGlobals
