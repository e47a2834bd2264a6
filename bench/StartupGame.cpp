// The game's own start-up, as in its main(), ending at the main window's first paint.
#include "FirstPaint.h"

#include "uAbout.h"
#include "uForms.h"
#include "uGame.h"
#include "uRuntime.h"

int main(int argc, char* argv[]) {
    Randomize();
    QApplication application(argc, argv);
    RegisterFormFonts();

    TfrmStakor frmStakor;
    TfrmAbout frmAbout;
    frmStakor.SetAboutForm(&frmAbout);

    TFirstPaint firstPaint(frmStakor);
    frmStakor.show();
    return QApplication::exec();
}
