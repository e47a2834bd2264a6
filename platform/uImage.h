#pragma once

#include "uCanvas.h"

#include <QImage>
#include <QWidget>

#include <memory>

// A widget that shows a bitmap of its own size, painted through a TCanvas.
//
// The canvas writes straight into the bitmap's scan lines: no antialiasing, and at a device
// pixel ratio above 1 each logical pixel covers its whole block of device pixels. A dotted pen
// (psDot) paints every other pixel of a line, those whose coordinate along the line (x on a
// row, y on a column, the longer side of a slanted line) is even, and leaves the others as
// they are; the same rule dots the outline of a rectangle, side by side.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* AParent = nullptr);
    ~TImage() override;

    // Drawing schedules a repaint; the bitmap exists at the widget's size from the first call.
    TCanvas& Canvas();
    // Puts the bitmap on screen before returning.
    void Refresh();
    // The bitmap in device pixels, with every canvas operation so far applied.
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class TBitmapCanvas;

    void EnsureBitmap();
    void Changed();

    QImage FBitmap;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    bool FUpdatePending = false;
};
