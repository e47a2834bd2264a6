// Key to pixel, measured from outside: a key press made through the X server (XTEST) to the
// first damage the window reports (DAMAGE), for windows found by their titles. The windows take
// turns, a round of presses each, so that a change of load weighs on all of them alike.
//   stakor_key_to_pixel PRESSES ROUND TITLE...
// Prints one line per window: its title, then the milliseconds of every press.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr xcb_keysym_t KeyF = 0x66;
constexpr xcb_keysym_t KeyH = 0x68;
// Between presses, as between a player's keys: the window has drawn and gone idle.
constexpr auto Pause = 10ms;
// After the focus moves, the windows repaint for their new active state.
constexpr auto Settle = 300ms;
constexpr auto Timeout = 10s;

[[noreturn]] void Fail(const std::string& AMessage) {
    std::fprintf(stderr, "stakor_key_to_pixel: %s\n", AMessage.c_str());
    std::exit(1);
}

// xcb hands out its replies from malloc.
struct TFree {
    void operator()(void* APointer) const { std::free(APointer); }
};

template <typename T> std::unique_ptr<T, TFree> Owned(T* AReply) {
    return std::unique_ptr<T, TFree>(AReply);
}

class TDisplay {
public:
    TDisplay() {
        FConnection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(FConnection))
            Fail("cannot open the display");
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(FConnection, &xcb_damage_id);
        const xcb_query_extension_reply_t* test = xcb_get_extension_data(FConnection, &xcb_test_id);
        if (!damage || !damage->present || !test || !test->present)
            Fail("the X server lacks DAMAGE or XTEST");
        FDamageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // A client must say which version it speaks before the extension answers it.
        Owned(xcb_damage_query_version_reply(FConnection,
                                             xcb_damage_query_version(FConnection, 1, 1), nullptr));
    }
    ~TDisplay() { xcb_disconnect(FConnection); }
    TDisplay(const TDisplay&) = delete;
    TDisplay& operator=(const TDisplay&) = delete;

    xcb_keycode_t KeyCode(xcb_keysym_t ASymbol) const {
        const xcb_setup_t* setup = xcb_get_setup(FConnection);
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        auto reply = Owned(xcb_get_keyboard_mapping_reply(
            FConnection, xcb_get_keyboard_mapping(FConnection, setup->min_keycode, count),
            nullptr));
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply.get());
        for (int code = 0; code < count; ++code)
            if (symbols[code * reply->keysyms_per_keycode] == ASymbol)
                return static_cast<xcb_keycode_t>(setup->min_keycode + code);
        Fail("no key for a keysym");
    }

    // The mapped top-level window with this title; the programs may still be starting.
    xcb_window_t WaitForWindow(const std::string& ATitle) const {
        const TClock::time_point deadline = TClock::now() + 20s;
        while (TClock::now() < deadline) {
            if (const std::optional<xcb_window_t> window = FindWindow(ATitle))
                return *window;
            std::this_thread::sleep_for(50ms);
        }
        Fail("no window titled " + ATitle);
    }

    xcb_damage_damage_t WatchDamage(xcb_window_t AWindow) {
        const xcb_damage_damage_t damage = xcb_generate_id(FConnection);
        xcb_damage_create(FConnection, damage, AWindow, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        return damage;
    }

    void Focus(xcb_window_t AWindow) {
        xcb_set_input_focus(FConnection, XCB_INPUT_FOCUS_POINTER_ROOT, AWindow, XCB_CURRENT_TIME);
        xcb_flush(FConnection);
    }

    // Empties the damage and the queue: the next notify comes from the next drawing.
    void Forget(xcb_damage_damage_t ADamage) {
        xcb_damage_subtract(FConnection, ADamage, XCB_NONE, XCB_NONE);
        Owned(xcb_get_input_focus_reply(FConnection, xcb_get_input_focus(FConnection), nullptr));
        while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection))
            std::free(event);
    }

    void Key(std::uint8_t AType, xcb_keycode_t ACode) {
        xcb_test_fake_input(FConnection, AType, ACode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(FConnection);
    }

    // Waits for the window's damage; false when none came in time.
    bool WaitForDamage(xcb_window_t AWindow) {
        const TClock::time_point deadline = TClock::now() + Timeout;
        pollfd input{xcb_get_file_descriptor(FConnection), POLLIN, 0};
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(FConnection)) {
                const bool ours =
                    (event->response_type & 0x7F) == FDamageEvent &&
                    reinterpret_cast<xcb_damage_notify_event_t*>(event)->drawable == AWindow;
                std::free(event);
                if (ours)
                    return true;
            }
            if (xcb_connection_has_error(FConnection))
                Fail("the display went away");
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now());
            if (left <= 0ms)
                return false;
            poll(&input, 1, static_cast<int>(left.count()) + 1);
        }
    }

private:
    std::optional<xcb_window_t> FindWindow(const std::string& ATitle) const {
        auto tree =
            Owned(xcb_query_tree_reply(FConnection, xcb_query_tree(FConnection, FRoot), nullptr));
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            auto attributes = Owned(xcb_get_window_attributes_reply(
                FConnection, xcb_get_window_attributes(FConnection, children[i]), nullptr));
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
                continue;
            auto name = Owned(xcb_get_property_reply(
                FConnection,
                xcb_get_property(FConnection, 0, children[i], XCB_ATOM_WM_NAME,
                                 XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                nullptr));
            if (!name)
                continue;
            const std::string title(
                static_cast<const char*>(xcb_get_property_value(name.get())),
                static_cast<std::size_t>(xcb_get_property_value_length(name.get())));
            if (title == ATitle)
                return children[i];
        }
        return std::nullopt;
    }

    xcb_connection_t* FConnection = nullptr;
    xcb_window_t FRoot = 0;
    std::uint8_t FDamageEvent = 0;
};

struct TTarget {
    std::string Title;
    xcb_window_t Window;
    xcb_damage_damage_t Damage;
    std::vector<double> Milliseconds;
    int Presses = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4)
        Fail("usage: stakor_key_to_pixel PRESSES ROUND TITLE...");
    const int presses = std::atoi(argv[1]);
    const int round = std::atoi(argv[2]);
    TDisplay display;
    const xcb_keycode_t keys[] = {display.KeyCode(KeyF), display.KeyCode(KeyH)};
    std::vector<TTarget> targets;
    for (int i = 3; i < argc; ++i) {
        const xcb_window_t window = display.WaitForWindow(argv[i]);
        targets.push_back({argv[i], window, display.WatchDamage(window), {}});
    }
    for (int done = 0; done < presses; done += round) {
        for (TTarget& target : targets) {
            display.Focus(target.Window);
            std::this_thread::sleep_for(Settle);
            for (int press = 0; press < round && done + press < presses; ++press) {
                display.Forget(target.Damage);
                // F, H, F, H: the piece goes back and forth, so every press changes pixels.
                const xcb_keycode_t key = keys[target.Presses++ % 2];
                const TClock::time_point start = TClock::now();
                display.Key(XCB_KEY_PRESS, key);
                if (!display.WaitForDamage(target.Window))
                    Fail("no damage after a key press in " + target.Title);
                target.Milliseconds.push_back(
                    std::chrono::duration<double, std::milli>(TClock::now() - start).count());
                display.Key(XCB_KEY_RELEASE, key);
                std::this_thread::sleep_for(Pause);
            }
        }
    }
    for (const TTarget& target : targets) {
        std::printf("%s", target.Title.c_str());
        for (const double milliseconds : target.Milliseconds)
            std::printf("\t%.4f", milliseconds);
        std::printf("\n");
    }
    return 0;
}
