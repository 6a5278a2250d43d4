#include "windowmanager.h"

#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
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

namespace {

// Asks the window manager to move or resize the window as a user does it:
// once the window is where the program last put it (the window manager
// has done all the program asked). `given` says which of x, y, width and
// height `values` holds (bits 8 to 11 of _NET_MOVERESIZE_WINDOW), taken
// with static gravity (the client area's corner). True once `done` holds.
bool MoveResizeAsTheUser(QWidget* window, std::uint32_t given, const std::array<std::uint32_t, 4>& values,
    const std::function<bool()>& done)
{
    OtherClient client;
    if (!client.Usable())
        return false;
    const xcb_atom_t moveResize = client.Atom("_NET_MOVERESIZE_WINDOW");
    if (moveResize == XCB_ATOM_NONE
        || !QTest::qWaitFor([&] { return client.OnServer(window) == window->geometry().topLeft(); }, 10000))
        return false;
    client.Ask(window, moveResize,
        { XCB_GRAVITY_STATIC | given | (FromTheUser << 12), values[0], values[1], values[2], values[3] });
    // The connection stays until the window manager has done it.
    return QTest::qWaitFor(done, 10000);
}

} // namespace

bool MoveAsTheUser(QWidget* window, const QPoint& to)
{
    return MoveResizeAsTheUser(window, (1u << 8) | (1u << 9), { std::uint32_t(to.x()), std::uint32_t(to.y()), 0, 0 },
        [&] { return window->geometry().topLeft() == to; });
}

bool ResizeAsTheUser(QWidget* window, const QSize& to)
{
    return MoveResizeAsTheUser(window, (1u << 10) | (1u << 11),
        { 0, 0, std::uint32_t(to.width()), std::uint32_t(to.height()) }, [&] { return window->size() == to; });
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
