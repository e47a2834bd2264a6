#pragma once

// What X11 code asks the X server through xcb: replies that free themselves, atoms, roots and
// window properties.

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

struct TFreeReply {
    void operator()(void* AReply) const { std::free(AReply); }
};
// A reply of the X server, which the caller frees.
template <typename T> using TReply = std::unique_ptr<T, TFreeReply>;

inline xcb_atom_t Atom(xcb_connection_t* AConnection, const char* AName) {
    const TReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        AConnection,
        xcb_intern_atom(AConnection, 0, static_cast<std::uint16_t>(std::strlen(AName)), AName),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The root window of the connection's first screen.
inline xcb_window_t Root(xcb_connection_t* AConnection) {
    return xcb_setup_roots_iterator(xcb_get_setup(AConnection)).data->root;
}

// The root window of the screen that AWindow is on.
inline xcb_window_t Root(xcb_connection_t* AConnection, xcb_window_t AWindow) {
    const TReply<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(AConnection, xcb_get_geometry(AConnection, AWindow), nullptr));
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A property of 32-bit values; empty when the window does not have it.
inline std::vector<std::uint32_t> Property(xcb_connection_t* AConnection, xcb_window_t AWindow,
                                           xcb_atom_t AName, xcb_atom_t AType) {
    const TReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        AConnection, xcb_get_property(AConnection, 0, AWindow, AName, AType, 0, 1024), nullptr));
    if (!reply || reply->type != AType || reply->format != 32)
        return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + reply->value_len};
}
