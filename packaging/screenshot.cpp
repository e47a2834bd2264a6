// Plays a short scripted game offscreen and saves the main window as the README's picture.
#include "uForms.h"
#include "uGame.h"

#include <QApplication>
#include <QPixmap>

#include <array>
#include <cstdio>
#include <vector>

namespace {

// The shapes after the first two triangles, as indices into the piece list: three rows fill up
// and go, and an S comes down over the rest.
constexpr std::array NextShapes{4, 4, 2, 1, 2, 4, 4, 4, 6, 3};
// Columns each piece moves before it drops, negative to the left; none is turned.
constexpr std::array Shifts{-4, -1, 2, 4, -4, -3, 1, 4, -1, 2};
constexpr int FallingRows = 7;

void Place(TfrmStakor& AGame, int AShift) {
    for (int step = 0; step < AShift; ++step)
        AGame.acRigthExecute();
    for (int step = 0; step > AShift; --step)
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
    for (const int shift : Shifts)
        Place(game, shift);
    for (int row = 0; row < FallingRows; ++row)
        game.dropPieceTimerTimer();

    return game.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
