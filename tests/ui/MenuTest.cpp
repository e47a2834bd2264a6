#include "GameFixture.h"

#include "uAbout.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers = Qt::NoModifier;
};

std::string Describe(const std::vector<TKey>& AKeys) {
    std::string text;
    for (const TKey& key : AKeys)
        text += (text.empty() ? "" : ", ") +
                QKeySequence(key.Key | key.Modifiers).toString().toStdString();
    return text;
}

const TKey AltG{Qt::Key_G, Qt::AltModifier};
const TKey AltH{Qt::Key_H, Qt::AltModifier};
// Alt pressed and released on its own puts the menu bar in its keyboard mode.
const TKey LoneAlt{Qt::Key_Alt, Qt::AltModifier};
const TKey Down{Qt::Key_Down};
const TKey Right{Qt::Key_Right};
const TKey Return{Qt::Key_Return};
const TKey Esc{Qt::Key_Escape};

using TCounts = std::map<std::string, int>;

} // namespace

// The main window shown and active with a game running, and the About window it opens.
class MenuTest : public GameFixture {
protected:
    void SetUp() override {
        Form.SetAboutForm(&About);
        for (const char* name : {"acBeginGame", "acStartStop", "acQuit", "About2"})
            Spies.emplace(name, std::make_unique<QSignalSpy>(Action(name), &QAction::triggered));
        ASSERT_TRUE(ShowActive(Form));
        BeginGame(tsSShape);
        ASSERT_TRUE(Timer()->isActive());
        // Low enough to turn either way.
        Form.dropPieceTimerTimer();
        Form.dropPieceTimerTimer();
        Fired();
    }

    static void Press(const TKey& AKey) { ::Press(AKey.Key, AKey.Modifiers); }
    static void Press(const std::vector<TKey>& AKeys) {
        for (const TKey& key : AKeys)
            Press(key);
    }

    static QWidget* OpenMenu() { return QApplication::activePopupWidget(); }
    bool MenuHasKeyboard() {
        return OpenMenu() != nullptr || Find<QMenuBar>("MainMenu1")->hasFocus();
    }

    // Esc walks back out of an open menu, then out of the menu bar.
    void CloseMenus() {
        for (int i = 0; i < 3 && MenuHasKeyboard(); ++i)
            Press(Esc);
    }

    // How often each menu command has run since the last call.
    TCounts Fired() {
        TCounts counts;
        for (const auto& [name, spy] : Spies) {
            if (!spy->isEmpty())
                counts[name] = static_cast<int>(spy->count());
            spy->clear();
        }
        return counts;
    }

    TfrmAbout About;
    std::map<std::string, std::unique_ptr<QSignalSpy>> Spies;
};

TEST_F(MenuTest, GameKeysDoNothingWhileAMenuHasTheKeyboard) {
    Timer()->setInterval(std::numeric_limits<int>::max());
    const std::vector<TKey> gameKeys{{Qt::Key_Z},
                                     {Qt::Key_X},
                                     {Qt::Key_F},
                                     {Qt::Key_H},
                                     {Qt::Key_G},
                                     {Qt::Key_P},
                                     {Qt::Key_Q, Qt::ControlModifier}};
    for (const TKey& opener : {AltG, AltH, LoneAlt}) {
        for (const TKey& key : gameKeys) {
            // P is the Game menu's own letter for Pause; a lit title lets Ctrl+Q quit.
            if ((opener.Key == Qt::Key_G && key.Key == Qt::Key_P) ||
                (opener.Key == Qt::Key_Alt && key.Modifiers == Qt::ControlModifier))
                continue;
            SCOPED_TRACE(Describe({opener, key}));
            Press(opener);
            ASSERT_TRUE(MenuHasKeyboard());
            const TToken::TCells start = Piece();
            Sleeps.clear();
            Press(key);
            EXPECT_EQ(Piece(), start);
            EXPECT_TRUE(Sleeps.empty()) << "no drop";
            EXPECT_TRUE(Timer()->isActive()) << "not paused";
            EXPECT_TRUE(Form.isVisible()) << "not quit";
            EXPECT_EQ(Fired(), TCounts{});
            EXPECT_TRUE(MenuHasKeyboard()) << "the menu kept the keyboard";
            CloseMenus();
        }
    }
}

TEST_F(MenuTest, DropTimerKeepsTickingBehindAnOpenMenu) {
    Press(AltG);
    ASSERT_NE(OpenMenu(), nullptr);
    const std::int32_t row = Piece()[0].Y;
    QSignalSpy ticks(Timer(), &QTimer::timeout);
    ASSERT_TRUE(ticks.wait(ShortLimitMs()));
    EXPECT_EQ(Piece()[0].Y, row + 1);
    EXPECT_NE(OpenMenu(), nullptr);
}

struct TMenuKeys {
    const char* Name;
    std::vector<TKey> Keys;
    // The command the keys choose; none for a menu left with Esc.
    const char* Runs;
};

void PrintTo(const TMenuKeys& ACase, std::ostream* AStream) {
    *AStream << Describe(ACase.Keys);
}

// Each row on a fresh window: the menu bar remembers its keyboard mode between menus.
class MenuKeysTest : public MenuTest, public testing::WithParamInterface<TMenuKeys> {};

TEST_P(MenuKeysTest, ChooseOnceAndCloseTheMenu) {
    const TMenuKeys& test = GetParam();
    Press(test.Keys);
    EXPECT_EQ(OpenMenu(), nullptr);
    TCounts runs;
    if (test.Runs != nullptr)
        runs[test.Runs] = 1;
    EXPECT_EQ(Fired(), runs);
}

INSTANTIATE_TEST_SUITE_P(
    , MenuKeysTest,
    testing::Values(
        TMenuKeys{"GameBeginGame", {AltG, {Qt::Key_B}}, "acBeginGame"},
        TMenuKeys{"GamePause", {AltG, {Qt::Key_P}}, "acStartStop"},
        TMenuKeys{"GameQuit", {AltG, {Qt::Key_Q}}, "acQuit"},
        TMenuKeys{"HelpAbout", {AltH, {Qt::Key_A}}, "About2"},
        TMenuKeys{"GameDownEnter", {AltG, Down, Return}, "acStartStop"},
        TMenuKeys{
            "GameRightKeypadEnter", {AltG, Right, {Qt::Key_Enter, Qt::KeypadModifier}}, "About2"},
        TMenuKeys{"BarGameBeginGame", {LoneAlt, {Qt::Key_G}, {Qt::Key_B}}, "acBeginGame"},
        TMenuKeys{"BarRightDownEnter", {LoneAlt, Right, Down, Return}, "About2"},
        TMenuKeys{"GameEsc", {AltG, Esc}, nullptr}, TMenuKeys{"HelpEsc", {AltH, Esc}, nullptr},
        TMenuKeys{"BarEsc", {LoneAlt, Esc}, nullptr}),
    [](const testing::TestParamInfo<TMenuKeys>& AInfo) { return std::string(AInfo.param.Name); });
