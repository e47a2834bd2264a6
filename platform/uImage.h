#pragma once

#include "platform/uCanvas.h"

#include <QImage>
#include <QWidget>

#include <memory>

// A widget that shows a bitmap of its own size, painted through a TCanvas.
class TImage : public QWidget {
    Q_OBJECT

public:
    explicit TImage(QWidget* AParent = nullptr);
    ~TImage() override;

    TCanvas& Canvas();
    // Puts the bitmap on screen before returning.
    void Refresh();
    // The bitmap with every canvas operation so far applied.
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    class TBitmapCanvas;

    QImage FBitmap;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};
