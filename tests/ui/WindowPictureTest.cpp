#include "Pixels.h"
#include "WindowKit.h"

#include "uGame.h"
#include "uImage.h"

namespace {

struct TPixelCase {
    const char* Name;
    const char* Image;
    int X;
    int Y;
    qint64 Expected;
};

} // namespace

// A game whose next pieces are all squares, on a window that is never shown.
class WindowPictureTest : public testing::Test {
protected:
    WindowPictureTest() {
        Form.SetRandom([](int /*ARange*/) { return tsSquare; });
        Form.SetSleep([](int /*AMilliseconds*/) {});
        Form.acBeginGameExecute();
    }

    void ExpectPixels(const std::vector<TPixelCase>& ACases) {
        for (const TPixelCase& test : ACases) {
            TImage* image = Form.findChild<TImage*>(QLatin1String(test.Image));
            ASSERT_NE(image, nullptr) << test.Image;
            EXPECT_EQ(TLogicalPixels(image->Picture()).At(test.X, test.Y), test.Expected)
                << std::hex << test.Name << " at (" << std::dec << test.X << ", " << test.Y << ")";
        }
    }

    TfrmStakor Form;
};

// Cells are 31 x 17 pixels; the triangle starts at column 5, row 0, and after three ticks has
// its cells in columns 5 to 7 of row 4 and column 6 of row 3.
TEST_F(WindowPictureTest, PlayfieldAndPreviewHaveTheirColoursAndGeometry) {
    for (int tick = 0; tick < 3; ++tick)
        Form.dropPieceTimerTimer();
    ExpectPixels({
        {"background in the band without grid lines", "Image1", 93, 60, Background},
        {"first horizontal grid line, dot on even x", "Image1", 100, 68, GridLine},
        {"first horizontal grid line, gap on odd x", "Image1", 101, 68, Background},
        {"below the first grid line", "Image1", 100, 69, Background},
        {"vertical grid line, dot on even y", "Image1", 93, 100, GridLine},
        {"vertical grid line, gap on odd y", "Image1", 93, 101, Background},
        {"next to a vertical grid line", "Image1", 94, 100, Background},
        {"last vertical grid line", "Image1", 279, 200, GridLine},
        {"no grid line on the right edge", "Image1", 308, 200, Background},
        {"piece cell (6, 3) inside", "Image1", 170, 42, Cell},
        {"piece cell (6, 3) top edge, dotted grid pen", "Image1", 156, 34, GridLine},
        {"piece cell (6, 3) top edge gap", "Image1", 157, 34, Cell},
        {"piece cell (6, 3) left edge", "Image1", 155, 36, GridLine},
        {"piece cell (6, 3) right edge", "Image1", 185, 36, GridLine},
        {"piece cell (6, 3) right edge gap", "Image1", 185, 37, Cell},
        {"right of piece cell (6, 3)", "Image1", 186, 37, Background},
        {"above piece cell (6, 3)", "Image1", 170, 33, Background},
        {"piece cell (7, 4) last pixel", "Image1", 216, 66, GridLine},
        {"row 23 just above the floor strip", "Image1", 101, 390, Background},
        {"floor strip top edge dot", "Image1", 100, 391, GridLine},
        {"floor strip top edge gap", "Image1", 101, 391, Floor},
        {"floor strip inside", "Image1", 101, 400, Floor},
        {"floor strip bottom row", "Image1", 101, 407, Floor},
        {"floor strip right edge", "Image1", 309, 400, GridLine},
        {"preview frame top left", "Image2", 0, 0, Black},
        {"preview frame top", "Image2", 60, 0, Black},
        {"preview frame right", "Image2", 125, 50, Black},
        {"preview frame bottom right", "Image2", 125, 104, Black},
        {"preview frame left", "Image2", 0, 50, Black},
        {"preview inside, no piece before the first landing", "Image2", 60, 50, Background},
        {"preview inside the frame", "Image2", 1, 1, Background},
    });
}

// The landed triangle lies in rows 22 and 23; the preview shows a square at column 2, row 2.
TEST_F(WindowPictureTest, LandedCellsAndThePreviewPiece) {
    Form.acDownExecute();
    ASSERT_EQ(Form.Board().Grid(23, 5), 1);
    ExpectPixels({
        {"landed cell (5, 23) inside", "Image1", 140, 382, Cell},
        {"landed cell (5, 23) bottom edge", "Image1", 140, 390, GridLine},
        {"floor strip under the landed cell", "Image1", 141, 392, Floor},
        {"landed cell (6, 22) inside", "Image1", 170, 365, Cell},
        {"beside the landed cells", "Image1", 230, 382, Background},
        {"preview cell (2, 2) top left corner", "Image2", 31, 17, Black},
        {"preview cell (2, 2) inside", "Image2", 45, 25, Cell},
        {"preview cell (2, 2) right edge", "Image2", 61, 25, Black},
        {"preview cell (3, 2) left edge", "Image2", 62, 25, Black},
        {"preview cell (3, 3) bottom right corner", "Image2", 92, 50, Black},
        {"above the preview piece", "Image2", 45, 16, Background},
        {"right of the preview piece", "Image2", 93, 25, Background},
        {"below the preview piece", "Image2", 45, 51, Background},
    });
}
