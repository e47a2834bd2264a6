#include "platform/uForms.h"
#include "platform/uRuntime.h"
#include "ui/uAbout.h"
#include "ui/uGame.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    Randomize();
    QApplication application(argc, argv);
    RegisterFormFonts();

    TfrmStakor frmStakor;
    TfrmAbout frmAbout;
    frmStakor.SetAboutForm(&frmAbout);

    frmStakor.show();
    return QApplication::exec();
}
