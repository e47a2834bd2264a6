#pragma once

// Keys and clicks as the X server's own devices send them (XTEST): what a player's keyboard and
// mouse give a program, auto-repeat and input focus included, unlike events made inside Qt.

#include "XcbKit.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Keysyms of the keys the tests use; each is the first symbol of its key on any US-like keymap.
constexpr xcb_keysym_t KeyAlt = 0xffe9;
constexpr xcb_keysym_t KeyControl = 0xffe3;
constexpr xcb_keysym_t KeyEscape = 0xff1b;
// The game's letters and those of its menus, unshifted.
constexpr xcb_keysym_t KeyA = 'a';
constexpr xcb_keysym_t KeyB = 'b';
constexpr xcb_keysym_t KeyF = 'f';
constexpr xcb_keysym_t KeyG = 'g';
constexpr xcb_keysym_t KeyH = 'h';
constexpr xcb_keysym_t KeyP = 'p';
constexpr xcb_keysym_t KeyQ = 'q';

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

// A player's hand on the keyboard: a client of its own, so that it may press and hold keys from a
// thread of its own while the window's event loop runs. Each call returns once the server has
// handled it. ADisplay: the X server's display name; DISPLAY's unless given.
class TXKeyboard {
public:
    explicit TXKeyboard(const char* ADisplay = nullptr)
        : FConnection(xcb_connect(ADisplay, nullptr)) {}

    bool Connected() const { return xcb_connection_has_error(FConnection.get()) == 0; }
    void Down(xcb_keysym_t AKey) { Fake(XCB_KEY_PRESS, AKey); }
    void Up(xcb_keysym_t AKey) { Fake(XCB_KEY_RELEASE, AKey); }
    void Tap(xcb_keysym_t AKey) {
        Down(AKey);
        Up(AKey);
    }

private:
    void Fake(std::uint8_t AType, xcb_keysym_t AKey) {
        FakeKey(FConnection.get(), AType, KeyCodeOf(FConnection.get(), AKey));
        SyncWith(FConnection.get());
    }

    TConnection FConnection;
};

// Presses the keys together and lets them go in the reverse order, at once.
inline void FakeChord(xcb_connection_t* AConnection, const std::vector<xcb_keycode_t>& ACodes) {
    for (const xcb_keycode_t code : ACodes)
        FakeKey(AConnection, XCB_KEY_PRESS, code);
    for (auto code = ACodes.rbegin(); code != ACodes.rend(); ++code)
        FakeKey(AConnection, XCB_KEY_RELEASE, *code);
    SyncWith(AConnection);
}

// Moves the pointer to a point of the screen.
inline void FakeMotion(xcb_connection_t* AConnection, std::int16_t AX, std::int16_t AY) {
    xcb_test_fake_input(AConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, Root(AConnection), AX,
                        AY, 0);
    SyncWith(AConnection);
}

// The left button going down (XCB_BUTTON_PRESS) or up (XCB_BUTTON_RELEASE) where the pointer is.
inline void FakeButton(xcb_connection_t* AConnection, std::uint8_t AType) {
    xcb_test_fake_input(AConnection, AType, XCB_BUTTON_INDEX_1, XCB_CURRENT_TIME, Root(AConnection),
                        0, 0, 0);
    SyncWith(AConnection);
}
