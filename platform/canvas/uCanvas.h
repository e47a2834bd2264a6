#pragma once

#include <cstdint>

// A colour as 0x00BBGGRR: red in the lowest byte.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

enum TPenStyle : std::uint8_t { psSolid, psDot };

struct TBrush {
    TColor Color = clWhite;
};

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
};

// A drawing surface: operations paint with the pen and brush in force when they are called.
class TCanvas {
public:
    TBrush Brush;
    TPen Pen;

    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    virtual ~TCanvas() = default;

    // Outlines with the pen and fills with the brush the pixels left..right-1, top..bottom-1.
    virtual void Rectangle(int ALeft, int ATop, int ARight, int ABottom) = 0;
    virtual void MoveTo(int AX, int AY) = 0;
    // Draws from the current point to (AX, AY), that end point excluded, and moves there.
    virtual void LineTo(int AX, int AY) = 0;
};
