#include "uAbout.h"
#include "uForms.h"
#include "uGame.h"
#include "uRuntime.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    Randomize();
    QApplication application(argc, argv);
    RegisterFormFonts();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/stakor.png")));
    // Wayland takes the icon from the installed menu entry of this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mystakor.stakor"));

    TfrmStakor frmStakor;
    TfrmAbout frmAbout;
    frmStakor.SetAboutForm(&frmAbout);

    frmStakor.show();
    return QApplication::exec();
}
