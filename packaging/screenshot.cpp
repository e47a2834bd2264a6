// Plays a short scripted game offscreen and saves the main window as the README's picture.
#include "platform/uForms.h"
#include "ui/uGame.h"

#include <QApplication>
#include <QPixmap>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// One piece: quarter turns clockwise, then columns to move (negative is left), then the drop.
struct TPlacement {
    int Turns;
    int Shift;
};

// The shapes after the first two triangles, as indices into the piece list: three rows fill up
// and go, and an S comes down over the rest.
constexpr std::array NextShapes{4, 4, 2, 1, 2, 4, 4, 4, 6, 3};
// No turns: every piece drops straight into its gap.
constexpr std::array Plan{TPlacement{0, -4}, TPlacement{0, -1}, TPlacement{0, 2}, TPlacement{0, 4},
                          TPlacement{0, -4}, TPlacement{0, -3}, TPlacement{0, 1}, TPlacement{0, 4},
                          TPlacement{0, -1}, TPlacement{0, 2}};
constexpr int FallingRows = 7;

void Place(TfrmStakor& AGame, const TPlacement& APlacement) {
    for (int turn = 0; turn < APlacement.Turns; ++turn)
        AGame.acClockWiseExecute();
    for (int step = 0; step < APlacement.Shift; ++step)
        AGame.acRigthExecute();
    for (int step = 0; step > APlacement.Shift; --step)
        AGame.acLeftExecute();
    AGame.acDownExecute();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PICTURE.png\n", argv[0]);
        return 2;
    }
    RegisterFormFonts();

    TfrmStakor game;
    std::size_t drawn = 0;
    game.SetRandom([&drawn](int) { return NextShapes[drawn++ % NextShapes.size()]; });
    game.SetSleep([](int) {});
    game.show();
    game.acBeginGameExecute();
    for (const TPlacement& placement : Plan)
        Place(game, placement);
    for (int row = 0; row < FallingRows; ++row)
        game.dropPieceTimerTimer();

    return game.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
