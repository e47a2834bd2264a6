#include "WindowKit.h"
#include "uAbout.h"
#include "uGame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr QColor SkyBlue{0xA6, 0xCA, 0xF0};

// Both windows as the program creates them, with the main window shown and a game running.
class AboutTest : public testing::Test {
public:
    void SetUp() override {
        game.SetRandom([](int) { return 0; });
        game.SetSleep([](int) {});
        game.SetAboutForm(&about);
        game.show();
        Settle();
        game.findChild<QAction*>(QStringLiteral("acBeginGame"))->trigger();
        ASSERT_TRUE(DropTimer().isActive());
    }

    void OpenAbout() {
        game.findChild<QAction*>(QStringLiteral("About2"))->trigger();
        // An X server activates a window some events after it maps it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about, ShortLimitMs()));
        ASSERT_EQ(QApplication::activeWindow(), &about);
    }

    // Activation, moves and resizes reach the widgets as window-system events.
    static void Settle() { QCoreApplication::processEvents(); }

    void FocusMemo() {
        QTest::mouseClick(Memo().viewport(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), &Memo());
    }

    QPushButton& Button() { return *about.findChild<QPushButton*>(QStringLiteral("Button1")); }
    QPlainTextEdit& Memo() { return *about.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }
    QTimer& DropTimer() { return *game.findChild<QTimer*>(QStringLiteral("dropPieceTimer")); }

    TfrmStakor game;
    TfrmAbout about;
};

using TAboutAction = std::function<void(AboutTest&)>;

struct TClosing {
    const char* Name;
    TAboutAction Close;
};

TAboutAction Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
    return [=](AboutTest&) { Press(AKey, AModifiers); };
}

const TClosing Esc{"Esc", Key(Qt::Key_Escape)};
const TClosing Return{"Return", Key(Qt::Key_Return)};
const TClosing KeypadEnter{"keypad Enter", Key(Qt::Key_Enter, Qt::KeypadModifier)};
const TClosing AltS{"Alt+S", Key(Qt::Key_S, Qt::AltModifier)};
const TClosing ClickOnSair{
    "click on Sair", [](AboutTest& ATest) { QTest::mouseClick(&ATest.Button(), Qt::LeftButton); }};

} // namespace

TEST_F(AboutTest, OpeningTwiceLeavesOneAboutWindowInFront) {
    OpenAbout();
    OpenAbout();

    int shown = 0;
    for (const QWidget* window : QApplication::topLevelWidgets())
        shown += window->isVisible() && qobject_cast<const TfrmAbout*>(window) != nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(game.isVisible());
    EXPECT_TRUE(DropTimer().isActive());
}

TEST_F(AboutTest, OpeningAMinimisedAboutWindowRestoresIt) {
    OpenAbout();
    about.showMinimized();
    Settle();
    ASSERT_TRUE(about.isMinimized());
    OpenAbout();
    EXPECT_FALSE(about.isMinimized());
    EXPECT_TRUE(about.isVisible());
}

TEST_F(AboutTest, ShowsTitleAndVersionAboveTheText) {
    const QStringList lines = Memo().toPlainText().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("My Stakor Game"));
    EXPECT_EQ(lines[1], QStringLiteral("v 1.0 (full of bugs)"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_FALSE(lines[3].isEmpty());
}

TEST_F(AboutTest, BothControlsUseSkyBlueTahoma) {
    EXPECT_EQ(Button().font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Button().font().pointSize(), 12);
    EXPECT_FALSE(Button().font().bold());
    EXPECT_EQ(Button().palette().color(QPalette::ButtonText), SkyBlue);
    EXPECT_EQ(Memo().font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Memo().font().pointSize(), 12);
    EXPECT_EQ(Memo().palette().color(QPalette::Text), SkyBlue);
    EXPECT_EQ(Memo().palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Base));
}

TEST_F(AboutTest, EachWayOfClosingOnlyHidesItAndLeavesTheGameRunning) {
    const TClosing closings[] = {
        Esc,
        Return,
        KeypadEnter,
        {"Space", Key(Qt::Key_Space)},
        AltS,
        ClickOnSair,
        {"close box", [](AboutTest& ATest) { ATest.about.windowHandle()->close(); }},
    };

    for (const TClosing& closing : closings) {
        SCOPED_TRACE(closing.Name);
        OpenAbout();
        ASSERT_EQ(QApplication::focusWidget(), &Button());
        closing.Close(*this);
        Settle();
        EXPECT_FALSE(about.isVisible());
        EXPECT_TRUE(DropTimer().isActive());
        EXPECT_TRUE(game.isVisible());
    }
}

TEST_F(AboutTest, MemoKeepsEscAndEnterToItself) {
    for (const TClosing& closing : {Esc, Return, KeypadEnter}) {
        SCOPED_TRACE(closing.Name);
        OpenAbout();
        FocusMemo();
        closing.Close(*this);
        EXPECT_TRUE(about.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &Memo());
    }
}

TEST_F(AboutTest, AltSAndTheButtonStillCloseFromTheMemo) {
    for (const TClosing& closing : {AltS, ClickOnSair}) {
        SCOPED_TRACE(closing.Name);
        OpenAbout();
        FocusMemo();
        closing.Close(*this);
        Settle();
        EXPECT_FALSE(about.isVisible());
    }
}

TEST_F(AboutTest, FocusStartsOnTheButtonAndTabsToTheMemo) {
    OpenAbout();
    EXPECT_EQ(QApplication::focusWidget(), &Button());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Memo());
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Button());

    FocusMemo();
    Press(Qt::Key_S, Qt::AltModifier);
    OpenAbout();
    EXPECT_EQ(QApplication::focusWidget(), &Button());
}

TEST_F(AboutTest, FirstShownCentredThenWhereItWasLeft) {
    OpenAbout();
    const QPoint screenCentre = about.screen()->availableGeometry().center();
    EXPECT_LE((about.frameGeometry().center() - screenCentre).manhattanLength(), 2);

    const QRect left(QPoint(40, 30), QSize(450, 260));
    about.setGeometry(left);
    Settle();
    Press(Qt::Key_Escape);
    OpenAbout();
    EXPECT_EQ(about.geometry(), left);
}

TEST_F(AboutTest, ResizingMovesOnlyTheMemo) {
    struct TSize {
        int Width;
        int Height;
        bool MemoCoversButton;
    };
    const TSize sizes[] = {
        {386, 199, false}, // as designed
        {520, 320, true},  // larger: the memo reaches past the button's top
        {300, 150, false}, // smaller than designed
        {386, 205, false}, // the memo's lower edge just meets the button
        {386, 206, true},  // one more pixel and the memo lies over it
    };
    OpenAbout();
    for (const TSize& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        about.resize(size.Width, size.Height);
        Settle();
        ASSERT_EQ(about.size(), QSize(size.Width, size.Height));
        EXPECT_EQ(Button().geometry(), QRect(8, 167, 75, 25));
        EXPECT_EQ(Memo().geometry(), QRect(8, 8, size.Width - 16, size.Height - 46));
        const QWidget* top = about.childAt(QPoint(40, 167));
        EXPECT_EQ(top == &Memo() || Memo().isAncestorOf(top), size.MemoCoversButton);
    }
}

TEST_F(AboutTest, TextCanBeCopiedButNotChanged) {
    OpenAbout();
    FocusMemo();
    const QString text = Memo().toPlainText();
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    Press(Qt::Key_A);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Delete);
    Press(Qt::Key_V, Qt::ControlModifier);
    Press(Qt::Key_A, Qt::ControlModifier);
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Memo().toPlainText(), text);

    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);
}

TEST_F(AboutTest, MainWindowKeysActWhileAboutHasTheFocus) {
    const std::function<QWidget*(AboutTest&)> focusTargets[] = {
        [](AboutTest& ATest) -> QWidget* { return &ATest.Button(); },
        [](AboutTest& ATest) -> QWidget* {
            ATest.FocusMemo();
            return &ATest.Memo();
        },
    };
    for (const auto& focusTarget : focusTargets) {
        OpenAbout();
        const QWidget* focus = focusTarget(*this);
        SCOPED_TRACE(focus->objectName().toStdString());
        ASSERT_EQ(QApplication::focusWidget(), focus);

        const std::int32_t column = game.Board().Token().Cells()[0].X;
        Press(Qt::Key_H);
        EXPECT_EQ(game.Board().Token().Cells()[0].X, column + 1);
        Press(Qt::Key_P);
        EXPECT_FALSE(DropTimer().isActive());
        Press(Qt::Key_P);
        EXPECT_TRUE(DropTimer().isActive());
        EXPECT_TRUE(about.isVisible());
    }
}

TEST_F(AboutTest, ClosingTheMainWindowEndsTheProgramWhileAboutIsOpen) {
    OpenAbout();
    QTimer::singleShot(0, &game, &QWidget::close);
    // Only fires when the open About window would keep the program alive; gone with the test.
    const QObject watchdog;
    QTimer::singleShot(5000, &watchdog, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(game.isVisible());
}
