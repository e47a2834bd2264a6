#include "Patience.h"
#include "uBoard.h"
#include "uForms.h"
#include "uGame.h"

#include <QAccessible>
#include <QApplication>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <array>
#include <iostream>
#include <string>

// The main window as the player has it, for the reader on the accessibility bus, which sends one
// command a line on standard input:
//   end    plays the game that runs, or a new one, to its end, then drops a few more pieces, as a
//          player who goes on pressing G does
//   again  begins a new game, as the Begin game button with the focus does, and plays it to its
//          end in the same way
//   mark   puts a mark on the bus: everything the window sent before it has reached the reader
//   state  prints a line: whether a game is "running", "paused" or "over", and the name of the
//          open menu or "-"
// It prints "ready" once its window is active; it quits at the end of its input.
namespace {

constexpr int DropsAfterTheEnd = 5;

void PlayToTheEnd(TfrmStakor& AGame) {
    while (AGame.Board().State() != bsGameOver)
        AGame.acDownExecute();
    for (int i = 0; i < DropsAfterTheEnd; ++i)
        AGame.acDownExecute();
}

// The application's own name changing: an event no window of the game sends.
void Mark() {
    QAccessibleEvent event(qApp, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TellState(const TfrmStakor& AGame) {
    const auto* timer = AGame.findChild<QTimer*>(QStringLiteral("dropPieceTimer"));
    const char* game = AGame.Board().State() == bsGameOver ? "over"
                       : timer->isActive()                 ? "running"
                                                           : "paused";
    const QWidget* menu = QApplication::activePopupWidget();
    std::cout << game << ' ' << (menu ? menu->objectName().toStdString() : "-") << std::endl;
}

void Obey(TfrmStakor& AGame, const std::string& ACommand) {
    if (ACommand == "end") {
        PlayToTheEnd(AGame);
    } else if (ACommand == "again") {
        AGame.acBeginGameExecute();
        PlayToTheEnd(AGame);
    } else if (ACommand == "mark") {
        Mark();
    } else if (ACommand == "state") {
        TellState(AGame);
    } else {
        std::cerr << "unknown command: " << ACommand << '\n';
        QCoreApplication::exit(2);
    }
}

// Commands come a line at a time, read by hand: a buffered stream would keep a second line where
// the notifier cannot see it.
class TCommandReader {
public:
    explicit TCommandReader(TfrmStakor& AGame)
        : FGame(AGame) {
        QObject::connect(&FInput, &QSocketNotifier::activated, &AGame, [this] { Read(); });
    }

private:
    void Read() {
        std::array<char, 256> chunk{};
        const ssize_t count = read(STDIN_FILENO, chunk.data(), chunk.size());
        if (count <= 0) {
            FInput.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        FPending.append(chunk.data(), static_cast<std::size_t>(count));
        for (std::size_t end = FPending.find('\n'); end != std::string::npos;
             end = FPending.find('\n')) {
            const std::string command = FPending.substr(0, end);
            FPending.erase(0, end + 1);
            Obey(FGame, command);
        }
    }

    TfrmStakor& FGame;
    QSocketNotifier FInput{STDIN_FILENO, QSocketNotifier::Read};
    std::string FPending;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    RegisterFormFonts();
    TfrmStakor game;
    // Long pieces stand up in the middle and stack to the top in a few drops, each at once.
    game.SetRandom([](int) { return static_cast<int>(tsLong); });
    game.SetSleep([](int) {});
    game.show();
    game.activateWindow();
    if (!QTest::qWaitForWindowActive(&game, ShortLimitMs())) {
        std::cerr << "the window did not become active\n";
        return 1;
    }
    TCommandReader commands(game);
    std::cout << "ready" << std::endl;
    return QApplication::exec();
}
