// The floor for the game's start-up: a bare main window with a menu and the same kinds and
// numbers of widgets as the game's two windows, at the game's client size, without the game.
// With --look the same window also has the game's look: its icon, its fonts (Tahoma added from
// the Wine fonts when the system lacks it, a bold information face) and text of the lengths the
// game shows, so that what the look costs can be told from what the game's own code costs.
#include "FirstPaint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstring>
#include <vector>

namespace {

template <typename T> std::vector<T*> Add(QWidget* AParent, int ACount) {
    std::vector<T*> widgets;
    for (int i = 0; i < ACount; ++i)
        widgets.push_back(new T(AParent));
    return widgets;
}

// Text of a given length with the glyphs of ordinary prose.
QString Prose(int ALength) {
    const QString pangram = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    return pangram.repeated(ALength / pangram.size() + 1).left(ALength);
}

void AddTahoma() {
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
        const QString path = QStringLiteral("/usr/share/wine/fonts/") + QLatin1String(file);
        if (QFile::exists(path))
            QFontDatabase::addApplicationFont(path);
    }
}

// The game's widgets show about this much text: words on labels and buttons, items in the
// combo boxes, the key list and the About text.
template <typename T> void Caption(const std::vector<T*>& AWidgets, int ALength) {
    for (T* widget : AWidgets)
        widget->setText(Prose(ALength));
}

} // namespace

int main(int argc, char* argv[]) {
    const bool look = argc > 1 && std::strcmp(argv[1], "--look") == 0;
    QApplication application(argc, argv);
    if (look) {
        Q_INIT_RESOURCE(stakor);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/stakor.png")));
        AddTahoma();
    }

    // Fonts and style sheets come before the children, as a form sets them: changed later, they
    // would make the combo boxes build their lists early.
    QMainWindow window;
    if (look)
        window.setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* central = new QWidget(&window);
    central->setFixedSize(568, 424);
    window.setCentralWidget(central);
    const std::vector<QFrame*> panels = Add<QFrame>(central, 4);
    for (QFrame* panel : panels) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setAutoFillBackground(true);
    }
    Add<QWidget>(central, 2);
    const std::vector<QLabel*> labels = Add<QLabel>(central, 4);
    QFrame* information = panels.back();
    if (look)
        information->setStyleSheet(
            QStringLiteral("QLabel { font: bold 12pt \"Tahoma\"; color: #0000ff; }"));
    const std::vector<QLabel*> informationLabels = Add<QLabel>(information, 5);
    const std::vector<QPushButton*> buttons = Add<QPushButton>(central, 8);
    const std::vector<QComboBox*> combos = Add<QComboBox>(central, 2);
    const std::vector<QCheckBox*> checks = Add<QCheckBox>(central, 2);
    const std::vector<QRadioButton*> radios = Add<QRadioButton>(central, 2);
    const std::vector<QPlainTextEdit*> memos = Add<QPlainTextEdit>(central, 2);
    QMenu* game = window.menuBar()->addMenu(QStringLiteral("Game"));
    for (const char* item : {"Begin game", "Pause", "Quit"})
        game->addAction(QLatin1String(item));
    window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));

    QDialog about;
    if (look)
        about.setFont(QFont(QStringLiteral("Tahoma"), 12));
    const std::vector<QPlainTextEdit*> aboutMemo = Add<QPlainTextEdit>(&about, 1);
    const std::vector<QPushButton*> aboutButton = Add<QPushButton>(&about, 1);

    if (look) {
        Caption(labels, 6);
        Caption(informationLabels, 7);
        Caption(buttons, 8);
        Caption(checks, 14);
        Caption(radios, 12);
        for (QComboBox* combo : combos) {
            for (int i = 0; i < 8; ++i)
                combo->addItem(Prose(8));
        }
        memos[1]->setPlainText(Prose(170));
        aboutMemo[0]->setPlainText(Prose(560));
        Caption(aboutButton, 5);
        for (QLabel* label : labels)
            label->adjustSize();
        for (QLabel* label : informationLabels)
            label->adjustSize();
    }

    TFirstPaint firstPaint(window);
    window.show();
    return QApplication::exec();
}
