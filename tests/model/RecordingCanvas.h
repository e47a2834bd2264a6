#pragma once

#include "platform/uCanvas.h"

#include <vector>

// Keeps every operation with the pen and brush in force when it was called.
class TRecordingCanvas final : public TCanvas {
public:
    enum TKind { opRectangle, opMoveTo, opLineTo };

    struct TOperation {
        TKind Kind;
        int X1, Y1, X2, Y2;
        TPen Pen;
        TBrush Brush;
    };

    std::vector<TOperation> Operations;

    void Rectangle(int ALeft, int ATop, int ARight, int ABottom) override {
        Operations.push_back({opRectangle, ALeft, ATop, ARight, ABottom, Pen, Brush});
    }
    void MoveTo(int AX, int AY) override { Operations.push_back({opMoveTo, AX, AY, 0, 0, Pen, Brush}); }
    void LineTo(int AX, int AY) override { Operations.push_back({opLineTo, AX, AY, 0, 0, Pen, Brush}); }
};
