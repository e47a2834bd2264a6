#include "Pixels.h"
#include "StartedGame.h"
#include "uImage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QtMath>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The controls a player reads; each must lie inside the window and show its text on screen.
constexpr const char* Readable[] = {"Button6",        "Label4",    "lblLevel",
                                    "lblLines",       "lblRemain", "lblPoints",
                                    "lblTotalPoints", "Memo2",     "MainMenu1"};

// The preview's thin black frame is the only black the window shows, a few tenths of a percent.
constexpr double MostBlack = 0.01;

struct TRatioCase {
    const char* Name;
    const char* ScaleFactor;   // QT_SCALE_FACTOR, none when null
    const char* ScreenFactors; // QT_SCREEN_SCALE_FACTORS, none when null
    bool LowFontDpi;           // Xft.dpi 72 loaded on the display, as a desktop's settings do
    qreal Ratio;               // the ratio the window gets
};

void PrintTo(const TRatioCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Name;
}

// What the window showed: its ratio, its client area as the X server has it, and where each
// readable control lies in it.
struct TSeen {
    qreal Ratio = 0;
    QImage Screen;
    QRect Client;
    QWidget* Window = nullptr;
};

QImage Cut(const TSeen& ASeen, const QWidget& AWidget) {
    const QRect logical(AWidget.mapTo(ASeen.Window, QPoint(0, 0)), AWidget.size());
    const QRect device(qRound(logical.x() * ASeen.Ratio), qRound(logical.y() * ASeen.Ratio),
                       qRound(logical.width() * ASeen.Ratio),
                       qRound(logical.height() * ASeen.Ratio));
    return ASeen.Screen.copy(device);
}

double BlackShare(const QImage& AImage) {
    qint64 black = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            black += (AImage.pixel(x, y) & 0xFFFFFF) == 0;
    const auto area = static_cast<double>(qint64{AImage.width()} * AImage.height());
    return AImage.isNull() ? 1 : static_cast<double>(black) / area;
}

QColor TextColour(const QWidget& AWidget) {
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&AWidget))
        return memo->palette().color(QPalette::Text);
    return AWidget.palette().color(AWidget.foregroundRole());
}

// Whether the server shows the window painted: no black band and every text on screen.
bool Painted(const TSeen& ASeen) {
    return BlackShare(ASeen.Screen) < MostBlack &&
           std::all_of(std::begin(Readable), std::end(Readable), [&ASeen](const char* AName) {
               const auto* control = ASeen.Window->findChild<QWidget*>(QLatin1String(AName));
               return control != nullptr &&
                      TextInk(Cut(ASeen, *control), TextColour(*control)) > 10;
           });
}

void ExpectWhole(const TSeen& ASeen, qreal ARatio) {
    EXPECT_EQ(ASeen.Ratio, ARatio);
    EXPECT_EQ(ASeen.Screen.size(), ASeen.Client.size() * ASeen.Ratio);
    EXPECT_LT(BlackShare(ASeen.Screen), MostBlack) << "black bands in the window";
    const auto* playfield = ASeen.Window->findChild<QWidget*>(QStringLiteral("Image1"));
    const auto* preview = ASeen.Window->findChild<QWidget*>(QStringLiteral("Image2"));
    EXPECT_EQ(BlackShare(Cut(ASeen, *playfield)), 0) << "unpainted playfield";
    const QImage previewShown = Cut(ASeen, *preview);
    const int frame = qCeil(ASeen.Ratio);
    EXPECT_EQ(
        BlackShare(previewShown.copy(previewShown.rect().adjusted(frame, frame, -frame, -frame))),
        0)
        << "unpainted preview";
    for (const char* name : Readable) {
        SCOPED_TRACE(name);
        const auto* control = ASeen.Window->findChild<QWidget*>(QLatin1String(name));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        const QRect place(control->mapTo(ASeen.Window, QPoint(0, 0)), control->size());
        EXPECT_TRUE(ASeen.Window->rect().contains(place));
        EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry()));
        EXPECT_GT(TextInk(Cut(ASeen, *control), TextColour(*control)), 10) << "no text on screen";
    }
}

// The window as the X server shows it, checked at the ratio it should have: every control and
// picture drawn whole, and no unpainted band.
void LookWhole(QWidget& AWindow, qreal ARatio) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&AWindow, Patience));
    TSeen seen;
    seen.Window = &AWindow;
    seen.Ratio = AWindow.devicePixelRatioF();
    seen.Client = AWindow.geometry();
    // A screen's grab takes places within that screen.
    QScreen* screen = AWindow.screen();
    const QRect place = seen.Client.translated(-screen->geometry().topLeft());
    // The server may show the paint a moment after the exposure, and after a new size.
    static_cast<void>(QTest::qWaitFor(
        [&seen, screen, place] {
            seen.Screen = screen->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                              .toImage();
            return Painted(seen);
        },
        Patience));
    ExpectWhole(seen, ARatio);
}

QScreen* NamedScreen(const char* AName) {
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QLatin1String(AName))
            return screen;
    return nullptr;
}

// Moves a window as a player's drag does: the X server moves it, in its own pixels, and Qt hears
// of it afterwards. A window manager takes the request and moves the frame.
void DragTo(const QWidget& AWindow, QPoint APlace) {
    static xcb_connection_t* const connection = xcb_connect(nullptr, nullptr);
    const std::uint32_t corner[] = {static_cast<std::uint32_t>(APlace.x()),
                                    static_cast<std::uint32_t>(APlace.y())};
    xcb_configure_window(connection, static_cast<xcb_window_t>(AWindow.winId()),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    xcb_flush(connection);
}

} // namespace

// The game as its main() starts it, on an X server of its own with a 1024 x 768 screen, at the
// device pixel ratios a player's settings give. Qt's widgets cannot be drawn below a ratio of 1,
// so such screens run at 1; the other ratios stay as they are.
class WholeWindowTest : public testing::TestWithParam<TRatioCase> {
protected:
    void SetUp() override {
        SetVariable("QT_SCALE_FACTOR", GetParam().ScaleFactor);
        SetVariable("QT_SCREEN_SCALE_FACTORS", GetParam().ScreenFactors);
        KeepServer();
        ASSERT_EQ(std::system(GetParam().LowFontDpi ? "echo 'Xft.dpi: 72' | xrdb -nocpp -merge"
                                                    : "xrdb -nocpp -remove"),
                  0)
            << "xrdb (package x11-xserver-utils) loads the X resources";
    }
    void TearDown() override { static_cast<void>(std::system("xrdb -nocpp -remove")); }
};

TEST_P(WholeWindowTest, EveryControlAndPictureIsDrawnWhole) {
    RunAndLook([](QWidget& AWindow) { LookWhole(AWindow, GetParam().Ratio); });
}

INSTANTIATE_TEST_SUITE_P(
    , WholeWindowTest,
    testing::Values(TRatioCase{"ScaleFactorHalf", "0.5", nullptr, false, 1},
                    TRatioCase{"ScaleFactorThreeQuarters", "0.75", nullptr, false, 1},
                    TRatioCase{"ScaleFactorOne", "1", nullptr, false, 1},
                    TRatioCase{"LeastScaleFactor", "0.1", nullptr, false, 1},
                    TRatioCase{"ScreenFactorHalf", nullptr, "0.5", false, 1},
                    TRatioCase{"FontResolution72", nullptr, nullptr, true, 1},
                    TRatioCase{"ScaleFactorOneAndAHalfUnchanged", "1.5", nullptr, false, 1.5}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Two screens (TwoScreens.json), the plain one set below 1 and the dense one at 1.5: the window
// moved from one to the other and back, as a player drags it, is drawn at 1.5 and at 1.
TEST(ScreenBelowOneTest, WindowMovedBetweenScreensIsDrawnAtOneAndAtTheOtherRatio) {
    SetVariable("QT_SCALE_FACTOR", nullptr);
    SetVariable("QT_SCREEN_SCALE_FACTORS", "Plain=0.5");
    RunAndLook(
        [](QWidget& AWindow) {
            QScreen* plain = NamedScreen("Plain");
            QScreen* dense = NamedScreen("Dense");
            ASSERT_TRUE(plain != nullptr && dense != nullptr);
            EXPECT_EQ(plain->devicePixelRatio(), 1);
            EXPECT_EQ(dense->devicePixelRatio(), 1.5);
            auto& playfield = *AWindow.findChild<TImage*>(QStringLiteral("Image1"));
            const auto drawnOn = [&AWindow, &playfield](QScreen* AScreen, QSize APixels) {
                AWindow.move(AScreen->geometry().topLeft() + QPoint(20, 20));
                return QTest::qWaitFor([&] { return playfield.PixelSize() == APixels; }, Patience);
            };
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&AWindow, Patience));
            EXPECT_TRUE(drawnOn(dense, {465, 612})) << playfield.PixelSize().width();
            EXPECT_TRUE(drawnOn(plain, {310, 408})) << playfield.PixelSize().width();
        },
        "offscreen:configfile=" STAKOR_TWO_SCREENS);
}

struct TMonitorCase {
    const char* Name;
    const char* ScreenFactors; // QT_SCREEN_SCALE_FACTORS for the monitors LEFT and RIGHT
    qreal Ratio;               // the ratio the window gets on RIGHT
};

void PrintTo(const TMonitorCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Name;
}

// Two monitors side by side on one X screen, LEFT at 1 and RIGHT at another ratio, as a laptop
// beside a dense display (run-on-display.sh with RUN_ON_DISPLAY_MONITORS): the window dragged to
// the other monitor and back is drawn whole at each ratio.
class MonitorChangeTest : public testing::TestWithParam<TMonitorCase> {};

TEST_P(MonitorChangeTest, WindowDraggedToTheOtherMonitorAndBackIsDrawnWhole) {
    SetVariable("QT_SCALE_FACTOR", nullptr);
    SetVariable("QT_SCREEN_SCALE_FACTORS", GetParam().ScreenFactors);
    RunAndLook([](QWidget& AWindow) {
        QScreen* left = NamedScreen("LEFT");
        QScreen* right = NamedScreen("RIGHT");
        ASSERT_TRUE(left != nullptr && right != nullptr) << "needs the monitors LEFT and RIGHT";
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AWindow, Patience));
        ASSERT_EQ(AWindow.screen(), left) << "the game opens on the first monitor";
        const auto dragTo = [&AWindow](QScreen* AMonitor, qreal ARatio) {
            DragTo(AWindow, AMonitor->geometry().topLeft() + QPoint(40, 40));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return AWindow.screen() == AMonitor && AWindow.devicePixelRatioF() == ARatio;
                },
                Patience))
                << "the window did not reach " << AMonitor->name().toStdString();
            // The size the window system leaves it may come after the ratio.
            static_cast<void>(
                QTest::qWaitFor([&] { return AWindow.size() == AWindow.minimumSize(); }, Patience));
            LookWhole(AWindow, ARatio);
        };
        {
            SCOPED_TRACE("dragged to RIGHT");
            dragTo(right, GetParam().Ratio);
        }
        SCOPED_TRACE("dragged back to LEFT");
        dragTo(left, 1);
    });
}

INSTANTIATE_TEST_SUITE_P(, MonitorChangeTest,
                         testing::Values(TMonitorCase{"Ratio2", "LEFT=1;RIGHT=2", 2},
                                         TMonitorCase{"Ratio1_5", "LEFT=1;RIGHT=1.5", 1.5}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });
