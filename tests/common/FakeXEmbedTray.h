#pragma once

#include <QByteArray>
#include <cstdlib>
#include <xcb/xcb.h>

// An XEmbed tray on its own X connection, as a panel would be: it takes the screen's tray
// selection and announces it with a MANAGER message to the root window. It docks nothing;
// an icon only needs a tray to be there. Link PkgConfig::XCB.
class FakeXEmbedTray
{
public:
    FakeXEmbedTray() : connection(xcb_connect(nullptr, &screenNumber)) {}
    ~FakeXEmbedTray() { xcb_disconnect(connection); }
    FakeXEmbedTray(const FakeXEmbedTray &) = delete;
    FakeXEmbedTray &operator=(const FakeXEmbedTray &) = delete;

    bool start()
    {
        if (xcb_connection_has_error(connection))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        const xcb_window_t root = screens.data->root;
        const xcb_window_t window = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screens.data->root_visual, 0, nullptr);
        const quint32 selection = atom("_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber));
        xcb_set_selection_owner(connection, window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = root;
        event.type = atom("MANAGER");
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = selection;
        event.data.data32[2] = window;
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(connection);
        return true;
    }

private:
    quint32 atom(const QByteArray &name)
    {
        auto *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, quint16(name.size()), name.constData()),
            nullptr);
        const quint32 value = reply ? reply->atom : 0;
        std::free(reply);
        return value;
    }

    int screenNumber = 0;
    xcb_connection_t *connection;
};
