#pragma once

#include "QtPrinters.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <string>

// Reads a bitmap in logical pixels, whatever its device pixel ratio: each logical pixel is the
// block of device pixels from round(x * ratio) up to round((x + 1) * ratio).
class TLogicalPixels {
public:
    explicit TLogicalPixels(const QImage& AImage)
        : FImage(AImage)
        , FScale(AImage.devicePixelRatio()) {}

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
