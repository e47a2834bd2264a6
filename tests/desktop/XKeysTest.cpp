#include "Patience.h"
#include "XTestKit.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// The built game on a real X server, with or without a window manager, driven by keys that the
// X server itself sends (XTEST) while the pointer is away from the window: no click ever makes
// the window active.

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

// Longer than the slowest drop interval: a picture that holds this long shows no falling piece.
constexpr auto StillFor = 1500ms;
// A falling piece changes the picture at every row; a menu that closes, once or twice.
constexpr int FallingChanges = 5;

// The test's own client of the X server the game runs on.
class TXServer {
public:
    TXServer()
        : FConnection(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(FConnection.get()) == 0)
            FRoot = ::Root(FConnection.get());
    }

    bool Connected() const { return FRoot != XCB_WINDOW_NONE; }
    xcb_window_t Root() const { return FRoot; }

    void MovePointerAway() {
        xcb_warp_pointer(FConnection.get(), XCB_WINDOW_NONE, FRoot, 0, 0, 0, 0, 0, 0);
        SyncWith(FConnection.get());
    }

    // Whether the pointer lies inside the window.
    bool PointerOver(xcb_window_t AWindow) {
        const TReply<xcb_query_pointer_reply_t> pointer(xcb_query_pointer_reply(
            FConnection.get(), xcb_query_pointer(FConnection.get(), AWindow), nullptr));
        const std::optional<xcb_rectangle_t> area = Area(AWindow);
        return pointer && area && pointer->win_x >= 0 && pointer->win_y >= 0 &&
               pointer->win_x < area->width && pointer->win_y < area->height;
    }

    // The game's main window.
    xcb_window_t WindowOf(std::int64_t APid) { return ShownWindowOf(FConnection.get(), APid); }

    // Whether the X input focus is on the window or inside it.
    bool HasFocus(xcb_window_t AWindow) {
        const TReply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(
            FConnection.get(), xcb_get_input_focus(FConnection.get()), nullptr));
        for (xcb_window_t window = focus ? focus->focus : xcb_window_t{XCB_WINDOW_NONE};
             window != XCB_WINDOW_NONE && window != FRoot; window = Parent(window)) {
            if (window == AWindow)
                return true;
        }
        return false;
    }

    // Presses the keys together and lets them go in the reverse order.
    void Press(const std::vector<xcb_keysym_t>& AKeys) {
        std::vector<xcb_keycode_t> codes;
        for (const xcb_keysym_t key : AKeys) {
            codes.push_back(KeyCodeOf(FConnection.get(), key));
            if (codes.back() == 0)
                ADD_FAILURE() << "no key for keysym " << key;
        }
        FakeChord(FConnection.get(), codes);
    }

    // What the window shows, as the X server has it.
    std::vector<std::uint8_t> Picture(xcb_window_t AWindow) {
        const std::optional<xcb_rectangle_t> area = Area(AWindow);
        if (!area)
            return {};
        const TReply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(FConnection.get(),
                                xcb_get_image(FConnection.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, AWindow,
                                              0, 0, area->width, area->height, ~0U),
                                nullptr));
        if (!image)
            return {};
        const std::uint8_t* data = xcb_get_image_data(image.get());
        return {data, data + xcb_get_image_data_length(image.get())};
    }

private:
    std::optional<xcb_rectangle_t> Area(xcb_window_t AWindow) {
        const TReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(
            FConnection.get(), xcb_get_geometry(FConnection.get(), AWindow), nullptr));
        if (!geometry)
            return std::nullopt;
        return xcb_rectangle_t{geometry->x, geometry->y, geometry->width, geometry->height};
    }

    xcb_window_t Parent(xcb_window_t AWindow) {
        const TReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(
            FConnection.get(), xcb_query_tree(FConnection.get(), AWindow), nullptr));
        return tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
    }

    TConnection FConnection;
    xcb_window_t FRoot = XCB_WINDOW_NONE;
};

} // namespace

// The game started with the pointer in a corner of the screen, away from where it centres its
// window, and its main window found once it is on screen.
class XKeysTest : public testing::Test {
protected:
    XKeysTest() { Game.setProcessChannelMode(QProcess::ForwardedChannels); }

    void SetUp() override {
        ASSERT_TRUE(X.Connected()) << "an X server at DISPLAY";
        X.MovePointerAway();
        Game.start(QStringLiteral(STAKOR_PROGRAM), Arguments);
        ASSERT_TRUE(Game.waitForStarted(LongLimitMs()));
        ASSERT_TRUE(PollUntil([this] { return (Window = X.WindowOf(Game.processId())) != 0; }))
            << "the main window appeared";
        ASSERT_FALSE(X.PointerOver(Window));
    }

    void TearDown() override {
        if (Game.state() != QProcess::NotRunning) {
            Game.kill();
            Game.waitForFinished(LongLimitMs());
        }
    }

    // Waits until the picture has held still for a while, and returns it.
    std::vector<std::uint8_t> StillPicture() {
        std::vector<std::uint8_t> picture = X.Picture(Window);
        TClock::time_point since = TClock::now();
        const bool still = PollUntil([&] {
            std::vector<std::uint8_t> now = X.Picture(Window);
            if (now != picture) {
                picture = std::move(now);
                since = TClock::now();
            }
            return TClock::now() - since >= StillFor;
        });
        EXPECT_TRUE(still) << "the picture held still";
        return picture;
    }

    // Waits for the picture to change a few times over, more than a menu closing makes it.
    bool KeepsChanging() {
        std::vector<std::uint8_t> picture = X.Picture(Window);
        int changes = 0;
        return PollUntil([&] {
            std::vector<std::uint8_t> now = X.Picture(Window);
            if (now != picture) {
                picture = std::move(now);
                ++changes;
            }
            return changes >= FallingChanges;
        });
    }

    bool PictureBecomes(const std::function<bool(const std::vector<std::uint8_t>&)>& ATest) {
        return PollUntil([&] { return ATest(X.Picture(Window)); });
    }

    bool Quits() {
        return Game.waitForFinished(LongLimitMs()) && Game.exitStatus() == QProcess::NormalExit;
    }

    // One connection for every test: a bare X server resets whenever its last client leaves.
    static inline TXServer X;
    QStringList Arguments{QStringLiteral("-platform"), QStringLiteral("xcb")};
    QProcess Game;
    xcb_window_t Window = XCB_WINDOW_NONE;
};

// Without a window manager nothing else would give the window the keyboard: no click comes.
TEST_F(XKeysTest, TheKeyboardIsTheGamesFromItsFirstShow) {
    ASSERT_TRUE(PollUntil([this] { return X.HasFocus(Window); }))
        << "the X input focus went to the game's window";

    const std::vector<std::uint8_t> stopped = StillPicture();
    X.Press({KeyAlt, KeyG});
    X.Press({KeyB});
    ASSERT_TRUE(KeepsChanging()) << "Alt+G, B began a game: the piece falls";

    X.Press({KeyP});
    const std::vector<std::uint8_t> paused = StillPicture();
    X.Press({KeyF});
    ASSERT_TRUE(PictureBecomes([&](const auto& APicture) { return APicture != paused; }))
        << "F moved the piece";
    X.Press({KeyH});
    EXPECT_TRUE(PictureBecomes([&](const auto& APicture) { return APicture == paused; }))
        << "H moved it back";
    EXPECT_NE(stopped, paused) << "the piece fell before P paused the game";
    EXPECT_TRUE(X.HasFocus(Window));
}

struct TQuitCase {
    const char* Name;
    std::vector<std::vector<xcb_keysym_t>> Before;
};

void PrintTo(const TQuitCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Name;
}

class XQuitTest : public XKeysTest, public testing::WithParamInterface<TQuitCase> {};

// A lit menu title must not make Ctrl+Q wait for another key.
TEST_P(XQuitTest, CtrlQEndsTheGameAtOnce) {
    ASSERT_TRUE(PollUntil([this] { return X.HasFocus(Window); }));
    for (const std::vector<xcb_keysym_t>& keys : GetParam().Before)
        X.Press(keys);
    X.Press({KeyControl, KeyQ});
    ASSERT_TRUE(Quits()) << "the game ended";
    EXPECT_EQ(Game.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(, XQuitTest,
                         testing::Values(TQuitCase{"Playing", {}}, TQuitCase{"LoneAlt", {{KeyAlt}}},
                                         TQuitCase{"GameEsc", {{KeyAlt, KeyG}, {KeyEscape}}}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

struct TStreamsCase {
    const char* Name;
    std::vector<int> Closed;
};

void PrintTo(const TStreamsCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Name;
}

// The built game started with standard streams closed, and without a runtime folder, as under su
// or sudo. Qt warns as it starts, on standard error where that is open: of a style it lacks, and
// before Qt 6.8 of the runtime folder.
class XStreamsTest : public XKeysTest, public testing::WithParamInterface<TStreamsCase> {
protected:
    void SetUp() override {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        Game.setProcessEnvironment(environment);
        Game.setProcessChannelMode(QProcess::SeparateChannels);
        Arguments << QStringLiteral("-style") << QStringLiteral("nonesuch");
        Game.setChildProcessModifier([closed = GetParam().Closed] {
            for (const int stream : closed)
                close(stream);
        });
        XKeysTest::SetUp();
    }

    bool Closed(int AStream) const {
        const std::vector<int>& closed = GetParam().Closed;
        return std::find(closed.begin(), closed.end(), AStream) != closed.end();
    }

    // What the game's descriptor AStream is open on.
    std::string OpenOn(int AStream) const {
        return QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(Game.processId()).arg(AStream))
            .symLinkTarget()
            .toStdString();
    }
};

// Nothing the window system opens takes a closed stream's number, so nothing meant for the
// stream, such as Qt's warning, goes into the connection to the X server instead.
TEST_P(XStreamsTest, TheGameStartsPlaysAndEnds) {
    for (const int stream : GetParam().Closed) {
        EXPECT_EQ(OpenOn(stream), "/dev/null") << "descriptor " << stream;
    }
    ASSERT_TRUE(PollUntil([this] { return X.HasFocus(Window); }));
    X.Press({KeyAlt, KeyG});
    X.Press({KeyB});
    EXPECT_TRUE(KeepsChanging()) << "Alt+G, B began a game: the piece falls";
    X.Press({KeyControl, KeyQ});
    ASSERT_TRUE(Quits()) << "the game ended";
    EXPECT_EQ(Game.exitCode(), 0);
    if (Closed(STDERR_FILENO)) {
        EXPECT_EQ(Game.readAllStandardOutput().toStdString(), "") << "a warning went elsewhere";
    } else {
        EXPECT_NE(Game.readAllStandardError().toStdString(), "") << "Qt's warning";
    }
}

INSTANTIATE_TEST_SUITE_P(
    , XStreamsTest,
    testing::Values(TStreamsCase{"InputClosed", {STDIN_FILENO}},
                    TStreamsCase{"OutputClosed", {STDOUT_FILENO}},
                    TStreamsCase{"ErrorClosed", {STDERR_FILENO}},
                    TStreamsCase{"AllClosed", {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });
