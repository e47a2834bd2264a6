#pragma once

#include "uCanvas.h"

#include <QImage>
#include <QWidget>

#include <memory>

// A widget that shows a bitmap of its own size in device pixels, painted through a TCanvas.
//
// Canvas coordinates are device pixels: at a device pixel ratio of 1.5 a widget of 310 x 408
// logical pixels has a canvas of 465 x 612, and a line is one device pixel wide. The canvas
// writes straight into the bitmap's scan lines, with no antialiasing. A dotted pen (psDot)
// paints every other pixel of a line, those whose coordinate along the line (x on a row, y on
// a column, the longer side of a slanted line) is even, and leaves the others as they are; the
// same rule dots the outline of a rectangle, side by side.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* AParent = nullptr);
    ~TImage() override;

    // Drawing schedules a repaint; the bitmap exists at its size from the first call.
    TCanvas& Canvas();
    // The canvas's size: the device pixels the widget covers on screen, its size times its
    // device pixel ratio give or take one where the ratio is fractional.
    QSize PixelSize();
    // Puts the bitmap on screen before returning.
    void Refresh();
    // The bitmap, with every canvas operation so far applied.
    const QImage& Picture();

signals:
    // The canvas changed its size: the window moved to a screen of another pixel ratio, or the
    // widget changed its size or place. What it showed keeps its place in device pixels.
    // Emitted from within a paint, before the bitmap goes on screen: draw again, but do not
    // Refresh.
    void PixelSizeChanged();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class TBitmapCanvas;

    QSize DeviceSize() const;
    void EnsureBitmap();
    void Changed();

    std::unique_ptr<TBitmapCanvas> FCanvas;
    bool FUpdatePending = false;
    bool FResized = false;
};
