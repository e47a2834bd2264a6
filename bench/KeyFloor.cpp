// The floor for the key-to-pixel benchmark: a bare widget of the playfield's size that moves a
// four-cell piece one column per F or H, put on screen by update() and paintEvent. With
// --actions it does what the game must do instead: actions with shortcuts, and a synchronous
// repaint of the whole field.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cstring>

namespace {

constexpr int CellWidth = 31;
constexpr int CellHeight = 17;
constexpr int Columns = 10;

class TKeyFloor final : public QWidget {
public:
    explicit TKeyFloor(bool AActions) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(CellWidth * Columns, 408);
        setFocusPolicy(Qt::StrongFocus);
        setWindowTitle(AActions ? QStringLiteral("Key floor with actions")
                                : QStringLiteral("Key floor"));
        if (AActions) {
            AddAction(Qt::Key_F, -1);
            AddAction(Qt::Key_H, 1);
        }
        FActions = AActions;
    }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override {
        if (FActions || AEvent->modifiers() != Qt::NoModifier)
            return QWidget::keyPressEvent(AEvent);
        if (AEvent->key() == Qt::Key_F)
            Move(-1);
        else if (AEvent->key() == Qt::Key_H)
            Move(1);
        else
            return QWidget::keyPressEvent(AEvent);
        update();
    }

    void paintEvent(QPaintEvent* /*AEvent*/) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xC7, 0xE0, 0xF3));
        painter.setPen(Qt::black);
        painter.setBrush(QColor(0x59, 0xDB, 0xE6));
        // A triangle: three cells in a row and one above the middle.
        const QPoint cells[] = {{-1, 1}, {0, 1}, {1, 1}, {0, 0}};
        for (const QPoint& cell : cells)
            painter.drawRect((FColumn + cell.x()) * CellWidth, cell.y() * CellHeight, CellWidth - 1,
                             CellHeight - 1);
    }

private:
    void AddAction(Qt::Key AKey, int AStep) {
        auto* action = new QAction(this);
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, this, [this, AStep] {
            Move(AStep);
            repaint();
        });
        addAction(action);
    }

    void Move(int AStep) { FColumn = std::clamp(FColumn + AStep, 1, Columns - 2); }

    bool FActions = false;
    int FColumn = 4;
};

} // namespace

int main(int argc, char* argv[]) {
    const bool actions = argc > 1 && std::strcmp(argv[1], "--actions") == 0;
    QApplication application(argc, argv);
    TKeyFloor floor(actions);
    // Beside the other floor and the game's centred window, where no window covers it.
    floor.move(0, actions ? 520 : 0);
    floor.show();
    return QApplication::exec();
}
