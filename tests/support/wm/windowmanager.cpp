#include "windowmanager.h"

#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace framed {

namespace {

// A connection of its own to the X server, as another program has.
class OtherClient {
public:
    OtherClient() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    }
    ~OtherClient() { xcb_disconnect(m_connection); }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;

    bool Usable() const { return m_screen != nullptr; }

    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(m_connection,
            xcb_intern_atom(m_connection, 0, std::uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
        std::free(reply);
        return atom;
    }

    // Where the window's client area is on the screen, as the server has it.
    QPoint OnServer(const QWidget* window)
    {
        xcb_translate_coordinates_reply_t* where = xcb_translate_coordinates_reply(m_connection,
            xcb_translate_coordinates(m_connection, xcb_window_t(window->winId()), m_screen->root, 0, 0), nullptr);
        const QPoint at = where ? QPoint(where->dst_x, where->dst_y) : QPoint(-1, -1);
        std::free(where);
        return at;
    }

    // A request to the window manager about the window (EWMH: a client
    // message to the root window).
    void Ask(const QWidget* window, xcb_atom_t type, std::initializer_list<std::uint32_t> data)
    {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = xcb_window_t(window->winId());
        message.type = type;
        int i = 0;
        for (std::uint32_t value : data)
            message.data.data32[i++] = value;
        xcb_send_event(m_connection, 0, m_screen->root,
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_screen_t* m_screen = nullptr;
};

// The request comes from the user, through a pager or the frame.
constexpr std::uint32_t FromTheUser = 2;

} // namespace

bool MoveAsTheUser(QWidget* window, const QPoint& to)
{
    OtherClient client;
    if (!client.Usable())
        return false;
    const xcb_atom_t moveResize = client.Atom("_NET_MOVERESIZE_WINDOW");
    // As a user does it: once the window is where the program last put it
    // (the window manager has done all the program asked).
    if (moveResize == XCB_ATOM_NONE
        || !QTest::qWaitFor([&] { return client.OnServer(window) == window->geometry().topLeft(); }, 10000))
        return false;
    // Static gravity (the client area's corner), x and y given.
    client.Ask(window, moveResize,
        { XCB_GRAVITY_STATIC | (1u << 8) | (1u << 9) | (FromTheUser << 12), std::uint32_t(to.x()),
            std::uint32_t(to.y()) });
    // The connection stays until the window manager has done it.
    return QTest::qWaitFor([&] { return window->geometry().topLeft() == to; }, 10000);
}

bool MaximiseAsTheUser(QWidget* window, bool maximised)
{
    OtherClient client;
    if (!client.Usable())
        return false;
    const xcb_atom_t state = client.Atom("_NET_WM_STATE");
    const xcb_atom_t vertical = client.Atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t horizontal = client.Atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    if (state == XCB_ATOM_NONE || vertical == XCB_ATOM_NONE || horizontal == XCB_ATOM_NONE)
        return false;
    // _NET_WM_STATE_ADD is 1, _NET_WM_STATE_REMOVE 0.
    client.Ask(window, state, { maximised ? 1u : 0u, vertical, horizontal, FromTheUser });
    return QTest::qWaitFor([&] { return window->isMaximized() == maximised; }, 10000);
}

} // namespace framed
