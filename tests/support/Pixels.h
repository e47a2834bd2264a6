#pragma once

#include "QtPrinters.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

// Reads a bitmap in blocks of device pixels: the pixel at x is the block from round(x * ratio)
// up to round((x + 1) * ratio).
class TPixelBlocks {
public:
    TPixelBlocks(const QImage& AImage, qreal ARatio)
        : FImage(AImage)
        , FScale(ARatio) {}

    // The pixel's colour as 0xRRGGBB; -1 when its block is not of one colour.
    qint64 At(int AX, int AY) const {
        const int left = Device(AX);
        const int top = Device(AY);
        const QRgb colour = FImage.pixel(left, top);
        for (int y = top; y < Device(AY + 1); ++y)
            for (int x = left; x < Device(AX + 1); ++x)
                if (FImage.pixel(x, y) != colour)
                    return -1;
        return colour & 0xFFFFFF;
    }

    // The rows of the picture as text, one character per pixel from ALegend (0xRRGGBB to
    // character); '?' for any other colour.
    std::string Art(int AWidth, int AHeight, const std::map<qint64, char>& ALegend) const {
        std::string art;
        for (int y = 0; y < AHeight; ++y) {
            for (int x = 0; x < AWidth; ++x) {
                const auto found = ALegend.find(At(x, y));
                art += found == ALegend.end() ? '?' : found->second;
            }
            art += '\n';
        }
        return art;
    }

private:
    int Device(int ALogical) const { return qRound(ALogical * FScale); }

    const QImage& FImage;
    qreal FScale;
};

// Reads a bitmap in logical pixels, whatever its device pixel ratio.
class TLogicalPixels : public TPixelBlocks {
public:
    explicit TLogicalPixels(const QImage& AImage)
        : TPixelBlocks(AImage, AImage.devicePixelRatio()) {}
};

// Reads a bitmap pixel by pixel, whatever its device pixel ratio.
class TDevicePixels : public TPixelBlocks {
public:
    explicit TDevicePixels(const QImage& AImage)
        : TPixelBlocks(AImage, 1) {}
};

// What a shown window puts on screen after painting it afresh: its backing store, in device
// pixels; a null image where the platform keeps it elsewhere.
inline QImage ShownOnScreen(QWidget& AWindow) {
    AWindow.repaint();
    QPaintDevice* device = AWindow.backingStore()->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return {};
    return static_cast<QImage*>(device)->copy();
}

// How much of the text colour AText a picture of text holds over its background (the colour
// at its top left corner), in whole pixels' worth: each pixel counts for how far it lies from
// the background towards the text, along the channel where the two differ most.
inline double TextInk(const QImage& AImage, QColor AText) {
    const QColor background = AImage.pixelColor(0, 0);
    const auto channel = [](QColor AColour, int AIndex) {
        return AIndex == 0 ? AColour.red() : AIndex == 1 ? AColour.green() : AColour.blue();
    };
    int widest = 0;
    for (int index = 1; index < 3; ++index)
        if (std::abs(channel(AText, index) - channel(background, index)) >
            std::abs(channel(AText, widest) - channel(background, widest)))
            widest = index;
    const double span = channel(AText, widest) - channel(background, widest);
    double ink = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            ink += std::clamp(
                (channel(AImage.pixelColor(x, y), widest) - channel(background, widest)) / span,
                0.0, 1.0);
    return ink;
}
