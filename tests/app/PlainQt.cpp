// A Qt program with nothing of the game's, for comparing the game's standard error with what Qt
// alone prints as its application object is built. Qt's own handler lays out every message, given
// its text as the game escapes it; a fatal one goes to standard output instead and ends the
// program with status 1, without the abort and its core dump.
#include "uCommandLine.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler QtsOwn = nullptr;

void Handle(QtMsgType AType, const QMessageLogContext& AContext, const QString& AText) {
    if (AType != QtFatalMsg) {
        QtsOwn(AType, AContext, QString::fromStdString(EscapedMessage(AText.toStdString())));
        return;
    }
    std::fputs(AText.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int main(int argc, char* argv[]) {
    QtsOwn = qInstallMessageHandler(Handle);
    const QApplication application(argc, argv);
    return EXIT_SUCCESS;
}
