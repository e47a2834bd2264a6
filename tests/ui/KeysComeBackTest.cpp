#include "GameFixture.h"

#include "uAbout.h"
#include "uKeyboardPolicy.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

// The keyboard is the game's only input: whatever the player does, the game's seven keys must act
// again once an open menu is closed and, at most, one Escape has left a lit menu title.

namespace {

struct TGameKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    const char* Action;
};

const TGameKey GameKeys[] = {
    {Qt::Key_P, Qt::NoModifier, "acStartStop"}, {Qt::Key_P, Qt::NoModifier, "acStartStop"},
    {Qt::Key_F, Qt::NoModifier, "acLeft"},      {Qt::Key_H, Qt::NoModifier, "acRigth"},
    {Qt::Key_Z, Qt::NoModifier, "acClockWise"}, {Qt::Key_X, Qt::NoModifier, "acCounterClock"},
    {Qt::Key_G, Qt::NoModifier, "acDown"},      {Qt::Key_Q, Qt::ControlModifier, "acQuit"},
};

// Where a case starts: a game running, paused or over, or the About window in front or closed.
enum TStart { stRunning, stPaused, stOver, stAboutOpen, stAboutClosed };

bool IsActive(QWidget& AWindow) {
    return QTest::qWaitFor([&AWindow] { return AWindow.isActiveWindow(); }, ShortLimitMs());
}

} // namespace

// Both windows shown, the main one active, with a game in the state the case asks for.
class KeysComeBackTest : public GameFixture {
protected:
    void SetUp() override {
        Form.SetAboutForm(&About);
        ASSERT_TRUE(ShowActive(Form));
        for (const TGameKey& key : GameKeys) {
            if (Spies.count(key.Action) == 0)
                Spies.emplace(key.Action, std::make_unique<QSignalSpy>(Action(key.Action),
                                                                       &QAction::triggered));
        }
    }

    QMenuBar* Bar() { return Find<QMenuBar>("MainMenu1"); }
    static QWidget* OpenMenu() { return QApplication::activePopupWidget(); }

    void Start(TStart AStart) {
        BeginGame(tsLong);
        Fallback = tsSquare;
        // Low enough to turn either way, far enough from the walls to move either way.
        for (int i = 0; i < 3; ++i)
            Form.dropPieceTimerTimer();
        switch (AStart) {
        case stPaused:
            Form.acStartStopExecute();
            break;
        case stOver:
            Fallback = tsLong;
            while (Form.Board().State() != bsGameOver)
                Form.acDownExecute();
            QTest::qWait(0);
            break;
        case stAboutOpen:
        case stAboutClosed:
            Action("About2")->trigger();
            ASSERT_TRUE(IsActive(About));
            if (AStart == stAboutClosed) {
                Press(Qt::Key_Escape);
                ASSERT_FALSE(About.isVisible());
                ASSERT_TRUE(IsActive(Form)) << "the keyboard came back with the main window";
            }
            break;
        case stRunning:
            break;
        }
        Fired();
    }

    // How often each game action has run since the last call.
    std::map<std::string, int> Fired() {
        std::map<std::string, int> counts;
        for (const auto& [name, spy] : Spies) {
            if (!spy->isEmpty())
                counts[name] = static_cast<int>(spy->count());
            spy->clear();
        }
        return counts;
    }

    // Each of the seven keys runs its action, and nothing else runs.
    void ExpectEveryKeyActs() {
        Fired();
        for (const TGameKey& key : GameKeys) {
            SCOPED_TRACE(QKeySequence(key.Key | key.Modifiers).toString().toStdString());
            ASSERT_EQ(OpenMenu(), nullptr);
            Press(key.Key, key.Modifiers);
            EXPECT_EQ(Fired(), (std::map<std::string, int>{{key.Action, 1}}));
        }
    }

    // With no menu open and no title lit, the active window's focus is on one of its controls
    // that can take it: never on the bar, never nowhere.
    void ExpectFocusHome() {
        QWidget* window = QApplication::activeWindow();
        ASSERT_NE(window, nullptr) << "a window of the game is active";
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "a control has the focus";
        EXPECT_NE(focus, Bar()) << "the bar holds the focus with no title lit";
        EXPECT_EQ(focus->window(), window) << focus->objectName().toStdString();
        EXPECT_TRUE(focus->isEnabled() && focus->isVisible() && focus->focusPolicy() != Qt::NoFocus)
            << focus->objectName().toStdString() << " can take the focus";
    }

    // While the bar has the keyboard it shows so, and no game key acts.
    void ExpectTitleLitAndKeysTaken() {
        EXPECT_EQ(QApplication::focusWidget(), Bar());
        ASSERT_NE(Bar()->activeAction(), nullptr) << "a lit title";
        for (const Qt::Key key : {Qt::Key_P, Qt::Key_F, Qt::Key_Z}) {
            Press(key);
            EXPECT_EQ(Fired(), (std::map<std::string, int>{}));
            EXPECT_EQ(OpenMenu(), nullptr);
        }
        EXPECT_NE(Bar()->activeAction(), nullptr) << "still lit";
    }

    std::map<std::string, std::unique_ptr<QSignalSpy>> Spies;

public:
    // The steps of a case reach both windows.
    using GameFixture::Form;
    TfrmAbout About;
};

namespace {

using TStep = std::function<void(KeysComeBackTest&)>;

TStep Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    return [AKey, AModifiers](KeysComeBackTest&) { Press(AKey, AModifiers); };
}

const TStep LoneAlt = Key(Qt::Key_Alt, Qt::AltModifier);
const TStep AltG = Key(Qt::Key_G, Qt::AltModifier);
const TStep AltH = Key(Qt::Key_H, Qt::AltModifier);
const TStep Esc = Key(Qt::Key_Escape);

// One of the game's two windows, by name.
QWidget& Window(KeysComeBackTest& ATest, const char* AName) {
    if (QLatin1String(AName) == QLatin1String("About"))
        return ATest.About;
    return ATest.Form;
}

// A click as the window system delivers it: on an item of the open menu, or on a control of
// one of the windows.
TStep Click(const char* AName, const char* AWindow = "Form") {
    return [AName, AWindow](KeysComeBackTest& ATest) {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* item : menu->actions()) {
                if (item->objectName() == QLatin1String(AName)) {
                    QTest::mouseClick(menu, Qt::LeftButton, {},
                                      menu->actionGeometry(item).center());
                    return;
                }
            }
        }
        auto* control = Window(ATest, AWindow).findChild<QWidget*>(QLatin1String(AName));
        ASSERT_NE(control, nullptr) << AName;
        const QPoint centre = control->rect().center();
        // An open menu holds the mouse: a click anywhere else reaches it, outside its area.
        if (QWidget* popup = QApplication::activePopupWidget())
            QTest::mouseClick(popup, Qt::LeftButton, {},
                              popup->mapFromGlobal(control->mapToGlobal(centre)));
        else
            QTest::mouseClick(control, Qt::LeftButton, {}, centre);
    };
}

// Waits for a window that a step opened or closed to take or leave the keyboard.
TStep Await(const char* AWindow) {
    return [AWindow](KeysComeBackTest& ATest) {
        ASSERT_TRUE(IsActive(Window(ATest, AWindow))) << AWindow << " became active";
    };
}

// Another program's window comes to the front, then the game's again.
void AwayAndBack(KeysComeBackTest& ATest) {
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(IsActive(other));
    ATest.Form.activateWindow();
    ASSERT_TRUE(IsActive(ATest.Form));
}

struct TSequence {
    const char* Name;
    std::vector<TStep> Steps;
    // The sequence leaves a menu title lit: the bar keeps the keys until one Escape.
    bool LeavesTitleLit = false;
};

const TSequence Sequences[] = {
    {"Nothing", {}},
    {"LoneAlt", {LoneAlt}, true},
    {"LoneAltEsc", {LoneAlt, Esc}},
    {"LoneAltTwice", {LoneAlt, LoneAlt}},
    {"GameEsc", {AltG, Esc}, true},
    {"GameEscEsc", {AltG, Esc, Esc}},
    {"HelpEscEsc", {AltH, Esc, Esc}},
    {"GameThenHelpEscEsc", {AltG, Key(Qt::Key_Right), Esc, Esc}},
    {"HelpEscGameBeginGame", {AltH, Esc, AltG, Key(Qt::Key_B)}},
    {"HelpEscGamePause", {AltH, Esc, AltG, Key(Qt::Key_P)}},
    {"HelpEscEscGamePause", {AltH, Esc, Esc, AltG, Key(Qt::Key_P)}},
    {"LoneAltGameBeginGame", {LoneAlt, Key(Qt::Key_G), Key(Qt::Key_B)}},
    {"GamePauseByEnter", {AltG, Key(Qt::Key_Down), Key(Qt::Key_Return)}},
    {"HelpEscGamePauseByEnter", {AltH, Esc, AltG, Key(Qt::Key_Down), Key(Qt::Key_Return)}},
    {"GamePauseByClick", {AltG, Click("Pause1")}},
    {"HelpEscGameBeginGameByClick", {AltH, Esc, AltG, Click("Begingame1")}},
    {"GameThenClickThePlayfield", {AltG, Click("Image1")}},
    {"HelpEscGameThenClickAPanel", {AltH, Esc, AltG, Click("Panel4")}},
    {"GameThenClickTheBar", {AltG, Click("MainMenu1")}},
    {"GameThenClickTheBarThePlayfield", {AltG, Click("MainMenu1"), Click("Image1")}},
    {"ClickThePlayfield", {Click("Image1")}},
    {"ClickBeginGame", {Click("Button6")}},
    {"HelpAboutEsc", {AltH, Key(Qt::Key_A), Await("About"), Esc, Await("Form")}},
    {"HelpEscHelpAboutEsc", {AltH, Esc, AltH, Key(Qt::Key_A), Await("About"), Esc, Await("Form")}},
    {"HelpAboutClickItsButton",
     {AltH, Key(Qt::Key_A), Await("About"), Click("Button1", "About"), Await("Form")}},
    {"AwayAndBack", {AwayAndBack}},
    {"HelpEscAwayAndBack", {AltH, Esc, AwayAndBack}},
    // A second menu's Esc, or a lone Alt, puts out a title that the bar lit itself.
    {"HelpEscGameEscEsc", {AltH, Esc, AltG, Esc, Esc}},
    {"HelpEscGameEscLoneAlt", {AltH, Esc, AltG, Esc, LoneAlt}},
    // The title goes out with the window; the focus must not come back to the bar.
    {"LoneAltAwayAndBack", {LoneAlt, AwayAndBack}},
    {"HelpEscGameEscAwayAndBack", {AltH, Esc, AltG, Esc, AwayAndBack}},
};

// With the About window in front, which has no menu bar: the keys act there, and Esc closes it.
const TSequence WithAboutInFront[] = {
    {"Nothing", {}},
    {"LoneAlt", {LoneAlt}},
    {"GameEsc", {AltG, Esc, Await("Form")}},
    {"ClickItsText", {Click("Memo1", "About")}},
    {"EscThenGameEsc", {Esc, Await("Form"), AltG, Esc}, true},
    {"EscThenHelpEscGamePause", {Esc, Await("Form"), AltH, Esc, AltG, Key(Qt::Key_P)}},
    {"AwayAndBack", {AwayAndBack}},
};

struct TStartCase {
    const char* Name;
    TStart Start;
};

using TCase = std::tuple<TStartCase, TSequence>;

void PrintTo(const TCase& ACase, std::ostream* AStream) {
    *AStream << std::get<0>(ACase).Name << ", then " << std::get<1>(ACase).Name;
}

std::string CaseName(const testing::TestParamInfo<TCase>& AInfo) {
    return std::string(std::get<0>(AInfo.param).Name) + "_" + std::get<1>(AInfo.param).Name;
}

} // namespace

class KeysComeBackAfter : public KeysComeBackTest, public testing::WithParamInterface<TCase> {};

TEST_P(KeysComeBackAfter, TheSequence) {
    const auto& [start, sequence] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Start(start.Start));
    for (std::size_t i = 0; i < sequence.Steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i + 1);
        ASSERT_NO_FATAL_FAILURE(sequence.Steps[i](*this));
    }
    Fired();
    ASSERT_EQ(OpenMenu(), nullptr);
    if (sequence.LeavesTitleLit) {
        ASSERT_NO_FATAL_FAILURE(ExpectTitleLitAndKeysTaken());
        Press(Qt::Key_Escape);
        EXPECT_EQ(Bar()->activeAction(), nullptr) << "one Escape puts the title out";
    }
    ASSERT_NO_FATAL_FAILURE(ExpectFocusHome());
    ExpectEveryKeyActs();
}

INSTANTIATE_TEST_SUITE_P(, KeysComeBackAfter,
                         testing::Combine(testing::Values(TStartCase{"Running", stRunning},
                                                          TStartCase{"Paused", stPaused},
                                                          TStartCase{"Over", stOver},
                                                          TStartCase{"AboutClosed", stAboutClosed}),
                                          testing::ValuesIn(Sequences)),
                         CaseName);

INSTANTIATE_TEST_SUITE_P(AboutInFront, KeysComeBackAfter,
                         testing::Combine(testing::Values(TStartCase{"AboutOpen", stAboutOpen}),
                                          testing::ValuesIn(WithAboutInFront)),
                         CaseName);

// Game over disables the covered panel that holds the focus; the focus goes on to the first
// control that can take it, "Begin game", and stays in the window through a menu command.
TEST_F(KeysComeBackTest, GameOverHandsTheFocusToTheFirstControlThatCanTakeIt) {
    ASSERT_NO_FATAL_FAILURE(Start(stOver));
    EXPECT_EQ(QApplication::focusWidget(), Button("Button6"));
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Escape}) {
        Press(Qt::Key_H, Qt::AltModifier);
        Press(key);
    }
    Press(Qt::Key_G, Qt::AltModifier);
    Press(Qt::Key_P);
    EXPECT_EQ(QApplication::focusWidget(), Button("Button6"));
}

// What follows game over (a screen reader's notice) hears of it once the focus is on Begin game,
// also when a menu had the keys as the game ended.
TEST_F(KeysComeBackTest, GameOverTellsWhenItsFocusHasSettled) {
    std::vector<QWidget*> settledOn;
    QObject::connect(&Form.Keyboard(), &TKeyboardPolicy::GameOverFocusSettled, &Form,
                     [&settledOn] { settledOn.push_back(QApplication::focusWidget()); });
    for (const bool menuOpen : {false, true}) {
        SCOPED_TRACE(menuOpen ? "a menu open" : "no menu");
        settledOn.clear();
        BeginGame(tsLong);
        Fallback = tsLong;
        // On the covered panel, which game over disables.
        Button("Button1")->setFocus();
        if (menuOpen)
            Press(Qt::Key_G, Qt::AltModifier);
        while (Form.Board().State() != bsGameOver)
            Form.dropPieceTimerTimer();
        if (menuOpen) {
            EXPECT_TRUE(settledOn.empty()) << "not while the menu has the keys";
            Press(Qt::Key_Escape);
            Press(Qt::Key_Escape);
        }
        QTest::qWait(0);
        EXPECT_EQ(settledOn, std::vector<QWidget*>{Button("Button6")});
    }
}

// A game that ends while a menu has the keys, and a new one begun from that menu: the end of the
// old one is not told during the new one.
TEST_F(KeysComeBackTest, GameOverIsForgottenByANewGameBegunMeanwhile) {
    QSignalSpy settled(&Form.Keyboard(), &TKeyboardPolicy::GameOverFocusSettled);
    BeginGame(tsLong);
    Fallback = tsLong;
    Press(Qt::Key_G, Qt::AltModifier);
    while (Form.Board().State() != bsGameOver)
        Form.dropPieceTimerTimer();
    Press(Qt::Key_B);
    QTest::qWait(0);
    ASSERT_EQ(Form.Board().State(), bsPlaying);
    ASSERT_EQ(OpenMenu(), nullptr);
    EXPECT_EQ(settled.count(), 0);
}

struct TQuitCase {
    const char* Name;
    TStart Start;
    std::vector<TStep> Steps;
};

void PrintTo(const TQuitCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Name;
}

// Ctrl+Q never needs a key before it while no menu is open, a lit title included.
class QuitAtOnce : public KeysComeBackTest, public testing::WithParamInterface<TQuitCase> {};

TEST_P(QuitAtOnce, WithOneCtrlQ) {
    ASSERT_NO_FATAL_FAILURE(Start(GetParam().Start));
    for (const TStep& step : GetParam().Steps)
        ASSERT_NO_FATAL_FAILURE(step(*this));
    ASSERT_EQ(OpenMenu(), nullptr);
    Fired();
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Fired(), (std::map<std::string, int>{{"acQuit", 1}}));
    EXPECT_FALSE(Form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    , QuitAtOnce,
    testing::Values(TQuitCase{"Running", stRunning, {}}, TQuitCase{"LoneAlt", stRunning, {LoneAlt}},
                    TQuitCase{"LoneAltRight", stRunning, {LoneAlt, Key(Qt::Key_Right)}},
                    TQuitCase{"GameEsc", stRunning, {AltG, Esc}},
                    TQuitCase{"HelpEsc", stPaused, {AltH, Esc}},
                    TQuitCase{"OverGameEsc", stOver, {AltG, Esc}},
                    TQuitCase{"AboutOpen", stAboutOpen, {}},
                    TQuitCase{"AboutClosedLoneAlt", stAboutClosed, {LoneAlt}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

namespace {

// The share of a title's area painted in the highlight colour.
double LitShare(QMenuBar& ABar, QAction* ATitle) {
    const QImage picture = ABar.grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    const QRect area = ABar.actionGeometry(ATitle);
    const QRgb lit = ABar.palette().color(QPalette::Highlight).rgb();
    int count = 0;
    int all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            ++all;
            count += picture.pixel(qFloor(x * ratio), qFloor(y * ratio)) == lit;
        }
    }
    return all == 0 ? 0 : static_cast<double>(count) / all;
}

struct TLitCase {
    const char* Name;
    std::vector<TStep> Steps;
    // The title lit afterwards, by its place on the bar; -1 for none.
    int Lit;
};

void PrintTo(const TLitCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Name;
}

} // namespace

class TitleLitForTheKeyboard : public KeysComeBackTest,
                               public testing::WithParamInterface<TLitCase> {};

TEST_P(TitleLitForTheKeyboard, WhileTheBarHasIt) {
    ASSERT_NO_FATAL_FAILURE(Start(stRunning));
    for (const TStep& step : GetParam().Steps)
        step(*this);
    const QList<QAction*> titles = Bar()->actions();
    for (int title = 0; title < titles.size(); ++title) {
        SCOPED_TRACE(titles[title]->text().toStdString());
        if (title == GetParam().Lit)
            EXPECT_GT(LitShare(*Bar(), titles[title]), 0.5);
        else
            EXPECT_EQ(LitShare(*Bar(), titles[title]), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(, TitleLitForTheKeyboard,
                         testing::Values(TLitCase{"Nothing", {}, -1},
                                         TLitCase{"LoneAlt", {LoneAlt}, 0},
                                         TLitCase{"LoneAltRight", {LoneAlt, Key(Qt::Key_Right)}, 1},
                                         TLitCase{"LoneAltEsc", {LoneAlt, Esc}, -1},
                                         TLitCase{"GameEsc", {AltG, Esc}, 0},
                                         TLitCase{"HelpEsc", {AltH, Esc}, 1},
                                         TLitCase{"HelpEscEsc", {AltH, Esc, Esc}, -1}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

namespace {

constexpr int StormInputs = 3000;

// Whether every cell of the piece has room one column to the right.
bool CanMoveRight(const TBoard& ABoard) {
    for (const TBoardPoint& cell : ABoard.Token().Cells()) {
        if (cell.X + 1 >= TBoard::ColumnCount || cell.Y < 0 || cell.Y >= TBoard::RowCount ||
            ABoard.Grid(cell.Y, cell.X + 1) != 0)
            return false;
    }
    return true;
}

} // namespace

// Random keys and clicks into both windows, as the window system delivers them. After every
// burst an oracle checks that, once an open menu is closed and at most one Escape has put a lit
// title out, P pauses or resumes and H moves a piece that has room.
class KeyboardStorm : public KeysComeBackTest, public testing::WithParamInterface<unsigned> {
protected:
    int Pick(int ACount) { return std::uniform_int_distribution<int>(0, ACount - 1)(Random); }

    void Input() {
        // Drops are common, so that games reach their end; quitting is rare.
        static const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys{
            {Qt::Key_Z, {}},
            {Qt::Key_X, {}},
            {Qt::Key_F, {}},
            {Qt::Key_H, {}},
            {Qt::Key_G, {}},
            {Qt::Key_G, {}},
            {Qt::Key_G, {}},
            {Qt::Key_G, {}},
            {Qt::Key_P, {}},
            {Qt::Key_Alt, Qt::AltModifier},
            {Qt::Key_G, Qt::AltModifier},
            {Qt::Key_H, Qt::AltModifier},
            {Qt::Key_Escape, {}},
            {Qt::Key_Escape, {}},
            {Qt::Key_Return, {}},
            {Qt::Key_Up, {}},
            {Qt::Key_Down, {}},
            {Qt::Key_Left, {}},
            {Qt::Key_Right, {}},
            {Qt::Key_Tab, {}},
            {Qt::Key_Space, {}},
            {Qt::Key_B, {}},
            {Qt::Key_A, {}},
            {Qt::Key_Q, {}},
        };
        if (Pick(5) == 0) {
            ClickSomewhere();
            return;
        }
        // With none of the game's windows in front, a key goes to another program.
        if (!KeyboardHasATarget())
            return;
        if (Pick(100) == 0) {
            Log.push_back("Ctrl+Q");
            Press(Qt::Key_Q, Qt::ControlModifier);
            return;
        }
        const auto& [key, modifiers] = keys[static_cast<std::size_t>(Pick(int(keys.size())))];
        Log.push_back(QKeySequence(key | modifiers).toString().toStdString());
        Press(key, modifiers);
    }

    // A click on a visible control of either window, or on an item of the open menu.
    void ClickSomewhere() {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menu != nullptr && Pick(2) == 0) {
            QAction* item = menu->actions()[Pick(int(menu->actions().size()))];
            Log.push_back("click " + item->text().toStdString());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            return;
        }
        static const std::vector<std::pair<const char*, const char*>> controls{
            {"Form", "Button6"},   {"Form", "Image1"},   {"Form", "Memo2"},  {"Form", "Panel4"},
            {"Form", "MainMenu1"}, {"About", "Button1"}, {"About", "Memo1"},
        };
        const auto& [window, name] = controls[static_cast<std::size_t>(Pick(int(controls.size())))];
        if (!Window(*this, window).isVisible())
            return;
        Log.push_back(std::string("click ") + name);
        Click(name, window)(*this);
    }

    // Brings back what the storm may have closed: the game quit by its key or its menu.
    void Reopen() {
        if (!Form.isVisible()) {
            ASSERT_TRUE(ShowActive(Form));
        }
    }

    void ExpectKeysAct(int AInput) {
        const std::string where = "seed " + std::to_string(GetParam()) + ", input " +
                                  std::to_string(AInput) + ", after " + Recent();
        SCOPED_TRACE(where);
        for (int i = 0; i < 5 && OpenMenu() != nullptr; ++i)
            Press(Qt::Key_Escape);
        ASSERT_EQ(OpenMenu(), nullptr) << where;
        ASSERT_NO_FATAL_FAILURE(Reopen());
        // The storm sends its inputs without turning the event loop, which a player's never
        // outruns: a window hidden while active hands the activation on through it.
        QCoreApplication::processEvents();
        ASSERT_TRUE(QTest::qWaitFor(
            [] {
                const QWidget* active = QApplication::activeWindow();
                return active != nullptr && active->isVisible();
            },
            ShortLimitMs()))
            << where;
        if (QApplication::focusWidget() == Bar() && Bar()->activeAction() != nullptr)
            Press(Qt::Key_Escape);
        ASSERT_NO_FATAL_FAILURE(ExpectFocusHome());
        Fired();
        QSignalSpy ticks(Timer(), &QTimer::timeout);
        const bool running = Timer()->isActive();
        Press(Qt::Key_P);
        ASSERT_EQ(Timer()->isActive(), !running) << "P, " << where;
        Press(Qt::Key_P);
        ASSERT_EQ(Timer()->isActive(), running) << "P again, " << where;
        const TBoard& board = Form.Board();
        if (CanMoveRight(board)) {
            const TToken::TCells before = Piece();
            Press(Qt::Key_H);
            // A tick in between may have landed the piece.
            if (ticks.isEmpty()) {
                ASSERT_EQ(Piece()[0].X, before[0].X + 1) << "H, " << where;
            }
        }
    }

    std::string Recent() const {
        std::string text;
        const std::size_t from = Log.size() > 12 ? Log.size() - 12 : 0;
        for (std::size_t i = from; i < Log.size(); ++i)
            text += (i == from ? "" : ", ") + Log[i];
        return text;
    }

    // The states that take the keys away or leave them nowhere, as the storm meets them.
    void Note() {
        if (OpenMenu() != nullptr)
            Visited.insert("a menu open");
        if (QApplication::focusWidget() == Bar() && Bar()->activeAction() != nullptr)
            Visited.insert("a title lit");
        if (About.isActiveWindow())
            Visited.insert("About in front");
        if (Form.Board().State() == bsGameOver)
            Visited.insert("game over");
        if (!Form.isVisible())
            Visited.insert("quit");
    }

    std::mt19937 Random{GetParam()};
    std::vector<std::string> Log;
    std::set<std::string> Visited;
};

TEST_P(KeyboardStorm, NeverLocksTheKeysOut) {
    Form.SetRandom([this](int ARange) { return Pick(ARange); });
    ASSERT_NO_FATAL_FAILURE(Start(stRunning));
    for (int input = 0; input < StormInputs;) {
        const int burst = 1 + Pick(8);
        for (int i = 0; i < burst; ++i, ++input) {
            Input();
            Note();
        }
        ASSERT_NO_FATAL_FAILURE(ExpectKeysAct(input));
    }
    EXPECT_EQ(Visited, (std::set<std::string>{"a menu open", "a title lit", "About in front",
                                              "game over", "quit"}));
}

INSTANTIATE_TEST_SUITE_P(, KeyboardStorm, testing::Values(20261215u, 14u, 8128u));
