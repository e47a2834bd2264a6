#pragma once

// Keys and clicks as the X server's own devices send them (XTEST): what a player's keyboard and
// mouse give a program, auto-repeat and input focus included, unlike events made inside Qt.

#include "XcbKit.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

// Keysyms of the keys the tests use; each is the first symbol of its key on any US-like keymap.
constexpr xcb_keysym_t KeyAlt = 0xffe9;
constexpr xcb_keysym_t KeyControl = 0xffe3;
constexpr xcb_keysym_t KeyEscape = 0xff1b;

// Returns once the server has handled every request sent before.
inline void SyncWith(xcb_connection_t* AConnection) {
    std::free(xcb_get_input_focus_reply(AConnection, xcb_get_input_focus(AConnection), nullptr));
}

// The key that sends this keysym unshifted; 0 where the keymap has none.
inline xcb_keycode_t KeyCodeOf(xcb_connection_t* AConnection, xcb_keysym_t AKey) {
    const xcb_setup_t* setup = xcb_get_setup(AConnection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const TReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        AConnection,
        xcb_get_keyboard_mapping(AConnection, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr));
    if (!mapping)
        return 0;
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping.get());
    for (int code = 0; code < count; ++code) {
        if (symbols[code * mapping->keysyms_per_keycode] == AKey)
            return static_cast<xcb_keycode_t>(setup->min_keycode + code);
    }
    return 0;
}

// One key going down (XCB_KEY_PRESS) or up (XCB_KEY_RELEASE).
inline void FakeKey(xcb_connection_t* AConnection, std::uint8_t AType, xcb_keycode_t ACode) {
    xcb_test_fake_input(AConnection, AType, ACode, XCB_CURRENT_TIME, Root(AConnection), 0, 0, 0);
}

// Presses the keys together, holds them down while AWhileDown runs, and lets them go in the
// reverse order. A player's finger stays down until the program has answered; a Wayland
// compositor lets a menu take its grab only with the serial of an input still held.
inline void FakeHeldChord(xcb_connection_t* AConnection, const std::vector<xcb_keycode_t>& ACodes,
                          const std::function<void()>& AWhileDown) {
    for (const xcb_keycode_t code : ACodes)
        FakeKey(AConnection, XCB_KEY_PRESS, code);
    SyncWith(AConnection);
    AWhileDown();
    for (auto code = ACodes.rbegin(); code != ACodes.rend(); ++code)
        FakeKey(AConnection, XCB_KEY_RELEASE, *code);
    SyncWith(AConnection);
}

// Presses the keys together and lets them go in the reverse order, at once.
inline void FakeChord(xcb_connection_t* AConnection, const std::vector<xcb_keycode_t>& ACodes) {
    FakeHeldChord(AConnection, ACodes, [] {});
}

// Moves the pointer to a point of the screen.
inline void FakeMotion(xcb_connection_t* AConnection, std::int16_t AX, std::int16_t AY) {
    xcb_test_fake_input(AConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(AConnection), AX,
                        AY, 0);
    SyncWith(AConnection);
}

// Presses the left button where the pointer is, holds it down while AWhileDown runs, and lets it
// go.
inline void FakeClick(xcb_connection_t* AConnection, const std::function<void()>& AWhileDown) {
    xcb_test_fake_input(AConnection, XCB_BUTTON_PRESS, XCB_BUTTON_INDEX_1, XCB_CURRENT_TIME,
                        Root(AConnection), 0, 0, 0);
    SyncWith(AConnection);
    AWhileDown();
    xcb_test_fake_input(AConnection, XCB_BUTTON_RELEASE, XCB_BUTTON_INDEX_1, XCB_CURRENT_TIME,
                        Root(AConnection), 0, 0, 0);
    SyncWith(AConnection);
}
