#include "XEmbedTrayWatcher.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

quint32 internAtom(xcb_connection_t *connection, const QByteArray &name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, quint16(name.size()), name.constData());
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const quint32 atom = reply ? reply->atom : quint32(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Client messages are sent to the root window with StructureNotify; Qt asks for it already,
// but the mask is per client and adding the bit keeps whatever Qt selected.
void hearRootStructure(xcb_connection_t *connection, xcb_window_t root)
{
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, root), nullptr);
    if (!attributes)
        return;
    const quint32 mask = attributes->your_event_mask;
    std::free(attributes);
    if (mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY)
        return;
    const quint32 values[] = {mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, values);
    xcb_flush(connection);
}

} // namespace

XEmbedTrayWatcher::XEmbedTrayWatcher(QObject *parent) : QObject(parent)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    managerAtom = internAtom(connection, QByteArrayLiteral("MANAGER"));
    int screen = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem;
         xcb_screen_next(&it), ++screen) {
        selections.append(
            internAtom(connection, "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen)));
        hearRootStructure(connection, it.data->root);
    }
    active = managerAtom != XCB_ATOM_NONE;
    if (active)
        qGuiApp->installNativeEventFilter(this);
}

XEmbedTrayWatcher::~XEmbedTrayWatcher()
{
    if (active && qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

bool XEmbedTrayWatcher::isTrayAnnouncement(const void *event, quint32 manager,
                                           const QList<quint32> &trays)
{
    const auto *generic = static_cast<const xcb_generic_event_t *>(event);
    if ((generic->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *message = static_cast<const xcb_client_message_event_t *>(event);
    // data32: timestamp, selection, owner window.
    return message->format == 32 && message->type == manager &&
           trays.contains(message->data.data32[1]);
}

bool XEmbedTrayWatcher::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType == "xcb_generic_event_t" && isTrayAnnouncement(message, managerAtom, selections))
        QMetaObject::invokeMethod(this, &XEmbedTrayWatcher::trayAnnounced, Qt::QueuedConnection);
    return false; // Qt's own tray tracking needs the message too
}

#include "moc_XEmbedTrayWatcher.cpp"
