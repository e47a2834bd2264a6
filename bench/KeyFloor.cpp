// The floors for the key-to-pixel benchmark: a widget of the playfield's size that moves a
// four-cell piece one column per F or H.
//   (no option)  bare: the piece on a plain background, put on screen by update() and paintEvent;
//   --actions    what the game must do besides: actions with shortcuts, and a synchronous repaint
//                of the whole field;
//   --picture    with actions, the picture the game shows before a game begins: the dotted grid
//                and the floor strip besides the piece, painted in paintEvent;
//   --bitmap     the same picture kept as the game's image widget keeps it: drawn into a bitmap
//                of its own when the piece moves, copied into the window when it paints.
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <string_view>

namespace {

constexpr int CellWidth = 31;
constexpr int CellHeight = 17;
constexpr int Columns = 10;

enum class TFloor { Bare, Actions, Picture, Bitmap };

// The measurer finds each window by its title.
QString Title(TFloor AFloor) {
    switch (AFloor) {
    case TFloor::Bare:
        return QStringLiteral("Key floor");
    case TFloor::Actions:
        return QStringLiteral("Key floor with actions");
    case TFloor::Picture:
        return QStringLiteral("Key floor with the picture");
    case TFloor::Bitmap:
        return QStringLiteral("Key floor with the picture in a bitmap");
    }
    return {};
}

class TKeyFloor final : public QWidget {
public:
    explicit TKeyFloor(TFloor AFloor)
        : FFloor(AFloor) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(CellWidth * Columns, 408);
        setFocusPolicy(Qt::StrongFocus);
        setWindowTitle(Title(AFloor));
        if (AFloor != TFloor::Bare) {
            AddAction(Qt::Key_F, -1);
            AddAction(Qt::Key_H, 1);
        }
    }

protected:
    void keyPressEvent(QKeyEvent* AEvent) override {
        if (FFloor != TFloor::Bare || AEvent->modifiers() != Qt::NoModifier)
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
        if (FFloor != TFloor::Bitmap)
            return Draw(painter);
        if (FBitmap.isNull())
            DrawBitmap();
        painter.drawImage(QPoint(0, 0), FBitmap);
    }

private:
    void Draw(QPainter& painter) const {
        painter.fillRect(rect(), QColor(0xC7, 0xE0, 0xF3));
        if (FFloor == TFloor::Picture || FFloor == TFloor::Bitmap)
            DrawGrid(painter);
        painter.setPen(Qt::black);
        painter.setBrush(QColor(0x59, 0xDB, 0xE6));
        // A triangle: three cells in a row and one above the middle.
        const QPoint cells[] = {{-1, 1}, {0, 1}, {1, 1}, {0, 0}};
        for (const QPoint& cell : cells)
            painter.drawRect((FColumn + cell.x()) * CellWidth, cell.y() * CellHeight, CellWidth - 1,
                             CellHeight - 1);
    }

    // Every other pixel of 21 rows and 9 columns, and the floor strip below them.
    void DrawGrid(QPainter& painter) const {
        QPen dotted(QColor(0x1F, 0x15, 0xD0), 1);
        dotted.setDashPattern({1, 1});
        painter.setPen(dotted);
        for (int line = 0; line < 21; ++line)
            painter.drawLine(0, (4 + line) * CellHeight, width() - 1, (4 + line) * CellHeight);
        for (int column = 1; column < Columns; ++column)
            painter.drawLine(column * CellWidth, 4 * CellHeight, column * CellWidth, height() - 1);
        const QRect floor(0, height() - CellHeight, width(), CellHeight);
        painter.fillRect(floor, QColor(0xDD, 0xDD, 0xDD));
        painter.drawRect(floor.adjusted(0, 0, -1, -1));
    }

    // One bitmap pixel to one device pixel, as the game's image widget keeps it.
    void DrawBitmap() {
        if (FBitmap.isNull()) {
            FBitmap = QImage(size() * devicePixelRatio(), QImage::Format_RGB32);
            FBitmap.setDevicePixelRatio(devicePixelRatio());
        }
        QPainter painter(&FBitmap);
        Draw(painter);
    }

    void AddAction(Qt::Key AKey, int AStep) {
        auto* action = new QAction(this);
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, this, [this, AStep] {
            Move(AStep);
            if (FFloor == TFloor::Bitmap)
                DrawBitmap();
            repaint();
        });
        addAction(action);
    }

    void Move(int AStep) { FColumn = std::clamp(FColumn + AStep, 1, Columns - 2); }

    const TFloor FFloor;
    QImage FBitmap;
    int FColumn = 4;
};

} // namespace

int main(int argc, char* argv[]) {
    const std::string_view option = argc > 1 ? argv[1] : "";
    const TFloor kind = option == "--actions"   ? TFloor::Actions
                        : option == "--bitmap"  ? TFloor::Bitmap
                        : option == "--picture" ? TFloor::Picture
                                                : TFloor::Bare;
    QApplication application(argc, argv);
    TKeyFloor floor(kind);
    // Beside the other floors and the game's centred window, where no window covers it.
    const bool right = kind == TFloor::Bitmap || kind == TFloor::Picture;
    const bool low = kind == TFloor::Actions || kind == TFloor::Picture;
    floor.move(right ? 960 : 0, low ? 520 : 0);
    floor.show();
    return QApplication::exec();
}
