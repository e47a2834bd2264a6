#include "Pixels.h"
#include "WindowKit.h"

#include "uImage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPalette>
#include <QTest>

#include <functional>
#include <limits>
#include <vector>

namespace {

constexpr int ArtWidth = 7;
constexpr int ArtHeight = 5;
constexpr TColor Red = 0x0000FF;
// '.' untouched (white), 'O' the black pen, '#' the red brush.
const std::map<qint64, char> Legend{{0xFFFFFF, '.'}, {0x000000, 'O'}, {0xFF0000, '#'}};

struct TArtCase {
    const char* Name;
    std::function<void(TCanvas&)> Paint;
    const char* Expected;
};

// Paints each case onto a fresh 7 x 5 image with a black pen and a red brush. Canvas
// coordinates are device pixels, so at any device pixel ratio the art is read from the device
// pixels at the top left.
void ExpectArt(const std::vector<TArtCase>& ACases) {
    for (const TArtCase& test : ACases) {
        TImage image;
        image.resize(ArtWidth, ArtHeight);
        TCanvas& canvas = image.Canvas();
        canvas.Brush.Color = Red;
        test.Paint(canvas);
        EXPECT_EQ(TDevicePixels(image.Picture()).Art(ArtWidth, ArtHeight, Legend), test.Expected)
            << test.Name;
    }
}

void Dotted(TCanvas& ACanvas) {
    ACanvas.Pen.Style = psDot;
}

void Line(TCanvas& ACanvas, int AX0, int AY0, int AX1, int AY1) {
    ACanvas.MoveTo(AX0, AY0);
    ACanvas.LineTo(AX1, AY1);
}

} // namespace

TEST(CanvasRectangleTest, CoversLeftToRightMinusOneAndTopToBottomMinusOne) {
    ExpectArt({
        {"outline with the pen around the brush", [](TCanvas& c) { c.Rectangle(1, 1, 6, 5); },
         ".......\n"
         ".OOOOO.\n"
         ".O###O.\n"
         ".O###O.\n"
         ".OOOOO.\n"},
        {"one pixel is all outline", [](TCanvas& c) { c.Rectangle(2, 2, 3, 3); },
         ".......\n"
         ".......\n"
         "..O....\n"
         ".......\n"
         ".......\n"},
        {"two by two has no inside", [](TCanvas& c) { c.Rectangle(0, 0, 2, 2); },
         "OO.....\n"
         "OO.....\n"
         ".......\n"
         ".......\n"
         ".......\n"},
        {"empty or inverted rectangles paint nothing",
         [](TCanvas& c) {
             c.Rectangle(3, 1, 3, 4);
             c.Rectangle(1, 2, 5, 2);
             c.Rectangle(5, 1, 2, 4);
             c.Rectangle(1, 4, 5, 1);
         },
         ".......\n"
         ".......\n"
         ".......\n"
         ".......\n"
         ".......\n"},
        {"clipped at the edges", [](TCanvas& c) { c.Rectangle(-3, -3, 3, 2); },
         "##O....\n"
         "OOO....\n"
         ".......\n"
         ".......\n"
         ".......\n"},
        {"far outside the bitmap",
         [](TCanvas& c) {
             c.Rectangle(std::numeric_limits<int>::min(), 2, std::numeric_limits<int>::max(), 5);
         },
         ".......\n"
         ".......\n"
         "OOOOOOO\n"
         "#######\n"
         "OOOOOOO\n"},
        {"a dotted pen dots the outline on even coordinates along each side",
         [](TCanvas& c) {
             Dotted(c);
             c.Rectangle(0, 0, 6, 4);
         },
         "O#O#OO.\n"
         "######.\n"
         "O####O.\n"
         "O#O#O#.\n"
         ".......\n"},
    });
}

TEST(CanvasLineTest, DrawsUpToTheEndPointAndMovesThere) {
    ExpectArt({
        {"rightwards", [](TCanvas& c) { Line(c, 1, 2, 5, 2); },
         ".......\n"
         ".......\n"
         ".OOOO..\n"
         ".......\n"
         ".......\n"},
        {"leftwards", [](TCanvas& c) { Line(c, 5, 2, 1, 2); },
         ".......\n"
         ".......\n"
         "..OOOO.\n"
         ".......\n"
         ".......\n"},
        {"downwards", [](TCanvas& c) { Line(c, 3, 0, 3, 4); },
         "...O...\n"
         "...O...\n"
         "...O...\n"
         "...O...\n"
         ".......\n"},
        {"upwards", [](TCanvas& c) { Line(c, 3, 4, 3, 0); },
         ".......\n"
         "...O...\n"
         "...O...\n"
         "...O...\n"
         "...O...\n"},
        {"a line to the current point is empty", [](TCanvas& c) { Line(c, 2, 2, 2, 2); },
         ".......\n"
         ".......\n"
         ".......\n"
         ".......\n"
         ".......\n"},
        {"the next line starts where the last one ended",
         [](TCanvas& c) {
             Line(c, 0, 0, 3, 0);
             c.LineTo(3, 3);
             c.LineTo(0, 3);
         },
         "OOOO...\n"
         "...O...\n"
         "...O...\n"
         ".OOO...\n"
         ".......\n"},
        {"slanted", [](TCanvas& c) { Line(c, 0, 0, 6, 3); },
         "O......\n"
         ".OO....\n"
         "...OO..\n"
         ".....O.\n"
         ".......\n"},
        {"the pen colour",
         [](TCanvas& c) {
             c.Pen.Color = Red;
             Line(c, 0, 4, 7, 4);
         },
         ".......\n"
         ".......\n"
         ".......\n"
         ".......\n"
         "#######\n"},
        {"dotted on even x, from either end",
         [](TCanvas& c) {
             Dotted(c);
             Line(c, 0, 0, 7, 0);
             Line(c, 7, 1, 0, 1);
             Line(c, 1, 2, 6, 2);
         },
         "O.O.O.O\n"
         "..O.O.O\n"
         "..O.O..\n"
         ".......\n"
         ".......\n"},
        {"dotted on even y, from either end",
         [](TCanvas& c) {
             Dotted(c);
             Line(c, 0, 0, 0, 5);
             Line(c, 1, 5, 1, 0);
             Line(c, 2, 1, 2, 4);
         },
         "O......\n"
         ".......\n"
         "OOO....\n"
         ".......\n"
         "OO.....\n"},
        {"dotted slanted lines step along their longer side",
         [](TCanvas& c) {
             Dotted(c);
             Line(c, 0, 0, 6, 3);
         },
         "O......\n"
         "..O....\n"
         "....O..\n"
         ".......\n"
         ".......\n"},
        {"lines far beyond the bitmap are clipped",
         [](TCanvas& c) {
             const int low = std::numeric_limits<int>::min();
             const int high = std::numeric_limits<int>::max();
             Line(c, low, 1, high, 1);
             Line(c, high, 3, low, 3);
             Dotted(c);
             Line(c, 5, high, 5, low);
         },
         ".....O.\n"
         "OOOOOOO\n"
         ".....O.\n"
         "OOOOOOO\n"
         ".....O.\n"},
    });
}

TEST(CanvasColourTest, ConvertsBlueGreenRedToScreenColours) {
    struct TCase {
        TColor Color;
        qint64 Rgb;
    };
    const TCase cases[] = {
        {0x0000FF, 0xFF0000}, {0x00FF00, 0x00FF00}, {0xFF0000, 0x0000FF}, {0xF3E0C7, 0xC7E0F3},
        {0xE6DB59, 0x59DBE6}, {0xD0151F, 0x1F15D0}, {0xDDDDDD, 0xDDDDDD},
    };
    for (const TCase& test : cases) {
        TImage image;
        image.resize(3, 3);
        TCanvas& canvas = image.Canvas();
        canvas.Pen.Color = test.Color;
        canvas.Brush.Color = test.Color;
        canvas.Rectangle(0, 0, 3, 3);
        const TDevicePixels pixels(image.Picture());
        EXPECT_EQ(pixels.At(0, 0), test.Rgb) << std::hex << "pen 0x" << test.Color;
        EXPECT_EQ(pixels.At(1, 1), test.Rgb) << std::hex << "brush 0x" << test.Color;
    }
}

TEST(CanvasStateTest, NewCanvasHasASolidBlackPenAndAWhiteBrush) {
    TImage image;
    image.resize(ArtWidth, ArtHeight);
    TCanvas& canvas = image.Canvas();
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Style, psSolid);
    EXPECT_EQ(canvas.Brush.Color, clWhite);
    canvas.Rectangle(1, 1, 6, 5);
    Line(canvas, 0, 0, 7, 0);
    EXPECT_EQ(TDevicePixels(image.Picture()).Art(ArtWidth, ArtHeight, Legend), "OOOOOOO\n"
                                                                               ".OOOOO.\n"
                                                                               ".O...O.\n"
                                                                               ".O...O.\n"
                                                                               ".OOOOO.\n");
}

TEST(ImageBitmapTest, HasTheWidgetSizeInDevicePixelsBeforeTheWidgetIsShown) {
    QWidget window;
    TImage image(&window);
    image.setGeometry(8, 8, 31, 17);
    const QSize size = image.PixelSize();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(size, QSize(31, 17) * image.devicePixelRatioF());
    image.Canvas().Rectangle(0, 0, size.width(), size.height());
    const QImage& bitmap = image.Picture();
    EXPECT_EQ(bitmap.size(), size);
    EXPECT_EQ(TDevicePixels(bitmap).At(size.width() - 1, size.height() - 1), 0x000000)
        << "the last pixel of the outline";
    EXPECT_EQ(TDevicePixels(bitmap).At(size.width() - 2, size.height() - 2), 0xFFFFFF)
        << "the outline is one device pixel wide";
}

TEST(ImageBitmapTest, KeepsWhatIsDrawnWhenTheWidgetGrows) {
    TImage image;
    image.resize(3, 2);
    image.Canvas().Rectangle(0, 0, 3, 2);
    image.resize(5, 3);
    EXPECT_EQ(TDevicePixels(image.Picture()).Art(5, 3, Legend), "OOO..\n"
                                                                "OOO..\n"
                                                                ".....\n");
}

TEST(ImageRefreshTest, PaintsBeforeReturningWhileDrawingAloneSchedulesAPaint) {
    TImage image;
    image.resize(20, 10);
    ASSERT_TRUE(ShowExposed(image));
    QCoreApplication::sendPostedEvents();
    TPaintCounter paints(image);

    image.Canvas().Rectangle(0, 0, 5, 5);
    image.Canvas().Rectangle(5, 0, 10, 5);
    EXPECT_EQ(paints.Count, 0) << "drawing alone paints nothing at once";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.Count, 1) << "drawing schedules one paint";

    image.Canvas().Rectangle(0, 0, 5, 5);
    image.Refresh();
    EXPECT_EQ(paints.Count, 2) << "Refresh paints before it returns";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.Count, 2) << "the paint of Refresh also served the drawing before it";

    image.Canvas().Rectangle(0, 0, 5, 5);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.Count, 3) << "drawing after a Refresh schedules a paint again";
}

TEST(ImageRefreshTest, ShowsTheBitmapOnScreen) {
    TImage image;
    image.resize(6, 5);
    image.Canvas().Brush.Color = Red;
    image.Canvas().Rectangle(1, 1, 5, 4);
    ASSERT_TRUE(ShowExposed(image));
    const QImage grabbed = image.grab().toImage();
    EXPECT_EQ(TDevicePixels(grabbed).Art(6, 5, Legend), "......\n"
                                                        ".OOOO.\n"
                                                        ".O##O.\n"
                                                        ".OOOO.\n"
                                                        "......\n");
}

// A window of a known colour with one child of the given geometry.
struct TWindowWith {
    TWindowWith(QWidget* AChild, QRect AGeometry) {
        Window.resize(24, 16);
        Window.setPalette(QPalette(Qt::white));
        Window.setAutoFillBackground(true);
        AChild->setParent(&Window);
        AChild->setGeometry(AGeometry);
        Window.show();
    }
    QWidget Window;
};

// Where the device pixel ratio is fractional, Qt gives a widget the device pixels nearest its
// edges in its window; the canvas has exactly those and shows there one to one.
TEST(ImageRefreshTest, FillsTheDevicePixelsTheWidgetCoversOnScreen) {
    const QRect geometries[] = {{1, 1, 8, 6}, {2, 3, 7, 5}, {3, 2, 9, 11}, {0, 0, 5, 3}};
    for (const QRect& geometry : geometries) {
        auto* filled = new QWidget;
        filled->setPalette(QPalette(Qt::green));
        filled->setAutoFillBackground(true);
        TWindowWith plain(filled, geometry);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain.Window, ShortLimitMs()));
        QRect covered;
        const QImage plainShot = ShownOnScreen(plain.Window);
        ASSERT_FALSE(plainShot.isNull());
        for (int y = 0; y < plainShot.height(); ++y)
            for (int x = 0; x < plainShot.width(); ++x)
                if ((plainShot.pixel(x, y) & 0xFFFFFF) == 0x00FF00)
                    covered |= QRect(x, y, 1, 1);

        auto* image = new TImage;
        TWindowWith window(image, geometry);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window, ShortLimitMs()));
        EXPECT_EQ(image->PixelSize(), covered.size()) << geometry.x() << ", " << geometry.y();
        image->Canvas().Brush.Color = Red;
        image->Canvas().Rectangle(0, 0, covered.width(), covered.height());
        const QImage shot = ShownOnScreen(window.Window);
        EXPECT_EQ(shot.copy(covered), image->Picture().convertToFormat(shot.format()))
            << geometry.x() << ", " << geometry.y();
    }
}

// A counter of PixelSizeChanged that draws the whole new canvas each time it is told.
class TResizeListener : public QObject {
public:
    explicit TResizeListener(TImage& AImage) {
        connect(&AImage, &TImage::PixelSizeChanged, this, [this, &AImage] {
            ++Count;
            Size = AImage.PixelSize();
            AImage.Canvas().Brush.Color = Red;
            AImage.Canvas().Rectangle(0, 0, Size.width(), Size.height());
        });
    }
    int Count = 0;
    QSize Size;
};

TEST(ImageResizeTest, TellsItsOwnerOfANewSizeBeforeItGoesOnScreen) {
    auto* image = new TImage;
    TWindowWith window(image, {2, 2, 8, 6});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.Window, ShortLimitMs()));
    image->Canvas();
    TResizeListener listener(*image);
    ShownOnScreen(window.Window);
    EXPECT_EQ(listener.Count, 0) << "shown at the size it was drawn for";

    image->resize(12, 9);
    EXPECT_EQ(listener.Count, 0) << "told at the next paint, not before";
    const QImage shot = ShownOnScreen(window.Window);
    EXPECT_EQ(listener.Count, 1);
    EXPECT_EQ(listener.Size, image->PixelSize());
    const QPoint corner = QPoint(2, 2) * image->devicePixelRatioF();
    EXPECT_EQ(shot.copy(QRect(corner, listener.Size)),
              image->Picture().convertToFormat(shot.format()))
        << "what the owner drew is what the screen shows";
    EXPECT_EQ(TDevicePixels(image->Picture()).At(listener.Size.width() - 2, 1), 0xFF0000);

    ShownOnScreen(window.Window);
    EXPECT_EQ(listener.Count, 1) << "told once";
}
