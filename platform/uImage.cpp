#include "uImage.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace {

constexpr QRgb ToRgb(TColor AColor) {
    return 0xFF000000u | (AColor & 0xFFu) << 16 | (AColor & 0xFF00u) | (AColor >> 16 & 0xFFu);
}

} // namespace

// Owns the bitmap and writes into its scan lines, one canvas pixel to one device pixel.
class TImage::TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(TImage& AImage)
        : FImage(AImage) {}

    QImage& Bitmap() { return FBitmap; }

    // Gives the bitmap this size in device pixels, keeping what is drawn at its place; true when
    // an existing bitmap changed its size.
    bool Fit(QSize ASize, qreal AScale) {
        if (ASize == FBitmap.size() && AScale == FBitmap.devicePixelRatio())
            return false;
        const bool resized = !FBitmap.isNull() && ASize != FBitmap.size();
        QImage bitmap(ASize, QImage::Format_RGB32);
        bitmap.fill(Qt::white);
        if (!FBitmap.isNull()) {
            // Device pixels stay where they were, whatever the ratio.
            FBitmap.setDevicePixelRatio(1);
            QPainter(&bitmap).drawImage(0, 0, FBitmap);
        }
        bitmap.setDevicePixelRatio(AScale);
        FBitmap = std::move(bitmap);
        return resized;
    }

    void Rectangle(int ALeft, int ATop, int ARight, int ABottom) override {
        if (ARight <= ALeft || ABottom <= ATop)
            return;
        Begin();
        Fill(ALeft, ATop, ARight, ABottom, ToRgb(Brush.Color));
        const int right = ARight - 1;
        const int bottom = ABottom - 1;
        PenRun(ALeft, ATop, right, ATop);
        PenRun(ALeft, bottom, right, bottom);
        PenRun(ALeft, ATop, ALeft, bottom);
        PenRun(right, ATop, right, bottom);
        FImage.Changed();
    }

    void MoveTo(int AX, int AY) override { FPenPos = QPoint(AX, AY); }

    void LineTo(int AX, int AY) override {
        const QPoint end(AX, AY);
        Begin();
        // The end point is not part of the line; stepping back one pixel towards the start
        // cannot overflow, since the start lies on that side.
        if (AY == FPenPos.y() && AX != FPenPos.x())
            PenRun(FPenPos.x(), AY, AX > FPenPos.x() ? AX - 1 : AX + 1, AY);
        else if (AX == FPenPos.x() && AY != FPenPos.y())
            PenRun(AX, FPenPos.y(), AX, AY > FPenPos.y() ? AY - 1 : AY + 1);
        else if (end != FPenPos)
            SlantedLine(FPenPos, end);
        FPenPos = end;
        FImage.Changed();
    }

private:
    // The pixels from (AX0, AY0) to (AX1, AY1), both included, along one row or one column.
    void PenRun(int AX0, int AY0, int AX1, int AY1) {
        const bool row = AY0 == AY1;
        const int left = std::max(std::min(AX0, AX1), 0);
        const int right = std::min(std::max(AX0, AX1), FBitmap.width() - 1);
        const int top = std::max(std::min(AY0, AY1), 0);
        const int bottom = std::min(std::max(AY0, AY1), FBitmap.height() - 1);
        if (left > right || top > bottom)
            return;
        const QRgb colour = ToRgb(Pen.Color);
        // A dotted pen paints the pixels whose coordinate along the line is even.
        if (Pen.Style != psDot) {
            Fill(left, top, right + 1, bottom + 1, colour);
        } else if (row) {
            for (int x = left + (left & 1); x <= right; x += 2)
                Dot(x, top, colour);
        } else {
            for (int y = top + (top & 1); y <= bottom; y += 2)
                Dot(left, y, colour);
        }
    }

    // Bresenham's line from AFrom to ATo, ATo excluded; 64-bit errors cannot overflow. The game
    // draws only rows and columns, but LineTo keeps its meaning for any two points rather than
    // draw a wrong picture silently. It walks every pixel, off the bitmap too.
    void SlantedLine(QPoint AFrom, QPoint ATo) {
        const std::int64_t dx = std::abs(std::int64_t{ATo.x()} - AFrom.x());
        const std::int64_t dy = -std::abs(std::int64_t{ATo.y()} - AFrom.y());
        const int stepX = ATo.x() > AFrom.x() ? 1 : -1;
        const int stepY = ATo.y() > AFrom.y() ? 1 : -1;
        const bool alongX = dx >= -dy;
        std::int64_t error = dx + dy;
        for (int x = AFrom.x(), y = AFrom.y(); x != ATo.x() || y != ATo.y();) {
            PenDot(x, y, alongX ? x : y);
            const std::int64_t twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x += stepX;
            }
            if (twice <= dx) {
                error += dx;
                y += stepY;
            }
        }
    }

    void PenDot(int AX, int AY, int AAlong) {
        if (Pen.Style != psDot || AAlong % 2 == 0)
            Fill(AX, AY, AX + 1, AY + 1, ToRgb(Pen.Color));
    }

    // Fills the pixels [ALeft, ARight) x [ATop, ABottom), clipped to the bitmap.
    void Fill(int ALeft, int ATop, int ARight, int ABottom, QRgb AColor) {
        const int left = std::clamp(ALeft, 0, FBitmap.width());
        const int right = std::clamp(ARight, 0, FBitmap.width());
        const int bottom = std::clamp(ABottom, 0, FBitmap.height());
        const int top = std::clamp(ATop, 0, FBitmap.height());
        // A playfield's background covers it all, at every repaint: Qt's fill is the faster.
        if (left == 0 && top == 0 && right == FBitmap.width() && bottom == FBitmap.height()) {
            FBitmap.fill(AColor);
            Begin();
            return;
        }
        for (int y = top; y < bottom; ++y) {
            QRgb* line = ScanLine(y);
            std::fill(line + left, line + right, AColor);
        }
    }

    // One pixel inside the bitmap; the dots of the grid lines make this the hot spot.
    void Dot(int AX, int AY, QRgb AColor) { ScanLine(AY)[AX] = AColor; }

    QRgb* ScanLine(int AY) { return reinterpret_cast<QRgb*>(FBits + AY * FBytesPerLine); }

    // Called at the start of each operation: writing needs a bitmap of its own.
    void Begin() {
        FBits = FBitmap.bits();
        FBytesPerLine = FBitmap.bytesPerLine();
    }

    TImage& FImage;
    QImage FBitmap;
    QPoint FPenPos;
    uchar* FBits = nullptr;
    qsizetype FBytesPerLine = 0;
};

TImage::TImage(QWidget* AParent)
    : QWidget(AParent)
    , FCanvas(std::make_unique<TBitmapCanvas>(*this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImage::~TImage() = default;

TCanvas& TImage::Canvas() {
    EnsureBitmap();
    return *FCanvas;
}

QSize TImage::PixelSize() {
    return Picture().size();
}

void TImage::Refresh() {
    repaint();
}

const QImage& TImage::Picture() {
    EnsureBitmap();
    return FCanvas->Bitmap();
}

// A hidden widget gets its resize event only when shown, so the size is taken from the widget
// whenever the bitmap is about to be used. The owner hears of a new size at the next paint,
// which any change of the device pixel ratio brings.
void TImage::EnsureBitmap() {
    if (FCanvas->Fit(DeviceSize(), devicePixelRatioF()))
        FResized = true;
}

// Qt puts each edge of a widget on the device pixel nearest to it in its window, so where the
// widget lies can make it one device pixel wider or narrower than its size times the ratio.
QSize TImage::DeviceSize() const {
    const qreal ratio = devicePixelRatioF();
    const QPoint corner = mapTo(window(), QPoint(0, 0));
    const auto span = [ratio](int AFrom, int ALength) {
        return qRound((AFrom + ALength) * ratio) - qRound(AFrom * ratio);
    };
    return {span(corner.x(), width()), span(corner.y(), height())};
}

// One update request until the next paint is enough, and spares a call per shape.
void TImage::Changed() {
    if (FUpdatePending)
        return;
    FUpdatePending = true;
    update();
}

void TImage::paintEvent(QPaintEvent* /*AEvent*/) {
    EnsureBitmap();
    if (std::exchange(FResized, false))
        emit PixelSizeChanged();
    FUpdatePending = false;
    // The bitmap carries the device pixel ratio, so Qt puts it on screen one to one.
    QPainter(this).drawImage(QPoint(0, 0), FCanvas->Bitmap());
}

void TImage::resizeEvent(QResizeEvent* AEvent) {
    EnsureBitmap();
    QWidget::resizeEvent(AEvent);
}
