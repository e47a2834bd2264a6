#include "StartedGame.h"
#include "uForms.h"
#include "uGame.h"
#include "uPalette.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

// KDE's Breeze Dark as a desktop keeps it in kdeglobals: the colours Qt's KDE theme reads.
constexpr const char* BreezeDark = R"([General]
ColorScheme=BreezeDark

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=239,240,241

[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:View]
BackgroundAlternate=49,54,59
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
)";

// A dark palette as a desktop's plugin may set it for the application: Qt's own, made from a
// dark grey.
constexpr QRgb DarkGrey = qRgb(0x35, 0x35, 0x35);

// WCAG's relative luminance of an sRGB colour.
double Luminance(QRgb AColour) {
    const auto linear = [](int AChannel) {
        const double value = AChannel / 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(AColour)) + 0.7152 * linear(qGreen(AColour)) +
           0.0722 * linear(qBlue(AColour));
}

double Contrast(QRgb AOne, QRgb AOther) {
    const double one = Luminance(AOne);
    const double other = Luminance(AOther);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// An anti-aliased stroke reaches the text's own colour only at its core, a few pixels.
constexpr int CorePixels = 10;

// A text as its window paints it: the colour behind it, the most common in its place, and the
// text's own, the one farthest from that which at least the core of the strokes reaches.
struct TShownText {
    QRgb Behind = 0;
    QRgb Text = 0;
};

std::ostream& operator<<(std::ostream& AStream, const TShownText& AShown) {
    return AStream << QColor(AShown.Text).name().toStdString() << " on "
                   << QColor(AShown.Behind).name().toStdString() << ", "
                   << QString::number(Contrast(AShown.Behind, AShown.Text), 'f', 2).toStdString()
                   << ":1";
}

TShownText Read(const QImage& APlace) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < APlace.height(); ++y)
        for (int x = 0; x < APlace.width(); ++x)
            ++counts[APlace.pixel(x, y)];
    if (counts.empty())
        return {};
    const QRgb behind = std::max_element(counts.begin(), counts.end(), [](auto AOne, auto AOther) {
                            return AOne.second < AOther.second;
                        })->first;
    std::vector<std::pair<double, QRgb>> farthest;
    for (const auto& [colour, count] : counts)
        farthest.emplace_back(Contrast(behind, colour), colour);
    std::sort(farthest.rbegin(), farthest.rend());
    int reached = 0;
    for (const auto& [contrast, colour] : farthest) {
        reached += counts[colour];
        if (reached >= CorePixels)
            return {behind, colour};
    }
    return {behind, behind};
}

// Where a control shows its text, in its window's coordinates: a button's face within its frame,
// a memo's text area, a menu's items, else the whole control.
QRect TextPlace(const QWidget& AControl) {
    const QWidget* area = &AControl;
    QRect place = AControl.rect();
    if (const auto* button = qobject_cast<const QPushButton*>(&AControl)) {
        QStyleOptionButton option;
        option.initFrom(button);
        place = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    } else if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&AControl)) {
        area = memo->viewport();
        place = area->rect();
    } else if (const auto* bar = qobject_cast<const QMenuBar*>(&AControl)) {
        place = {};
        for (QAction* item : bar->actions())
            place |= bar->actionGeometry(item);
    } else if (const auto* menu = qobject_cast<const QMenu*>(&AControl)) {
        place = {};
        for (QAction* item : menu->actions())
            place |= menu->actionGeometry(item);
    }
    return {area->mapTo(AControl.window(), place.topLeft()), place.size()};
}

// The control's text as its window paints it, in device pixels.
TShownText Shown(QWidget& AControl) {
    const QImage window = AControl.window()->grab().toImage();
    const qreal ratio = window.devicePixelRatio();
    const QRect place = TextPlace(AControl);
    return Read(window.copy(qRound(place.x() * ratio), qRound(place.y() * ratio),
                            qRound(place.width() * ratio), qRound(place.height() * ratio)));
}

// What the player has in front of them when a text is read.
enum class TScene { Start, GameMenuOpen, AboutOpen, GameOver };

struct TTextCase {
    const char* Name;
    TScene Scene;
    const char* Control;
    double Least; // the contrast it needs, text to ground
};

// Every text of the main window, at 4.5:1 or better; the large "Game Over" at 3:1. The About
// window's sky blue on its light memo is the form's own look, about 1.7:1.
constexpr TTextCase Texts[] = {
    {"Level", TScene::Start, "lblLevel", 4.5},
    {"Lines", TScene::Start, "lblLines", 4.5},
    {"Remain", TScene::Start, "lblRemain", 4.5},
    {"Score", TScene::Start, "lblPoints", 4.5},
    {"the score", TScene::Start, "lblTotalPoints", 4.5},
    {"Next", TScene::Start, "Label4", 4.5},
    {"Begin game", TScene::Start, "Button6", 4.5},
    {"the menu bar", TScene::Start, "MainMenu1", 4.5},
    {"the key list", TScene::Start, "Memo2", 4.5},
    {"the Game menu", TScene::GameMenuOpen, "Game1", 4.5},
    {"the About text", TScene::AboutOpen, "Memo1", 1},
    {"Game Over", TScene::GameOver, "Label3", 3},
};

QWidget* AboutWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmAbout"))
            return window;
    return nullptr;
}

// Sets the scene up; the window whose control is read then, shown.
QWidget* Enter(TScene AScene, TfrmStakor& AForm) {
    switch (AScene) {
    case TScene::Start:
        return &AForm;
    case TScene::GameMenuOpen: {
        auto* menu = AForm.findChild<QMenu*>(QStringLiteral("Game1"));
        const auto* bar = AForm.findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
        menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
        return menu;
    }
    case TScene::AboutOpen:
        AForm.About2Click();
        return AboutWindow();
    case TScene::GameOver:
        AForm.SetSleep([](int) {});
        AForm.acBeginGameExecute();
        for (int drop = 0; drop < 100 && AForm.Board().State() != bsGameOver; ++drop)
            AForm.acDownExecute();
        return &AForm;
    }
    return nullptr;
}

void Leave(TScene AScene, QWidget& AShown) {
    if (AScene == TScene::GameMenuOpen || AScene == TScene::AboutOpen)
        AShown.close();
}

void ExpectEveryTextReadable(TfrmStakor& AForm) {
    for (const TScene scene :
         {TScene::Start, TScene::GameMenuOpen, TScene::AboutOpen, TScene::GameOver}) {
        QWidget* shown = Enter(scene, AForm);
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown, Patience));
        for (const TTextCase& text : Texts) {
            if (text.Scene != scene)
                continue;
            SCOPED_TRACE(text.Name);
            auto* control = shown->objectName() == QLatin1String(text.Control)
                                ? shown
                                : shown->findChild<QWidget*>(QLatin1String(text.Control));
            ASSERT_NE(control, nullptr);
            ASSERT_TRUE(control->isVisible());
            const TShownText seen = Shown(*control);
            EXPECT_GE(Contrast(seen.Behind, seen.Text), text.Least) << seen;
            EXPECT_GT(Luminance(seen.Behind), Luminance(seen.Text))
                << seen << ": the light palette shows text darker than its ground";
        }
        Leave(scene, *shown);
    }
}

// A desktop that Qt reads as the game starts.
struct TDesktopCase {
    const char* Name;
    const char* Kdeglobals;      // the desktop's kdeglobals, on a KDE desktop; none when null
    bool DarkApplicationPalette; // a palette set for the application before it starts
};

void PrintTo(const TDesktopCase& ACase, std::ostream* AStream) {
    *AStream << ACase.Name;
}

// The desktop of the case, for as long as it lives: a configuration folder of its own, read as
// KDE's where the case has a kdeglobals.
class TDesktop {
public:
    explicit TDesktop(const TDesktopCase& ACase) {
        SetVariable("XDG_CONFIG_HOME", FConfig.path().toLocal8Bit().constData());
        SetVariable("XDG_CURRENT_DESKTOP", ACase.Kdeglobals != nullptr ? "KDE" : nullptr);
        SetVariable("KDE_SESSION_VERSION", ACase.Kdeglobals != nullptr ? "5" : nullptr);
        if (ACase.Kdeglobals != nullptr) {
            QFile file(FConfig.filePath(QStringLiteral("kdeglobals")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(ACase.Kdeglobals) > 0);
        }
        if (ACase.DarkApplicationPalette)
            QGuiApplication::setPalette(QPalette(QColor(DarkGrey)));
    }

private:
    QTemporaryDir FConfig;
};

} // namespace

// The game as its main() starts it, each desktop in a process of its own: Qt's standard palette,
// KDE's Breeze Dark read by Qt's KDE theme, and a dark palette set for the application. Every
// text is read in a grab of its window, against the pixels behind it.
class ReadableTextTest : public testing::TestWithParam<TDesktopCase> {};

TEST_P(ReadableTextTest, EveryTextShowsDarkOnALightGroundAndCanBeRead) {
    const TDesktop desktop(GetParam());
    RunAndLook(
        [](QWidget& AWindow) { ExpectEveryTextReadable(static_cast<TfrmStakor&>(AWindow)); });
}

INSTANTIATE_TEST_SUITE_P(, ReadableTextTest,
                         testing::Values(TDesktopCase{"Standard", nullptr, false},
                                         TDesktopCase{"KdeDark", BreezeDark, false},
                                         TDesktopCase{"DarkApplicationPalette", nullptr, true}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// On a desktop that gives Qt's standard palette, the light palette leaves the window as it was.
TEST(StandardPaletteTest, LightPaletteLeavesTheWindowAsItWas) {
    const TDesktop desktop({"Standard", nullptr, false});
    KeepServer();
    TGameArguments arguments("xcb");
    QApplication application(arguments.Count, arguments.Values());
    RegisterFormFonts();
    // Each window as the start-up makes it: the palette comes before the windows.
    const auto picture = [] {
        TfrmStakor form;
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form, Patience));
        return form.grab().toImage();
    };
    const QImage before = picture();
    UseLightPalette();
    EXPECT_TRUE(picture() == before) << "the window changed";
}
