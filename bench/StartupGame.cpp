// The game's own start-up, the one its main() runs, ending at the main window's first paint.
#include "FirstPaint.h"
#include "uStartup.h"

int main(int argc, char* argv[]) {
    return StakorMain(argc, argv, [](QWidget& AMainWindow) { new TFirstPaint(AMainWindow); });
}
