// The game's start-up as its main() runs it, ended once the main window has painted: it writes
// "shown at" and the window's device pixel ratio on standard output, raises the warning that
// STAKOR_TEST_WARNING holds, if any, as Qt raises warnings that quote what they were given, and
// closes the window.
#include "uStartup.h"

#include <QEvent>
#include <QLoggingCategory>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

Q_LOGGING_CATEGORY(lcTest, "stakor.test")

class TUntilShown : public QObject {
public:
    explicit TUntilShown(QWidget& AWindow)
        : QObject(&AWindow)
        , FWindow(AWindow) {
        AWindow.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override {
        if (AEvent->type() == QEvent::Paint && !FSeen) {
            FSeen = true;
            QTimer::singleShot(0, this, &TUntilShown::End);
        }
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    void End() {
        std::printf("shown at %.17g\n", FWindow.devicePixelRatioF());
        std::fflush(stdout);
        if (qEnvironmentVariableIsSet("STAKOR_TEST_WARNING"))
            qCWarning(lcTest, "%s", qgetenv("STAKOR_TEST_WARNING").constData());
        FWindow.close();
    }

    QWidget& FWindow;
    bool FSeen = false;
};

} // namespace

int main(int argc, char* argv[]) {
    return StakorMain(argc, argv, [](QWidget& AMainWindow) { new TUntilShown(AMainWindow); });
}
