#include "platform/uImage.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

QColor ToQColor(TColor AColor) {
    return QColor(static_cast<int>(AColor & 0xFF), static_cast<int>((AColor >> 8) & 0xFF),
                  static_cast<int>((AColor >> 16) & 0xFF));
}

QPen ToQPen(const TPen& APen) {
    QPen pen(ToQColor(APen.Color), 1, APen.Style == psDot ? Qt::DotLine : Qt::SolidLine);
    pen.setCosmetic(true);
    return pen;
}

int Sign(int AValue) { return (AValue > 0) - (AValue < 0); }

} // namespace

// Paints into the image's bitmap; the painter stays open between operations and is closed
// whenever the bitmap is read.
class TImage::TBitmapCanvas final : public TCanvas {
public:
    explicit TBitmapCanvas(QImage& ABitmap)
        : FBitmap(ABitmap) {}

    void Rectangle(int ALeft, int ATop, int ARight, int ABottom) override {
        if (ARight <= ALeft || ABottom <= ATop)
            return;
        QPainter& painter = Painter();
        painter.setPen(ToQPen(Pen));
        painter.setBrush(ToQColor(Brush.Color));
        painter.drawRect(QRect(ALeft, ATop, ARight - ALeft - 1, ABottom - ATop - 1));
    }

    void MoveTo(int AX, int AY) override { FPenPos = QPoint(AX, AY); }

    void LineTo(int AX, int AY) override {
        const QPoint end(AX, AY);
        const QPoint delta = end - FPenPos;
        if (delta != QPoint()) {
            // The end point is not part of the line.
            const QPoint last = end - QPoint(Sign(delta.x()), Sign(delta.y()));
            QPainter& painter = Painter();
            painter.setPen(ToQPen(Pen));
            painter.drawLine(FPenPos, last);
        }
        FPenPos = end;
    }

    void Close() {
        if (FPainter.isActive())
            FPainter.end();
    }

private:
    QPainter& Painter() {
        if (!FPainter.isActive())
            FPainter.begin(&FBitmap);
        return FPainter;
    }

    QImage& FBitmap;
    QPainter FPainter;
    QPoint FPenPos;
};

TImage::TImage(QWidget* AParent)
    : QWidget(AParent)
    , FCanvas(std::make_unique<TBitmapCanvas>(FBitmap)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TImage::~TImage() { FCanvas->Close(); }

TCanvas& TImage::Canvas() { return *FCanvas; }

void TImage::Refresh() { repaint(); }

const QImage& TImage::Picture() {
    FCanvas->Close();
    return FBitmap;
}

void TImage::paintEvent(QPaintEvent* AEvent) {
    QPainter painter(this);
    painter.drawImage(AEvent->rect(), Picture(), AEvent->rect());
}

void TImage::resizeEvent(QResizeEvent* AEvent) {
    FCanvas->Close();
    QImage bitmap(size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, FBitmap);
    painter.end();
    FBitmap = std::move(bitmap);
    QWidget::resizeEvent(AEvent);
}
