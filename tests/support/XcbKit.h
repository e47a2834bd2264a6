#pragma once

// What the tests ask the X server themselves, through a connection of theirs or Qt's, beside the
// game's own xcb helpers: connections of their own, and the windows a process shows.

#include "uXcb.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

struct TDisconnect {
    void operator()(xcb_connection_t* AConnection) const { xcb_disconnect(AConnection); }
};
// A connection of the test's own to an X server.
using TConnection = std::unique_ptr<xcb_connection_t, TDisconnect>;

// Mapped and shown, and placed by the window manager where there is one: not a menu or a tip.
inline bool Viewable(xcb_connection_t* AConnection, xcb_window_t AWindow) {
    const TReply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        AConnection, xcb_get_window_attributes(AConnection, AWindow), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE && reply->override_redirect == 0;
}

inline std::vector<xcb_window_t> Children(xcb_connection_t* AConnection, xcb_window_t AWindow) {
    const TReply<xcb_query_tree_reply_t> reply(
        xcb_query_tree_reply(AConnection, xcb_query_tree(AConnection, AWindow), nullptr));
    if (!reply)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(reply.get());
    return {children, children + xcb_query_tree_children_length(reply.get())};
}

// The process that says it shows the window (_NET_WM_PID); 0 where it does not say.
inline std::uint32_t PidOf(xcb_connection_t* AConnection, xcb_window_t AWindow) {
    const std::vector<std::uint32_t> pid =
        Property(AConnection, AWindow, Atom(AConnection, "_NET_WM_PID"), XCB_ATOM_CARDINAL);
    return pid.size() == 1 ? pid[0] : 0;
}

inline bool Titled(xcb_connection_t* AConnection, xcb_window_t AWindow) {
    const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        AConnection,
        xcb_get_property(AConnection, 0, AWindow, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr));
    return reply && xcb_get_property_value_length(reply.get()) > 0;
}

// The titled window the process shows, framed by a window manager or not, nearest the root;
// none until it is on screen.
inline xcb_window_t ShownWindowOf(xcb_connection_t* AConnection, std::int64_t APid) {
    std::deque<xcb_window_t> windows{Root(AConnection)};
    while (!windows.empty()) {
        const xcb_window_t window = windows.front();
        windows.pop_front();
        if (Viewable(AConnection, window) && PidOf(AConnection, window) == APid &&
            Titled(AConnection, window))
            return window;
        for (const xcb_window_t child : Children(AConnection, window))
            windows.push_back(child);
    }
    return XCB_WINDOW_NONE;
}
