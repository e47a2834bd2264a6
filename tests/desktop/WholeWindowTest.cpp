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

    void Look(QWidget& AWindow, TSeen& ASeen) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&AWindow, Patience));
        ASeen.Window = &AWindow;
        ASeen.Ratio = AWindow.devicePixelRatioF();
        ASeen.Client = AWindow.geometry();
        // The server may show the first paint a moment after the exposure.
        static_cast<void>(QTest::qWaitFor(
            [&ASeen] {
                ASeen.Screen = ASeen.Window->screen()
                                   ->grabWindow(0, ASeen.Client.x(), ASeen.Client.y(),
                                                ASeen.Client.width(), ASeen.Client.height())
                                   .toImage();
                return BlackShare(ASeen.Screen) < MostBlack;
            },
            Patience));
        ExpectWhole(ASeen);
    }

    void ExpectWhole(const TSeen& ASeen) {
        EXPECT_EQ(ASeen.Ratio, GetParam().Ratio);
        EXPECT_EQ(ASeen.Screen.size(), ASeen.Client.size() * ASeen.Ratio);
        EXPECT_LT(BlackShare(ASeen.Screen), MostBlack) << "black bands in the window";
        const auto* playfield = ASeen.Window->findChild<QWidget*>(QStringLiteral("Image1"));
        const auto* preview = ASeen.Window->findChild<QWidget*>(QStringLiteral("Image2"));
        EXPECT_EQ(BlackShare(Cut(ASeen, *playfield)), 0) << "unpainted playfield";
        const QImage previewShown = Cut(ASeen, *preview);
        const int frame = qCeil(ASeen.Ratio);
        EXPECT_EQ(BlackShare(previewShown.copy(
                      previewShown.rect().adjusted(frame, frame, -frame, -frame))),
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
            EXPECT_GT(TextInk(Cut(ASeen, *control), TextColour(*control)), 10)
                << "no text on screen";
        }
    }
};

TEST_P(WholeWindowTest, EveryControlAndPictureIsDrawnWhole) {
    RunAndLook([this](QWidget& AWindow) {
        TSeen seen;
        Look(AWindow, seen);
    });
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
            const auto named = [](const char* AName) -> QScreen* {
                for (QScreen* screen : QGuiApplication::screens())
                    if (screen->name() == QLatin1String(AName))
                        return screen;
                return nullptr;
            };
            QScreen* plain = named("Plain");
            QScreen* dense = named("Dense");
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
