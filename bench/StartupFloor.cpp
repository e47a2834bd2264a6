// The floor for the game's start-up: a bare main window with a menu and the same kinds and
// numbers of widgets as the game's two windows, at the game's client size, without the game.
#include "FirstPaint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template <typename T> void Add(QWidget* AParent, int ACount) {
    for (int i = 0; i < ACount; ++i)
        new T(AParent);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    QMainWindow window;
    auto* central = new QWidget(&window);
    central->setFixedSize(568, 424);
    window.setCentralWidget(central);
    for (int i = 0; i < 4; ++i) {
        auto* panel = new QFrame(central);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
    }
    Add<QWidget>(central, 2);
    Add<QLabel>(central, 9);
    Add<QPushButton>(central, 8);
    Add<QComboBox>(central, 2);
    Add<QCheckBox>(central, 2);
    Add<QRadioButton>(central, 2);
    Add<QPlainTextEdit>(central, 2);
    QMenu* game = window.menuBar()->addMenu(QStringLiteral("Game"));
    for (const char* item : {"Begin game", "Pause", "Quit"})
        game->addAction(QLatin1String(item));
    window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));

    QDialog about;
    Add<QPlainTextEdit>(&about, 1);
    Add<QPushButton>(&about, 1);

    TFirstPaint firstPaint(window);
    window.show();
    return QApplication::exec();
}
