#include "Pixels.h"

#include "uPanel.h"

#include <QPalette>

namespace {

qint64 Rgb(const QColor& AColor) {
    return AColor.rgb() & 0xFFFFFF;
}

// The logical pixels of a panel's inside that differ from its face.
QRect CaptionBounds(TPanel& APanel) {
    const QImage grabbed = APanel.grab().toImage();
    const TLogicalPixels pixels(grabbed);
    const qint64 face = Rgb(APanel.palette().color(QPalette::Window));
    QRect bounds;
    for (int y = 1; y < APanel.height() - 1; ++y)
        for (int x = 1; x < APanel.width() - 1; ++x)
            if (pixels.At(x, y) != face)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

TEST(PanelTest, HasARaisedOnePixelEdgeAroundItsFace) {
    TPanel panel;
    panel.resize(80, 40);
    const QImage grabbed = panel.grab().toImage();
    const TLogicalPixels pixels(grabbed);
    const qint64 light = Rgb(panel.palette().color(QPalette::Light));
    const qint64 dark = Rgb(panel.palette().color(QPalette::Dark));
    const qint64 face = Rgb(panel.palette().color(QPalette::Window));
    ASSERT_NE(light, dark);
    struct TCase {
        const char* Name;
        int X;
        int Y;
        qint64 Expected;
    };
    const TCase cases[] = {
        {"top edge", 40, 0, light},
        {"left edge", 0, 20, light},
        {"bottom edge", 40, 39, dark},
        {"right edge", 79, 20, dark},
        {"inside the top edge", 40, 1, face},
        {"inside the bottom edge", 40, 38, face},
        {"inside the left edge", 1, 20, face},
        {"inside the right edge", 78, 20, face},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(pixels.At(test.X, test.Y), test.Expected) << test.Name;
}

TEST(PanelTest, CentresItsCaption) {
    TPanel panel;
    panel.resize(120, 40);
    EXPECT_TRUE(CaptionBounds(panel).isNull()) << "no caption, a plain face";

    panel.SetCaption(QStringLiteral("Panel1"));
    const QRect caption = CaptionBounds(panel);
    ASSERT_FALSE(caption.isNull());
    // Glyph side bearings may shift the ink a pixel off the exact middle.
    EXPECT_LE(std::abs(caption.left() - (panel.width() - 1 - caption.right())), 2) << caption.x();
    EXPECT_LE(std::abs(caption.top() - (panel.height() - 1 - caption.bottom())), 2) << caption.y();
}
