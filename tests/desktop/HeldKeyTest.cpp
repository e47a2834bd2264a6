#include "Patience.h"
#include "WindowKit.h"
#include "XTestKit.h"
#include "uBoard.h"
#include "uGame.h"

#include <QComboBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// Keys held and let go as a player's hand does, from a thread of the test, while the window runs
// in this process on a real X server, whose own auto-repeat sends presses while a key is down.

namespace {

using namespace std::chrono_literals;

// A repeat every 33 ms, from a quarter of a second on: a hard drop of 50 ms a row has dozens
// queue up behind it.
const QStringList AutoRepeat{QStringLiteral("r"),    QStringLiteral("on"),  QStringLiteral("r"),
                             QStringLiteral("rate"), QStringLiteral("250"), QStringLiteral("30")};
// Between two presses of a key: Qt takes a key let go and pressed again in the same millisecond
// for an auto-repeat, and no hand is that fast.
constexpr auto Between = 50ms;

} // namespace

// A game begun with squares, which stack a dozen high before the game ends. Every landing that
// goes on draws the next shape, so the draws count the landings; a hard drop sleeps between its
// rows and the drop timer never does, so the sleeps count the hard drops.
class HeldKeyTest : public testing::Test {
protected:
    void SetUp() override {
        // Set while this process is connected: a bare X server resets as its last client leaves.
        ASSERT_EQ(QProcess::execute(QStringLiteral("xset"), AutoRepeat), 0);
        Form.SetRandom([this](int) {
            Falling = false;
            ++Landings;
            return static_cast<int>(tsSquare);
        });
        Form.SetSleep([this](int AMilliseconds) {
            if (!Falling) {
                Falling = true;
                ++Drops;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
        });
        ASSERT_TRUE(ShowActive(Form));
        Form.findChild<QComboBox*>(QStringLiteral("cmbPieces"))->setCurrentIndex(tsSquare);
        Form.acBeginGameExecute();
    }

    void TearDown() override {
        QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("rate")});
    }

    // Runs the window while the hand plays, until the hand is done and the game has stopped:
    // paused, as the hand ends with P, or over.
    void Play(const std::function<void(TXKeyboard&)>& AHand) {
        std::atomic<bool> done = false;
        std::thread hand([&] {
            TXKeyboard keyboard;
            EXPECT_TRUE(keyboard.Connected());
            AHand(keyboard);
            done = true;
        });
        QTimer& timer = *Form.findChild<QTimer*>(QStringLiteral("dropPieceTimer"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return done && !timer.isActive(); }, LongLimitMs()));
        hand.join();
        EXPECT_TRUE(Form.Board().State() == bsPlaying) << "the game went on";
    }

    TfrmStakor Form;
    std::atomic<int> Landings = 0;
    std::atomic<int> Drops = 0;
    bool Falling = false;
};

TEST_F(HeldKeyTest, HeldGDropsPieceAfterPieceAndStopsWithTheKey) {
    int landedWhileHeld = 0;
    Play([&](TXKeyboard& AKeyboard) {
        AKeyboard.Down(KeyG);
        // Over a second: the first drop alone takes that long.
        EXPECT_TRUE(PollUntil([this] { return Drops >= 2; })) << "pieces dropped one after another";
        landedWhileHeld = Landings;
        AKeyboard.Up(KeyG);
        AKeyboard.Tap(KeyP);
    });
    EXPECT_LE(Landings - landedWhileHeld, 1)
        << "after the key came up, at most the drop in progress finished, and P acted";
}

TEST_F(HeldKeyTest, EveryPressDropsOnePieceAlsoBehindADrop) {
    for (const int presses : {1, 2}) {
        SCOPED_TRACE(testing::Message() << presses << " presses");
        Form.acBeginGameExecute();
        Landings = 0;
        Play([presses](TXKeyboard& AKeyboard) {
            for (int i = 0; i < presses; ++i) {
                AKeyboard.Tap(KeyG);
                std::this_thread::sleep_for(Between);
            }
            AKeyboard.Tap(KeyP);
        });
        EXPECT_EQ(Landings, presses);
    }
}

// Each piece starts where the first one did.
TEST_F(HeldKeyTest, HeldFMovesThePieceSeveralColumnsAfterADrop) {
    const std::int32_t column = Form.Board().Token().Cells()[0].X;
    Play([this](TXKeyboard& AKeyboard) {
        AKeyboard.Tap(KeyG);
        EXPECT_TRUE(PollUntil([this] { return Landings == 1; }));
        AKeyboard.Down(KeyF);
        std::this_thread::sleep_for(1s);
        AKeyboard.Up(KeyF);
        AKeyboard.Tap(KeyP);
    });
    EXPECT_GE(column - Form.Board().Token().Cells()[0].X, 3);
}
