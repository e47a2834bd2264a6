#pragma once

#include "uCanvas.h"

#include <ostream>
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

        friend bool operator==(const TOperation& A, const TOperation& B) {
            return A.Kind == B.Kind && A.X1 == B.X1 && A.Y1 == B.Y1 && A.X2 == B.X2 &&
                   A.Y2 == B.Y2 && A.Pen.Color == B.Pen.Color && A.Pen.Style == B.Pen.Style &&
                   A.Brush.Color == B.Brush.Color;
        }

        friend void PrintTo(const TOperation& AOperation, std::ostream* AOut) {
            static constexpr const char* Names[] = {"Rectangle", "MoveTo", "LineTo"};
            *AOut << Names[AOperation.Kind] << '(' << AOperation.X1 << ", " << AOperation.Y1;
            if (AOperation.Kind == opRectangle)
                *AOut << ", " << AOperation.X2 << ", " << AOperation.Y2;
            *AOut << ") pen " << std::hex << AOperation.Pen.Color
                  << (AOperation.Pen.Style == psDot ? " dotted" : " solid") << " brush "
                  << AOperation.Brush.Color << std::dec;
        }
    };

    std::vector<TOperation> Operations;

    void Rectangle(int ALeft, int ATop, int ARight, int ABottom) override {
        Operations.push_back({opRectangle, ALeft, ATop, ARight, ABottom, Pen, Brush});
    }
    void MoveTo(int AX, int AY) override {
        Operations.push_back({opMoveTo, AX, AY, 0, 0, Pen, Brush});
    }
    void LineTo(int AX, int AY) override {
        Operations.push_back({opLineTo, AX, AY, 0, 0, Pen, Brush});
    }
};
