#include "Pixels.h"
#include "PlayfieldGeometry.h"
#include "WindowKit.h"

#include "uGame.h"
#include "uImage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using TPixelSet = std::set<int>;

TImage& Image(TfrmStakor& AForm, const char* AName) {
    return *AForm.findChild<TImage*>(QLatin1String(AName));
}

// The places along column AIndex (the rows) or row AIndex (the columns) that show AColour.
TPixelSet Showing(const QImage& APicture, bool AColumn, int AIndex, qint64 AColour) {
    const TDevicePixels pixels(APicture);
    TPixelSet places;
    for (int i = 0; i < (AColumn ? APicture.height() : APicture.width()); ++i)
        if ((AColumn ? pixels.At(AIndex, i) : pixels.At(i, AIndex)) == AColour)
            places.insert(i);
    return places;
}
TPixelSet RowsOf(const QImage& APicture, int AX, qint64 AColour) {
    return Showing(APicture, true, AX, AColour);
}
TPixelSet ColumnsOf(const QImage& APicture, int AY, qint64 AColour) {
    return Showing(APicture, false, AY, AColour);
}

std::string Text(const TPixelSet& ASet) {
    std::string text;
    for (const int i : ASet)
        text += std::to_string(i) + ' ';
    return text;
}

// The playfield's picture and the cells the board should have cut it into.
struct TPlayfield {
    explicit TPlayfield(TfrmStakor& AForm)
        : Picture(Image(AForm, "Image1").Picture())
        , Width(Picture.width())
        , Height(Picture.height())
        , CellWidth(Width / PlayfieldColumns)
        , CellHeight(Height / PlayfieldRows) {}

    QRect CellAt(const TBoardPoint& APoint) const {
        return CellRect({CellWidth, CellHeight}, APoint);
    }

    QImage Picture;
    int Width;
    int Height;
    int CellWidth;
    int CellHeight;
};

// A game with something in each part of the playfield: the first piece, a triangle, on the
// floor, a square in the bottom right corner, and the next square on its way down; paused.
void PlayTheScene(TfrmStakor& AForm) {
    AForm.SetRandom([](int /*ARange*/) { return tsSquare; });
    AForm.SetSleep([](int /*AMilliseconds*/) {});
    AForm.acBeginGameExecute();
    AForm.acStartStopExecute();
    AForm.acDownExecute();
    for (int step = 0; step < 4; ++step)
        AForm.acRigthExecute();
    AForm.acDownExecute();
    for (int tick = 0; tick < 6; ++tick)
        AForm.dropPieceTimerTimer();
}

void ExpectSizes(TfrmStakor& AForm) {
    const TPlayfield playfield(AForm);
    const QSize scaled = QSize(310, 408) * AForm.devicePixelRatioF();
    EXPECT_LE(std::abs(playfield.Width - scaled.width()), 1) << playfield.Width;
    EXPECT_LE(std::abs(playfield.Height - scaled.height()), 1) << playfield.Height;
    EXPECT_EQ(AForm.Board().CellWidth(), playfield.CellWidth);
    EXPECT_EQ(AForm.Board().CellHeight(), playfield.CellHeight);
    EXPECT_EQ(AForm.NextToken().CellWidth(), playfield.CellWidth);
    EXPECT_EQ(AForm.NextToken().CellHeight(), playfield.CellHeight);
}

// The grid pen dots every other device pixel. The background's outline, drawn with the grid
// pen left by the draw before, runs along the picture's edges.
void ExpectGridLinesAndFloor(TfrmStakor& AForm) {
    const TPlayfield p(AForm);
    // A column and a row inside playfield column 1 and row 10, where no piece lies.
    const int evenX = (p.CellWidth / 2) & ~1;
    const int evenY = (9 * p.CellHeight + p.CellHeight / 2) & ~1;
    const int floorTop = p.Height - p.CellHeight;
    TPixelSet horizontal{0, floorTop, p.Height - 1};
    for (int y = 4 * p.CellHeight; y < floorTop; y += p.CellHeight)
        horizontal.insert(y);
    TPixelSet vertical{0, p.Width - 1};
    for (int column = 1; column < PlayfieldColumns; ++column)
        vertical.insert(column * p.CellWidth);
    TPixelSet floor;
    for (int y = floorTop; y < p.Height; ++y)
        floor.insert(y);
    struct TCase {
        const char* Name;
        TPixelSet Found;
        TPixelSet Expected;
    };
    const TCase cases[] = {
        {"horizontal lines at an even x", RowsOf(p.Picture, evenX, GridLine), horizontal},
        {"horizontal lines at an odd x", RowsOf(p.Picture, evenX + 1, GridLine), {}},
        {"vertical lines at an even y", ColumnsOf(p.Picture, evenY, GridLine), vertical},
        {"vertical lines at an odd y", ColumnsOf(p.Picture, evenY + 1, GridLine), {}},
        {"floor strip one cell high, at an odd x", RowsOf(p.Picture, evenX + 1, Floor), floor},
    };
    for (const TCase& test : cases)
        EXPECT_EQ(test.Found, test.Expected) << test.Name << "\n  found    " << Text(test.Found)
                                             << "\n  expected " << Text(test.Expected);
}

// Each occupied cell is filled inside its outline, on whole device pixels of one size, and no
// fill lies anywhere else.
void ExpectCellFills(TfrmStakor& AForm) {
    const TPlayfield p(AForm);
    const TBoard& board = AForm.Board();
    std::vector<QRect> cells;
    for (int row = 1; row < TBoard::FloorRow; ++row)
        for (int column = 1; column < TBoard::RightWall; ++column)
            if (board.Grid(row, column) != 0)
                cells.push_back(p.CellAt({column, row}));
    for (const TBoardPoint& cell : board.Token().Cells())
        cells.push_back(p.CellAt(cell));
    ASSERT_EQ(cells.size(), 12u) << "a triangle and a square landed, a square falling";

    const TDevicePixels pixels(p.Picture);
    for (const QRect& cell : cells) {
        const QRect inside = cell.adjusted(1, 1, -1, -1);
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const qint64 colour = pixels.At(x, y);
                const bool outline = !inside.contains(x, y);
                ASSERT_TRUE(colour == Cell || (outline && colour == GridLine))
                    << std::hex << colour << std::dec << " at " << x << ", " << y
                    << " in the cell at " << cell.x() << ", " << cell.y();
            }
    }
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            ASSERT_TRUE(pixels.At(x, y) != Cell ||
                        std::any_of(cells.begin(), cells.end(),
                                    [x, y](const QRect& ACell) { return ACell.contains(x, y); }))
                << "fill outside every cell at " << x << ", " << y;
}

// The preview's black frame runs round the whole picture, and its square has the board's cells.
void ExpectPreview(TfrmStakor& AForm) {
    const TPlayfield p(AForm);
    const QImage& preview = Image(AForm, "Image2").Picture();
    const QSize scaled = QSize(126, 105) * AForm.devicePixelRatioF();
    EXPECT_LE(std::abs(preview.width() - scaled.width()), 1) << preview.width();
    EXPECT_LE(std::abs(preview.height() - scaled.height()), 1) << preview.height();
    const TDevicePixels pixels(preview);
    const int right = preview.width() - 1;
    const int bottom = preview.height() - 1;
    EXPECT_EQ(pixels.At(right, bottom), Black);
    EXPECT_EQ(pixels.At(right, 0), Black);
    EXPECT_EQ(pixels.At(0, bottom), Black);
    EXPECT_EQ(pixels.At(right - 1, bottom - 1), Background);
    QRect filled;
    for (int y = 0; y <= bottom; ++y)
        for (int x = 0; x <= right; ++x)
            if (pixels.At(x, y) == Cell)
                filled |= QRect(x, y, 1, 1);
    EXPECT_EQ(filled,
              QRect(p.CellWidth + 1, p.CellHeight + 1, 2 * p.CellWidth - 2, 2 * p.CellHeight - 2));
}

// The screen shows each picture whole, one device pixel for one, from the device pixel nearest
// the image's corner.
void ExpectShownOneToOne(TfrmStakor& AForm) {
    const QImage shot = ShownOnScreen(AForm);
    ASSERT_FALSE(shot.isNull());
    for (const char* name : {"Image1", "Image2"}) {
        TImage& image = Image(AForm, name);
        const QPoint corner = image.mapTo(&AForm, QPoint(0, 0)) * AForm.devicePixelRatioF();
        const QImage picture = image.Picture().convertToFormat(shot.format());
        EXPECT_EQ(shot.copy(QRect(corner, picture.size())), picture) << name;
    }
}

void ExpectEveryPicture(TfrmStakor& AForm) {
    ExpectSizes(AForm);
    ExpectGridLinesAndFloor(AForm);
    ExpectCellFills(AForm);
    ExpectPreview(AForm);
    ExpectShownOneToOne(AForm);
}

} // namespace

// Run once for each scale factor: the pictures at whatever ratio the process has.
class ScaledPictureTest : public testing::Test {
protected:
    ScaledPictureTest() { PlayTheScene(Form); }

    TfrmStakor Form;
};

TEST_F(ScaledPictureTest, BoardAndPreviewGetTheirImagesSizeInDevicePixels) {
    ExpectSizes(Form);
}

TEST_F(ScaledPictureTest, GridLinesAreOneDevicePixelWideAtAnEvenPitch) {
    ExpectGridLinesAndFloor(Form);
}

TEST_F(ScaledPictureTest, CellsFillTheirOutlinesOnTheGrid) {
    ExpectCellFills(Form);
}

TEST_F(ScaledPictureTest, PreviewCoversItsImageWithTheBoardsCells) {
    ExpectPreview(Form);
}

TEST_F(ScaledPictureTest, ScreenShowsThePicturesDevicePixelForDevicePixel) {
    ASSERT_TRUE(ShowExposed(Form));
    ExpectShownOneToOne(Form);
}

// Run with two screens of pixel ratios 1 and 1.5 (TwoScreens.json): the window moved from one
// to the other and back, as a player drags it.
TEST(ScreenChangeTest, PicturesFollowTheWindowToAScreenOfAnotherRatio) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto withRatio = [&screens](qreal ARatio) {
        const auto found = std::find_if(screens.begin(), screens.end(), [ARatio](QScreen* AScreen) {
            return AScreen->devicePixelRatio() == ARatio;
        });
        return found == screens.end() ? nullptr : *found;
    };
    QScreen* plain = withRatio(1);
    QScreen* dense = withRatio(1.5);
    if (plain == nullptr || dense == nullptr)
        GTEST_SKIP() << "needs -platform offscreen:configfile=TwoScreens.json";
    TfrmStakor form;
    PlayTheScene(form);
    form.move(plain->geometry().topLeft());
    ASSERT_TRUE(ShowExposed(form));
    ASSERT_EQ(form.screen(), plain);
    const QImage playfield = Image(form, "Image1").Picture();
    const QImage preview = Image(form, "Image2").Picture();

    // Drawing again at the new size waits for the paint that follows the move.
    const auto moveTo = [&form](QScreen* AScreen, int ACellWidth) {
        form.move(AScreen->geometry().topLeft() + QPoint(20, 20));
        return QTest::qWaitFor([&] { return form.Board().CellWidth() == ACellWidth; },
                               ShortLimitMs());
    };
    ASSERT_TRUE(moveTo(dense, 46)) << form.Board().CellWidth();
    EXPECT_EQ(form.Board().CellHeight(), 25);
    {
        SCOPED_TRACE("on the screen of ratio 1.5");
        ExpectEveryPicture(form);
    }
    ASSERT_TRUE(moveTo(plain, 31)) << form.Board().CellWidth();
    EXPECT_EQ(Image(form, "Image1").Picture(), playfield) << "back as it was";
    EXPECT_EQ(Image(form, "Image2").Picture(), preview) << "back as it was";
}
